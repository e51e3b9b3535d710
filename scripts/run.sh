#!/usr/bin/env bash
# Builds Varnel and starts it. Only the program is built, in a folder of its own
# (build/run): no suites or benchmarks, so none of the test command's packages are needed.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-deps.sh run
cmake -S . -B build/run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DVARNEL_BENCH=OFF \
  >/dev/null
cmake --build build/run -j"$(nproc)" --target Varnel
exec build/run/app/Varnel "$@"
