"""A signed game run by `luahost run` on the desktop stand-ins: it loads and shows a rewarded
video, logs in and schedules a notification; checked through its output and the trace file."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

LUAHOST = os.environ.get("LUAHOST")
ENTRY = "c347e2f1c99fe32d7eb6c7b4735facd2/64fea43893b845d96ac6cb974b3a5d23.lua"

GAME = r"""
G = {}
function G.loaded(id)
  print('video loaded ' .. id)
  XToponWaper.showVideo(id, 'after_level_3', 'G.reward', 'G.closed', 'G.click')
end
function G.failed(id, code) print('video failed ' .. id .. ' ' .. code) end
function G.reward(id) print('reward ' .. id) end
function G.click(id) print('click ' .. id) end
function G.closed(id, isReward) print('video closed ' .. id .. ' ' .. tostring(isReward)) adDone = true end

XToponWaper.initXAd('')
XToponWaper.loadVideo('rv_main', 'G.loaded', 'G.failed')
XTapTapWaper.initLogin()
XTapTapWaper.login(function(openid, unionid, name)
  print('logged in ' .. openid .. ' ' .. unionid .. ' ' .. name)
  XPushWaper.SendNotification(7, 3600000, 'Energy', 'Your energy is full')
  loginDone = true
end)

local quitting = false
function update_lua(dt)
  if adDone and loginDone and not quitting then
    quitting = true
    print('platform run done')
    Engine.Application.Quit()
  end
end
"""

# Every stand-in with its default latencies; each answer prints the frame it reached the game in.
CLOCK_GAME = r"""
G = {}
local function at(what) print(what .. ' @' .. Engine.Time.frameCount) end
function G.loaded(id)
  at('loaded ' .. id)
  XToponWaper.showVideo(id, 'default', 'G.reward', 'G.closed', 'G.click')
end
function G.failed(id, code) at('failed ' .. id .. ' ' .. code) failDone = true end
function G.reward(id) at('reward ' .. id) end
function G.click(id) at('click ' .. id) end
function G.closed(id, isReward)
  at('closed ' .. id)
  XToponWaper.loadVideo('rv_empty', 'G.loaded', 'G.failed')
end
function onBoard(json) at('board ' .. json) boardDone = true end

at('start')
XToponWaper.initXAd('')
XToponWaper.loadVideo('rv_main', 'G.loaded', 'G.failed')
XTapTapWaper.initLogin()
XTapTapWaper.login(function(openid, unionid, name)
  at('logged in ' .. openid)
  XPushWaper.SendNotification(7, 3600000, 'Energy', 'Your energy is full')
  XGameCenterWaper.doGameCenter('score', 'weekly', 120, '')
  XGameCenterWaper.doGameCenter('leaderboard', 'weekly', 0, 'onBoard')
end)

function update_lua(dt)
  if failDone and boardDone and not quitting then
    quitting = true
    at('platform run done')
    Engine.Application.Quit()
  end
