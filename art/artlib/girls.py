"""The three girls, drawn once in face units and placed by each scene.

Face units: the eye centres are at (-1, 0) and (1, 0); y grows downwards.  A scene chooses a
scale S (pixels per unit) and the point where the middle between the eyes goes; every piece of
the girl (face, eyes, lips, dirt, mask, makeup...) is drawn with the same placement, so the
pieces line up however the game cuts them out.
"""

import math
import random

from .svg import (INK, INK_SOFT, WHITE, circle, ellipse, group, mix, path, shade)

GIRLS = {
    "GirlOne": dict(skin="#ffe3d2", hair="#f8cd62", eye="#58aef7", lips="#f2a0a8", style="straight",
                    freckles=False, band="#ff9fc6"),
    "GirlTwo": dict(skin="#f7cfaa", hair="#d8683e", eye="#4fbf73", lips="#e98f8f", style="wavy",
                    freckles=True, band="#b99cff"),
    "GirlThree": dict(skin="#b47b58", hair="#3d2824", eye="#9a6432", lips="#c8716d", style="curly",
                      freckles=False, band="#7fd9c0"),
}
ORDER = ["GirlOne", "GirlTwo", "GirlThree"]

HEAD = ("M -1.8 0.25 C -1.82 -1.25 -1.0 -1.8 0 -1.8 C 1.0 -1.8 1.82 -1.25 1.8 0.25 "
        "C 1.78 1.35 0.95 2.05 0 2.05 C -0.95 2.05 -1.78 1.35 -1.8 0.25 Z")
LIPS_AT = (0.0, 1.58)
MOUTH_UPPER = ("M -0.42 0 C -0.3 -0.13 -0.13 -0.21 0 -0.1 C 0.13 -0.21 0.3 -0.13 0.42 0 "
               "C 0.2 0.05 -0.2 0.05 -0.42 0 Z")
MOUTH_LOWER = "M -0.42 0 C -0.2 0.05 0.2 0.05 0.42 0 C 0.3 0.3 -0.3 0.3 -0.42 0 Z"


def place(cx, cy, s, children, opacity=None):
    """Puts face-unit drawing `children` at scale s with the eyes' middle on (cx, cy)."""
    return group(children, transform="translate(%.3f %.3f) scale(%.4f)" % (cx, cy, s), opacity=opacity)


def skin_line(g):
    return mix(shade(g["skin"], 0.72), INK, 0.35)


def hair_dark(g):
    return shade(g["hair"], 0.7)


# ------------------------------------------------------------------------------------ head
def neck_and_shoulders(doc, g, px):
    sk = g["skin"]
    sl = skin_line(g)
    body = ("M -0.55 1.55 L -0.58 2.6 C -0.7 2.95 -1.4 3.05 -2.15 3.3 C -2.75 3.5 -3.0 4.1 -3.05 4.9 "
            "L -3.1 7.5 L 3.1 7.5 L 3.05 4.9 C 3.0 4.1 2.75 3.5 2.15 3.3 C 1.4 3.05 0.7 2.95 0.58 2.6 L 0.55 1.55 Z")
    return [
        path(body, fill=sk, stroke=sl, sw=4 * px),
        path("M -0.56 2.05 C -0.3 2.45 0.3 2.45 0.56 2.05 L 0.56 1.6 L -0.56 1.6 Z", fill=shade(sk, 0.9)),
        path("M -1.2 3.35 Q -0.6 3.6 -0.2 3.45 M 1.2 3.35 Q 0.6 3.6 0.2 3.45", stroke=shade(sk, 0.85), sw=3 * px),
    ]


def head(doc, g, px, ears=True):
    sk = g["skin"]
    sl = skin_line(g)
    out = []
    if ears:
        for side in (-1, 1):
            out.append(ellipse(side * 1.74, 0.45, 0.24, 0.34, fill=sk, stroke=sl, sw=4 * px))
            out.append(ellipse(side * 1.76, 0.47, 0.11, 0.18, fill=shade(sk, 0.9)))
    fill = doc.radial([(0, shade(sk, 1.12)), (0.75, sk), (1, shade(sk, 0.95))], cx=0.5, cy=0.45, r=0.6)
    out.append(path(HEAD, fill=fill, stroke=sl, sw=4 * px))
    return out


def nose(g, px):
    return path("M -0.11 0.86 Q 0 0.97 0.11 0.86", stroke=skin_line(g), sw=3.2 * px)


