#!/usr/bin/env bash
# Reads the window through a real screen-reader interface: starts Varnel on a private X
# server with its own session and accessibility bus, and through AT-SPI (python3-pyatspi)
# finds the window's frame, reads words in the folder field and the library path line
# (Qt's own word look-up hung the window there), hears the notice of a missing folder,
# scans a small tree and checks that the line the client reads is the line the window
# built, hears how a scan long enough to show its progress ended, and asks every look-up
# of that scan's line and list: none may take over 50 ms nor hold over 2,048 characters.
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

# A scan that outlasts the third of a second before its progress shows, from a tree
# made at once: each of 18 folders holds two links to the next, so the scan lists
# 2 + 4 + ... + 2^18 paths (524,286 folders, a line of about 30 million characters),
# whose line and list every look-up is then asked of.
levels=18
for i in $(seq 0 "$levels"); do mkdir "$tree/f$i"; done
for i in $(seq 0 $((levels - 1))); do
  ln -s "$tree/f$((i + 1))" "$tree/f$i/x"
  ln -s "$tree/f$((i + 1))" "$tree/f$i/y"
done
big_count=$(((1 << (levels + 1)) - 2))

tests/run-under-x11.sh /usr/bin/python3 scripts/atspi-read-line.py \
  "$build/app/Varnel" "$tree/proj" ".svn" "$tree/expected" "$tree/f0" "$big_count"
