"""Backgrounds of the screens (768 x 1024, everything that matters within the middle 576 px)."""

import math
import random

from .svg import (INK, WHITE, CREAM, GOLD, PINK, PINK_LIGHT, PINK_PALE, ROSE, LAVENDER, LAVENDER_LIGHT, MINT,
                  MINT_LIGHT, SKY, SKY_LIGHT, circle, ellipse, group, heart_path, path, rect, shade, star_points, text)

W, H = 768, 1024


def bokeh(doc, seed, n, colours, area=(0, 0, W, H), rmin=8, rmax=30, op=0.35):
    rnd = random.Random(seed)
    out = []
    for _ in range(n):
        x = rnd.uniform(area[0], area[2])
        y = rnd.uniform(area[1], area[3])
        r = rnd.uniform(rmin, rmax)
        out.append(circle(x, y, r, fill=rnd.choice(colours), opacity=op * rnd.uniform(0.5, 1)))
    return out


def sparkles(seed, n, area, col=WHITE, op=0.9, rmin=5, rmax=12):
    rnd = random.Random(seed)
    out = []
    for _ in range(n):
        x = rnd.uniform(area[0], area[2])
        y = rnd.uniform(area[1], area[3])
        r = rnd.uniform(rmin, rmax)
        out.append(path(star_points(x, y, r, r * 0.3, 4), fill=col, opacity=op))
    return out


def hearts(seed, n, area, cols, op=0.5, smin=8, smax=18):
    rnd = random.Random(seed)
    return [path(heart_path(rnd.uniform(area[0], area[2]), rnd.uniform(area[1], area[3]), rnd.uniform(smin, smax)),
                 fill=rnd.choice(cols), opacity=op) for _ in range(n)]


def curtain(doc, x, side, colour, top=0, bottom=H):
    """Curtain hanging at the left (side=-1) or right (side=1) edge, tied back."""
    f = doc.linear([(0, shade(colour, 1.15)), (0.5, colour), (1, shade(colour, 0.85))], 0, 0, 1, 0)
    w = 150
    if side < 0:
        d = "M %f %f L %f %f C %f %f %f %f %f %f C %f %f %f %f %f %f L %f %f Z" % (
            x - 20, top, x + w, top, x + w - 30, top + 200, x + 30, top + 330, x + 40, top + 420,
            x + 80, top + 560, x + 60, bottom - 100, x + 70, bottom, x - 20, bottom)
    else:
        d = "M %f %f L %f %f C %f %f %f %f %f %f C %f %f %f %f %f %f L %f %f Z" % (
            x + 20, top, x - w, top, x - w + 30, top + 200, x - 30, top + 330, x - 40, top + 420,
            x - 80, top + 560, x - 60, bottom - 100, x - 70, bottom, x + 20, bottom)
    out = [path(d, fill=f, stroke=INK, sw=4)]
    tx = x + 45 * (1 if side < 0 else -1)
    out.append(ellipse(tx, top + 420, 34, 14, fill=GOLD, stroke=INK, sw=3))
    for k in range(3):
        xx = x + side * -1 * (30 + k * 30)
        out.append(path("M %f %f C %f %f %f %f %f %f" % (xx, top + 10, xx + side * 10, top + 150, xx - side * 5, top + 300, tx, top + 410),
                        stroke=shade(colour, 0.85), sw=3))
    return out


def wall_and_floor(doc, wall_top, wall_bottom, floor_top, floor_bottom, horizon):
    wall = doc.linear([(0, wall_top), (1, wall_bottom)])
    floor = doc.linear([(0, floor_top), (1, floor_bottom)])
    return [rect(0, 0, W, horizon, 0, fill=wall), rect(0, horizon, W, H - horizon, 0, fill=floor),
            rect(0, horizon - 8, W, 16, 0, fill=shade(floor_top, 0.85), stroke=INK, sw=3)]


