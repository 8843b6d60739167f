#!/usr/bin/env bash
# Installs what is needed, builds the program alone (no tests, no benchmarks)
# in build-run/ (or $RUN_BUILD_DIR) and starts it. A first start on an empty
# data folder sets up the demo tail by itself. scripts/test.sh builds the
# rest in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
RUN_BUILD_DIR=${RUN_BUILD_DIR:-build-run}
PRESET=release BUILD_DIR="$RUN_BUILD_DIR" bash scripts/build.sh -DLEXORIN_TESTS=OFF -DLEXORIN_BENCH=OFF -DLEXORIN_FUZZ=OFF
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x900x24" "./$RUN_BUILD_DIR/lexorin" "$@"
fi
exec "./$RUN_BUILD_DIR/lexorin" "$@"
