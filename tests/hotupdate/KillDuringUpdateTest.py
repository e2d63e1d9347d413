#!/usr/bin/env python3
"""A host killed with SIGKILL at random moments of a 500-file update, twenty times, then
left to finish, against nginx on loopback.

Checked at every kill and at the end:
  - every file the local list names is on disk with the listed digest (shipped files may be
    in the packaged directory), except that between two checkpoints a listed old file may
    already have been replaced by its new content: the list then still names the old digest,
    and the next run fetches that file again (never the other way round: an entry with the
    new digest always has the new file behind it);
  - every file under a name of the remote list is either its old or its new content, never a
    part of one;
  - no file that the local list named at a kill is requested again afterwards (nginx's access
    log);
and at the end the run reports UpdateOk, every remote file is on disk with its digest, the
local list names them all, and the update marker is gone.

The publisher is UPDATE_HOST publish CONTENT SERVER VERSION [APP] (the test driver of this
folder). The host is LUAHOST (`luahost run` on a signed app whose configuration module points
at the nginx server; done when the entry module has run) when that binary has the update
screen, otherwise the driver itself (--app --data --url, exiting 0 on UpdateOk).
"""
import hashlib
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "peers"))
from nginx_server import NginxServer  # noqa: E402

HOST = os.environ.get("UPDATE_HOST")
LUAHOST = os.environ.get("LUAHOST")
ENTRY = "c347e2f1c99fe32d7eb6c7b4735facd2/64fea43893b845d96ac6cb974b3a5d23.lua"


def luahost_updates():
    """True when LUAHOST runs the update screen (its run command knows --no-update)."""
    if not LUAHOST or not os.path.exists(LUAHOST):
        return False
    r = subprocess.run([LUAHOST, "run", "--help"], capture_output=True, text=True, timeout=30)
    return "--no-update" in (r.stdout + r.stderr)
FILES = 500
KILLS = 20
SEED = int(os.environ.get("KILL_SEED", str(int(time.time()))))


def decode(text):
    return bytes(int(p) for p in text.split(" ")).decode("ascii") if text else ""


def md5(data):
    return hashlib.md5(data).hexdigest()


def read_list(path):
    if not path.exists():
        return None
    return json.loads(decode(path.read_text()))["version_list"]


