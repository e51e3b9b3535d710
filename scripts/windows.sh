#!/usr/bin/env bash
# Builds the whole program for 64-bit Windows (MinGW-w64 and Qt for Windows, built once
# into a cache by build-qt-windows.sh) into build/windows, and lays out the folder a
# Windows user unpacks and runs, build/windows/Varnel-win64, with its licences, its zip
# and its installer (NSIS) beside it.
set -euo pipefail
cd "$(dirname "$0")/.."

qt=$(./scripts/build-qt-windows.sh | tail -n 1)
out=build/windows

cmake -S . -B "$out" -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DVARNEL_WERROR=ON -DVARNEL_BENCH=OFF >/dev/null
cmake --build "$out" -j"$(nproc)"

# The folder: the programs, then every DLL they need that Qt or MinGW provides (found
# by reading the import tables), and the plugins Qt loads at run time: the platform,
# the native style and the JPEG reader of the form's picture.
folder=$out/Varnel-win64
rm -rf "$folder" "$folder.zip"
mkdir -p "$folder/platforms" "$folder/styles" "$folder/imageformats"
cp "$out/Varnel.exe" "$folder/"
cp "$out/line/varnel-line.exe" "$folder/"
cp "$qt/plugins/platforms/qwindows.dll" "$folder/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$folder/styles/"
cp "$qt/plugins/imageformats/qjpeg.dll" "$folder/imageformats/"

compiler=x86_64-w64-mingw32-g++-posix
search=("$qt/bin")
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  search+=("$(dirname "$($compiler -print-file-name=$dll)")")
done

imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p'; }

pending=("$folder"/*.exe "$folder"/*/*.dll)
while [ ${#pending[@]} -gt 0 ]; do
  file=${pending[0]}
  pending=("${pending[@]:1}")
  for dll in $(imports "$file"); do
    [ -f "$folder/$dll" ] && continue
    for dir in "${search[@]}"; do
      if [ -f "$dir/$dll" ]; then
        cp "$dir/$dll" "$folder/"
        pending+=("$folder/$dll")
        break
      fi
    done # a DLL found nowhere here is Windows' own
  done
done

# Symbols stay in the build folder; the user's folder gets the code alone.
find "$folder" -name '*.exe' -o -name '*.dll' | xargs x86_64-w64-mingw32-strip --strip-unneeded
./scripts/windows-notices.sh "$folder"
(cd "$out" && zip -qr Varnel-win64.zip Varnel-win64)

# The installer. Its uninstaller removes the folder's files and folders one by one,
# deepest first, and no others.
{
  (cd "$folder" && find . -type f | sort) | awk '{ sub(/^\.\//, ""); gsub("/", "\\"); printf "  Delete \"$INSTDIR\\%s\"\n", $0 }'
  (cd "$folder" && find . -mindepth 1 -type d | sort -r) | awk '{ sub(/^\.\//, ""); gsub("/", "\\"); printf "  RMDir \"$INSTDIR\\%s\"\n", $0 }'
} >"$out/uninstall-list.nsh"
makensis -V2 -DFOLDER="$PWD/$folder" -DUNINSTALL_LIST="$PWD/$out/uninstall-list.nsh" \
  -DBUILD="$PWD/$out" -DSOURCE="$PWD" -DOUTFILE="$PWD/$out/Varnel-setup.exe" \
  packaging/windows/Varnel.nsi >/dev/null
echo "Windows folder: $folder ($(ls "$folder" | wc -l) entries), zip: $folder.zip," \
  "installer: $out/Varnel-setup.exe ($(($(stat -c %s "$out/Varnel-setup.exe") / 1024)) KiB)"
