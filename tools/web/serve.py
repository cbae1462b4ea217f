#!/usr/bin/env python3
"""Serves the web version on 127.0.0.1 as a host should (scripts/web serve).

    serve.py --dir build/web/site [--port 8080] [--file /URL/PATH=LOCAL_FILE ...]

What a host needs, shown here: the right MIME types (application/wasm above all, or browsers
refuse to stream-compile the game), the gzip copy of a file when the browser accepts gzip,
and the two cross-origin isolation headers the game's threads need (SharedArrayBuffer).
--file serves one more file at a path of the same origin (the browser test's remote
configuration document).
"""
import argparse
import functools
import http.server
import os
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, files=None, **kwargs):
        self.files = files or {}
        super().__init__(*args, **kwargs)

    def end_headers(self):
        # Threads share memory only in a cross-origin isolated page.
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        extra = self.files.get(urllib.parse.urlsplit(self.path).path)
        path = extra or self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        ext = os.path.splitext(path)[1]
        gz = path + ".gz"
        accepts_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if ext not in TYPES or not os.path.isfile(path):
            return super().send_head()
        served = gz if accepts_gzip and os.path.isfile(gz) else path
        try:
            f = open(served, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        self.send_response(200)
        self.send_header("Content-Type", TYPES[ext])
        if served == gz:
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.end_headers()
        return f

    def log_message(self, fmt, *args):
        if os.environ.get("TENFOLD_WEB_QUIET") != "1":
            super().log_message(fmt, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dir", required=True)
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--file", action="append", default=[], metavar="/PATH=FILE")
    args = parser.parse_args()
    files = {}
    for entry in args.file:
        url_path, _, local = entry.partition("=")
        if not url_path.startswith("/") or not os.path.isfile(local):
            sys.exit(f"serve: --file takes /URL/PATH=EXISTING_FILE, not '{entry}'")
        files[url_path] = os.path.abspath(local)
    if not os.path.isfile(os.path.join(args.dir, "index.html")):
        sys.exit(f"serve: no page in {args.dir} (run scripts/web first)")
    handler = functools.partial(Handler, directory=args.dir, files=files)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    print(f"serving Tenfold on http://127.0.0.1:{server.server_address[1]}/ (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
