#!/usr/bin/env python3
"""Loopback HTTP peer for the HTTP client and request queue tests.

Binds 127.0.0.1 on a free port, prints "PORT <n>", and serves HTTP/1.1 with
keep-alive until it is terminated or its lifetime (--lifetime seconds, default
120) runs out.

  GET|POST /data?size=N        200, N bytes of a fixed pattern (byte i = i % 251)
  GET      /bom                200, a UTF-8 byte-order mark then "héllo"
  GET|POST /status/<code>      that status, body "status <code>" (none for 204/304)
  POST     /echo               200, body "<content type>\\n" + the request body
  GET|POST /delay-head?ms=N    sends nothing for N ms, then 200 "late"
  GET|POST /stall-body?ms=N    head and 3 of 10 body bytes, N ms of silence, the rest
  GET|POST /close-mid          head announcing 100 bytes, 10 bytes, then closes
  GET|POST /endless[/<code>]   that status (200 by default) and a body without end: no
                               length, filler until the client hangs up (at most 1 GiB)
  GET|POST /drip?ms=N&size=K   head announcing K bytes, then one byte each N ms
  POST     /connections        200, the number of connections accepted so far
  POST     /reject             resets the connection without reading the body
  GET|POST /target/...         200, the request target as it arrived (path and query)
"""
import argparse
import http.server
import socket
import socketserver
import struct
import sys
import threading
import time
from urllib.parse import parse_qs, urlparse

from peer_life import serve_for

PATTERN = bytes(i % 251 for i in range(251))
FILLER = PATTERN * 256
ENDLESS_CAP = 1 << 30


def pattern(size):
    reps = size // len(PATTERN) + 1
    return (PATTERN * reps)[:size]


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.lock = threading.Lock()
        self.connections = 0

    def handle_error(self, request, client_address):
        pass  # a reset connection is part of the script

    def process_request(self, request, client_address):
        with self.lock:
            self.connections += 1
        super().process_request(request, client_address)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True  # head and body go out at once on a kept-alive connection

    def log_message(self, fmt, *args):
        pass

    def reply(self, code, body=b"", content_type="application/octet-stream"):
        self.send_response(code)
        if code not in (204, 304):
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if code not in (204, 304) and body:
            self.wfile.write(body)
        self.wfile.flush()

    def request_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def route(self):
        url = urlparse(self.path)
        query = parse_qs(url.query)
        ms = int(query.get("ms", ["0"])[0])
        path = url.path
        if path == "/reject":
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.connection.close()
            self.close_connection = True
            return
        body = self.request_body() if self.command == "POST" else b""
        if path == "/data":
            self.reply(200, pattern(int(query.get("size", ["0"])[0])))
        elif path == "/bom":
            self.reply(200, b"\xef\xbb\xbf" + "héllo".encode("utf-8"), "text/plain")
        elif path.startswith("/status/"):
            code = int(path[len("/status/"):])
            self.reply(code, ("status %d" % code).encode())
        elif path == "/echo":
            kind = (self.headers.get("Content-Type") or "").encode()
            self.reply(200, kind + b"\n" + body)
        elif path == "/delay-head":
            time.sleep(ms / 1000.0)
            self.reply(200, b"late")
        elif path == "/stall-body":
            self.send_response(200)
            self.send_header("Content-Length", "10")
            self.end_headers()
            self.wfile.write(b"abc")
            self.wfile.flush()
            time.sleep(ms / 1000.0)
            self.wfile.write(b"defghij")
            self.wfile.flush()
        elif path == "/close-mid":
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.end_headers()
            self.wfile.write(b"0123456789")
            self.wfile.flush()
            self.close_connection = True
        elif path == "/endless" or path.startswith("/endless/"):
            code = int(path[len("/endless/"):] or 200) if path != "/endless" else 200
            self.send_response(code)
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
            sent = 0
            try:
                while sent < ENDLESS_CAP:
                    self.wfile.write(FILLER)
                    sent += len(FILLER)
            except OSError:
                pass
        elif path == "/drip":
            size = int(query.get("size", ["10"])[0])
            self.send_response(200)
            self.send_header("Content-Length", str(size))
            self.end_headers()
            try:
                self.wfile.flush()
                for _ in range(size):
                    time.sleep(ms / 1000.0)
                    self.wfile.write(b"d")
                    self.wfile.flush()
            except OSError:
                pass
        elif path.startswith("/target/"):
            self.reply(200, self.path.encode("latin-1"), "text/plain")
        elif path == "/connections":
            with self.server.lock:
                count = self.server.connections
            self.reply(200, str(count).encode(), "text/plain")
        else:
            self.reply(404, b"missing", "text/plain")

    def do_GET(self):
        self.route()

    def do_POST(self):
        self.route()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lifetime", type=float, default=120.0)
    args = parser.parse_args()
    server = Server(("127.0.0.1", 0), Handler)
    return serve_for(server, args.lifetime)


if __name__ == "__main__":
    sys.exit(main())
