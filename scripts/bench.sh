#!/usr/bin/env bash
# Builds and runs the exchange benchmark in build/ (or $BUILD_DIR). Arguments go to the
# benchmark (--count N, --warmup N, --turnaround MS, --seed N). Run it on a quiet machine:
# other work on the cores shows up as lateness of the replies.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja >/dev/null
fi
cmake --build "$build" --target exchange_bench -j "$(nproc)" >/dev/null
exec "$build/bench/exchange_bench" "$@"
