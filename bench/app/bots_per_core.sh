#!/usr/bin/env bash
# Bots per machine: the demo (a hot update from a loopback server, then the game with its
# socket) run by `luahost swarm` as N bots at 30 fps for LUAHOST_BOTS_SECONDS (60) seconds.
# Finds the largest N at which 99% of all frames meet their deadline and prints it per core,
# with the proportional memory (PSS) of one bot in the largest trial that kept the deadline.
# Goals: 1,000 bots on a 15-core machine (66.7 per core), at most 8 MiB of PSS per bot.
set -euo pipefail
luahost=$(realpath "${1:-build/bench/app/luahost}")
seconds=${LUAHOST_BOTS_SECONDS:-60}
max_bots=${LUAHOST_BOTS_MAX:-1536}
cores=$(nproc)
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../../examples/demo/setup.sh
source "$root/examples/demo/setup.sh" >/dev/null

# One trial of N bots: prints "on-time-fraction pss-kib-per-bot".
trial() {
  local n=$1 dir="$work/trial-$1"
  rm -rf "$dir"
  "$luahost" swarm "$app" --bots "$n" --parallel "$n" --data-root "$dir" \
    --report "$dir.json" -- --frames $((seconds * 30)) >/dev/null 2>&1 &
  local swarm=$!
  # PSS is sampled twice, half-way and three quarters in, over the bots that run the luahost
  # executable by then (not one still starting), and the larger average is kept.
  local pss=0 bots=0
  for wait_s in $((seconds / 2)) $((seconds / 4)); do
    sleep "$wait_s"
    local sum=0 count=0
    for pid in $(pgrep -P "$swarm" || true); do
      [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$luahost" ] || continue
      kib=$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup" 2>/dev/null || echo 0)
      sum=$((sum + kib))
      count=$((count + 1))
    done
    if [ "$count" -gt 0 ] && { [ "$bots" -eq 0 ] || [ $((sum / count)) -gt $((pss / bots)) ]; }; then
      pss=$sum bots=$count
    fi
  done
  wait "$swarm" || true
  python3 - "$dir.json" "$pss" "$bots" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
frames = sum(b["frames"] or 0 for b in r["results"])
late = sum(b["lateFrames"] or 0 for b in r["results"])
failed = r["totals"]["failed"]
on_time = 0.0 if failed or frames == 0 else 1 - late / frames
pss, bots = int(sys.argv[2]), int(sys.argv[3])
print("%.5f %d" % (on_time, pss // bots if bots else 0))
PY
}

good=0 good_pss=0 bad=0 n=$cores
while [ "$n" -le "$max_bots" ]; do
  read -r on_time pss < <(trial "$n")
  echo "  $n bots: $(awk -v f="$on_time" 'BEGIN {printf "%.2f%%", f * 100}') of frames on time, PSS $((pss / 1024)) MiB per bot"
  if awk -v f="$on_time" 'BEGIN {exit !(f >= 0.99)}'; then
    good=$n good_pss=$pss
    [ "$n" -eq "$max_bots" ] && break
    n=$((n * 2 > max_bots ? max_bots : n * 2))
  else
    bad=$n
    break
  fi
done
# Halve the gap between the last good and the first bad trial a few times.
for _ in 1 2 3; do
  [ "$bad" -gt 0 ] && [ $((bad - good)) -gt $((good / 8 + 1)) ] || break
  n=$(((good + bad) / 2))
  read -r on_time pss < <(trial "$n")
  echo "  $n bots: $(awk -v f="$on_time" 'BEGIN {printf "%.2f%%", f * 100}') of frames on time, PSS $((pss / 1024)) MiB per bot"
  if awk -v f="$on_time" 'BEGIN {exit !(f >= 0.99)}'; then good=$n good_pss=$pss; else bad=$n; fi
done
awk -v n="$good" -v c="$cores" -v pss="$good_pss" 'BEGIN {
  printf "bots per core: %.1f (%d bots on %d cores with 99%% of frames on time), goal 66.7, ratio %.2f\n",
         n / c, n, c, (n / c) / 66.7
  printf "PSS per bot: %.1f MiB, goal <= 8 MiB, ratio %.2f\n", pss / 1024, pss / 1024 / 8 }'
