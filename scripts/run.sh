#!/usr/bin/env bash
# Installs what is needed, builds Lexorin and starts it. A first start on an
# empty data folder sets up the demo tail by itself.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x900x24" ./build/lexorin "$@"
fi
exec ./build/lexorin "$@"
