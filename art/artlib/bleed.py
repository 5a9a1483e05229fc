"""Bleed pictures: each background continued past its top and bottom edges.

A phone narrower than 9:16 shows the middle 576 px of a background across and more than its
1024 px in height; the game draws these strips behind the background there.  Each strip is the
background's own drawing rendered on a taller canvas (so that everything crossing an edge runs on
without a seam) with what continues the scene beyond the edge drawn under it: the wall, the
floor, the curtains, the tiles, the tables that the screens put along their bottom edge.  What
lies nearest the edge is seen first; the far end of a strip only on the tallest phones.
"""

from . import props, promo, scenes
from .svg import (INK, WHITE, GOLD, GOLD_DARK, PINK_LIGHT, LAVENDER_LIGHT, Doc, circle, ellipse, heart_path, mix,
                  path, rect, shade, star_points)

W, H = 768, 1024
# Height of each strip: a 9:22 phone shows 1408 / 1024 of a background's height, 192 px beyond
# each edge.
B = 192
TOP = (-B, 0)
BOTTOM = (H, H + B)


def bleed_path(background_path, top):
    stem = background_path[:-4] if background_path.endswith(".png") else background_path
    return stem + ("_bleed_top.png" if top else "_bleed_bottom.png")


def register(reg, background_path, draw, beyond, width=W, height=H, covered_below=False):
    """Registers both strips of a background: draw(doc) is the background's drawing,
    beyond(doc, top) what continues it past the top or the bottom edge: a list drawn under the
    background's drawing, or a pair (under, over) when something must also hide an edge's
    outline.  covered_below: the screen puts a picture over the background's bottom edge (a
    table), whose continuation the strip draws instead of the background's."""
    for top in (True, False):
        d = Doc(width, height, view=(0, -B if top else height, width, B))
        parts = beyond(d, top)
        under, over = parts if isinstance(parts, tuple) else (parts, [])
        d.add(*under)
        if top or not covered_below:
            d.add(*draw(d))
        d.add(*over)
        reg.svg(bleed_path(background_path, top), d, keep_canvas=True)


def _fill(y0, y1, colour, w=W):
    return rect(-10, y0 - 2, w + 20, (y1 - y0) + 4, 0, fill=colour)


def _band(doc, y0, y1, c0, c1, w=W):
    return rect(-10, y0 - 2, w + 20, (y1 - y0) + 4, 0, fill=doc.linear([(0, c0), (1, c1)]))


def _zone(top):
    return TOP if top else BOTTOM


def _near(top, depth):
    """The part of a strip within `depth` px of the background's edge, as (y0, y1)."""
    return (-depth, 0) if top else (H, H + depth)


# ------------------------------------------------------------------------------ main menu
def main_menu(doc, top):
    y0, y1 = _zone(top)
    if top:
        out = [_band(doc, y0, y1, shade("#ffd6ea", 0.97), "#ffd6ea")]
        out += scenes.bokeh(doc, 101, 10, [WHITE, PINK_LIGHT, LAVENDER_LIGHT], area=(0, y0, W, y1), rmin=10, rmax=40, op=0.45)
        out += scenes.hearts(102, 5, (40, -150, 730, -20), [WHITE, PINK_LIGHT, "#ffd1e3"], op=0.6)
        out += scenes.sparkles(103, 8, (40, y0 + 10, 730, -10))
        return out
    out = [_band(doc, y0, y1, "#dff1ff", shade("#dff1ff", 0.96))]
    out += scenes.bokeh(doc, 104, 10, [WHITE, PINK_LIGHT, LAVENDER_LIGHT], area=(0, y0, W, y1), rmin=10, rmax=40, op=0.45)
    # the flower arch's pillars run down to plinths on the floor
    for x in (225 - 175, 225 + 175):
        out.append(rect(x - 16, H - 20, 32, 96, 8, fill=WHITE, stroke=INK, sw=4))
        out.append(rect(x - 26, H + 70, 52, 26, 6, fill=WHITE, stroke=INK, sw=4))
    # petals strewn on the floor before the bride
    out += scenes.hearts(105, 9, (60, H + 20, 720, H + 170), [WHITE, PINK_LIGHT, "#ffd1e3"], op=0.7, smin=7, smax=13)
    out += scenes.sparkles(106, 8, (40, H + 10, 730, y1 - 10))
    return out


