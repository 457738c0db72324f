#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   scripts/test.sh            plain build in build/
#   SANITIZE=1 scripts/test.sh address + undefined-behaviour sanitizers in build-asan/
# Warnings are errors here (SKIMAP_WERROR), unlike in a user's own build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/bootstrap.sh"
if [ "${SANITIZE:-0}" = 1 ]; then
  dir="$root/build-asan"
  flags=(-DSKIMAP_SANITIZE=ON -DSKIMAP_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  dir="$root/build"
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
jobs=$(nproc)
cmake -S "$root" -B "$dir" -G Ninja -DSKIMAP_WERROR=ON "${flags[@]}"
cmake --build "$dir" -j "$jobs"
ctest --test-dir "$dir" --output-on-failure -j "$jobs"