def natural_cheeks(doc, g, amount=0.3):
    col = mix(g["lips"], "#ff7fa5", 0.4)
    f = doc.radial([(0, col, amount), (1, col, 0)])
    return [ellipse(s * 1.12, 0.8, 0.42, 0.27, fill=f) for s in (-1, 1)]


def freckles(g, px):
    if not g["freckles"]:
        return []
    col = shade(g["skin"], 0.72)
    out = []
    for s in (-1, 1):
        for (x, y) in ((0.55, 0.55), (0.75, 0.68), (0.62, 0.78), (0.9, 0.58)):
            out.append(circle(s * x, y, 0.045, fill=col))
    return out


def brows(g, px):
    col = hair_dark(g)
    return [path("M %.2f -0.8 Q %.2f -0.98 %.2f -0.82" % (s * 1.0 - 0.36, s * 1.0, s * 1.0 + 0.36),
                 stroke=col, sw=0.1) for s in (-1, 1)]


def closed_eyes(g, px):
    out = []
    for s in (-1, 1):
        cx = s * 1.0
        out.append(path("M %.2f 0.1 Q %.2f 0.4 %.2f 0.1" % (cx - 0.38, cx, cx + 0.38), stroke="#3b2233", sw=0.085))
        for t in (-0.22, 0.0, 0.22):
            x = cx + t
            out.append(path("M %.3f 0.24 L %.3f 0.36" % (x, x + t * 0.3), stroke="#3b2233", sw=0.05))
    return out


def open_eyes(doc, g, px, with_brows=True):
    out = []
    iris = doc.radial([(0, shade(g["eye"], 1.45)), (0.55, g["eye"]), (1, shade(g["eye"], 0.55))],
                      cx=0.5, cy=0.62, r=0.6)
    for s in (-1, 1):
        cx = s * 1.0
        eye_shape = '<ellipse cx="%.2f" cy="0" rx="0.42" ry="0.5"/>' % cx
        clip = doc.clip(eye_shape)
        out.append(ellipse(cx, 0, 0.42, 0.5, fill=WHITE))
        out.append(group([
            circle(cx, 0.08, 0.35, fill=iris),
            circle(cx, 0.1, 0.17, fill="#2b1a26"),
            ellipse(cx, -0.42, 0.5, 0.12, fill="#e9dff0"),
        ], clip=clip))
        out.append(circle(cx - 0.12, -0.08, 0.1, fill=WHITE))
        out.append(circle(cx + 0.13, 0.22, 0.05, fill=WHITE))
        out.append(ellipse(cx, 0, 0.42, 0.5, stroke=INK_SOFT, sw=2.5 * px))
        # upper lash line with two lashes at the outer corner
        out.append(path("M %.2f 0.02 A 0.42 0.5 0 0 1 %.2f 0.02" % (cx - 0.43, cx + 0.43), stroke="#3b2233", sw=0.11))
        ox = cx + s * 0.42
        out.append(path("M %.2f -0.05 Q %.2f -0.12 %.2f -0.26" % (ox, ox + s * 0.12, ox + s * 0.2), stroke="#3b2233", sw=0.07))
        out.append(path("M %.2f -0.27 Q %.2f -0.38 %.2f -0.5" % (ox - s * 0.08, ox + s * 0.02, ox + s * 0.08), stroke="#3b2233", sw=0.06))
        out.append(path("M %.2f 0.43 Q %.2f 0.56 %.2f 0.43" % (cx - 0.25, cx, cx + 0.25), stroke=INK_SOFT, sw=2 * px))
    if with_brows:
        out += brows(g, px)
    return out


def lips(doc, colour, px, gloss=True, scale=1.0):
    lx, ly = LIPS_AT
    top = doc.linear([(0, shade(colour, 1.12)), (1, colour)])
    bot = doc.linear([(0, colour), (1, shade(colour, 0.85))])
    line = shade(colour, 0.62)
    parts = [
        path(MOUTH_LOWER, fill=bot, stroke=line, sw=2.6 * px / scale),
        path(MOUTH_UPPER, fill=top, stroke=line, sw=2.6 * px / scale),
        path("M -0.36 0.01 C -0.15 0.06 0.15 0.06 0.36 0.01", stroke=line, sw=2.2 * px / scale),
    ]
    if gloss:
        parts.append(ellipse(0.12, 0.13, 0.12, 0.045, fill=WHITE, opacity=0.65))
    return group(parts, transform="translate(%s %s) scale(%s)" % (lx, ly, scale))


