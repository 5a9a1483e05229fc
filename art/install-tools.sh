#!/usr/bin/env bash
# Debian packages the art generator needs (not needed to build, test or play the game:
# the rendered files under Images/ are committed).
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
$SUDO apt-get install -y --no-install-recommends \
  python3 python3-pil python3-numpy librsvg2-bin pngquant sox espeak-ng \
  fonts-comfortaa fonts-quicksand fonts-liberation2 fonts-dejavu-core
