#!/usr/bin/env bash
# Configures and builds Lexorin with a preset of CMakePresets.json: dev (the
# default: program, tests, benchmarks; warnings are errors) into build/, or
# $PRESET; $BUILD_DIR puts the build elsewhere. Further arguments go to the
# configure step (-DNAME=VALUE).
set -euo pipefail
cd "$(dirname "$0")/.."
PRESET=${PRESET:-dev}
BUILD_DIR=${BUILD_DIR:-}
if [ -z "$BUILD_DIR" ]; then
  BUILD_DIR=$([ "$PRESET" = dev ] && echo build || echo "build-$PRESET")
fi
cmake --preset "$PRESET" -B "$BUILD_DIR" ${BUILD_TYPE:+-DCMAKE_BUILD_TYPE=$BUILD_TYPE} "$@" >/dev/null
cmake --build "$BUILD_DIR" -j"${JOBS:-$(nproc)}"
