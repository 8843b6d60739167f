#!/usr/bin/env bash
# The README's run command: scripts/run.sh, run on a copy of the scripts with
# CMake, the package set-up and the program replaced by recorders, must
# configure and build the program alone (no tests, no benchmarks) in its own
# build folder and start the program built there, with the arguments given.
set -u
SRC=${1:?source folder}
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*"; echo "--- cmake calls:"; cat "$TMP/cmake.log" 2>/dev/null; exit 1; }
mkdir -p "$TMP/tree/scripts" "$TMP/bin"
cp "$SRC/scripts/run.sh" "$SRC/scripts/build.sh" "$TMP/tree/scripts/"
printf '#!/usr/bin/env bash\necho setup >>"$LOG_DIR/setup.log"\n' >"$TMP/tree/scripts/setup.sh"
# The program: records the folder it was built in and its arguments.
cat >"$TMP/fake-lexorin" <<'STUB'
#!/usr/bin/env bash
echo "$(basename "$(dirname "$0")") $*" >>"$LOG_DIR/started.log"
STUB
# cmake: records each call; a build puts the recording program in its folder.
cat >"$TMP/bin/cmake" <<'STUB'
#!/usr/bin/env bash
echo "$*" >>"$LOG_DIR/cmake.log"
if [ "$1" = "--build" ]; then
  mkdir -p "$2"
  cp "$LOG_DIR/fake-lexorin" "$2/lexorin"
  chmod +x "$2/lexorin"
fi
STUB
chmod +x "$TMP/bin/cmake"
cd "$TMP/tree"
LOG_DIR="$TMP" PATH="$TMP/bin:$PATH" DISPLAY=:99 BUILD_DIR=build bash scripts/run.sh pkg.lxw >"$TMP/out.txt" 2>&1 \
  || { cat "$TMP/out.txt"; fail "run.sh failed"; }
[ -f "$TMP/setup.log" ] || fail "the packages were not set up"
CONFIGURE=$(grep -- '--preset' "$TMP/cmake.log" | head -n 1)
echo "$CONFIGURE" | grep -q -- '-B build-run\b' || fail "not configured in build-run/: $CONFIGURE"
echo "$CONFIGURE" | grep -q -- '-DLEXORIN_TESTS=OFF' || fail "the tests are configured: $CONFIGURE"
echo "$CONFIGURE" | grep -q -- '-DLEXORIN_BENCH=ON' && fail "the benchmarks are configured: $CONFIGURE"
echo "$CONFIGURE" | grep -q -- '-DLEXORIN_BENCH=OFF' || fail "the benchmarks are not turned off: $CONFIGURE"
grep -q -- '--build build-run\b' "$TMP/cmake.log" || fail "not built in build-run/"
[ "$(grep -c -- '--build' "$TMP/cmake.log")" -eq 1 ] || fail "more than one build"
grep -qx 'build-run pkg.lxw' "$TMP/started.log" 2>/dev/null || fail "the program of build-run/ was not started with the arguments"
echo "run.sh builds the program alone in build-run/ and starts it"
