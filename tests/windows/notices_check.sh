#!/usr/bin/env bash
# Checks the licences of the Windows folder: LICENSE.txt is Varnel's MIT licence, every
# .exe is Varnel's own, and every DLL in the folder, plugins included, has a section of
# THIRD-PARTY-NOTICES.txt that names it and carries its licence in full: the LGPL and GPL
# texts for Qt, the libraries Qt builds into its DLLs, the GCC runtime exception,
# winpthreads' licence.
# Usage: notices_check.sh FOLDER
set -euo pipefail
folder=${1:?usage: notices_check.sh FOLDER}
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
[ -f "$folder/LICENSE.txt" ] || { echo "FAIL: no LICENSE.txt in $folder" >&2; exit 1; }
[ -f "$folder/THIRD-PARTY-NOTICES.txt" ] || { echo "FAIL: no THIRD-PARTY-NOTICES.txt" >&2; exit 1; }

licence=$(tr -d '\r' <"$folder/LICENSE.txt")
grep -q '^MIT License$' <<<"$licence" || fail "LICENSE.txt is not the MIT licence"
grep -q '^Copyright (c) 2026 The Varnel developers$' <<<"$licence" ||
  fail "LICENSE.txt does not name The Varnel developers"
notices=$(tr -d '\r' <"$folder/THIRD-PARTY-NOTICES.txt")
rule='--------------------------------------------------------------------------------'

# The sections (between rules) whose "Shipped in:" line names the file $1.
sections_for() {
  awk -v file="$1" -v rule="$rule" '
    $0 == rule { if (hit) printf "%s", text; text = ""; hit = 0; next }
    { text = text $0 "\n" }
    /^Shipped in: / {
      n = split(substr($0, 13), names, /[ ,]+/)
      for (i = 1; i <= n; i++) if (names[i] == file) hit = 1
    }
    END { if (hit) printf "%s", text }' <<<"$notices"
}
intro=$(awk -v rule="$rule" '$0 == rule { exit } { print }' <<<"$notices")

# Phrases that must be in the sections of a file: its licence, and for Qt's DLLs the
# libraries built into them and where Qt's source is.
needs() {
  case $1 in
    Qt6Core.dll) echo "Jean-loup Gailly|PCRE2|github.com/google/double-conversion|Unicode" ;;
    Qt6Gui.dll) echo "HarfBuzz|PNG Reference Library" ;;
    'imageformats\qjpeg.dll') echo "Independent JPEG Group" ;;
    libstdc++-6.dll | libgcc_s_seh-1.dll)
      echo "GCC RUNTIME LIBRARY EXCEPTION|Version 3.1, 31 March 2009|1. Grant of Additional Permission." ;;
    libwinpthread-1.dll) echo "winpthreads|Permission is hereby granted" ;;
  esac
  case $1 in
    Qt6*.dll | 'platforms\'* | 'styles\'* | 'imageformats\'*)
      echo "GNU Lesser General Public License version 3|qt6-base|build-qt-windows.sh|Replacing the Qt DLLs" ;;
  esac
}

dlls=0
while IFS= read -r path; do
  name=$(tr / '\\' <<<"${path#"$folder"/}")
  case $name in
    *.exe)
      grep -qF "$name" <<<"$intro" || fail "$name is not named as Varnel's own"
      continue
      ;;
  esac
  dlls=$((dlls + 1))
  sections=$(sections_for "$name")
  if [ -z "$sections" ]; then
    fail "$name is in the folder but no section of THIRD-PARTY-NOTICES.txt names it"
    continue
  fi
  grep -q '^Licence: ' <<<"$sections" || fail "the sections for $name name no licence"
  IFS='|' read -r -a phrases <<<"$(needs "$name" | paste -sd'|')"
  for phrase in "${phrases[@]}"; do
    [ -n "$phrase" ] || continue
    grep -qF "$phrase" <<<"$sections" || fail "the sections for $name lack '$phrase'"
  done
done < <(find "$folder" -type f \( -iname '*.dll' -o -iname '*.exe' \) | sort)
[ "$dlls" -gt 0 ] || fail "no DLL in $folder"

# The GNU licences the sections refer to, in full.
for phrase in "GNU LESSER GENERAL PUBLIC LICENSE" "Version 3, 29 June 2007" \
  "GNU GENERAL PUBLIC LICENSE" "END OF TERMS AND CONDITIONS"; do
  grep -qF "$phrase" <<<"$notices" || fail "THIRD-PARTY-NOTICES.txt lacks '$phrase'"
done

[ "$failures" -eq 0 ] || exit 1
echo "every one of the $dlls DLLs in $folder has its notice and licence text"
