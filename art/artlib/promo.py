"""Brand splashes, the cross-promotion pictures, the promoted games' icons and the app icon."""

import math

from .svg import (INK, WHITE, GOLD, PINK, PINK_LIGHT, ROSE, LAVENDER, LAVENDER_LIGHT, MINT, SKY, SKY_LIGHT,
                  circle, ellipse, heart_path, path, rect, shade, star_points, text)
from .scenes import bokeh, sparkles

BRANDS = {
    "kippetto": dict(name="Kippetto Games", a="#ffb347", b="#ff7eb3", bg0="#fff1d6", bg1="#ffd6e8"),
    "velko": dict(name="Velko Apps", a="#6cc7ff", b="#9b7bff", bg0="#e3f4ff", bg1="#ece3ff"),
}


def mascot(doc, brand, cx, cy, r):
    """Kippetto: a round chick; Velko: a round bunny."""
    b = BRANDS[brand]
    body = doc.radial([(0, shade(b["a"], 1.4)), (1, b["a"])], cx=0.45, cy=0.35, r=0.7)
    out = []
    if brand == "velko":
        for s in (-1, 1):
            out.append(ellipse(cx + s * r * 0.42, cy - r * 1.05, r * 0.22, r * 0.55, fill=body, stroke=INK, sw=5,
                               extra='transform="rotate(%d %f %f)"' % (s * 12, cx + s * r * 0.42, cy - r * 1.05)))
            out.append(ellipse(cx + s * r * 0.42, cy - r * 1.02, r * 0.1, r * 0.38, fill=PINK_LIGHT,
                               extra='transform="rotate(%d %f %f)"' % (s * 12, cx + s * r * 0.42, cy - r * 1.05)))
    else:
        out.append(path("M %f %f q %f %f %f %f q %f %f %f %f" % (cx - r * 0.1, cy - r * 0.95, r * 0.05, -r * 0.4, r * 0.25, -r * 0.35,
                                                               -r * 0.05, r * 0.15, r * 0.05, r * 0.4), fill=b["b"], stroke=INK, sw=4))
    out.append(circle(cx, cy, r, fill=body, stroke=INK, sw=5))
    for s in (-1, 1):
        out.append(ellipse(cx + s * r * 0.35, cy - r * 0.05, r * 0.1, r * 0.14, fill=INK))
        out.append(circle(cx + s * r * 0.35 - r * 0.03, cy - r * 0.1, r * 0.035, fill=WHITE))
        out.append(ellipse(cx + s * r * 0.58, cy + r * 0.22, r * 0.14, r * 0.09, fill=PINK, opacity=0.7))
    if brand == "kippetto":
        out.append(path("M %f %f L %f %f L %f %f Z" % (cx - r * 0.14, cy + r * 0.15, cx + r * 0.14, cy + r * 0.15, cx, cy + r * 0.33),
                        fill="#ff9f43", stroke=INK, sw=3))
    else:
        out.append(path("M %f %f q %f %f %f 0 q %f %f %f 0" % (cx - r * 0.16, cy + r * 0.22, r * 0.08, r * 0.1, r * 0.16,
                                                             r * 0.08, r * 0.1, r * 0.16), stroke=INK, sw=4))
    out.append(ellipse(cx - r * 0.4, cy - r * 0.55, r * 0.22, r * 0.1, fill=WHITE, opacity=0.6,
                       extra='transform="rotate(-30 %f %f)"' % (cx - r * 0.4, cy - r * 0.55)))
    return out


def splash(doc, brand):
    b = BRANDS[brand]
    w, h = doc.width, doc.height
    out = [rect(0, 0, w, h, 0, fill=doc.linear([(0, b["bg0"]), (1, b["bg1"])]))]
    out += bokeh(doc, 20 if brand == "velko" else 21, 30, [WHITE, shade(b["a"], 1.5), shade(b["b"], 1.5)],
                 area=(0, 0, w, h), rmin=10, rmax=46, op=0.5)
    cx, cy = w / 2, h * 0.4
    r = min(w, h) * 0.17
    out.append(circle(cx, cy, r * 1.45, fill=WHITE, opacity=0.6))
    out += mascot(doc, brand, cx, cy, r)
    # the name must fit the 576 px that a 9:16 phone shows of a portrait picture
    size = min(w, h) * 0.064
    out.append(text(cx, cy + r * 1.45 + size * 1.3, b["name"], size, fill=WHITE, stroke=shade(b["b"], 0.7), sw=size * 0.22))
    out.append(text(cx, cy + r * 1.45 + size * 1.3, b["name"], size, fill=WHITE))
    out += sparkles(22, 18, (0, 0, w, h))
    return out


