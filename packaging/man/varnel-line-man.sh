#!/usr/bin/env bash
# Prints varnel-line's manual page, made by help2man from the program's own --help and
# --version, dated by the latest changelog entry so that the same program always gives
# the same page. packaging/man/varnel-line.1 is its output; a test keeps the two in step.
# Usage: varnel-line-man.sh PROGRAM > varnel-line.1
set -euo pipefail
program=${1:?usage: varnel-line-man.sh PROGRAM}
here=$(dirname "$0")
released=$(sed -n 's/^ -- .*>  //p' "$here/../debian/changelog" | head -n 1)
SOURCE_DATE_EPOCH=$(date -d "$released" +%s) LC_ALL=C.UTF-8 help2man --no-info --section=1 \
  --name="every folder below a source folder in one library-path line" \
  --include="$here/varnel-line.h2m" "$program"
