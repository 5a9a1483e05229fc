"""Tools and furniture of the facial and makeup scenes, the progress bar and the hint arrows."""

import math

from .svg import (INK, WHITE, GOLD, PINK, PINK_LIGHT, ROSE, LAVENDER, LAVENDER_LIGHT, MINT, SKY, Doc,
                  circle, ellipse, group, heart_path, path, rect, shade, star_points, text)

SW = 4


def shine(x, y, w, h, op=0.55):
    return ellipse(x, y, w, h, fill=WHITE, opacity=op)


def shower(doc):
    """Hand shower, spray face at the top: the game hangs it at (0.5, 0.93) of its box and starts
    the water jet at (0.6, 0.93) (bottom-up fractions)."""
    w, h = doc.width, doc.height
    jx, jy = 0.6 * w, 0.07 * h
    metal = doc.linear([(0, "#e9f4ff"), (0.5, "#b9d2ea"), (1, "#8eaacb")], 0, 0, 1, 0)
    handle = ("M %f %f C %f %f %f %f %f %f L %f %f C %f %f %f %f %f %f Z" % (
        jx - 8, jy + 40, jx - 14, jy + 110, jx - 40, jy + 190, jx - 52, h - 18,
        jx - 22, h - 12, jx - 12, jy + 190, jx + 12, jy + 110, jx + 16, jy + 40))
    return [
        path(handle, fill=metal, stroke=INK, sw=SW),
        shine(jx - 26, jy + 160, 5, 40, 0.6),
        rect(jx - 24, jy + 28, 48, 22, 9, fill="#c9dcf0", stroke=INK, sw=SW),
        path("M %f %f C %f %f %f %f %f %f C %f %f %f %f %f %f Z" % (
            jx - 58, jy + 4, jx - 56, jy + 48, jx + 56, jy + 48, jx + 58, jy + 4,
            jx + 40, jy - 10, jx - 40, jy - 10, jx - 58, jy + 4), fill=metal, stroke=INK, sw=SW),
        ellipse(jx, jy + 2, 54, 12, fill="#dcecff", stroke=INK, sw=3),
    ] + [circle(jx + dx, jy + 2 + dy, 2.6, fill="#6f93bf") for dx in (-36, -24, -12, 0, 12, 24, 36)
         for dy in (-4, 4) if abs(dx) < 44 - abs(dy) * 2] + [
        circle(jx - 38, jy + 24, 5, fill=WHITE, opacity=0.7)]


def cucumber(doc, cx, cy, r):
    flesh = doc.radial([(0, "#f3ffd9"), (0.7, "#d4f2a4"), (1, "#b7e27e")])
    out = [circle(cx, cy, r, fill="#3f9a45", stroke=INK, sw=SW),
           circle(cx, cy, r * 0.86, fill=flesh)]
    for i in range(8):
        a = 2 * math.pi * i / 8
        out.append(ellipse(cx + r * 0.42 * math.cos(a), cy + r * 0.42 * math.sin(a), r * 0.09, r * 0.05,
                           fill="#fbfff0", stroke="#a5cf73", sw=1.5,
                           extra='transform="rotate(%.1f %.1f %.1f)"' % (math.degrees(a), cx + r * 0.42 * math.cos(a),
                                                                         cy + r * 0.42 * math.sin(a))))
    out.append(circle(cx, cy, r * 0.18, fill="#e8f9c8"))
    out.append(shine(cx - r * 0.4, cy - r * 0.45, r * 0.22, r * 0.1, 0.6))
    return out


def pimple(doc, cx, cy, r):
    f = doc.radial([(0, "#ffd0c0"), (0.45, "#ff8f86"), (1, "#e0605c", 0.0)])
    return [circle(cx, cy, r, fill=f), circle(cx, cy, r * 0.42, fill="#fff1c9", stroke="#e9a36b", sw=1.5),
            circle(cx - r * 0.15, cy - r * 0.15, r * 0.12, fill=WHITE)]


def mask_bowl(doc):
    w = doc.width
    cx = w / 2
    bowl = doc.linear([(0, "#ffd6e7"), (1, "#f7a5c5")])
    return [
        ellipse(cx, 52, 86, 26, fill="#9fdc85", stroke=INK, sw=SW),
        ellipse(cx - 20, 46, 30, 8, fill="#c6f0ad"),
        path("M %f 52 C %f 125 %f 125 %f 52 Z" % (cx - 92, cx - 80, cx + 80, cx + 92), fill=bowl, stroke=INK, sw=SW),
        ellipse(cx, 52, 92, 24, stroke=INK, sw=SW),
        path(heart_path(cx, 86, 14), fill=WHITE, opacity=0.85),
        shine(cx - 55, 78, 8, 16, 0.5),
        circle(cx + 30, 40, 6, fill="#d9f7c6"),
    ]


