#!/usr/bin/env bash
# The Debian package as a learner gets it: built by dpkg-buildpackage from a
# copy of the source tree (debian/: dh with CMake, Debian's build flags with
# hardening; the build log must show them on every compile and link), checked
# by lintian (no errors, no missing hardening), listed and extracted into a
# temporary root, its menu entry and AppStream
# metadata validated, lintian without errors, and the extracted program started
# under Xvfb from another directory on a fresh data folder: it shows its main
# window with the demo tail and opens its help window.
#   package_test.sh BUILD_DIR SHOT_DIR
# Exits 77 (skipped) when a packaging or X tool is not installed.
set -u
. "$(dirname "$0")/../scripts/main_window.sh"
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:?build folder}" && pwd)
SHOTS=${2:?screenshot folder}
for tool in dpkg-buildpackage dh dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli \
            xvfb-run xdotool import sqlite3; do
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
fail() { echo "FAILED: $*"; exit 1; }

bash "$HERE/../../scripts/build-deb.sh" "$TMP/out" || fail "dpkg-buildpackage"
DEB=$(ls "$TMP"/out/lexorin_4.0-*_*.deb 2>/dev/null | head -n 1)
[ -n "$DEB" ] || { ls "$TMP/out"; fail "no lexorin_4.0-<revision>_<arch>.deb"; }
echo "built $(basename "$DEB")"
# Debian's flags on every compile and link of the program.
LOG="$TMP/out/build.log"
COMPILES=$(grep -c -- ' -c .*/src/.*\.cpp' "$LOG" || true)
[ "$COMPILES" -gt 0 ] || fail "no compile command in the build log"
for flag in -D_FORTIFY_SOURCE=2 -fstack-protector-strong -O2; do
  [ "$(grep -- ' -c .*/src/.*\.cpp' "$LOG" | grep -c -- "$flag")" = "$COMPILES" ] \
    || fail "a compile command lacks $flag"
done
grep -q -- '-Wl,-z,now' "$LOG" || fail "the link lacks -z now"
if grep -q ' -c .*tests/' "$LOG"; then fail "the package build compiled the tests"; fi

# Contents: every installed file where the menu, the icon themes and AppStream look.
dpkg-deb -c "$DEB" | awk '{print $NF}' | sed 's|^\./|/|' >"$TMP/list.txt"
for f in /usr/bin/lexorin /usr/share/lexorin/help.html \
         /usr/share/applications/org.lexorin.Lexorin.desktop \
         /usr/share/metainfo/org.lexorin.Lexorin.metainfo.xml \
         /usr/share/mime/packages/org.lexorin.Lexorin.xml \
         /usr/share/icons/hicolor/48x48/apps/org.lexorin.Lexorin.png \
         /usr/share/icons/hicolor/64x64/apps/org.lexorin.Lexorin.png \
         /usr/share/icons/hicolor/128x128/apps/org.lexorin.Lexorin.png \
         /usr/share/icons/hicolor/256x256/apps/org.lexorin.Lexorin.png \
         /usr/share/icons/hicolor/scalable/apps/org.lexorin.Lexorin.svg \
         /usr/share/man/man1/lexorin.1.gz \
         /usr/share/doc/lexorin/copyright /usr/share/doc/lexorin/changelog.Debian.gz; do
  grep -qx "$f" "$TMP/list.txt" || fail "the package lacks $f"
done
DEPENDS=$(dpkg-deb -f "$DEB" Depends)
for d in libqt6widgets6 libqt6printsupport6 libqt6texttospeech6 libsqlite3-0 \
         fonts-liberation fonts-liberation2; do
  echo "$DEPENDS" | grep -q "\b$d\b" || fail "Depends lacks $d: $DEPENDS"
done
# The offline speech engine is a plugin loaded by name: recommended.
RECOMMENDS=$(dpkg-deb -f "$DEB" Recommends)
echo "$RECOMMENDS" | grep -q "\bqt6-speech-flite-plugin\b" \
  || fail "Recommends lacks qt6-speech-flite-plugin: $RECOMMENDS"
# A Wayland session gets the native window through Qt's Wayland plugin.
echo "$RECOMMENDS" | grep -q "\bqt6-wayland\b" || fail "Recommends lacks qt6-wayland: $RECOMMENDS"

