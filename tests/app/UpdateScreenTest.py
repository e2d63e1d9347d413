"""The update screen of `luahost run` against a loopback update server (`luahost serve`):
plain lines without a terminal, live drawing in a terminal (tmux), Enter on the dialog,
and --no-update."""

import json
import os
import queue
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import unittest
import uuid
from pathlib import Path

LUAHOST = os.environ.get("LUAHOST")
PKG = "c347e2f1c99fe32d7eb6c7b4735facd2"
ENTRY = PKG + "/64fea43893b845d96ac6cb974b3a5d23.lua"
# The entry reports the content it runs: the installed version and a module updates change.
ENTRY_SOURCE = (
    "local news = require '" + PKG + ".news'\n"
    "print('content ' .. UtilsWaper.getMVDVersion() .. ': ' .. news)\n"
)


def run(*args, timeout=60, **kw):
    return subprocess.run([LUAHOST, *args], capture_output=True, text=True, timeout=timeout, **kw)


class Output:
    """Lines of a running process, read on a thread."""

    def __init__(self, stream):
        self.lines = []
        self._q = queue.Queue()
        threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        for line in stream:
            self._q.put(line.rstrip("\n"))

    def _drain(self):
        while True:
            try:
                self.lines.append(self._q.get_nowait())
            except queue.Empty:
                return

    def wait_for(self, text, count=1, timeout=20):
        deadline = time.time() + timeout
        while time.time() < deadline:
            self._drain()
            if sum(1 for l in self.lines if l == text) >= count:
                return True
            time.sleep(0.05)
        return False


