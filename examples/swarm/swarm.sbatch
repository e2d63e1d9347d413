#!/bin/bash
# One shard of a bot swarm per task of a Slurm job array: with --array=0-(M-1), task K runs
# the bots whose number is K modulo M, and writes its own report. Merge them afterwards with
#   luahost swarm-report --out "$OUT/report.json" --junit "$OUT/junit.xml" "$OUT"/report-*.json
#
#   sbatch --array=0-3 --cpus-per-task=8 \
#     --export=ALL,APP=/shared/mygame,BOTS=1000,OUT=/shared/swarm-out,RUN_OPTS="--frames 1800" \
#     examples/swarm/swarm.sbatch
#
# APP      the app directory, on a file system every node sees (required)
# BOTS     how many bots the whole swarm has (default 100)
# OUT      where shards write their bots' directories, logs and reports (default ./swarm-out)
# LUAHOST  the luahost executable (default: luahost on PATH)
# RUN_OPTS options of 'luahost run' for every bot, e.g. "--frames 1800 --deterministic"
#SBATCH --job-name=luahost-swarm
#SBATCH --output=swarm-%A-%a.log
set -euo pipefail
: "${APP:?set APP to the app directory}"
: "${SLURM_ARRAY_TASK_ID:?submit this with sbatch --array=0-(M-1)}"
LUAHOST=${LUAHOST:-luahost}
BOTS=${BOTS:-100}
OUT=${OUT:-$PWD/swarm-out}
K=$SLURM_ARRAY_TASK_ID
M=${SLURM_ARRAY_TASK_COUNT:-1}
mkdir -p "$OUT"
# RUN_OPTS is split into words on purpose: it holds several options.
# shellcheck disable=SC2086
exec "$LUAHOST" swarm "$APP" --bots "$BOTS" --shard "$K/$M" \
  --parallel "${SLURM_CPUS_PER_TASK:-${SLURM_CPUS_ON_NODE:-1}}" \
  --data-root "$OUT/shard-$K" --report "$OUT/report-$K.json" --junit "$OUT/junit-$K.xml" \
  -- ${RUN_OPTS:-}
