"""Cosmetics and clothes: what the grids show and what the girl wears."""

import math

from .svg import (INK, WHITE, GOLD, GOLD_DARK, PINK, PINK_LIGHT, ROSE, circle, ellipse, group, heart_path,
                  mix, path, rect, shade, star_points, text)
from . import girls

# nine clearly different blushes: rose, coral, peach, berry, lilac, apricot, bubblegum, red, mauve
BLUSH = ["#ff8fa8", "#ff6f61", "#ffb38a", "#e0569b", "#c49bff", "#ffc46b", "#ff85c8", "#e84a5f", "#b5838d"]
EYESHADOW = ["#b39ddb", "#7fcaf5", "#9fd6a1", "#f48fb1", "#c58be0", "#ffbf69", "#6fcfc4", "#8f9ee0", "#f7a8c8"]
LIPSTICK = ["#e8336b", "#ff6f91", "#c2185b", "#ff8a65", "#d1495b", "#b5179e", "#ff4d6d", "#9d4edd", "#f07a8a"]


# ------------------------------------------------------------------------------ makeup grids
def blush_compact(doc, colour):
    cx, cy = doc.width / 2, doc.height / 2
    r = min(cx, cy) - 8
    pan = doc.radial([(0, shade(colour, 1.35)), (1, colour)], cx=0.4, cy=0.35, r=0.7)
    case = doc.linear([(0, "#ffe0ec"), (1, "#f3a6c4")])
    return [circle(cx, cy + 3, r, fill=shade(PINK, 0.7)), circle(cx, cy, r, fill=case, stroke=INK, sw=3),
            circle(cx, cy, r * 0.74, fill=pan, stroke=shade(colour, 0.7), sw=2.5),
            path(heart_path(cx, cy + 2, r * 0.28), fill=WHITE, opacity=0.35),
            ellipse(cx - r * 0.35, cy - r * 0.35, r * 0.2, r * 0.1, fill=WHITE, opacity=0.7,
                    extra='transform="rotate(-40 %f %f)"' % (cx - r * 0.35, cy - r * 0.35))]


def shadow_palette(doc, colour, sparkle):
    w, h = doc.width, doc.height
    out = [rect(6, 10, w - 12, h - 20, 18, fill="#ffffff", stroke=INK, sw=3),
           rect(12, 16, w - 24, h - 32, 13, fill="#f6eefc")]
    big = doc.radial([(0, shade(colour, 1.3)), (1, colour)], cx=0.4, cy=0.35, r=0.7)
    out.append(ellipse(w / 2, h / 2 - 8, w * 0.32, h * 0.22, fill=big, stroke=shade(colour, 0.7), sw=2.5))
    for i, f in enumerate((1.45, 0.75)):
        out.append(circle(w / 2 + (-1 if i == 0 else 1) * w * 0.2, h - 30, w * 0.1, fill=shade(colour, f),
                          stroke=shade(colour, 0.6), sw=2))
    if sparkle:
        for (x, y, r) in ((0.4, 0.36, 5), (0.6, 0.44, 4), (0.52, 0.3, 3)):
            out.append(path(star_points(w * x, h * y, r * 1.6, r * 0.6, 4), fill=WHITE))
    out.append(ellipse(w * 0.38, h * 0.35, w * 0.08, h * 0.04, fill=WHITE, opacity=0.7))
    return out


def lipstick_tube(doc, colour):
    w, h = doc.width, doc.height
    cx = w / 2
    bullet = doc.linear([(0, shade(colour, 1.3)), (1, shade(colour, 0.85))], 0, 0, 1, 0)
    gold = doc.linear([(0, "#fff1b8"), (0.5, GOLD), (1, GOLD_DARK)], 0, 0, 1, 0)
    case = doc.linear([(0, "#ffffff"), (1, "#f1c8da")], 0, 0, 1, 0)
    return [
        path("M %f 40 L %f 14 C %f 4 %f 4 %f 20 L %f 40 Z" % (cx - 15, cx - 15, cx - 8, cx + 15, cx + 15, cx + 15),
             fill=bullet, stroke=INK, sw=3),
        rect(cx - 19, 38, 38, 18, 4, fill=gold, stroke=INK, sw=3),
        rect(cx - 23, 54, 46, h - 62, 8, fill=case, stroke=INK, sw=3),
        rect(cx - 23, 54 + (h - 62) * 0.55, 46, 8, 0, fill=colour, opacity=0.9),
        rect(cx - 16, 60, 6, h - 80, 3, fill=WHITE, opacity=0.7),
        ellipse(cx - 6, 22, 3, 8, fill=WHITE, opacity=0.6),
    ]