ROOT="$TMP/root"
dpkg-deb -x "$DEB" "$ROOT" || fail "dpkg-deb -x"
desktop-file-validate "$ROOT/usr/share/applications/org.lexorin.Lexorin.desktop" \
  || fail "desktop-file-validate"
# The menu entry opens packages; the file type makes *.lxw one.
grep -qx 'MimeType=application/x-lexorin-package;' "$ROOT/usr/share/applications/org.lexorin.Lexorin.desktop" \
  || fail "the menu entry declares no package type"
grep -qx 'Exec=lexorin %f' "$ROOT/usr/share/applications/org.lexorin.Lexorin.desktop" \
  || fail "the menu entry does not pass the file"
if command -v update-mime-database >/dev/null 2>&1; then
  update-mime-database "$ROOT/usr/share/mime" || fail "update-mime-database"
  grep -q '\*\.lxw' "$ROOT/usr/share/mime/globs2" || fail "no glob for *.lxw"
  [ -f "$ROOT/usr/share/mime/application/x-lexorin-package.xml" ] || fail "no application/x-lexorin-package"
fi
appstreamcli validate --no-net "$ROOT/usr/share/metainfo/org.lexorin.Lexorin.metainfo.xml" \
  || fail "appstreamcli validate"
lintian --fail-on error --suppress-tags-from-file /dev/null "$DEB" >"$TMP/lintian.txt" 2>&1 \
  || { cat "$TMP/lintian.txt"; fail "lintian reports errors"; }
if grep -q 'hardening-no-bindnow\|hardening-no-pie\|hardening-no-relro' "$TMP/lintian.txt"; then
  cat "$TMP/lintian.txt"; fail "lintian finds hardening missing"
fi
grep -c '' "$TMP/lintian.txt" | xargs echo "lintian lines (warnings and notes):"

# The extracted program, started from another directory on a fresh data folder.
export XDG_DATA_HOME="$TMP/home/.local/share" HOME="$TMP/home"
mkdir -p "$XDG_DATA_HOME"
cd /
"$ROOT/usr/bin/lexorin" --version | grep -qx "Lexorin 4.0" || fail "--version"
"$ROOT/usr/bin/lexorin" >"$TMP/out.txt" 2>&1 &
PID=$!
WID=""
for _ in $(seq 1 100); do
  WID=$(xdotool search --onlyvisible --name '^Lexorin 4\.0$' 2>/dev/null | head -n 1)
  [ -n "$WID" ] && break
  kill -0 $PID 2>/dev/null || break
  sleep 0.2
done
[ -n "$WID" ] || { cat "$TMP/out.txt"; fail "no main window"; }
DB="$XDG_DATA_HOME/Lexorin/LexorinDB.db"
[ "$(sqlite3 "$DB" "select count(*) from voc where Tail='demo'")" = 33 ] \
  || fail "the first start did not import the demo tail"
[ -f "$XDG_DATA_HOME/Lexorin/demo/nov.htm" ] || fail "the demo's texts were not copied"
mkdir -p "$SHOTS"
sleep 0.5
import -window root "$SHOTS/deb-main.png"
# The Help button at 12,378 (51 x 22) of the client area opens the help window.
xdotool mousemove --window "$WID" 37 389 click 1
HID=""
for _ in $(seq 1 50); do
  HID=$(xdotool search --onlyvisible --name '^Lexorin - Help$' 2>/dev/null | head -n 1)
  [ -n "$HID" ] && break
  sleep 0.2
done
[ -n "$HID" ] || fail "no help window"
sleep 0.5
import -window root "$SHOTS/deb-help.png"
kill $PID 2>/dev/null; wait $PID 2>/dev/null; PID=""

# A package opened from a file manager: the program starts and asks first.
"$ROOT/usr/bin/lexorin" "$HERE/../fixtures/ui/ab.lxw" >"$TMP/open.txt" 2>&1 &
PID=$!
QID=""
for _ in $(seq 1 100); do
  QID=$(xdotool search --onlyvisible --name '^Lexorin$' 2>/dev/null | head -n 1)
  [ -n "$QID" ] && break
  kill -0 $PID 2>/dev/null || break
  sleep 0.2
done
[ -n "$QID" ] || { cat "$TMP/open.txt"; fail "no question for a package on the command line"; }
import -window root "$SHOTS/deb-open-package.png"
kill $PID 2>/dev/null; wait $PID 2>/dev/null; PID=""
echo "package built, validated, extracted and started"
