#!/usr/bin/env bash
# Starts Varnel.exe under Wine from the Windows folder alone (no Qt or MinGW folder on
# the search path), waits for its window, scans a fixture folder through the keyboard
# and reads the list back through the clipboard. Needs an X display (DISPLAY).
set -euo pipefail
folder=$(cd "$1" && pwd)
unset WINEPATH QT_QPA_PLATFORM QT_PLUGIN_PATH

fixture=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$fixture"' EXIT
mkdir -p "$fixture/src/Lib/Sub" "$fixture/src/.svn/text-base" "$fixture/src/Docs"
expected=$(printf 'Z:%s\n' "$fixture/src/Docs" "$fixture/src/Lib" "$fixture/src/Lib/Sub" | tr / '\\' | sort)

fail() {
  echo "FAIL: $*" >&2
  # What Wine and the program said, and the windows there were, tell a slow start from a
  # failed one.
  sed 's/^/Varnel.exe: /' "$fixture/varnel.log" >&2 || true
  xdotool search --name '.' getwindowname %@ 2>/dev/null | sed 's/^/window: /' >&2 || true
  exit 1
}

(cd "$folder" && exec wine ./Varnel.exe) >"$fixture/varnel.log" 2>&1 &
window=""
for _ in $(seq 1 120); do
  window=$(xdotool search --onlyvisible --name '^Varnel$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.5
done
[ -n "$window" ] || fail "no window named Varnel appeared"
echo "window Varnel is up"

# The folder field has the focus at start; then Tab to the filter field is four steps:
# button, list, line, filter.
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 1
xdotool type --delay 20 "Z:$(tr / '\\' <<<"$fixture/src")"
xdotool key --delay 100 Tab Tab Tab Tab
xdotool type --delay 20 ".svn"
xdotool key --delay 100 shift+Tab shift+Tab shift+Tab space
sleep 3
# The list: Tab from the button, select all, copy.
printf '' | xclip -selection clipboard
xdotool key --delay 100 Tab ctrl+a ctrl+c
sleep 1
got=$(xclip -o -selection clipboard 2>/dev/null | tr -d '\r' | sort || true)
if [ "$got" != "$expected" ]; then
  printf 'expected:\n%s\ngot:\n%s\n' "$expected" "$got" >&2
  fail "the list after the scan is not the fixture's folders"
fi
# The console program beside it gives the same folders as one line.
line=$(cd "$folder" && wine ./varnel-line.exe --filter .svn "Z:$(tr / '\\' <<<"$fixture/src")" |
  tr -d '\r')
[ "$(tr ';' '\n' <<<"$line" | sed '/^$/d' | sort)" = "$expected" ] ||
  fail "varnel-line.exe printed '$line'"
echo "varnel-line.exe beside it printed the same folders"
echo "the scan through the window listed the fixture's $(wc -l <<<"$got") folders, .svn left out"