# ------------------------------------------------------------------------------ dresses
DRESSES = [
    dict(col="#ffffff", acc="#ff9fc6", skirt="aline", top="sweet", deco="lace"),
    dict(col="#ffe3ee", acc="#ff7fab", skirt="ball", top="puff", deco="bows"),
    dict(col="#fff6e2", acc="#e9b949", skirt="mermaid", top="sweet", deco="gold"),
    dict(col="#ffffff", acc="#b99cff", skirt="ball", top="straps", deco="tiers"),
    dict(col="#efe4ff", acc="#a27bff", skirt="aline", top="puff", deco="stars"),
    dict(col="#fbead3", acc="#d9a55a", skirt="ball", top="sweet", deco="sash"),
    dict(col="#e8fff5", acc="#5fcfa6", skirt="aline", top="straps", deco="flowers"),
    dict(col="#e6f4ff", acc="#6cb8f5", skirt="ball", top="sweet", deco="sparkle"),
    dict(col="#ffe8da", acc="#ff9a76", skirt="mermaid", top="puff", deco="tiers"),
    dict(col="#ffdbe6", acc="#e05a8a", skirt="ball", top="straps", deco="pearls"),
]


def _skirt_outline(kind):
    """Left and right outlines of a skirt from the waist (y 7.8) to the hem (y 23.1), in units.
    Above y 12.5 every skirt keeps within 3.3 units of the middle so that the hands stay free."""
    if kind == "aline":
        return ("M -1.3 7.8 C -2.0 10.5 -3.9 17 -5.4 23.1", "M 1.3 7.8 C 2.0 10.5 3.9 17 5.4 23.1", 5.4)
    if kind == "ball":
        return ("M -1.3 7.8 C -2.3 8.9 -2.6 11.5 -3.6 14.5 C -4.6 17.5 -5.9 21 -6.2 23.1",
                "M 1.3 7.8 C 2.3 8.9 2.6 11.5 3.6 14.5 C 4.6 17.5 5.9 21 6.2 23.1", 6.2)
    return ("M -1.3 7.8 C -1.9 9.5 -2.0 13.5 -1.7 16.2 C -2.6 18.5 -4.2 21.5 -5.0 23.1",
            "M 1.3 7.8 C 1.9 9.5 2.0 13.5 1.7 16.2 C 2.6 18.5 4.2 21.5 5.0 23.1", 5.0)


def _hem(hw, n, y=23.1, depth=0.45):
    d = ""
    for i in range(n):
        x0 = hw - 2 * hw * i / n
        x1 = hw - 2 * hw * (i + 1) / n
        d += " Q %.3f %.3f %.3f %.3f" % ((x0 + x1) / 2, y + depth, x1, y)
    return d


