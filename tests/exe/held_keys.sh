#!/usr/bin/env bash
# A start while Alt+F4 is still held down: the real executable under Xvfb,
# on an accessibility bus as a screen reader's desktop has, is closed with
# Alt+F4 pressed and not released (as a key-sending tool that dies in the
# middle of the chord leaves it), then started again on the same data folder
# and given the focus. The held keys repeat into its window; the window must
# stay open. Then Alt+F4 typed afresh closes it.
#   held_keys.sh LEXORIN
# Exits 77 (skipped) when a tool is not installed.
set -u
. "$(dirname "$0")/../scripts/main_window.sh"
EXE=${1:?path of lexorin}
for tool in xvfb-run xdotool dbus-run-session /usr/libexec/at-spi-bus-launcher; do
  command -v $tool >/dev/null 2>&1 || [ -x "$tool" ] || { echo "skipped: $tool is not installed"; exit 77; }
done
if [ -z "${INNER:-}" ]; then
  export INNER=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- bash "$0" "$@"
fi
unset QT_QPA_PLATFORM
TMP=$(mktemp -d)
PID=""
BUS=""
trap '[ -n "$PID" ] && kill -9 $PID 2>/dev/null; xdotool keyup alt+F4 2>/dev/null; [ -n "$BUS" ] && kill $BUS 2>/dev/null; rm -rf "$TMP"' EXIT
export XDG_DATA_HOME="$TMP/data" HOME="$TMP" XDG_CONFIG_HOME="$TMP/config"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
BUS=$!
sleep 1
fail() { echo "FAILED: $*"; for f in "$TMP"/out-*.txt; do [ -f "$f" ] && { echo "--- $(basename "$f"):"; cat "$f"; }; done; exit 1; }

# Starts the program, waits for its main window and gives it the focus.
start() {
  "$EXE" >"$TMP/out-$1.txt" 2>&1 &
  PID=$!
  WID=$(main_window $PID 300)
  [ -n "$WID" ] || fail "no main window at the $1 start"
  xdotool windowfocus --sync "$WID" 2>/dev/null || fail "cannot focus the window of the $1 start"
}
# Waits up to 10 s for the program to end; true when it did.
ended() {
  for _ in $(seq 1 50); do kill -0 $PID 2>/dev/null || return 0; sleep 0.2; done
  return 1
}

start first
xdotool keydown alt+F4
ended || fail "the first start did not close on Alt+F4"
wait $PID; PID=""
start second
# The held F4 repeats about 25 times a second after 0.66 s.
sleep 3
kill -0 $PID 2>/dev/null || { wait $PID; fail "the second start ended by itself (status $?) under the held keys"; }
xdotool keyup alt+F4
xdotool key alt+F4
ended || fail "the second start did not close on Alt+F4 typed afresh"
wait $PID
RC=$?
PID=""
[ $RC -eq 0 ] || fail "exit code $RC"
echo "held keys closed nothing; a fresh Alt+F4 did"
