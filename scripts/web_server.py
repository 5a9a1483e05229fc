#!/usr/bin/env python3
"""Serves the built web version of the game: the files of one folder, nothing else.

    python3 scripts/web_server.py FOLDER [--host ADDR] [--port N]

Only GET and HEAD of files inside FOLDER (no folder listings, nothing outside it). Each file
goes out with its type (application/wasm for the WebAssembly, which browsers require to compile
it while it downloads), gzip-compressed when the browser accepts it, and with a validator so a
reload asks "changed?" and gets a short "not modified" when it was not.
"""

import argparse
import email.utils
import gzip
import http.server
import os
import socketserver
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".css": "text/css; charset=utf-8",
    ".png": "image/png",
    ".ico": "image/x-icon",
    ".txt": "text/plain; charset=utf-8",
}
COMPRESSIBLE = {".html", ".js", ".mjs", ".wasm", ".data", ".json", ".css", ".txt"}


class GzipCache:
    """Compressed copies of the served files, made once per file version."""

    def __init__(self):
        self._lock = threading.Lock()
        self._entries = {}

    def get(self, path, stamp):
        with self._lock:
            entry = self._entries.get(path)
            if entry and entry[0] == stamp:
                return entry[1]
        with open(path, "rb") as f:
            body = gzip.compress(f.read(), compresslevel=6, mtime=0)
        with self._lock:
            self._entries[path] = (stamp, body)
        return body


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    cache = GzipCache()
    protocol_version = "HTTP/1.1"
    server_version = "lacebloom-web"
    sys_version = ""

    def log_message(self, fmt, *args):
        if os.environ.get("LACEBLOOM_WEB_SERVER_QUIET") != "1":
            sys.stderr.write("%s %s\n" % (self.address_string(), fmt % args))

    def _file_for(self):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        parts = [p for p in path.split("/") if p]
        # Names are taken as they stand: no "..", no hidden files, no percent-decoding tricks.
        if any(p.startswith(".") or "\\" in p or "%" in p for p in parts):
            return None
        full = os.path.join(self.root, *parts)
        if os.path.isdir(full):
            full = os.path.join(full, "index.html")
        real = os.path.realpath(full)
        if not (real == self.root or real.startswith(self.root + os.sep)) or not os.path.isfile(real):
            return None
        return real

    def _send(self, head_only):
        path = self._file_for()
        if not path:
            self.send_error(404, "Not found")
            return
        st = os.stat(path)
        stamp = "%x-%x" % (int(st.st_mtime_ns), st.st_size)
        etag = '"%s"' % stamp
        ext = os.path.splitext(path)[1].lower()
        zipped = ext in COMPRESSIBLE and "gzip" in self.headers.get("Accept-Encoding", "")
        if zipped:
            etag = '"%s-gz"' % stamp
        if self.headers.get("If-None-Match") == etag:
            self.send_response(304)
            self.send_header("ETag", etag)
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            return
        if zipped:
            body = self.cache.get(path, stamp)
        else:
            with open(path, "rb") as f:
                body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        if zipped:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", email.utils.formatdate(st.st_mtime, usegmt=True))
        # Kept by the browser, but checked on every load so a new build is never missed.
        self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        self.end_headers()
        if not head_only:
            self.wfile.write(body)

    def do_GET(self):
        self._send(False)

    def do_HEAD(self):
        self._send(True)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    Handler.root = os.path.realpath(args.folder)
    if not os.path.isfile(os.path.join(Handler.root, "index.html")):
        sys.exit("web server: no index.html in %s" % Handler.root)
    try:
        server = Server((args.host, args.port), Handler)
    except OSError as e:
        sys.exit("web server: cannot listen on %s port %d: %s" % (args.host, args.port, e.strerror))
    host = args.host if ":" not in args.host else "[%s]" % args.host
    print("Lacebloom Bride Girl is served at http://%s:%d/" % (host, server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
