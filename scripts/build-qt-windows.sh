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

# Only what the program and its tests load: Core, Gui, Widgets, Test, the windows
# platform plugin, the native style and the JPEG reader of the form's picture.
# - tabletevent off: the +dfsg tarball drops src/3rdparty/wintab, which the windows
#   platform plugin needs for it.
# - opengl stays on: in 6.4.2 the windows platform plugin does not compile without it.
# - the bundled zlib, pcre2, harfbuzz, png and jpeg: Debian's are for Linux.
# - left out as unused: the Direct2D platform plugin, FreeType (DirectWrite and GDI draw
#   the text; without it the offscreen plugin goes too), the GIF and ICO readers (the
#   icon is a resource of the program), PDF writing and the ODF and Markdown texts.
#   The minimal platform plugin is built whatever the features say (16 steps).
# - directwrite3 off with direct2d: 6.4.2 builds the DirectWrite font database only with
#   Direct2D, but the windows platform plugin still links to it. Qt's default font
#   database (GDI, with DirectWrite drawing) is the one used either way.
options=(
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DBUILD_SHARED_LIBS=ON -DCMAKE_BUILD_TYPE=Release
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF -DFEATURE_tabletevent=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_freetype=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF -DFEATURE_freetype=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF
  -DFEATURE_pdf=OFF -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF
  -DFEATURE_textmarkdownwriter=OFF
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

# Network mirrors of the system's apt sources, as "URI suite" pairs, from both the
# one-line and the deb822 form; cdrom:, file: and other local sources are left out.
network_sources() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -E 's/#.*//; s/\[[^]]*\]//' "$f" | awk '$1 == "deb" || $1 == "deb-src" {print $2, $3}'
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN {RS = ""; FS = "\n"}
      { uris = ""; suites = ""; enabled = 1
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^URIs:/) { uris = $i; sub(/^URIs: */, "", uris) }
          if ($i ~ /^Suites:/) { suites = $i; sub(/^Suites: */, "", suites) }
          if ($i ~ /^Enabled: *no/) enabled = 0 }
        if (!enabled) next
        n = split(uris, u, " "); m = split(suites, s, " ")
        for (i = 1; i <= n; i++) for (j = 1; j <= m; j++) print u[i], s[j] }' "$f"
  done
}

# Debian's source, through a sources list of our own so the system's lists stay as they
# are. The host's exact version may sit in the release, its updates or its security
# pocket: every network mirror is asked for the pockets it serves.
if ! ls "$work"/qt6-base_"$qt_version"*.orig.tar.* >/dev/null 2>&1; then
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  : >"$work/sources.list"
  while read -r uri suite; do
    case $uri in http://* | https://*) ;; *) continue ;; esac
    case $suite in "$codename" | "$codename"-updates | "$codename"-security | "$codename"/updates) ;; *) continue ;; esac
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $suite main"
  done < <(network_sources) | sort -u >"$work/sources.list"
  if [ ! -s "$work/sources.list" ]; then
    for suite in "$codename" "$codename"-updates; do
      echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $suite main"
    done >"$work/sources.list"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security $codename-security main" \
      >>"$work/sources.list"
  fi
  say "fetching qt6-base $debian_version source from: $(awk '{print $3, $4}' "$work/sources.list" | paste -sd, -)"
  lists=$work/apt-lists
  mkdir -p "$lists/partial"
  apt_opts=(-o "Dir::Etc::sourcelist=$work/sources.list" -o Dir::Etc::sourceparts=/dev/null
    -o "Dir::State::Lists=$lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=)
  apt-get "${apt_opts[@]}" update -q >&2 || say "some source lists could not be read"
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

# Ninja's own count of steps, read from its log once a minute, so a long build is
# never silent. The reporter writes to stderr only: our standard output is the caller's
# pipe, which a sleep left behind by the stopped reporter would hold open. Stopping it
# must not decide our exit status, even when it has already ended.
say "building $(ninja -C "$build" -t commands all | wc -l) steps"
(
  while sleep 60; do
    status=$(grep -o '^\[[0-9]*/[0-9]*\]' "$build/build.log" 2>/dev/null | tail -n 1) || true
    say "built ${status:-[0/?]} steps, $((($(date +%s) - started) / 60)) min"
  done
) >&2 &
progress=$!
stop_progress() { kill "$progress" 2>/dev/null || true; }
trap stop_progress EXIT
cmake --build "$build" -j"$(nproc)" >"$build/build.log" 2>&1 || {
  grep -n -E 'error|Error' "$build/build.log" | head -n 40 >&2
  exit 1
}
stop_progress
say "installing into $prefix"
cmake --install "$build" >"$build/install.log" 2>&1
touch "$prefix/.complete"
say "done in $((($(date +%s) - started) / 60)) min"
echo "$prefix"
