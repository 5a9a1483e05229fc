"""Buttons, icons, the lock, pop-up boards and panels."""

import math

from .svg import (INK, WHITE, CREAM, GOLD, GOLD_DARK, PINK, PINK_LIGHT, PINK_PALE, ROSE, LAVENDER, LAVENDER_LIGHT,
                  MINT, SKY, circle, ellipse, heart_path, path, rect, shade, star_points, text)


def round_button(doc, colour, icon):
    """Round glossy button with an icon drawn by `icon(cx, cy, r)`."""
    cx, cy = doc.width / 2, doc.height / 2 - 2
    r = min(doc.width, doc.height) / 2 - 6
    f = doc.radial([(0, shade(colour, 1.35)), (1, colour)], cx=0.45, cy=0.3, r=0.75)
    out = [circle(cx, cy + 4, r, fill=shade(colour, 0.7)),
           circle(cx, cy, r, fill=f, stroke=INK, sw=4),
           circle(cx, cy, r - 7, stroke=WHITE, sw=2.5, opacity=0.55)]
    out += icon(cx, cy, r)
    out.append(ellipse(cx - r * 0.35, cy - r * 0.52, r * 0.32, r * 0.14, fill=WHITE, opacity=0.5,
                       extra='transform="rotate(-25 %f %f)"' % (cx - r * 0.35, cy - r * 0.52)))
    return out


def pill_button(doc, colour, label, size=None, text_colour=WHITE):
    w, h = doc.width, doc.height
    f = doc.linear([(0, shade(colour, 1.3)), (1, colour)])
    r = (h - 14) / 2
    out = [rect(6, 10, w - 12, h - 14, r, fill=shade(colour, 0.7)),
           rect(6, 4, w - 12, h - 14, r, fill=f, stroke=INK, sw=4),
           rect(18, 10, w - 36, (h - 14) * 0.32, (h - 14) * 0.16, fill=WHITE, opacity=0.35)]
    size = size or (h - 14) * 0.5
    out.append(text(w / 2, 4 + (h - 14) / 2 + size * 0.36, label, size, fill=text_colour, stroke=shade(colour, 0.55), sw=size * 0.16))
    return out


# --------------------------------------------------------------------------------- icons
def gear(cx, cy, r):
    d = ""
    n = 8
    pts = []
    for k in range(n * 2):
        a = 2 * math.pi * k / (n * 2)
        rr = r * (0.62 if k % 2 == 0 else 0.48)
        a0, a1 = a - math.pi / (n * 2) * 0.8, a + math.pi / (n * 2) * 0.8
        pts.append((cx + rr * math.cos(a0), cy + rr * math.sin(a0)))
        pts.append((cx + rr * math.cos(a1), cy + rr * math.sin(a1)))
    d = "M " + " L ".join("%.2f %.2f" % p for p in pts) + " Z"
    return [path(d, fill=WHITE, stroke=shade(LAVENDER, 0.5), sw=2.5), circle(cx, cy, r * 0.2, fill=shade(LAVENDER, 0.8))]


def house(cx, cy, r):
    s = r * 0.55
    return [path("M %f %f L %f %f L %f %f L %f %f L %f %f L %f %f Z" % (
        cx, cy - s, cx + s, cy - s * 0.05, cx + s * 0.7, cy - s * 0.05, cx + s * 0.7, cy + s * 0.8,
        cx - s * 0.7, cy + s * 0.8, cx - s * 0.7, cy - s * 0.05), fill=WHITE, stroke=shade(PINK, 0.5), sw=2.5),
        path("M %f %f L %f %f L %f %f Z" % (cx - s * 1.05, cy - s * 0.05, cx, cy - s * 1.05, cx + s * 1.05, cy - s * 0.05),
             fill=WHITE, stroke=shade(PINK, 0.5), sw=2.5),
        rect(cx - s * 0.22, cy + s * 0.25, s * 0.44, s * 0.55, 4, fill=ROSE)]


def replay(cx, cy, r):
    s = r * 0.5
    return [path("M %f %f A %f %f 0 1 1 %f %f" % (cx + s, cy, s, s, cx, cy - s), stroke=WHITE, sw=r * 0.16),
            path("M %f %f L %f %f L %f %f Z" % (cx - s * 0.1, cy - s * 1.55, cx + s * 0.7, cy - s, cx - s * 0.1, cy - s * 0.45),
                 fill=WHITE)]


def camera(cx, cy, r):
    s = r * 0.55
    return [rect(cx - s, cy - s * 0.55, 2 * s, s * 1.3, 8, fill=WHITE, stroke=shade(SKY, 0.5), sw=2.5),
            rect(cx - s * 0.4, cy - s * 0.8, s * 0.8, s * 0.35, 4, fill=WHITE, stroke=shade(SKY, 0.5), sw=2.5),
            circle(cx, cy + s * 0.1, s * 0.42, fill=shade(SKY, 0.8), stroke=shade(SKY, 0.5), sw=2.5),
            circle(cx - s * 0.12, cy - s * 0.02, s * 0.12, fill=WHITE),
            circle(cx + s * 0.72, cy - s * 0.3, s * 0.1, fill=ROSE)]


