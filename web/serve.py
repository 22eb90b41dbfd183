#!/usr/bin/env python3
"""Serves the built site (build/web/site) over HTTP.

    web/serve.py SITE [--port N] [--lan]

Listens on 127.0.0.1 unless --lan is given, which listens on every interface so a phone on the
same network can open the page; prints the address(es) to open. Files with a .gz copy beside
them are sent gzipped to browsers that accept it (the game is about a third of its size so).
"""
import argparse
import functools
import http.server
import os
import socket
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".json": "application/json",
        ".webmanifest": "application/manifest+json",
        ".tar": "application/x-tar",
    }

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if accepts and os.path.isfile(path + ".gz"):
            try:
                f = open(path + ".gz", "rb")
            except OSError:
                self.send_error(404)
                return None
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
            self.end_headers()
            return f
        return super().send_head()

    def end_headers(self):
        # A rebuilt site is picked up on the next load.
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        super().end_headers()

    def log_message(self, fmt, *args):
        if os.environ.get("KESTRUNE_SERVE_LOG"):
            super().log_message(fmt, *args)


def lan_addresses():
    """The machine's addresses on its networks (the one a default route would use first)."""
    found = []
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.connect(("192.0.2.1", 9))  # no packet is sent: this only picks the route
            found.append(s.getsockname()[0])
    except OSError:
        pass
    try:
        for info in socket.getaddrinfo(socket.gethostname(), None, socket.AF_INET):
            if info[4][0] not in found and not info[4][0].startswith("127."):
                found.append(info[4][0])
    except OSError:
        pass
    return found


def main():
    parser = argparse.ArgumentParser(description="Serve the browser build of Kestrune.")
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--lan", action="store_true",
                        help="listen on every interface, for a phone on the same network")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        sys.exit("serve: no site in %s (run scripts/web first)" % args.site)
    host = "0.0.0.0" if args.lan else "127.0.0.1"
    handler = functools.partial(Handler, directory=args.site)
    server = http.server.ThreadingHTTPServer((host, args.port), handler)
    port = server.server_address[1]
    print("serve: http://127.0.0.1:%d/" % port, flush=True)
    if args.lan:
        for address in lan_addresses():
            print("serve: on the phone open http://%s:%d/" % (address, port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
