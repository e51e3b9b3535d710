#!/usr/bin/env bash
# Checks a Debian package made by package.sh: lintian finds no error and no warning, the
# menu entry and the AppStream metainfo pass their validators, dpkg-deb reads it and finds every file, its dependencies were
# found and can be met, and, unpacked into a scratch root, varnel-line prints the line
# and the program starts headless and keeps running.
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

# The program, headless: still running after 5 s means it started and is serving its
# window; timeout then ends it (status 124).
status=0
QT_QPA_PLATFORM=offscreen timeout 5 "$root/usr/bin/varnel" 2>"$root/varnel.err" || status=$?
[ "$status" -eq 124 ] || fail "varnel ended with status $status: $(cat "$root/varnel.err")"
echo "varnel: started headless and ran until stopped"
