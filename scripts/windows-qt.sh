#!/usr/bin/env bash
# Builds the Qt that the Windows build of the window uses: Debian's own qt6-base source package (the
# version of the installed qt6-base-dev, whose moc, rcc and uic it uses as host tools), cross-built
# with mingw-w64 as shared libraries, only what the program and its tests need.
#
# It goes to a per-machine cache folder, ${PELICON_CACHE:-~/.cache/pelicon}/qt6-mingw64, stamped with
# the source version, the configure line, the toolchain file and the compiler; when the stamp matches
# it does nothing. A fresh machine pays the build once (about 20 minutes on two cores).
#
# Usage: windows-qt.sh            build when needed, then print the Qt folder
#        windows-qt.sh --prefix   only print the Qt folder
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

cache=${PELICON_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pelicon}
prefix=$cache/qt6-mingw64
if [ "${1:-}" = "--prefix" ]; then
  echo "$prefix"
  exit 0
fi

log() { echo "$@" >&2; }

version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
toolchain_source=$root/cmake/mingw-w64-x86_64.cmake
compiler=x86_64-w64-mingw32-g++-posix

# Only Core, Gui, Widgets and Test, with the windows, offscreen and minimal platforms; every
# third-party library bundled, since the Windows side has none of Debian's.
configure=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_network=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_opengl=OFF
  -DINPUT_opengl=no
  -DFEATURE_vulkan=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_icu=OFF
  -DFEATURE_zstd=OFF
  -DFEATURE_jpeg=OFF
  -DFEATURE_tabletevent=OFF
  -DFEATURE_direct2d1_1=OFF
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_freetype=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_doubleconversion=OFF
)

stamp_text=$(
  echo "qt6-base $version"
  echo "configure ${configure[*]}"
  echo "toolchain $(sha256sum "$toolchain_source" | cut -d' ' -f1)"
  echo "compiler $("$compiler" --version | head -n 1)"
)
stamp=$prefix/pelicon-stamp
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$stamp_text" ]; then
  log "Qt for Windows is up to date in $prefix"
  echo "$prefix"
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

# Source packages need a deb-src entry; add one beside each Debian entry when there is none.
if ! apt-get source --print-uris -qq "qt6-base=$version" >/dev/null 2>&1; then
  log "Adding deb-src entries for Debian's source packages"
  list=/etc/apt/sources.list.d/pelicon-deb-src.sources
  {
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      # One stanza per paragraph: keep Debian's binary ones, as source ones.
      awk 'BEGIN { RS = ""; ORS = "\n\n" }
           /(^|\n)Types:[^\n]*deb/ && /(^|\n)URIs:[^\n]*debian/ {
             sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f"
    done
    if [ -f /etc/apt/sources.list ]; then
      grep -E '^deb [^#]*debian' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
        while read -r _ options_or_uri rest; do
          # A one-line entry as a stanza: "deb-src [options] URI SUITE COMPONENTS..."
          case $options_or_uri in \[*) read -r options_or_uri rest <<<"$rest" ;; esac
          read -r suite components <<<"$rest"
          printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n\n' \
            "$options_or_uri" "$suite" "$components"
        done
    fi
  } | "${sudo_cmd[@]}" tee "$list" >/dev/null
  "${sudo_cmd[@]}" apt-get update -qq
fi

work=$cache/qt6-base-build
rm -rf "$work" "$prefix"
mkdir -p "$work"
log "Fetching Debian's qt6-base $version source into $work"
(cd "$work" && apt-get source -qq "qt6-base=$version" >&2)
source_dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)

# The toolchain goes with the Qt it built: the project chain-loads its own copy anyway.
mkdir -p "$prefix"
cp "$toolchain_source" "$prefix/mingw-w64-x86_64.cmake"

log "Configuring Qt for Windows"
# The compiler cache of a developer machine is not worth filling with Qt's objects.
env -u CMAKE_CXX_COMPILER_LAUNCHER -u CMAKE_C_COMPILER_LAUNCHER \
  cmake -G Ninja -S "$source_dir" -B "$work/build" \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64-x86_64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${configure[@]}" >"$work/configure.log" 2>&1 ||
  { tail -n 60 "$work/configure.log" >&2; exit 1; }

log "Building Qt for Windows (log: $work/build.log)"
start=$(date +%s)
nice cmake --build "$work/build" --parallel "$(nproc)" >"$work/build.log" 2>&1 ||
  { tail -n 60 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" --strip >"$work/install.log" 2>&1 ||
  { tail -n 60 "$work/install.log" >&2; exit 1; }
log "Qt for Windows built in $(( ($(date +%s) - start) / 60 )) minutes"

echo "$stamp_text" >"$stamp"
rm -rf "$work"
echo "$prefix"
