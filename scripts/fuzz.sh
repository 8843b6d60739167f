#!/usr/bin/env bash
# Builds the libFuzzer harnesses (fuzz/) with clang into build-fuzz/ (or
# $BUILD_DIR) and runs each for a bounded time on the seeds collected from the
# test fixtures. Reports crashes, leaks, inputs slower than one second and
# memory blow-ups; exits non-zero on any finding.
#   FUZZ_SECONDS=n   time per fuzzer (default 120)
#   FUZZ_RSS_MB=n    memory limit per fuzzer (default 2048)
#   JOBS=n           parallel compile jobs (default 1)
#   scripts/fuzz.sh [fuzzer ...]   only these (e.g. fuzz_package)
# Findings are kept in build-fuzz/findings/<fuzzer>/; reproduce one with
#   build-fuzz/fuzz/<fuzzer> build-fuzz/findings/<fuzzer>/<file>
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD_DIR=${BUILD_DIR:-build-fuzz}
FUZZ_SECONDS=${FUZZ_SECONDS:-120}
FUZZ_RSS_MB=${FUZZ_RSS_MB:-2048}
JOBS=${JOBS:-1}

start=$(date +%s)
cmake --preset fuzz -B "$BUILD_DIR" \
  -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} >/dev/null
nice -n 10 cmake --build "$BUILD_DIR" -j"$JOBS" --target fuzzers
built=$(date +%s)
echo "fuzzers built in $((built - start)) s"

rm -rf "$BUILD_DIR/seeds"
python3 scripts/fuzz_seeds.py "$BUILD_DIR/seeds" >/dev/null

if [ $# -gt 0 ]; then
  fuzzers=("$@")
else
  fuzzers=()
  for f in fuzz/fuzz_*.cpp; do fuzzers+=("$(basename "$f" .cpp)"); done
fi

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export LSAN_OPTIONS=suppressions=$ROOT/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
findings=0
summary=()
for name in "${fuzzers[@]}"; do
  exe="$BUILD_DIR/fuzz/$name"
  corpus="$BUILD_DIR/corpus/$name"
  found="$BUILD_DIR/findings/$name"
  seeds="$BUILD_DIR/seeds/$name"
  mkdir -p "$corpus" "$found" "$seeds"
  log="$found/fuzz.log"
  t0=$(date +%s)
  rc=0
  nice -n 10 "$exe" "$corpus" "$seeds" \
    -max_total_time="$FUZZ_SECONDS" -timeout=1 -rss_limit_mb="$FUZZ_RSS_MB" \
    -malloc_limit_mb="$FUZZ_RSS_MB" -max_len=65536 -report_slow_units=1 \
    -artifact_prefix="$found/" -print_final_stats=1 >"$log" 2>&1 || rc=$?
  t1=$(date +%s)
  artifacts=$(find "$found" -maxdepth 1 -type f \
    \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'slow-unit-*' \) \
    -newer "$exe" | sort)
  slow=$(grep -c '^Slowest unit' "$log" || true)
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  if [ $rc -ne 0 ] || [ -n "$artifacts" ]; then
    findings=1
    summary+=("FOUND  $name ($((t1 - t0)) s, exit $rc): $(grep -m1 -E 'ERROR: |runtime error|ALARM|out-of-memory' "$log" || echo 'see log')")
    for a in $artifacts; do summary+=("         $a"); done
    summary+=("         log: $log")
  elif [ "$slow" != 0 ]; then
    findings=1
    summary+=("SLOW   $name ($((t1 - t0)) s): $(grep -m1 '^Slowest unit' "$log")")
  else
    summary+=("ok     $name ($((t1 - t0)) s, $runs runs)")
  fi
done
end=$(date +%s)
printf '%s\n' "${summary[@]}"
echo "fuzzing took $((end - built)) s, build $((built - start)) s"
exit $findings
