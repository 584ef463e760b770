#!/usr/bin/env bash
# Runs Pelicon (with a simulated tracker when one is built) under Xvfb, waits until the window is up
# and the tracker has been read, takes a screenshot and ends both.
# Usage: headless-run.sh PELICON SIMULATOR OUTPUT_FOLDER
set -euo pipefail
bin=$1
sim_bin=$2
out=$3
mkdir -p "$out"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A copy of the program in a folder of its own, so that its settings file starts fresh there and a
# database is remembered (no open dialog at start).
cp "$bin" "$work/pelicon"
printf '[FILE]\r\nLastRoziDB=%s\r\n' "$work/trackers.qvt" > "$work/pelicon.ini"

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

. "$(dirname "$0")/virtual-display.sh"
start_virtual_display

sim_pid=""
if [ -x "$sim_bin" ]; then
  "$sim_bin" --serial 00042 --version RIZE-3.6g --filled --log "$work/commands.log" \
    >"$work/sim.log" 2>&1 &
  sim_pid=$!
fi

"$work/pelicon" >"$work/pelicon.log" 2>&1 &
app_pid=$!

# Wait for the window, then for the read to finish: its last command is the recording method.
window=$(wait_for_window 100)
if [ -n "$sim_pid" ]; then
  for _ in $(seq 200); do
    grep -q "FL_GET_NDIST" "$work/commands.log" 2>/dev/null && break
    sleep 0.1
  done
fi
sleep 0.5  # the window paints what the read put in

shot="$out/pelicon.png"
if [ -n "$window" ]; then
  import -window "$window" "$shot"
else
  import -window root "$shot"
fi
echo "Screenshot of the window: $shot"

kill "$app_pid" 2>/dev/null || true
[ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
kill "$xvfb_pid" 2>/dev/null || true
