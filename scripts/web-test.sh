#!/usr/bin/env bash
# The browser tests: builds the web version (reusing the libraries' cache and the last build),
# installs the test's node packages from tests/web/package-lock.json, and plays the game in
# Debian's Chromium (headless, software WebGL) by touch.
#
#   bash scripts/web-test.sh [NAME_PART]     only the tests whose name contains NAME_PART
set -euo pipefail
cd "$(dirname "$0")/.."

need_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
missing=()
command -v chromium >/dev/null || [ -x /usr/bin/chromium ] || missing+=(chromium)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
command -v python3 >/dev/null || missing+=(python3)
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  need_root apt-get update -qq
  need_root apt-get install -y -qq "${missing[@]}"
fi

folder="$(bash scripts/web-build.sh | tail -n 1)"
# The browser benchmark is built too (not run), so that it keeps building.
NODE_PATH="${NODE_PATH:-/usr/share/nodejs}" cmake --build build-web --target lacebloom-web-bench >&2
( cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null )
node tests/web/host_test.js
node tests/web/run.js "$folder" "${1:-}"
