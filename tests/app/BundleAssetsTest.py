"""A game's bundle images and sounds reach the picture and the recording: a bundle with an
image, a sprite cut from it, a WAV and an Ogg sound, and templates naming them by $asset; a
script loads the assets, puts them on an image and a source, and plays them."""

import ctypes
import json
import math
import struct
import sys
import unittest
import wave
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from CliTest import run  # noqa: E402
from GameApp import GameApp, update_scene  # noqa: E402
from SnapshotRunTest import read_png  # noqa: E402

RATE = 22050
RED, BLUE = (220, 30, 30), (30, 60, 230)


def write_png(path, width, height, pixel):
    """An 8-bit RGB PNG; pixel(x, y) gives the colour, y counted from the top row."""
    raw = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))
                   for y in range(height))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    path.write_bytes(b"\x89PNG\r\n\x1a\n" +
                     chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                     chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def write_wav(path, seconds, level):
    frames = int(round(seconds * RATE))
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % frames, *([int(level * 32767)] * frames)))


def write_ogg(path, seconds, amplitude, hz=440):
    """An Ogg Vorbis sine, written through libsndfile (the library the host reads it with)."""
    sf = ctypes.CDLL("libsndfile.so.1")

    class Info(ctypes.Structure):
        _fields_ = [("frames", ctypes.c_int64), ("samplerate", ctypes.c_int),
                    ("channels", ctypes.c_int), ("format", ctypes.c_int),
                    ("sections", ctypes.c_int), ("seekable", ctypes.c_int)]
    sf.sf_open.restype = ctypes.c_void_p
    sf.sf_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.c_void_p]
    sf.sf_writef_float.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int64]
    sf.sf_close.argtypes = [ctypes.c_void_p]
    info = Info(0, RATE, 1, 0x200000 | 0x0060, 0, 0)  # SF_FORMAT_OGG | SF_FORMAT_VORBIS
    handle = sf.sf_open(str(path).encode(), 0x20, ctypes.byref(info))  # SFM_WRITE
    assert handle, "libsndfile cannot write Ogg Vorbis here"
    n = int(seconds * RATE)
    samples = (ctypes.c_float * n)(*[amplitude * math.sin(2 * math.pi * hz * i / RATE)
                                     for i in range(n)])
    assert sf.sf_writef_float(handle, samples, n) == n
    sf.sf_close(handle)


def read_left(path):
    with wave.open(str(path), "rb") as w:
        channels, rate, n = w.getnchannels(), w.getframerate(), w.getnframes()
        data = struct.unpack("<%dh" % (n * channels), w.readframes(n))
    return rate, [data[i] / 32767 for i in range(0, len(data), channels)]


def rect(anchor_min, anchor_max):
    return {"type": "RectTransform", "fields": {"anchorMin": anchor_min, "anchorMax": anchor_max,
                                                "sizeDelta": [0, 0]}}


# The icon's sprite and the tap's clip are named by the template; the badge's sprite and the
# chime's clip are set by the script from assets it loads.
HUD = {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Icon", "components": [rect([0, 0], [0.5, 1]),
                                    {"type": "Image", "fields": {"sprite": {"$asset": "icons/coin"}}}]},
    {"name": "Badge", "components": [rect([0.5, 0], [1, 1]), {"type": "Image"}]},
    {"name": "Tap", "components": [{"type": "AudioSource", "fields": {
        "clip": {"$asset": "sounds/tap"}, "playOnAwake": False}}]},
    {"name": "Chime", "components": [{"type": "AudioSource", "fields": {"playOnAwake": False}}]}]}

BROKEN = {"name": "Broken", "components": [
    {"type": "Image", "fields": {"sprite": {"$asset": "icons/nope"}}}]}

GAME = """
local frame, sheet, chime, hud, setAt = 0, nil, nil, nil, nil
function on_ready() 
  ResourceWaper.Instantiate("ui.ab", "Hud", "on_hud")
  ResourceWaper.Instantiate("ui.ab", "icons/sheet", "on_sheet")
  ResourceWaper.Instantiate("ui.ab", "sounds/chime", "on_chime")
  ResourceWaper.Instantiate("ui.ab", "Broken", "on_broken")
end
function on_hud(go) hud = go end
function on_sheet(s) sheet = s print(string.format("sheet %s %dx%d", s.name, s.rect.width, s.rect.height)) end
function on_chime(c) chime = c print(string.format("chime %.2f s", c.length)) end
function on_broken(go)
  print("broken sprite " .. tostring(go:GetComponent(Engine.UI.Image).sprite))
end
ResourceWaper.init("android", "game.mfest", "on_ready")
function update_lua(dt)
  frame = frame + 1
  if not setAt and frame >= 10 and hud and sheet and chime then
    setAt = frame
    Engine.GameObject.Find("Hud/Badge"):GetComponent(Engine.UI.Image).sprite = sheet
    local source = Engine.GameObject.Find("Hud/Chime"):GetComponent(Engine.AudioSource)
    source.clip = chime
    Engine.GameObject.Find("Hud/Tap"):GetComponent(Engine.AudioSource):Play()
    print("set at frame " .. Engine.Time.frameCount)
  elseif setAt and frame == setAt + 15 then
    print("chime at frame " .. Engine.Time.frameCount)
    Engine.GameObject.Find("Hud/Chime"):GetComponent(Engine.AudioSource):Play()
  end
end
"""


