#!/usr/bin/env bash
# Installs what is needed, builds Lexorin, puts the demo tail into the data folder
# when it has no database yet, and starts the program.
set -euo pipefail
# The program is started from the repository root: its help page, help.html,
# is looked for in the current directory.
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
DATA="${XDG_DATA_HOME:-$HOME/.local/share}/Lexorin"
if [ ! -f "$DATA/LexorinDB.db" ]; then
  ./build/lexorin-seed "$DATA" demo/demo.lxw demo/demo
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x900x24" ./build/lexorin
fi
exec ./build/lexorin
