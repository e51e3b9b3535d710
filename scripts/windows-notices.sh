#!/usr/bin/env bash
# Writes the licences into the Windows folder: LICENSE.txt (Varnel's own) and
# THIRD-PARTY-NOTICES.txt, which names, for every DLL the folder ships, the project it
# comes from, its licence with the full text, and where its source is. Windows line
# breaks, so that every Notepad shows them.
# Usage: windows-notices.sh FOLDER
set -euo pipefail
folder=${1:?usage: windows-notices.sh FOLDER}
here=$(cd "$(dirname "$0")/.." && pwd)
licences=$here/packaging/windows/licenses
mingw_copyright=/usr/share/doc/mingw-w64-x86-64-dev/copyright
gcc_copyright=/usr/share/doc/gcc-mingw-w64-base/copyright
qt_debian=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
qt_version=${qt_debian%%+*}
gcc_debian=$(dpkg-query -W -f='${Version}' gcc-mingw-w64-x86-64-posix-runtime)
mingw_debian=$(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev)
for f in "$mingw_copyright" "$gcc_copyright" /usr/share/common-licenses/LGPL-3 \
  /usr/share/common-licenses/GPL-3; do
  [ -f "$f" ] || { echo "windows-notices.sh: no $f" >&2; exit 1; }
done

crlf() { sed 's/\r$//; s/$/\r/'; }
rule() { printf '%s\n' "--------------------------------------------------------------------------------"; }

crlf <"$here/LICENSE" >"$folder/LICENSE.txt"

qt_dlls='Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms\qwindows.dll styles\qwindowsvistastyle.dll imageformats\qjpeg.dll'
# The third-party code Qt builds into each DLL the folder ships, from the attribution
# files of Qt's source and the Qt build's own link lines: Core holds the text, hash and
# number code, Gui the text shaping, PNG reading and painting code, the JPEG plugin
# libjpeg-turbo. (forkfd is Unix only; FreeType, PCRE2's system copy and the Vulkan,
# PDF and Markdown parts are not built.)
qt_parts=(
  "Qt6Core.dll|doubleconversion zlib pcre2 pcre2-sljit tinycbor easing siphash md4 md5 sha1 sha3_keccak sha3_endian rfc6234 blake2 unicode-character-database unicode-cldr"
  "Qt6Gui.dll|harfbuzz-ng libpng grayraster smooth-scaling-algorithm xserverhelper opengl-headers aglfn"
  'imageformats\qjpeg.dll|libjpeg'
)

{
  cat <<EOF
Varnel for Windows: third-party software
========================================

Varnel.exe and varnel-line.exe are Varnel's own, under the MIT licence in LICENSE.txt.
Every other file in this folder comes from one of the projects below and keeps its own
licence. Each section says which files it is in ("Shipped in:"), under which licence, and
gives the licence's full text; the two GNU licences that several sections refer to
close this file (A and B).

EOF
  rule
  cat <<EOF
Qt $qt_version
Shipped in: $qt_dlls
Licence: GNU Lesser General Public License version 3 (text A below), which adds to the
  GNU General Public License version 3 (text B below).
Copyright: The Qt Company Ltd. and other contributors.

Qt's source. These DLLs were built, unchanged, from Debian's source package qt6-base
version $qt_debian: its original tarball qt6-base_$qt_version+dfsg.orig.tar.xz, without
Debian's patches, which is Qt's own qtbase $qt_version with a few files Debian does not
distribute removed. Debian keeps every version of its source packages:
  https://snapshot.debian.org/package/qt6-base/${qt_debian//+/%2B}/
Qt's own release is at https://download.qt.io/archive/qt/ (6.4/$qt_version/submodules).
The build recipe, with every configure option, is scripts/build-qt-windows.sh in
Varnel's source; the compiler is Debian's MinGW-w64 GCC, 64-bit, with POSIX threads
(gcc-mingw-w64-x86-64-posix $gcc_debian).

Replacing the Qt DLLs. Varnel uses Qt only through these DLLs, loaded when it starts, so
you may replace them with your own build of Qt: a modified $qt_version, or any later
Qt 6 release. Build it with MinGW-w64 for 64-bit Windows (GCC, POSIX threads), then put
its Qt6Core.dll, Qt6Gui.dll and Qt6Widgets.dll beside Varnel.exe and its qwindows.dll,
qwindowsvistastyle.dll and qjpeg.dll into the platforms, styles and imageformats
folders, all from the same build, in place of the ones here. Varnel.exe uses them from
its next start.

EOF
  for entry in "${qt_parts[@]}"; do
    dll=${entry%%|*}
    for part in ${entry#*|}; do
      rule
      text=$licences/qt/$part.txt
      head -n 1 "$text"
      echo "Shipped in: $dll (built into it by Qt)"
      tail -n +2 "$text"
      echo
    done
  done

  rule
  cat <<EOF
GCC runtime libraries: libstdc++ and libgcc
Shipped in: libstdc++-6.dll libgcc_s_seh-1.dll
Licence: GNU General Public License version 3 or later (text B below) with the GCC
  Runtime Library Exception version 3.1 (below), which lets programs built with GCC
  use them under terms of their own choosing.
Copyright: Free Software Foundation, Inc.
Source: Debian's MinGW-w64 GCC, package gcc-mingw-w64-x86-64-posix-runtime version
  $gcc_debian (source package gcc-mingw-w64).

EOF
  sed -n '/^GCC RUNTIME LIBRARY EXCEPTION$/,/requirements of the license of GCC\.$/p' "$gcc_copyright"
  echo

  rule
  cat <<EOF
MinGW-w64 runtime: winpthreads and the C runtime start-up code
Shipped in: libwinpthread-1.dll, and the MinGW-w64 start-up and C runtime code linked
  into every .exe and .dll of this folder
Licence: winpthreads: MIT (Expat) licence, parts under BSD licences or in the public
  domain; the C runtime: Zope Public License 2.1, parts under other permissive
  licences; all of them in full in Debian's copyright file for the package below.
Copyright: the mingw-w64 project and the others named below.
Source: Debian's mingw-w64-x86-64-dev version $mingw_debian (source package mingw-w64).

Debian's copyright file for mingw-w64, in full:

EOF
  sed 's/^/  /' "$mingw_copyright"
  echo

  rule
  echo "A. GNU Lesser General Public License version 3"
  echo
  cat /usr/share/common-licenses/LGPL-3
  echo
  rule
  echo "B. GNU General Public License version 3"
  echo
  cat /usr/share/common-licenses/GPL-3
} | crlf >"$folder/THIRD-PARTY-NOTICES.txt"
