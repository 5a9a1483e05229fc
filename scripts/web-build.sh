#!/usr/bin/env bash
# Builds the web version (or brings the last build up to date) in build-web/ and prints the
# folder to serve (build-web/web) on its last line. The WebAssembly libraries come from
# scripts/web-deps.sh (built once into a cache, a few minutes the first time).
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"   # Debian's emcc looks for its modules there
deps="$(bash scripts/web-deps.sh | tail -n 1)"
if [ ! -f build-web/build.ninja ]; then
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DLACEBLOOM_WEB_DEPS="$deps" >/dev/null
fi
cmake --build build-web -j"${LACEBLOOM_JOBS:-$(nproc)}" >&2
test -f build-web/web/index.html -a -f build-web/web/host.js
echo "$PWD/build-web/web"