def dress(doc, i, px):
    look = DRESSES[i]
    col, acc = look["col"], look["acc"]
    line = mix(shade(col, 0.6), INK, 0.6)
    sw = 3.5 * px
    left, right, hw = _skirt_outline(look["skirt"])
    skirt = left + _hem_lr(-hw, hw, 10) + " " + _reverse_path(right) + " Z"
    # light falls on the middle of the skirt; the sides turn away
    fill = doc.linear([(0, shade(col, 0.88)), (0.3, col), (0.5, shade(col, 1.5) if col != "#ffffff" else col),
                       (0.7, col), (1, shade(col, 0.86))], 0, 0, 1, 0)
    out = [path(skirt, fill=fill, stroke=line, sw=sw)]
    if look["skirt"] == "ball":
        over = ("M -1.3 7.9 C -2.0 9.5 -2.4 12 -3.2 15 C -3.9 18 -4.6 20.5 -4.9 22.2"
                + _hem_lr(-4.9, 4.9, 8, y=22.2, depth=0.55) + " C 4.6 20.5 3.9 18 3.2 15 C 2.4 12 2.0 9.5 1.3 7.9 Z")
        out.append(path(over, fill=WHITE, opacity=0.35, stroke=WHITE, sw=2.5 * px))
    # soft folds
    for x in (-0.55, 0.0, 0.55):
        out.append(path("M %.2f 9.5 C %.2f 14 %.2f 19 %.2f 22.6" % (x * 1.6, x * 3.2, x * 4.8, x * 6.0 * hw / 6.2),
                        stroke=shade(col, 0.88), sw=3 * px))
    deco = look["deco"]
    if deco in ("tiers",):
        for k, y in enumerate((13.5, 17.5, 21.2)):
            w = hw * (0.55 + 0.15 * k) if look["skirt"] != "mermaid" else hw * (0.38 + 0.28 * k)
            out.append(path("M %.2f %.2f" % (-w, y) + _hem_lr(-w, w, 7, y=y, depth=0.5), stroke=shade(acc, 0.9), sw=3.5 * px))
    if deco == "lace":
        out.append(path("M %.2f 21.9" % (-hw * 0.95) + _hem_lr(-hw * 0.95, hw * 0.95, 12, y=21.9, depth=0.35),
                        stroke=acc, sw=3 * px))
        for k in range(12):
            x = -hw * 0.9 + k * hw * 1.8 / 11
            out.append(circle(x, 22.5, 0.12, fill=acc))
    if deco == "stars":
        for (x, y, r) in ((-2, 15, 0.35), (1.5, 13.5, 0.3), (2.8, 19, 0.4), (-3.6, 20.5, 0.35), (0.2, 18, 0.3), (-0.8, 11.5, 0.25)):
            out.append(path(star_points(x, y, r, r * 0.45), fill=shade(acc, 1.3), stroke=acc, sw=2 * px))
    if deco == "flowers":
        for (x, y) in ((-3.8, 21.6), (-1.3, 22.2), (1.3, 22.2), (3.8, 21.6), (-2.3, 19.5), (2.3, 19.5)):
            for a in range(5):
                ang = a * 72
                out.append(circle(x + 0.28 * math.cos(math.radians(ang)), y + 0.28 * math.sin(math.radians(ang)), 0.22,
                                  fill=shade(acc, 1.5), stroke=acc, sw=2 * px))
            out.append(circle(x, y, 0.14, fill=GOLD))
    if deco == "sparkle":
        for (x, y, r) in ((-2.5, 16, 0.3), (2.2, 15, 0.25), (0.5, 20, 0.35), (-4, 21, 0.25), (3.9, 21.5, 0.3), (-0.9, 13, 0.2), (1.2, 11, 0.2)):
            out.append(path(star_points(x, y, r, r * 0.3, 4), fill=WHITE, stroke=acc, sw=1.5 * px))
    if deco == "bows":
        for (x, y) in ((-3.6, 19.5), (0, 21.0), (3.6, 19.5)):
            out += _bow(x, y, 0.55, acc, px)
    if deco == "gold":
        out.append(path("M %.2f 16.2 C -0.5 16.9 0.5 16.9 %.2f 16.2" % (-1.8, 1.8), stroke=acc, sw=6 * px))
        out.append(path("M %.2f 22.2" % (-hw * 0.9) + _hem_lr(-hw * 0.9, hw * 0.9, 9, y=22.2, depth=0.4), stroke=acc, sw=3 * px))
    if deco == "pearls":
        for k in range(14):
            t = k / 13.0
            x = -hw * 0.9 + t * hw * 1.8
            out.append(circle(x, 22.3 + 0.25 * math.sin(t * math.pi * 6), 0.16, fill=WHITE, stroke=shade(acc, 0.9), sw=1.5 * px))
    # bodice
    top = look["top"]
    bod = ("M -1.55 4.45 C -1.2 3.95 -0.45 3.95 0 4.5 C 0.45 3.95 1.2 3.95 1.55 4.45 "
           "C 1.4 6.0 1.25 7.0 1.32 8.0 L -1.32 8.0 C -1.25 7.0 -1.4 6.0 -1.55 4.45 Z")
    bfill = doc.linear([(0, shade(col, 1.05) if col != "#ffffff" else col), (1, shade(col, 0.93))])
    if top == "straps":
        for s in (-1, 1):
            out.append(path("M %.2f 4.3 C %.2f 3.8 %.2f 3.4 %.2f 3.3" % (s * 1.3, s * 1.35, s * 1.55, s * 1.7),
                            stroke=line, sw=0.36))
            out.append(path("M %.2f 4.3 C %.2f 3.8 %.2f 3.4 %.2f 3.3" % (s * 1.3, s * 1.35, s * 1.55, s * 1.7),
                            stroke=col, sw=0.22))
    out.append(path(bod, fill=bfill, stroke=line, sw=sw))
    out.append(path("M -1.25 4.75 Q -0.95 5.0 -0.65 4.75 Q -0.35 5.0 0 4.85 Q 0.35 5.0 0.65 4.75 Q 0.95 5.0 1.25 4.75",
                    stroke=shade(acc, 1.1), sw=2.2 * px))
    out.append(path("M 0 4.6 L 0 7.9", stroke=shade(col, 0.9), sw=2 * px))
    if top == "puff":
        for s in (-1, 1):
            out.append(path(girls.scallop(s * 2.05, 3.85, 0.55, 0.5, 7, 0.1), fill=bfill, stroke=line, sw=sw))
    # waist
    if deco in ("sash", "bows", "tiers", "gold"):
        out.append(rect(-1.38, 7.55, 2.76, 0.65, 0.3, fill=acc, stroke=line, sw=sw))
        out += _bow(1.0, 7.9, 0.5, acc, px)
    else:
        out.append(path("M -1.32 7.95 Q 0 8.3 1.32 7.95", stroke=acc, sw=0.22))
    if deco == "pearls" or top == "sweet":
        for k in range(7):
            t = k / 6.0
            x = -1.4 + 2.8 * t
            y = 4.45 - 0.35 * math.sin(t * math.pi * 2) ** 2 + (0.05 if abs(x) < 0.2 else 0)
            out.append(circle(x, y + 0.12, 0.1, fill=WHITE, stroke=shade(acc, 0.8), sw=1.2 * px))
    out.append(ellipse(-0.7, 5.6, 0.18, 0.7, fill=WHITE, opacity=0.5))
    return out


def _bow(x, y, s, col, px):
    line = shade(col, 0.65)
    return [path("M %f %f C %f %f %f %f %f %f Z" % (x, y, x - s * 1.2, y - s * 0.9, x - s * 1.3, y + s * 0.8, x, y),
                 fill=col, stroke=line, sw=2.5 * px),
            path("M %f %f C %f %f %f %f %f %f Z" % (x, y, x + s * 1.2, y - s * 0.9, x + s * 1.3, y + s * 0.8, x, y),
                 fill=col, stroke=line, sw=2.5 * px),
            circle(x, y, s * 0.3, fill=shade(col, 1.25), stroke=line, sw=2 * px)]