def mask_brush(doc):
    """Flat brush, bristles at the lower left (where the game puts its painting tip)."""
    w, h = doc.width, doc.height
    wood = doc.linear([(0, "#ffd1e6"), (1, "#ff8fc0")], 0, 0, 1, 1)
    g = [
        path("M 96 120 L 196 20 C 206 12 216 24 208 32 L 108 132 Z", fill=wood, stroke=INK, sw=SW),
        circle(198, 28, 5, fill=WHITE, opacity=0.8),
        path("M 72 112 L 104 144 L 118 130 L 86 98 Z", fill="#dfe6ee", stroke=INK, sw=SW),
        path("M 78 104 C 50 110 22 150 14 200 C 52 196 96 170 112 138 Z", fill="#fff3dc", stroke=INK, sw=SW),
        path("M 40 140 C 26 164 18 186 14 200 C 36 198 60 188 76 176 C 60 170 46 158 40 140 Z", fill="#8fd27a"),
        path("M 14 200 C 52 196 96 170 112 138", stroke=INK, sw=SW),
        path("M 60 120 L 40 170 M 76 124 L 56 182 M 92 132 L 78 170", stroke="#e4c9a6", sw=2),
    ]
    return g


def pimple_popper(doc):
    """Suction pen, nozzle at the upper left (the game's popping tip)."""
    body = doc.linear([(0, "#e6dbff"), (1, "#a98bff")], 0, 0, 1, 1)
    return [
        path("M 22 20 L 48 34 L 40 56 L 30 44 Z", fill="#d8f2ff", stroke=INK, sw=3),
        path("M 44 30 C 60 30 74 40 78 52 L 60 70 C 48 66 38 54 38 42 Z", fill="#bfe8ff", stroke=INK, sw=SW,
             opacity=0.95),
        path("M 70 46 L 200 176 C 210 188 196 204 184 194 L 54 64 Z", fill=body, stroke=INK, sw=SW),
        circle(124, 114, 11, fill=ROSE, stroke=INK, sw=3),
        circle(121, 111, 3.5, fill=WHITE, opacity=0.8),
        path("M 150 150 L 176 176", stroke=WHITE, sw=4, opacity=0.6),
        circle(24, 21, 6, fill="#ffffff", stroke=INK, sw=2.5),
    ]


def cream_bottle(doc):
    w = doc.width
    cx = w / 2
    jar = doc.linear([(0, "#ffffff"), (1, "#ffd7e8")], 0, 0, 1, 0)
    return [
        rect(cx - 40, 10, 80, 38, 12, fill=LAVENDER, stroke=INK, sw=SW),
        rect(cx - 32, 16, 14, 26, 6, fill=WHITE, opacity=0.45),
        path("M %f 46 L %f 46 C %f 60 %f 150 %f 160 L %f 160 C %f 150 %f 60 %f 46 Z" % (
            cx - 50, cx + 50, cx + 58, cx + 58, cx + 48, cx - 48, cx - 58, cx - 58, cx - 50), fill=jar, stroke=INK, sw=SW),
        rect(cx - 40, 78, 80, 50, 14, fill=PINK_LIGHT, stroke=shade(PINK, 0.8), sw=2.5),
        text(cx, 110, "CREAM", 17, fill=ROSE),
        path(heart_path(cx, 142, 7), fill=ROSE),
        shine(cx - 42, 100, 6, 26, 0.6),
    ]


def cream_blob(doc):
    """A soft dollop of face cream with a glossy top."""
    w = doc.width
    cx = w / 2
    f = doc.radial([(0, "#ffffff"), (0.7, "#fff3f7"), (1, "#ffd9e7")], cx=0.45, cy=0.35, r=0.7)
    return [
        ellipse(cx, 74, 60, 7, fill="#f3c6d6", opacity=0.6),
        path("M %f 70 C %f 70 %f 46 %f 36 C %f 14 %f 12 %f 22 C %f 8 %f 8 %f 30 C %f 36 %f 70 %f 70 Z" % (
            cx - 46, cx - 62, cx - 50, cx - 30, cx - 24, cx - 4, cx + 2, cx + 10, cx + 36, cx + 30, cx + 58, cx + 62, cx + 46),
            fill=f, stroke="#d9a3bb", sw=3.5),
        path("M %f 28 C %f 18 %f 16 %f 20" % (cx - 18, cx - 12, cx - 2, cx + 6), stroke="#f0c7d8", sw=3),
        shine(cx - 24, 44, 9, 5, 0.9),
        path(star_points(cx + 34, 30, 7, 2.5, 4), fill=WHITE),
        path(star_points(cx - 40, 26, 5, 2, 4), fill=WHITE),
    ]


