#!/usr/bin/env bash
# Takes the README's picture: the real program under a virtual X server, a folder and a
# filter typed and Scan clicked with xdotool, the window grabbed with ImageMagick's import.
# Usage: screenshot.sh [OUTPUT.png]   (default docs/varnel-window.png)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup-deps.sh
out=${1:-docs/varnel-window.png}

cmake -S . -B build/linux -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/linux -j"$(nproc)" --target Varnel

# A small Delphi-like project with version-control and IDE history folders to filter out.
demo=/tmp/varnel-demo
project=$demo/Invoicing
rm -rf "$demo"
for d in .svn Source/Forms Source/Units Source/.svn Lib/JEDI/Common Lib/JEDI/Source \
  Lib/.svn Reports __history Tests/DUnit; do
  mkdir -p "$project/$d"
done

xvfb_pid=""
varnel_pid=""
cleanup() {
  [ -z "$varnel_pid" ] || kill "$varnel_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$demo"
}
trap cleanup EXIT

source scripts/xvfb.sh
start_xvfb 800x600x24
export QT_QPA_PLATFORM=xcb

build/linux/app/Varnel &
varnel_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Varnel$' | head -n 1)

# Field and button positions are the window's design positions (no window manager, no
# frame).
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
click 150 74
xdotool type --delay 10 "$project"
click 150 122
xdotool type --delay 10 ".svn,__history"
click 350 74
sleep 1
mkdir -p "$(dirname "$out")"
import -window "$window" -strip "$out"
echo "$out"
