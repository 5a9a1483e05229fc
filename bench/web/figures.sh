#!/usr/bin/env bash
# The web version's figures (page weight, first frame, tab memory over makeovers) in headless
# Chromium. Builds the web version first (or reuses the last build). A benchmark, by hand:
#   bash bench/web/figures.sh [MAKEOVERS]      (10 unless told)
set -euo pipefail
cd "$(dirname "$0")/../.."
folder="$(bash scripts/web-build.sh | tail -n 1)"
( cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null )
node bench/web/figures.js "$folder" "${1:-10}"
