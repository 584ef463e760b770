#!/usr/bin/env bash
# Installs what is missing, builds Pelicon with warnings as errors and runs every test; then the
# Windows build's tests under Wine, twice (as they are, and as on a Russian Windows); then the Linux
# tests under AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for about a
# minute. With --quick only the first part runs.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

echo "== Build and tests"
cmake --preset ci
cmake --build --preset ci
ctest --preset ci --parallel "$(nproc)"

if [ "${1:-}" = "--quick" ]; then exit 0; fi

echo "== Windows build, tests under Wine"
# Qt for Windows is built once per machine (about 20 minutes) into ~/.cache/pelicon.
scripts/windows-qt.sh >/dev/null
cmake --preset windows
cmake --build --preset windows
ctest --preset windows --parallel "$(nproc)"
echo "== Windows tests as on a Russian Windows: code page 1251, a Cyrillic TEMP folder"
ctest --preset windows-russian --parallel "$(nproc)"

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan
cmake --build --preset asan
ctest --preset asan --parallel "$(nproc)"

echo "== Fuzzing"
scripts/fuzz.sh "${PELICON_FUZZ_SECONDS:-60}"
