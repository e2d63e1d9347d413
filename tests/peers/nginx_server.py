#!/usr/bin/env python3
"""nginx on loopback as a static file server for the update tests.

Everything nginx writes (pid, error and access logs, temp paths) goes to a
work directory; nothing needs root or touches /etc or /var.

As a program:
  nginx_server.py --root DIR --dir WORKDIR
writes WORKDIR/nginx.conf for a free port on 127.0.0.1, prints "PORT <n>" and
then becomes nginx itself (one process, in the foreground), so the caller can
stop it with SIGTERM on the pid it started.

As a module: NginxServer(root, workdir) with start(), stop(), port, url(path),
requests() (the request paths of the access log, query strings dropped) and
settled() (waits until no client connection is left, so the log is complete).
"""
import argparse
import os
import shutil
import socket
import subprocess
import sys
import time
import urllib.request

NGINX = shutil.which("nginx") or "/usr/sbin/nginx"

CONFIG = """\
daemon off;
master_process off;
worker_processes 1;
pid {work}/nginx.pid;
error_log {work}/error.log warn;
events {{ worker_connections 256; }}
http {{
    access_log {work}/access.log;
    client_body_temp_path {work}/client_body;
    proxy_temp_path {work}/proxy;
    fastcgi_temp_path {work}/fastcgi;
    uwsgi_temp_path {work}/uwsgi;
    scgi_temp_path {work}/scgi;
    types {{ }}
    default_type application/octet-stream;
    sendfile on;
    keepalive_requests 100000;
    server {{
        listen 127.0.0.1:{port};
        root {root};
        location / {{ }}
        location = /.nginx_status {{ stub_status; access_log off; }}
    }}
}}
"""


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def write_config(root, work, port):
    os.makedirs(work, exist_ok=True)
    conf = os.path.join(work, "nginx.conf")
    with open(conf, "w") as f:
        f.write(CONFIG.format(work=os.path.abspath(work), root=os.path.abspath(root), port=port))
    return conf


def command(work, conf):
    return [NGINX, "-p", os.path.abspath(work), "-e", os.path.join(os.path.abspath(work), "error.log"),
            "-c", conf]


def wait_listening(port, proc=None, timeout=10.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if proc is not None and proc.poll() is not None:
            return False
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=0.2):
                return True
        except OSError:
            time.sleep(0.02)
    return False


class NginxServer:
    def __init__(self, root, work):
        self.root = str(root)
        self.work = str(work)
        self.port = None
        self.proc = None

    def start(self):
        for _ in range(5):  # the free port can be taken between the probe and nginx's bind
            self.port = free_port()
            conf = write_config(self.root, self.work, self.port)
            self.proc = subprocess.Popen(command(self.work, conf), stdin=subprocess.DEVNULL,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if wait_listening(self.port, self.proc):
                return self
            self.stop()
        raise RuntimeError("nginx did not start; see " + os.path.join(self.work, "error.log"))

    def stop(self):
        if self.proc is not None:
            if self.proc.poll() is None:
                self.proc.terminate()
                try:
                    self.proc.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    self.proc.kill()
                    self.proc.wait()
            self.proc = None

    def settled(self, timeout=10.0):
        """Waits until nginx holds no connection but the one asking: every request of a client
        that went away has then been finished and written to the access log. False on timeout."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                with urllib.request.urlopen(self.url(".nginx_status"), timeout=2) as reply:
                    status = reply.read().decode("ascii", "replace")
                if status.startswith("Active connections: 1 "):
                    return True
            except OSError:
                pass
            time.sleep(0.005)
        return False

    def url(self, path=""):
        return "http://127.0.0.1:%d/%s" % (self.port, path.lstrip("/"))

    def requests(self):
        """Request paths from the access log, in order, without the query string."""
        log = os.path.join(self.work, "access.log")
        if not os.path.exists(log):
            return []
        out = []
        with open(log, encoding="utf-8", errors="replace") as f:
            for line in f:
                q = line.find('"')
                if q < 0:
                    continue
                parts = line[q + 1:].split(" ")
                if len(parts) >= 2:
                    out.append(parts[1].split("?", 1)[0])
        return out

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--root", required=True)
    ap.add_argument("--dir", required=True)
    args = ap.parse_args()
    port = free_port()
    conf = write_config(args.root, args.dir, port)
    sys.stdout.write("PORT %d\n" % port)
    sys.stdout.flush()
    os.execv(NGINX, command(args.dir, conf))


if __name__ == "__main__":
    main()
