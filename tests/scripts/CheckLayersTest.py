#!/usr/bin/env python3
"""The layer check on small trees: it passes a tree whose includes keep to the layers and names
each include that crosses them."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                     "check_layers.py")

# low <- mid <- top, and side beside mid: top links mid (and through it low), not side.
LAYERS = {"layers": ["low", "mid", "side", "top"],
          "deps": {"low": [], "mid": ["low"], "side": ["low"], "top": ["mid"]}}
HEADERS = ["low/Low.h", "mid/Mid.h", "side/Side.h", "top/Top.h", "top/sub/Deep.h",
           "tests/Fixture.h", "net/Socket.h"]


class LayerCheckTest(unittest.TestCase):
    def run_check(self, files, layers=LAYERS):
        with tempfile.TemporaryDirectory() as root:
            for name in HEADERS:
                os.makedirs(os.path.join(root, os.path.dirname(name)), exist_ok=True)
                open(os.path.join(root, name), "w").close()
            for name, text in files.items():
                with open(os.path.join(root, name), "w") as f:
                    f.write(text)
            layers_file = os.path.join(root, "layers.json")
            with open(layers_file, "w") as f:
                f.write(layers if isinstance(layers, str) else json.dumps(layers))
            r = subprocess.run([sys.executable, CHECK, "--root", root, "--layers", layers_file],
                               capture_output=True, text=True)
            return r.returncode, r.stdout

    def test_includes_that_keep_to_the_layers_pass(self):
        code, out = self.run_check({
            "top/Top.cpp": '#include "top/Top.h"\n#include "Top.h"\n#include "sub/Deep.h"\n'
                           '#include "mid/Mid.h"\n#include "low/Low.h"\n#include <vector>\n',
            "top/sub/Deep.cpp": '#include "../Top.h"\n#include <mid/Mid.h>\n',
            # A system header whose folder has the name of one of ours is not ours.
            "low/Low.cpp": '#include <net/if.h>\n#include "Low.h"\n',
        })
        self.assertEqual(code, 0, out)
        self.assertIn("no include crosses them", out)

    def test_each_include_that_crosses_the_layers_is_named(self):
        cases = [
            ("higher layer", "low/Low.cpp", '#include "mid/Mid.h"\n',
             'low/Low.cpp:1: includes "mid/Mid.h", from the higher layer mid '
             "(layer low uses only layers below it)"),
            ("layer not linked", "top/Top.cpp", '#include "top/Top.h"\n#include "side/Side.h"\n',
             'top/Top.cpp:2: includes "side/Side.h", from layer side, which the library of top '
             "does not link (DEPS: mid)"),
            ("relative path out of the folder", "mid/Mid.cpp", '#include "../top/Top.h"\n',
             'mid/Mid.cpp:1: includes "../top/Top.h", from the higher layer top '
             "(layer mid uses only layers below it)"),
            ("angle brackets", "side/Side.cpp", "  #  include <mid/Mid.h>\n",
             "side/Side.cpp:1: includes <mid/Mid.h>, from layer mid, which the library of side "
             "does not link (DEPS: low)"),
            ("the tests", "top/sub/Deep.cpp", '#include "tests/Fixture.h"\n',
             'top/sub/Deep.cpp:1: includes "tests/Fixture.h", from tests/, which is not a layer'),
        ]
        for what, name, text, fault in cases:
            with self.subTest(what):
                code, out = self.run_check({name: text})
                self.assertEqual(code, 1, out)
                self.assertEqual(out.splitlines(),
                                 [fault, "layer check: 1 include(s) cross the layers"])

    def test_unreadable_layers_file_is_an_error_not_a_pass(self):
        for what, layers in [("not json", "{"), ("no deps", '{"layers": []}')]:
            with self.subTest(what):
                code, out = self.run_check({}, layers)
                self.assertEqual(code, 2, out)
                self.assertIn("layer check: cannot read the layers from", out)


if __name__ == "__main__":
    unittest.main()
