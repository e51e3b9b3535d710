#!/usr/bin/env bash
# A real screen reader on the window: Orca (Debian's orca package, no speech, its debug
# log read instead) on a private X server and accessibility bus, while real key presses
# move by word through the folder field and the library path line. Checks that Orca
# spoke the folder names and that Varnel stays responsive. Slow (a minute or more):
# Orca takes seconds to start and each move waits for it.
#   check-orca.sh [BUILD_DIR]      (default build/linux; needs app/Varnel built)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/linux}

work=$(mktemp -d /tmp/varnelXXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/proj/alpha/beta"

tests/run-under-x11.sh bash scripts/orca-move-by-word.sh \
  "$build/app/Varnel" "$work/proj/alpha" "$work"
