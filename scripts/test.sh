#!/usr/bin/env bash
# Installs what is needed, builds everything and runs the whole test suite.
#   --fast   only the unit and window tests without the slow ones (under 2 minutes of tests on 2 cores)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-tests.sh
# The benchmarks are compiled too (not run), so a change that breaks one is seen here.
bash scripts/build.sh
cd "${BUILD_DIR:-build}"
if [ "${1:-}" = --fast ]; then
  ctest --output-on-failure -j"$(nproc)" -L '^(unit|ui)$' -LE '^slow$'
else
  # The package test is a step of its own (ctest -L package, .ci/run).
  ctest --output-on-failure -j"$(nproc)" -LE '^package$'
fi