def title_logo(doc, cx, cy, scale=1.0):
    s = scale
    out = []
    out.append(text(cx, cy, "Lacebloom", 92 * s, fill=WHITE, stroke=ROSE, sw=22 * s))
    out.append(text(cx, cy, "Lacebloom", 92 * s, fill=doc.linear([(0, "#ffffff"), (1, "#ffd3e6")])))
    out.append(ribbon_band(doc, cx, cy + 70 * s, 420 * s, 74 * s))
    out.append(text(cx, cy + 94 * s, "Bride Girl", 58 * s, fill=WHITE, stroke=shade(LAVENDER, 0.6), sw=12 * s))
    for (dx, dy, r) in ((-250, -70, 16), (245, -60, 13), (220, 40, 10), (-230, 60, 9)):
        out.append(path(star_points(cx + dx * s, cy + dy * s, r * s, r * 0.35 * s, 4), fill=WHITE))
    return "".join(out)


def ribbon_band(doc, cx, cy, w, h):
    f = doc.linear([(0, shade(LAVENDER, 1.2)), (1, LAVENDER)])
    return path("M %f %f Q %f %f %f %f L %f %f Q %f %f %f %f Z" % (
        cx - w / 2, cy - h / 2, cx, cy - h / 2 - 20, cx + w / 2, cy - h / 2,
        cx + w / 2, cy + h / 2, cx, cy + h / 2 - 20, cx - w / 2, cy + h / 2), fill=f, stroke=INK, sw=4)


def flower(cx, cy, r, col, centre=GOLD):
    out = []
    for k in range(5):
        a = math.radians(k * 72 - 90)
        out.append(circle(cx + r * 0.55 * math.cos(a), cy + r * 0.55 * math.sin(a), r * 0.5, fill=col, stroke=INK, sw=2.5))
    out.append(circle(cx, cy, r * 0.35, fill=centre, stroke=INK, sw=2))
    return out


def flower_arch(doc, cx, cy, rx, ry):
    out = [path("M %f %f A %f %f 0 0 1 %f %f" % (cx - rx, cy, rx, ry, cx + rx, cy), stroke=INK, sw=34),
           path("M %f %f A %f %f 0 0 1 %f %f" % (cx - rx, cy, rx, ry, cx + rx, cy), stroke=WHITE, sw=26),
           rect(cx - rx - 16, cy, 32, H - cy + 10, 8, fill=WHITE, stroke=INK, sw=4),
           rect(cx + rx - 16, cy, 32, H - cy + 10, 8, fill=WHITE, stroke=INK, sw=4)]
    cols = [PINK, "#ffd1e3", LAVENDER_LIGHT, WHITE, "#ffe29a"]
    for k in range(19):
        a = math.pi + math.pi * k / 18
        x, y = cx + rx * math.cos(a), cy + ry * math.sin(a)
        out += flower(x, y, 22 - 6 * (k % 2), cols[k % len(cols)])
        if k % 3 == 0:
            out.append(ellipse(x + 18, y + 14, 14, 7, fill="#8fd49b", stroke=INK, sw=2))
    return out


def main_menu(doc, bride):
    out = [rect(0, 0, W, H, 0, fill=doc.linear([(0, "#ffd6ea"), (0.55, "#f3dcff"), (1, "#dff1ff")]))]
    out += bokeh(doc, 1, 40, [WHITE, PINK_LIGHT, LAVENDER_LIGHT], rmin=10, rmax=40, op=0.45)
    out += hearts(2, 16, (30, 320, 740, 980), [WHITE, PINK_LIGHT, "#ffd1e3"], op=0.6)
    out += flower_arch(doc, 225, 560, 175, 200)
    out.append(ellipse(230, 985, 210, 40, fill="#f7bcd4", opacity=0.8))
    out.append(bride)
    out.append(title_logo(doc, 384, 170))
    out += sparkles(3, 24, (40, 60, 730, 980))
    return out