def speaker(cx, cy, r, muted=False):
    s = r * 0.5
    out = [path("M %f %f L %f %f L %f %f L %f %f L %f %f L %f %f Z" % (
        cx - s * 1.0, cy - s * 0.35, cx - s * 0.45, cy - s * 0.35, cx + s * 0.15, cy - s * 0.95,
        cx + s * 0.15, cy + s * 0.95, cx - s * 0.45, cy + s * 0.35, cx - s * 1.0, cy + s * 0.35),
        fill=WHITE, stroke=shade(MINT, 0.45), sw=2.5)]
    if muted:
        out.append(path("M %f %f L %f %f M %f %f L %f %f" % (cx + s * 0.45, cy - s * 0.45, cx + s * 1.15, cy + s * 0.45,
                                                             cx + s * 1.15, cy - s * 0.45, cx + s * 0.45, cy + s * 0.45),
                        stroke=ROSE, sw=r * 0.14))
    else:
        for k, rr in enumerate((0.55, 0.95)):
            out.append(path("M %f %f A %f %f 0 0 1 %f %f" % (cx + s * 0.35, cy - s * rr, s * rr, s * rr, cx + s * 0.35, cy + s * rr),
                            stroke=WHITE, sw=r * 0.1))
    return out


def lock(doc):
    w, h = doc.width, doc.height
    cx = w / 2
    body = doc.linear([(0, "#ffe9a3"), (1, GOLD_DARK)])
    return [
        path("M %f %f L %f %f A %f %f 0 0 1 %f %f L %f %f" % (cx - w * 0.26, h * 0.48, cx - w * 0.26, h * 0.32,
                                                            w * 0.26, w * 0.26, cx + w * 0.26, h * 0.32, cx + w * 0.26, h * 0.48),
             stroke=INK, sw=w * 0.16),
        path("M %f %f L %f %f A %f %f 0 0 1 %f %f L %f %f" % (cx - w * 0.26, h * 0.48, cx - w * 0.26, h * 0.32,
                                                            w * 0.26, w * 0.26, cx + w * 0.26, h * 0.32, cx + w * 0.26, h * 0.48),
             stroke="#d7dde6", sw=w * 0.09),
        rect(5, h * 0.42, w - 10, h * 0.55, 10, fill=body, stroke=INK, sw=4),
        circle(cx, h * 0.64, w * 0.09, fill=INK),
        rect(cx - w * 0.04, h * 0.66, w * 0.08, h * 0.16, 2, fill=INK),
        rect(12, h * 0.46, w * 0.14, h * 0.4, 4, fill=WHITE, opacity=0.45),
    ]


def next_arrow(doc, colour=MINT):
    w, h = doc.width, doc.height
    f = doc.linear([(0, shade(colour, 1.3)), (1, shade(colour, 0.85))])
    d = "M 8 %f L %f %f L %f 8 L %f %f L %f %f L %f %f L 8 %f Z" % (
        h * 0.32, w * 0.55, h * 0.32, w * 0.55, w - 6, h / 2, w * 0.55, h - 8, w * 0.55, h * 0.68, h * 0.68)
    return [path(d, fill=shade(colour, 0.6), extra='transform="translate(0 4)"'),
            path(d, fill=f, stroke=INK, sw=4),
            path("M 18 %f L %f %f" % (h * 0.4, w * 0.5, h * 0.4), stroke=WHITE, sw=5, opacity=0.6)]


def panel(doc, x, y, w, h, colour=PINK_PALE, border=PINK, r=30):
    f = doc.linear([(0, WHITE), (1, colour)])
    return [rect(x, y + 6, w, h, r, fill=shade(border, 0.7)),
            rect(x, y, w, h, r, fill=f, stroke=INK, sw=4),
            rect(x + 10, y + 10, w - 20, h - 20, r - 8, stroke=border, sw=3, extra='stroke-dasharray="10 8"')]


def ribbon(doc, cx, cy, w, h, label, colour=ROSE, size=None):
    f = doc.linear([(0, shade(colour, 1.25)), (1, colour)])
    dark = shade(colour, 0.65)
    x0, x1 = cx - w / 2, cx + w / 2
    out = [path("M %f %f L %f %f L %f %f L %f %f L %f %f Z" % (x0 - 40, cy - h * 0.3, x0 + 10, cy - h * 0.3, x0 + 10, cy + h * 0.6,
                                                             x0 - 40, cy + h * 0.6, x0 - 22, cy + h * 0.15), fill=dark, stroke=INK, sw=4),
           path("M %f %f L %f %f L %f %f L %f %f L %f %f Z" % (x1 + 40, cy - h * 0.3, x1 - 10, cy - h * 0.3, x1 - 10, cy + h * 0.6,
                                                             x1 + 40, cy + h * 0.6, x1 + 22, cy + h * 0.15), fill=dark, stroke=INK, sw=4),
           rect(x0, cy - h / 2, w, h, 14, fill=f, stroke=INK, sw=4)]
    size = size or h * 0.5
    out.append(text(cx, cy + size * 0.36, label, size, fill=WHITE, stroke=dark, sw=size * 0.16))
    return out


def cross_button(doc):
    return round_button(doc, ROSE, lambda cx, cy, r: [
        path("M %f %f L %f %f M %f %f L %f %f" % (cx - r * 0.35, cy - r * 0.35, cx + r * 0.35, cy + r * 0.35,
                                                 cx + r * 0.35, cy - r * 0.35, cx - r * 0.35, cy + r * 0.35),
             stroke=WHITE, sw=r * 0.22)])


def tick(doc):
    w, h = doc.width, doc.height
    return [circle(w / 2, h / 2, w / 2 - 4, fill="#6fd38b", stroke=INK, sw=4),
            path("M %f %f L %f %f L %f %f" % (w * 0.27, h * 0.52, w * 0.45, h * 0.7, w * 0.75, h * 0.33), stroke=WHITE, sw=w * 0.12)]
