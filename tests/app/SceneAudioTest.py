"""A small game: a scene with colliders, a follow-camera rig and sounds, driven by a script that
casts rays and plays effects through the sound manager, recorded with --audio-out."""

import resource
import signal
import struct
import sys
import unittest
import wave
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from GameApp import GameApp, update_scene  # noqa: E402

RATE = 22050


def write_tone(path, seconds, level, rate=RATE):
    """A mono 16-bit WAV of a constant level (easy to find again in the mix)."""
    frames = int(round(seconds * rate))
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(struct.pack("<%dh" % frames, *([int(level * 32767)] * frames)))


def read_left(path):
    with wave.open(str(path), "rb") as w:
        channels, rate, n = w.getnchannels(), w.getframerate(), w.getnframes()
        data = struct.unpack("<%dh" % (n * channels), w.readframes(n))
    return channels, rate, [data[i] / 32767 for i in range(0, len(data), channels)]


SCENE = update_scene(
        {"name": "Main Camera", "tag": "MainCamera",
         "transform": {"position": [0, 10, -10], "rotation": [45, 0, 0]},
         "components": [{"type": "Camera", "fields": {"fieldOfView": 50, "depth": -1}},
                        {"type": "CameraFollow", "fields": {"smoothing": 5}}]},
        {"name": "Player", "transform": {"position": [2, 3, 0]}, "components": [
            {"type": "CapsuleCollider", "fields": {"radius": 0.5, "height": 2}}]},
        {"name": "Ground", "layer": 8, "components": [
            {"type": "BoxCollider", "fields": {"size": [50, 1, 50]}},
            {"type": "MeshRenderer", "fields": {"materials": [{"shader": "Standard"}]}}]},
        {"name": "Pickup", "transform": {"position": [2, 1, 0]}, "components": [
            {"type": "SphereCollider", "fields": {"radius": 0.5, "isTrigger": True}},
            {"type": "BoxCollider2D", "fields": {"isTrigger": True}}]},
        {"name": "Music", "components": [
            {"type": "AudioSource", "fields": {"clip": "sounds/music.wav", "volume": 0.5}}]},
        {"name": "Blip", "components": [
            {"type": "AudioSource", "fields": {"clip": "sounds/blip.wav", "playOnAwake": False}}]})


# On its first frame the game puts the camera rig on the player, finds the ground under the
# player with a ray (the ray looks along minus the direction given) and plays the blip there
# through the sound manager; later it reports where the rig has brought the camera.
GAME = """
local frame = 0
function update_lua(dt)
  frame = frame + 1
  local V = Engine.Vector3
  if frame == 1 then
    local player = Engine.GameObject.Find("Player")
    XCamera.CameraWaper.SetCameraClamp(-5, 5, 5, -5)
    XCamera.CameraWaper.SetFollowTargetAndOffset(player.transform, V(0, 10, -10))
    local hit = RaycastWaper.Raycast(player.transform.position, V(0, 1, 0), 20, 256)
    print("hit " .. tostring(hit and hit[0].name) .. " " .. string.format("%.2f", hit[2].y))
    local blip = Engine.GameObject.Find("Blip"):GetComponent(Engine.AudioSource)
    local copy = Orl.SoundManager.Instance:PlaySound2(blip, hit[2], 1)
    print("copy " .. copy.gameObject.name)
  elseif frame == 60 then
    local p = Engine.Camera.main.transform.position
    print(string.format("camera %.2f %.2f %.2f", p.x, p.y, p.z))
    print("copies " .. tostring(Engine.GameObject.Find("Blip(Clone)")))
  end
end
"""


