"""The README's "your first game" walkthrough stays true: its commands are the lines of
examples/first-game/walkthrough.sh, which this test runs on a copy of the example, and the run
prints and draws what the README says."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from CliTest import LUAHOST  # noqa: E402
from SnapshotRunTest import read_png  # noqa: E402

REPO = Path(__file__).resolve().parents[2]
EXAMPLE = REPO / "examples" / "first-game"
PANEL = (51, 102, 230)


def commands(text):
    """The command lines of a shell text: comments, blank lines and the shell's own setup
    dropped, continuation lines joined."""
    out = []
    for line in re.sub(r"\\\n\s*", " ", text).splitlines():
        line = line.strip()
        if line and not line.startswith("#") and not line.startswith("set -"):
            out.append(line)
    return out


class FirstGame(unittest.TestCase):
    def test_the_readme_walkthrough_runs_as_written(self):
        readme = (REPO / "README.md").read_text()
        block = readme.split("<!-- first-game:", 1)[1].split("```sh\n", 1)[1].split("```", 1)[0]
        script = (EXAMPLE / "walkthrough.sh").read_text()
        self.assertEqual(commands(block), commands(script))

        with tempfile.TemporaryDirectory() as tmp:
            work = Path(tmp) / "first-game"
            shutil.copytree(EXAMPLE, work, ignore=shutil.ignore_patterns(
                "app", "shots", "game-key.*"))
            bin_dir = Path(tmp) / "bin"
            bin_dir.mkdir()
            (bin_dir / "luahost").symlink_to(LUAHOST)
            env = dict(os.environ, PATH=f"{bin_dir}:{os.environ['PATH']}",
                       XDG_DATA_HOME=str(Path(tmp) / "xdg"))
            r = subprocess.run(["bash", "walkthrough.sh"], cwd=work, env=env,
                               capture_output=True, text=True, timeout=300)
            self.assertEqual(r.returncode, 0, r.stderr[-3000:])
            self.assertIn("tapped at frame 11", r.stdout)
            self.assertIn("panel moved at frame 27", r.stdout)

            def panel_at(picture, x, y=275):
                _, _, rows = read_png(picture)
                return tuple(rows[y][x * 4:x * 4 + 3]) == PANEL
            before, after = work / "shots" / "frame-000005.png", work / "shots" / "frame-000040.png"
            self.assertTrue(panel_at(before, 267) and not panel_at(before, 1067))
            self.assertTrue(panel_at(after, 1067) and not panel_at(after, 267))


if __name__ == "__main__":
    unittest.main()
