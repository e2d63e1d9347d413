#!/usr/bin/env bash
# Idle memory of `luahost run` on the demo after boot, resident (RSS) and proportional (PSS,
# shared pages split among their users), plain and with the optional outputs that load more
# of the host: --snapshot (pictures) and --audio-out (the mixer). Target for the plain run:
# RSS under 20 MiB.
set -euo pipefail
luahost=$(realpath "${1:-build/bench/app/luahost}")
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
"$luahost" sign --key "$here/examples/demo/demo-key.pem" "$here/examples/demo/src" "$work/app" >/dev/null
cp "$here/examples/demo/luahost.json" "$work/app/"

# Prints "RSS PSS" in KiB of a run with the given extra flags, 3 s after it started.
measure() {
  rm -rf "$work/data" "$work/shots" "$work/mix.wav"
  "$luahost" run "$work/app" --no-update --data "$work/data" --frames 150 "$@" >/dev/null 2>&1 &
  pid=$!
  sleep 3
  local rss pss
  rss=$(awk '/^Rss:/ {print $2}' "/proc/$pid/smaps_rollup")
  pss=$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup")
  wait "$pid" || true
  pid=
  echo "$rss $pss"
}

report() {
  local name=$1 rss=$2 pss=$3
  awk -v n="$name" -v r="$rss" -v p="$pss" 'BEGIN {
    printf "%-28s RSS %5.1f MiB  PSS %5.1f MiB\n", n, r / 1024, p / 1024 }'
}

read -r rss pss < <(measure)
report "idle" "$rss" "$pss"
plain_rss=$rss
read -r rss pss < <(measure --snapshot "$work/shots" --snapshot-every 30)
report "idle, --snapshot" "$rss" "$pss"
read -r rss pss < <(measure --audio-out "$work/mix.wav")
report "idle, --audio-out" "$rss" "$pss"
read -r rss pss < <(measure --snapshot "$work/shots" --snapshot-every 30 --audio-out "$work/mix.wav")
report "idle, both" "$rss" "$pss"
awk -v r="$plain_rss" 'BEGIN {
  printf "idle RSS target < 20 MiB, ratio %.2f\n", r / 1024 / 20 }'
