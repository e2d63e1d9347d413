#!/usr/bin/env bash
# Resident memory of `luahost run` on the demo, idle after boot (target: under 20 MiB).
set -euo pipefail
luahost=$(realpath "${1:-build/bench/app/luahost}")
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
"$luahost" sign --key "$here/examples/demo/demo-key.pem" "$here/examples/demo/src" "$work/app" >/dev/null
cp "$here/examples/demo/luahost.json" "$work/app/"
"$luahost" run "$work/app" --no-update --data "$work/data" --frames 150 >/dev/null 2>&1 &
pid=$!
sleep 3
rss_kb=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
hwm_kb=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
wait "$pid" || true
awk -v rss="$rss_kb" -v hwm="$hwm_kb" 'BEGIN {
  printf "idle resident memory: %.1f MiB (peak %.1f MiB), target < 20 MiB, ratio %.2f\n",
         rss / 1024, hwm / 1024, rss / 1024 / 20 }'
