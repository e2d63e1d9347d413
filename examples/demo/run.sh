#!/usr/bin/env bash
# Signs the demo's sources with the demo key, publishes a content update to a loopback
# server and runs the demo twice: the first launch updates, the second finds nothing new.
set -euo pipefail
luahost=$(realpath "${1:-build/release/app/luahost}")
# Frames of the first launch that get a picture: the update screen appearing, checking and
# downloading (a few frames on loopback), then the arena with its HUD.
SNAPSHOT_FRAMES=${LUAHOST_DEMO_SNAPSHOT_AT:-2,3,4,6,8,12,30,60,90}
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

# Hot update. A loopback file server plays the update server; the configuration module
# points the app at it.
www="$work/www"
mkdir -p "$www" "$work/config"
"$luahost" serve "$www" --port 0 --port-file "$work/http.port" >/dev/null &
server=$!
trap 'kill "$server" ${peer:+"$peer"} 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/http.port" ] && break; sleep 0.1; done
http_port=$(cat "$work/http.port")
sed "s/127\.0\.0\.1:8080/127.0.0.1:$http_port/g" "$here/src/HotConfig.lua" >"$work/config/HotConfig.lua"
"$luahost" sign --key "$here/demo-key.pem" "$work/config" "$app" >/dev/null

# Version 1 is the signed modules as they ship in the app directory.
mkdir -p "$work/content1"
(cd "$app" && find . -name '*.lu' -print0 | xargs -0 cp --parents -t "$work/content1")
"$luahost" publish --content "$work/content1" --out "$work/v1" --version 1 \
  --min-version 1.0.0.0 --app "$app" >/dev/null
# Version 2 changes a module and adds files; it goes to the server, with the progress bar
# shown for updates of more than two files.
cp -r "$work/content1" "$work/content2"
v2src="$work/v2src/c347e2f1c99fe32d7eb6c7b4735facd2/demo"
mkdir -p "$v2src" "$work/content2/data"
echo 'return { headline = "brought by the update to version 2" }' >"$v2src/news.lua"
echo 'return { "the update screen speaks twenty languages" }' >"$v2src/tips.lua"
"$luahost" sign --key "$here/demo-key.pem" "$work/v2src" "$work/content2" >/dev/null
printf 'level,width,height\n1,12,12\n2,16,16\n' >"$work/content2/data/levels.csv"
echo 'Version 2 of the demo content.' >"$work/content2/data/notes.txt"
echo "== luahost publish (version 2 to the loopback server on port $http_port)"
"$luahost" publish --content "$work/content2" --out "$www/demo/android_res" --version 2 --visi-num 2 \
  --min-version 1.0.0.0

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
