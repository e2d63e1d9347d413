"""`luahost swarm` and `luahost swarm-report` on one machine: bots that play against a real
loopback game server, per-bot settings and input files, shards and their merged report."""

import json
import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "peers"))
from CliTest import run  # noqa: E402
from GameApp import GameApp  # noqa: E402

PEERS = Path(__file__).resolve().parent.parent / "peers"

# A bot connects, sends its device id as packet 200 and stops when greeted.
BOT = """
sock = XSocketWaper.createXSocket()
sock:set_listener(function(id) sock:send(200, UtilsWaper.getDeviceID()) end,
                  function(id) end, function(id) print('socket error') end)
sock:set_on_receive(function(msg, err, body)
  if msg == 201 then print('greeted ' .. body) Engine.Application.Quit() end
end)
sock:asyc_connection('127.0.0.1', %d)
"""


class BotServer:
    def __init__(self, test, ids):
        self.ids = ids
        self.proc = subprocess.Popen([sys.executable, str(PEERS / "bot_server.py"), str(ids)],
                                     stdout=subprocess.PIPE, text=True)
        test.addCleanup(self.stop)
        line = self.proc.stdout.readline()
        test.assertTrue(line.startswith("PORT "), line)
        self.port = int(line.split()[1])

    def stop(self):
        self.proc.kill()
        self.proc.wait()
        self.proc.stdout.close()

    def seen(self):
        return self.ids.read_text().split() if self.ids.exists() else []


def swarm(*args, timeout=240):
    return run("swarm", *args, timeout=timeout)


class Swarm(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)
        self.dir = Path(self.tmp.name)
        self.server = BotServer(self, self.dir / "ids.txt")
        self.game = GameApp(self, BOT % self.server.port, {})

    def bots_run(self, *args):
        # Paced, not deterministic: a bot waits for a real server's answer.
        return ["--", "--no-update", "--frames", "600", *args]

    def test_bots_play_against_a_server_each_with_its_own_device_and_directory(self):
        root = self.dir / "bots"
        report, junit = self.dir / "report.json", self.dir / "junit.xml"
        r = swarm(str(self.game.app), "--bots", "12", "--parallel", "4", "--data-root",
                  str(root), "--report", str(report), "--junit", str(junit),
                  "--each-set", "level={i}", *self.bots_run())
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        names = ["bot-%04d" % i for i in range(12)]
        self.assertEqual(sorted(self.server.seen()), names)
        data = json.loads(report.read_text())
        self.assertEqual([b["bot"] for b in data["results"]], names)
        self.assertTrue(all(b["exitCode"] == 0 and b["passed"] for b in data["results"]))
        self.assertTrue(all(b["peakRssKiB"] > 0 and b["wallSeconds"] > 0
                            for b in data["results"]))
        self.assertEqual((data["totals"]["bots"], data["totals"]["failed"]), (12, 0))
        wall = data["totals"]["wallSeconds"]
        self.assertLessEqual(wall["min"], wall["p50"])
        self.assertLessEqual(wall["p50"], wall["max"])
        for name in names:
            self.assertTrue((root / name).is_dir())
            self.assertIn("greeted hello " + name, (root / "logs" / (name + ".out")).read_text())
        suite = ET.parse(junit).getroot().find("testsuite")
        self.assertEqual((suite.get("tests"), suite.get("failures")), ("12", "0"))
        self.assertIn("12 bots, 12 passed, 0 failed", r.stdout)

    def test_a_failing_bot_fails_the_swarm_with_its_reason(self):
        inputs = self.dir / "inputs"
        inputs.mkdir()
        for i in range(3):
            (inputs / ("%d.jsonl" % i)).write_text("")
        report, junit = self.dir / "report.json", self.dir / "junit.xml"
        r = swarm(str(self.game.app), "--bots", "4", "--data-root", str(self.dir / "bots"),
                  "--each-input", str(inputs / "{i}.jsonl"), "--report", str(report),
                  "--junit", str(junit), *self.bots_run())
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        results = json.loads(report.read_text())["results"]
        self.assertEqual([b["passed"] for b in results], [True, True, True, False])
        self.assertEqual(results[3]["exitCode"], 1)
        self.assertIn("3.jsonl", results[3]["reason"])
        failures = ET.parse(junit).getroot().findall(".//failure")
        self.assertEqual(len(failures), 1)
        self.assertIn("3.jsonl", failures[0].get("message"))

    def test_shards_run_their_share_and_merge_into_one_report(self):
        reports = []
        for k in range(2):
            reports.append(self.dir / ("shard-%d.json" % k))
            r = swarm(str(self.game.app), "--bots", "5", "--shard", "%d/2" % k,
                      "--data-root", str(self.dir / "bots"), "--report", str(reports[-1]),
                      *self.bots_run())
            self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        shard1 = json.loads(reports[1].read_text())
        self.assertEqual([b["index"] for b in shard1["results"]], [1, 3])
        merged, junit = self.dir / "merged.json", self.dir / "merged.xml"
        r = run("swarm-report", "--out", str(merged), "--junit", str(junit), *map(str, reports))
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        data = json.loads(merged.read_text())
        self.assertEqual([b["index"] for b in data["results"]], [0, 1, 2, 3, 4])
        self.assertEqual(sorted(self.server.seen()), ["bot-%04d" % i for i in range(5)])
        self.assertEqual(ET.parse(junit).getroot().find("testsuite").get("tests"), "5")

        # A shard that never reported, and a shard given twice.
        r = run("swarm-report", "--out", str(merged), str(reports[0]))
        self.assertEqual(r.returncode, 1)
        self.assertEqual(json.loads(merged.read_text())["totals"]["missing"], [1, 3])
        r = run("swarm-report", "--out", str(merged), str(reports[0]), str(reports[0]))
        self.assertEqual(r.returncode, 2)
        self.assertIn("in two reports", r.stderr)

    def test_usage_errors_name_the_option(self):
        app = str(self.game.app)
        cases = [
            (["--bots", "0"], "--bots"),
            (["--bots", "3", "--shard", "2/2"], "--shard"),
            (["--bots", "3", "--parallel", "x"], "--parallel"),
            (["--bots", "3", "--", "--data", "d"], "--data"),
            (["--bots", "3", "--", "--snapshot", "shots"], "{bot}"),
        ]
        for args, named in cases:
            with self.subTest(args=args):
                r = swarm(app, *args)
                self.assertEqual(r.returncode, 2)
                self.assertIn(named, r.stderr.splitlines()[0])
        r = swarm("--help")
        self.assertEqual(r.returncode, 0)
        self.assertIn("--each-set", r.stdout)


if __name__ == "__main__":
    unittest.main()
