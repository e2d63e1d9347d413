"""The shipped executable's script surface for sockets, "pb" and the util bindings: a signed
game run by `luahost run` talks to a socat echo peer on loopback, round-trips a message through
"pb" with a descriptor set, and draws from Core.Util.Random."""

import json
import os
import socket
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

LUAHOST = os.environ.get("LUAHOST")
DESC = os.environ.get("LH_PB_DESC")
ROOT = "c347e2f1c99fe32d7eb6c7b4735facd2"
ENTRY = ROOT + "/64fea43893b845d96ac6cb974b3a5d23.lua"

GAME = r"""
local cfg = require "c347e2f1c99fe32d7eb6c7b4735facd2.cfg"
local pb = require "pb"
local f = assert(io.open(cfg.desc, "rb"))
local ok, why = pb.load(f:read("a"))
f:close()
print("pb load " .. tostring(ok) .. " " .. tostring(why))
local bytes = pb.encode("game.Item", {id = 7, count = 3})
print("pb item " .. bytes:gsub(".", function(c) return string.format("%02x", c:byte()) end)
      .. " count " .. pb.decode("game.Item", bytes).count)
local r = Core.Util.Random(42)
print("random " .. r:nextInt(100) .. " " .. r:nextInt() .. " xor " .. BitWaper.xor(5, 3))

local s = XSocketWaper.createXSocket()
s:set_listener(function(id) print("sock conn " .. tostring(id == s.socketID)) s:send(9, "over the wire") end,
               function(id) print("sock close") end,
               function(id) print("sock err") end)
s:set_on_receive(function(msg, err, body)
  print("sock recv " .. msg .. " " .. err .. " " .. body)
  s:closeSocket()
end)
s:asyc_connection("127.0.0.1", cfg.port)
function update_lua(dt) end
"""


def run(*args, timeout=60):
    return subprocess.run([LUAHOST, *args], capture_output=True, text=True, timeout=timeout)


def java_random(seed):
    """The 48-bit generator the scripts' Random follows, written from its definition."""
    state = (seed ^ 0x5DEECE66D) & ((1 << 48) - 1)

    def next_bits(bits):
        nonlocal state
        state = (state * 0x5DEECE66D + 0xB) & ((1 << 48) - 1)
        v = state >> (48 - bits)
        return v - (1 << 32) if v >= (1 << 31) else v

    def next_int(n=None):
        if n is None:
            return next_bits(32)
        while True:
            bits = next_bits(31)
            val = bits % n
            if bits - val + (n - 1) < (1 << 31):
                return val

    return next_int


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class ShippedSurface(unittest.TestCase):
    def test_sockets_pb_and_random_in_a_signed_game(self):
        with tempfile.TemporaryDirectory() as tmp:
            tmp = Path(tmp)
            port = free_port()
            echo = subprocess.Popen(
                ["socat", "TCP4-LISTEN:%d,bind=127.0.0.1,reuseaddr,fork" % port, "PIPE"],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                key = tmp / "key.pem"
                r = run("keygen", "--out", str(key))
                self.assertEqual(r.returncode, 0, r.stderr)
                pk = r.stdout.strip()
                sources = {
                    "HotConfig.lua": "_h_c_ = {h='127.0.0.1:9', h_m='127.0.0.1:9', d='d'} "
                                     "_t_s_ = {isDebug=false}",
                    ENTRY: GAME,
                    ROOT + "/cfg.lua": "return {desc = %s, port = %d}" % (json.dumps(DESC), port),
                }
                for rel, text in sources.items():
                    (tmp / "src" / rel).parent.mkdir(parents=True, exist_ok=True)
                    (tmp / "src" / rel).write_text(text)
                r = run("sign", "--key", str(key), str(tmp / "src"), str(tmp / "app"))
                self.assertEqual(r.returncode, 0, r.stderr)
                (tmp / "app" / "luahost.json").write_text(json.dumps({"pk": pk, "deviceId": "d"}))

                time.sleep(0.2)  # socat listening
                r = run("run", str(tmp / "app"), "--no-update", "--data", str(tmp / "data"),
                        "--fps", "100", "--frames", "200")
                self.assertEqual(r.returncode, 0, r.stderr)
                out = r.stdout
            finally:
                echo.terminate()
                echo.wait(timeout=10)

        rnd = java_random(42)
        first, second = rnd(100), rnd()
        self.assertIn("pb load true nil", out)
        self.assertIn("pb item 08071003 count 3", out)
        self.assertIn("random %d %d xor 6" % (first, second), out)
        self.assertIn("sock conn true", out)
        self.assertIn("sock recv 9 0 over the wire", out)
        self.assertIn("sock close", out)
        self.assertNotIn("sock err", out)
        self.assertLess(out.index("sock conn"), out.index("sock recv"))
        self.assertLess(out.index("sock recv"), out.index("sock close"))


if __name__ == "__main__":
    unittest.main()