def character_selection(doc):
    out = [rect(0, 0, W, H, 0, fill=doc.linear([(0, "#ffe4f0"), (1, "#fff4fa")]))]
    # striped wallpaper with hearts
    for x in range(0, W, 64):
        out.append(rect(x, 0, 32, H, 0, fill=WHITE, opacity=0.45))
    out += hearts(4, 30, (20, 100, 750, 1000), [PINK_LIGHT, "#ffd1e3", LAVENDER_LIGHT], op=0.7, smin=10, smax=20)
    out.append(rect(0, 900, W, 124, 0, fill=doc.linear([(0, "#f9c5da"), (1, "#f3a8c6")])))
    out.append(rect(0, 896, W, 10, 0, fill=WHITE, stroke=INK, sw=3))
    # three round spotlights where the girls stand
    for (x, y) in ((522, 358), (522, 788), (261, 573)):
        out.append(ellipse(x, y, 165, 175, fill=doc.radial([(0, WHITE, 0.9), (1, WHITE, 0)])))
    out += sparkles(5, 20, (100, 110, 670, 1000), op=0.8)
    out += bunting(doc, 112, [PINK, LAVENDER, MINT, "#ffd66b", SKY])
    out.append(ellipse(384, 960, 300, 40, fill="#ffc1d8", stroke=INK, sw=3))
    out.append(ellipse(384, 958, 270, 30, stroke=WHITE, sw=3, extra='stroke-dasharray="12 9"'))
    for (x, y) in ((60, 930), (708, 930)):
        out += plant(doc, x, y + 40)
    from .ui import ribbon
    out += ribbon(doc, 400, 160, 380, 76, "Choose your bride!", size=34)
    return out