class UpdateScreen(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.root = Path(cls.tmp.name)
        cls.www = cls.root / "www"
        cls.www.mkdir()
        cls.key = cls.root / "key.pem"
        r = run("keygen", "--out", str(cls.key))
        assert r.returncode == 0, r.stderr
        cls.pk = r.stdout.strip()
        port_file = cls.root / "port"
        cls.server = subprocess.Popen([LUAHOST, "serve", str(cls.www), "--port", "0",
                                       "--port-file", str(port_file)],
                                      stdout=subprocess.DEVNULL)
        for _ in range(100):
            if port_file.exists() and port_file.read_text().strip():
                break
            time.sleep(0.05)
        cls.port = int(port_file.read_text())

    @classmethod
    def tearDownClass(cls):
        cls.server.send_signal(signal.SIGTERM)
        cls.server.wait(timeout=10)
        cls.tmp.cleanup()

    def setUp(self):
        self.dir = Path(tempfile.mkdtemp(dir=self.root))
        self.name = self.id().rsplit(".", 1)[-1]
        self.data = self.dir / "data"

    # An app shipping content version 1, and version 2 (a changed module, a new file) on the
    # server under this test's own path; `min_version` and `game` shape the server's manifest.
    def make_app(self, min_version="1.0.0.0", game="velto", settings=None):
        src = self.dir / "src"
        files = {
            "HotConfig.lua": "_h_c_ = {h='127.0.0.1:%d', h_m='127.0.0.1:%d', d='%s', "
            "u='https://store.example/luahost-test'} _t_s_ = {isDebug=false}"
            % (self.port, self.port, self.name),
            ENTRY: ENTRY_SOURCE,
            PKG + "/news.lua": "return 'shipped'",
        }
        for rel, text in files.items():
            (src / rel).parent.mkdir(parents=True, exist_ok=True)
            (src / rel).write_text(text)
        content1 = self.dir / "content1"
        self.assertEqual(run("sign", "--key", str(self.key), str(src), str(content1)).returncode, 0)
        app = self.dir / "app"
        shutil.copytree(content1, app)
        cfg = {"pk": self.pk, "appVersion": "1.0.0", "bundleVersionCode": "1"}
        cfg.update(settings or {})
        (app / "luahost.json").write_text(json.dumps(cfg))
        r = run("publish", "--content", str(content1), "--out", str(self.dir / "v1"),
                "--version", "1", "--min-version", "1.0.0.0", "--app", str(app))
        self.assertEqual(r.returncode, 0, r.stderr)

        src2 = self.dir / "src2"
        (src2 / PKG).mkdir(parents=True)
        (src2 / PKG / "news.lua").write_text("return 'updated'")
        content2 = self.dir / "content2"
        shutil.copytree(content1, content2)
        self.assertEqual(run("sign", "--key", str(self.key), str(src2), str(content2)).returncode,
                         0)
        (content2 / "extra.txt").write_text("new in version 2")
        r = run("publish", "--content", str(content2),
                "--out", str(self.www / self.name / "android_res"), "--version", "2",
                "--min-version", min_version, "--game", game)
        self.assertEqual(r.returncode, 0, r.stderr)
        return app

    def screen_lines(self, stdout):
        return [l for l in stdout.splitlines()
                if l.split(":", 1)[0] in ("version", "status", "progress", "detail", "dialog")]

    def test_update_then_nothing_to_download_as_plain_lines(self):
        app = self.make_app()
        r = run("run", str(app), "--data", str(self.data), "--frames", "90")
        self.assertEqual(r.returncode, 0, r.stderr)
        lines = self.screen_lines(r.stdout)
        self.assertEqual(lines[0], "version: V 1.0.0.1")
        self.assertIn("status: Checking game version", lines)
        self.assertEqual(lines[-2:], ["status: Update complete. Launching game.",
                                      "detail: Initializing..."])
        self.assertIn("content 2: updated", r.stdout.splitlines())
        self.assertEqual((self.data / "extra.txt").read_text(), "new in version 2")
        # Two files of a few bytes: no bar, no progress line.
        self.assertFalse([l for l in lines if l.startswith("progress") or "Updating" in l], lines)

        again = run("run", str(app), "--data", str(self.data), "--frames", "30")
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertIn("不更。。。", again.stdout.splitlines())
        self.assertEqual(self.screen_lines(again.stdout),
                         ["version: V 1.0.0.1", "status: Checking game version",
                          "status: Update complete. Launching game.", "detail: Initializing..."])
        self.assertIn("content 2: updated", again.stdout.splitlines())

    def test_no_update_enters_the_shipped_content_at_once(self):
        app = self.make_app()
        r = run("run", str(app), "--no-update", "--data", str(self.data), "--frames", "3")
        self.assertEqual(r.returncode, 0, r.stderr)
        # The shipped module runs; the content version is only read by an update run.
        self.assertIn("content 0: shipped", r.stdout.splitlines())
        self.assertEqual(self.screen_lines(r.stdout), [])
        self.assertFalse((self.data / "extra.txt").exists())
        self.assertIn("development option", run("run", "--help").stdout)

    def run_until_dialog(self, app, dialog, settings_args=()):
        p = subprocess.Popen([LUAHOST, "run", str(app), "--data", str(self.data), *settings_args],
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True)
        def stop():
            if p.poll() is None:
                p.kill()
            p.wait()
            p.stdin.close()
            p.stdout.close()
        self.addCleanup(stop)
        out = Output(p.stdout)
        self.assertTrue(out.wait_for(dialog), out.lines)
        return p, out

    def test_dialogs_and_their_one_action(self):
        cases = [
            # (min version, game, settings, dialog line, status, what Enter does)
            ("100", "velto", (), "dialog: Maintenance break. Please wait... [OK]",
             "status: Maintenance break. Please wait...", "reload"),
            ("100", "velto", ("--set", "systemLanguage=ChineseSimplified"),
             "dialog: 维护中，请等待 [OK]", "status: 维护中，请等待", "reload"),
            ("1.0.0.0", "veltox", (), "dialog: Please check your internet connection. [OK]",
             "status: Please check your internet connection.", "reload"),
            ("9.0.0.0", "velto", ("--set", "systemLanguage=Japanese"),
             "dialog: タップして最新バージョンをダウンロード v9.0.0.0 [OK]",
             "status: ゲームクライアントを最新バージョンにアップデートしてください", "store"),
        ]
        for min_version, game, settings, dialog, status, action in cases:
            with self.subTest(dialog=dialog):
                self.setUp()
                app = self.make_app(min_version=min_version, game=game)
                p, out = self.run_until_dialog(app, dialog, settings)
                self.assertIn(status, out.lines)
                self.assertNotIn("content 2: updated", out.lines)
                p.stdin.write("\n")
                p.stdin.flush()
                if action == "reload":
                    # The update scene loads once and boots again: a new screen, a new dialog.
                    self.assertTrue(out.wait_for(dialog, count=2), out.lines)
                    self.assertEqual(out.lines.count("点击"), 1)
                    self.assertEqual(out.lines.count("走_h_"), 2)
                else:
                    self.assertTrue(out.wait_for(
                        "open in the browser or store: https://store.example/luahost-test"))
                    self.assertNotIn("点击", out.lines)
                    self.assertEqual(out.lines.count("走_h_"), 1)
                p.send_signal(signal.SIGTERM)
                self.assertEqual(p.wait(timeout=20), 0)

    def test_enter_then_end_of_input_in_one_read_still_presses(self):
        # As with `(sleep 2; echo) | luahost run APP`: the line and the end of input arrive
        # together, between two looks at standard input.
        app = self.make_app(min_version="100")
        dialog = "dialog: Maintenance break. Please wait... [OK]"
        p, out = self.run_until_dialog(app, dialog)
        os.write(p.stdin.fileno(), b"\n")
        p.stdin.close()
        self.assertTrue(out.wait_for(dialog, count=2), out.lines)
        self.assertEqual(out.lines.count("点击"), 1)
        p.send_signal(signal.SIGTERM)
        self.assertEqual(p.wait(timeout=20), 0)

    @unittest.skipUnless(shutil.which("tmux"), "tmux is not installed")
    def test_terminal_draws_in_place_and_enter_presses_the_button(self):
        app = self.make_app(min_version="100")
        sock = "luahost-test-" + uuid.uuid4().hex[:8]
        tmux = ["tmux", "-L", sock]
        cmd = "%s run %s --data %s --set systemLanguage=ChineseTraditional; sleep 60" % (
            LUAHOST, app, self.data)
        subprocess.run(tmux + ["new-session", "-d", "-s", "u", "-x", "160", "-y", "50", cmd],
                       check=True)
        self.addCleanup(lambda: subprocess.run(tmux + ["kill-server"], capture_output=True))

        def pane():
            return subprocess.run(tmux + ["capture-pane", "-p", "-t", "u"], capture_output=True,
                                  text=True).stdout

        def wait(pred, timeout=20):
            deadline = time.time() + timeout
            while time.time() < deadline:
                text = pane()
                if pred(text):
                    return text
                time.sleep(0.1)
            self.fail("pane never matched:\n" + pane())

        screen = wait(lambda t: "[ OK ]" in t)
        self.assertIn("  維護中，請稍候", screen.splitlines())  # the status line
        self.assertIn("  ┌ 維護中，請稍候", screen.splitlines())  # the dialog
        self.assertIn("V 1.0.0.1", screen)
        subprocess.run(tmux + ["send-keys", "-t", "u", "Enter"], check=True)
        # Reloaded and booted again; the log goes above the screen, drawn once, in place.
        screen = wait(lambda t: t.count("走_h_") == 2 and "[ OK ]" in t)
        self.assertEqual(screen.count("点击"), 1)
        self.assertEqual(screen.count("[ OK ]"), 1)
        self.assertEqual(screen.count("V 1.0.0.1"), 1)
        lines = [l for l in screen.splitlines() if l.strip()]
        self.assertTrue(lines[-1].startswith("  └ [ OK ]"), lines)


if __name__ == "__main__":
    unittest.main()
