#!/usr/bin/env bash
# Reads the window through a real screen-reader interface: starts Varnel on a private X
# server with its own session and accessibility bus, scans a small folder tree through
# AT-SPI (python3-pyatspi), and checks that the library path line the client reads is
# the line the window built.
#   check-atspi.sh [BUILD_DIR]      (default build/linux; needs app/Varnel built)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/linux}

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
# One folder per level, so the order of the listing is fixed.
mkdir -p "$tree/proj/Папка/Вложенная/lib" "$tree/proj/.svn/text-base"

expected="$tree/proj/Папка/Вложенная/lib;$tree/proj/Папка/Вложенная;$tree/proj/Папка;"
printf '%s' "$expected" >"$tree/expected"


tests/run-under-x11.sh /usr/bin/python3 scripts/atspi-read-line.py \
  "$build/app/Varnel" "$tree/proj" ".svn" "$tree/expected"