# ------------------------------------------------------------------------------ selection
def selection(doc, top):
    y0, y1 = _zone(top)
    if top:
        out = [_fill(y0, y1, "#ffe4f0")]
        for x in range(0, W, 64):
            out.append(rect(x, y0 - 2, 32, B + 4, 0, fill=WHITE, opacity=0.45))
        out += scenes.hearts(111, 8, (20, y0 + 20, 750, -16), [PINK_LIGHT, "#ffd1e3", LAVENDER_LIGHT], op=0.7, smin=10, smax=20)
        out += scenes.sparkles(112, 6, (60, y0 + 10, 710, -10), op=0.8)
        return out
    floor = "#f3a8c6"
    out = [_band(doc, y0, y1, floor, shade(floor, 0.93))]
    # floorboards under the rug
    for k, y in enumerate(range(H + 44, y1, 56)):
        out.append(path("M -10 %f L %f %f" % (y, W + 10, y), stroke=WHITE, sw=3, opacity=0.35))
        for x in range(40 + 90 * (k % 2), W, 180):
            out.append(path("M %f %f L %f %f" % (x, y, x, y + 56), stroke=WHITE, sw=3, opacity=0.25))
    out += scenes.hearts(113, 6, (40, H + 14, 730, H + 150), [WHITE, PINK_LIGHT], op=0.45, smin=8, smax=14)
    return out


