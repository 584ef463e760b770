#!/usr/bin/env bash
# Runs a Windows program under Wine in a private Wine prefix: the folder "wine" of the build folder
# that holds the program (the folder with CMakeCache.txt above it), or PELICON_WINEPREFIX when set.
# The prefix is made on first use. ctest and GoogleTest's test discovery start the Windows build's
# programs through this script.
#
# Usage: wine-run.sh [--path FOLDER]... PROGRAM [ARGUMENTS...]
#   --path FOLDER          where Windows also looks for DLLs (a folder of this machine)
# Environment:
#   PELICON_WINEPREFIX     the prefix to use instead of the build folder's
#   PELICON_WINE_LOCALE    the locale Wine runs in, which gives Windows its code page: ru_RU.UTF-8
#                          makes a Russian Windows (code page 1251). Made for Wine alone when the
#                          system lacks it.
#   PELICON_WINE_TEMP      the Windows TEMP and TMP folder of the prefix (made when missing)
#   PELICON_WINE_GRAPHICS  Wine's display driver: null (the default: windows exist but are shown
#                          nowhere, no display needed) or x11 (on $DISPLAY)
set -euo pipefail
dll_path=""
while [ "${1:-}" = "--path" ]; do
  dll_path+="${dll_path:+;}Z:${2//\//\\}"
  shift 2
done
program=$1
shift

prefix=${PELICON_WINEPREFIX:-}
if [ -z "$prefix" ]; then
  dir=$(cd "$(dirname "$program")" && pwd)
  while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    echo "wine-run.sh: $program is not inside a build folder; set PELICON_WINEPREFIX" >&2
    exit 2
  fi
  prefix=$dir/wine
fi
mkdir -p "$(dirname "$prefix")"
lock=$prefix.lock

export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installers: nothing here needs .NET or a browser.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ -n "$dll_path" ]; then export WINEPATH="$dll_path${WINEPATH:+;$WINEPATH}"; fi

# The locale goes to Wine's programs only (this shell would complain of a locale it lacks).
wine_env=()
if [ -n "${PELICON_WINE_LOCALE:-}" ]; then
  locale=$PELICON_WINE_LOCALE
  wine_env=(LC_ALL="$locale")
  if [ "$(env LC_ALL="$locale" locale charmap 2>/dev/null)" != "UTF-8" ]; then
    locales=$prefix-locales
    (
      flock 9
      if [ ! -d "$locales/$locale" ]; then
        mkdir -p "$locales"
        localedef -i "${locale%%.*}" -f UTF-8 "$locales/$locale"
      fi
    ) 9>"$lock"
    wine_env+=(LOCPATH="$locales")
  fi
fi
wine_do() { env "${wine_env[@]}" "$@"; }

set_graphics() { wine_do wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d "$1" /f; }
set_temp() {
  # A registry file in UTF-16, so that any folder name arrives as it is.
  local temp=${1//\\/\\\\}
  printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Environment]\r\n"TEMP"="%s"\r\n"TMP"="%s"\r\n' \
    "$temp" "$temp" | iconv -f UTF-8 -t UTF-16 >"$prefix/drive_c/pelicon-temp.reg"
  wine_do wine regedit /S 'C:\pelicon-temp.reg'
  wine_do wine cmd /c mkdir "$1" || true
}

# The prefix is made, or its settings changed, by one program at a time (tests run in parallel);
# the others wait. Wine's own programs started here must not keep the lock (or anyone's output)
# open, and end before the settings are used: a Wine session keeps the display driver it started
# with.
graphics=${PELICON_WINE_GRAPHICS:-null}
settings="graphics=$graphics temp=${PELICON_WINE_TEMP:-}"
if [ "$(cat "$prefix/.pelicon-ready" 2>/dev/null)" != "$settings" ]; then
  (
    flock 9
    if [ "$(cat "$prefix/.pelicon-ready" 2>/dev/null)" != "$settings" ]; then
      {
        [ -f "$prefix/system.reg" ] || wine_do wineboot --init
        set_graphics "$graphics"
        if [ -n "${PELICON_WINE_TEMP:-}" ]; then set_temp "$PELICON_WINE_TEMP"; fi
        wine_do wineserver --wait
      } </dev/null >/dev/null 2>&1 9>&-
      echo "$settings" >"$prefix/.pelicon-ready"
    fi
  ) 9>"$lock"
fi

# One Wine server for the prefix, with Wine's own background programs, stays a while after each
# program, so that the next one (ctest starts one per test) need not start Wine anew. They are
# started apart from the program, so that they do not hold its output open.
(
  flock 9
  if wine_do wineserver -p20 </dev/null >/dev/null 2>&1 9>&-; then
    wine_do wine cmd /c exit </dev/null >/dev/null 2>&1 9>&- || true
  fi
) 9>"$lock"

exec env "${wine_env[@]}" wine "$program" "$@"
