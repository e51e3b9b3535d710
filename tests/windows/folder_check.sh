#!/usr/bin/env bash
# Starts Varnel.exe under Wine from the Windows folder alone (no Qt or MinGW folder on
# the search path), waits for its window, types a folder and a filter into their fields
# (clicked where the form in ui/Unit1.ui places them), presses the button and waits until
# the list, read back through the clipboard, holds the fixture's folders. The line must
# hold them too, as varnel-line.exe beside it prints them; then the window is closed as
# a window manager closes it and the program must end with status 0. Every wait has a
# deadline; a failure prints what Wine and the program said. Needs an X display without
# a window manager (DISPLAY).
#   folder_check.sh WINDOWS_FOLDER
set -euo pipefail
folder=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
form=$here/../../ui/Unit1.ui
unset WINEPATH QT_QPA_PLATFORM QT_PLUGIN_PATH

fixture=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$fixture"' EXIT
mkdir -p "$fixture/src/Lib/Sub" "$fixture/src/.svn/text-base" "$fixture/src/Docs"
source_folder="Z:$(tr / '\\' <<<"$fixture/src")"
expected=$(printf 'Z:%s\n' "$fixture/src/Docs" "$fixture/src/Lib" "$fixture/src/Lib/Sub" | tr / '\\' | sort)
log=$fixture/varnel.log
copied="" # what the clipboard held last

fail() {
  echo "FAIL: $*" >&2
  # What Wine and the program said, the windows there were and what was last copied tell
  # a slow start from a failed one, and a missed click from a wrong list.
  sed 's/^/Varnel.exe: /' "$log" >&2 || true
  xdotool search --name '.' getwindowname %@ 2>/dev/null | sed 's/^/window: /' >&2 || true
  [ -z "$copied" ] || printf 'last copied:\n%s\n' "$copied" >&2
  exit 1
}

# Runs a command again and again until it succeeds or SECONDS have passed.
#   within SECONDS COMMAND...
within() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

# x, y, width and height of a widget of the form, as ui/Unit1.ui places it.
place() {
  python3 - "$form" "$1" <<'PY'
import sys
import xml.etree.ElementTree as ElementTree
form, name = sys.argv[1:3]
widget = ElementTree.parse(form).find(f".//widget[@name='{name}']")
rect = widget.find("property[@name='geometry']/rect")
print(*(rect.find(edge).text for edge in ("x", "y", "width", "height")))
PY
}

# Clicks into the middle of a widget of the form.
click_on() {
  local x y width height
  read -r x y width height < <(place "$1") || fail "ui/Unit1.ui places no $1"
  xdotool mousemove --sync $((client_x + x + width / 2)) $((client_y + y + height / 2)) click 1
}

# Copies the whole text of a widget (click into it, select all, copy) and reads the
# clipboard back; succeeds when it holds the text wanted (lines compared in any order).
#   copies_as WIDGET WANTED
copies_as() {
  click_on "$1"
  xdotool key --delay 50 ctrl+a ctrl+c
  copied=$(xclip -o -selection clipboard 2>/dev/null | tr -d '\r' || true)
  [ "$(sort <<<"$copied")" = "$2" ]
}

(cd "$folder" && WINEDEBUG=fixme-all exec wine ./Varnel.exe) >"$log" 2>&1 &
program=$!
# A first start of Wine on a busy machine can take a minute or more.
window=$(timeout 150 xdotool search --sync --onlyvisible --name '^Varnel$' 2>/dev/null |
  head -n 1) || true
[ -n "$window" ] || fail "no window named Varnel appeared within 150 s"
echo "window Varnel is up"

# The form's client area within the X window: without a window manager Wine draws any
# frame itself, inside the window, the same width left, right and below and the caption
# above.
geometry=$(xdotool getwindowgeometry --shell "$window") || fail "the window Varnel went away"
eval "$geometry" # X, Y, WIDTH, HEIGHT
read -r _ _ form_width form_height < <(place TMainForm) || fail "ui/Unit1.ui has no form size"
border=$(((WIDTH - form_width) / 2))
client_x=$((X + border))
client_y=$((Y + HEIGHT - form_height - border))

# A click activates the window under Wine; the focus is asked for too, and the copies
# below prove where the keys went.
xdotool windowfocus "$window" 2>/dev/null || true
click_on FolderEdit
xdotool key ctrl+a && xdotool type --delay 20 "$source_folder"
click_on FilterEdit
xdotool key ctrl+a && xdotool type --delay 20 ".svn"
within 10 copies_as FilterEdit ".svn" || fail "the filter field did not take the filter"
within 10 copies_as FolderEdit "$source_folder" || fail "the folder field did not take the folder"
click_on ScanButton
within 60 copies_as ScanResultMemo "$expected" ||
  fail "the list did not come to hold the fixture's folders, .svn left out, within 60 s"
echo "the scan through the window listed the fixture's $(wc -l <<<"$expected") folders, .svn left out"

# The console program beside it prints the same folders, and the window's line is its line.
line=$(cd "$folder" && wine ./varnel-line.exe --filter .svn "$source_folder" |
  tr -d '\r')
[ "$(tr ';' '\n' <<<"$line" | sed '/^$/d' | sort)" = "$expected" ] ||
  fail "varnel-line.exe printed '$line'"
within 10 copies_as TypeLibEdit "$line" || fail "the window's line is not varnel-line.exe's '$line'"
echo "the window's line is the line varnel-line.exe beside it printed"

# Closed as a window manager closes it, the program ends by itself with status 0.
python3 "$here/../../scripts/close-window.py" "$window"
within 30 eval '! kill -0 "$program" 2>/dev/null' ||
  fail "Varnel.exe still ran 30 s after its window was asked to close"
status=0
wait "$program" || status=$?
[ "$status" -eq 0 ] || fail "Varnel.exe ended with status $status"
echo "Varnel.exe closed with its window, status 0"
