#!/usr/bin/env bash
# Sets up the machine, checks the layout of the C++ sources, builds, and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/format-check.sh"
"$root/scripts/build.sh"
cd "${BUILD_DIR:-$root/build}"
# Two tests a core: most of them wait on a pseudo-terminal or a timer, not on the processor.
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(($(nproc) * 2))" --timeout 300
