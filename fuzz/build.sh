#!/usr/bin/env bash
# Builds the response-parser fuzzer with clang, libFuzzer and AddressSanitizer (kept out of the
# default build; needs Debian's clang and libclang-rt-14-dev).
# Usage: fuzz/build.sh [build-dir]; then run, for example:
#   fuzz/build-asan/response_parser_fuzzer -max_total_time=600 -close_fd_mask=3 \
#       fuzz/build-asan/corpus fuzz/corpus
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
out="${1:-$here/build-asan}"
flags="-fsanitize=address,fuzzer-no-link -fno-omit-frame-pointer -g -O1"

cmake -S "$root" -B "$out/cmake" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DLACEBLOOM_TESTS=OFF -DLACEBLOOM_BENCH=OFF >/dev/null
cmake --build "$out/cmake" -j"$(nproc)" --target engine game

# The stub object comes first so the engine's own HTTP client is not linked in.
clang++ -std=c++17 -fsanitize=address,fuzzer -fno-omit-frame-pointer -g -O1 \
    -DLACEBLOOM_SOURCE_ROOT="\"$root\"" \
    -I"$root/Classes" -I"$root/engine/include" \
    "$here/response_parser_fuzzer.cpp" "$here/HttpClientStub.cpp" \
    "$out/cmake/Classes/libgame.a" "$out/cmake/engine/libengine.a" \
    $(pkg-config --libs jansson sdl2 SDL2_image SDL2_ttf SDL2_mixer libcurl pugixml) -lpthread -ldl \
    -o "$out/response_parser_fuzzer"
mkdir -p "$out/corpus"
echo "built $out/response_parser_fuzzer"