def _hem_lr(x0, x1, n, y=23.1, depth=0.45):
    d = ""
    for i in range(n):
        a = x0 + (x1 - x0) * i / n
        b = x0 + (x1 - x0) * (i + 1) / n
        d += " Q %.3f %.3f %.3f %.3f" % ((a + b) / 2, y + depth, b, y)
    return d


def _reverse_path(d):
    """Reverses an 'M x y C ... C ...' path made of cubic segments."""
    tok = d.replace("M", "").split("C")
    start = [float(v) for v in tok[0].split()]
    segs = [[float(v) for v in t.split()] for t in tok[1:]]
    pts = [tuple(start)]
    ctrl = []
    for s in segs:
        ctrl.append(((s[0], s[1]), (s[2], s[3])))
        pts.append((s[4], s[5]))
    out = "L %.3f %.3f" % pts[-1]
    for k in range(len(segs) - 1, -1, -1):
        c1, c2 = ctrl[k]
        p = pts[k]
        out += " C %.3f %.3f %.3f %.3f %.3f %.3f" % (c2[0], c2[1], c1[0], c1[1], p[0], p[1])
    return out


# ------------------------------------------------------------------------------ hair styles
HAIR = [
    dict(col="#f6c85f", style="long"),
    dict(col="#8a5a3c", style="bun"),
    dict(col="#d36a3f", style="wavy"),
    dict(col="#4a3028", style="braid"),
    dict(col="#ff9ec8", style="curly"),
    dict(col="#ecd29a", style="updo"),
    dict(col="#c3a6ff", style="twinbuns"),
    dict(col="#2f2430", style="bob"),
    dict(col="#5fd0c8", style="ombre"),
]

SKULL_CAP = ("M -1.95 0.15 C -2.05 -1.7 -1.05 -2.3 0 -2.3 C 1.05 -2.3 2.05 -1.7 1.95 0.15 "
             "C 1.8 -0.5 1.6 -0.85 1.3 -1.05 C 0.9 -0.78 0.35 -0.82 -0.05 -1.25 "
             "C -0.45 -0.85 -1.05 -0.74 -1.42 -0.98 C -1.65 -0.62 -1.82 -0.3 -1.95 0.15 Z")


