#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for the given seconds, each with its own corpus
# directory under the build tree, started from tests/fuzz/seeds/<target> where there is one.
set -euo pipefail
build=${1:-build/fuzz}
seconds=${2:-60}
status=0
while IFS= read -r exe; do
  name=$(basename "$exe")
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  if [ -d "tests/fuzz/seeds/$name" ]; then seeds=("tests/fuzz/seeds/$name"); fi
  echo "== $name ($seconds s)"
  "$exe" "$corpus" "${seeds[@]}" -max_total_time="$seconds" -print_final_stats=1 2>&1 | tail -n 12 || status=1
done < <(find "$build/tests/fuzz" -maxdepth 1 -type f -executable -name 'fuzz_*' | sort)
exit $status
