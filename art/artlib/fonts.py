"""Free fonts from Debian's packages, copied under the names the game asks for, each with its
licence beside it."""

import gzip
import os

FONTS = [
    # (path under Images/, source font, licence files of its Debian package)
    ("Fonts/GROBOLD.ttf", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
     ["/usr/share/doc/fonts-comfortaa/copyright", "/usr/share/doc/fonts-comfortaa/OFL.txt.gz"]),
    ("CrossPromoX/Vani.ttf", "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
     ["/usr/share/doc/fonts-quicksand/copyright"]),
    ("Fonts/Arial.ttf", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
     ["/usr/share/doc/fonts-liberation2/copyright"]),
]


def _read(p):
    with open(p, "rb") as f:
        data = f.read()
    return gzip.decompress(data) if p.endswith(".gz") else data


def register(reg):
    for rel, src, licences in FONTS:
        reg.file(rel, _read(src))
        text = b""
        header = ("%s is a copy of %s from Debian's package, under the licence below.\n\n" % (
            os.path.basename(rel), os.path.basename(src))).encode()
        for lic in licences:
            text += b"==== " + os.path.basename(lic).replace(".gz", "").encode() + b" ====\n" + _read(lic) + b"\n"
        reg.file(os.path.splitext(rel)[0] + ".LICENSE.txt", header + text)
