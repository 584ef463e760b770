#!/usr/bin/env bash
# Builds the fuzz targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer) and runs each on
# its seed corpus for a bounded time. Usage: scripts/fuzz.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Every target fuzz/CMakeLists.txt builds, each with its seeds in fuzz/corpus/<name>.
for program in build/fuzz/fuzz/*_fuzz; do
  target=$(basename "$program" _fuzz)
  # New inputs found go to a scratch copy; the seeds in the repository stay as they are.
  mkdir -p "$work/$target"
  cp fuzz/corpus/"$target"/* "$work/$target/"
  echo "Fuzzing $target for ${seconds}s"
  if ! build/fuzz/fuzz/"${target}"_fuzz -max_total_time="$seconds" -max_len=8192 -print_final_stats=0 \
      -artifact_prefix="build/fuzz/${target}-" "$work/$target" >"$work/$target.log" 2>&1; then
    tail -n 40 "$work/$target.log"
    echo "Fuzzing $target found a failure; the input is in build/fuzz/${target}-*"
    exit 1
  fi
  grep -E '^Done' "$work/$target.log" || true
done
