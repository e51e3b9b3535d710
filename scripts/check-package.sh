#!/usr/bin/env bash
# Checks a Debian package made by package.sh: lintian finds no error and no warning, the
# menu entry and the AppStream metainfo pass their validators, dpkg-deb reads it and finds every file, its dependencies were
# found and can be met, and, unpacked into a scratch root, varnel-line prints the line
# and the program shows its window and closes cleanly.
# Usage: check-package.sh DEB
set -euo pipefail
deb=${1:?usage: check-package.sh DEB}
[ -f "$deb" ] || { echo "check-package.sh: no $deb" >&2; exit 1; }
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "check-package.sh: $*" >&2; exit 1; }

dpkg-deb --info "$deb" >/dev/null
dpkg-deb -x "$deb" "$root"
contents=$(dpkg-deb --contents "$deb")
for f in usr/bin/varnel usr/bin/varnel-line \
  usr/share/applications/org.varnel.Varnel.desktop \
  usr/share/metainfo/org.varnel.Varnel.metainfo.xml; do
  grep -q " \./$f\$" <<<"$contents" || fail "$f is not in the package"
done
for size in 16 24 32 48 64 128 256; do
  grep -q " \./usr/share/icons/hicolor/${size}x${size}/apps/varnel.png\$" <<<"$contents" ||
    fail "no ${size}x${size} icon"
done
echo "contents: every file is there"

depends=$(dpkg-deb --field "$deb" Depends)
grep -q libqt6widgets6 <<<"$depends" || fail "shlibdeps found no Qt: Depends: $depends"
echo "depends: $depends"
# Whether this machine's archive can meet them; nothing is installed.
apt-get install --simulate "$(realpath "$deb")" >/dev/null || fail "apt-get cannot install it"

# Debian's package checker: any error or warning fails, and no override in the package
# may silence one. Its notes (I:) are shown, not counted.
status=0
report=$(lintian --no-override --fail-on error,warning --display-info "$deb" 2>&1) || status=$?
grep -v '^running with root privileges' <<<"$report" || true
[ "$status" -eq 0 ] || fail "lintian found errors or warnings (status $status)"
echo "lintian: no error, no warning"

desktop-file-validate "$root/usr/share/applications/org.varnel.Varnel.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.varnel.Varnel.metainfo.xml"

# varnel-line from the package on a small tree.
mkdir -p "$root/tree/proj/Lib/.svn" "$root/tree/proj/Lib/Sub"
line=$("$root/usr/bin/varnel-line" --filter .svn "$root/tree/proj")
expected="$root/tree/proj/Lib/Sub;$root/tree/proj/Lib;"
[ "$line" = "$expected" ] || fail "varnel-line printed '$line', not '$expected'"
echo "varnel-line: $line"

# The program shows its window on a private X server, and closes when asked the way a
# window manager's close button asks, ending with status 0. A program that hangs before
# its window, crashes, or ignores the request fails here.
source "$(dirname "$0")/xvfb.sh"
start_xvfb 1024x768x24 || fail "no X server for the program"
varnel_pid=""
trap 'kill $varnel_pid "$xvfb_pid" 2>/dev/null || true; rm -rf "$root"' EXIT
QT_QPA_PLATFORM=xcb "$root/usr/bin/varnel" >"$root/varnel.log" 2>&1 &
varnel_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Varnel$' 2>/dev/null |
  head -n 1) || true
[ -n "$window" ] || fail "no window named Varnel appeared within 30 s: $(cat "$root/varnel.log")"
echo "varnel: its window Varnel appeared"
python3 "$(dirname "$0")/close-window.py" "$window"
for _ in $(seq 100); do
  kill -0 "$varnel_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$varnel_pid" 2>/dev/null &&
  fail "varnel still ran 10 s after its window was asked to close: $(cat "$root/varnel.log")"
status=0
wait "$varnel_pid" || status=$?
varnel_pid=""
[ "$status" -eq 0 ] || fail "varnel ended with status $status: $(cat "$root/varnel.log")"
echo "varnel: closed with its window, status 0"
