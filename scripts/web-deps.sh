#!/usr/bin/env bash
# Builds the libraries the WebAssembly version links (zlib, SDL2, freetype, SDL2_image, SDL2_ttf,
# SDL2_mixer, jansson, pugixml) from Debian's source packages, once, into a cache folder outside
# any build tree, and prints that folder on the last line of its output.
#
#   scripts/web-deps.sh            build if missing, print the prefix
#   scripts/web-deps.sh --print    print the prefix it would use, build nothing
#
# The folder is ${LACEBLOOM_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lacebloom-web-deps}
# followed by a hash of this recipe and of the compiler, so a changed recipe or compiler gets a
# fresh build and an unchanged one is reused. LACEBLOOM_WEB_DEPS overrides the whole prefix.
# A build happens in a temporary folder beside the final one and is renamed into place only when
# every library is installed: an interrupted run leaves nothing that looks complete. Two runs at
# once wait for each other on a lock.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
SELF="$HERE/$(basename "${BASH_SOURCE[0]}")"
JOBS="${LACEBLOOM_WEB_DEPS_JOBS:-8}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"   # emcc's node modules live there on Debian

# Debian source packages and the versions this recipe was made with.
SOURCES=(
  zlib=1:1.2.13.dfsg-1
  libsdl2=2.26.5+dfsg-1
  freetype=2.12.1+dfsg-5+deb12u4
  libsdl2-image=2.6.3+dfsg-1
  libsdl2-ttf=2.20.1+dfsg-2
  libsdl2-mixer=2.6.2+dfsg-2
  jansson=2.14-2
  pugixml=1.13-0.2
)

need_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

install_tools() {
  local missing=() p
  for p in emscripten ninja-build dpkg-dev cmake make; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    need_root apt-get update -qq
    need_root apt-get install -y -qq "${missing[@]}"
  fi
}

# A deb-src entry mirroring the system's own deb entries (same URIs, suites, components, key),
# so `apt-get source` works wherever `apt-get install` does.
ensure_deb_src() {
  local src=/etc/apt/sources.list.d/debian.sources
  local dst=/etc/apt/sources.list.d/lacebloom-deb-src.sources
  if grep -qs '^Types:.*deb-src' /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null \
     || grep -qs '^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null; then
    return 0
  fi
  if [ -f "$src" ]; then
    sed -e 's/^Types:.*/Types: deb-src/' "$src" | need_root tee "$dst" >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    grep '^deb ' /etc/apt/sources.list | sed -e 's/^deb /deb-src /' \
      | need_root tee /etc/apt/sources.list.d/lacebloom-deb-src.list >/dev/null
  else
    echo "web-deps: no apt source entry to copy a deb-src entry from" >&2
    exit 1
  fi
  need_root apt-get update -qq
}

recipe_hash() {
  { cat "$SELF"; emcc --version 2>/dev/null | head -1; } | sha256sum | cut -c1-16
}

prefix_path() {
  if [ -n "${LACEBLOOM_WEB_DEPS:-}" ]; then
    echo "$LACEBLOOM_WEB_DEPS"
  else
    echo "${LACEBLOOM_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lacebloom-web-deps}/$(recipe_hash)"
  fi
}

cmake_lib() {  # cmake_lib SRCDIR PREFIX ARGS...
  local srcdir="$1" p="$2"; shift 2
  emcmake cmake -S "$srcdir" -B "$srcdir/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$p" -DCMAKE_FIND_ROOT_PATH="$p" -DCMAKE_PREFIX_PATH="$p" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$srcdir/configure.log" 2>&1 \
    || { tail -40 "$srcdir/configure.log" >&2; return 1; }
  cmake --build "$srcdir/build-web" -j"$JOBS" >"$srcdir/build.log" 2>&1 \
    || { tail -40 "$srcdir/build.log" >&2; return 1; }
  cmake --install "$srcdir/build-web" >>"$srcdir/build.log" 2>&1
}

srcdir_of() { find "$1" -maxdepth 1 -mindepth 1 -type d -name "$2" | head -1; }

