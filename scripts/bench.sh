#!/usr/bin/env bash
# Runs the benchmarks of a build folder; they print figures and assert nothing.
set -euo pipefail
build=${1:-build/linux}
for b in "$build"/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "--- $(basename "$b")"
  "$b"
done
