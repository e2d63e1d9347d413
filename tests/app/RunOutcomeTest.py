"""How `luahost run` ends, as a CI job sees it: the exit status of every way a run can end,
the line that says why, the --stats report, and the warnings about what a run would ignore."""

import json
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from CliTest import ENTRY, LUAHOST, run  # noqa: E402

# Counts the game's frames and prints each count; `at(n)` runs the case's code at count n.
GAME = ("count = 0\n"
        "local hooks = {}\n"
        "function at(n, fn) hooks[n] = fn end\n"
        "function update_lua(dt)\n"
        "  count = count + 1\n"
        "  print('count ' .. count)\n"
        "  if hooks[count] then hooks[count]() end\n"
        "end\n")


def counts(stdout):
    return [int(l.split()[1]) for l in stdout.splitlines() if l.startswith("count ")]


def closed_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class RunOutcome(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.root = Path(cls.tmp.name)
        cls.key = cls.root / "key.pem"
        r = run("keygen", "--out", str(cls.key))
        assert r.returncode == 0, r.stderr
        cls.pk = r.stdout.strip()

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def setUp(self):
        self.dir = Path(tempfile.mkdtemp(dir=self.root))

    def make_app(self, entry_extra="", settings=None, server="h", name="app"):
        """A signed app whose update server is `server` (host:port)."""
        src = self.dir / (name + "-src")
        content = self.dir / (name + "-content")
        files = {
            "HotConfig.lua": "_h_c_ = {h='%s', h_m='%s', d='game'} _t_s_ = {isDebug=false}"
            % (server, server),
            ENTRY: GAME + entry_extra,
        }
        for rel, text in files.items():
            (src / rel).parent.mkdir(parents=True, exist_ok=True)
            (src / rel).write_text(text)
        r = run("sign", "--key", str(self.key), str(src), str(content))
        self.assertEqual(r.returncode, 0, r.stderr)
        app = self.dir / name
        shutil.copytree(content, app)
        cfg = {"pk": self.pk, "deviceId": "outcome-device", "countryCode": "US",
               "appVersion": "1.0.0", "bundleVersionCode": "1"}
        cfg.update(settings or {})
        (app / "luahost.json").write_text(json.dumps(cfg))
        return app

    def launch(self, app, *args, timeout=90):
        return run("run", str(app), "--data", str(self.dir / "data"), *args, timeout=timeout)

    def assertEnded(self, r, code, needle):
        self.assertEqual(r.returncode, code, r.stderr[-3000:])
        if needle is None:
            return
        last = [l for l in r.stderr.splitlines() if l.startswith("luahost run: ")]
        self.assertTrue(last, r.stderr[-3000:])
        self.assertIn(needle, last[-1])

    def test_exit_status_of_each_ending_without_an_update(self):
        cases = [
            # (what, entry code, options, status, line, last frame count or None)
            ("frames ran out", "", ["--frames", "10"], 0, None, None),
            ("usage", "", ["--no-such-option"], 2, "unknown option --no-such-option", None),
            ("entry module fails, no --frames", "error('no game here')", [], 1,
             "the entry module failed", None),
            ("script error, stopped", "at(5, function() error('boom at five') end)",
             ["--fail-on-script-error"], 3, "boom at five", 5),
            ("script error in a callback the host calls later",
             "at(4, function() UtilsWaper.readFileString('.launch_count', 'no_such_global') end)",
             ["--fail-on-script-error"], 3, "--fail-on-script-error", None),
            ("script error, not asked to stop", "at(5, function() error('boom') end)",
             ["--frames", "12"], 0, None, 11),
            ("script chooses the code", "at(3, function() Engine.Application.Quit(7) end)", [],
             7, "a script quit with exit code 7", 3),
            ("the host's quit call with a code", "at(3, function() UtilsWaper.QuitApplication(9) end)",
             [], 9, "exit code 9", 3),
            ("quit without a code", "at(3, function() Engine.Application.Quit() end)",
             ["--frames", "50"], 0, None, 3),
            ("a code out of range is a script error",
             "at(3, function() Engine.Application.Quit(300) end)", ["--fail-on-script-error"], 3,
             "0 to 255", 3),
            ("until the game is entered", "", ["--until-game"], 0, None, None),
        ]
        for what, code, options, status, needle, last in cases:
            with self.subTest(what):
                self.setUp()
                app = self.make_app(code)
                r = self.launch(app, "--no-update", "--deterministic", *options)
                self.assertEnded(r, status, needle)
                if last is not None:
                    self.assertEqual(counts(r.stdout)[-1], last, r.stdout[-2000:])

    def test_timeout_stops_in_order(self):
        app = self.make_app()
        r = self.launch(app, "--no-update", "--timeout", "1.5")
        self.assertEnded(r, 4, "--timeout: the wall-clock limit of 1.5 s ran out after")
        self.assertTrue(counts(r.stdout), r.stdout[-2000:])  # frames ran until then
        self.assertIn("--timeout SECONDS", run("run", "--help").stdout)
        # A frame that never ends cannot stop in order; the limit still ends the run.
        stuck = self.make_app("at(3, function() while true do end end)", name="stuck")
        r = self.launch(stuck, "--no-update", "--timeout", "1")
        self.assertEnded(r, 4, "the frame did not end; stopped at once")
        for bad in ("0", "-1", "soon", "nan"):
            self.assertEnded(self.launch(app, "--no-update", "--timeout", bad), 1,
                             "--timeout takes a positive number of seconds")

    def test_update_that_cannot_reach_its_server(self):
        app = self.make_app(server="127.0.0.1:%d" % closed_port())
        for options in ([], ["--until-game"]):
            with self.subTest(options=options):
                r = self.launch(app, "--frames", "45", *options)
                self.assertEnded(r, 5, "the update could not reach its server in 45 frames: "
                                 "waited for http://127.0.0.1:")
                self.assertIn("/game/android_res/v4/m_v_d", r.stderr)
                self.assertNotIn("count 1", r.stdout)

    def test_endings_after_an_update(self):
        # A server with the shipped content's own version: the update finds nothing to do and
        # enters the game.
        www = self.dir / "www"
        port_file = self.dir / "port"
        server = subprocess.Popen([LUAHOST, "serve", str(www), "--port", "0",
                                   "--port-file", str(port_file)], stdout=subprocess.DEVNULL)

        def stop():
            server.send_signal(signal.SIGTERM)
            server.wait(timeout=10)
        self.addCleanup(stop)
        www.mkdir()
        for _ in range(200):
            if port_file.exists() and port_file.read_text().strip():
                break
            time.sleep(0.05)
        port = int(port_file.read_text())
        for i, (what, code, minimum, options, status, needle) in enumerate([
            ("entry module fails at once", "error('broken after the update')", "1.0.0.0", [], 1,
             "the entry module failed"),
            ("update-only step", "", "1.0.0.0", ["--until-game"], 0, None),
            ("update-only step, server in maintenance", "", "100",
             ["--until-game", "--frames", "60"], 5,
             "the game was not entered in 60 frames: the update stopped at its dialog"),
        ]):
            with self.subTest(what):
                name = "app-%d" % i
                app = self.make_app(code, server="127.0.0.1:%d" % port, name=name)
                shutil.rmtree(www / "game", ignore_errors=True)
                r = run("publish", "--content", str(self.dir / (name + "-content")), "--out",
                        str(www / "game" / "android_res"), "--version", "1", "--min-version",
                        minimum, "--app", str(app))
                self.assertEqual(r.returncode, 0, r.stderr)
                # Without --frames the run must end by itself.
                r = run("run", str(app), "--data", str(self.dir / ("data-" + name)), *options,
                        timeout=90)
                self.assertEnded(r, status, needle)
                self.assertEqual("走lu。。。。。" in r.stdout, status != 5, r.stdout[-2000:])

    def test_stats_report(self):
        app = self.make_app("at(3, function() error('first') end)\n"
                            "at(6, function() Engine.Application.Quit(7) end)")
        stats = self.dir / "stats.json"
        for options, expect in [
            (["--deterministic"], {"exitCode": 7, "reason": "a script quit with exit code 7",
                                   "scriptErrors": 1, "lateFrames": 0, "fps": 30}),
            (["--deterministic", "--fail-on-script-error"],
             {"exitCode": 3, "scriptErrors": 1, "fps": 30}),
            (["--fps", "60", "--frames", "4"], {"exitCode": 0, "reason": "", "frames": 4,
                                               "fps": 60}),
            (["--frames", "x"], {"exitCode": 1, "frames": 0}),
        ]:
            with self.subTest(options=options):
                stats.unlink(missing_ok=True)
                r = self.launch(app, "--no-update", "--stats", str(stats), *options)
                report = json.loads(stats.read_text())
                self.assertEqual(sorted(report), sorted([
                    "frames", "lateFrames", "longestFrameMs", "peakRssKiB", "scriptErrors",
                    "exitCode", "reason", "wallSeconds", "fps"]))
                for key, value in expect.items():
                    self.assertEqual(report[key], value, (key, report))
                self.assertEqual(report["exitCode"], r.returncode)
                self.assertGreater(report["peakRssKiB"], 1000)
                self.assertGreaterEqual(report["wallSeconds"], 0)
                if report["frames"] > 0:
                    self.assertGreater(report["longestFrameMs"], 0)
                if report["exitCode"] == 3:
                    self.assertIn("first", report["reason"])

    def test_warnings_name_what_is_ignored(self):
        app = self.make_app(settings={
            "ads": {"placments": {"rv": {"fill": False}}, "placements": {"rv": {"fill": True}}},
            "taptap": {"anti": [{"code": 500, "on": "startup"}]},
            "bundle.maxInflatedMiB": 64,
        })
        r = self.launch(app, "--no-update", "--deterministic", "--frames", "5",
                        "--set", "http.stalTimeout=5", "--set", "socket.queueBytes=100000",
                        "--snapshot", str(self.dir / "shots"), "--snapshot-at", "3,100,200")
        self.assertEqual(r.returncode, 0, r.stderr[-3000:])
        warnings = [l for l in r.stderr.splitlines() if l.startswith("luahost run: warning: ")]
        self.assertEqual(warnings, [
            'luahost run: warning: luahost.json: unknown setting "ads.placments" '
            '(nearest known key: "ads.placements"); ignored',
            'luahost run: warning: --set: unknown setting "http.stalTimeout" '
            '(nearest known key: "http.stallTimeout"); ignored',
            "luahost run: warning: --snapshot-at 100, 200 are past --frames 5: no picture of them",
        ])
        self.assertEqual(sorted(p.name for p in (self.dir / "shots").iterdir()),
                         ["frame-000003.png"])

        # Thousands of stray keys: a screenful of lines, then how many more.
        app = self.make_app(settings={"stray%05d" % i: i for i in range(5000)}, name="stray")
        r = self.launch(app, "--no-update", "--deterministic", "--frames", "1")
        self.assertEqual(r.returncode, 0, r.stderr[-3000:])
        warnings = [l for l in r.stderr.splitlines() if l.startswith("luahost run: warning: ")]
        self.assertEqual(len(warnings), 21)
        self.assertEqual(warnings[0],
                         'luahost run: warning: luahost.json: unknown setting "stray00000"; ignored')
        self.assertEqual(warnings[-1], "luahost run: warning: luahost.json: 4980 more unknown "
                         "settings; ignored")

    def test_platform_trace_never_follows_a_link(self):
        app = self.make_app("at(2, function() UtilsWaper.getCountryCode() end)",
                            settings={"platformTrace": "trace.jsonl"})
        data = self.dir / "data"
        data.mkdir()
        outside = self.dir / "outside.txt"
        outside.write_text("keep\n")
        (data / "trace.jsonl").symlink_to(outside)
        r = self.launch(app, "--no-update", "--deterministic", "--frames", "5")
        self.assertEqual(r.returncode, 0, r.stderr[-3000:])
        self.assertEqual(outside.read_text(), "keep\n")
        self.assertEqual(r.stderr.count("is a symbolic link; nothing is traced"), 1, r.stderr)
        (data / "trace.jsonl").unlink()
        r = self.launch(app, "--no-update", "--deterministic", "--frames", "5")
        self.assertIn('"sdk":"activity"', (data / "trace.jsonl").read_text())


if __name__ == "__main__":
    unittest.main()