# ------------------------------------------------------------------------------------ hair
def scallop(cx, cy, rx, ry, n, depth, rot=0.0):
    pts = []
    for i in range(n + 1):
        a = rot + 2 * math.pi * i / n
        pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    d = "M %.3f %.3f" % pts[0]
    for i in range(n):
        a = rot + 2 * math.pi * (i + 0.5) / n
        c = (cx + (rx + depth) * math.cos(a), cy + (ry + depth) * math.sin(a))
        d += " Q %.3f %.3f %.3f %.3f" % (c[0], c[1], pts[i + 1][0], pts[i + 1][1])
    return d + " Z"


def own_hair(doc, g, px):
    """The girl's own hair: (behind the head, in front of the head)."""
    hc = g["hair"]
    hl = mix(shade(hc, 0.62), INK, 0.3)
    fill = doc.linear([(0, shade(hc, 1.15)), (0.6, hc), (1, shade(hc, 0.85))])
    shine = shade(hc, 1.45)
    sw = 4 * px
    st = g["style"]
    if st == "straight":
        back = [path("M -2.05 -0.2 C -2.3 -1.95 -1.0 -2.5 0 -2.5 C 1.0 -2.5 2.3 -1.95 2.05 -0.2 "
                     "C 2.0 1.2 2.45 2.7 2.55 4.0 C 2.0 4.35 1.45 4.2 1.15 3.95 L -1.15 3.95 "
                     "C -1.45 4.2 -2.0 4.35 -2.55 4.0 C -2.45 2.7 -2.0 1.2 -2.05 -0.2 Z",
                     fill=fill, stroke=hl, sw=sw)]
        front = [
            path("M -1.9 0.1 C -2.0 -1.65 -1.05 -2.25 0.1 -2.25 C 1.15 -2.25 2.0 -1.65 1.9 0.1 "
                 "C 1.75 -0.55 1.55 -0.85 1.25 -1.05 C 0.85 -0.75 0.3 -0.8 -0.1 -1.25 "
                 "C -0.45 -0.85 -1.05 -0.72 -1.4 -0.95 C -1.62 -0.6 -1.78 -0.3 -1.9 0.1 Z",
                 fill=fill, stroke=hl, sw=sw),
            path("M -1.88 -0.3 C -2.05 0.9 -1.95 2.1 -1.55 3.05 C -1.35 2.2 -1.42 1.0 -1.6 -0.1 Z",
                 fill=fill, stroke=hl, sw=sw),
            path("M 1.88 -0.3 C 2.05 0.9 1.95 2.1 1.55 3.05 C 1.35 2.2 1.42 1.0 1.6 -0.1 Z",
                 fill=fill, stroke=hl, sw=sw),
            path("M -1.1 -1.85 Q 0 -2.15 1.0 -1.85", stroke=shine, sw=0.13, opacity=0.7),
        ]
    elif st == "wavy":
        back = [path("M -2.1 -0.3 C -2.35 -2.0 -1.0 -2.5 0 -2.5 C 1.0 -2.5 2.35 -2.0 2.1 -0.3 "
                     "C 2.5 0.5 2.2 1.2 2.6 2.0 C 3.0 2.8 2.6 3.5 2.9 4.2 C 2.3 4.6 1.7 4.3 1.35 4.0 "
                     "L -1.35 4.0 C -1.7 4.3 -2.3 4.6 -2.9 4.2 C -2.6 3.5 -3.0 2.8 -2.6 2.0 "
                     "C -2.2 1.2 -2.5 0.5 -2.1 -0.3 Z", fill=fill, stroke=hl, sw=sw)]
        front = [
            path("M 0.05 -2.28 C -1.05 -2.28 -2.0 -1.65 -1.92 0.1 C -1.75 -0.8 -1.1 -1.35 -0.05 -1.7 Z",
                 fill=fill, stroke=hl, sw=sw),
            path("M -0.05 -2.28 C 1.05 -2.28 2.0 -1.65 1.92 0.1 C 1.75 -0.8 1.1 -1.35 0.05 -1.7 Z",
                 fill=fill, stroke=hl, sw=sw),
            path("M -1.9 -0.2 C -2.2 0.5 -1.7 1.0 -2.0 1.7 C -2.2 2.3 -1.8 2.9 -1.6 3.3 "
                 "C -1.3 2.8 -1.6 2.2 -1.4 1.6 C -1.2 1.0 -1.6 0.5 -1.55 -0.1 Z", fill=fill, stroke=hl, sw=sw),
            path("M 1.9 -0.2 C 2.2 0.5 1.7 1.0 2.0 1.7 C 2.2 2.3 1.8 2.9 1.6 3.3 "
                 "C 1.3 2.8 1.6 2.2 1.4 1.6 C 1.2 1.0 1.6 0.5 1.55 -0.1 Z", fill=fill, stroke=hl, sw=sw),
            path("M -1.3 -1.75 Q -0.7 -2.1 -0.25 -2.05 M 0.35 -2.05 Q 0.9 -2.05 1.35 -1.7", stroke=shine, sw=0.12, opacity=0.7),
        ]
    else:  # curly: two puffs
        back = []
        for s in (-1, 1):
            back.append(path(scallop(s * 1.75, -1.95, 0.95, 0.9, 11, 0.16, rot=0.2), fill=fill, stroke=hl, sw=sw))
        back.append(path(scallop(0, -0.6, 2.05, 1.85, 16, 0.14), fill=fill, stroke=hl, sw=sw))
        front = [
            path("M -1.88 0.05 C -2.0 -1.65 -1.05 -2.2 0 -2.2 C 1.05 -2.2 2.0 -1.65 1.88 0.05 "
                 "C 1.7 -0.55 1.45 -0.95 1.1 -1.15 C 0.75 -1.3 0.35 -1.38 0 -1.38 "
                 "C -0.35 -1.38 -0.75 -1.3 -1.1 -1.15 C -1.45 -0.95 -1.7 -0.55 -1.88 0.05 Z",
                 fill=fill, stroke=hl, sw=sw),
        ]
        for s in (-1, 1):
            front.append(ellipse(s * 1.3, -1.75, 0.32, 0.2, fill=g["band"], stroke=shade(g["band"], 0.7), sw=sw,
                                 extra='transform="rotate(%d %.2f -1.75)"' % (s * 35, s * 1.3)))
        for (x, y) in ((-1.5, -2.3), (1.6, -2.2), (-0.3, -1.9), (0.5, -1.95)):
            front.append(path("M %.2f %.2f q 0.15 -0.15 0.3 0" % (x, y), stroke=shine, sw=0.08, opacity=0.7))
    return back, front


