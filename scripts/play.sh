#!/usr/bin/env bash
# Builds the game and plays it in a window (extra arguments go to the program).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target lacebloom-desktop
exec ./build/desktop/lacebloom "$@"
