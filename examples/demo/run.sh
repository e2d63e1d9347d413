#!/usr/bin/env bash
# Signs the demo's sources with the demo key and runs them for a few seconds.
set -euo pipefail
luahost=$(realpath "${1:-build/release/app/luahost}")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

app="$work/app"
mkdir -p "$app"
"$luahost" sign --key "$here/demo-key.pem" "$here/src" "$app" >/dev/null
cp "$here/luahost.json" "$app/luahost.json"
# Asset bundles and their manifest, where the host looks for them.
"$luahost" pack --src "$here/bundles" --out "$app/android" --manifest demo.mfest >/dev/null

# A loopback echo server for the socket part; its port reaches the scripts as a signed module.
if command -v socat >/dev/null; then
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  socat TCP4-LISTEN:"$port",bind=127.0.0.1,reuseaddr,fork PIPE &
  peer=$!
  trap 'kill "$peer" 2>/dev/null; rm -rf "$work"' EXIT
  mkdir -p "$work/peer/c347e2f1c99fe32d7eb6c7b4735facd2/demo"
  echo "return { port = $port }" >"$work/peer/c347e2f1c99fe32d7eb6c7b4735facd2/demo/socket_peer.lua"
  "$luahost" sign --key "$here/demo-key.pem" "$work/peer" "$app" >/dev/null
  sleep 0.2
fi

# Keep the writable directory between demo runs so the launch count grows.
data="${LUAHOST_DEMO_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/luahost/demo}"
echo "== luahost run (writable directory: $data)"
"$luahost" run "$app" --data "$data" --frames 120
