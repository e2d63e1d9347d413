#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for the given seconds, each with its own corpus
# directory under the build tree, started from the target's seeds/<target> folder if it has
# one (read only: new inputs go to the corpus). Ends with one line per target: its runs and
# whether it found a failure.
set -uo pipefail
build=${1:-build/fuzz}
seconds=${2:-60}
seeds_root=$(cd "$(dirname "$0")" && pwd)/seeds
status=0
summary=()
while IFS= read -r exe; do
  name=$(basename "$exe")
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  dirs=("$corpus")
  [ -d "$seeds_root/$name" ] && dirs+=("$seeds_root/$name")
  log="$build/corpus/$name.log"
  echo "== $name ($seconds s)"
  if "$exe" "${dirs[@]}" -max_total_time="$seconds" -print_final_stats=1 >"$log" 2>&1; then
    result="no failure"
  else
    result="FAILED (see $log)"
    status=1
  fi
  tail -n 12 "$log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  summary+=("$name: ${runs:-?} runs in $seconds s, $result")
done < <(find "$build/tests/fuzz" -maxdepth 1 -type f -executable -name 'fuzz_*' | sort)
printf '%s\n' "${summary[@]}"
exit $status
