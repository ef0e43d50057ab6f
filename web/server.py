#!/usr/bin/env python3
"""Serves the browser build on this machine only (127.0.0.1), for playing and for the browser test.

    server.py [--port N] [DIRECTORY]      (default: build-web, port 8080; 0 picks a free port)

Every file is served with 'no-cache', so a new build shows at the next reload (the installed app's
offline copy is the service worker's business, not the HTTP cache's)."""

import argparse
import functools
import http.server
import os
import sys
import threading

TYPES = {".wasm": "application/wasm", ".data": "application/octet-stream", ".js": "text/javascript",
         ".webmanifest": "application/manifest+json", ".html": "text/html; charset=utf-8", ".png": "image/png",
         ".svg": "image/svg+xml"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):  # noqa: A002 (the base class's name)
        if self.server.verbose:
            super().log_message(format, *args)


class Server:
    """A server in a thread of its own, on 127.0.0.1 and never on another address."""

    def __init__(self, directory, port=0, verbose=False):
        if not os.path.isfile(os.path.join(directory, "index.html")):
            raise FileNotFoundError(f"no browser build in {directory} (run: scripts/build web)")
        self.httpd = http.server.ThreadingHTTPServer(
            ("127.0.0.1", port), functools.partial(Handler, directory=directory))
        self.httpd.verbose = verbose
        self.httpd.daemon_threads = True
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        self.thread = None

    def start(self):
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()
        return self

    def stop(self):
        if self.thread is None:
            return
        self.httpd.shutdown()
        self.httpd.server_close()
        self.thread = None


def main():
    parser = argparse.ArgumentParser(description="Serve the browser build on 127.0.0.1.")
    parser.add_argument("directory", nargs="?", default="build-web")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    try:
        server = Server(args.directory, args.port, verbose=True)
    except (FileNotFoundError, OSError) as error:
        print(f"serve-web: {error}", file=sys.stderr)
        return 1
    print(f"Wordhold at {server.url} (this machine only; Ctrl+C stops)", flush=True)
    try:
        server.httpd.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
