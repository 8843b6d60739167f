#!/usr/bin/env bash
# A learner's run of the real executable under Xvfb, driven with xdotool on a
# data folder given the demo tail by the program's own --import:
#   Space five times, m, Esc, n, Esc, Backspace, t, the Options window's OK,
#   Alt+F4.
# A screenshot is taken after every step into SHOT_DIR (step-NN-name.png).
# Afterwards the settings file must have been written and the database must
# hold every row it held before the run, and pass an integrity check.
#
# learner_run.sh LEXORIN DEMO_FOLDER SHOT_DIR
# Exits 77 (skipped) when Xvfb or xdotool is not installed.
set -u
EXE=${1:?path of lexorin}
DEMO=${2:?demo folder}
SHOTS=${3:?screenshot folder}
for tool in xvfb-run xdotool import compare sqlite3; do
  command -v $tool >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
if [ -z "${INNER:-}" ]; then
  export INNER=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
unset QT_QPA_PLATFORM
TMP=$(mktemp -d)
PID=""
trap '[ -n "$PID" ] && kill -9 $PID 2>/dev/null; rm -rf "$TMP"' EXIT
export XDG_DATA_HOME="$TMP/data" HOME="$TMP"
DATA="$XDG_DATA_HOME/Lexorin"
DB="$DATA/LexorinDB.db"
fail() { echo "FAILED: $*"; [ -f "$TMP/out.txt" ] && cat "$TMP/out.txt"; exit 1; }

"$EXE" --import "$DEMO/demo.lxw" >"$TMP/import.txt" 2>&1 \
  || { cat "$TMP/import.txt"; fail "importing the demo"; }
rows() { sqlite3 "$DB" "SELECT (SELECT count(*) FROM voc) || ' ' || (SELECT count(*) FROM phrases) || ' ' || (SELECT total(Mark) FROM voc);"; }
ROWS_BEFORE=$(rows)
[ -n "$ROWS_BEFORE" ] || fail "cannot count the imported rows"

rm -rf "$SHOTS"; mkdir -p "$SHOTS"
"$EXE" >"$TMP/out.txt" 2>&1 &
PID=$!
window() {   # window id of the window titled exactly $1, waiting for it
  local id=""
  for _ in $(seq 1 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && break
    kill -0 $PID 2>/dev/null || break
    sleep 0.1
  done
  echo "$id"
}
WID=$(window 'Lexorin 4\.0')
[ -n "$WID" ] || fail "no window titled 'Lexorin 4.0' appeared"
sleep 0.5
# No window manager: give the window the keyboard focus directly.
focus_main() { xdotool windowfocus --sync "$WID" 2>/dev/null || xdotool windowfocus "$WID"; }
focus_main

N=0
LAST=""
shot() {     # shot NAME: screenshot after a step; the program must still run
  sleep 0.4
  kill -0 $PID 2>/dev/null || fail "the program ended at step '$1'"
  N=$((N + 1))
  LAST=$(printf '%s/step-%02d-%s.png' "$SHOTS" $N "$1")
  import -window root "$LAST" || fail "screenshot at step '$1'"
  [ -s "$LAST" ] || fail "empty screenshot at step '$1'"
}
# Pixels that differ between two screenshots, within an optional crop.
differ() {
  local a=$1 b=$2 crop=${3:-}
  if [ -n "$crop" ]; then
    convert "$a" -crop "$crop" +repage "$TMP/a.png"; convert "$b" -crop "$crop" +repage "$TMP/b.png"
    a="$TMP/a.png"; b="$TMP/b.png"
  fi
  local d
  d=$(compare -metric AE "$a" "$b" null: 2>&1 | cut -d' ' -f1)
  echo "${d%%.*}"
}
key() { xdotool key --clearmodifiers "$1"; }
# expect_change REF CROP MESSAGE: the last step's screenshot must differ from
# REF (within CROP, "" for the whole screen); on a slow machine the step may
# still be drawing, so the screenshot is taken again for up to five seconds.
expect_change() {
  local ref=$1 crop=$2 message=$3
  for _ in $(seq 1 20); do
    [ "$(differ "$ref" "$LAST" "$crop")" -gt 50 ] 2>/dev/null && return 0
    sleep 0.25
    import -window root "$LAST" || fail "screenshot again"
  done
  fail "$message"
}

shot start
START=$LAST
# The word panel (WordWindow, 149,28 280 x 75 in the client area) on screen.
eval "$(xdotool getwindowgeometry --shell "$WID")"
PANEL="270x65+$((X + 154))+$((Y + 33))"

for i in 1 2 3 4 5; do key space; shot "space$i"; done
expect_change "$START" "$PANEL" "no word appeared in the word panel"
DRILLED=$LAST

key m; shot meaning
expect_change "$DRILLED" "" "m showed no meaning"
key Escape; shot esc1
key n; shot novella
NOVELLA=$LAST
expect_change "$DRILLED" "" "n showed no novella"
key Escape; shot esc2
expect_change "$NOVELLA" "" "Esc left the novella shown"
key BackSpace; shot backspace
key t; shot transcription

# Options ("Опции", 67,378 41 x 22 in the main window), then its OK (8,284).
xdotool mousemove --window "$WID" 87 389 click 1
OPT=$(window 'Lexorin - Options')
[ -n "$OPT" ] || fail "the Options window did not open"
shot options
xdotool mousemove --window "$OPT" 38 296 click 1
for _ in $(seq 1 30); do
  xdotool search --onlyvisible --name '^Lexorin - Options$' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^Lexorin - Options$' >/dev/null 2>&1 && fail "OK left the Options window open"
shot options-ok

focus_main
xdotool key --clearmodifiers alt+F4
for _ in $(seq 1 50); do
  kill -0 $PID 2>/dev/null || break
  sleep 0.2
done
kill -0 $PID 2>/dev/null && { import -window root "$SHOTS/step-99-not-closed.png"; fail "the program did not end after Alt+F4"; }
wait $PID
RC=$?
PID=""
[ $RC -eq 0 ] || fail "exit code $RC"

# The settings file written at exit (SaveBox is checked by default): a
# checksum line and 43 values lines, Windows-1251 with CR LF, the checksum
# right (the sum of the UTF-16 code units of the values lines, each with its
# CR LF), and the demo tail in the active-tails line (file line 11).
SETTINGS="$DATA/LXSettings.txt"
[ -f "$SETTINGS" ] || fail "no LXSettings.txt written at exit"
python3 - "$SETTINGS" <<'PY' || fail "LXSettings.txt"
import sys
raw = open(sys.argv[1], "rb").read()
text = raw.decode("cp1251")
if not text.endswith("\r\n") or text.count("\r\n") != 44 or text.count("\n") != 44:
    sys.exit("not 44 lines ended by CR LF")
lines = text.split("\r\n")[:-1]
total = (sum(sum(ord(c) for c in l) + 13 + 10 for l in lines[1:])) & 0xFFFFFFFF
if str(total) != lines[0]:
    sys.exit("checksum %s, expected %d" % (lines[0], total))
if not lines[10].startswith("*DEMO"):
    sys.exit("active tails line %r lacks the demo tail" % lines[10])
PY
[ "$(sqlite3 "$DB" 'PRAGMA integrity_check;')" = ok ] || fail "database integrity check"
ROWS_AFTER=$(rows)
[ "$ROWS_AFTER" = "$ROWS_BEFORE" ] || fail "database rows/marks before '$ROWS_BEFORE', after '$ROWS_AFTER'"
echo "learner's run passed: $N screenshots in $SHOTS, settings written, database intact ($ROWS_AFTER)"
