#!/usr/bin/env bash
# Builds and runs every test: the Linux build (warnings are errors), the same under
# AddressSanitizer and UndefinedBehaviorSanitizer, the Windows build of the core under
# Wine, then the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

step() { printf '\n=== %s\n' "$*"; }

step "Linux build"
cmake -S . -B build/linux -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_WERROR=ON >/dev/null
cmake --build build/linux -j"$jobs"
ctest --test-dir build/linux --output-on-failure -j"$jobs"

step "Sanitizer build"
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DVARNEL_WERROR=ON -DVARNEL_SANITIZE=ON \
  -DVARNEL_BENCH=OFF >/dev/null
cmake --build build/sanitize -j"$jobs"
ctest --test-dir build/sanitize --output-on-failure -j"$jobs"

step "Windows build under Wine"
export WINEDEBUG=-all WINEPREFIX="$PWD/build/wineprefix"
[ -d "$WINEPREFIX" ] || wineboot -i >/dev/null 2>&1 || true
cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DVARNEL_WERROR=ON -DVARNEL_GUI=OFF -DVARNEL_BENCH=OFF >/dev/null
cmake --build build/windows -j"$jobs"
ctest --test-dir build/windows --output-on-failure

step "Benchmarks"
./scripts/bench.sh build/linux
