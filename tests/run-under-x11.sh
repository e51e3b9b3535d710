#!/usr/bin/env bash
# Runs a window test binary on a private X server (Xvfb) with a window manager (twm),
# and a session bus of its own, so that the tests see what only a real X session has:
# frames drawn by a window manager, the primary selection, and the accessibility bridge.
#   run-under-x11.sh BINARY [ARGS...]
set -euo pipefail

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/../scripts/xvfb.sh"
start_xvfb 1024x768x24
pids+=("$xvfb_pid")

# Place new windows where the program asks, no click to place them.
cat >"$work/twmrc" <<'TWMRC'
RandomPlacement
UsePPosition "on"
NoGrabServer
TitleFont "fixed"
ResizeFont "fixed"
MenuFont "fixed"
IconFont "fixed"
IconManagerFont "fixed"
TWMRC
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
twm -f "$work/twmrc" >"$work/twm.log" 2>&1 &
pids+=($!)
# twm announces nothing when it is ready; it needs well under a second here.
sleep 1

export QT_QPA_PLATFORM=xcb
# Qt's accessibility bridge is active from the start, on a session bus of our own.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# Starting the accessibility bus first (through the session bus's activation) lets
# Qt's bridge find it at once.
dbus-run-session -- bash -c '
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
  exec "$@"' run-under-x11 "$@"
