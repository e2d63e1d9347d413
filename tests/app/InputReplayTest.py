"""End to end: `luahost run --input` applies each event in its own frame whatever reads it,
drives the camera controller with replayed fingers, and refuses hostile input and scene files
with one line instead of hanging or running on."""

import json
import os
import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from GameApp import GameApp, update_scene  # noqa: E402

# A 200 x 100 button in the middle of the 1334 x 750 screen, and no event system yet.
BUTTON_SCENE = update_scene(
    {"name": "UI", "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}],
     "children": [
         {"name": "Play", "components": [
             {"type": "RectTransform", "fields": {"sizeDelta": [200, 100]}},
             {"type": "Image"}]}]})

# The event system appears at frame 20; every click says its frame.
LATE_SYSTEM_ENTRY = """
local play = Engine.GameObject.Find('UI/Play')
EventListenerWaper.SetOnClickListener(play, function(e)
  print('clicked at frame ' .. Engine.Time.frameCount)
end)
function update_lua(dt)
  if Engine.Time.frameCount == 20 then
    Engine.GameObject('EventSystem'):AddComponent('Engine.EventSystems.EventSystem')
    print('event system at frame 20')
  end
end
"""

# An orthographic camera of size 5 with a controller: a pixel of the 750-pixel-high screen is
# 1/75 of a world unit.
CAMERA_SCENE = update_scene(
    {"name": "Main Camera", "tag": "MainCamera", "components": [
        {"type": "Camera", "fields": {"orthographic": True, "orthographicSize": 5}},
        {"type": "CameraController"}]})

CAMERA_ENTRY = """
local cam = Engine.GameObject.Find('Main Camera')
function update_lua(dt)
  local f = Engine.Time.frameCount
  if f == 12 or f == 20 then
    local p = cam.transform.position
    local size = cam:GetComponent('Engine.Camera').orthographicSize
    print(string.format('frame %d camera %.3f,%.3f size %.3f', f, p.x, p.y, size))
  end
end
"""


def lines_of(*events):
    return "".join(json.dumps(e) + "\n" for e in events)


