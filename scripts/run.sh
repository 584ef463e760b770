#!/usr/bin/env bash
# Installs what is missing, builds Pelicon and starts it. Without a display it runs under a virtual
# display, leaves a screenshot of the window in build/screenshots/ and ends.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default

bin="$root/build/default/src/app/pelicon"
sim_bin="$root/build/default/sim/pelicon-tracker-sim"

if [ -n "${DISPLAY:-}" ] && [ "${PELICON_HEADLESS:-0}" != 1 ]; then
  sim_pid=""
  if [ -x "$sim_bin" ]; then
    "$sim_bin" --serial 00042 --version RIZE-3.6g --filled &
    sim_pid=$!
  fi
  "$bin" || true
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  exit 0
fi

exec scripts/headless-run.sh "$bin" "$sim_bin" "$root/build/screenshots"
