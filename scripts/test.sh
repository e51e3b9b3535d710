#!/usr/bin/env bash
# Builds and runs every test: the Linux build (warnings are errors), a screen reader's
# view of the window through AT-SPI, the same build under AddressSanitizer and
# UndefinedBehaviorSanitizer, the Windows build of the core under Wine, then the
# benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
passed=0
failed=0

step() { printf '\n=== %s\n' "$*"; }

# Runs one build's tests and adds its counts to the totals.
run_tests() {
  local dir=$1
  shift
  local log="$dir/ctest.log" status=0
  ctest --test-dir "$dir" --output-on-failure "$@" 2>&1 | tee "$log" || status=$?
  local line total bad
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
  bad=$(sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/' <<<"$line")
  passed=$((passed + ${total:-0} - ${bad:-0}))
  failed=$((failed + ${bad:-0}))
  return "$status"
}

step "Linux build"
cmake -S . -B build/linux -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_WERROR=ON >/dev/null
cmake --build build/linux -j"$jobs"
run_tests build/linux -j"$jobs"

step "Screen reader check: the window read through AT-SPI"
./scripts/check-atspi.sh build/linux
passed=$((passed + 1))

step "Sanitizer build"
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DVARNEL_WERROR=ON -DVARNEL_SANITIZE=ON \
  -DVARNEL_BENCH=OFF >/dev/null
cmake --build build/sanitize -j"$jobs"
run_tests build/sanitize -j"$jobs"

step "Windows build under Wine"
export WINEDEBUG=-all WINEPREFIX="$PWD/build/wineprefix"
[ -d "$WINEPREFIX" ] || wineboot -i >/dev/null 2>&1 || true
cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DVARNEL_WERROR=ON -DVARNEL_GUI=OFF -DVARNEL_BENCH=OFF >/dev/null
cmake --build build/windows -j"$jobs"
run_tests build/windows

step "Benchmarks"
./scripts/bench.sh build/linux

echo
echo "all builds: $passed passed, $failed failed"
