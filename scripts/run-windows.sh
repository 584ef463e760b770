#!/usr/bin/env bash
# Builds the Windows program (and, once per machine, the Qt it uses), installs it into a folder as a
# technician copies it, puts the simulated tracker (firmware 3.6, set up) beside it as FTD2XX.DLL and
# starts it under Wine, as on a Russian Windows. Without a display it runs under a virtual one, waits
# until the tracker has been read, leaves a screenshot in build/screenshots/pelicon-windows.png (it
# says where) and ends.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/install-deps.sh
scripts/windows-qt.sh >/dev/null
cmake --preset windows >/dev/null
cmake --build --preset windows --target pelicon pelicon_d2xx_sim

build=$root/build/windows
folder=$build/run/Pelicon
rm -rf "$folder"
cmake --install "$build" --prefix "$folder" >/dev/null
cp "$build/sim/pelicon-d2xx-sim.dll" "$folder/FTD2XX.DLL"
# The settings file beside the program names a database, so that no open dialog appears at start.
printf '[FILE]\r\nLastRoziDB=Z:%s\\trackers.qvt\r\n' "${folder//\//\\}" >"$folder/pelicon.ini"

export PELICON_WINEPREFIX=$build/wine-window
export PELICON_WINE_LOCALE=ru_RU.UTF-8
export PELICON_WINE_GRAPHICS=x11
export PELICON_D2XX_SIM="00042:Quorvanta:RIZE-3.6g:filled"

if [ -n "${DISPLAY:-}" ] && [ "${PELICON_HEADLESS:-0}" != 1 ]; then
  scripts/wine-run.sh "$folder/pelicon.exe" || true
  exit 0
fi

out=$root/build/screenshots
mkdir -p "$out"
. scripts/virtual-display.sh
start_virtual_display
stop() {
  WINEPREFIX=$PELICON_WINEPREFIX wineserver -k 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
}
trap stop EXIT

scripts/wine-run.sh "$folder/pelicon.exe" >"$build/run/pelicon.log" 2>&1 &

# Wait for the window (Wine's first start in a fresh prefix takes a while), then until it stops
# changing: the tracker has been read and what the read put in is painted.
window=$(wait_for_window 600)
if [ -z "$window" ]; then
  echo "The window did not appear; Wine said:" >&2
  tail -n 20 "$build/run/pelicon.log" >&2
  exit 1
fi
shot=$out/pelicon-windows.png
previous=""
steady=0
for _ in $(seq 100); do
  sleep 0.3
  import -window "$window" "$shot" 2>/dev/null || continue
  now=$(md5sum <"$shot")
  if [ "$now" = "$previous" ]; then steady=$((steady + 1)); else steady=0; fi
  previous=$now
  [ "$steady" -ge 3 ] && break
done
echo "Screenshot of the window under Wine: $shot"