build_all() {  # build_all PREFIX WORKDIR
  local p="$1" w="$2" d t0
  mkdir -p "$p" "$w"
  ( cd "$w" && apt-get source -qq "${SOURCES[@]}" >/dev/null 2>"$w/source.log" ) \
    || { cat "$w/source.log" >&2; return 1; }

  t0=$SECONDS; d="$(srcdir_of "$w" 'zlib-*')"
  ( cd "$d" && emconfigure ./configure --static --prefix="$p" >configure.log 2>&1 \
      && emmake make -j"$JOBS" libz.a >build.log 2>&1 && emmake make install >>build.log 2>&1 ) \
    || { tail -40 "$d"/*.log >&2; return 1; }
  echo "web-deps: zlib $((SECONDS - t0)) s"

  t0=$SECONDS
  cmake_lib "$(srcdir_of "$w" 'libsdl2-2*')" "$p" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  echo "web-deps: SDL2 $((SECONDS - t0)) s"

  t0=$SECONDS
  cmake_lib "$(srcdir_of "$w" 'freetype-*')" "$p" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON
  echo "web-deps: freetype $((SECONDS - t0)) s"

  t0=$SECONDS
  cmake_lib "$(srcdir_of "$w" 'libsdl2-image-*')" "$p" -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF \
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
    -DSDL2IMAGE_XV=OFF
  echo "web-deps: SDL2_image $((SECONDS - t0)) s"

  t0=$SECONDS
  cmake_lib "$(srcdir_of "$w" 'libsdl2-ttf-*')" "$p" -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
  echo "web-deps: SDL2_ttf $((SECONDS - t0)) s"

  t0=$SECONDS
  cmake_lib "$(srcdir_of "$w" 'libsdl2-mixer-*')" "$p" -DSDL2MIXER_VORBIS=STB \
    -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_SAMPLES=OFF
  echo "web-deps: SDL2_mixer $((SECONDS - t0)) s"

  t0=$SECONDS
  cmake_lib "$(srcdir_of "$w" 'jansson-*')" "$p" -DJANSSON_BUILD_DOCS=OFF \
    -DJANSSON_WITHOUT_TESTS=ON -DJANSSON_EXAMPLES=OFF
  echo "web-deps: jansson $((SECONDS - t0)) s"

  t0=$SECONDS
  cmake_lib "$(srcdir_of "$w" 'pugixml-*')" "$p"
  echo "web-deps: pugixml $((SECONDS - t0)) s"

  local lib
  for lib in libz libSDL2 libfreetype libSDL2_image libSDL2_ttf libSDL2_mixer libjansson libpugixml; do
    [ -f "$p/lib/$lib.a" ] || { echo "web-deps: $lib.a was not installed" >&2; return 1; }
  done
}

main() {
  if [ "${1:-}" = "--print" ]; then prefix_path; return 0; fi
  install_tools
  local prefix; prefix="$(prefix_path)"
  if [ -f "$prefix/.complete" ]; then echo "$prefix"; return 0; fi

  local parent; parent="$(dirname "$prefix")"
  mkdir -p "$parent"
  exec 9>"$parent/.lock"
  flock 9
  if [ -f "$prefix/.complete" ]; then echo "$prefix"; return 0; fi   # built while we waited

  ensure_deb_src
  local tmp="$prefix.tmp.$$"
  rm -rf "$tmp" "$tmp.src"
  trap 'rm -rf "$tmp" "$tmp.src"' EXIT
  local start=$SECONDS
  echo "web-deps: building into $prefix (a few minutes, once)" >&2
  build_all "$tmp" "$tmp.src" >&2
  touch "$tmp/.complete"
  rm -rf "$prefix"          # a folder left without .complete by an older, broken layout
  mv "$tmp" "$prefix"
  rm -rf "$tmp.src"
  trap - EXIT
  # Leftovers of interrupted runs (their owners are gone: we hold the lock).
  rm -rf "$parent"/*.tmp.* 2>/dev/null || true
  echo "web-deps: done in $((SECONDS - start)) s" >&2
  echo "$prefix"
}

main "$@"