def hair(doc, i, px, body_mask):
    look = HAIR[i]
    hc = look["col"]
    hl = mix(shade(hc, 0.6), INK, 0.4)
    if look["style"] == "ombre":
        fill = doc.linear([(0, "#7fe0ff"), (0.5, "#5fd0c8"), (1, "#c8a2ff")])
    else:
        fill = doc.linear([(0, shade(hc, 1.15)), (0.6, hc), (1, shade(hc, 0.85))])
    shine = shade(hc, 1.5)
    sw = 3.5 * px
    st = look["style"]
    back, front = [], []
    long_back = ("M -2.05 -0.2 C -2.3 -1.95 -1.0 -2.5 0 -2.5 C 1.0 -2.5 2.3 -1.95 2.05 -0.2 "
                 "C 2.0 1.2 2.4 2.6 2.45 3.75 C 1.9 4.0 1.4 3.95 1.1 3.7 L -1.1 3.7 "
                 "C -1.4 3.95 -1.9 4.0 -2.45 3.75 C -2.4 2.6 -2.0 1.2 -2.05 -0.2 Z")
    wavy_back = ("M -2.1 -0.3 C -2.35 -2.0 -1.0 -2.5 0 -2.5 C 1.0 -2.5 2.35 -2.0 2.1 -0.3 "
                 "C 2.5 0.5 2.2 1.2 2.6 2.0 C 2.9 2.7 2.5 3.3 2.75 3.8 C 2.2 4.0 1.7 3.9 1.35 3.7 "
                 "L -1.35 3.7 C -1.7 3.9 -2.2 4.0 -2.75 3.8 C -2.5 3.3 -2.9 2.7 -2.6 2.0 "
                 "C -2.2 1.2 -2.5 0.5 -2.1 -0.3 Z")
    side_locks = [
        path("M -1.9 -0.3 C -2.05 0.9 -1.95 2.1 -1.55 3.1 C -1.35 2.2 -1.42 1.0 -1.62 -0.1 Z", fill=fill, stroke=hl, sw=sw),
        path("M 1.9 -0.3 C 2.05 0.9 1.95 2.1 1.55 3.1 C 1.35 2.2 1.42 1.0 1.62 -0.1 Z", fill=fill, stroke=hl, sw=sw)]
    cap = path(SKULL_CAP, fill=fill, stroke=hl, sw=sw)
    if st in ("long", "ombre"):
        back.append(path(long_back if st == "long" else wavy_back, fill=fill, stroke=hl, sw=sw))
        front += [cap] + side_locks
    elif st == "wavy":
        back.append(path(wavy_back, fill=fill, stroke=hl, sw=sw))
        front += [path("M 0.05 -2.3 C -1.05 -2.3 -2.0 -1.65 -1.95 0.1 C -1.75 -0.8 -1.1 -1.35 -0.05 -1.72 Z", fill=fill, stroke=hl, sw=sw),
                  path("M -0.05 -2.3 C 1.05 -2.3 2.0 -1.65 1.95 0.1 C 1.75 -0.8 1.1 -1.35 0.05 -1.72 Z", fill=fill, stroke=hl, sw=sw)]
        front += [path("M -1.9 -0.2 C -2.2 0.5 -1.7 1.0 -2.0 1.7 C -2.2 2.3 -1.8 2.9 -1.6 3.4 C -1.3 2.8 -1.6 2.2 -1.4 1.6 C -1.2 1.0 -1.6 0.5 -1.55 -0.1 Z", fill=fill, stroke=hl, sw=sw),
                  path("M 1.9 -0.2 C 2.2 0.5 1.7 1.0 2.0 1.7 C 2.2 2.3 1.8 2.9 1.6 3.4 C 1.3 2.8 1.6 2.2 1.4 1.6 C 1.2 1.0 1.6 0.5 1.55 -0.1 Z", fill=fill, stroke=hl, sw=sw)]
    elif st == "bun":
        back.append(path(girls.scallop(0, -2.3, 1.05, 0.42, 9, 0.08), fill=fill, stroke=hl, sw=sw))
        front += [path("M -1.95 0.2 C -2.1 -1.7 -1.05 -2.32 0 -2.32 C 1.05 -2.32 2.1 -1.7 1.95 0.2 "
                       "C 1.75 -0.7 1.2 -1.3 0 -1.35 C -1.2 -1.3 -1.75 -0.7 -1.95 0.2 Z", fill=fill, stroke=hl, sw=sw)]
        front += [ellipse(0, -2.05, 1.0, 0.18, fill="#ffffff", stroke=shade(hc, 0.6), sw=sw)]
        front += [circle(x, -2.05, 0.12, fill="#fff8e8") for x in (-0.7, -0.35, 0, 0.35, 0.7)]
    elif st == "braid":
        back.append(path(long_back, fill=fill, stroke=hl, sw=sw))
        front += [cap]
        for k in range(6):
            y = 0.4 + k * 0.62
            x = 1.75 - k * 0.06
            front.append(ellipse(x, y, 0.42, 0.38, fill=fill, stroke=hl, sw=sw))
        front.append(circle(1.45, 4.0, 0.2, fill="#ff8fb8", stroke=hl, sw=sw))
        front.append(side_locks[0])
    elif st == "curly":
        back.append(path(girls.scallop(0, 0.55, 2.55, 3.03, 22, 0.22), fill=fill, stroke=hl, sw=sw))
        front.append(path(girls.scallop(0, -1.55, 1.95, 0.85, 14, 0.15), fill=fill, stroke=hl, sw=sw))
        for s in (-1, 1):
            for k in range(4):
                front.append(circle(s * (1.8 + 0.05 * k), 0.2 + k * 0.75, 0.34, fill=fill, stroke=hl, sw=sw))
    elif st == "updo":
        back.append(path(girls.scallop(0, -2.22, 1.5, 0.5, 12, 0.08), fill=fill, stroke=hl, sw=sw))
        front += [path("M -1.95 0.1 C -2.1 -1.7 -1.05 -2.3 0 -2.3 C 1.05 -2.3 2.1 -1.7 1.95 0.1 "
                       "C 1.75 -0.7 1.3 -1.2 0.4 -1.35 C -0.2 -1.0 -1.4 -1.1 -1.95 0.1 Z", fill=fill, stroke=hl, sw=sw)]
        front += [path("M -1.85 0.0 C -2.05 0.8 -1.7 1.5 -1.95 2.0", stroke=hl, sw=0.22),
                  path("M -1.85 0.0 C -2.05 0.8 -1.7 1.5 -1.95 2.0", stroke=hc, sw=0.14),
                  path("M 1.85 0.0 C 2.05 0.8 1.7 1.5 1.95 2.0", stroke=hl, sw=0.22),
                  path("M 1.85 0.0 C 2.05 0.8 1.7 1.5 1.95 2.0", stroke=hc, sw=0.14)]
    elif st == "twinbuns":
        for s in (-1, 1):
            back.append(circle(s * 1.8, -1.95, 0.75, fill=fill, stroke=hl, sw=sw))
            back.append(path("M %.2f -2.3 q 0.3 0.3 0.6 0" % (s * 1.8 - 0.3), stroke=shine, sw=0.1))
        back.append(path(long_back, fill=fill, stroke=hl, sw=sw))
        front += [cap] + side_locks
        for s in (-1, 1):
            front.append(ellipse(s * 1.2, -1.7, 0.3, 0.18, fill="#ff9fc6", stroke=hl, sw=sw))
    elif st == "bob":
        back.append(path("M -2.1 -0.3 C -2.3 -1.95 -1.0 -2.5 0 -2.5 C 1.0 -2.5 2.3 -1.95 2.1 -0.3 "
                         "C 2.15 0.6 2.2 1.3 2.3 1.9 C 1.8 2.2 1.3 2.1 1.0 1.9 L -1.0 1.9 "
                         "C -1.3 2.1 -1.8 2.2 -2.3 1.9 C -2.2 1.3 -2.15 0.6 -2.1 -0.3 Z", fill=fill, stroke=hl, sw=sw))
        front += [path("M -1.95 0.6 C -2.1 -1.7 -1.05 -2.3 0 -2.3 C 1.05 -2.3 2.1 -1.7 1.95 0.6 "
                       "C 1.85 -0.3 1.7 -0.7 1.5 -0.9 L -1.5 -0.9 C -1.7 -0.7 -1.85 -0.3 -1.95 0.6 Z",
                       fill=fill, stroke=hl, sw=sw)]
        front.append(path("M -0.9 -0.95 L -0.9 -1.6 M 0 -0.95 L 0 -1.7 M 0.9 -0.95 L 0.9 -1.6", stroke=shade(hc, 1.4), sw=2 * px))
    front.append(path("M -1.1 -1.95 Q 0 -2.2 1.0 -1.95", stroke=shine, sw=0.12, opacity=0.7))
    return [group(back, clip=None, filt=None) if not body_mask else '<g mask="%s">%s</g>' % (body_mask, "".join(back))] + front


