#!/usr/bin/env bash
# Installs what is needed, builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-tests.sh
# The benchmarks are compiled too (not run), so a change that breaks one is seen here.
bash scripts/build.sh -DLEXORIN_BENCH=ON
cd "${BUILD_DIR:-build}"
ctest --output-on-failure -j"$(nproc)"
