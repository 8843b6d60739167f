#!/usr/bin/env bash
# Runs a node script of the tests with an npm package installed into a
# temporary folder (the reference implementations the fixtures are made
# with; the program and its tests use no npm package).
#   with-npm-package.sh PACKAGE@VERSION SCRIPT.mjs [ARGS...]
set -euo pipefail
PACKAGE=${1:?package}
SCRIPT=$(realpath "${2:?script}")
shift 2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
(cd "$WORK" && npm init -y >/dev/null && npm install --silent --no-audit --no-fund "$PACKAGE" >/dev/null)
cd "$WORK"
node "$SCRIPT" "$@"
