#!/usr/bin/env bash
# Runs every benchmark binary of a build tree; each prints its own ratios.
set -euo pipefail
build=${1:-build/bench}
status=0
while IFS= read -r exe; do
  echo "== $(basename "$exe")"
  "$exe" --benchmark_counters_tabular=true || status=1
done < <(find "$build/bench" -type f -executable -name 'bench_*' | sort)
exit $status
