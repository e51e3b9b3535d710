#!/usr/bin/env bash
# Fails when varnel-line's manual page no longer says what the program's --help says:
# the page is made again from the built program and compared with the one in the
# package. packaging/man/varnel-line-man.sh PROGRAM > packaging/man/varnel-line.1 renews it.
# Usage: check-man-page.sh PROGRAM PAGE
set -euo pipefail
program=${1:?usage: check-man-page.sh PROGRAM PAGE}
page=${2:?usage: check-man-page.sh PROGRAM PAGE}
made=$(mktemp)
trap 'rm -f "$made"' EXIT
"$(dirname "$0")/../packaging/man/varnel-line-man.sh" "$program" >"$made"
if ! diff -u "$page" "$made"; then
  echo "FAIL: $page is not what help2man makes from $program --help; renew it with" >&2
  echo "  packaging/man/varnel-line-man.sh $program > $page" >&2
  exit 1
fi
# The page itself reads without a warning from man.
warnings=$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "FAIL: man warns about $page: $warnings" >&2; exit 1; }
echo "$page matches $program --help"