def loading_circle(doc):
    cx, cy = doc.width / 2, doc.height / 2
    r = doc.width / 2 - 22
    out = []
    n = 12
    cols = [PINK, "#ffb347", GOLD, MINT, SKY, LAVENDER]
    for k in range(n):
        a = 2 * math.pi * k / n
        rr = 10 + 14 * (k / n)
        out.append(circle(cx + r * math.cos(a), cy + r * math.sin(a), rr, fill=cols[k % len(cols)], stroke=INK, sw=3,
                          opacity=0.35 + 0.65 * k / n))
    return out


def star_texture(doc):
    cx, cy = doc.width / 2, doc.height / 2
    r = doc.width / 2 - 1
    glow = doc.radial([(0, WHITE, 1), (0.3, WHITE, 0.6), (1, WHITE, 0)])
    return [circle(cx, cy, r, fill=glow), path(star_points(cx, cy, r * 0.95, r * 0.22, 4), fill=WHITE)]


def round_texture(doc, soft=True):
    cx, cy = doc.width / 2, doc.height / 2
    r = doc.width / 2 - 1
    g = doc.radial([(0, WHITE, 1), (0.5, WHITE, 0.55 if soft else 0.9), (1, WHITE, 0)])
    return [circle(cx, cy, r, fill=g)]


def drop_texture(doc):
    cx, cy = doc.width / 2, doc.height / 2
    r = doc.width / 2 - 2
    g = doc.radial([(0, WHITE, 1), (0.6, "#e8f6ff", 0.85), (1, "#cfeaff", 0)], cx=0.4, cy=0.4, r=0.6)
    return [circle(cx, cy, r, fill=g)]


def scene_background(doc, brand):
    """Play-game scene: a card for this game and a strip for the others, where the scene puts them."""
    b = BRANDS[brand]
    w, h = doc.width, doc.height
    out = [rect(0, 0, w, h, 0, fill=doc.linear([(0, b["bg0"]), (1, b["bg1"])]))]
    out += bokeh(doc, 23, 26, [WHITE, shade(b["a"], 1.5)], area=(0, 0, w, h), rmin=10, rmax=40, op=0.5)
    # card at (0.2 W, 0.535 H) size (0.6 W, 0.2 H), strip at (0.2 W, 0.225 H) size (0.6 W, 0.18 H) (bottom-up)
    def box(x0, y0, bw, bh, col):
        top = h - (y0 + bh)
        return [rect(x0 - 14, top - 14 + 6, bw + 28, bh + 28, 26, fill=shade(col, 0.75)),
                rect(x0 - 14, top - 14, bw + 28, bh + 28, 26, fill=WHITE, stroke=INK, sw=4),
                rect(x0 - 4, top - 4, bw + 8, bh + 8, 18, stroke=col, sw=3, extra='stroke-dasharray="10 8"')]
    out += box(0.2 * w, 0.535 * h, 0.6 * w, 0.2 * h, b["b"])
    out += box(0.2 * w, 0.225 * h, 0.6 * w, 0.18 * h, b["a"])
    size = min(w, h) * 0.06
    ty = h - (0.535 * h + 0.2 * h) - 40
    out.append(text(w / 2, ty, "New game to play!", size, fill=WHITE, stroke=shade(b["b"], 0.7), sw=size * 0.22))
    sy = h - (0.225 * h + 0.18 * h) - 30
    out.append(text(w / 2, sy, "More fun from %s" % b["name"], size * 0.7, fill=WHITE, stroke=shade(b["a"], 0.6), sw=size * 0.18))
    out += mascot(doc, brand, w * 0.5, h * 0.88, min(w, h) * 0.07)
    return out


def publisher_banner(doc, brand):
    b = BRANDS[brand]
    w, h = doc.width, doc.height
    out = [rect(0, 0, w, h, 0, fill=doc.linear([(0, b["a"]), (1, b["b"])], 0, 0, 1, 0))]
    out += sparkles(24, 10, (0, 0, w, h), rmin=4, rmax=9)
    out += mascot(doc, brand, h * 0.75, h * 0.52, h * 0.32)
    # a phone shows only the left 576 of the 768 px of the portrait strip: keep the words there
    size = h * 0.25
    out.append(text(h * 1.2 + (0.75 * w - h * 1.2) / 2, h * 0.5 + size * 0.36, "More games by %s" % b["name"], size,
                    fill=WHITE, stroke=shade(b["b"], 0.6), sw=size * 0.16))
    return out


def play_button(doc):
    from .ui import pill_button
    return pill_button(doc, "#4fc978", "PLAY", size=34)


