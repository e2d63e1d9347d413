"""`luahost publish` end to end: the server layout, byte-identical republishing, failures."""

import hashlib
import os
import subprocess
import tempfile
import unittest
from pathlib import Path

LUAHOST = os.environ.get("LUAHOST")


def run(*args):
    return subprocess.run([LUAHOST, *args], capture_output=True, text=True, timeout=60)


def tree(root):
    """Every file below root with its bytes."""
    return {p.relative_to(root).as_posix(): p.read_bytes()
            for p in sorted(root.rglob("*")) if p.is_file()}


class Publish(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = Path(self.tmp.name)
        self.content = self.dir / "content"
        for rel, data in {"a/main.lu": b"\x00main", "b.txt": b"bee", "z/deep/x.bin": b"\xff" * 300,
                          "empty": b""}.items():
            (self.content / rel).parent.mkdir(parents=True, exist_ok=True)
            (self.content / rel).write_bytes(data)

    def tearDown(self):
        self.tmp.cleanup()

    def publish(self, out, *extra, app=None):
        args = ["publish", "--content", str(self.content), "--out", str(out), "--version", "7",
                "--min-version", "1.2.0.0", *extra]
        if app:
            args += ["--app", str(app)]
        return run(*args)

    def test_layout_and_same_content_publishes_the_same_bytes(self):
        r = self.publish(self.dir / "s1", "--visi-size", "2", "--visi-num", "3",
                         app=self.dir / "app1")
        self.assertEqual(r.returncode, 0, r.stderr)
        published = tree(self.dir / "s1")
        names = set(published)
        for rel, data in tree(self.content).items():
            self.assertIn(rel + hashlib.md5(data).hexdigest(), names)
            self.assertEqual(published[rel + hashlib.md5(data).hexdigest()], data)
        lists = [n for n in names if n.startswith("info/vjbin")]
        self.assertEqual(len(lists), 1)
        self.assertEqual(lists[0], "info/vjbin" + hashlib.md5(published[lists[0]]).hexdigest())
        self.assertIn("v4/m_v_d", names)
        self.assertEqual(len(names), 4 + 2)
        shipped = tree(self.dir / "app1")
        self.assertEqual(shipped, {"v4/m_v_d": published["v4/m_v_d"],
                                   "info/vjbin": published[lists[0]]})

        # Again, elsewhere and over the first output: the same bytes, file for file.
        time_passes = self.publish(self.dir / "s2", "--visi-size", "2", "--visi-num", "3",
                                   app=self.dir / "app2")
        self.assertEqual(time_passes.returncode, 0, time_passes.stderr)
        self.assertEqual(self.publish(self.dir / "s1", "--visi-size", "2", "--visi-num", "3",
                                      app=self.dir / "app1").returncode, 0)
        self.assertEqual(tree(self.dir / "s2"), published)
        self.assertEqual(tree(self.dir / "s1"), published)
        self.assertEqual(tree(self.dir / "app2"), shipped)

        # Other options change the manifest, not the files.
        self.assertEqual(self.publish(self.dir / "s3").returncode, 0)
        other = tree(self.dir / "s3")
        self.assertNotEqual(other["v4/m_v_d"], published["v4/m_v_d"])
        del other["v4/m_v_d"]
        self.assertEqual(other, {k: v for k, v in published.items() if k != "v4/m_v_d"})

    def test_failures_leave_the_server_as_it_was(self):
        self.assertEqual(self.publish(self.dir / "s").returncode, 0)
        before = tree(self.dir / "s")
        bad = [
            (["--min-version", "1.x"], 1),
            (["--version", "seven"], 2),
            (["--visi-num", "-1"], 2),
            (["--game", "a|b"], 1),
        ]
        for extra, code in bad:
            with self.subTest(extra=extra):
                r = self.publish(self.dir / "s", *extra)
                self.assertEqual(r.returncode, code, r.stdout)
                self.assertTrue(r.stderr.startswith("luahost publish: "), r.stderr)
                self.assertEqual(tree(self.dir / "s"), before)
        r = run("publish", "--content", str(self.dir / "missing"), "--out", str(self.dir / "s"),
                "--version", "8", "--min-version", "1")
        self.assertEqual(r.returncode, 1)
        self.assertEqual(tree(self.dir / "s"), before)
        # Missing required options: usage, exit 2; --help: exit 0.
        self.assertEqual(run("publish", "--content", str(self.content)).returncode, 2)
        h = run("publish", "--help")
        self.assertEqual(h.returncode, 0)
        for word in ("v4/m_v_d", "info/vjbin", "--min-version", "--app", "byte", "last"):
            self.assertIn(word, h.stdout)  # asked-for help is the output


if __name__ == "__main__":
    unittest.main()