def headband(g, px):
    col = g["band"]
    line = shade(col, 0.7)
    band = ("M -2.0 -0.95 C -2.0 -2.25 -1.05 -2.72 0 -2.72 C 1.05 -2.72 2.0 -2.25 2.0 -0.95 "
            "L 1.68 -0.9 C 1.7 -1.95 0.95 -2.36 0 -2.36 C -0.95 -2.36 -1.7 -1.95 -1.68 -0.9 Z")
    bow = []
    bx, by = 1.1, -2.5
    bow.append(path("M %f %f C %f %f %f %f %f %f Z" % (bx, by, bx + 0.55, by - 0.55, bx + 0.75, by + 0.25, bx, by),
                    fill=col, stroke=line, sw=4 * px))
    bow.append(path("M %f %f C %f %f %f %f %f %f Z" % (bx, by, bx - 0.35, by - 0.7, bx - 0.7, by - 0.05, bx, by),
                    fill=col, stroke=line, sw=4 * px))
    bow.append(circle(bx, by, 0.13, fill=shade(col, 1.2), stroke=line, sw=3 * px))
    dots = [circle(x, y, 0.05, fill=WHITE, opacity=0.8) for (x, y) in ((-1.55, -1.9), (-0.8, -2.4), (0.0, -2.55), (0.8, -2.4), (1.55, -1.9))]
    return [path(band, fill=col, stroke=line, sw=4 * px)] + dots + bow


# ------------------------------------------------------------------------------ whole looks
def facial_face(doc, g, px):
    """The facial scene's girl: relaxed, eyes shut (the open eyes are their own picture)."""
    back, front = own_hair(doc, g, px)
    return (back + neck_and_shoulders(doc, g, px) + head(doc, g, px) + natural_cheeks(doc, g, 0.35) +
            freckles(g, px) + closed_eyes(g, px) + brows(g, px) + [nose(g, px), lips(doc, g["lips"], px)] +
            front + headband(g, px))


