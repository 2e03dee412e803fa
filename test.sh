#!/usr/bin/env bash
# Builds everything and runs every test, without a display: the whole suite
# plainly and under AddressSanitizer and UndefinedBehaviorSanitizer, then a
# short fuzz run, the Debian package and the screen reader run. Ends with one line that adds up what ctest and the fuzz run
# reported; fails when a test failed or a suite ran no test at all.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

passed=0
failed=0
problems=()

# Builds in $1 with the remaining CMake options and runs every test there.
build_and_test() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DWARNINGS_AS_ERRORS=ON "$@"
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j"$jobs" | tee "$dir/ctest.log" || true
  # ctest ends with "NN% tests passed, F tests failed out of T".
  local counts
  counts=$(sed -n 's/.*tests passed, \([0-9]*\) tests* failed out of \([0-9]*\).*/\1 \2/p' "$dir/ctest.log" | tail -n 1)
  if [ -z "$counts" ] || [ "${counts#* }" -eq 0 ]; then
    problems+=("$dir: ctest ran no test")
    return
  fi
  local fails=${counts% *} total=${counts#* }
  passed=$((passed + total - fails))
  failed=$((failed + fails))
  [ "$fails" -eq 0 ] || problems+=("$dir: $fails of $total tests failed")
}

# Runs a check script that prints its verdict; a script's "skipped:" line is
# counted as skipped, not passed.
skipped=0
run_check() {
  local name=$1 status=0
  shift
  "$@" 2>&1 | tee "build/$name.log" || status=$?
  if [ "$status" -ne 0 ]; then
    failed=$((failed + 1))
    problems+=("$name: failed (exit $status)")
  elif grep -q 'skipped:' "build/$name.log"; then
    skipped=$((skipped + 1))
  else
    passed=$((passed + 1))
  fi
}

build_and_test build/test
mkdir -p build
# The Debian package as the archive would check it.
run_check package tests/package/check.sh build/test
# A game played by ear under the real screen reader (skipped where it cannot
# be installed).
run_check screenreader tests/screenreader/run.sh build/test/windows/polkano
# Any sanitizer report fails the test that made it.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build_and_test build/asan -DSANITIZE=ON -DBUILD_BENCHMARKS=OFF

# A short fuzz run of the record file (each target 30 s); fuzz/run.sh SECONDS runs longer.
# It prints "<target>: N executions, ..." for each target it ran.
mkdir -p build
fuzz_status=0
fuzz/run.sh 30 2>&1 | tee build/fuzz-run.log || fuzz_status=$?
targets=0
while read -r target executions; do
  targets=$((targets + 1))
  if [ "$executions" = "?" ] || [ "$executions" -eq 0 ]; then
    failed=$((failed + 1))
    problems+=("$target: no input was run")
  elif grep -q "^$target: FAILED" build/fuzz-run.log; then
    failed=$((failed + 1))
  else
    passed=$((passed + 1))
  fi
done < <(sed -n 's/^\([A-Za-z_]*_fuzz\): \([0-9?]*\) executions.*/\1 \2/p' build/fuzz-run.log)
[ "$targets" -gt 0 ] || problems+=("fuzz: no target ran")
[ "$fuzz_status" -eq 0 ] || problems+=("fuzz: run.sh exited with $fuzz_status")

echo "total: $passed passed, $failed failed, $skipped skipped"
for problem in "${problems[@]}"; do echo "  $problem"; done
[ "$failed" -eq 0 ] && [ ${#problems[@]} -eq 0 ]
