#!/usr/bin/env bash
# Builds the Debian package build/packages/varnel_<version>_amd64.deb with CPack.
# Usage: package.sh [BUILD_DIR]   (default build/package, a Release build; the test
# command passes its own Linux build so that nothing is compiled twice)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-deps.sh

dir=${1:-build/package}
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DVARNEL_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$dir" -j"$(nproc)" --target Varnel varnel-line package_documents
cpack --config "$dir/CPackConfig.cmake" -B "$PWD/build/packages" >/dev/null
version=$(sed -nE 's/^set\(CPACK_PACKAGE_VERSION "([^"]*)"\)$/\1/p' "$dir/CPackConfig.cmake")
deb=build/packages/varnel_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "package.sh: $deb was not made" >&2; exit 1; }
echo "$deb"