class KillDuringUpdate(unittest.TestCase):
    def setUp(self):
        self.assertTrue(HOST, "UPDATE_HOST is not set")
        self.tmp = tempfile.TemporaryDirectory()
        d = Path(self.tmp.name)
        self.app, self.data, self.root = d / "app", d / "data", d / "root"
        self.server = self.root / "android"
        for p in (self.app, self.data, self.server):
            p.mkdir(parents=True)
        rnd = random.Random(SEED)
        v1, v2 = d / "v1", d / "v2"
        self.old, self.new = {}, {}
        for i in range(FILES):
            name = "res/%02d/f%03d.ab" % (i % 17, i)
            self.old[name] = bytes(rnd.getrandbits(8) for _ in range(64))
            self.new[name] = bytes(rnd.getrandbits(8) for _ in range(rnd.randint(512, 6144)))
        for tree, files in ((v1, self.old), (v2, self.new)):
            for name, data in files.items():
                (tree / name).parent.mkdir(parents=True, exist_ok=True)
                (tree / name).write_bytes(data)
        # Version 1 ships with the application (its files in the packaged directory).
        self.nginx = NginxServer(self.root, d / "nginx").start()
        self.real = luahost_updates()
        if self.real:
            self.sign_app(d)
            self.server = self.root / "game" / "android_res"
            self.server.mkdir(parents=True)
        self.publish(v1, 1, self.app)
        for name, data in self.old.items():
            (self.app / name).parent.mkdir(parents=True, exist_ok=True)
            (self.app / name).write_bytes(data)
        self.publish(v2, 2)

    def sign_app(self, d):
        """A signed app whose configuration module names the nginx server."""
        key = d / "key.pem"
        r = subprocess.run([LUAHOST, "keygen", "--out", str(key)], capture_output=True, text=True,
                           timeout=60)
        self.assertEqual(r.returncode, 0, r.stderr)
        pk = r.stdout.strip()
        src = d / "src"
        host = "127.0.0.1:%d" % self.nginx.port
        sources = {
            "HotConfig.lua": "_h_c_ = {h='%s', h_m='%s', d='game'} _t_s_ = {isDebug=false}"
                             % (host, host),
            ENTRY: "print('ENTERED ' .. UtilsWaper.getMVDVersion())",
        }
        for rel, text in sources.items():
            (src / rel).parent.mkdir(parents=True, exist_ok=True)
            (src / rel).write_text(text)
        self.app.rmdir()
        r = subprocess.run([LUAHOST, "sign", "--key", str(key), str(src), str(self.app)],
                           capture_output=True, text=True, timeout=60)
        self.assertEqual(r.returncode, 0, r.stderr)
        (self.app / "luahost.json").write_text(json.dumps(
            {"pk": pk, "deviceId": "kill-test",
             "countryCode": "US", "version": "1.0.0"}))

    def tearDown(self):
        self.nginx.stop()
        self.tmp.cleanup()

    def publish(self, content, version, app=None):
        args = [HOST, "publish", str(content), str(self.server), str(version)]
        if app:
            args.append(str(app))
        r = subprocess.run(args, capture_output=True, text=True, timeout=60)
        self.assertEqual(r.returncode, 0, r.stderr)

    def host(self, out=subprocess.DEVNULL):
        if self.real:
            return subprocess.Popen([LUAHOST, "run", str(self.app), "--data", str(self.data)],
                                    stdin=subprocess.DEVNULL, stdout=out,
                                    stderr=subprocess.DEVNULL, text=True)
        return subprocess.Popen([HOST, "--app", str(self.app), "--data", str(self.data),
                                 "--url", self.nginx.url("android/"), "--fps", "30"],
                                stdin=subprocess.DEVNULL, stdout=out,
                                stderr=subprocess.DEVNULL, text=True)

    def finish(self):
        """The last run, left alone: True when the update completed."""
        if not self.real:
            return self.host().wait(timeout=180) == 0
        proc = self.host(subprocess.PIPE)
        deadline = time.monotonic() + 180
        entered = False
        while time.monotonic() < deadline:
            line = proc.stdout.readline()
            if not line:
                break
            if line.startswith("ENTERED "):
                entered = line.split()[1] == "2"
                break
        proc.terminate()
        proc.wait(timeout=30)
        proc.stdout.close()
        return entered

    def file_requests(self):
        out = []
        base = "/" + str(self.server.relative_to(self.root)) + "/"
        for path in self.nginx.requests():
            if not path.startswith(base):
                continue
            rel = path[len(base):]
            if rel != "v4/m_v_d" and not rel.startswith("info/vjbin"):
                out.append(rel[:-32])  # the name without its digest
        return out

    def updated(self):
        """True once the writable manifest is the new version's: the update is complete."""
        manifest = self.data / "v4/m_v_d"
        try:
            return decode(manifest.read_text()).split("|")[1] == "2"
        except (OSError, IndexError, ValueError):
            return False

    def check_state(self, where, final=False):
        """The local list names only whole files; no listed name holds a part of a file."""
        listed = read_list(self.data / "info/vjbin") or []
        for e in listed:
            on_disk = self.data / e["n"]
            if not on_disk.exists():
                on_disk = self.app / e["n"]
            self.assertTrue(on_disk.exists(), "%s: %s listed, not on disk" % (where, e["n"]))
            digest = md5(on_disk.read_bytes())
            if digest != e["m"] and not final:
                # Replaced since the last checkpoint: the old entry is stale, not wrong.
                self.assertEqual(e["m"], md5(self.old[e["n"]]), "%s: %s" % (where, e["n"]))
                self.assertEqual(digest, md5(self.new[e["n"]]), "%s: %s" % (where, e["n"]))
                self.stale += 1
                continue
            self.assertEqual(digest, e["m"], "%s: %s" % (where, e["n"]))
        for name in self.new:
            p = self.data / name
            if p.exists():
                self.assertIn(p.read_bytes(), (self.old[name], self.new[name]),
                              "%s: %s is a part of a file" % (where, name))
        new_digests = {n: md5(b) for n, b in self.new.items()}
        return {e["n"] for e in listed if new_digests.get(e["n"]) == e["m"]}

    def test_killed_twenty_times_then_finishes(self):
        rnd = random.Random(SEED + 1)
        recorded = set()      # names recorded with their new digest before some kill
        forbidden_from = {}   # name -> position in the access log after which it must not appear
        figures = []
        self.stale = 0
        deadline = time.monotonic() + 240
        for k in range(KILLS):
            self.assertLess(time.monotonic(), deadline, "kill loop ran out of time")
            # A random moment of the downloads: every other kill after a random number of file
            # requests of this run plus a random part of a frame; the others a few ms after a
            # checkpoint of the local list, where a list ahead of the disk would show.
            before = len(self.file_requests())
            target = before + rnd.randint(3, 35)
            listed = self.data / "info/vjbin"
            stamp = listed.stat().st_mtime_ns if listed.exists() else 0
            after_checkpoint = k % 2 == 1
            proc = self.host()
            # The update driver exits once the update is done; luahost enters the game and
            # stays, so a run that completes the update counts as ended too.
            while proc.poll() is None and not self.updated():
                if after_checkpoint:
                    if listed.exists() and listed.stat().st_mtime_ns != stamp:
                        break
                elif len(self.file_requests()) >= target:
                    break
                time.sleep(0.001)
                self.assertLess(time.monotonic(), deadline, "the host made no progress")
            time.sleep(rnd.uniform(0, 0.012) if after_checkpoint else rnd.uniform(0, 0.04))
            ended = proc.poll() is not None or self.updated()
            if proc.poll() is None:
                proc.send_signal(signal.SIGKILL)
            proc.wait(timeout=30)
            # nginx logs a broken transfer once it notices the connection went.
            self.assertTrue(self.nginx.settled(), "nginx kept the killed host's connections")
            now = self.check_state("after kill %d" % (k + 1))
            self.assertTrue(recorded <= now, "a recorded file was dropped from the list")
            position = len(self.file_requests())
            for name in now - recorded:
                forbidden_from[name] = position
            figures.append((k + 1, len(now), position))
            recorded = now
            if ended:
                break
        self.assertTrue(self.finish(), "the final run did not complete the update")

        self.check_state("at the end", final=True)
        requests = self.file_requests()
        for i, name in enumerate(requests):
            if name in forbidden_from:
                self.assertLess(i, forbidden_from[name], "%s fetched again after it was recorded" % name)
        listed = {e["n"]: e["m"] for e in read_list(self.data / "info/vjbin")}
        for name, data in self.new.items():
            self.assertEqual(md5((self.data / name).read_bytes()), md5(data), name)
            self.assertEqual(listed.get(name), md5(data), name)
        self.assertFalse((self.data / "_updating_tag").exists())
        self.assertEqual(decode((self.data / "v4/m_v_d").read_text()).split("|")[1], "2")

        extra = len(requests) - FILES
        print("\nhost: %s" % ("luahost run" if self.real else "update driver"))
        print("seed %d: %d kills; recorded after each kill: %s" % (
            SEED, len(figures), " ".join(str(f[1]) for f in figures)))
        print("stale old entries seen at kills (file already new, fetched again next run): %d"
              % self.stale)
        print("file requests %d for %d files: %d fetched again (written or in flight at a kill, "
              "not yet recorded); recorded files fetched again: 0" % (len(requests), FILES, extra))


if __name__ == "__main__":
    unittest.main(verbosity=2)
