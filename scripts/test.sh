#!/usr/bin/env bash
# Builds everything and runs every test: once in a plain build, once under
# AddressSanitizer + UndefinedBehaviorSanitizer (a leak or an error fails the run).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# Tests talk only to servers they start on this machine; anything that would reach for the
# real game-services server is pointed at a closed local port instead.
export LACEBLOOM_SERVER_URL=http://127.0.0.1:9

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLACEBLOOM_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DLACEBLOOM_WERROR=ON -DLACEBLOOM_SANITIZE=ON \
      -DLACEBLOOM_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 900 -LE no_sanitize

# The web version in a real browser (its own build in build-web/, the libraries from their cache).
bash scripts/web-test.sh
