#!/usr/bin/env bash
# Runs the fault soak: the real window against the simulator with each fault at 5 %, one kind
# at a time and all together. Arguments go to fault_soak (--operations N, --short, --seed S).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja >/dev/null
nice cmake --build "$build" -j2 --target fault_soak
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} nice "$build/soak/fault_soak" "$@"