def steamer(doc, nozzle):
    """Facial steamer drawn in background pixels: base at the lower right, arm reaching up to the
    nozzle where the game lets the steam out."""
    nx, ny = nozzle
    body = doc.linear([(0, "#ffffff"), (1, "#cfe9ff")], 0, 0, 1, 0)
    bx, by = nx + 150, ny + 230
    return [
        ellipse(bx, by + 12, 88, 18, fill="#9cc9e8", stroke=INK, sw=SW),
        rect(bx - 8, ny + 70, 16, by - ny - 70, 6, fill="#d6e6f4", stroke=INK, sw=SW),
        path("M %f %f C %f %f %f %f %f %f" % (bx, ny + 74, bx, ny + 20, nx + 80, ny - 6, nx + 40, ny + 2),
             stroke=INK, sw=26),
        path("M %f %f C %f %f %f %f %f %f" % (bx, ny + 74, bx, ny + 20, nx + 80, ny - 6, nx + 40, ny + 2),
             stroke="#e8f4ff", sw=18),
        path("M %f %f L %f %f L %f %f L %f %f Z" % (nx + 46, ny - 16, nx - 6, ny - 14, nx - 6, ny + 16, nx + 46, ny + 20),
             fill=body, stroke=INK, sw=SW),
        ellipse(nx - 6, ny + 1, 7, 16, fill="#a7d3f5", stroke=INK, sw=3),
        path("M %f %f C %f %f %f %f %f %f Z" % (bx - 70, by - 10, bx - 75, by - 110, bx + 75, by - 110, bx + 70, by - 10),
             fill=body, stroke=INK, sw=SW),
        ellipse(bx, by - 58, 30, 26, fill="#bfe3ff", stroke=INK, sw=3),
        path("M %f %f c -10 -14 10 -20 0 -34" % (bx, by - 48), stroke=WHITE, sw=5),
        rect(bx - 76, by - 14, 152, 22, 10, fill=PINK, stroke=INK, sw=SW),
        shine(bx - 44, by - 70, 7, 22, 0.6),
    ]


def power_button(doc):
    cx = doc.width / 2
    cy = doc.height / 2
    f = doc.radial([(0, "#ff9fbf"), (1, ROSE)], cx=0.4, cy=0.35, r=0.7)
    r = min(cx, cy) - 6
    return [
        circle(cx, cy + 4, r, fill=shade(ROSE, 0.7)),
        circle(cx, cy, r, fill=f, stroke=INK, sw=SW),
        path("M %f %f A %f %f 0 1 0 %f %f" % (cx - r * 0.26, cy - r * 0.4, r * 0.42, r * 0.42, cx + r * 0.26, cy - r * 0.4),
             stroke=WHITE, sw=r * 0.12),
        path("M %f %f L %f %f" % (cx, cy - r * 0.6, cx, cy - r * 0.15), stroke=WHITE, sw=r * 0.12),
        text(cx, cy + r * 0.78, "ON", r * 0.26, fill=WHITE),
        ellipse(cx - r * 0.4, cy - r * 0.5, r * 0.2, r * 0.1, fill=WHITE, opacity=0.5,
                extra='transform="rotate(-35 %f %f)"' % (cx - r * 0.4, cy - r * 0.5)),
    ]


def arrow_down(doc, colour=PINK):
    w, h = doc.width, doc.height
    cx = w / 2
    f = doc.linear([(0, shade(colour, 1.3)), (1, colour)])
    d = "M %f 6 L %f 6 L %f %f L %f %f L %f %f L %f %f L %f %f Z" % (
        cx - w * 0.2, cx + w * 0.2, cx + w * 0.2, h * 0.5, cx + w * 0.44, h * 0.5, cx, h - 6,
        cx - w * 0.44, h * 0.5, cx - w * 0.2, h * 0.5)
    return [path(d, fill=f, stroke=INK, sw=SW), shine(cx - w * 0.08, h * 0.25, w * 0.05, h * 0.13, 0.55)]


def pointing_arrow(doc):
    """Hint arrow pointing to the upper left; the scenes turn it to point down or right."""
    w, h = doc.width, doc.height
    f = doc.linear([(0, "#fff59d"), (1, GOLD)])
    arrow = "M 8 8 L 74 18 L 52 40 L 104 92 L 92 104 L 40 52 L 18 74 Z"
    return [path(arrow, fill=f, stroke=INK, sw=SW),
            path("M 22 20 L 56 26", stroke=WHITE, sw=4, opacity=0.7)]


