#!/usr/bin/env bash
# Runs every benchmark of a build tree (each prints its own ratios), then the benchmark
# scripts beside the sources, which measure the luahost executable as a whole.
set -euo pipefail
build=${1:-build/bench}
status=0
while IFS= read -r exe; do
  echo "== $(basename "$exe")"
  "$exe" --benchmark_counters_tabular=true || status=1
done < <(find "$build/bench" -type f -executable -name 'bench_*' | sort)
here=$(cd "$(dirname "$0")" && pwd)
while IFS= read -r script; do
  echo "== ${script#"$here"/}"
  bash "$script" "$build/app/luahost" || status=1
done < <(find "$here" -mindepth 2 -name '*.sh' | sort)
exit $status
