#!/usr/bin/env bash
# Runs every fuzz target of build/fuzz for SECONDS each, several at once, starting from the kept
# inputs in fuzz/cases/NAME. New inputs go to build/fuzz/corpus/NAME; an input that breaks a
# reader goes to build/fuzz/found/ (copy it into fuzz/cases/NAME once mended).
#   tools/fuzz.sh SECONDS [NAME...]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=$1; shift
cd "$root/build/fuzz"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in fuzz/fuzz_*; do names+=("${f#fuzz/fuzz_}"); done
fi
mkdir -p found
run() {
  local name=$1
  mkdir -p "corpus/$name"
  if fuzz/fuzz_"$name" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
      -rss_limit_mb=2048 -artifact_prefix="found/$name-" \
      "corpus/$name" "$root/fuzz/cases/$name" > "found/$name.log" 2>&1; then
    echo "$name: clean, $(grep -o 'stat::number_of_executed_units: *[0-9]*' "found/$name.log" |
      grep -o '[0-9]*$') runs"
  else
    echo "$name: FAILED, see build/fuzz/found/$name.log"
    return 1
  fi
}
export -f run
export seconds root
printf '%s\n' "${names[@]}" | xargs -P "${CORVATH_JOBS:-$(nproc)}" -I{} bash -c 'run {}'