def towel_wrap(doc, cx, top, width, height):
    """Spa towel wrapped over the shoulders; drawn in background pixels."""
    f = doc.linear([(0, "#ffffff"), (1, "#dff3ff")])
    x0, x1 = cx - width / 2, cx + width / 2
    d = ("M %f %f C %f %f %f %f %f %f C %f %f %f %f %f %f L %f %f L %f %f Z" % (
        x0, top + 40, x0 + width * 0.2, top - 6, x0 + width * 0.38, top + 26, cx, top + 40,
        x1 - width * 0.38, top + 26, x1 - width * 0.2, top - 6, x1, top + 40, x1, top + height, x0, top + height))
    out = [path(d, fill=f, stroke=INK, sw=SW)]
    # the tucked-in fold
    out.append(path("M %f %f C %f %f %f %f %f %f" % (cx - 30, top + 42, cx - 10, top + 90, cx + 40, top + 120, cx + 70, top + 170),
                    stroke="#a9cbe2", sw=3))
    for i in range(1, 4):
        y = top + 40 + i * (height - 40) / 4
        out.append(path("M %f %f L %f %f" % (x0 + 14, y, x0 + 44, y + 4), stroke="#c3dcec", sw=3))
        out.append(path("M %f %f L %f %f" % (x1 - 14, y, x1 - 44, y + 4), stroke="#c3dcec", sw=3))
    for k, y in enumerate((top + height - 30, top + height - 52)):
        out.append(rect(x0 + 6, y, width - 12, 8 if k == 0 else 5, 3, fill=SKY if k == 0 else PINK_LIGHT, opacity=0.8))
    for k in range(9):
        x = x0 + 40 + k * (width - 80) / 8
        out.append(circle(x, top + height - 70, 3, fill="#cfe8f7"))
    return out


def spa_table(doc, top, colour="#f9d5e5"):
    w = doc.width
    f = doc.linear([(0, shade(colour, 1.15)), (1, colour)])
    out = [
        rect(-10, top, w + 20, 40, 18, fill=shade(colour, 1.25), stroke=INK, sw=SW),
        rect(-10, top + 32, w + 20, doc.height - top, 0, fill=f, stroke=INK, sw=SW),
        rect(-10, top + 6, w + 20, 8, 4, fill=WHITE, opacity=0.6),
    ]
    for x in range(30, w, 120):
        out.append(path(heart_path(x + 40, top + 100, 10), fill=WHITE, opacity=0.5))
    return out


def progress_parts(doc, part):
    w, h = doc.width, doc.height
    pad = 8
    if part == "bar":
        return [rect(pad, pad, w - 2 * pad, h - 2 * pad, (w - 2 * pad) / 2, fill="#fbe9f2", stroke=INK, sw=SW),
                rect(pad + 8, pad + 8, w - 2 * pad - 16, h - 2 * pad - 16, (w - 2 * pad - 16) / 2, fill="#f3d3e2")]
    if part == "loader":
        f = doc.linear([(0, "#ffe08a"), (0.5, "#ff9fc6"), (1, "#c39bff")])
        return [rect(pad + 8, pad + 8, w - 2 * pad - 16, h - 2 * pad - 16, (w - 2 * pad - 16) / 2, fill=f)]
    # top overlay: gloss and ticks
    out = [rect(pad + 12, pad + 16, 8, h - 2 * pad - 40, 4, fill=WHITE, opacity=0.55)]
    for i in range(1, 4):
        y = pad + i * (h - 2 * pad) / 4
        out.append(path("M %f %f L %f %f" % (w - pad - 18, y, w - pad - 8, y), stroke=INK, sw=3, opacity=0.6))
    out.append(path(heart_path(w / 2, pad + 12, 14), fill=ROSE, stroke=INK, sw=3))
    return out


def makeup_table(doc, top):
    w = doc.width
    f = doc.linear([(0, "#fff0f6"), (1, "#f7c6da")])
    out = [
        rect(-10, top, w + 20, doc.height - top + 10, 24, fill=f, stroke=INK, sw=SW),
        rect(-10, top, w + 20, 22, 11, fill="#ffffff", stroke=INK, sw=SW),
    ]
    # lace along the table's edge
    lace = "M -10 %f" % (top + 20)
    for x in range(-10, w + 10, 32):
        lace += " Q %f %f %f %f" % (x + 16, top + 44, x + 32, top + 20)
    out.append(path(lace + " Z", fill=WHITE, stroke=INK, sw=3))
    for x in range(6, w, 32):
        out.append(circle(x, top + 30, 3.5, fill=PINK_LIGHT))
    for i in range(0, w, 64):
        out.append(circle(i + 32, top + 70, 5, fill=WHITE, opacity=0.6))
    return out
