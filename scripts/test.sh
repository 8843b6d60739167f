#!/usr/bin/env bash
# Installs what is needed, builds everything and runs the whole test suite.
#   --fast   only the unit and window tests without the slow ones (a few minutes)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-tests.sh
# The benchmarks are compiled too (not run), so a change that breaks one is seen here.
bash scripts/build.sh
cd "${BUILD_DIR:-build}"
if [ "${1:-}" = --fast ]; then
  ctest --output-on-failure -j"$(nproc)" -L '^(unit|ui)$' -LE '^slow$'
else
  ctest --output-on-failure -j"$(nproc)"
fi
