#!/usr/bin/env bash
# Runs inside tests/run-under-x11.sh (see check-orca.sh): starts Varnel and Orca, types a
# folder, scans it, moves by word (Ctrl+Right) through the folder field and the library
# path line with real key presses, and checks from Orca's debug log that it spoke each
# folder name in turn, within a deadline of each press, and from the process that Varnel
# still answers and does not spin.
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
# Orca buffers its debug file, so its log would lag what it said by seconds; written to a
# terminal it goes out line by line, and script(1) (-f) copies each line to the log at once.
script -qfec "orca --replace -d speech -d braille -u '$work/prefs' --debug-file /dev/stdout" \
  "$log" >"$work/orca.out" 2>&1 &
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
# Orca registers its key listeners after it says it is ready.
sleep 2
xdotool windowfocus --sync "$window" || true
xdotool mousemove --window "$window" 100 20

# Waits for Orca: each step below presses its keys, then waits until Orca's log shows,
# after the press, speech holding the text expected, with a deadline of its own; no step
# sleeps for a guessed time (only the key presses keep a user's pace).
deadline=${ORCA_WORD_DEADLINE:-15}
status=0
spoken=""
said_since() { tail -c +$(($1 + 1)) "$log" | grep "SPEECH OUTPUT" || true; }
expect_after() { # EXPECTED DESCRIPTION COMMAND...
  local expected=$1 what=$2 from
  shift 2
  from=$(stat -c %s "$log")
  "$@"
  local until=$((SECONDS + deadline))
  while [ "$SECONDS" -lt "$until" ]; do
    if said_since "$from" | grep -qF -- "'$expected"; then
      spoken+="  '$expected' ($what)"$'\n'
      return 0
    fi
    sleep 0.05
  done
  echo "Orca did not say '$expected' within $deadline s after $what; it said:" >&2
  said_since "$from" | sed 's/^/  /' >&2
  status=1
  return 1
}
# Waits until Orca has said all it had to (its log still for a second), so that the next
# key is its own: typed keys reach Varnel and Orca with a lag.
wait_quiet() {
  local until=$((SECONDS + deadline)) size quiet_since=$SECONDS
  size=$(stat -c %s "$log")
  while [ "$SECONDS" -lt "$until" ]; do
    sleep 0.2
    if [ "$(stat -c %s "$log")" != "$size" ]; then
      size=$(stat -c %s "$log")
      quiet_since=$SECONDS
    elif [ $((SECONDS - quiet_since)) -ge 1 ]; then
      return 0
    fi
  done
  echo "Orca kept talking for $deadline s" >&2
  status=1
}
# Ctrl held a moment before and after Right, as a user presses it, so that Orca takes it
# for a move by word.
word_right() {
  xdotool keydown Control_L
  sleep 0.3
  xdotool key Right
  sleep 0.3
  xdotool keyup Control_L
}
key() { xdotool key --window "$window" "$@"; }

# The folder field has the focus at start; typed, the caret is at the end.
xdotool type --window "$window" --delay 20 "$folder"
wait_quiet
IFS=/ read -r -a names <<<"${folder#/}"
# From Home, each Ctrl+Right steps over one word of the path and Orca says what it
# stepped over: the leading '/' (a run of separators is a word of its own), then each
# name with the '/' after it.
key Home
wait_quiet
for name in / "${names[@]}"; do
  expect_after "$name" "Ctrl+Right in the folder field" word_right || break
done
# Scan, then into the line: Tab to the button, Space, Tab past the list into the line.
expect_after "Сканировать" "Tab to the button" key Tab || true
key space
expect_after "$folder/beta;" "Tab into the library path line" key Tab Tab || true
# The line is the one folder below: the same names and "beta".
key Home
wait_quiet
for name in / "${names[@]}" beta; do
  expect_after "$name" "Ctrl+Right in the line" word_right || break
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
echo "Orca said, each within $deadline s of the key press:"
printf '%s' "$spoken"
exit "$status"
