#!/usr/bin/env bash
# Installs what is missing, builds Pelicon with warnings as errors and runs every test; then the
# same tests under AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for about
# a minute. With --quick only the first part runs.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

echo "== Build and tests"
cmake --preset ci
cmake --build --preset ci
ctest --preset ci --parallel "$(nproc)"

if [ "${1:-}" = "--quick" ]; then exit 0; fi

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan
cmake --build --preset asan
ctest --preset asan --parallel "$(nproc)"

echo "== Fuzzing"
scripts/fuzz.sh "${PELICON_FUZZ_SECONDS:-60}"