def makeup_face(doc, g, px):
    """The makeup scene's girl without eyes and lips (those are separate pictures)."""
    back, front = own_hair(doc, g, px)
    return (back + neck_and_shoulders(doc, g, px) + head(doc, g, px) + natural_cheeks(doc, g, 0.2) +
            freckles(g, px) + [nose(g, px)] + front)


def portrait(doc, g, px, smile=True):
    """Head and shoulders with open eyes and a smile, for the selection screen."""
    back, front = own_hair(doc, g, px)
    mouth = path("M -0.38 1.48 Q 0 1.95 0.38 1.48 Q 0 1.62 -0.38 1.48 Z", fill="#e0607e",
                 stroke=shade("#e0607e", 0.6), sw=3 * px)
    tongue = ellipse(0, 1.7, 0.16, 0.07, fill="#ff9fb0")
    return (back + neck_and_shoulders(doc, g, px) + head(doc, g, px) + natural_cheeks(doc, g, 0.55) +
            freckles(g, px) + open_eyes(doc, g, px) + [nose(g, px), mouth, tongue] + front)


# ---------------------------------------------------------------------------- facial props
def mask_shape():
    outer = ("M -1.72 -0.95 C -1.55 -1.5 -0.9 -1.62 0 -1.62 C 0.9 -1.62 1.55 -1.5 1.72 -0.95 "
             "C 1.82 -0.3 1.8 0.4 1.75 0.6 C 1.62 1.45 0.9 1.98 0 1.98 C -0.9 1.98 -1.62 1.45 -1.75 0.6 "
             "C -1.8 0.4 -1.82 -0.3 -1.72 -0.95 Z")
    holes = []
    for s in (-1, 1):
        holes.append("M %f 0 a 0.55 0.62 0 1 0 1.1 0 a 0.55 0.62 0 1 0 -1.1 0 Z" % (s * 1.0 - 0.55))
    holes.append("M -0.55 1.58 a 0.55 0.33 0 1 0 1.1 0 a 0.55 0.33 0 1 0 -1.1 0 Z")
    return outer + " " + " ".join(holes)


def face_mask(doc, px):
    fill = doc.linear([(0, "#b8ec9c"), (1, "#86cf78")])
    out = [path(mask_shape(), fill=fill, stroke="#5fa35a", sw=3 * px, extra='fill-rule="evenodd"')]
    rnd = random.Random(7)
    for _ in range(40):
        x, y = rnd.uniform(-1.6, 1.6), rnd.uniform(-1.5, 1.9)
        if (abs(abs(x) - 1) < 0.65 and abs(y) < 0.7) or (abs(x) < 0.6 and abs(y - 1.58) < 0.4):
            continue
        if x * x / 2.9 + (y - 0.2) ** 2 / 3.2 > 1:
            continue
        out.append(circle(x, y, rnd.uniform(0.04, 0.09), fill="#e5ffd6", opacity=0.7))
    return out


def face_cream(doc, px):
    fill = doc.linear([(0, "#ffffff"), (1, "#ffe8f1")])
    out = [path(mask_shape(), fill=fill, stroke="#e9b9cd", sw=3 * px, extra='fill-rule="evenodd"', opacity=0.95)]
    for (x, y, r) in ((-1.2, -1.0, 0.35), (0.9, -1.1, 0.3), (-1.35, 1.1, 0.3), (1.3, 1.05, 0.32), (0.05, -0.7, 0.28)):
        out.append(path("M %f %f a %f %f 0 1 1 %f 0" % (x - r, y, r, r * 0.6, r * 1.4), stroke="#f3c9da", sw=3 * px))
    return out