# ------------------------------------------------------------------------------ game icons
def icon_frame(doc, c0, c1):
    w = doc.width
    f = doc.linear([(0, c0), (1, c1)])
    return [rect(3, 3, w - 6, w - 6, w * 0.22, fill=f, stroke=INK, sw=3)]


def game_icon(doc, kind):
    w = doc.width
    c = w / 2
    s = w / 100.0
    out = []
    if kind == "princess_salon":
        out += icon_frame(doc, "#ffd6e8", "#ff9fc6")
        out.append(path("M %f %f L %f %f L %f %f L %f %f L %f %f L %f %f L %f %f Z" % (
            c - 30 * s, 68 * s, c - 34 * s, 34 * s, c - 15 * s, 50 * s, c, 28 * s, c + 15 * s, 50 * s,
            c + 34 * s, 34 * s, c + 30 * s, 68 * s), fill=GOLD, stroke=INK, sw=3))
        out += [circle(c, 26 * s, 5 * s, fill=ROSE, stroke=INK, sw=2), rect(c - 30 * s, 64 * s, 60 * s, 10 * s, 4 * s, fill="#ffe08a", stroke=INK, sw=3)]
    elif kind == "baby_care":
        out += icon_frame(doc, "#d6f0ff", "#9fd3ff")
        out += [circle(c, 52 * s, 26 * s, fill="#ffe3d2", stroke=INK, sw=3), ellipse(c - 9 * s, 50 * s, 3 * s, 4 * s, fill=INK),
                ellipse(c + 9 * s, 50 * s, 3 * s, 4 * s, fill=INK), path("M %f %f q %f %f %f 0" % (c - 6 * s, 62 * s, 6 * s, 6 * s, 12 * s), stroke=INK, sw=3),
                path("M %f %f q %f %f %f %f" % (c - 4 * s, 27 * s, 8 * s, -8 * s, 10 * s, 2 * s), stroke="#f2b25e", sw=4),
                circle(c, 72 * s, 6 * s, fill=PINK, stroke=INK, sw=2)]
    elif kind == "pony_dressup":
        out += icon_frame(doc, "#efe4ff", "#c4a8ff")
        out += [ellipse(c + 4 * s, 58 * s, 26 * s, 22 * s, fill=WHITE, stroke=INK, sw=3), ellipse(c + 22 * s, 68 * s, 10 * s, 8 * s, fill="#ffd6e8", stroke=INK, sw=2),
                path("M %f %f q %f %f %f %f q %f %f %f %f" % (c - 18 * s, 40 * s, -8 * s, 20 * s, 4 * s, 36 * s, 6 * s, -24 * s, 12 * s, -36 * s), fill=PINK, stroke=INK, sw=3),
                circle(c + 10 * s, 52 * s, 3.5 * s, fill=INK), path("M %f %f L %f %f" % (c + 2 * s, 36 * s, c + 8 * s, 22 * s), stroke=GOLD, sw=5)]
    elif kind == "cupcake_bakery":
        out += icon_frame(doc, "#fff1d6", "#ffc98a")
        out += [path("M %f %f L %f %f L %f %f L %f %f Z" % (c - 24 * s, 56 * s, c + 24 * s, 56 * s, c + 18 * s, 82 * s, c - 18 * s, 82 * s), fill="#ffb3cf", stroke=INK, sw=3),
                path("M %f %f C %f %f %f %f %f %f C %f %f %f %f %f %f Z" % (c - 28 * s, 58 * s, c - 36 * s, 30 * s, c - 6 * s, 20 * s, c, 24 * s,
                                                                     c + 6 * s, 20 * s, c + 36 * s, 30 * s, c + 28 * s, 58 * s), fill="#fff3f8", stroke=INK, sw=3),
                circle(c, 20 * s, 7 * s, fill=ROSE, stroke=INK, sw=2)]
        out += [circle(c + dx * s, dy * s, 2.5 * s, fill=col) for (dx, dy, col) in ((-12, 42, SKY), (8, 36, GOLD), (14, 48, MINT), (-2, 50, PINK))]
    elif kind == "pet_vet":
        out += icon_frame(doc, "#d3f7e8", "#8fe3c4")
        out += [circle(c, 56 * s, 26 * s, fill="#f3c58f", stroke=INK, sw=3), ellipse(c - 24 * s, 40 * s, 9 * s, 16 * s, fill="#c9874e", stroke=INK, sw=3),
                ellipse(c + 24 * s, 40 * s, 9 * s, 16 * s, fill="#c9874e", stroke=INK, sw=3), ellipse(c, 64 * s, 6 * s, 4.5 * s, fill=INK),
                circle(c - 10 * s, 52 * s, 3.5 * s, fill=INK), circle(c + 10 * s, 52 * s, 3.5 * s, fill=INK),
                rect(c + 14 * s, 18 * s, 22 * s, 22 * s, 5 * s, fill=WHITE, stroke=INK, sw=2), path("M %f %f L %f %f M %f %f L %f %f" % (
                    c + 25 * s, 22 * s, c + 25 * s, 36 * s, c + 18 * s, 29 * s, c + 32 * s, 29 * s), stroke=ROSE, sw=4)]
    elif kind == "ice_queen_spa":
        out += icon_frame(doc, "#e3f4ff", "#8fd3ff")
        for k in range(6):
            a = math.radians(k * 60)
            out.append(path("M %f %f L %f %f" % (c, 50 * s, c + 30 * s * math.cos(a), 50 * s + 30 * s * math.sin(a)), stroke=WHITE, sw=6))
        out += [circle(c, 50 * s, 9 * s, fill=WHITE, stroke=SKY, sw=3)]
    elif kind == "mermaid_makeup":
        out += icon_frame(doc, "#d6fff4", "#7fd9c0")
        out += [path("M %f %f C %f %f %f %f %f %f C %f %f %f %f %f %f Z" % (c, 24 * s, c + 30 * s, 40 * s, c + 10 * s, 66 * s, c + 2 * s, 72 * s,
                                                                     c - 10 * s, 66 * s, c - 30 * s, 40 * s, c, 24 * s), fill="#b99cff", stroke=INK, sw=3),
                path("M %f %f L %f %f L %f %f Z" % (c + 2 * s, 70 * s, c - 16 * s, 86 * s, c + 20 * s, 86 * s), fill="#9b7bff", stroke=INK, sw=3)]
        out += [circle(c + dx * s, dy * s, 3 * s, fill=WHITE, opacity=0.8) for (dx, dy) in ((-6, 40), (6, 50), (-2, 60))]
    elif kind == "nail_studio":
        out += icon_frame(doc, "#ffe6ef", "#ff8fb8")
        out += [rect(c - 10 * s, 40 * s, 20 * s, 44 * s, 6 * s, fill="#ffe3d2", stroke=INK, sw=3), rect(c - 8 * s, 42 * s, 16 * s, 16 * s, 7 * s, fill=ROSE, stroke=INK, sw=2),
                rect(c + 16 * s, 22 * s, 18 * s, 30 * s, 5 * s, fill=LAVENDER, stroke=INK, sw=3), rect(c + 20 * s, 14 * s, 10 * s, 10 * s, 3 * s, fill=INK)]
    elif kind == "wedding_cake":
        out += icon_frame(doc, "#fff4fa", "#ffc7dc")
        for k, (wd, y) in enumerate(((56, 70), (42, 52), (28, 36))):
            out.append(rect(c - wd / 2 * s, y * s, wd * s, 18 * s, 5 * s, fill=WHITE, stroke=INK, sw=3))
            out.append(path("M %f %f q %f %f %f 0" % (c - wd / 2 * s, y * s + 4 * s, wd / 2 * s, 8 * s, wd * s), stroke=PINK, sw=3))
        out.append(path(heart_path(c, 26 * s, 7 * s), fill=ROSE, stroke=INK, sw=2))
    else:  # dentist_clinic
        out += icon_frame(doc, "#e3f4ff", "#a6d8ff")
        out += [path("M %f %f C %f %f %f %f %f %f C %f %f %f %f %f %f C %f %f %f %f %f %f C %f %f %f %f %f %f Z" % (
            c - 20 * s, 30 * s, c - 34 * s, 34 * s, c - 30 * s, 60 * s, c - 18 * s, 80 * s,
            c - 12 * s, 82 * s, c - 6 * s, 60 * s, c, 60 * s, c + 6 * s, 60 * s, c + 12 * s, 82 * s, c + 18 * s, 80 * s,
            c + 30 * s, 60 * s, c + 34 * s, 34 * s, c + 20 * s, 30 * s), fill=WHITE, stroke=INK, sw=3),
                circle(c - 9 * s, 46 * s, 3 * s, fill=INK), circle(c + 9 * s, 46 * s, 3 * s, fill=INK),
                path("M %f %f q %f %f %f 0" % (c - 7 * s, 54 * s, 7 * s, 6 * s, 14 * s), stroke=INK, sw=3)]
    out.append(ellipse(c - 24 * s, 16 * s, 16 * s, 6 * s, fill=WHITE, opacity=0.45))
    return out
