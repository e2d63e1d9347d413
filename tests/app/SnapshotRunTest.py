"""End to end: `luahost run --snapshot` takes pictures without changing the run, the demo's
pictures show its update screen changing, and `luahost snapshot-update` writes every language."""

import os
import resource
import signal
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from CliTest import LUAHOST, run  # noqa: E402
from GameApp import GameApp, update_scene  # noqa: E402

REPO = Path(__file__).resolve().parents[2]
# Sanitized builds suppress a leak of fontconfig; their note saying so would end stderr.
os.environ["LSAN_OPTIONS"] = ":".join(
    filter(None, [os.environ.get("LSAN_OPTIONS"), "print_suppressions=0"]))


def read_png(path):
    """(width, height, rows of RGBA byte strings) of an 8-bit RGB or RGBA PNG, as cairo writes
    them (RGB when the picture is opaque)."""
    data = Path(path).read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    at, idat, width, height = 8, b"", 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and color in (2, 6), (depth, color)
            channels = 4 if color == 6 else 3
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    n = channels
    stride, rows, prev = width * n, [], bytearray(width * n)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - n] if i >= n else 0
            b = prev[i]
            c = prev[i - n] if i >= n else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else b if pb <= pc else c
                line[i] = (line[i] + pred) & 0xFF
        if n == 3:
            rows.append(b"".join(bytes(line[i:i + 3]) + b"\xff" for i in range(0, stride, 3)))
        else:
            rows.append(bytes(line))
        prev = line
    return width, height, rows


BLACK = b"\x00\x00\x00\xff"


def drawn_pixels(rows, background=BLACK):
    """Pixels that show something other than the pictures' background."""
    return sum(1 for row in rows for i in range(0, len(row), 4) if row[i:i + 4] != background)


def differing_pixels(a, b):
    return sum(1 for ra, rb in zip(a, b) for i in range(0, len(ra), 4) if ra[i:i + 4] != rb[i:i + 4])


def box_scene(shown_box):
    """An update scene without the update screen: a canvas whose box the script can move."""
    return update_scene(
        {"name": "UI", "components": [{"type": "Canvas"}], "children": [
            {"name": "Box", "components": [
                {"type": "RectTransform", "fields": {"sizeDelta": shown_box}},
                {"type": "Image", "fields": {"color": [1, 0, 0, 1]}}]}]})