# ------------------------------------------------------------------------------ facial
def facial(doc, top):
    y0, y1 = _zone(top)
    if top:
        out = [_fill(y0, y1, "#c9f2e6")]
        for y in range(-72 * 3, 0, 72):
            for x in range(-36 if (y // 72) % 2 else 0, W, 72):
                out.append(rect(x + 3, y + 3, 66, 66, 10, fill=WHITE, opacity=0.35))
        out += scenes.bubbles(114, 6, (60, y0 + 20, 710, -20))
        return out
    # the spa table (drawn along the screen's bottom edge) goes on down
    colour = "#f9d5e5"
    at_edge = mix(shade(colour, 1.15), colour, (H - 880) / 176.0)
    out = [_band(doc, y0, y1, at_edge, shade(colour, 0.95))]
    for y in (H + 48, H + 132):
        for x in range(30, W, 120):
            out.append(path(heart_path(x + 40 + (60 if y > H + 100 else 0), y, 10), fill=WHITE, opacity=0.5))
    out.append(rect(-10, H + 88, W + 20, 6, 3, fill=WHITE, opacity=0.35))
    return out


# ------------------------------------------------------------------------------ curtains
def _curtains_above(doc, colour):
    """Both curtains run up to a gold rod with rings."""
    out = []
    f = doc.linear([(0, shade(colour, 1.15)), (0.5, colour), (1, shade(colour, 0.85))], 0, 0, 1, 0)
    for x0, x1 in ((-20, 150), (W - 150, W + 20)):
        # down to just past the edge, over the outline the background draws along it
        out.append(rect(x0, -B - 4, x1 - x0, B + 8, 0, fill=f, stroke=INK, sw=4))
        for k in range(3):
            xx = x0 + 40 + k * 40
            out.append(path("M %f %f L %f %f" % (xx, -B, xx, 2), stroke=shade(colour, 0.85), sw=3))
    rod_y = -46
    out.append(rect(-10, rod_y - 7, W + 20, 14, 7, fill=GOLD, stroke=INK, sw=3))
    for x in (160, W - 160):
        out.append(circle(x, rod_y, 13, fill=GOLD, stroke=INK, sw=3))
        out.append(circle(x - 4, rod_y - 4, 4, fill=WHITE, opacity=0.7))
    for x0 in (-20, W - 150):
        for k in range(5):
            out.append(ellipse(x0 + 15 + k * 35, rod_y, 7, 12, stroke=GOLD_DARK, sw=3))
    # a scalloped pelmet between the curtains
    lace = "M 140 %f" % (rod_y + 6)
    for x in range(140, W - 140, 41):
        lace += " Q %f %f %f %f" % (x + 20.5, rod_y + 40, x + 41, rod_y + 6)
    out.append(path(lace + " Z", fill=WHITE, stroke=INK, sw=3, opacity=0.9))
    return out


def _curtains_below(doc, colour):
    """Both curtains fall to the floor and pool there."""
    out = []
    f = doc.linear([(0, shade(colour, 1.15)), (0.5, colour), (1, shade(colour, 0.85))], 0, 0, 1, 0)
    for x0, x1, side in ((-20, 70, -1), (W - 70, W + 20, 1)):
        hem = "M %f %f L %f %f Q %f %f %f %f L %f %f Z" % (
            x0, H - 4, x1, H - 4, x1 + 26 * -side, H + 70, x1 + 22 * -side, H + 96, x0, H + 96)
        if side > 0:
            hem = "M %f %f L %f %f Q %f %f %f %f L %f %f Z" % (
                x1, H - 4, x0, H - 4, x0 - 26, H + 70, x0 - 22, H + 96, x1, H + 96)
        out.append(path(hem, fill=f, stroke=INK, sw=4))
        fold = x0 + 30 if side < 0 else x1 - 30
        out.append(path("M %f %f Q %f %f %f %f" % (fold, H - 4, fold - side * 8, H + 50, fold + side * 6, H + 94),
                        stroke=shade(colour, 0.85), sw=3))
    return out


# ------------------------------------------------------------------------------ makeup
def makeup(doc, top):
    y0, y1 = _zone(top)
    if top:
        out = [_fill(y0, y1, "#ffd9ea")]
        for x in range(-20, W + 40, 56):
            out.append(path("M %f %f L %f 0" % (x - 30.0 * B / H, -B, x), stroke=WHITE, sw=14, opacity=0.35))
        return out, _curtains_above(doc, "#ffb3cf")
    # the dressing table (drawn along the screen's bottom edge) goes on down, with its dots
    at_edge = mix("#fff0f6", "#f7c6da", (H - 866) / 168.0)
    out = [_band(doc, y0, y1, at_edge, shade("#f7c6da", 0.94))]
    for k, y in enumerate((H + 34, H + 98, H + 162)):
        for i in range(0, W, 64):
            out.append(circle(i + (0 if k % 2 else 32), y, 5, fill=WHITE, opacity=0.6))
    out.append(path("M -10 %f Q %f %f %f %f" % (H + 66, W / 2, H + 80, W + 10, H + 66), stroke=WHITE, sw=3, opacity=0.4))
    return out


# ------------------------------------------------------------------------------ dress-up
def dressup(doc, top):
    y0, y1 = _zone(top)
    if top:
        out = [_fill(y0, y1, "#e9dcff")]
        # the spotlight's beam from higher up
        out.append(path("M %f %f L %f %f L 392 2 L 200 2 Z" % (200 + 128.0 * B / 900, -B, 392 - 128.0 * B / 900, -B),
                        fill=WHITE, opacity=0.35))
        out += scenes.hearts(115, 4, (480, y0 + 20, 740, -20), [WHITE, PINK_LIGHT], op=0.5)
        # the chandelier hangs from a ceiling rose
        out.append(path("M 384 %f L 384 2" % (-B + 60), stroke=GOLD, sw=5))
        out.append(ellipse(384, -B + 56, 40, 12, fill=WHITE, stroke=INK, sw=3))
        out.append(circle(384, -B + 64, 8, fill=GOLD, stroke=INK, sw=2))
        return out, _curtains_above(doc, "#c7b3ff")
    floor = "#f7b9d1"
    out = [_band(doc, y0, y1, floor, shade(floor, 0.94))]
    for y in range(H + 40, y1, 60):
        out.append(path("M -10 %f L %f %f" % (y, W + 10, y), stroke=WHITE, sw=3, opacity=0.3))
    out += scenes.hearts(116, 6, (110, H + 16, 660, H + 170), [WHITE, PINK_LIGHT], op=0.45, smin=8, smax=14)
    return out, _curtains_below(doc, "#c7b3ff")


# ------------------------------------------------------------------------------ brand screens
def brand(doc, top, brand_name, seed):
    b = promo.BRANDS[brand_name]
    y0, y1 = _zone(top)
    out = [_fill(y0, y1, b["bg0"] if top else b["bg1"])]
    out += scenes.bokeh(doc, seed, 10, [WHITE, shade(b["a"], 1.5), shade(b["b"], 1.5)], area=(0, y0, W, y1),
                        rmin=10, rmax=44, op=0.5)
    out += scenes.sparkles(seed + 1, 7, (20, y0 + 10, W - 20, y1 - 10))
    near = _near(top, 110)
    for k, x in enumerate(range(70, W, 125)):
        y = (near[0] + near[1]) / 2 + (18 if k % 2 else -18)
        out.append(path(star_points(x, y, 9, 3.5, 4), fill=WHITE, opacity=0.8))
    return out
