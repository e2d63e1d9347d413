"""A signed game app for end-to-end runs: keys, the configuration module, the entry module,
the settings file and scenes, and the headless run of it."""

import json
import tempfile
from pathlib import Path

from CliTest import ENTRY, run

CONFIG = "_h_c_ = {h='h', h_m='m', d='d'} _t_s_ = {isDebug=false}"


def update_scene(*objects):
    """The host's update scene with its update screen switched off, so the boot goes straight
    to the entry module, plus the given scene objects."""
    return {
        "name": "Update",
        "objects": [
            {"name": "StartCanvas", "layer": 5},
            {"name": "UpdateScreen", "layer": 5, "active": False},
            {"name": "CsStart", "components": [
                {"type": "CsStart", "fields": {"startCanvas": {"$ref": "StartCanvas"},
                                               "updateGO": {"$ref": "UpdateScreen"}}}]},
            *objects,
        ],
    }


class GameApp:
    """A game in a temporary directory: `app` is the signed app directory, `dir` the scratch
    directory around it. Failures of keygen or sign fail the calling test."""

    def __init__(self, test, entry_source, settings, scenes=None):
        self.tmp = tempfile.TemporaryDirectory()
        test.addCleanup(self.tmp.cleanup)
        self.dir = Path(self.tmp.name)
        key = self.dir / "key.pem"
        r = run("keygen", "--out", str(key))
        test.assertEqual(r.returncode, 0, r.stderr)
        src = self.dir / "src"
        for rel, text in {"HotConfig.lua": CONFIG, ENTRY: entry_source}.items():
            (src / rel).parent.mkdir(parents=True, exist_ok=True)
            (src / rel).write_text(text)
        self.app = self.dir / "app"
        r2 = run("sign", "--key", str(key), str(src), str(self.app))
        test.assertEqual(r2.returncode, 0, r2.stderr)
        (self.app / "luahost.json").write_text(json.dumps({"pk": r.stdout.strip(), **settings}))
        (self.app / "scenes").mkdir()
        for name, scene in (scenes or {}).items():
            (self.app / "scenes" / (name + ".json")).write_text(json.dumps(scene))

    def run(self, frames, *extra, **kw):
        """`luahost run` of the app without the update step, deterministic, for that many
        frames, with its data directory beside the app."""
        return run("run", str(self.app), "--no-update", "--data", str(self.dir / "data"),
                   "--frames", str(frames), "--deterministic", *extra, **kw)