class InputReplay(unittest.TestCase):
    def test_taps_land_in_their_frames_and_a_late_event_system_sees_no_old_tap(self):
        game = GameApp(self, LATE_SYSTEM_ENTRY, {"deviceId": "d"}, {"Update": BUTTON_SCENE})
        events = game.dir / "taps.jsonl"
        # Listed out of order: the frame-30 tap first. The frame-8 tap comes before there is
        # an event system to click.
        events.write_text(lines_of(
            {"frame": 30, "kind": "tap", "position": [667, 375]},
            {"frame": 8, "kind": "tap", "position": [667, 375]},
            {"frame": 24, "kind": "tap", "position": [667, 375]}))
        r = game.run(40, "--input", str(events))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("event system at frame 20", r.stdout)
        self.assertEqual([l for l in r.stdout.splitlines() if l.startswith("clicked")],
                         ["clicked at frame 25", "clicked at frame 31"], r.stdout)
        self.assertEqual(r.stderr.count(str(events)), 0, r.stderr)  # nothing to warn about

    def test_a_replayed_drag_pans_the_camera_and_a_pinch_zooms_it(self):
        game = GameApp(self, CAMERA_ENTRY, {"deviceId": "d"}, {"Update": CAMERA_SCENE})
        events = game.dir / "camera.jsonl"
        events.write_text(lines_of(
            # 75 px right, then 150 px up: the world follows the finger.
            {"frame": 5, "kind": "touchDown", "position": [600, 300]},
            {"frame": 6, "kind": "touchMove", "position": [675, 300]},
            {"frame": 7, "kind": "touchMove", "position": [675, 450]},
            {"frame": 8, "kind": "touchUp", "position": [675, 450]},
            # Two fingers 200 px apart pinch to 100: the size doubles, the centre stays.
            {"frame": 14, "kind": "touchDown", "pointer": 0, "position": [567, 375]},
            {"frame": 14, "kind": "touchDown", "pointer": 1, "position": [767, 375]},
            {"frame": 15, "kind": "touchMove", "pointer": 0, "position": [617, 375]},
            {"frame": 15, "kind": "touchMove", "pointer": 1, "position": [717, 375]},
            {"frame": 16, "kind": "touchUp", "pointer": 0, "position": [617, 375]},
            {"frame": 16, "kind": "touchUp", "pointer": 1, "position": [717, 375]}))
        r = game.run(24, "--input", str(events))
        self.assertEqual(r.returncode, 0, r.stderr)
        shown = [l for l in r.stdout.splitlines() if l.startswith("frame ")]
        self.assertEqual(shown, ["frame 12 camera -1.000,-2.000 size 5.000",
                                 "frame 20 camera -1.000,-2.000 size 10.000"], r.stdout)

    def test_ignored_input_is_warned_about_once_and_unordered_lines_are_refused(self):
        game = GameApp(self, "function update_lua(dt) end", {"deviceId": "d"})
        events = game.dir / "events.jsonl"
        events.write_text(lines_of(
            {"frame": 3, "kind": "tap", "positon": [1, 1]},
            {"frame": 4, "kind": "tap", "positon": [1, 1]},
            {"frame": 5, "kind": "keyDown", "key": "spcae"}))
        r = game.run(6, "--input", str(events))
        self.assertEqual(r.returncode, 0, r.stderr)
        warnings = [l for l in r.stderr.splitlines() if l.startswith(str(events) + ": ")]
        self.assertEqual(len(warnings), 3, r.stderr)
        self.assertIn('"positon" (lines 1, 2)', warnings[0])
        self.assertIn('"spcae" (line 3)', warnings[1])
        self.assertIn('without "position" are at (0, 0): "tap" (lines 1, 2)', warnings[2])

        events.write_text(lines_of(
            {"frame": 3, "kind": "keyDown", "key": "space"},
            {"time": 0.5, "kind": "keyUp", "key": "space"}))
        r = game.run(6, "--input", str(events))
        self.assertEqual(r.returncode, 1)
        self.assertIn(str(events) + ': line 2: "time" for key "space", whose line 1 uses '
                      '"frame"', r.stderr)


class HostileFiles(unittest.TestCase):
    def setUp(self):
        self.game = GameApp(self, "function update_lua(dt) end", {"deviceId": "d"})

    def run_refused(self, *extra, lines=1):
        started = time.monotonic()
        r = self.game.run(5, *extra)
        self.assertLess(time.monotonic() - started, 30, "the boot waited")
        self.assertEqual(r.returncode, 1, r.stdout + r.stderr)
        self.assertEqual(len(r.stderr.strip().splitlines()), lines, r.stderr)
        return r.stderr

    def test_directories_pipes_and_deep_or_unbounded_lines_are_refused(self):
        fifo = self.game.dir / "events.fifo"
        os.mkfifo(fifo)
        deep = self.game.dir / "deep.jsonl"
        deep.write_text("[" * (16 << 20))
        far = self.game.dir / "far.jsonl"
        far.write_text(lines_of({"frame": 2, "kind": "touchMove", "position": [0, 0]})
                        + '{"frame": 3, "kind": "touchMove", "position": [1e308, 0]}\n')
        for path, reason in ((self.game.dir, " is a directory"),
                             (fifo, " is a pipe with no writer"),
                             (deep, ": line 1: nested deeper than 256 levels"),
                             (far, ': line 2: "position" is out of range')):
            with self.subTest(path=path.name):
                self.assertIn(str(path) + reason, self.run_refused("--input", str(path)))

    def test_an_update_scene_that_is_a_pipe_does_not_hold_up_the_boot(self):
        scene = self.game.app / "scenes" / "Update.json"
        os.mkfifo(scene)
        # The scene's line, then the boot's own.
        err = self.run_refused(lines=2)
        self.assertIn(str(scene) + " is a pipe with no writer", err)


if __name__ == "__main__":
    unittest.main()
