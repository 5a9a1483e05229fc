"""Small helpers that write SVG markup.

Every picture of the game is drawn as SVG text by the modules of this package and rendered by
rsvg-convert.  Coordinates are top-down (SVG's own), in output pixels unless a group scales them.
"""

from xml.sax.saxutils import escape

# One palette for the whole game: soft pastels, one plum outline colour.
INK = "#6d3b5c"          # outline of everything
INK_SOFT = "#9a6487"
WHITE = "#ffffff"
CREAM = "#fff7ee"
PINK = "#ff8fb8"
PINK_LIGHT = "#ffc7dc"
PINK_PALE = "#ffe6ef"
ROSE = "#f0588f"
LAVENDER = "#b99cff"
LAVENDER_LIGHT = "#e3d6ff"
MINT = "#8fe3c4"
MINT_LIGHT = "#d3f7e8"
SKY = "#8fd3ff"
SKY_LIGHT = "#d6f0ff"
PEACH = "#ffc99e"
GOLD = "#ffcf4d"
GOLD_DARK = "#e0a21f"
BROWN = "#b77b52"
LINE = 4.0               # line weight of full-size art, in output pixels
LINE_SMALL = 3.0         # line weight of small pictures (icons, grid items)

DISPLAY_FONT = "Comfortaa"


class Doc:
    """An SVG document being written: definitions plus body, with ids that are unique in it."""

    def __init__(self, width, height, view=None):
        # width and height are the drawing's canvas, which the drawing code lays out on; `view`
        # (x, y, w, h) renders only that window of it (a strip beyond a background's edge).
        self.width = width
        self.height = height
        self.view = view or (0, 0, width, height)
        self.defs = []
        self.body = []
        self._next = 0

    def uid(self, prefix):
        self._next += 1
        return "%s%d" % (prefix, self._next)

    def add(self, *items):
        for item in items:
            if item:
                self.body.append(item)
        return self

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, units="objectBoundingBox"):
        gid = self.uid("lg")
        st = "".join(_stop(s) for s in stops)
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s" gradientUnits="%s">%s</linearGradient>'
                         % (gid, x1, y1, x2, y2, units, st))
        return "url(#%s)" % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units="objectBoundingBox"):
        gid = self.uid("rg")
        st = "".join(_stop(s) for s in stops)
        fxy = ""
        if fx is not None:
            fxy = ' fx="%s" fy="%s"' % (fx, fy)
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s gradientUnits="%s">%s</radialGradient>'
                         % (gid, cx, cy, r, fxy, units, st))
        return "url(#%s)" % gid

    def clip(self, *shapes):
        cid = self.uid("cp")
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, "".join(shapes)))
        return "url(#%s)" % cid

    def blur(self, std):
        fid = self.uid("bl")
        self.defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                         '<feGaussianBlur stdDeviation="%s"/></filter>' % (fid, std))
        return "url(#%s)" % fid

    @property
    def out_size(self):
        return self.view[2], self.view[3]

    def text(self):
        x, y, w, h = self.view
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s %s %d %d">'
                '<defs>%s</defs>%s</svg>' % (w, h, x, y, w, h, "".join(self.defs), "".join(self.body)))


def _stop(s):
    if len(s) == 2:
        off, col = s
        op = 1
    else:
        off, col, op = s
    return '<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (off, col, op)


