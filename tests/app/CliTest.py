"""End-to-end checks of the luahost executable: keygen, sign, run, api."""

import json
import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.error
import urllib.request
from pathlib import Path

LUAHOST = os.environ.get("LUAHOST")
ENTRY = "c347e2f1c99fe32d7eb6c7b4735facd2/64fea43893b845d96ac6cb974b3a5d23.lua"


def run(*args, timeout=60, **kw):
    return subprocess.run([LUAHOST, *args], capture_output=True, text=True, timeout=timeout, **kw)


class Serve:
    """`luahost serve DIR` on a free loopback port, until stop(); `port` once it listens."""

    def __init__(self, directory, *extra):
        self.process = subprocess.Popen([LUAHOST, "serve", str(directory), "--port", "0", *extra],
                                        stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()  # "serving DIR at http://127.0.0.1:PORT/"
        if "http://127.0.0.1:" not in line:
            self.stop()
            raise RuntimeError("luahost serve did not start: %r" % line)
        self.port = int(line.rsplit(":", 1)[1].strip().rstrip("/"))

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        self.process.wait(timeout=10)
        self.process.stdout.close()


class Cli(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = Path(self.tmp.name)
        self.key = self.dir / "key.pem"
        r = run("keygen", "--out", str(self.key))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.pk = r.stdout.strip()

    def tearDown(self):
        self.tmp.cleanup()

    def make_app(self, sources, settings=None, compile_chunks=False):
        src = self.dir / "src"
        for rel, text in sources.items():
            (src / rel).parent.mkdir(parents=True, exist_ok=True)
            (src / rel).write_text(text)
        app = self.dir / "app"
        args = ["sign", "--key", str(self.key)] + (["--compile"] if compile_chunks else [])
        r = run(*args, str(src), str(app))
        self.assertEqual(r.returncode, 0, r.stderr)
        cfg = {"pk": self.pk, "deviceId": "cli-device", "countryCode": "US"}
        cfg.update(settings or {})
        (app / "luahost.json").write_text(json.dumps(cfg))
        return app

    def game(self, entry_extra=""):
        return {
            "HotConfig.lua": "_h_c_ = {h='h', h_m='m', d='d'} _t_s_ = {isDebug=false}",
            ENTRY: "frames = 0\nfunction update_lua(dt) frames = frames + 1 "
            "if frames % 10 == 0 then print('frame ' .. frames) end end\n" + entry_extra,
        }

    def test_keygen_refuses_to_overwrite_and_key_is_private(self):
        self.assertEqual(len(self.pk), 200)
        self.assertEqual(self.key.stat().st_mode & 0o077, 0)
        r = run("keygen", "--out", str(self.key))
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("exists", r.stderr)

    def test_sign_maps_names_and_signs(self):
        app = self.make_app({"a/b.lua": "return 1", "notes.txt": "x"})
        data = (app / "a/b.lu").read_bytes()
        self.assertEqual(data[128:], b"return 1")
        self.assertFalse((app / "notes.txt").exists())

    def test_run_counts_frames_and_launches(self):
        for compiled in (False, True):
            with self.subTest(compiled=compiled):
                app = self.make_app(self.game("print('launch ' .. UtilsWaper.getLaunchCount())"),
                                    compile_chunks=compiled)
                data = self.dir / ("data-%d" % compiled)
                for launch in (1, 2):
                    r = run("run", str(app), "--no-update", "--data", str(data), "--frames", "30",
                            "--deterministic")
                    self.assertEqual(r.returncode, 0, r.stderr)
                    self.assertIn("launch %d" % launch, r.stdout)
                    self.assertIn("frame 20", r.stdout)
                    self.assertEqual((data / ".launch_count").read_text(), str(launch))

    def test_run_set_overrides_settings(self):
        app = self.make_app(self.game("print('device ' .. UtilsWaper.getDeviceID())"))
        r = run("run", str(app), "--no-update", "--data", str(self.dir / "d"), "--frames", "2",
                "--deterministic", "--set", "deviceId=from-cli")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("device from-cli", r.stdout)

    def test_log_level_and_format_tell_the_game_from_the_host(self):
        app = self.make_app(self.game())
        base = ["run", str(app), "--no-update", "--data", str(self.dir / "d"), "--frames", "30",
                "--deterministic"]
        info = run(*base)
        self.assertEqual(info.returncode, 0, info.stderr)
        prints = [line for line in info.stdout.splitlines() if line.startswith("frame ")]
        self.assertGreaterEqual(len(prints), 2)
        self.assertIn("走_h_", info.stdout)  # the host's own line
        quiet = run(*base, "--log-level", "quiet")
        self.assertEqual(quiet.stdout.splitlines(), prints)
        js = run(*base, "--log-format", "json")
        lines = [json.loads(line) for line in js.stdout.splitlines()]
        self.assertEqual([line["text"] for line in lines], info.stdout.splitlines())
        self.assertEqual([line["text"] for line in lines if line["source"] == "game"], prints)
        self.assertTrue(all(line["source"] == "host" and line["level"] == "info"
                            for line in lines if line["text"] not in prints))
        frames = [line["frame"] for line in lines]
        self.assertEqual(frames, sorted(frames))
        self.assertLess(frames[0], frames[-1])
        for option, value in (("--log-level", "loud"), ("--log-format", "xml")):
            r = run(*base, option, value)
            self.assertEqual(r.returncode, 1)
            self.assertIn(option, r.stderr)

    def test_deterministic_runs_finish_local_work_in_the_same_frames(self):
        # Bundle loads, a scene from a bundle and file-scheme requests, each asked for from the
        # completion of an earlier one. The big bundle and file are large enough that frames
        # that do not wait for their workers would run far ahead of them.
        blob = bytes((i * 2654435761 >> 13) & 0xFF for i in range(6 << 20))
        data_file = self.dir / "files" / "big.txt"
        data_file.parent.mkdir()
        data_file.write_bytes(blob.hex().encode()[: 6 << 20])
        (self.dir / "files" / "small.txt").write_text("small")
        marks = ("init", "blob", "panel", "missing", "big file", "small file", "no file", "scene")
        entry = """
done = {}
local function mark(what)
  done[#done + 1] = what .. "@" .. Engine.Time.frameCount
  if #done == %d then print("local work " .. table.concat(done, " ")) end
end
local files = "file://%s/"
function onInit()
  mark("init")
  ResourceWaper.Instantiate("big.ab", "blob", "onBlob")
  ResourceWaper.Instantiate("ui.ab", "Panel", "onPanel")
  ResourceWaper.PreLoadAB("missing.ab", "onMissing")
  XHttpWaper.request_get(files, "big.txt", "onBig", "onFileError")
end
function onBlob(asset) mark("blob") end
function onMissing() mark("missing") end
function onPanel()
  mark("panel")
  ResourceWaper.InstantiateScene("Arena", "Arena", "onScene")
end
function onScene() mark("scene") end
function onBig(text)
  mark("big file")
  XHttpWaper.request_get(files, "small.txt", "onSmall", "onFileError")
end
function onSmall(text)
  mark("small file")
  XHttpWaper.request_get(files, "none.txt", "onFileError", "onNoFile")
end
function onNoFile() mark("no file") end
function onFileError() mark("unexpected") end
ResourceWaper.init("android", "main.mfest", "onInit")
""" % (len(marks), (self.dir / "files").as_posix())
        app = self.make_app(self.game(entry))
        bundles = self.dir / "bundles"
        sources = {
            "big/bundle.json": '{"name": "big.ab"}',
            "base/bundle.json": '{"name": "base.ab"}',
            "base/note.txt": "base",
            "ui/bundle.json": '{"name": "ui.ab", "dependencies": ["base.ab"]}',
            "ui/Panel.prefab.json": '{"name": "Panel"}',
            "arena/bundle.json": '{"name": "arena.ab"}',
            "arena/Arena.scene.json": '{"objects": [{"name": "Floor"}]}',
        }
        for rel, text in sources.items():
            (bundles / rel).parent.mkdir(parents=True, exist_ok=True)
            (bundles / rel).write_text(text)
        (bundles / "big/blob.bytes").write_bytes(blob)
        r = run("pack", "--src", str(bundles), "--out", str(app / "android"))
        self.assertEqual(r.returncode, 0, r.stderr)

        seen = []
        for attempt in range(3):
            data = self.dir / ("data-%d" % attempt)
            r = run("run", str(app), "--no-update", "--data", str(data), "--frames", "300",
                    "--deterministic")
            self.assertEqual(r.returncode, 0, r.stderr)
            lines = [l for l in r.stdout.splitlines() if "local work " in l]
            self.assertEqual(len(lines), 1, r.stdout[-2000:])
            seen.append(lines[0][lines[0].index("local work "):])
        for what in marks:
            self.assertIn(what + "@", seen[0])
        self.assertEqual(seen[1], seen[0])
        self.assertEqual(seen[2], seen[0])

    def test_input_file_taps_reach_script_listeners(self):
        ui = """
local es = Engine.GameObject("EventSystem")
es:AddComponent(Engine.EventSystems.EventSystem)
local canvas = Engine.GameObject("Canvas")
canvas:AddComponent(Engine.UI.Canvas)
canvas:AddComponent(Engine.UI.GraphicRaycaster)
local go = Engine.GameObject("Start")
go.transform:SetParent(canvas.transform, false)
go:AddComponent(Engine.RectTransform).sizeDelta = Engine.Vector2(200, 80)
go:AddComponent(Engine.UI.Image)
local clicks = 0
go:AddComponent(Engine.UI.Button).onClick:AddListener(function()
  clicks = clicks + 1
  print('clicked ' .. clicks .. ' in frame ' .. Engine.Time.frameCount)
end)
local spaces = 0
local base_update = update_lua
function update_lua(dt)
  base_update(dt)
  if Engine.Input.GetKeyDown('space') then spaces = spaces + 1 print('space ' .. spaces) end
end
"""
        app = self.make_app(self.game(ui))
        taps = self.dir / "taps.jsonl"
        taps.write_text("\n".join([
            "# two taps on the button, one beside it, then the space key",
            '{"frame": 5, "kind": "tap", "position": [667, 375]}',
            '{"frame": 9, "kind": "tap", "pointer": 2, "position": [700, 400]}',
            '{"frame": 13, "kind": "tap", "position": [10, 10]}',
            '{"frame": 16, "kind": "keyDown", "key": "space"}',
            '{"frame": 17, "kind": "keyUp", "key": "space"}',
        ]) + "\n")
        outs = []
        for _ in range(2):
            r = run("run", str(app), "--no-update", "--data", str(self.dir / "d"), "--frames",
                    "20", "--deterministic", "--input", str(taps))
            self.assertEqual(r.returncode, 0, r.stderr)
            outs.append([l for l in r.stdout.splitlines() if l.startswith(("clicked", "space"))])
        self.assertEqual(outs[0], ["clicked 1 in frame 6", "clicked 2 in frame 10", "space 1"])
        self.assertEqual(outs[0], outs[1])

        taps.write_text('{"frame": 1, "kind": "tap"}\n{"frame": "x", "kind": "tap"}\n')
        r = run("run", str(app), "--no-update", "--data", str(self.dir / "d"), "--frames", "2",
                "--input", str(taps))
        self.assertEqual(r.returncode, 1)
        self.assertIn("line 2", r.stderr)
        self.assertEqual(len(r.stderr.strip().splitlines()), 1)

    def test_boot_failures_exit_non_zero_with_one_line(self):
        cases = {
            "bad pk": (self.game(), {"pk": "nope"}, '"pk"'),
            "no config": ({ENTRY: "x = 1"}, {}, "configuration"),
            "entry fails": ({"HotConfig.lua": "", ENTRY: "error('entry exploded')"}, {},
                            "entry exploded"),
        }
        for name, (sources, settings, needle) in cases.items():
            with self.subTest(name):
                self.tmp.cleanup()
                self.tmp = tempfile.TemporaryDirectory()
                self.dir = Path(self.tmp.name)
                self.key = self.dir / "key.pem"
                self.pk = run("keygen", "--out", str(self.key)).stdout.strip()
                app = self.make_app(sources, settings)
                r = run("run", str(app), "--no-update", "--data", str(self.dir / "d"), "--frames", "5",
                        "--deterministic")
                self.assertEqual(r.returncode, 1)
                last = r.stderr.strip().splitlines()[-1]
                self.assertTrue(last.startswith("luahost run: "), last)
                self.assertIn(needle, last)

    def test_sigterm_stops_in_order(self):
        app = self.make_app(self.game("print('entered')\n"
                                      "function onapplicationpause_lua(p) end"),
                            {"logDevices": ["cli-device"]})
        p = subprocess.Popen([LUAHOST, "run", str(app), "--no-update", "--data", str(self.dir / "d")],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        deadline = time.time() + 20
        seen = ""
        while time.time() < deadline and "frame 10" not in seen:
            line = p.stdout.readline()
            if not line:
                break
            seen += line
        p.send_signal(signal.SIGTERM)
        out, err = p.communicate(timeout=20)
        self.assertEqual(p.returncode, 0, err)
        self.assertIn("stop game", out)

    def test_bad_usage(self):
        for args in (["run"], ["run", "/nonexistent-dir"], ["frobnicate"],
                     ["run", str(self.dir), "--frames", "x"]):
            with self.subTest(args=args):
                self.assertNotEqual(run(*args).returncode, 0)
        self.assertEqual(run("--help").returncode, 0)
        for cmd in ("run", "keygen", "sign", "publish", "pack", "serve", "api",
                    "snapshot-update"):
            with self.subTest(cmd=cmd):
                r = run(cmd, "--help")
                self.assertEqual(r.returncode, 0)
                self.assertIn("usage: luahost " + cmd, r.stdout)
                self.assertEqual(r.stderr, "")
        # Help after a mistake goes with the mistake.
        r = run("keygen", "--bogus")
        self.assertEqual(r.returncode, 2)
        self.assertIn("usage: luahost keygen", r.stderr)
        self.assertEqual(r.stdout, "")

    def test_serve_logs_requests_and_refuses_a_busy_port(self):
        www = self.dir / "www"
        www.mkdir()
        (www / "hello.txt").write_text("hello")
        port_file = self.dir / "port"
        server = subprocess.Popen([LUAHOST, "serve", str(www), "--port", "0", "--port-file",
                                   str(port_file), "--log"], stdout=subprocess.PIPE, text=True)
        try:
            self.assertIn("serving", server.stdout.readline())
            port = int(port_file.read_text())
            for path, status in (("/hello.txt", 200), ("/missing", 404)):
                try:
                    urllib.request.urlopen("http://127.0.0.1:%d%s" % (port, path), timeout=10)
                except urllib.error.HTTPError:
                    pass
                self.assertEqual(server.stdout.readline().split()[:3],
                                 ["GET", path, str(status)])
            second = run("serve", str(www), "--port", str(port), timeout=10)
            self.assertEqual(second.returncode, 1)
            self.assertIn("cannot listen on 127.0.0.1:%d" % port, second.stderr)
            self.assertEqual(second.stdout, "")
        finally:
            server.send_signal(signal.SIGTERM)
            server.wait(timeout=10)
            server.stdout.close()

    def test_api_reference_lists_published_types(self):
        md = run("api").stdout
        self.assertIn("## Engine.GameObject", md)
        self.assertIn("UtilsWaper", md)
        for scene_type in ("Wraper.StandardEffectsWraper", "Wraper.LanguageInterface",
                           "CameraShake", "VignetteAndChromaticAberration"):
            self.assertIn("## " + scene_type + "\n", md)
        lua = run("api", "--format", "lua").stdout
        self.assertIn("---@class Engine.Vector3", lua)
        # Singleton accessors are static properties: fields of the type, never calls.
        self.assertIn("`PathFinder.PathManager.Instance: PathFinder.PathManager?`", md)
        self.assertIn("---@field Instance EzResourceManager?", lua)
        self.assertNotIn("function EzResourceManager.Instance(", lua)

    def test_readme_settings_table_is_the_schema(self):
        r = run("api", "--format", "settings")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("| `http.stallTimeout` | a number from 0.001 to 1000000 | `30` |", r.stdout)
        self.assertIn("| `ads.placements.*.fill` | true or false, or a non-empty list of them |",
                      r.stdout)
        readme = (Path(__file__).resolve().parents[2] / "README.md").read_text()
        begin = "<!-- settings table: luahost api --format settings -->\n"
        end = "<!-- end of settings table -->"
        self.assertIn(begin, readme)
        table = readme.split(begin, 1)[1].split(end, 1)[0]
        self.assertEqual(table, r.stdout, "regenerate the README's settings table")

    def test_api_check_finds_every_member_documented(self):
        r = run("api", "--check")
        self.assertEqual(r.returncode, 0, r.stdout)
        self.assertEqual(r.stdout, "")


if __name__ == "__main__":
    if not LUAHOST:
        sys.exit("set LUAHOST to the luahost executable")
    unittest.main(verbosity=2)