def body_mask(doc):
    """Mask that hides the back part of a hair style where the girl is (head, neck, shoulders)."""
    mid = doc.uid("mk")
    body = ("M -0.6 1.5 L -0.62 2.65 C -0.8 3.0 -1.5 3.1 -2.05 3.3 C -2.4 3.5 -2.3 4.2 -2.0 5.0 L 2.0 5.0 "
            "C 2.3 4.2 2.4 3.5 2.05 3.3 C 1.5 3.1 0.8 3.0 0.62 2.65 L 0.6 1.5 Z")
    doc.defs.append('<mask id="%s" maskUnits="userSpaceOnUse" x="-10" y="-10" width="20" height="30">'
                    '<rect x="-10" y="-10" width="20" height="30" fill="white"/>'
                    '<path d="%s" fill="black"/><path d="%s" fill="black"/></mask>' % (mid, girls.HEAD, body))
    return "url(#%s)" % mid


# ------------------------------------------------------------------------------ purses
PURSES = [
    dict(col="#ffb3cf", shape="round"), dict(col="#ffffff", shape="clutch"), dict(col="#c9b2ff", shape="heart"),
    dict(col="#ffe08a", shape="box"), dict(col="#9fe3c9", shape="round"), dict(col="#ff8fa8", shape="heart"),
    dict(col="#a6d8ff", shape="clutch"), dict(col="#f7d6b5", shape="box"), dict(col="#e7a8ff", shape="round"),
]


def purse(doc, i, hx, hy, s):
    """A purse hanging from a hand at (hx, hy); s = pixels per unit of the drawing."""
    look = PURSES[i]
    col = look["col"]
    line = mix(shade(col, 0.6), INK, 0.5)
    f = doc.linear([(0, shade(col, 1.15)), (1, shade(col, 0.9))])
    sw = 3.0
    out = [path("M %f %f C %f %f %f %f %f %f" % (hx - 0.9 * s, hy + 1.2 * s, hx - 0.9 * s, hy - 0.4 * s,
                                                 hx + 0.9 * s, hy - 0.4 * s, hx + 0.9 * s, hy + 1.2 * s),
                stroke=line, sw=sw + 2), ]
    out.append(path("M %f %f C %f %f %f %f %f %f" % (hx - 0.9 * s, hy + 1.2 * s, hx - 0.9 * s, hy - 0.4 * s,
                                                     hx + 0.9 * s, hy - 0.4 * s, hx + 0.9 * s, hy + 1.2 * s),
                    stroke=shade(col, 1.1), sw=sw - 0.5))
    by = hy + 1.1 * s
    shp = look["shape"]
    if shp == "round":
        out.append(path("M %f %f L %f %f C %f %f %f %f %f %f C %f %f %f %f %f %f Z" % (
            hx - 1.3 * s, by, hx + 1.3 * s, by, hx + 1.9 * s, by + 0.3 * s, hx + 1.8 * s, by + 2.1 * s, hx, by + 2.1 * s,
            hx - 1.8 * s, by + 2.1 * s, hx - 1.9 * s, by + 0.3 * s, hx - 1.3 * s, by), fill=f, stroke=line, sw=sw))
    elif shp == "clutch":
        out.append(rect(hx - 1.7 * s, by, 3.4 * s, 1.8 * s, 0.4 * s, fill=f, stroke=line, sw=sw))
        out.append(path("M %f %f L %f %f L %f %f" % (hx - 1.7 * s, by + 0.1 * s, hx, by + 1.0 * s, hx + 1.7 * s, by + 0.1 * s),
                        fill=shade(col, 0.95), stroke=line, sw=sw))
    elif shp == "heart":
        out.append(path(heart_path(hx, by + 1.0 * s, 1.5 * s), fill=f, stroke=line, sw=sw))
    else:
        out.append(rect(hx - 1.5 * s, by, 3.0 * s, 2.0 * s, 0.25 * s, fill=f, stroke=line, sw=sw))
        out.append(rect(hx - 1.5 * s, by, 3.0 * s, 0.6 * s, 0.25 * s, fill=shade(col, 0.9), stroke=line, sw=sw))
    out.append(circle(hx, by + 0.35 * s, 0.22 * s, fill=GOLD, stroke=line, sw=2))
    out.append(ellipse(hx - 0.8 * s, by + 0.9 * s, 0.18 * s, 0.35 * s, fill=WHITE, opacity=0.55))
    if i % 3 == 1:
        out += _bow(hx + 0.9 * s, by + 0.3 * s, 0.35 * s, ROSE, 1.0 / s * 1.0 if False else 0.8)
    return out