def _attrs(fill=None, stroke=None, sw=None, opacity=None, extra=""):
    a = []
    a.append('fill="%s"' % (fill if fill is not None else "none"))
    if stroke is not None:
        a.append('stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, sw if sw is not None else LINE))
    if opacity is not None:
        a.append('opacity="%s"' % opacity)
    if extra:
        a.append(extra)
    return " ".join(a)


def path(d, fill=None, stroke=None, sw=None, opacity=None, extra=""):
    return '<path d="%s" %s/>' % (d, _attrs(fill, stroke, sw, opacity, extra))


def circle(cx, cy, r, fill=None, stroke=None, sw=None, opacity=None, extra=""):
    return '<circle cx="%.2f" cy="%.2f" r="%.2f" %s/>' % (cx, cy, r, _attrs(fill, stroke, sw, opacity, extra))


def ellipse(cx, cy, rx, ry, fill=None, stroke=None, sw=None, opacity=None, extra=""):
    return '<ellipse cx="%.2f" cy="%.2f" rx="%.2f" ry="%.2f" %s/>' % (cx, cy, rx, ry, _attrs(fill, stroke, sw, opacity, extra))


def rect(x, y, w, h, r=0, fill=None, stroke=None, sw=None, opacity=None, extra=""):
    return '<rect x="%.2f" y="%.2f" width="%.2f" height="%.2f" rx="%.2f" %s/>' % (x, y, w, h, r, _attrs(fill, stroke, sw, opacity, extra))


def group(children, transform=None, opacity=None, clip=None, filt=None):
    a = []
    if transform:
        a.append('transform="%s"' % transform)
    if opacity is not None:
        a.append('opacity="%s"' % opacity)
    if clip:
        a.append('clip-path="%s"' % clip)
    if filt:
        a.append('filter="%s"' % filt)
    if isinstance(children, str):
        children = [children]
    return "<g %s>%s</g>" % (" ".join(a), "".join(c for c in children if c))


def text(x, y, s, size, fill=WHITE, stroke=None, sw=None, anchor="middle", weight="bold", family=DISPLAY_FONT,
         opacity=None, spacing=None):
    """Text, optionally with an outline drawn under the fill so that it stays legible."""
    base = 'x="%.2f" y="%.2f" font-family="%s" font-weight="%s" font-size="%.2f" text-anchor="%s"' % (
        x, y, family, weight, size, anchor)
    if spacing is not None:
        base += ' letter-spacing="%s"' % spacing
    if opacity is not None:
        base += ' opacity="%s"' % opacity
    s = escape(s)
    out = ""
    if stroke:
        out += '<text %s fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round">%s</text>' % (
            base, stroke, stroke, sw if sw is not None else size * 0.18, s)
    out += '<text %s fill="%s">%s</text>' % (base, fill, s)
    return out


def star_points(cx, cy, r_out, r_in, n=5, rot=-90.0):
    import math
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append("%.2f,%.2f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M" + " L".join(pts) + " Z"


def heart_path(cx, cy, s):
    """A heart of width about 2*s centred on (cx, cy)."""
    return ("M %.2f %.2f C %.2f %.2f %.2f %.2f %.2f %.2f C %.2f %.2f %.2f %.2f %.2f %.2f "
            "C %.2f %.2f %.2f %.2f %.2f %.2f C %.2f %.2f %.2f %.2f %.2f %.2f Z" % (
                cx, cy + s * 0.9,
                cx - s * 0.2, cy + s * 0.7, cx - s, cy + s * 0.2, cx - s, cy - s * 0.3,
                cx - s, cy - s * 0.85, cx - s * 0.25, cy - s * 1.0, cx, cy - s * 0.45,
                cx + s * 0.25, cy - s * 1.0, cx + s, cy - s * 0.85, cx + s, cy - s * 0.3,
                cx + s, cy + s * 0.2, cx + s * 0.2, cy + s * 0.7, cx, cy + s * 0.9))


def shade(hexcol, f):
    """Darker (f < 1) or lighter (f > 1, towards white) version of a colour."""
    h = hexcol.lstrip("#")
    r, g, b = int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16)
    if f <= 1:
        r, g, b = r * f, g * f, b * f
    else:
        t = min(f - 1, 1)
        r, g, b = r + (255 - r) * t, g + (255 - g) * t, b + (255 - b) * t
    return "#%02x%02x%02x" % (int(round(r)), int(round(g)), int(round(b)))


def mix(a, b, t):
    ha, hb = a.lstrip("#"), b.lstrip("#")
    ca = [int(ha[i:i + 2], 16) for i in (0, 2, 4)]
    cb = [int(hb[i:i + 2], 16) for i in (0, 2, 4)]
    return "#%02x%02x%02x" % tuple(int(round(x + (y - x) * t)) for x, y in zip(ca, cb))
