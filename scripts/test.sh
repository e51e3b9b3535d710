#!/usr/bin/env bash
# Builds and runs every test: the Linux build (warnings are errors) and its Debian
# package, a screen reader's view of the window through AT-SPI, the same build under
# AddressSanitizer and UndefinedBehaviorSanitizer, the whole program built for Windows
# with its suites under Wine, the fuzz targets for a few seconds each, then the
# benchmarks. Every build runs even when an earlier one fails; the last line sums up the
# cases of every build (each skipped or failed one named above it with its build), and
# the exit code is non-zero when anything failed.
set -uo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-deps.sh || exit 1
source scripts/xvfb.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
# Every build compiles through ccache (its cache lives in ~/.cache/ccache), so that a
# run after the first recompiles only what changed; a first run pays a few per cent more.
# Paths inside the checkout count relative to it, so that another clone, elsewhere, finds
# the same entries.
export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
passed=0
failed=0
skipped=0
results=()
named=() # every skipped and failed case, with its build

step() { printf '\n=== %s\n' "$*"; }

# Runs one build's tests and adds its cases to the totals, counted by
# scripts/count-tests.py from GoogleTest's own reports, so that a case counts once on
# every build whether ctest ran it alone (Linux) or inside its whole binary (Wine), and
# a case that skipped itself counts as skipped. A run that leaves nothing to count (a
# crash of ctest itself) counts as one failure.
#   run_tests BUILD_NAME DIR [CTEST_ARGS...]
run_tests() {
  local name=$1 dir=$2
  shift 2
  local status=0 counts line p f s
  rm -rf "$dir/test-reports" "$dir/ctest-junit.xml"
  ctest --test-dir "$dir" --output-on-failure --output-junit "$PWD/$dir/ctest-junit.xml" "$@" 2>&1 |
    tee "$dir/ctest.log" || status=$?
  if ! ctest --test-dir "$dir" --show-only=json-v1 "$@" >"$dir/ctest-tests.json" ||
    ! counts=$(python3 scripts/count-tests.py "$name" "$dir/ctest-tests.json" "$dir/ctest-junit.xml"); then
    echo "test.sh: the $name tests left no results to count" >&2
    failed=$((failed + 1))
    return 1
  fi
  while IFS= read -r line; do
    case $line in
    skipped* | failed*) named+=("$line") ;;
    *)
      read -r p f s <<<"$line"
      passed=$((passed + p))
      failed=$((failed + f))
      skipped=$((skipped + s))
      [ "$f" -eq 0 ] || status=1
      ;;
    esac
  done <<<"$counts"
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
    run_tests Linux build/linux -j"$jobs"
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
    run_tests Sanitizers build/sanitize -j"$jobs"
}

windows_build() {
  # Wine runs the suites; window suites get a real Win32 window on a virtual X server.
  export WINEDEBUG=-all WINEPREFIX="$PWD/build/wineprefix"
  [ -d "$WINEPREFIX" ] || wineboot -i >/dev/null 2>&1 || true
  ./scripts/wine-tahoma.sh || return 1
  # A crashed program ends with its backtrace on the test's output instead of waiting
  # for someone to close Wine's crash dialog.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    >/dev/null 2>&1 || true
  # The virtual X server has no window manager: Wine would wait two seconds at every
  # window that closes for a manager to confirm it, so Wine places the windows itself.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
    >/dev/null 2>&1 || true
  ./scripts/windows.sh && run_tests_under_x Windows build/windows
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

# The fuzz targets (fuzz/), each from its seeds for a fixed time: one case each, failed
# when the target found an input that breaks its property (kept, with how to replay it).
fuzz_build() {
  local status=0 line
  ./scripts/fuzz.sh --check || status=$?
  [ -s build/fuzz/results.txt ] || return 1
  while IFS= read -r line; do
    case $line in
    passed*) passed=$((passed + 1)) ;;
    failed*)
      failed=$((failed + 1))
      named+=("failed Fuzzing: ${line#failed }")
      ;;
    esac
  done <build/fuzz/results.txt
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
build "Fuzzing: every target from its seeds" fuzz_build
build "Benchmarks" benchmarks

echo
printf '%s\n' "${results[@]}"
[ ${#named[@]} -eq 0 ] || printf '%s\n' "${named[@]}"
echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
