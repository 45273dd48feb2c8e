#!/usr/bin/env bash
# Sets the machine up, builds, and starts the program on the simulated bench: a PX27 debugger
# with a pressure board behind it on a pseudo-terminal, and the companion window "模拟台" to
# set the input signal and watch the board. Extra arguments go to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build=${BUILD_DIR:-$root/build}
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "demo: no display; run it from a desktop session (or set QT_QPA_PLATFORM)" >&2
    exit 1
fi
exec "$build/apps/vantor/vantor" --demo "$@"
