"""Turns drawn pictures into the compressed PNG files under Images/.

A picture is registered with `Registry.svg(path, doc, ...)`.  Pictures that the game places on
a background are drawn on a canvas of the background's size, in background coordinates, and cut
out symmetrically around the point where the game puts their centre, so that every piece lands
exactly where the scene's layout puts it.
"""

import io
import os
import shutil
import subprocess
from concurrent.futures import ThreadPoolExecutor

from PIL import Image


class Picture:
    def __init__(self, path, doc, center=None, group=None, margin=2, keep_canvas=False):
        self.path = path
        self.doc = doc
        self.center = center          # (x, y) top-down in canvas pixels: cut out around it
        self.group = group            # pictures of one group share one size
        self.margin = margin
        self.keep_canvas = keep_canvas
        self.image = None


class Registry:
    def __init__(self, out_dir):
        self.out_dir = out_dir
        self.pictures = []
        self.files = {}               # other files: path -> bytes
        self.after_write = []         # callbacks (out_dir) run once everything is written

    def svg(self, path, doc, center=None, group=None, margin=2, keep_canvas=False):
        if any(p.path == path for p in self.pictures):
            raise ValueError("picture registered twice: " + path)
        self.pictures.append(Picture(path, doc, center, group, margin, keep_canvas))

    def file(self, path, data):
        self.files[path] = data

    # ------------------------------------------------------------------ rendering
    def render_all(self, jobs=8):
        with ThreadPoolExecutor(jobs) as pool:
            images = list(pool.map(_rasterise, [p.doc for p in self.pictures]))
        for p, im in zip(self.pictures, images):
            p.image = im
        self._cut_out()

    def _cut_out(self):
        half = {}
        for p in self.pictures:
            if p.keep_canvas:
                continue
            box = p.image.getchannel("A").point(lambda a: 255 if a > 3 else 0).getbbox()
            if box is None:
                box = (0, 0, 1, 1)
            if p.center is None:
                p._box = box
                continue
            cx, cy = p.center
            hw = max(cx - box[0], box[2] - cx) + p.margin
            hh = max(cy - box[1], box[3] - cy) + p.margin
            p._half = (hw, hh)
            if p.group:
                ow, oh = half.get(p.group, (0, 0))
                half[p.group] = (max(ow, hw), max(oh, hh))
        for p in self.pictures:
            if p.keep_canvas:
                continue
            if p.center is None:
                x0, y0, x1, y1 = p._box
                m = p.margin
                p.image = p.image.crop((x0 - m, y0 - m, x1 + m, y1 + m))
                continue
            hw, hh = half[p.group] if p.group else p._half
            # whole pixels, even sizes, so that the centre falls on the same spot after
            # the engine's centring
            hw = int(-(-hw // 1))
            hh = int(-(-hh // 1))
            cx, cy = p.center
            x0 = int(round(cx - hw))
            y0 = int(round(cy - hh))
            p.image = p.image.crop((x0, y0, x0 + 2 * hw, y0 + 2 * hh))

    def write_all(self, jobs=8):
        with ThreadPoolExecutor(jobs) as pool:
            list(pool.map(self._write_picture, self.pictures))
        for path, data in sorted(self.files.items()):
            full = os.path.join(self.out_dir, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "wb") as f:
                f.write(data)
        for cb in self.after_write:
            cb(self.out_dir)

    def _write_picture(self, p):
        full = os.path.join(self.out_dir, p.path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        save_png(p.image, full)


def _rasterise(doc):
    svg = doc.text().encode("utf-8")
    w, h = doc.out_size
    r = subprocess.run(["rsvg-convert", "-f", "png", "-w", str(w), "-h", str(h)],
                       input=svg, capture_output=True)
    if r.returncode != 0:
        raise RuntimeError("rsvg-convert failed: %s\n%s" % (r.stderr.decode(errors="replace"), svg[:300]))
    out = r.stdout
    im = Image.open(io.BytesIO(out))
    im.load()
    return im.convert("RGBA")


def save_png(image, full):
    """Saves a picture as a palette PNG when that keeps it faithful, else as a plain PNG."""
    buf = io.BytesIO()
    image.save(buf, "PNG")
    if shutil.which("pngquant"):
        r = subprocess.run(["pngquant", "--quality", "70-98", "--speed", "1", "--strip", "-"],
                           input=buf.getvalue(), capture_output=True)
        if r.returncode == 0 and r.stdout:
            with open(full, "wb") as f:
                f.write(r.stdout)
            return
    image.save(full, "PNG", optimize=True)
