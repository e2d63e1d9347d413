#!/usr/bin/env python3
"""A static update server on loopback that misbehaves on the files it is told to.

  hostile_update_server.py --root DIR [--lifetime SECONDS]

Binds 127.0.0.1 on a free port, prints "PORT <n>" and serves the files under DIR
(query strings ignored; 404 for anything missing). A file P with a rules file
P + ".hostile" beside it (JSON) is served as the rules say instead:

  {"mode": "pad", "bytes": N, "announce": true}
      the file, then N more bytes of filler; with "announce" the head gives the
      whole length, without it there is no length and the connection closes at
      the end.
  {"mode": "endless"}
      the file, then filler for as long as the client reads (no length; stops
      at 1 GiB so that a test can never fill the disk).
  {"mode": "drip", "interval": SECONDS}
      the head with the file's length, then one byte each interval.
  "times": K (any mode)
      only the first K requests of P misbehave; later ones get the plain file.

Every request of a file with rules appends one line to DIR/_requests.jsonl once
it is over: {"path": P, "mode": M or "plain", "sent": body bytes written}.
"""
import argparse
import http.server
import json
import os
import socketserver
import sys
import threading
import time
from urllib.parse import unquote, urlparse

from peer_life import serve_for

FILLER = bytes(i % 251 for i in range(64 * 1024))
ENDLESS_CAP = 1 << 30


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, root, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.root = os.path.realpath(root)
        self.lock = threading.Lock()
        self.counts = {}

    def handle_error(self, request, client_address):
        pass  # a client that hangs up on a hostile body is the point

    def record(self, entry):
        with self.lock:
            with open(os.path.join(self.root, "_requests.jsonl"), "a") as f:
                f.write(json.dumps(entry) + "\n")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True

    def log_message(self, fmt, *args):
        pass

    def send_body(self, data, counter):
        try:
            self.wfile.write(data)
            self.wfile.flush()
        except OSError:
            return False
        counter[0] += len(data)
        return True

    def do_GET(self):
        rel = unquote(urlparse(self.path).path).lstrip("/")
        path = os.path.realpath(os.path.join(self.server.root, rel))
        if not path.startswith(self.server.root + os.sep) or not os.path.isfile(path):
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        with open(path, "rb") as f:
            content = f.read()
        rules = None
        if os.path.isfile(path + ".hostile"):
            with open(path + ".hostile") as f:
                rules = json.load(f)
            with self.server.lock:
                seen = self.server.counts.get(rel, 0)
                self.server.counts[rel] = seen + 1
            if "times" in rules and seen >= rules["times"]:
                rules = {"mode": "plain"}
        if rules is None:
            self.plain(content, [0])
            return
        sent = [0]
        mode = rules.get("mode", "plain")
        try:
            if mode == "pad":
                self.pad(content, int(rules.get("bytes", 0)), bool(rules.get("announce")), sent)
            elif mode == "endless":
                self.endless(content, sent)
            elif mode == "drip":
                self.drip(content, float(rules.get("interval", 1.0)), sent)
            else:
                self.plain(content, sent)
        finally:
            self.server.record({"path": rel, "mode": mode, "sent": sent[0]})

    def plain(self, content, sent):
        self.send_response(200)
        self.send_header("Content-Length", str(len(content)))
        self.end_headers()
        self.send_body(content, sent)

    def pad(self, content, extra, announce, sent):
        self.send_response(200)
        if announce:
            self.send_header("Content-Length", str(len(content) + extra))
        else:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        if not self.send_body(content, sent):
            return
        while extra > 0:
            block = FILLER[:min(extra, len(FILLER))]
            if not self.send_body(block, sent):
                return
            extra -= len(block)

    def endless(self, content, sent):
        self.send_response(200)
        self.send_header("Connection", "close")
        self.close_connection = True
        self.end_headers()
        if not self.send_body(content, sent):
            return
        while sent[0] < ENDLESS_CAP:
            if not self.send_body(FILLER, sent):
                return

    def drip(self, content, interval, sent):
        self.send_response(200)
        self.send_header("Content-Length", str(len(content)))
        self.end_headers()
        try:
            self.wfile.flush()
        except OSError:
            return
        for i in range(len(content)):
            time.sleep(interval)
            if not self.send_body(content[i:i + 1], sent):
                return


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--lifetime", type=float, default=300.0)
    args = parser.parse_args()
    server = Server(args.root, ("127.0.0.1", 0), Handler)
    return serve_for(server, args.lifetime)


if __name__ == "__main__":
    sys.exit(main())