class SceneAudio(unittest.TestCase):
    def setUp(self):
        self.game = GameApp(self, GAME, {"deviceId": "scene-device", "countryCode": "US",
                                         "layers": {"8": "Ground"}}, {"Update": SCENE})
        sounds = self.game.app / "sounds"
        sounds.mkdir()
        write_tone(sounds / "music.wav", 1.5, 0.4)
        write_tone(sounds / "blip.wav", 0.25, 0.2)

    def test_the_recording_holds_each_clip_for_its_length(self):
        out = self.game.dir / "run.wav"
        r = self.game.run(90, "--audio-out", str(out))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertNotIn("has the wrong type", r.stderr)
        self.assertNotIn("unknown", r.stderr.lower())
        out_text = r.stdout + r.stderr
        self.assertIn("hit Ground 0.50", out_text)
        self.assertIn("copy Blip(Clone)", out_text)
        # x and z held by the clamp, y eased from 13 down to the offset's 10.
        self.assertIn("camera 2.00 10.00 -5.00", out_text)
        self.assertIn("copies nil", out_text)  # the effect's copy went after its clip
        channels, rate, left = read_left(out)
        self.assertEqual(channels, 2)
        self.assertEqual(rate, 44100)
        # 90 frames at 30 per second, from the first frame on.
        self.assertEqual(len(left), 90 * rate // 30)

        def at(seconds):
            return left[int(seconds * rate)]

        loud = [i for i, v in enumerate(left) if abs(v) > 0.01]
        self.assertTrue(loud, "nothing was recorded")
        start = loud[0] / rate
        self.assertAlmostEqual(at(start + 0.5), 0.4 * 0.5, delta=0.01)         # music alone
        self.assertAlmostEqual((loud[-1] + 1) / rate - start, 1.5, delta=2 / rate)  # its length
        self.assertLess(abs(at(start + 2.0)), 0.001)
        # The blip (level 0.2 at the sound manager's effect volume 1) over the music: one run of
        # its clip's length.
        both = [i for i, v in enumerate(left) if abs(v - (0.2 + 0.4 * 0.5)) < 0.01]
        self.assertTrue(both, "the blip was not heard")
        self.assertEqual(len(both), both[-1] - both[0] + 1)
        self.assertAlmostEqual(len(both) / rate, 0.25, delta=2 / rate)

    def test_an_unwritable_audio_out_fails_the_run_before_its_first_frame(self):
        for path in (self.game.dir / "no/such/x.wav", self.game.dir):
            with self.subTest(path=path):
                r = self.game.run(3, "--audio-out", str(path))
                self.assertEqual(r.returncode, 1)
                self.assertIn("--audio-out", r.stderr)
                self.assertIn(str(path), r.stderr)
                self.assertNotIn("hit Ground", r.stdout + r.stderr)  # no frame ran

    def test_a_full_disk_leaves_no_recording_under_the_name(self):
        out = self.game.dir / "run.wav"
        out.write_bytes(b"the last good recording")

        def small_disk():
            # Writes past 64 KiB fail with EFBIG, as on a full disk.
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (64 << 10, resource.RLIM_INFINITY))

        r = self.game.run(90, "--audio-out", str(out), preexec_fn=small_disk)
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertIn("--audio-out", r.stderr)
        self.assertIn("audio recording failed", r.stderr)
        self.assertEqual(out.read_bytes(), b"the last good recording")
        self.assertEqual([p.name for p in self.game.dir.glob(".run.wav.*")], [])


# The only source is switched on at frame 40 and played at frame 60: the recording still runs
# from frame 1, so the sound starts 59/30 s into the file.
LATE_SCENE = update_scene(
        {"name": "Holder", "children": [
            {"name": "Late", "active": False, "components": [
                {"type": "AudioSource",
                 "fields": {"clip": "sounds/blip.wav", "playOnAwake": False}}]}]})

LATE_GAME = """
function update_lua(dt)
  local frame = Engine.Time.frameCount
  if frame == 40 then
    Engine.GameObject.Find("Holder").transform:Find("Late").gameObject:SetActive(true)
  elseif frame == 60 then
    Engine.GameObject.Find("Late"):GetComponent(Engine.AudioSource):Play()
    print("played at " .. frame)
  end
end
"""


class LateFirstSource(unittest.TestCase):
    def test_the_recording_starts_at_frame_one(self):
        game = GameApp(self, LATE_GAME, {"deviceId": "scene-device", "countryCode": "US"},
                       {"Update": LATE_SCENE})
        (game.app / "sounds").mkdir()
        write_tone(game.app / "sounds" / "blip.wav", 0.25, 0.2)
        out = game.dir / "late.wav"
        r = game.run(90, "--audio-out", str(out))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("played at 60", r.stdout + r.stderr)
        channels, rate, left = read_left(out)
        self.assertEqual(len(left), 90 * rate // 30)
        loud = [i for i, v in enumerate(left) if abs(v) > 0.01]
        self.assertEqual(loud[0], 59 * rate // 30)
        self.assertAlmostEqual(len(loud) / rate, 0.25, delta=2 / rate)


if __name__ == "__main__":
    unittest.main()
