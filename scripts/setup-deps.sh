#!/usr/bin/env bash
# Installs the Debian packages a command needs, only those missing.
#   setup-deps.sh run    building and starting the window (scripts/run.sh)
#   setup-deps.sh        everything: the tests, the Windows build under Wine, the package
#                        checks, the screen reader check and the benchmarks
set -euo pipefail

# Building the program and starting its window: the compiler, Qt, the Tahoma the form is
# laid out for, and Qt's Russian texts, which the build puts inside the program.
run_packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  fonts-wine fontconfig
  qt6-translations-l10n
)

# What the test command needs besides (Free Pascal reads varnel-line's fpc form back as
# a real compiler does).
test_packages=(
  googletest libgtest-dev ccache
  g++-mingw-w64-x86-64-posix wine wine64
  ninja-build perl dpkg-dev zip xdotool xclip
  xvfb xauth
  twm xfonts-base x11-utils
  dbus-daemon dbus-bin at-spi2-core python3 python3-pyatspi gir1.2-atspi-2.0 orca
  fd-find fuse3 python3-fusepy
  file desktop-file-utils appstream imagemagick
  lintian help2man nsis icoutils
  clang libclang-rt-14-dev llvm
  fp-compiler
)

case ${1:-all} in
run) packages=("${run_packages[@]}") ;;
all) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
*)
  echo "usage: setup-deps.sh [run]" >&2
  exit 64
  ;;
esac

missing=()
for p in "${packages[@]}"; do
  [ -n "$p" ] || continue
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
