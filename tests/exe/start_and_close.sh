#!/usr/bin/env bash
# Starts the real executable under Xvfb with an empty data folder, waits for the
# main window "Lexorin 4.0", presses its Close button and expects a clean exit.
set -u
EXE=${1:?path of lexorin}
if [ -z "${INNER:-}" ]; then
  export INNER=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
unset QT_QPA_PLATFORM
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
export XDG_DATA_HOME="$TMP/data" HOME="$TMP"
mkdir -p "$XDG_DATA_HOME"
"$EXE" >"$TMP/out.txt" 2>&1 &
PID=$!
WID=""
for _ in $(seq 1 100); do
  WID=$(xdotool search --name '^Lexorin 4\.0$' 2>/dev/null | head -n 1)
  [ -n "$WID" ] && break
  kill -0 $PID 2>/dev/null || break
  sleep 0.2
done
if [ -z "$WID" ]; then
  echo "no window titled 'Lexorin 4.0' appeared"; cat "$TMP/out.txt"; kill -9 $PID 2>/dev/null; exit 1
fi
sleep 0.5
# The Close button sits at 12,403 (51 x 22) in the window's client area.
xdotool mousemove --window "$WID" 37 414 click 1
for _ in $(seq 1 50); do
  kill -0 $PID 2>/dev/null || break
  sleep 0.2
done
if kill -0 $PID 2>/dev/null; then
  echo "the program did not end after Close"; kill -9 $PID; exit 1
fi
wait $PID
RC=$?
[ $RC -eq 0 ] || { echo "exit code $RC"; cat "$TMP/out.txt"; exit 1; }
[ -f "$XDG_DATA_HOME/Lexorin/LexorinDB.db" ] || { echo "no database created"; exit 1; }
echo "window shown and closed cleanly"
