"""A swarm sharded over a real one-node Slurm cluster: a 4-task job array of 25 bots each,
against a loopback game server, merged by `luahost swarm-report`."""

import json
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "peers"))
from CliTest import LUAHOST, run  # noqa: E402
from GameApp import GameApp  # noqa: E402
from SwarmTest import BOT, BotServer  # noqa: E402
import slurm_cluster  # noqa: E402

SBATCH = Path(__file__).resolve().parents[2] / "examples" / "swarm" / "swarm.sbatch"


class SwarmOnSlurm(unittest.TestCase):
    def test_a_job_array_runs_every_shard_and_the_reports_merge(self):
        why = slurm_cluster.why_not()
        if why:
            print("skipped: no Slurm cluster can run here: " + why, file=sys.stderr)
            self.skipTest(why)
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        d = Path(tmp.name)
        cluster = slurm_cluster.SlurmCluster(d / "slurm", cpus=8)
        self.addCleanup(cluster.stop)
        cluster.start()
        server = BotServer(self, d / "ids.txt")
        game = GameApp(self, BOT % server.port, {})
        out = d / "out"
        env = dict(cluster.env, APP=str(game.app), BOTS="100", OUT=str(out),
                   LUAHOST=os.path.abspath(LUAHOST), RUN_OPTS="--no-update --frames 600")
        r = subprocess.run([slurm_cluster.which("sbatch"), "--wait", "--array=0-3",
                            "--cpus-per-task=2", "--output=%s/task-%%a.log" % d, str(SBATCH)],
                           capture_output=True, text=True, env=env, timeout=900)
        tasks = "".join(p.read_text()[-1500:] for p in sorted(d.glob("task-*.log")))
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr + tasks + cluster.logs())
        reports = sorted(out.glob("report-*.json"))
        self.assertEqual(len(reports), 4)
        for k, path in enumerate(reports):
            shard = json.loads(path.read_text())
            self.assertEqual(shard["shards"], ["%d/4" % k])
            self.assertEqual(len(shard["results"]), 25)
        merged, junit = d / "merged.json", d / "merged.xml"
        r = run("swarm-report", "--out", str(merged), "--junit", str(junit), *map(str, reports))
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        totals = json.loads(merged.read_text())["totals"]
        self.assertEqual((totals["bots"], totals["failed"], totals["missing"]), (100, 0, []))
        self.assertEqual(sorted(set(server.seen())), ["bot-%04d" % i for i in range(100)])


if __name__ == "__main__":
    # ctest reports exit 77 as skipped (SKIP_RETURN_CODE), never as passed.
    if slurm_cluster.why_not():
        print("skipped: no Slurm cluster can run here: " + slurm_cluster.why_not())
        sys.exit(77)
    unittest.main()