def dirt(doc, px):
    rnd = random.Random(11)
    out = []
    spots = [(-1.25, -1.05, 0.38), (0.55, -1.25, 0.3), (1.35, 0.55, 0.34), (-1.35, 0.75, 0.3), (0.15, 0.55, 0.22),
             (-0.45, 1.35, 0.2), (0.85, 1.45, 0.26), (1.25, -0.75, 0.22), (-0.2, -0.95, 0.2), (-0.9, 1.75, 0.18)]
    for (x, y, r) in spots:
        n = 9
        pts = []
        for i in range(n):
            a = 2 * math.pi * i / n
            rr = r * rnd.uniform(0.7, 1.15)
            pts.append((x + rr * math.cos(a), y + rr * 0.8 * math.sin(a)))
        d = "M %.3f %.3f" % pts[0]
        for i in range(n):
            p1 = pts[(i + 1) % n]
            mid = ((pts[i][0] + p1[0]) / 2, (pts[i][1] + p1[1]) / 2)
            d += " Q %.3f %.3f %.3f %.3f" % (pts[i][0], pts[i][1], mid[0], mid[1])
        out.append(path(d + " Z", fill="#9b6b45", opacity=0.78))
        out.append(circle(x - r * 0.3, y - r * 0.25, r * 0.18, fill="#b98a62", opacity=0.8))
    for _ in range(24):
        x, y = rnd.uniform(-1.5, 1.5), rnd.uniform(-1.3, 1.8)
        out.append(circle(x, y, rnd.uniform(0.03, 0.07), fill="#8a5a38", opacity=0.7))
    return out


# ---------------------------------------------------------------------------- makeup
BLUSH_AT = [(s * 1.22, 0.86) for s in (-1, 1)]


def blush(doc, colour, px):
    f = doc.radial([(0, colour, 0.85), (0.6, colour, 0.55), (1, colour, 0)])
    out = [ellipse(x, y, 0.62, 0.42, fill=f) for (x, y) in BLUSH_AT]
    out += [circle(x + dx, y + dy, 0.045, fill=WHITE, opacity=0.7) for (x, y) in BLUSH_AT
            for (dx, dy) in ((-0.2, -0.08), (0.12, 0.05), (0.28, -0.12))]
    return out


def eyeshadow(doc, colour, px, sparkle=False):
    out = []
    f = doc.linear([(0, colour, 0.25), (0.5, colour, 0.85), (1, shade(colour, 0.85), 0.95)])
    for s in (-1, 1):
        cx = s * 1.0
        i = cx - s * 0.52      # inner corner
        o = cx + s * 0.66      # outer corner
        d = ("M %.3f -0.02 C %.3f -0.7 %.3f -1.0 %.3f -1.0 C %.3f -1.0 %.3f -0.55 %.3f -0.1 "
             "C %.3f -0.3 %.3f -0.48 %.3f -0.48 C %.3f -0.48 %.3f -0.3 %.3f -0.02 Z") % (
            i, i - s * 0.05, cx - s * 0.3, cx, cx + s * 0.45, o, o,
            cx + s * 0.55, cx + s * 0.3, cx, cx - s * 0.3, i + s * 0.05, i)
        out.append(path(d, fill=f))
        if sparkle:
            for (dx, dy) in ((-0.25, -0.7), (0.1, -0.85), (0.38, -0.6)):
                out.append(circle(cx + dx * s, dy, 0.045, fill=WHITE, opacity=0.9))
    return out


# ---------------------------------------------------------------------------- dress-up body
# Dress-up body units: the same face units, the eyes' middle on (DRESS_EYES), scale DRESS_S.
DRESS_S = 28.8
DRESS_EYES = (295.7, 200.7)
LIP_SCALE_DRESSUP = 0.25 / 0.288

# The dress-up figure stands shorter than its drawing: below the waist (legs, skirts) everything is
# drawn at LEG_SQUASH of its height, so that the bride fits the final screen's photo frame between
# the icons banner and the Share button.  The head and the bodice keep their size: the makeup
# pictures are laid on the face at fixed scales.  The waist line falls on a whole pixel of the
# scene's canvas, so that the two halves meet without a seam.
WAIST_Y = (426 - DRESS_EYES[1]) / DRESS_S
LEG_SQUASH = 0.84


def lower(y):
    """Where a point of the drawing at height y (face units) ends up on the shorter figure."""
    return y if y <= WAIST_Y else WAIST_Y + (y - WAIST_Y) * LEG_SQUASH


def squash_below_waist(doc, children):
    """The drawing `children` (face units) with its part below the waist squashed to LEG_SQUASH."""
    above = doc.clip('<rect x="-50" y="-50" width="100" height="%.4f"/>' % (50 + WAIST_Y))
    below = doc.clip('<rect x="-50" y="%.4f" width="100" height="100"/>' % WAIST_Y)
    t = "translate(0 %.4f) scale(1 %.4f) translate(0 %.4f)" % (WAIST_Y, LEG_SQUASH, -WAIST_Y)
    return [group(children, clip=above), group([group(children, transform=t)], clip=below)]


