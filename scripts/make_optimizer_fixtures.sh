#!/usr/bin/env bash
# Remakes tests/fixtures/review/optimizer/ with the reference optimizer, the
# npm package @open-spaced-repetition/binding 0.5.0 (fsrs-rs 6.5), installed
# into a temporary folder: simulated learners' logs and what the reference
# makes of them (the program and its tests use no npm package: the fixtures
# are committed).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
mkdir -p "$ROOT/tests/fixtures/review/optimizer"
bash scripts/with-npm-package.sh @open-spaced-repetition/binding@0.5.0 \
  tests/fixtures/review/make_optimizer_fixtures.mjs "$ROOT/tests/fixtures/review/optimizer"
