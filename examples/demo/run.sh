#!/usr/bin/env bash
# Signs the demo's sources with the demo key, publishes a content update to a loopback
# server and runs the demo twice: the first launch updates, the second finds nothing new.
set -euo pipefail
luahost=$(realpath "${1:-build/release/app/luahost}")
# Frames of the first launch that get a picture: the update screen appearing, checking and
# downloading (a few frames on loopback), then the arena with its HUD.
SNAPSHOT_FRAMES=${LUAHOST_DEMO_SNAPSHOT_AT:-2,3,4,6,8,12,30,60,90}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=setup.sh
source "$here/setup.sh"

# Keep the writable directory between demo runs so the launch count grows; without the
# installation stamp the host starts from the shipped content, as after a reinstall.
data="${LUAHOST_DEMO_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/luahost/demo}"
mkdir -p "$data"
rm -f "$data/_inst"
# Pictures of the first launch's screen, drawn without a GPU.
shots="${LUAHOST_DEMO_SNAPSHOTS:-$PWD/build/demo-snapshots}"
mkdir -p "$shots"
rm -f "$shots"/frame-*.png
echo "== luahost run: first launch downloads version 2 (writable directory: $data)"
"$luahost" run "$app" --data "$data" --frames 120 --snapshot "$shots" --snapshot-at "$SNAPSHOT_FRAMES" \
  --snapshot-background "${LUAHOST_DEMO_SNAPSHOT_BACKGROUND:-#000000}"
echo "== pictures of the first launch: $shots ($(ls "$shots" | grep -c '^frame-') files)"
echo "== luahost run: second launch, nothing to download"
"$luahost" run "$app" --data "$data" --frames 30
