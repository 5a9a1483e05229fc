"""Particle definitions in the common particle-designer plist format, and their textures."""

import base64
import gzip
import os
import plistlib

from .svg import WHITE, Doc, circle, path, star_points
from . import promo

GL_ONE, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA = 1, 770, 771


def _base(**kw):
    d = {
        "configName": "",
        "emitterType": 0,
        "duration": -1.0,
        "maxParticles": 50,
        "particleLifespan": 1.0, "particleLifespanVariance": 0.0,
        "angle": 90.0, "angleVariance": 0.0,
        "speed": 0.0, "speedVariance": 0.0,
        "gravityx": 0.0, "gravityy": 0.0,
        "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
        "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
        "sourcePositionx": 0.0, "sourcePositiony": 0.0,
        "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
        "startParticleSize": 16.0, "startParticleSizeVariance": 0.0,
        "finishParticleSize": 16.0, "finishParticleSizeVariance": 0.0,
        "rotationStart": 0.0, "rotationStartVariance": 0.0,
        "rotationEnd": 0.0, "rotationEndVariance": 0.0,
        "startColorRed": 1.0, "startColorGreen": 1.0, "startColorBlue": 1.0, "startColorAlpha": 1.0,
        "startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.0, "startColorVarianceBlue": 0.0, "startColorVarianceAlpha": 0.0,
        "finishColorRed": 1.0, "finishColorGreen": 1.0, "finishColorBlue": 1.0, "finishColorAlpha": 0.0,
        "finishColorVarianceRed": 0.0, "finishColorVarianceGreen": 0.0, "finishColorVarianceBlue": 0.0, "finishColorVarianceAlpha": 0.0,
        "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
        "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
        "blendFuncSource": GL_SRC_ALPHA, "blendFuncDestination": GL_ONE_MINUS_SRC_ALPHA,
    }
    d.update(kw)
    return d


# path of the plist -> (definition, texture path relative to the plist's folder)
SYSTEMS = {
    # Small twinkling stars over a button: few at a time, each a thin star that shrinks and fades, drawn
    # with ordinary blending so that overlapping stars do not add up to white blobs.
    "particles/sparkles.plist": (_base(
        configName="sparkles", maxParticles=9, particleLifespan=1.3, particleLifespanVariance=0.4,
        angle=90.0, angleVariance=180.0, speed=6.0, speedVariance=4.0,
        sourcePositionVariancex=55.0, sourcePositionVariancey=45.0,
        startParticleSize=22.0, startParticleSizeVariance=6.0, finishParticleSize=5.0, finishParticleSizeVariance=2.0,
        rotationStart=0.0, rotationStartVariance=20.0, rotationEnd=45.0, rotationEndVariance=20.0,
        startColorRed=1.0, startColorGreen=0.98, startColorBlue=0.86, startColorAlpha=0.95,
        startColorVarianceBlue=0.1, startColorVarianceAlpha=0.05,
        finishColorRed=1.0, finishColorGreen=0.86, finishColorBlue=0.95, finishColorAlpha=0.0,
        blendFuncSource=GL_SRC_ALPHA, blendFuncDestination=GL_ONE_MINUS_SRC_ALPHA), "sparkle.png"),
    "particles/shower_particle 2.plist": (_base(
        configName="shower_particle 2", maxParticles=200, particleLifespan=0.6, particleLifespanVariance=0.1,
        angle=90.0, angleVariance=12.0, speed=520.0, speedVariance=60.0, gravityy=-500.0,
        sourcePositionVariancex=18.0, sourcePositionVariancey=2.0,
        startParticleSize=20.0, startParticleSizeVariance=6.0, finishParticleSize=12.0, finishParticleSizeVariance=4.0,
        startColorRed=0.82, startColorGreen=0.93, startColorBlue=1.0, startColorAlpha=0.95,
        startColorVarianceRed=0.08, startColorVarianceGreen=0.04,
        finishColorRed=0.65, finishColorGreen=0.85, finishColorBlue=1.0, finishColorAlpha=0.25), "water_drop.png"),
    "particles/smoke.plist": (_base(
        configName="smoke", maxParticles=70, particleLifespan=1.9, particleLifespanVariance=0.5,
        angle=92.0, angleVariance=20.0, speed=120.0, speedVariance=30.0, gravityy=25.0,
        sourcePositionVariancex=10.0, sourcePositionVariancey=6.0,
        startParticleSize=50.0, startParticleSizeVariance=16.0, finishParticleSize=170.0, finishParticleSizeVariance=40.0,
        rotationStartVariance=180.0, rotationEnd=60.0, rotationEndVariance=60.0,
        startColorRed=1.0, startColorGreen=1.0, startColorBlue=1.0, startColorAlpha=0.55,
        finishColorRed=0.92, finishColorGreen=0.96, finishColorBlue=1.0, finishColorAlpha=0.0,
        duration=4.8), "smoke_puff.png"),
    "CrossPromoX/stars.plist": (_base(
        configName="stars", maxParticles=36, particleLifespan=1.2, particleLifespanVariance=0.4,
        angle=90.0, angleVariance=180.0, speed=45.0, speedVariance=20.0,
        sourcePositionVariancex=14.0, sourcePositionVariancey=14.0,
        startParticleSize=22.0, startParticleSizeVariance=8.0, finishParticleSize=4.0,
        rotationStartVariance=180.0, rotationEnd=180.0, rotationEndVariance=90.0,
        startColorRed=1.0, startColorGreen=0.9, startColorBlue=0.4, startColorAlpha=1.0,
        startColorVarianceGreen=0.1, startColorVarianceBlue=0.4,
        finishColorRed=1.0, finishColorGreen=0.6, finishColorBlue=0.85, finishColorAlpha=0.0,
        duration=3.0, blendFuncSource=GL_SRC_ALPHA, blendFuncDestination=GL_ONE), "star.png"),
}


def twinkle_texture(doc):
    """A slim four-pointed star with a small warm halo: crisp at 10-20 points, no blob."""
    cx, cy = doc.width / 2, doc.height / 2
    r = doc.width / 2 - 1
    halo = doc.radial([(0, "#fff6c8", 0.9), (0.4, "#ffe58a", 0.35), (1, "#ffe58a", 0)])
    return [circle(cx, cy, r * 0.5, fill=halo),
            path(star_points(cx, cy, r, r * 0.16, 4), fill=WHITE, stroke="#f5c542", sw=0.6),
            circle(cx, cy, r * 0.12, fill=WHITE)]


def register_textures(reg):
    def doc(size, draw):
        d = Doc(size, size)
        d.add(*draw(d))
        return d
    reg.svg("particles/sparkle.png", doc(32, twinkle_texture), keep_canvas=True)
    reg.svg("particles/water_drop.png", doc(24, promo.drop_texture), keep_canvas=True)
    reg.svg("particles/smoke_puff.png", doc(64, promo.round_texture), keep_canvas=True)


def register(reg):
    reg.after_write.append(_write_plists)


def _write_plists(out_dir):
    for rel, (definition, texture) in SYSTEMS.items():
        d = dict(definition)
        d["textureFileName"] = texture
        tex = os.path.join(out_dir, os.path.dirname(rel), texture)
        if os.path.exists(tex):
            with open(tex, "rb") as f:
                d["textureImageData"] = base64.b64encode(gzip.compress(f.read(), mtime=0)).decode("ascii")
        full = os.path.join(out_dir, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(plistlib.dumps(d, fmt=plistlib.FMT_XML, sort_keys=True))
