#!/usr/bin/env bash
# Builds everything and runs every test, without a display.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh appstream desktop-file-utils lintian

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

passed=0
# Builds in $1 with the remaining CMake options and runs every test there.
build_and_test() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DWARNINGS_AS_ERRORS=ON "$@"
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" | tee "$dir/ctest.log"
  passed=$((passed + $(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$dir/ctest.log")))
}

build_and_test build/test
# The Debian package as the archive would check it.
tests/package/check.sh build/test
passed=$((passed + 1))
# The same suite again under AddressSanitizer and UndefinedBehaviorSanitizer;
# any report fails the run.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build_and_test build/asan -DSANITIZE=ON -DBUILD_BENCHMARKS=OFF

# A short fuzz run of the record file (each target 30 s); fuzz/run.sh SECONDS runs longer.
fuzz/run.sh 30
passed=$((passed + 2))

# Everything above stops the script on the first failure.
echo "total: $passed passed, 0 failed"
