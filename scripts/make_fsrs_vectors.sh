#!/usr/bin/env bash
# Remakes tests/fixtures/review/fsrs_vectors.txt with the reference scheduler,
# the npm package ts-fsrs 5.x, installed into a temporary folder (the program
# and its tests use no npm package: the vectors are committed).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
bash scripts/with-npm-package.sh ts-fsrs@5 tests/fixtures/review/make_vectors.mjs \
  "$ROOT/tests/fixtures/review/fsrs_vectors.txt"
