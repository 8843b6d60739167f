#!/usr/bin/env bash
# The main window as a screen reader reads it: the real program under Xvfb on
# an accessibility bus, one word drilled, its AT-SPI tree walked by walk.py
# (python3-pyatspi) in Russian, then again after a start in English.
#   atspi_test.sh LEXORIN
# Exits 77 (skipped) when a tool is not installed.
set -u
. "$(dirname "$0")/../scripts/main_window.sh"
EXE=${1:?path of lexorin}
HERE=$(cd "$(dirname "$0")" && pwd)
for tool in xvfb-run xdotool dbus-run-session /usr/libexec/at-spi-bus-launcher; do
  command -v $tool >/dev/null 2>&1 || [ -x "$tool" ] || { echo "skipped: $tool is not installed"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "skipped: python3-pyatspi is not installed"; exit 77; }
if [ -z "${INNER:-}" ]; then
  export INNER=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- bash "$0" "$@"
fi
unset QT_QPA_PLATFORM
TMP=$(mktemp -d)
PID=""
BUS=""
trap '[ -n "$PID" ] && kill -9 $PID 2>/dev/null; [ -n "$BUS" ] && kill $BUS 2>/dev/null; rm -rf "$TMP"' EXIT
# On a failure, what each start of the program printed.
fail() {
  echo "FAILED: $*"
  for out in "$TMP"/out-*.txt; do [ -f "$out" ] && { echo "--- $(basename "$out"):"; cat "$out"; }; done
  exit 1
}
export XDG_DATA_HOME="$TMP/data" HOME="$TMP" XDG_CONFIG_HOME="$TMP/config"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
BUS=$!
sleep 1

# One run: start, wait for the window, one Next, walk, close.
run() {
  "$EXE" >"$TMP/out-$1.txt" 2>&1 &
  PID=$!
  WID=$(main_window $PID 300)
  [ -n "$WID" ] || fail "no main window"
  xdotool windowactivate --sync "$WID" 2>/dev/null; xdotool windowfocus --sync "$WID" 2>/dev/null
  xdotool key --window "$WID" space
  sleep 2
  /usr/bin/python3 "$HERE/walk.py" "$1" || fail "the $1 interface has controls a screen reader cannot name"
  kill -0 $PID 2>/dev/null || fail "the program ended by itself in the $1 interface"
  # xdotool types to the focused window through the X server's test keyboard
  # and ends at the error of the next key sent once the window is gone: the
  # keys it pressed would stay down and repeat into the next start's window.
  xdotool key --window "$WID" alt+F4 2>/dev/null
  xdotool keyup alt+F4 2>/dev/null
  for _ in $(seq 1 50); do kill -0 $PID 2>/dev/null || break; sleep 0.2; done
  kill $PID 2>/dev/null; wait $PID 2>/dev/null; PID=""
}

run ru
# The settings file the run wrote, switched to English (its last line, 1) with
# its checksum made anew.
SETTINGS="$XDG_DATA_HOME/Lexorin/LXSettings.txt"
[ -f "$SETTINGS" ] || fail "no settings file after the first run"
/usr/bin/python3 - "$SETTINGS" <<'PY'
import sys
path = sys.argv[1]
lines = open(path, "rb").read().decode("cp1251").split("\r\n")
values = lines[1:44]
values[-1] = "1"   # 1: the English interface
total = sum(sum(ord(c) for c in v) + 13 + 10 for v in values) & 0xFFFFFFFF
open(path, "wb").write(("\r\n".join([str(total)] + values) + "\r\n").encode("cp1251"))
PY
run en
echo "every control is named in both languages"
