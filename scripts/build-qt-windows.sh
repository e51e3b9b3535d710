#!/usr/bin/env bash
# Builds Qt for 64-bit Windows with MinGW-w64 from Debian's own qt6-base source (the
# same version as the host's Qt tools) and installs it into a cache outside the
# checkout, once per machine. Prints the install folder on its last line.
#
# The cache key is the Qt version and a hash of the recipe (toolchain and configure
# options), so a change of recipe builds anew. Takes about an hour on two cores; a
# cached build returns at once.
set -euo pipefail

qt_version=6.4.2
# The source of exactly the host's Qt tools, which the cross build runs.
debian_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
case $debian_version in "$qt_version"*) ;; *)
  echo "host Qt tools are $debian_version, not $qt_version" >&2
  exit 1
  ;;
esac

# The toolchain: Debian's MinGW-w64 with POSIX threads, as the program's own build names it.
toolchain=$(cat "$(dirname "$0")/../cmake/mingw-w64-compilers.cmake")

# Only what the program and its tests use: Core, Gui, Widgets, Test, the windows
# platform plugin, the styles and the JPEG reader.
# - tabletevent off: the +dfsg tarball drops src/3rdparty/wintab, which the windows
#   platform plugin needs for it.
# - opengl stays on: in 6.4.2 the windows platform plugin does not compile without it.
# - the bundled zlib, pcre2, freetype, harfbuzz, png and jpeg: Debian's are for Linux.
options=(
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DBUILD_SHARED_LIBS=ON -DCMAKE_BUILD_TYPE=Release
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF -DFEATURE_tabletevent=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_freetype=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
)

recipe=$(printf '%s\n' "$debian_version" "$toolchain" "${options[@]}" | sha256sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/varnel
prefix=$cache/qt-$qt_version-mingw64-$recipe
work=$cache/qt-$qt_version-work

say() { printf '[qt-windows %s] %s\n' "$(date +%H:%M:%S)" "$*" >&2; }

mkdir -p "$cache"
# One build at a time on a machine; a second caller waits and then finds the cache.
exec 9>"$cache/.qt-build.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  say "cached in $prefix"
  echo "$prefix"
  exit 0
fi

started=$(date +%s)
mkdir -p "$work"

# Debian's source, through a sources list of our own so the system's lists stay as they are.
if ! ls "$work"/qt6-base_"$qt_version"*.orig.tar.* >/dev/null 2>&1; then
  mirror=$(grep -h -E '^URIs:|^deb ' /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null |
    grep -v security | head -n 1 | sed -E 's/^URIs: *//; s/^deb (\[[^]]*\] )?//' | awk '{print $1}' || true)
  mirror=${mirror:-http://deb.debian.org/debian}
  say "fetching qt6-base source from $mirror"
  lists=$work/apt-lists
  mkdir -p "$lists/partial"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror bookworm main" \
    >"$work/sources.list"
  apt_opts=(-o "Dir::Etc::sourcelist=$work/sources.list" -o Dir::Etc::sourceparts=/dev/null
    -o "Dir::State::Lists=$lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=)
  apt-get "${apt_opts[@]}" update -q >&2
  (cd "$work" && apt-get "${apt_opts[@]}" source --download-only -q "qt6-base=$debian_version" >&2)
fi

src=$work/qtbase-src
if [ ! -f "$src/CMakeLists.txt" ]; then
  say "unpacking"
  rm -rf "$src" && mkdir -p "$src"
  tar -xf "$(ls "$work"/qt6-base_"$qt_version"*.orig.tar.* | head -n 1)" -C "$src" --strip-components=1
fi

build=$work/build-$recipe
mkdir -p "$build"
# The toolchain lives beside the build, not in a checkout: the installed Qt records its
# path.
printf '%s\n' "$toolchain" >"$build/mingw-w64.cmake"
say "configuring into $build"
cmake -S "$src" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$build/mingw-w64.cmake" \
  -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" \
  >"$build/configure.log" 2>&1 || {
  tail -n 40 "$build/configure.log" >&2
  exit 1
}

say "building (about an hour on two cores)"
cmake --build "$build" -j"$(nproc)" >"$build/build.log" 2>&1 || {
  grep -n -E 'error|Error' "$build/build.log" | head -n 40 >&2
  exit 1
}
say "installing into $prefix"
cmake --install "$build" >"$build/install.log" 2>&1
touch "$prefix/.complete"
say "done in $((($(date +%s) - started) / 60)) min"
echo "$prefix"
