#!/usr/bin/python3
"""Renders every picture, sound, particle file and font of the game into Images/.

    python3 art/build.py            # everything
    python3 art/build.py --only pictures|sounds|particles|fonts

Needs the Debian packages of art/install-tools.sh.  The output is deterministic: the same
sources give the same files.  A contact sheet of every picture is written to art/out/.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from artlib import assets, sounds, particles, fonts, contact  # noqa: E402
from artlib.render import Registry  # noqa: E402

ROOT = os.path.dirname(HERE)
IMAGES = os.path.join(ROOT, "Images")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--only", choices=["pictures", "sounds", "particles", "fonts"])
    ap.add_argument("--out", default=IMAGES)
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 2))
    args = ap.parse_args()
    reg = Registry(args.out)
    if args.only in (None, "pictures"):
        assets.register(reg)
        particles.register_textures(reg)
    if args.only in (None, "particles"):
        particles.register(reg)
    if args.only in (None, "sounds"):
        sounds.register(reg)
    if args.only in (None, "fonts"):
        fonts.register(reg)
    reg.render_all(args.jobs)
    reg.write_all(args.jobs)
    if args.only in (None, "pictures"):
        contact.sheets(reg, os.path.join(HERE, "out"))
        contact.compositions(args.out, os.path.join(HERE, "out"))
        contact.overlays(args.out, os.path.join(HERE, "out"))
    print("wrote %d pictures and %d other files under %s" % (len(reg.pictures), len(reg.files), args.out))


if __name__ == "__main__":
    main()