# ------------------------------------------------------------------------------ shoes
SHOES = ["#ffffff", "#ff9fc6", "#ffd66b", "#b99cff", "#f2f2f2", "#9fe3c9", "#ff7f9f", "#a6d8ff", "#f5c9a0"]


def shoe(doc, i, x, y, s, flip=False):
    """One shoe seen from the front-side, toe towards the viewer; s = pixels per unit."""
    col = SHOES[i]
    line = mix(shade(col, 0.55), INK, 0.5)
    f = doc.linear([(0, shade(col, 1.12)), (1, shade(col, 0.88))])
    m = -1 if flip else 1
    out = [path("M %f %f C %f %f %f %f %f %f C %f %f %f %f %f %f C %f %f %f %f %f %f Z" % (
        x - 0.55 * s * m, y - 0.3 * s,
        x - 0.7 * s * m, y + 0.4 * s, x - 0.5 * s * m, y + 0.75 * s, x, y + 0.75 * s,
        x + 0.6 * s * m, y + 0.75 * s, x + 0.75 * s * m, y + 0.35 * s, x + 0.55 * s * m, y - 0.3 * s,
        x + 0.2 * s * m, y - 0.05 * s, x - 0.2 * s * m, y - 0.05 * s, x - 0.55 * s * m, y - 0.3 * s),
        fill=f, stroke=line, sw=2.2)]
    out.append(ellipse(x - 0.2 * s * m, y + 0.25 * s, 0.14 * s, 0.08 * s, fill=WHITE, opacity=0.7))
    deco = i % 3
    if deco == 0:
        out.append(circle(x, y + 0.05 * s, 0.16 * s, fill=WHITE, stroke=line, sw=1.5))
    elif deco == 1:
        out += _bow(x, y + 0.02 * s, 0.22 * s, shade(col, 0.8), 0.6)
    else:
        out.append(path(star_points(x, y + 0.1 * s, 0.22 * s, 0.1 * s), fill=GOLD, stroke=line, sw=1.2))
    return out


def shoe_side(doc, i, x, y, s):
    """A high-heeled shoe from the side, for the grid."""
    col = SHOES[i]
    line = mix(shade(col, 0.55), INK, 0.5)
    f = doc.linear([(0, shade(col, 1.12)), (1, shade(col, 0.88))])
    d = ("M %f %f C %f %f %f %f %f %f L %f %f C %f %f %f %f %f %f L %f %f L %f %f L %f %f C %f %f %f %f %f %f Z" % (
        x - 2.0 * s, y - 1.2 * s,
        x - 1.2 * s, y - 0.2 * s, x + 0.2 * s, y + 0.2 * s, x + 1.8 * s, y + 0.35 * s,
        x + 2.1 * s, y + 0.7 * s,
        x + 1.0 * s, y + 0.95 * s, x - 0.8 * s, y + 0.6 * s, x - 1.6 * s, y + 0.1 * s,
        x - 1.8 * s, y + 1.4 * s, x - 2.15 * s, y + 1.4 * s, x - 2.2 * s, y - 0.2 * s,
        x - 2.3 * s, y - 0.8 * s, x - 2.2 * s, y - 1.2 * s, x - 2.0 * s, y - 1.2 * s))
    out = [path(d, fill=f, stroke=line, sw=3)]
    deco = i % 3
    if deco == 0:
        out.append(circle(x + 0.9 * s, y + 0.15 * s, 0.3 * s, fill=WHITE, stroke=line, sw=2))
    elif deco == 1:
        out += _bow(x + 0.9 * s, y + 0.1 * s, 0.35 * s, shade(col, 0.8), 1.0)
    else:
        out.append(path(star_points(x + 0.9 * s, y + 0.15 * s, 0.4 * s, 0.17 * s), fill=GOLD, stroke=line, sw=1.5))
    out.append(ellipse(x - 0.6 * s, y - 0.1 * s, 0.5 * s, 0.12 * s, fill=WHITE, opacity=0.6,
                       extra='transform="rotate(25 %f %f)"' % (x - 0.6 * s, y - 0.1 * s)))
    return out


# ------------------------------------------------------------------------------ veils
VEILS = [
    dict(tint="#ffffff", crown="tiara", acc=GOLD),
    dict(tint="#fff0f6", crown="flowers", acc="#ff8fb8"),
    dict(tint="#fffaf0", crown="pearls", acc="#f3e6c8"),
    dict(tint="#f3ecff", crown="stars", acc="#b99cff"),
    dict(tint="#ffffff", crown="bow", acc="#ff7fab"),
    dict(tint="#eefbff", crown="tiara", acc="#8fd3ff"),
    dict(tint="#fff3e8", crown="flowers", acc="#ffb86b"),
    dict(tint="#fff0f6", crown="hearts", acc=ROSE),
    dict(tint="#f2fff8", crown="pearls", acc="#8fe3c4"),
]


