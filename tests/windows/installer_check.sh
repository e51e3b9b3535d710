#!/usr/bin/env bash
# Installs Varnel-setup.exe silently under Wine, in a Wine prefix and on an X server of
# its own, and checks what a Windows user gets: a refusal on a Windows older than 10
# version 1809, the files in the user's programs folder, the Start-menu shortcut, the
# entry under installed apps, and Varnel.exe from there (drive C:, as installed) showing
# its window. Then the silent uninstall must leave nothing behind: no file, no
# shortcut, no registry entry.
# Usage: installer_check.sh SETUP.EXE FOLDER VERSION
#   FOLDER is the Windows folder the installer was made from; VERSION the project's.
set -euo pipefail
setup=$(realpath "${1:?usage: installer_check.sh SETUP.EXE FOLDER VERSION}")
folder=$(realpath "${2:?usage: installer_check.sh SETUP.EXE FOLDER VERSION}")
version=${3:?usage: installer_check.sh SETUP.EXE FOLDER VERSION}
source "$(dirname "$0")/../../scripts/xvfb.sh"
unset WINEPATH QT_QPA_PLATFORM QT_PLUGIN_PATH

scratch=$(mktemp -d)
xvfb_pid=""
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
export WINEPREFIX=$scratch/prefix WINEDEBUG=-all
# Wine would copy Start-menu shortcuts into the desktop's own menu, outside the prefix.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
start_xvfb 1024x768x24

fail() {
  echo "FAIL: $*" >&2
  sed 's/^/Varnel.exe: /' "$scratch/varnel.log" >&2 2>/dev/null || true
  exit 1
}

wineboot -i >/dev/null 2>&1 || fail "wineboot could not make a Wine prefix"
wineserver -w
bash "$(dirname "$0")/../../scripts/wine-tahoma.sh" || fail "Tahoma could not be put into the prefix"
# The Windows folders of this prefix's user, as Unix paths.
windows_folder() { winepath -u "$(wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')" 2>/dev/null; }
local_app_data=$(windows_folder LOCALAPPDATA)
app_data=$(windows_folder APPDATA)
[ -d "$local_app_data" ] && [ -d "$app_data" ] || fail "no user folders in the Wine prefix"
installed=$local_app_data/Programs/Varnel
shortcut="$app_data/Microsoft/Windows/Start Menu/Programs/Varnel.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Varnel'
# Every file of the prefix's drive outside Windows' own folder and the temporary files,
# before the install and after the uninstall.
drive_files() {
  (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -path '*/Temp' -prune -o \
    -type f -print | sort)
}
drive_files >"$scratch/before"

# An older Windows than the program runs on is refused: Windows 8.1 and 7 (Wine's own
# version switch) end the install with status 2, before anything is written.
windows_version() {
  wine winecfg -v "$1" >/dev/null 2>&1 || fail "winecfg cannot switch to $1"
  wineserver -w
}
for older in win81 win7; do
  windows_version "$older"
  status=0
  wine "$setup" /S || status=$?
  wineserver -w
  [ "$status" -eq 2 ] || fail "on $older Varnel-setup.exe /S ended with status $status, not 2"
  [ ! -e "$installed" ] || fail "on $older the installer wrote $installed"
  echo "refused on $older (status 2), nothing installed"
done
windows_version win10

status=0
wine "$setup" /S || status=$?
[ "$status" -eq 0 ] || fail "Varnel-setup.exe /S ended with status $status"
wineserver -w

# The files: every one of the folder's, byte for byte, and the uninstaller.
[ -d "$installed" ] || fail "nothing in $installed"
diff -r "$folder" "$installed" --exclude=uninstall.exe >"$scratch/diff" ||
  fail "the installed files differ from the folder: $(head -n 5 "$scratch/diff")"
[ -f "$installed/uninstall.exe" ] || fail "no uninstall.exe"
echo "installed: $(find "$installed" -type f | wc -l) files in the user's programs folder"

# The shortcut names the installed program (a .lnk holds its target's path).
[ -f "$shortcut" ] || fail "no Start-menu shortcut"
grep -aq 'Varnel.exe' "$shortcut" || iconv -f UTF-16LE -t UTF-8 "$shortcut" 2>/dev/null |
  grep -aq 'Varnel.exe' || fail "the shortcut does not name Varnel.exe"
echo "shortcut: Start menu, Programs, Varnel"

# The entry under installed apps.
entry=$(wine reg query "$key" 2>/dev/null | tr -d '\r') || fail "no registry entry $key"
value() { awk -v name="$1" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }' <<<"$entry"; }
install_dir=$(wine cmd /c echo "%LOCALAPPDATA%\\Programs\\Varnel" 2>/dev/null | tr -d '\r')
for check in "DisplayName=Varnel" "DisplayVersion=$version" "Publisher=The Varnel developers" \
  "DisplayIcon=$install_dir\\Varnel.exe,0" "UninstallString=\"$install_dir\\uninstall.exe\"" \
  "QuietUninstallString=\"$install_dir\\uninstall.exe\" /S" "NoModify=0x1" "NoRepair=0x1"; do
  name=${check%%=*}
  [ "$(value "$name")" = "${check#*=}" ] ||
    fail "$name is '$(value "$name")', not '${check#*=}'"
done
size=$(value EstimatedSize)
kib=$(du -sk --apparent-size "$installed" | cut -f1)
# Windows counts KiB; NSIS rounds each file, so allow a few per file.
[ -n "$size" ] && [ $((size)) -gt $((kib / 2)) ] && [ $((size)) -le $((kib * 2)) ] ||
  fail "EstimatedSize is '$size' for $kib KiB of files"
echo "installed apps: Varnel $version, The Varnel developers, $((size)) KiB"

# The installed program starts and shows its window.
(cd "$installed" && exec wine ./Varnel.exe) >"$scratch/varnel.log" 2>&1 &
# Wine starts its services anew first: on a busy machine that takes a minute or more.
window=""
deadline=$((SECONDS + 240))
while [ "$SECONDS" -lt "$deadline" ]; do
  window=$(xdotool search --onlyvisible --name '^Varnel$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 1
done
if [ -z "$window" ]; then
  xdotool search --name '.' getwindowname %@ 2>/dev/null | sed 's/^/window: /' >&2 || true
  fail "the installed Varnel.exe showed no window named Varnel within 240 s"
fi
echo "the installed Varnel.exe shows its window"
wineserver -k
wineserver -w

# The silent uninstall, as installed apps starts it; it copies itself away and returns
# at once, so wait for every process of the prefix.
status=0
wine "$installed/uninstall.exe" /S || status=$?
[ "$status" -eq 0 ] || fail "uninstall.exe /S ended with status $status"
wineserver -w
[ ! -e "$installed" ] || fail "left behind: $(find "$installed" | head -n 5)"
[ ! -e "$shortcut" ] || fail "the shortcut was left behind"
wine reg query "$key" >/dev/null 2>&1 && fail "the registry entry was left behind"
drive_files >"$scratch/after"
diff "$scratch/before" "$scratch/after" >"$scratch/diff" ||
  fail "files differ after the uninstall: $(head -n 10 "$scratch/diff")"
echo "uninstalled: no file, shortcut or registry entry left"
