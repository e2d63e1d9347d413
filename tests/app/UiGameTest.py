"""End to end: a signed game whose update scene carries a UI; taps replayed from an input file
reach the script listeners, and a restart from the scripts boots the game again."""

import json
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from CliTest import ENTRY, run  # noqa: E402


def update_scene_with_ui():
    """The host's update scene, plus a canvas with a 200 x 100 button in the middle of the
    1334 x 750 screen, and an event system."""
    return {
        "name": "Update",
        "objects": [
            {"name": "StartCanvas", "layer": 5},
            {"name": "UpdateScreen", "active": False},
            {"name": "CsStart", "components": [
                {"type": "CsStart", "fields": {"startCanvas": {"$ref": "StartCanvas"},
                                               "updateGO": {"$ref": "UpdateScreen"}}}]},
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
            {"name": "UI", "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}],
             "children": [
                 {"name": "Play", "components": [
                     {"type": "RectTransform", "fields": {"sizeDelta": [200, 100]}},
                     {"type": "Image"}]}]},
        ],
    }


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
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = Path(self.tmp.name)
        key = self.dir / "key.pem"
        r = run("keygen", "--out", str(key))
        self.assertEqual(r.returncode, 0, r.stderr)
        pk = r.stdout.strip()
        src = self.dir / "src"
        files = {"HotConfig.lua": "_h_c_ = {h='h', h_m='m', d='d'} _t_s_ = {isDebug=false}",
                 ENTRY: ENTRY_SOURCE}
        for rel, text in files.items():
            (src / rel).parent.mkdir(parents=True, exist_ok=True)
            (src / rel).write_text(text)
        self.app = self.dir / "app"
        r = run("sign", "--key", str(key), str(src), str(self.app))
        self.assertEqual(r.returncode, 0, r.stderr)
        (self.app / "luahost.json").write_text(
            json.dumps({"pk": pk, "deviceId": "ui-device", "countryCode": "US"}))
        (self.app / "scenes").mkdir()
        (self.app / "scenes/Update.json").write_text(json.dumps(update_scene_with_ui()))

    def tearDown(self):
        self.tmp.cleanup()

    def test_replayed_taps_reach_the_listeners_and_a_restart_boots_again(self):
        events = self.dir / "taps.jsonl"
        events.write_text(
            "# a tap on the button, one beside it\n"
            '{"frame": 5, "kind": "tap", "pointer": 0, "position": [700, 390]}\n'
            '{"frame": 8, "kind": "tap", "pointer": 0, "position": [100, 100]}\n')
        r = run("run", str(self.app), "--no-update", "--data", str(self.dir / "data"),
                "--frames", "30", "--deterministic", "--input", str(events))
        self.assertEqual(r.returncode, 0, r.stderr)
        lines = r.stdout.splitlines()
        self.assertEqual([l for l in lines if l.startswith("down")], ["down 0"])
        self.assertEqual([l for l in lines if l.startswith("clicked")], ["clicked at 700,390"])
        # The restart released the runtime and loaded the update scene, which booted again.
        self.assertEqual(lines.count("entered"), 2, r.stdout)
        self.assertLess(lines.index("restarting"), len(lines) - 1 - lines[::-1].index("entered"))


if __name__ == "__main__":
    unittest.main()
