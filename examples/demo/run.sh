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

# Keep the writable directory between demo runs so the launch count grows.
data="${LUAHOST_DEMO_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/luahost/demo}"
echo "== luahost run (writable directory: $data)"
"$luahost" run "$app" --data "$data" --frames 120
