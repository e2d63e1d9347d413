"""Three `luahost run --deterministic` runs of one game against loopback peers: a hot update
from `luahost serve`, script HTTP requests to a slow peer (one of them timing out), a game
server that answers each request late, and the platform stand-ins (an ad that fills and one that
does not, a login, a game-center report, a notification), with a bundle sound played at each
reply. Stdout, the platform trace, the pictures and the recording are the same byte for
byte."""

import json
import struct
import wave
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from CliTest import ENTRY, Serve, run

PKG = ENTRY.split("/")[0]
PEERS = Path(__file__).resolve().parent.parent / "peers"

# Every line the game prints carries the frame it was printed in.
GAME = """
local news = require '%(pkg)s.news'
local function say(text) print('F' .. Engine.Time.frameCount .. ' ' .. text) end
say('content ' .. UtilsWaper.getMVDVersion() .. ': ' .. news)
function onText(text) say('http ' .. text) end
function onErr(status, text) say('http error ' .. status .. ' ' .. text) end
XHttpWaper.request_get('%(http)s', '/delay-head?ms=120', 'onText', 'onErr')
XHttpWaper.request_post('%(http)s', '/delay-head?ms=3000', 'onText', 'onErr', 'x')
XHttpWaper.request_get('%(http)s', '/target/abc', 'onText', 'onErr')
local s = XSocketWaper.createXSocket()
s:set_listener(function() say('conn') s:send(10, 'ping') end,
               function() say('close') end, function() say('socket error') end)
s:set_on_receive(function(msg, err, body)
  say('recv ' .. msg .. ' ' .. body)
  if beep then beep:Play() end
  if msg < 15 then s:send(msg + 1, body .. '!') end
end)
s:asyc_connection('127.0.0.1', %(game)d)
function on_beep(go) beep = go:GetComponent(Engine.AudioSource) end
function on_bundles() ResourceWaper.Instantiate('sfx.ab', 'Beep', 'on_beep') end
ResourceWaper.init('android', 'game.mfest', 'on_bundles')

G = {}
function G.loaded(id)
  say('ad loaded ' .. id)
  XToponWaper.showVideo(id, 'default', 'G.reward', 'G.closed', 'G.click')
end
function G.failed(id, code) say('ad failed ' .. id .. ' ' .. code) end
function G.reward(id) say('reward ' .. id) end
function G.click(id) say('click ' .. id) end
function G.closed(id, isReward)
  say('ad closed ' .. id)
  XToponWaper.loadVideo('rv_empty', 'G.loaded', 'G.failed')
end
XToponWaper.initXAd('')
XToponWaper.loadVideo('rv_main', 'G.loaded', 'G.failed')
XTapTapWaper.initLogin()
XTapTapWaper.login(function(openid)
  say('logged in ' .. openid)
  XPushWaper.SendNotification(7, 3600000, 'Energy', 'Your energy is full')
  XGameCenterWaper.doGameCenter('score', 'weekly', 120, '')
end)
"""


def wait_port(process, prefix="PORT "):
    line = process.stdout.readline()
    if not line.startswith(prefix):
        raise RuntimeError("peer did not start: %r" % line)
    return int(line[len(prefix):])


