#!/usr/bin/env bash
# Builds the whole program and its tests with AddressSanitizer and UBSan into
# build-asan/ (or $BUILD_DIR) and runs the test suite there. Leaks are
# reported; tests/lsan.supp lists the known ones inside Qt's libraries.
#   JOBS=n   parallel compile jobs (default 1)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD_DIR=${BUILD_DIR:-build-asan}
JOBS=${JOBS:-1}
start=$(date +%s)
cmake --preset asan -B "$BUILD_DIR" ${BUILD_TYPE:+-DCMAKE_BUILD_TYPE=$BUILD_TYPE} >/dev/null
nice -n 10 cmake --build "$BUILD_DIR" -j"$JOBS"
built=$(date +%s)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$ROOT/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
(cd "$BUILD_DIR" && ctest --output-on-failure -j"$JOBS") || status=$?
end=$(date +%s)
echo "sanitizer build: $((built - start)) s, tests: $((end - built)) s"
exit $status
