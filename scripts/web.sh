#!/usr/bin/env bash
# Plays the game in a browser: builds the web version (or reuses the last build) and serves it
# until stopped (Ctrl-C).
#
#   bash scripts/web.sh [--port N] [--host ADDR]
#
# Serves on 127.0.0.1 (this computer only), port 8080, unless told otherwise. To play on a phone
# or tablet, serve on this computer's address in the local network, e.g. --host 192.168.1.20
# (or --host 0.0.0.0 for every address): then ANYONE ON THAT NETWORK can open the game.
set -euo pipefail
cd "$(dirname "$0")/.."
port=8080
host=127.0.0.1
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port="${2:?--port wants a number}"; shift 2 ;;
    --host) host="${2:?--host wants an address}"; shift 2 ;;
    -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown argument $1 (--port N, --host ADDR)" >&2; exit 2 ;;
  esac
done
case "$port" in ''|*[!0-9]*) echo "web.sh: --port wants a number" >&2; exit 2 ;; esac

need_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
if ! command -v python3 >/dev/null; then
  DEBIAN_FRONTEND=noninteractive need_root apt-get update -qq
  DEBIAN_FRONTEND=noninteractive need_root apt-get install -y -qq python3
fi

folder="$(bash scripts/web-build.sh | tail -n 1)"
if [ "$host" != 127.0.0.1 ] && [ "$host" != localhost ] && [ "$host" != ::1 ]; then
  echo "Serving on $host: anyone on that network can reach the game." >&2
fi
exec python3 scripts/web_server.py "$folder" --host "$host" --port "$port"
