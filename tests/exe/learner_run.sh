#!/usr/bin/env bash
# A learner's run of the real executable under Xvfb: a data folder seeded with
# the demo tail, Next pressed a few times with the space key, a screenshot of
# the screen, then the Close button; the program must end cleanly.
#
# learner_run.sh LEXORIN LEXORIN_SEED DEMO_FOLDER SCREENSHOT.png
set -u
EXE=${1:?path of lexorin}
SEED=${2:?path of lexorin-seed}
DEMO=${3:?demo folder}
SHOT=${4:?screenshot file}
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
"$SEED" "$DATA" "$DEMO/demo.lxw" "$DEMO/demo" >"$TMP/seed.txt" 2>&1 \
  || { echo "seeding failed"; cat "$TMP/seed.txt"; exit 1; }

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
  echo "no window titled 'Lexorin 4.0' appeared"; cat "$TMP/out.txt"; exit 1
fi
sleep 0.5
# The word panel (WordWindow, 149,28 280 x 75 in the client area) on the
# screen, before any word is drawn.
eval "$(xdotool getwindowgeometry --shell "$WID")"
PANEL="270x65+$((X + 154))+$((Y + 33))"
import -window root "$TMP/before.png" || { echo "screenshot failed"; exit 1; }
# No window manager: give the window the keyboard focus directly.
xdotool windowfocus --sync "$WID" 2>/dev/null || xdotool windowfocus "$WID"
for _ in 1 2 3 4; do
  xdotool key --clearmodifiers space
  sleep 0.3
done
sleep 0.5
rm -f "$SHOT"
import -window root "$SHOT" || { echo "screenshot failed"; exit 1; }
[ -s "$SHOT" ] || { echo "empty screenshot"; exit 1; }
kill -0 $PID 2>/dev/null || { echo "the program ended while drilling"; cat "$TMP/out.txt"; exit 1; }
# A word must have appeared in the panel: its pixels changed.
convert "$TMP/before.png" -crop "$PANEL" +repage "$TMP/panel0.png"
convert "$SHOT" -crop "$PANEL" +repage "$TMP/panel1.png"
DIFF=$(compare -metric AE "$TMP/panel0.png" "$TMP/panel1.png" null: 2>&1 | cut -d' ' -f1)
[ "${DIFF%%.*}" -gt 50 ] 2>/dev/null || { echo "the word panel did not change (AE=$DIFF)"; exit 1; }

# The Close button sits at 12,403 (51 x 22) in the window's client area.
xdotool mousemove --window "$WID" 37 414 click 1
for _ in $(seq 1 50); do
  kill -0 $PID 2>/dev/null || break
  sleep 0.2
done
if kill -0 $PID 2>/dev/null; then
  echo "the program did not end after Close"; exit 1
fi
wait $PID
RC=$?
PID=""
[ $RC -eq 0 ] || { echo "exit code $RC"; cat "$TMP/out.txt"; exit 1; }
# The settings file written at Close (SaveBox is checked by default): a
# checksum line and 43 values lines, Windows-1251 with CR LF, the checksum
# right (the sum of the UTF-16 code units of the values lines, each with its
# CR LF), and the demo tail in the active-tails line (file line 11).
SETTINGS="$DATA/LXSettings.txt"
[ -f "$SETTINGS" ] || { echo "no LXSettings.txt written at Close"; exit 1; }
python3 - "$SETTINGS" <<'PY' || exit 1
import sys
raw = open(sys.argv[1], "rb").read()
text = raw.decode("cp1251")
if not text.endswith("\r\n") or text.count("\r\n") != 44 or text.count("\n") != 44:
    sys.exit("LXSettings.txt: not 44 lines ended by CR LF")
lines = text.split("\r\n")[:-1]
total = (sum(sum(ord(c) for c in l) + 13 + 10 for l in lines[1:])) & 0xFFFFFFFF
if str(total) != lines[0]:
    sys.exit("LXSettings.txt: checksum %s, expected %d" % (lines[0], total))
if not lines[10].startswith("*DEMO"):
    sys.exit("LXSettings.txt: active tails line %r lacks the demo tail" % lines[10])
PY
echo "drilled, photographed ($SHOT) and closed cleanly"
