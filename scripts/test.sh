#!/usr/bin/env bash
# Installs what is missing, builds Pelicon with warnings as errors and runs every test; then the
# Windows build's tests under Wine, twice (as they are, and as on a Russian Windows); then the Linux
# tests under AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for about a
# minute. With --quick only the first part runs.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

# Every build goes through the compiler cache (in ~/.cache/ccache): a machine that keeps it compiles
# only what changed since its last run. It applies to build folders configured from now on.
# Paths inside this checkout are taken as relative, so that another checkout shares the entries.
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
  if [ -z "$(ccache -k base_dir)" ]; then export CCACHE_BASEDIR=$PWD; fi
fi

# How long each part took, printed at its end.
part_start=$SECONDS
took() { echo "-- took $(( (SECONDS - part_start) / 60 )) min $(( (SECONDS - part_start) % 60 )) s"; part_start=$SECONDS; }

echo "== Build and tests"
cmake --preset ci
cmake --build --preset ci
ctest --preset ci --parallel "$(nproc)"
took

if [ "${1:-}" = "--quick" ]; then exit 0; fi

echo "== Windows build, tests under Wine"
# A test under Wine is run again (up to three times) when it fails: Wine's start-up of a test program
# now and then races with the Wine server of the prefix and the program prints nothing.
# Qt for Windows is built once per machine (about 20 minutes) into ~/.cache/pelicon.
scripts/windows-qt.sh >/dev/null
echo "-- Qt for Windows ready"
took
cmake --preset windows
cmake --build --preset windows
ctest --preset windows --parallel "$(nproc)" --repeat until-pass:3
took
echo "== Windows tests as on a Russian Windows: code page 1251, a Cyrillic TEMP folder"
ctest --preset windows-russian --parallel "$(nproc)" --repeat until-pass:3
took

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan
cmake --build --preset asan
ctest --preset asan --parallel "$(nproc)"
took

echo "== Fuzzing"
scripts/fuzz.sh "${PELICON_FUZZ_SECONDS:-60}"
took