def facial(doc):
    out = [rect(0, 0, W, H, 0, fill=doc.linear([(0, "#c9f2e6"), (1, "#e9fbf5")]))]
    # tiles
    for y in range(0, 860, 72):
        for x in range(-36 if (y // 72) % 2 else 0, W, 72):
            out.append(rect(x + 3, y + 3, 66, 66, 10, fill=WHITE, opacity=0.35))
    # round window with soft light behind the girl
    out.append(circle(384, 430, 250, fill=doc.radial([(0, "#fffdf3"), (1, "#dff7ff")]), stroke=INK, sw=5))
    out.append(circle(384, 430, 232, stroke="#bfe7f5", sw=6))
    out += bokeh(doc, 6, 14, [WHITE, "#fff6c9"], area=(200, 220, 570, 640), rmin=10, rmax=26, op=0.6)
    # shelves with plants, candles and rolled towels
    for sx in (96, 672):
        out.append(rect(sx - 76, 610, 152, 16, 6, fill="#f3d2b5", stroke=INK, sw=3))
        out += plant(doc, sx - 35, 610)
        out += candle(sx + 35, 610)
    for sx in (96, 672):
        out.append(rect(sx - 76, 330, 152, 16, 6, fill="#f3d2b5", stroke=INK, sw=3))
        for k, col in enumerate((PINK_LIGHT, SKY_LIGHT, "#fff0c9")):
            out.append(ellipse(sx - 40 + k * 40, 312, 20, 18, fill=col, stroke=INK, sw=3))
            out.append(circle(sx - 40 + k * 40, 312, 7, stroke=shade(col, 0.8), sw=3))
    out.append(rect(0, 840, W, 184, 0, fill="#f7d9e6"))
    out += bubbles(7, 18, (60, 120, 710, 820))
    return out


def bunting(doc, y, cols):
    """A string of little flags across the wall."""
    out = [path("M -10 %f Q 384 %f 778 %f" % (y, y + 50, y), stroke=INK, sw=3)]
    n = 14
    for k in range(n):
        t0, t1 = (k + 0.15) / n, (k + 0.85) / n
        def at(t):
            x = -10 + 788 * t
            return x, y + 50 * 4 * t * (1 - t) * 0.5 * 2 * 0.5 * 2 / 2
        x0, y0 = at(t0)
        x1, y1 = at(t1)
        out.append(path("M %f %f L %f %f L %f %f Z" % (x0, y0, x1, y1, (x0 + x1) / 2, (y0 + y1) / 2 + 34),
                        fill=cols[k % len(cols)], stroke=INK, sw=2.5))
    return out


def plant(doc, x, base):
    pot = doc.linear([(0, "#ffb08a"), (1, "#f08a6a")])
    out = []
    for (dx, h, a) in ((-14, 70, -25), (0, 90, 0), (14, 70, 25), (-6, 55, -50), (8, 58, 48)):
        out.append(ellipse(x + dx, base - 40 - h * 0.35, 10, h * 0.45, fill="#7fd18f", stroke=INK, sw=2.5,
                           extra='transform="rotate(%d %f %f)"' % (a, x + dx, base - 40)))
    out.append(path("M %f %f L %f %f L %f %f L %f %f Z" % (x - 22, base - 44, x + 22, base - 44, x + 16, base, x - 16, base),
                    fill=pot, stroke=INK, sw=3))
    return out


def candle(x, base):
    return [rect(x - 12, base - 46, 24, 46, 6, fill="#fff3f8", stroke=INK, sw=3),
            ellipse(x, base - 62, 7, 12, fill="#ffd34d", stroke="#f2a33a", sw=2),
            ellipse(x, base - 58, 3, 6, fill=WHITE),
            circle(x, base - 60, 26, fill="#fff1a8", opacity=0.35)]


def bubbles(seed, n, area):
    rnd = random.Random(seed)
    out = []
    for _ in range(n):
        x, y, r = rnd.uniform(area[0], area[2]), rnd.uniform(area[1], area[3]), rnd.uniform(6, 16)
        out.append(circle(x, y, r, fill=WHITE, opacity=0.35, stroke=WHITE, sw=2))
        out.append(circle(x - r * 0.35, y - r * 0.35, r * 0.22, fill=WHITE, opacity=0.9))
    return out


def makeup(doc):
    out = [rect(0, 0, W, H, 0, fill=doc.linear([(0, "#ffd9ea"), (1, "#ffeef6")]))]
    for x in range(-20, W + 40, 56):
        out.append(path("M %f 0 L %f %f" % (x, x + 30, H), stroke=WHITE, sw=14, opacity=0.35))
    # mirror with lights behind the girl
    cx, cy = 461, 400
    out.append(rect(cx - 250, cy - 300, 500, 560, 240, fill="#ffe7a8", stroke=INK, sw=5))
    out.append(rect(cx - 226, cy - 276, 452, 512, 220, fill=doc.linear([(0, "#eaf7ff"), (1, "#c9e6fb")]), stroke=INK, sw=4))
    out.append(path("M %f %f L %f %f" % (cx - 150, cy - 200, cx + 40, cy - 240), stroke=WHITE, sw=18, opacity=0.6))
    for k in range(11):
        a = math.pi + math.pi * k / 10
        x, y = cx + 238 * math.cos(a), cy - 40 + 260 * math.sin(a)
        out.append(circle(x, y, 16, fill="#fffbe0", stroke=INK, sw=3))
        out.append(circle(x, y, 26, fill="#fff6b0", opacity=0.3))
    out += curtain(doc, 0, -1, "#ffb3cf")
    out += curtain(doc, W, 1, "#ffb3cf")
    out += sparkles(8, 14, (110, 110, 660, 800), op=0.7)
    return out


def dressup(doc):
    out = wall_and_floor(doc, "#e9dcff", "#fbeefe", "#ffd6e6", "#f7b9d1", 760)
    # arched window
    out.append(path("M 170 700 L 170 330 A 130 130 0 0 1 430 330 L 430 700 Z", fill=doc.linear([(0, "#dff3ff"), (1, "#fdfdff")]),
                    stroke=INK, sw=5))
    out.append(path("M 300 200 L 300 700 M 170 470 L 430 470", stroke=WHITE, sw=10))
    out.append(path("M 300 200 L 300 700 M 170 470 L 430 470", stroke=INK, sw=2, opacity=0.4))
    out += sparkles(9, 10, (180, 220, 420, 690), col=WHITE, op=0.9)
    out += curtain(doc, 0, -1, "#c7b3ff")
    out += curtain(doc, W, 1, "#c7b3ff")
    # chandelier
    out.append(path("M 384 0 L 384 60", stroke=GOLD, sw=5))
    out.append(path("M 300 70 Q 384 130 468 70", stroke=GOLD, sw=7, fill="none"))
    for x in (300, 342, 384, 426, 468):
        y = 70 + (40 - abs(x - 384) * 0.45)
        out.append(ellipse(x, y + 8, 7, 13, fill="#fff5c2", stroke=GOLD, sw=2))
    # carpet and spotlight for the girl, where her feet stand (about 805 px down)
    out.append(ellipse(296, 814, 230, 50, fill="#ff9fc4", stroke=INK, sw=4))
    out.append(ellipse(296, 812, 200, 37, stroke=WHITE, sw=4, extra='stroke-dasharray="14 10"'))
    out.append(path("M 200 0 L 392 0 L 508 814 L 84 814 Z", fill=doc.linear([(0, WHITE, 0.35), (1, WHITE, 0)])))
    out += hearts(10, 10, (470, 120, 740, 700), [WHITE, PINK_LIGHT], op=0.5)
    return out
