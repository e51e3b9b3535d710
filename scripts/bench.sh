#!/usr/bin/env bash
# Runs the benchmarks of a build folder; they print figures and assert nothing. Fails when
# the build has no benchmarks, when one the build should have (bench/benchmarks.txt, made
# by CMake) is missing, or when one fails or runs past its time limit; runs the rest.
#   bench.sh [BUILD_DIR]      (default build/linux)
set -uo pipefail
build=${1:-build/linux}
limit=${VARNEL_BENCH_LIMIT:-900} # seconds each, so that a hung one fails the run
list=$build/bench/benchmarks.txt
[ -s "$list" ] || {
  echo "bench.sh: $build has no benchmarks ($list missing: built with VARNEL_BENCH=OFF?)" >&2
  exit 1
}
failures=()
while IFS= read -r program; do
  name=$(basename "$program")
  echo "--- $name"
  if [ ! -x "$program" ]; then
    echo "bench.sh: $name was not built ($program)" >&2
    failures+=("$name missing")
    continue
  fi
  status=0
  timeout --kill-after=10 "$limit" "$program" </dev/null || status=$?
  case $status in
  0) ;;
  124 | 137) failures+=("$name still ran after $limit s") ;;
  *) failures+=("$name ended with status $status") ;;
  esac
done <"$list"
if [ ${#failures[@]} -gt 0 ]; then
  printf 'bench.sh: %s\n' "${failures[@]}" >&2
  exit 1
fi
