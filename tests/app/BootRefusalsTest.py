"""Hostile settings and directories stop `luahost run` with exit 1 and one line naming the
setting or path, never an abort."""

import json
import os
import subprocess
import tempfile
import unittest
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from GameApp import GameApp  # noqa: E402

LUAHOST = os.environ.get("LUAHOST")
NOBODY = 65534


def run(*args, env=None, user=None):
    return subprocess.run([LUAHOST, *args], capture_output=True, text=True, timeout=120,
                          env=env, user=user)


class BootRefusals(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = Path(self.tmp.name)
        os.chmod(self.dir, 0o755)  # the unprivileged runs below must reach the app
        self.env = dict(os.environ, XDG_DATA_HOME=str(self.dir / "xdg"))

    def tearDown(self):
        self.tmp.cleanup()

    def app(self, settings_text, name="app"):
        app = self.dir / name
        app.mkdir(exist_ok=True)
        (app / "luahost.json").write_text(settings_text)
        return app

    def assertRefused(self, r, needle):
        self.assertEqual(r.returncode, 1, r.stderr[-2000:])
        lines = r.stderr.strip().splitlines()
        self.assertEqual(len(lines), 1, r.stderr[-2000:])
        self.assertTrue(lines[0].startswith("luahost run: "), lines[0])
        self.assertIn(needle, lines[0])

    def test_settings_of_the_wrong_type_are_named(self):
        cases = [
            ({"appId": 5}, '"appId"'),
            ({"logDevices": "one"}, '"logDevices"'),
            ({"logDevices": ["a", 2]}, '"logDevices"'),
            ({"pk": {"k": 1}}, '"pk"'),
            ({"bundle": {"maxInflatedMiB": "big"}}, '"bundle.maxInflatedMiB"'),
            ({"bundle.maxInflatedMiB": 0}, '"bundle.maxInflatedMiB"'),
        ]
        for settings, needle in cases:
            with self.subTest(settings=settings):
                app = self.app(json.dumps(settings))
                self.assertRefused(run("run", str(app), "--frames", "1", env=self.env), needle)
        app = self.app("{}")
        self.assertRefused(run("run", str(app), "--frames", "1", "--set", "appId=7",
                               env=self.env), '"appId"')

    def test_a_module_that_fails_the_signature_check_says_which_file_key_and_command(self):
        game = GameApp(self, "print('entered')", {"deviceId": "sig-device", "countryCode": "US"})
        module = game.app / "HotConfig.lu"
        cases = [(b"short", " length less than 128!"),
                 (b"x" * 128 + b"return 1", " has invalid signature!")]
        for content, fixed in cases:
            with self.subTest(fixed=fixed):
                module.write_bytes(content)
                r = game.run(2)
                self.assertEqual(r.returncode, 1, r.stderr[-2000:])
                line = r.stderr.strip().splitlines()[-1]
                self.assertTrue(line.startswith("luahost run: boot failed: "), line)
                self.assertIn(str(module) + fixed, line)       # the fixed text, with the file
                self.assertIn('the setting "pk"', line)        # the key
                self.assertIn(str(game.app / "luahost.json"), line)
                self.assertIn("luahost sign --key KEY.pem SRC OUT", line)  # what to run
                self.assertNotIn("entered", r.stdout)

    def test_every_setting_is_checked_against_the_schema(self):
        # (settings file, --set overrides, the key the line names)
        cases = [
            ({}, ['http.stallTimeout="abc"'], '"http.stallTimeout"'),
            ({}, ["http.stallTimeout=abc"], '"http.stallTimeout"'),
            ({"screenWidth": 4294967297}, [], '"screenWidth"'),
            ({"screenWidth": "abc"}, [], '"screenWidth"'),
            ({}, ["screenHeight=0"], '"screenHeight"'),
            ({"screen": {"width": 1.5}}, [], '"screen.width"'),
            ({"ads": {"loadLatencyMs": "slow"}}, [], '"ads.loadLatencyMs"'),
            ({}, ["ads.loadLatencyMs=-1"], '"ads.loadLatencyMs"'),
            ({"ads": {"placements": {"rv": {"showLatencyMs": 86400001}}}}, [],
             '"ads.placements.rv.showLatencyMs"'),
            ({"ads": {"placements": {"rv": {"fill": [True, "no"]}}}}, [],
             '"ads.placements.rv.fill"'),
            ({"ads": {"placements": {"rv": {"fill": []}}}}, [], '"ads.placements.rv.fill"'),
            ({"taptap": {"anti": [{"code": "x"}]}}, [], '"taptap.anti[0].code"'),
            ({"taptap": {"anti": {"code": 1}}}, [], '"taptap.anti"'),
            ({"hotupdate.manifestRetryDelay": 0.5}, [], '"hotupdate.manifestRetryDelay"'),
            ({"socket": {"queueBytes": 0}}, [], '"socket.queueBytes"'),
            ({"socket": 5}, [], '"socket"'),
            ({"gameCenter": {"latencyMs": True}}, [], '"gameCenter.latencyMs"'),
            ({"taptap": {"scenario": 3}}, [], '"taptap.scenario"'),
        ]
        for settings, overrides, needle in cases:
            with self.subTest(settings=settings, overrides=overrides):
                app = self.app(json.dumps(settings))
                sets = [a for o in overrides for a in ("--set", o)]
                self.assertRefused(run("run", str(app), "--frames", "1", *sets, env=self.env),
                                   needle)

    def test_app_id_is_one_plain_name(self):
        outside = self.dir / "outside"
        for app_id in ["../outside", str(outside), "", "a/b", "..", "."]:
            with self.subTest(app_id=app_id):
                app = self.app(json.dumps({"appId": app_id}))
                self.assertRefused(run("run", str(app), "--frames", "1", env=self.env),
                                   '"appId"')
                self.assertFalse(outside.exists())
                self.assertFalse((self.dir / "xdg").exists())

    def test_directories_that_loop_or_forbid_are_named(self):
        app = self.app("{}")
        loop = self.dir / "loop"
        os.symlink(self.dir / "loop2", loop)
        os.symlink(loop, self.dir / "loop2")
        self.assertRefused(run("run", str(loop), "--frames", "1", env=self.env), str(loop))
        self.assertRefused(run("run", str(app), "--data", str(loop), "--frames", "1",
                               env=self.env), str(loop))

        # Directories this user may not write into, or not even look into.
        closed = self.dir / "closed"
        closed.mkdir()
        inner = closed / "data"
        inner.mkdir()
        shut = self.dir / "shut"
        shut.mkdir()
        as_root = os.geteuid() == 0
        for data, parent_mode, needle in [(shut, 0o555, "is not writable"),
                                          (inner, 0o000, "cannot create the writable")]:
            with self.subTest(data=data.name):
                os.chmod(data if data == shut else closed, parent_mode)
                try:
                    r = run("run", str(app), "--data", str(data), "--frames", "1", env=self.env,
                            user=NOBODY if as_root else None)
                finally:
                    os.chmod(data if data == shut else closed, 0o755)
                self.assertRefused(r, str(data))
                self.assertIn(needle, r.stderr)

    def test_settings_nested_too_deep_are_refused(self):
        deep = "[" * 200000 + "]" * 200000
        app = self.app('{"x": %s}' % deep)
        self.assertRefused(run("run", str(app), "--frames", "1", env=self.env),
                           "nested deeper than 256 levels")
        app = self.app("{}")
        deep = "[" * 60000 + "]" * 60000  # within the size of one argument
        self.assertRefused(run("run", str(app), "--frames", "1", "--set", "x=" + deep,
                               env=self.env), "--set x")


if __name__ == "__main__":
    unittest.main()