class SnapshotRun(unittest.TestCase):
    def setUp(self):
        # The box is 100 x 50 until frame 20, then the script makes it 200 wide.
        entry = ("frames = 0\n"
                 "local box = Engine.GameObject.Find('UI/Box')\n"
                 "function update_lua(dt)\n"
                 "  frames = frames + 1\n"
                 "  if frames % 7 == 0 then print('frame ' .. frames) end\n"
                 "  if frames == 20 then\n"
                 "    box:GetComponent(Engine.RectTransform).sizeDelta = Engine.Vector2(200, 50)\n"
                 "  end\n"
                 "end\n")
        self.game = GameApp(self, entry, {"deviceId": "snap-device", "countryCode": "US",
                                          "screenWidth": 320, "screenHeight": 200},
                            {"Update": box_scene([100, 50])})
        self.app, self.dir = self.game.app, self.game.dir

    def launch(self, *extra):
        return self.game.run(40, *extra)

    def test_pictures_do_not_change_the_run(self):
        plain = self.launch()
        self.assertEqual(plain.returncode, 0, plain.stderr)
        self.assertIn("frame 35", plain.stdout)
        shots = self.dir / "shots"
        snapped = self.launch("--snapshot", str(shots), "--snapshot-every", "5")
        self.assertEqual(snapped.returncode, 0, snapped.stderr)
        self.assertEqual(snapped.stdout, plain.stdout)
        self.assertEqual(snapped.stderr, plain.stderr)
        names = sorted(p.name for p in shots.iterdir())
        self.assertEqual(names, [f"frame-{n:06d}.png" for n in range(5, 41, 5)])

        # The picture's size is the screen's; the box doubles its width at frame 20.
        w, h, before = read_png(shots / "frame-000015.png")
        self.assertEqual((w, h), (320, 200))
        self.assertEqual(drawn_pixels(before), 100 * 50)
        _, _, after = read_png(shots / "frame-000025.png")
        self.assertEqual(drawn_pixels(after), 200 * 50)
        _, _, later = read_png(shots / "frame-000030.png")
        self.assertEqual(differing_pixels(after, later), 0)

    def test_a_full_disk_leaves_no_cut_off_picture(self):
        # A file-size limit stands in for a full disk: every write past 100 bytes fails.
        def small_files():
            resource.setrlimit(resource.RLIMIT_FSIZE, (100, 100))
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        shots = self.dir / "full"
        r = subprocess.run([LUAHOST, "run", str(self.app), "--no-update", "--data",
                            str(self.dir / "data"), "--frames", "6", "--deterministic",
                            "--set", "platformTrace=", "--snapshot", str(shots),
                            "--snapshot-at", "5"],
                           capture_output=True, text=True, timeout=120, preexec_fn=small_files)
        self.assertEqual(r.returncode, 1, r.stderr[-2000:])
        self.assertIn("--snapshot: ", r.stderr)
        self.assertIn("frame-000005.png", r.stderr)
        self.assertEqual(list(shots.iterdir()), [])

    def test_the_background_is_opaque_black_unless_chosen(self):
        for option, pixel in [((), BLACK), (("--snapshot-background", "#336699"), b"\x33\x66\x99\xff"),
                              (("--snapshot-background", "#00000000"), b"\x00\x00\x00\x00")]:
            with self.subTest(option=option):
                shots = self.dir / ("shots" + "".join(option).replace("#", "-"))
                r = self.launch("--snapshot", str(shots), "--snapshot-at", "10", *option)
                self.assertEqual(r.returncode, 0, r.stderr)
                _, _, rows = read_png(shots / "frame-000010.png")
                self.assertEqual(rows[0][0:4], pixel)  # a corner nothing covers
                self.assertEqual(drawn_pixels(rows, pixel), 100 * 50)
        r = self.launch("--snapshot", str(self.dir / "x"), "--snapshot-background", "blue")
        self.assertEqual(r.returncode, 1)
        self.assertIn("--snapshot-background", r.stderr)

    def test_bad_snapshot_options_are_refused(self):
        for extra, message in [
            (["--snapshot-at", "3"], "need --snapshot DIR"),
            (["--snapshot", "d", "--snapshot-at", "3,x"], "--snapshot-at"),
            (["--snapshot", "d", "--snapshot-every", "0"], "--snapshot-every"),
            (["--snapshot", "d", "--snapshot-every", "2", "--snapshot-at", "3"], "do not go together"),
        ]:
            r = self.launch(*extra)
            self.assertEqual(r.returncode, 1, extra)
            self.assertIn(message, r.stderr, extra)
        r = run("run", "--help")
        self.assertEqual(r.returncode, 0)
        for option in ("--snapshot DIR", "--snapshot-every N", "--snapshot-at F1,F2"):
            self.assertIn(option, r.stdout)

    def test_snapshot_update_draws_every_language(self):
        out = self.dir / "gallery"
        r = run("snapshot-update", str(self.app), "--out", str(out), timeout=240)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("wrote 63 pictures", r.stdout)
        pictures = sorted(p.name for p in out.glob("*.png"))
        self.assertEqual(len(pictures), 63)
        html = (out / "index.html").read_text()
        for name in pictures:
            self.assertIn(f'src="{name}"', html)
        w, h, rows = read_png(out / "update-08-dialog.png")
        self.assertEqual((w, h), (320, 200), "the screen setting's size")
        self.assertEqual(run("snapshot-update", str(self.app)).returncode, 2)
        self.assertIn("snapshot-update", run().stdout + run().stderr)


class DemoPictures(unittest.TestCase):
    def test_demo_pictures_show_the_update_screen_changing_then_the_arena(self):
        with tempfile.TemporaryDirectory() as tmp:
            shots = Path(tmp) / "shots"
            # A background no part of the demo uses tells what nothing covers.
            magenta = b"\xff\x00\xff\xff"
            env = dict(os.environ, LUAHOST_DEMO_SNAPSHOTS=str(shots),
                       LUAHOST_DEMO_DATA=str(Path(tmp) / "data"),
                       LUAHOST_DEMO_SNAPSHOT_BACKGROUND="#FF00FF")
            r = subprocess.run(["bash", str(REPO / "examples/demo/run.sh"), LUAHOST],
                               capture_output=True, text=True, timeout=280, env=env)
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertIn(f"pictures of the first launch: {shots}", r.stdout)
            pictures = sorted(shots.glob("frame-*.png"))
            self.assertEqual(len(pictures), 9, r.stdout)
            decoded = {p.name: read_png(p)[2] for p in pictures}
            # Frame 2 boots the update screen: it is drawn from then until the update is done
            # (a few frames on loopback), and changes as it goes (version, checking,
            # downloading). Then the arena's HUD covers the screen (the run is paced in real
            # time, so which frame shows it first is not fixed).
            self.assertGreater(drawn_pixels(decoded["frame-000002.png"], magenta), 1000)
            shown = [rows for rows in decoded.values() if drawn_pixels(rows, magenta) > 1000]
            distinct = []
            for rows in shown:
                if all(differing_pixels(rows, d) > 100 for d in distinct):
                    distinct.append(rows)
            self.assertGreaterEqual(len(distinct), 2, "the update screen never changed")
            w, h = read_png(pictures[0])[:2]
            arena = [name for name in ("frame-000030.png", "frame-000060.png", "frame-000090.png")
                     if drawn_pixels(decoded[name], magenta) == w * h]
            self.assertTrue(arena, "the arena's HUD was never drawn")

if __name__ == "__main__":
    unittest.main()