class BundleAssets(unittest.TestCase):
    def setUp(self):
        self.game = GameApp(self, GAME, {"deviceId": "bundle-device", "countryCode": "US",
                                         "screenWidth": 200, "screenHeight": 100},
                            {"Update": update_scene()})
        src = self.game.dir / "bundles" / "ui"
        (src / "icons").mkdir(parents=True)
        (src / "sounds").mkdir()
        (src / "bundle.json").write_text(json.dumps({"name": "ui.ab"}))
        # A 4 x 2 sheet, red on the left half and blue on the right; the coin is cut from the
        # blue half.
        write_png(src / "icons" / "sheet.png", 4, 2, lambda x, y: RED if x < 2 else BLUE)
        (src / "icons" / "coin.sprite.json").write_text(
            json.dumps({"image": "icons/sheet", "x": 2, "y": 0, "width": 2, "height": 2}))
        write_wav(src / "sounds" / "tap.wav", 0.25, 0.2)
        write_ogg(src / "sounds" / "chime.ogg", 0.5, 0.5)
        (src / "Hud.prefab.json").write_text(json.dumps(HUD))
        (src / "Broken.prefab.json").write_text(json.dumps(BROKEN))
        r = run("pack", "--src", str(src.parent), "--out", str(self.game.app / "android"),
                "--manifest", "game.mfest")
        self.assertEqual(r.returncode, 0, r.stderr)

    def test_images_and_sounds_of_a_bundle_reach_the_picture_and_the_recording(self):
        shots, audio = self.game.dir / "shots", self.game.dir / "run.wav"
        r = self.game.run(60, "--snapshot", str(shots), "--snapshot-at", "50",
                          "--audio-out", str(audio))
        self.assertEqual(r.returncode, 0, r.stderr)
        out = r.stdout + r.stderr
        self.assertIn("sheet icons/sheet 4x2", out)
        self.assertIn("chime 0.50 s", out)
        # A name the bundle does not have is an error naming it, never an empty sprite.
        self.assertIn('no asset "icons/nope" in bundle ui.ab', r.stderr)
        self.assertIn("broken sprite nil", out)
        set_at = int(out.split("set at frame ")[1].split()[0])

        w, h, rows = read_png(shots / "frame-000050.png")
        self.assertEqual((w, h), (200, 100))

        def colour(x, y):
            return tuple(rows[y][x * 4:x * 4 + 3])
        # The icon (left half of the screen) shows the coin: the sheet's blue half.
        for x in (10, 50, 90):
            self.assertEqual(colour(x, 50), BLUE, x)
        # The badge (right half) shows the whole sheet set by the script: red, then blue.
        self.assertEqual(colour(110, 50), RED)
        self.assertEqual(colour(190, 50), BLUE)

        rate, left = read_left(audio)
        tap_start = int((set_at - 1) * rate / 30)
        chime_at = int(out.split("chime at frame ")[1].split()[0])
        chime_start = int((chime_at - 1) * rate / 30)
        loud = [i for i, v in enumerate(left) if abs(v) > 0.01]
        self.assertTrue(loud, "nothing was recorded")
        self.assertAlmostEqual(loud[0], tap_start, delta=2)
        tap = left[tap_start + 10:tap_start + int(0.24 * rate)]
        self.assertTrue(all(abs(v - 0.2) < 0.01 for v in tap), "the tap is not its WAV")
        quiet = left[tap_start + int(0.26 * rate):chime_start - 2]
        self.assertLess(max(abs(v) for v in quiet), 0.001)
        chime = left[chime_start + int(0.05 * rate):chime_start + int(0.45 * rate)]
        rms = math.sqrt(sum(v * v for v in chime) / len(chime))
        self.assertAlmostEqual(rms, 0.5 / math.sqrt(2), delta=0.05)  # the Ogg's sine
        self.assertLess(max(abs(v) for v in left[chime_start + int(0.55 * rate):]), 0.01)


if __name__ == "__main__":
    unittest.main()