def squash_from(top, bottom, children):
    """The drawing squashed in height from `top` down so that `bottom` lands where lower() puts it
    (for a see-through piece that hangs from above the waist, like the long veil)."""
    k = (lower(bottom) - top) / (bottom - top)
    return [group(children, transform="translate(0 %.4f) scale(1 %.4f) translate(0 %.4f)" % (top, k, -top))]


def body_figure(doc, g, px):
    sk = g["skin"]
    sl = skin_line(g)
    sw = 3.5 * px
    out = []
    # legs and feet (mostly under the dress)
    for s in (-1, 1):
        out.append(path("M %.2f 9.5 C %.2f 14 %.2f 19 %.2f 22.8 L %.2f 23.5 C %.2f 23.7 %.2f 23.7 %.2f 23.4 "
                        "L %.2f 22.8 C %.2f 19 %.2f 14 %.2f 9.5 Z" % (
                            s * 0.15, s * 0.2, s * 0.35, s * 0.3, s * 0.25, s * 0.4, s * 1.05, s * 1.0,
                            s * 0.95, s * 1.0, s * 1.35, s * 1.55), fill=sk, stroke=sl, sw=sw))
    # arms: left hangs beside the body, right reaches out to hold the purse
    arms = [
        "M -2.0 3.35 C -2.7 5.0 -3.0 7.0 -3.05 7.9 C -3.2 9.0 -3.4 10.3 -3.55 11.2 "
        "L -2.9 11.3 C -2.75 10.3 -2.55 9.1 -2.45 8.0 C -2.25 7.0 -1.7 5.4 -1.3 4.5 Z",
        "M 2.0 3.35 C 2.7 4.9 2.95 6.6 3.2 7.6 C 3.5 8.8 3.9 10.0 4.15 11.0 "
        "L 3.5 11.2 C 3.2 10.2 2.8 9.0 2.45 8.0 C 2.15 7.0 1.7 5.5 1.3 4.5 Z",
    ]
    for a in arms:
        out.append(path(a, fill=sk, stroke=sl, sw=sw))
    out.append(ellipse(-3.22, 11.6, 0.45, 0.52, fill=sk, stroke=sl, sw=sw))
    out.append(ellipse(3.95, 11.45, 0.47, 0.52, fill=sk, stroke=sl, sw=sw))
    # torso
    torso = ("M -0.55 1.6 L -0.6 2.65 C -0.8 3.0 -1.5 3.1 -2.0 3.3 C -2.3 3.5 -2.0 4.3 -1.6 5.0 "
             "C -1.4 6.0 -1.2 7.0 -1.2 7.8 C -1.5 8.6 -1.8 9.2 -1.75 9.8 L 1.75 9.8 C 1.8 9.2 1.5 8.6 1.2 7.8 "
             "C 1.2 7.0 1.4 6.0 1.6 5.0 C 2.0 4.3 2.3 3.5 2.0 3.3 C 1.5 3.1 0.8 3.0 0.6 2.65 L 0.55 1.6 Z")
    out.append(path(torso, fill=sk, stroke=sl, sw=sw))
    out.append(path("M -0.56 2.05 C -0.3 2.45 0.3 2.45 0.56 2.05 L 0.56 1.6 L -0.56 1.6 Z", fill=shade(sk, 0.9)))
    # a plain slip under every dress
    out.append(path("M -1.45 4.4 C -0.8 4.2 0.8 4.2 1.45 4.4 C 1.3 6 1.15 7 1.15 7.8 C 1.6 9 1.9 11 2.0 14.5 "
                    "L -2.0 14.5 C -1.9 11 -1.6 9 -1.15 7.8 C -1.15 7 -1.3 6 -1.45 4.4 Z",
                    fill="#fff4f8", stroke="#e7c3d3", sw=sw))
    return out


def dressup_face(doc, g, px):
    """Head of the dress-up figure: no eyes (the eye picture goes on top) and smaller bare lips,
    so that the lipstick picture at its smaller scale covers them."""
    return (head(doc, g, px) + natural_cheeks(doc, g, 0.3) + freckles(g, px) +
            [nose(g, px), lips(doc, g["lips"], px, gloss=False, scale=LIP_SCALE_DRESSUP)])