class DeterministicRun(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.root = Path(cls.tmp.name)
        cls.www = cls.root / "www"
        cls.www.mkdir()
        cls.server = Serve(cls.www)
        cls.update_port = cls.server.port
        cls.peers = [subprocess.Popen(argv, stdout=subprocess.PIPE, text=True) for argv in (
            [sys.executable, str(PEERS / "game_server.py"), "reply", "60"],
            [sys.executable, str(PEERS / "http_peer.py")])]
        cls.game_port = wait_port(cls.peers[0])
        cls.http_port = wait_port(cls.peers[1])

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        for p in cls.peers:
            p.send_signal(signal.SIGTERM)
            p.wait(timeout=10)
            p.stdout.close()
        cls.tmp.cleanup()

    def sign(self, key, files, out):
        src = Path(tempfile.mkdtemp(dir=self.root))
        for rel, text in files.items():
            (src / rel).parent.mkdir(parents=True, exist_ok=True)
            (src / rel).write_text(text)
        r = run("sign", "--key", str(key), str(src), str(out))
        self.assertEqual(r.returncode, 0, r.stderr)

    def make_app(self):
        """Content 1 shipped; content 2 (the game and a changed module) on the update server."""
        key = self.root / "key.pem"
        r = run("keygen", "--out", str(key))
        self.assertEqual(r.returncode, 0, r.stderr)
        game = GAME % {"pkg": PKG, "http": "http://127.0.0.1:%d" % self.http_port,
                       "game": self.game_port}
        config = ("_h_c_ = {h='127.0.0.1:%d', h_m='127.0.0.1:%d', d='det', "
                  "u='https://store.example/luahost-test'} _t_s_ = {isDebug=false}"
                  % (self.update_port, self.update_port))
        content1 = self.root / "content1"
        self.sign(key, {"HotConfig.lua": config, ENTRY: "print('shipped content')",
                        PKG + "/news.lua": "return 'shipped'"}, content1)
        app = self.root / "app"
        shutil.copytree(content1, app)
        # The beep the game plays at each reply: a bundle sound named by a template.
        sfx = self.root / "bundles" / "sfx"
        (sfx / "sounds").mkdir(parents=True)
        (sfx / "bundle.json").write_text(json.dumps({"name": "sfx.ab"}))
        with wave.open(str(sfx / "sounds" / "beep.wav"), "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(22050)
            w.writeframes(struct.pack("<2205h", *([9000, -9000] * 1102 + [0])))
        (sfx / "Beep.prefab.json").write_text(json.dumps({"name": "Beep", "components": [
            {"type": "AudioSource", "fields": {"clip": {"$asset": "sounds/beep"},
                                               "playOnAwake": False}}]}))
        packed = run("pack", "--src", str(sfx.parent), "--out", str(app / "android"),
                     "--manifest", "game.mfest")
        self.assertEqual(packed.returncode, 0, packed.stderr)
        settings = {"pk": r.stdout.strip(), "appVersion": "1.0.0", "bundleVersionCode": "1",
                    "http": {"postReadWriteTimeoutMs": 300}, "platformTrace": "trace.jsonl",
                    "deviceId": "det-device", "countryCode": "US",
                    "ads": {"placements": {"rv_empty": {"fill": False, "errorCode": 3002}}}}
        (app / "luahost.json").write_text(json.dumps(settings))
        r = run("publish", "--content", str(content1), "--out", str(self.root / "v1"),
                "--version", "1", "--min-version", "1.0.0.0", "--app", str(app))
        self.assertEqual(r.returncode, 0, r.stderr)
        content2 = self.root / "content2"
        shutil.copytree(content1, content2)
        self.sign(key, {ENTRY: game, PKG + "/news.lua": "return 'updated'"}, content2)
        r = run("publish", "--content", str(content2),
                "--out", str(self.www / "det" / "android_res"), "--version", "2",
                "--min-version", "1.0.0.0", "--game", "velto")
        self.assertEqual(r.returncode, 0, r.stderr)
        return app

    def test_three_runs_agree_byte_for_byte(self):
        app = self.make_app()
        outputs, pictures, traces, sounds = [], [], [], []
        for n in range(3):
            shots = self.root / ("shots%d" % n)
            data = self.root / ("data%d" % n)
            r = run("run", str(app), "--data", str(data), "--frames", "150",
                    "--deterministic", "--snapshot", str(shots), "--snapshot-at", "2,20,150",
                    "--audio-out", str(self.root / ("run%d.wav" % n)), timeout=120)
            self.assertEqual(r.returncode, 0, r.stderr)
            outputs.append(r.stdout)
            pictures.append({p.name: p.read_bytes() for p in sorted(shots.glob("*.png"))})
            traces.append((data / "trace.jsonl").read_bytes())
            sounds.append((self.root / ("run%d.wav" % n)).read_bytes())
        self.assertEqual(outputs[1], outputs[0])
        self.assertEqual(outputs[2], outputs[0])
        self.assertEqual(traces[1], traces[0])
        self.assertEqual(traces[2], traces[0])
        calls = [json.loads(l)["call"] for l in traces[0].decode().splitlines()]
        for call in ("loadVideoAd", "showAd", "Login", "schedule", "reportScore"):
            self.assertIn(call, calls)
        self.assertEqual(sorted(pictures[0]), ["frame-000002.png", "frame-000020.png",
                                               "frame-000150.png"])
        self.assertTrue(pictures[1] == pictures[0] and pictures[2] == pictures[0])
        self.assertTrue(sounds[1] == sounds[0] and sounds[2] == sounds[0])
        # The beeps are in the recording: 150 frames of 1/30 s, and sound in them.
        with wave.open(str(self.root / "run0.wav"), "rb") as w:
            frames, rate, channels = w.getnframes(), w.getframerate(), w.getnchannels()
            samples = struct.unpack("<%dh" % (frames * channels), w.readframes(frames))
        self.assertEqual(frames, rate * 150 // 30)
        self.assertGreater(max(abs(v) for v in samples), 1000)

        game = [l for l in outputs[0].splitlines() if l.startswith("F")]
        self.assertIn("content 2: updated", game[0])
        entered = int(game[0].split()[0][1:])
        # Each kind of outside work at its frame after the entry module asked for it: the
        # connect and each HTTP request one frame after it (or after the request before it),
        # every reply one frame after its request, the time-out at its frame as well.
        expected = [
            "F%d content 2: updated" % entered,
            "F%d http late" % (entered + 1),
            "F%d conn" % (entered + 1),
            "F%d recv 11 ping" % (entered + 2),
            "F%d http error 408 Request timeout" % (entered + 2),
            "F%d recv 13 ping!" % (entered + 3),
            "F%d http /target/abc" % (entered + 3),
            "F%d recv 15 ping!!" % (entered + 4),
            # The stand-ins' default latencies at 30 fps: a load 9 frames, a played ad 30 (its
            # reward and close a frame apart), each of the login's three tasks 6.
            "F%d ad loaded rv_main" % (entered + 9),
            "F%d reward rv_main" % (entered + 39),
            "F%d ad closed rv_main" % (entered + 40),
            "F%d ad failed rv_empty 3002" % (entered + 49),
            "F%d logged in desktop-openid" % (entered + 18),
        ]
        self.assertEqual(sorted(game, key=lambda l: int(l.split()[0][1:])), game)
        self.assertEqual(sorted(game), sorted(expected))


if __name__ == "__main__":
    unittest.main()
