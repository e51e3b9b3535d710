#!/usr/bin/env bash
# Runs inside tests/run-under-x11.sh (see check-orca.sh): starts Varnel and Orca, types a
# folder, scans it, moves by word (Ctrl+Right) through the folder field and the library
# path line with real key presses, and checks from Orca's debug log that it spoke the
# folder names it met, and from the process that Varnel still answers and does not spin.
#   orca-move-by-word.sh VARNEL FOLDER WORK_DIR
set -euo pipefail
varnel=$1
folder=$2
work=$3
log="$work/orca.log"
mkdir -p "$work/prefs"

"$varnel" &
varnel_pid=$!
orca_pid=
cleanup() {
  if [ -n "$orca_pid" ]; then kill "$orca_pid" 2>/dev/null || true; fi
  kill "$varnel_pid" 2>/dev/null || true
}
trap cleanup EXIT

window=$(xdotool search --sync --onlyvisible --name '^Varnel$' | head -1)
# No speech and no braille: Orca still logs all it would say.
orca --replace -d speech -d braille -u "$work/prefs" --debug-file "$log" >"$work/orca.out" 2>&1 &
orca_pid=$!
for _ in $(seq 600); do
  grep -q " - ORCA: Initialized" "$log" 2>/dev/null && break
  sleep 0.1
done
if ! grep -q " - ORCA: Initialized" "$log" 2>/dev/null; then
  echo "Orca did not start within a minute; its output:" >&2
  tail -20 "$work/orca.out" "$log" >&2 || true
  exit 1
fi
sleep 2
xdotool windowfocus --sync "$window" || true
xdotool mousemove --window "$window" 100 20

key() {
  xdotool key --window "$window" "$@"
  sleep 0.7
}
# Ctrl held while Right goes, as a user presses it, so Orca takes it for a move by word.
words_right() {
  for _ in $(seq "$1"); do
    xdotool keydown Control_L
    sleep 0.3
    xdotool key Right
    sleep 0.3
    xdotool keyup Control_L
    sleep 1
  done
}
now() { date +%H:%M:%S.%N | cut -c1-15; }

# The folder field has the focus at start.
xdotool type --window "$window" --delay 20 "$folder"
sleep 1
key Home
field_from=$(now)
words_right 12
# Scan, then into the line: Tab to the button, Space, Tab twice past the list.
key Tab
key space
sleep 2
key Tab
key Tab
key Home
line_from=$(now)
words_right 12
sleep 2
line_to=$(now)

# What Orca said between two moments (its log lines begin with the time of day).
said() { awk -v from="$1" -v to="$2" '$1 >= from && $1 <= to && /SPEECH OUTPUT/' "$log"; }
status=0
for name in proj alpha; do
  if ! said "$field_from" "$line_from" | grep -q "'$name"; then
    echo "Orca did not say '$name' while moving by word through the folder field" >&2
    status=1
  fi
done
for name in proj alpha beta; do
  if ! said "$line_from" "$line_to" | grep -q "'$name"; then
    echo "Orca did not say '$name' while moving by word through the line" >&2
    status=1
  fi
done

# Still answering, and not spinning as a look-up that never returns makes it.
if ! kill -0 "$varnel_pid" 2>/dev/null; then
  echo "Varnel ended during the word moves" >&2
  exit 1
fi
python3 - "$varnel_pid" <<'PY' || status=1
import os, sys, time
pid = sys.argv[1]
def ticks():
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])
before = ticks()
time.sleep(2)
used = (ticks() - before) / os.sysconf("SC_CLK_TCK")
print(f"Varnel used {used:.2f} s of processor time in the 2 s after the word moves")
if used > 1.0:
    sys.exit("Varnel is spinning: a look-up did not return")
PY
echo "Orca said, moving by word through the folder field, then the line:"
said "$field_from" "$line_to" | sed -n "s/.*SPEECH OUTPUT: \('[^']*'\).*/  \1/p" | grep -v "left control" || true
exit "$status"
