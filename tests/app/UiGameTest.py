"""End to end: a signed game whose update scene carries a UI; taps replayed from an input file
reach the script listeners, and a restart from the scripts boots the game again."""

import json
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from GameApp import GameApp, update_scene  # noqa: E402


def update_scene_with_ui():
    """The host's update scene, plus a canvas with a 200 x 100 button in the middle of the
    1334 x 750 screen, and an event system."""
    return update_scene(
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "UI", "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}],
         "children": [
             {"name": "Play", "components": [
                 {"type": "RectTransform", "fields": {"sizeDelta": [200, 100]}},
                 {"type": "Image"}]}]})


ENTRY_SOURCE = """
print('entered')
frames = 0
local play = Engine.GameObject.Find('UI/Play')
EventListenerWaper.setOnDownListener(play, function(e) print('down ' .. e.pointerId) end)
EventListenerWaper.SetOnClickListener(play, function(e)
  print(string.format('clicked at %d,%d', math.floor(e.position.x), math.floor(e.position.y)))
  restart_at = frames + 2
end)
function update_lua(dt)
  frames = frames + 1
  if restart_at == frames then print('restarting') UtilsWaper.restartApp('') end
end
"""


class UiGame(unittest.TestCase):
    def setUp(self):
        self.game = GameApp(self, ENTRY_SOURCE, {"deviceId": "ui-device", "countryCode": "US"},
                            {"Update": update_scene_with_ui()})

    def test_replayed_taps_reach_the_listeners_and_a_restart_boots_again(self):
        events = self.game.dir / "taps.jsonl"
        events.write_text(
            "# a tap on the button, one beside it\n"
            '{"frame": 5, "kind": "tap", "pointer": 0, "position": [700, 390]}\n'
            '{"frame": 8, "kind": "tap", "pointer": 0, "position": [100, 100]}\n')
        r = self.game.run(30, "--input", str(events))
        self.assertEqual(r.returncode, 0, r.stderr)
        lines = r.stdout.splitlines()
        self.assertEqual([l for l in lines if l.startswith("down")], ["down 0"])
        self.assertEqual([l for l in lines if l.startswith("clicked")], ["clicked at 700,390"])
        # The restart released the runtime and loaded the update scene, which booted again.
        self.assertEqual(lines.count("entered"), 2, r.stdout)
        self.assertLess(lines.index("restarting"), len(lines) - 1 - lines[::-1].index("entered"))


class ConsentPanel(unittest.TestCase):
    """The built-in update scene's consent panel, tapped through an input file: its buttons
    sit in a row at the bottom of the 1334 x 750 screen, and taps elsewhere go through."""

    ENTRY = """
function update_lua(dt)
  if Engine.Time.frameCount % 10 == 0 then print('frame ' .. Engine.Time.frameCount) end
end
"""
    PLACES = {"agreement": [187, 70], "policy": [507, 70], "decline": [827, 70],
              "accept": [1147, 70]}

    def run_with_taps(self, *buttons):
        game = GameApp(self, self.ENTRY, {"deviceId": "d", "countryCode": "US",
                                          "privacyUrl": "https://example.org/p.html"})
        events = game.dir / "taps.jsonl"
        events.write_text("".join(
            json.dumps({"frame": 5 + 3 * i, "kind": "tap", "pointer": 0,
                        "position": self.PLACES[b]}) + "\n" for i, b in enumerate(buttons)))
        r = game.run(40, "--input", str(events))
        self.assertEqual(r.returncode, 0, r.stderr)
        return r.stdout + r.stderr, game.dir / "data" / ".privacy"

    def test_replayed_taps_reach_the_consent_buttons(self):
        out, marker = self.run_with_taps("agreement", "policy", "accept")
        self.assertIn("隐私 CustomStart 3", out)
        self.assertEqual(out.count("https://example.org/p.html"), 2)
        self.assertEqual(marker.read_text(), "ok")
        self.assertIn("frame 40", out)

        out, marker = self.run_with_taps("decline")
        self.assertFalse(marker.exists())
        self.assertNotIn("frame 10", out)  # declining quits the run



if __name__ == "__main__":
    unittest.main()