def crown(doc, i, px):
    look = VEILS[i]
    acc = look["acc"]
    line = mix(shade(acc, 0.6), INK, 0.5)
    sw = 3 * px
    out = []
    c = look["crown"]
    if c == "tiara":
        d = "M -1.2 -2.0 L -0.9 -2.5 L -0.45 -2.2 L 0 -2.72 L 0.45 -2.2 L 0.9 -2.5 L 1.2 -2.0 Q 0 -2.3 -1.2 -2.0 Z"
        f = doc.linear([(0, shade(acc, 1.5)), (1, acc)])
        out.append(path(d, fill=f, stroke=line, sw=sw))
        out += [circle(x, y, 0.12, fill="#ff8fb8", stroke=line, sw=sw * 0.6) for (x, y) in ((0, -2.36), (-0.9, -2.22), (0.9, -2.22))]
    elif c == "flowers":
        for k in range(7):
            a = math.radians(200 + k * 23.3)
            x, y = 1.9 * math.cos(a), -0.55 + 1.85 * math.sin(a)
            for p in range(5):
                pa = math.radians(p * 72 + k * 10)
                out.append(circle(x + 0.2 * math.cos(pa), y + 0.2 * math.sin(pa), 0.17, fill=shade(acc, 1.4), stroke=line, sw=sw * 0.6))
            out.append(circle(x, y, 0.1, fill=GOLD))
    elif c == "pearls":
        for k in range(13):
            a = math.radians(200 + k * 11.7)
            out.append(circle(2.0 * math.cos(a), -0.5 + 1.95 * math.sin(a), 0.14, fill="#ffffff", stroke=line, sw=sw * 0.6))
    elif c == "stars":
        for k in range(5):
            a = math.radians(215 + k * 27.5)
            out.append(path(star_points(1.95 * math.cos(a), -0.5 + 1.9 * math.sin(a), 0.32, 0.14), fill=shade(acc, 1.4), stroke=line, sw=sw * 0.6))
    elif c == "bow":
        out += _bow(0, -2.2, 0.6, acc, px)
    else:
        for k in range(5):
            a = math.radians(215 + k * 27.5)
            out.append(path(heart_path(1.95 * math.cos(a), -0.5 + 1.9 * math.sin(a), 0.26), fill=acc, stroke=line, sw=sw * 0.6))
    return out


def veil_front(doc, i, px):
    """Headpiece and the two short drapes falling beside the face (in front of the hair)."""
    look = VEILS[i]
    tint = look["tint"]
    line = "#b9a3c2"
    f = doc.linear([(0, tint, 0.92), (1, tint, 0.7)])
    out = []
    for s in (-1, 1):
        out.append(path("M %.2f -1.7 C %.2f -0.5 %.2f 1.5 %.2f 3.5 Q %.2f 4.0 %.2f 3.6 Q %.2f 4.0 %.2f 3.6 "
                        "C %.2f 1.8 %.2f 0.0 %.2f -1.8 Z" % (
                            s * 1.7, s * 2.45, s * 2.95, s * 3.35, s * 3.0, s * 2.7, s * 2.4, s * 2.15,
                            s * 2.0, s * 1.95, s * 1.85), fill=f, stroke=line, sw=2.5 * px))
        out.append(path("M %.2f 0 C %.2f 1.2 %.2f 2.2 %.2f 3.2" % (s * 2.1, s * 2.35, s * 2.5, s * 2.65), stroke=WHITE, sw=2 * px, opacity=0.8))
    return out + crown(doc, i, px)


def veil_back(doc, i, px):
    """The long veil behind the girl, from the crown to below the knees."""
    look = VEILS[i]
    tint = look["tint"]
    line = "#b9a3c2"
    f = doc.linear([(0, tint, 0.95), (1, tint, 0.7)])
    d = ("M -1.6 -2.2 C -3.0 -1.5 -3.2 2.0 -3.6 6.0 C -4.0 10 -4.6 13.5 -4.9 16.5 "
         "Q -3.7 17.3 -2.45 16.6 Q -1.2 17.3 0 16.6 Q 1.2 17.3 2.45 16.6 Q 3.7 17.3 4.9 16.5 "
         "C 4.6 13.5 4.0 10 3.6 6.0 C 3.2 2.0 3.0 -1.5 1.6 -2.2 Q 0 -2.8 -1.6 -2.2 Z")
    out = [path(d, fill=f, stroke=line, sw=2.5 * px)]
    for x in (-2.2, 0, 2.2):
        out.append(path("M %.2f -1.0 C %.2f 4 %.2f 10 %.2f 16" % (x * 0.5, x * 0.8, x * 1.1, x * 1.3), stroke="#e6dcea", sw=2.5 * px))
    for k in range(9):
        t = k / 8
        out.append(circle(-4.5 + 9 * t, 16.7 + 0.2 * math.sin(t * 20), 0.12, fill=look["acc"], opacity=0.9))
    return out
