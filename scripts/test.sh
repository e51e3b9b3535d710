#!/usr/bin/env bash
# Builds and runs every test: the Linux build (warnings are errors) and its Debian
# package, a screen reader's view of the window through AT-SPI, the same build under
# AddressSanitizer and UndefinedBehaviorSanitizer, the whole program built for Windows
# with its suites under Wine, then the benchmarks. Every build runs even when an earlier
# one fails; the last line sums them up, and the exit code is non-zero when anything
# failed.
set -uo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-deps.sh || exit 1
source scripts/xvfb.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
passed=0
failed=0
results=()

step() { printf '\n=== %s\n' "$*"; }

# Runs one build's tests and adds its counts to the totals. A run that ends without
# ctest's summary (a crash of ctest itself) counts as one failure.
run_tests() {
  local dir=$1
  shift
  local log="$dir/ctest.log" status=0
  ctest --test-dir "$dir" --output-on-failure "$@" 2>&1 | tee "$log" || status=$?
  local line total bad
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$line" ]; then
    failed=$((failed + 1))
    return 1
  fi
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
  bad=$(sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/' <<<"$line")
  passed=$((passed + total - bad))
  failed=$((failed + bad))
  return "$status"
}

# Runs a named build step (a function) and records its result; a step that fails
# before its tests ran counts as one failure.
build() {
  local name=$1 before=$failed started=$SECONDS
  shift
  step "$name"
  if "$@"; then
    results+=("ok      $name ($((SECONDS - started)) s)")
  else
    [ "$failed" -eq "$before" ] && failed=$((failed + 1))
    results+=("FAILED  $name ($((SECONDS - started)) s)")
  fi
}

linux_build() {
  cmake -S . -B build/linux -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_WERROR=ON >/dev/null &&
    cmake --build build/linux -j"$jobs" &&
    run_tests build/linux -j"$jobs"
}

# The Debian package of the Linux build: validated, unpacked and started headless.
package_build() {
  local deb
  deb=$(./scripts/package.sh build/linux | tail -n 1) && ./scripts/check-package.sh "$deb" &&
    passed=$((passed + 1))
}

# The window read the way a screen reader reads it, through AT-SPI (one check).
atspi_check() {
  ./scripts/check-atspi.sh build/linux && passed=$((passed + 1))
}

sanitizer_build() {
  cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DVARNEL_WERROR=ON -DVARNEL_SANITIZE=ON \
    -DVARNEL_BENCH=OFF >/dev/null &&
    cmake --build build/sanitize -j"$jobs" &&
    run_tests build/sanitize -j"$jobs"
}

windows_build() {
  # Wine runs the suites; window suites get a real Win32 window on a virtual X server.
  export WINEDEBUG=-all WINEPREFIX="$PWD/build/wineprefix"
  [ -d "$WINEPREFIX" ] || wineboot -i >/dev/null 2>&1 || true
  # A crashed program ends with its backtrace on the test's output instead of waiting
  # for someone to close Wine's crash dialog.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    >/dev/null 2>&1 || true
  ./scripts/windows.sh && run_tests_under_x build/windows
}

# run_tests with a virtual X server of its own for the command's lifetime.
run_tests_under_x() {
  local status=0 display=${DISPLAY-}
  start_xvfb 1280x1024x24 || {
    failed=$((failed + 1))
    return 1
  }
  run_tests "$@" || status=$?
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  if [ -n "$display" ]; then export DISPLAY="$display"; else unset DISPLAY; fi
  return "$status"
}

benchmarks() {
  ./scripts/bench.sh build/linux
}

build "Linux build" linux_build
build "Debian package" package_build
build "Screen reader check: the window read through AT-SPI" atspi_check
build "Sanitizer build" sanitizer_build
build "Windows build under Wine" windows_build
build "Benchmarks" benchmarks

echo
printf '%s\n' "${results[@]}"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
