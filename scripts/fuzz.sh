#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/: libFuzzer with AddressSanitizer and UBSan, by clang, in
# build/fuzz) and runs them. Each starts from its committed seeds (fuzz/corpus/TARGET)
# and keeps what it finds worth keeping in build/fuzz/corpus/TARGET; an input that breaks
# a property or crashes is kept in build/fuzz/findings, and the run says how to replay it.
#   fuzz.sh TARGET [SECONDS]   one target for SECONDS (default 300)
#   fuzz.sh --check [SECONDS]  every target for SECONDS each (default 12), two at a time
#                              (VARNEL_FUZZ_JOBS), one result line each in
#                              build/fuzz/results.txt: what the test command runs
#   fuzz.sh --list             the targets
set -uo pipefail
cd "$(dirname "$0")/.."
build=build/fuzz
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER-ccache}
export CCACHE_BASEDIR=${CCACHE_BASEDIR-$PWD} CCACHE_NOHASHDIR=1 QT_QPA_PLATFORM=offscreen

usage() {
  sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 64
}

configure_and_build() {
  cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DVARNEL_FUZZ=ON -DVARNEL_WERROR=ON \
    -DBUILD_TESTING=OFF -DVARNEL_BENCH=OFF >/dev/null &&
    cmake --build "$build" -j"${VARNEL_FUZZ_BUILD_JOBS:-$(nproc)}" --target fuzzers
}

targets() {
  cat "$build/fuzz/fuzzers.txt"
}

# Runs TARGET for SECONDS; 0 when it found nothing.
run_target() {
  local target=$1 seconds=$2 program="$build/fuzz/$1" log="$build/logs/$1.log" status=0 dict=()
  mkdir -p "$build/corpus/$target" "$build/findings" "$build/logs"
  [ -f "fuzz/dict/$target.dict" ] && dict=(-dict="fuzz/dict/$target.dict")
  # The first folder takes what is new; the committed seeds are only read.
  "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "${dict[@]}" -artifact_prefix="$build/findings/$target-" \
    "$build/corpus/$target" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  local runs coverage
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1)
  if [ "$status" -eq 0 ]; then
    echo "passed $target: ${runs:-?} runs, ${coverage:-cov: ?} in ${seconds} s"
    return 0
  fi
  local finding
  finding=$(sed -n "s/.*Test unit written to \(.*\)$/\1/p" "$log" | tail -n 1)
  echo "failed $target (status $status): $(grep -m1 -E 'property failed|ERROR:' "$log")"
  # The property and its input, or else the sanitizer's report, up to the stack.
  if grep -q 'property failed' "$log"; then
    sed -n '/property failed/,/ERROR: libFuzzer/p' "$log" | sed '1d;$d' | head -n 12
  else
    grep -m1 -A4 'ERROR:' "$log"
  fi | sed 's/^/    /'
  [ -n "$finding" ] && echo "    replay: $program $finding   (log: $log)"
  return 1
}

case ${1:-} in
--list)
  configure_and_build >/dev/null && targets
  ;;
--check)
  seconds=${2:-12}
  rm -f "$build/results.txt" # a failed build leaves no results of an earlier run behind
  configure_and_build || exit 1
  export -f run_target
  export build
  targets | xargs -P "${VARNEL_FUZZ_JOBS:-2}" -I{} bash -c 'run_target "$1" "$2"' _ {} "$seconds" |
    tee "$build/results.txt"
  ! grep -q '^failed' "$build/results.txt"
  ;;
-* | "") usage ;;
*)
  configure_and_build || exit 1
  targets | grep -qx "$1" || {
    echo "fuzz.sh: no target $1; there are: $(targets | tr '\n' ' ')" >&2
    exit 64
  }
  run_target "$1" "${2:-300}"
  ;;
esac