end
"""


def run(*args, timeout=120):
    return subprocess.run([LUAHOST, *args], capture_output=True, text=True, timeout=timeout)


class PlatformRun(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = Path(self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    def test_rewarded_video_login_and_notification_reach_the_trace(self):
        key = self.dir / "key.pem"
        r = run("keygen", "--out", str(key))
        self.assertEqual(r.returncode, 0, r.stderr)
        pk = r.stdout.strip()
        src = self.dir / "src"
        for rel, text in {"HotConfig.lua": "_h_c_ = {} _t_s_ = {isDebug=false}",
                          ENTRY: GAME}.items():
            (src / rel).parent.mkdir(parents=True, exist_ok=True)
            (src / rel).write_text(text)
        app = self.dir / "app"
        r = run("sign", "--key", str(key), str(src), str(app))
        self.assertEqual(r.returncode, 0, r.stderr)
        settings = {
            "pk": pk, "deviceId": "platform-device", "countryCode": "US",
            "platformTrace": "ci_trace.jsonl",
            "ads": {"loadLatencyMs": 20, "showLatencyMs": 50},
            "taptap": {"cachedLogin": False, "login": "success", "latencyMs": 20,
                       "profile": {"openid": "oid-1", "unionid": "uid-1", "name": "Ann"}},
        }
        (app / "luahost.json").write_text(json.dumps(settings))
        data = self.dir / "data"
        # No frame limit: the game quits once both flows are over.
        r = run("run", str(app), "--no-update", "--data", str(data))
        self.assertEqual(r.returncode, 0, r.stderr)
        out = r.stdout
        for line in ("video loaded rv_main", "reward rv_main", "video closed rv_main false",
                     "logged in oid-1 uid-1 Ann", "platform run done"):
            self.assertIn(line, out)
        self.assertLess(out.index("video loaded rv_main"), out.index("reward rv_main"))

        lines = [json.loads(l) for l in (data / "ci_trace.jsonl").read_text().splitlines()]
        for l in lines:
            self.assertTrue({"time", "frame", "sdk", "call"} <= l.keys(), l)
        calls = [(l["sdk"], l["call"]) for l in lines]
        show = next(l for l in lines if l["call"] == "showAd")
        self.assertEqual(show["placement"], "rv_main")
        self.assertEqual(show["extra"], {"Scenario": "after_level_3"})
        self.assertTrue(show["ready"])
        self.assertLess(calls.index(("ads", "loadVideoAd")), calls.index(("ads", "showAd")))
        self.assertIn(("taptap", "Login"), calls)
        scheduled = next(l for l in lines if l["sdk"] == "notifications")
        self.assertEqual(scheduled["call"], "schedule")
        self.assertEqual(scheduled["id"], 7)
        # The fire time is on the game clock: an hour after the frame that scheduled it.
        self.assertAlmostEqual(scheduled["fireTime"], scheduled["time"] + 3600, delta=1)

    def make_app(self, game, settings):
        key = self.dir / "key.pem"
        r = run("keygen", "--out", str(key))
        self.assertEqual(r.returncode, 0, r.stderr)
        src = self.dir / "src"
        for rel, text in {"HotConfig.lua": "_h_c_ = {} _t_s_ = {isDebug=false}",
                          ENTRY: game}.items():
            (src / rel).parent.mkdir(parents=True, exist_ok=True)
            (src / rel).write_text(text)
        app = self.dir / "app"
        r2 = run("sign", "--key", str(key), str(src), str(app))
        self.assertEqual(r2.returncode, 0, r2.stderr)
        (app / "luahost.json").write_text(json.dumps({"pk": r.stdout.strip(), **settings}))
        return app

    def test_deterministic_runs_hand_every_answer_over_at_the_same_frame(self):
        app = self.make_app(CLOCK_GAME, {
            "deviceId": "platform-device", "countryCode": "US", "platformTrace": "trace.jsonl",
            "ads": {"placements": {"rv_empty": {"fill": False, "errorCode": 3002}}},
            "gameCenter": {"leaderboards": {"weekly": [{"userId": "p2", "value": 900}]}},
        })
        outs, traces = [], []
        for _ in range(3):
            data = self.dir / "data"
            shutil.rmtree(data, ignore_errors=True)
            r = run("run", str(app), "--no-update", "--data", str(data), "--deterministic",
                    "--frames", "600")
            self.assertEqual(r.returncode, 0, r.stderr)
            outs.append(r.stdout)
            traces.append((data / "trace.jsonl").read_bytes())
        self.assertEqual(outs[1], outs[0])
        self.assertEqual(outs[2], outs[0])
        self.assertEqual(traces[1], traces[0])
        self.assertEqual(traces[2], traces[0])

        def frame(what):
            line = next(l for l in outs[0].splitlines() if l.startswith(what + " @"))
            return int(line.rsplit("@", 1)[1])

        start = frame("start")
        # 300 ms loads and 200 ms login tasks are 9 and 6 frames at 30 fps; the video plays
        # 1000 ms (30 frames), its reward and close come one frame apart.
        self.assertEqual(frame("loaded rv_main") - start, 9)
        self.assertEqual(frame("reward rv_main") - frame("loaded rv_main"), 30)
        self.assertEqual(frame("closed rv_main") - frame("reward rv_main"), 1)
        self.assertEqual(frame("failed rv_empty 3002") - frame("closed rv_main"), 9)
        # The entry module runs before the callback queue's turn, so the login starts in the
        # same frame; then the token (none cached), the login and the profile take 6 each.
        self.assertEqual(frame("logged in desktop-openid") - start, 3 * 6)
        board = next(l for l in outs[0].splitlines() if l.startswith("board "))
        self.assertIn('"PlayerID":"p2"', board)
        self.assertEqual(frame(board.rsplit(" @", 1)[0]) - frame("logged in desktop-openid"), 3)
        self.assertIn("platform run done", outs[0])
        calls = [json.loads(l)["call"] for l in traces[0].decode().splitlines()]
        for call in ("loadVideoAd", "showAd", "Login", "schedule", "reportScore"):
            self.assertIn(call, calls)

    def test_each_run_starts_its_trace_with_a_run_line_naming_its_scenarios(self):
        app = self.make_app("XTDWaper.logTD('boot', nil) XJWaper.logAjEvent()", {
            "platformTrace": "trace.jsonl", "scenario": "smoke",
            "ads": {"scenario": "no fill", "fill": False},
        })
        data = self.dir / "data"
        for extra in ((), ("--deterministic",)):
            r = run("run", str(app), "--no-update", "--data", str(data), "--frames", "3", *extra)
            self.assertEqual(r.returncode, 0, r.stderr)
        lines = [json.loads(l) for l in (data / "trace.jsonl").read_text().splitlines()]
        runs = [i for i, l in enumerate(lines) if l["call"] == "run"]
        self.assertEqual(len(runs), 2)
        self.assertEqual(runs[0], 0)
        for i, deterministic in zip(runs, (False, True)):
            self.assertEqual(lines[i]["sdk"], "host")
            self.assertEqual(lines[i]["deterministic"], deterministic)
            self.assertEqual(lines[i]["scenarios"], {"app": "smoke", "ads": "no fill"})
        # Each run's analytics events follow its own run line.
        for start, end in ((runs[0], runs[1]), (runs[1], len(lines))):
            calls = [l["call"] for l in lines[start + 1:end] if l["sdk"] == "analytics"]
            self.assertEqual(calls, ["logTD", "logAjEvent"])

    def test_api_lists_every_platform_type_with_its_description(self):
        md = run("api").stdout
        for name in ("XToponWaper", "XTapTapWaper", "XMiWaper", "XVivoWaper", "XGameCenterWaper",
                     "XGoogleGameWaper", "XTDWaper", "XPushWaper", "XJWaper"):
            with self.subTest(name):
                self.assertIn("## " + name + "\n", md)
                after = md.split("## " + name + "\n", 1)[1].lstrip("\n")
                self.assertFalse(after.startswith("#"), "no description under " + name)
        self.assertIn("loadVideo", md)
        self.assertIn("SendNotification", md)


if __name__ == "__main__":
    if not LUAHOST:
        sys.exit("set LUAHOST to the luahost executable")
    unittest.main(verbosity=2)
