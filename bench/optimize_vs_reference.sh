#!/usr/bin/env bash
# The optimizer against the reference optimizer on the same items: for each
# fixture log, one fit by bench_optimize --fit-once and one computeParameters
# by @open-spaced-repetition/binding 0.5.0 (installed into a temporary
# folder), in turn, five rounds; the best wall time of each side and their
# ratio (target 2), with this program's peak memory (target 200 MB).
# Usage: bench/optimize_vs_reference.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BENCH=$(realpath "${1:?usage: optimize_vs_reference.sh BUILD_DIR}")/bench_optimize
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
(cd "$WORK" && npm init -y >/dev/null && npm install --silent --no-audit --no-fund @open-spaced-repetition/binding@0.5.0 >/dev/null)
FIXTURES=$ROOT/tests/fixtures/review/optimizer
for name in good_10000 good_100000 irregular_100000; do
  best_ours=1e9; best_ref=1e9; peak=0
  for round in 1 2 3 4 5; do
    read -r ours mb < <("$BENCH" --fit-once "$name")
    ref=$(cd "$WORK" && node "$ROOT/tests/fixtures/review/make_optimizer_fixtures.mjs" --time "$FIXTURES/log_$name.txt")
    best_ours=$(awk -v a="$best_ours" -v b="$ours" 'BEGIN{print (b<a)?b:a}')
    best_ref=$(awk -v a="$best_ref" -v b="$ref" 'BEGIN{print (b<a)?b:a}')
    peak=$(awk -v a="$peak" -v b="$mb" 'BEGIN{print (b>a)?b:a}')
  done
  awk -v n="$name" -v o="$best_ours" -v r="$best_ref" -v m="$peak" \
    'BEGIN{printf "%s: ratio=%.2f (fit %.3f s / reference computeParameters %.3f s; target 2), peak %.1f MB (target 200)\n", n, o/r, o, r, m}'
done
