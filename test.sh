#!/usr/bin/env bash
# Builds everything and runs every test, without a display, in this order:
#   1. installs what the tests need (scripts/deps.sh test);
#   2. builds build/test and runs its whole ctest suite;
#   3. builds the game with the test packages hidden, as playing and the
#      Debian package build it (tests/package/withoutTestPackages.sh), then
#      builds the Debian package and checks it, installed, upgraded and
#      purged (tests/package/check.sh);
#   4. runs the desktop window test under weston's headless Wayland
#      compositor (tests/wayland/run.sh) and plays games under the screen
#      reader, the desktop's and the web page's in Chromium
#      (tests/screenreader/run.sh, web.sh); each is counted as skipped where
#      it cannot be installed; checks the main window's fit to the screen
#      under openbox with a tall title bar (tests/x11/fit.sh);
#   5. builds the core and its suites for WebAssembly and runs them under
#      node (scripts/wasm.sh; counted as skipped where emscripten cannot be
#      installed); builds the web game and plays it in headless Chromium
#      and in WebKit (tests/web/run.sh, webkit.sh; each skipped where its
#      browser cannot be installed);
#   6. builds the game for Windows and runs its suites under wine
#      (tests/wine/run.sh; the first run on a machine builds Qt for Windows),
#      checks the zip's notices and manifest (tests/wine/zip.sh), then plays a
#      whole game of the Windows zip under wine (tests/wine/game.sh);
#   7. builds build/asan under AddressSanitizer and UndefinedBehaviorSanitizer
#      and runs the ctest suite again;
#   8. runs each fuzz target of the record file for 30 s (fuzz/run.sh).
# Ends with one line that adds up what ctest, the checks and the fuzz run
# reported; fails when a test failed or a suite ran no test at all.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

passed=0
failed=0
skipped=0
problems=()

# Builds in $1 with the remaining CMake options and runs every test there.
build_and_test() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DWARNINGS_AS_ERRORS=ON "$@"
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j"$jobs" | tee "$dir/ctest.log" || true
  count_ctest_log "$dir" "$dir/ctest.log"
}

# Adds up what a ctest run wrote to the log $2 (named $1 in the summary).
# ctest ends with "NN% tests passed, F tests failed out of T" and counts a
# skipped test among the passed; it lists each as "(Skipped)".
count_ctest_log() {
  local name=$1 log=$2 counts skips
  counts=$(sed -n 's/.*tests passed, \([0-9]*\) tests* failed out of \([0-9]*\).*/\1 \2/p' "$log" | tail -n 1)
  if [ -z "$counts" ] || [ "${counts#* }" -eq 0 ]; then
    problems+=("$name: ctest ran no test")
    return
  fi
  skips=$(grep -c '(Skipped)$' "$log" || true)
  local fails=${counts% *} total=${counts#* }
  passed=$((passed + total - fails - skips))
  failed=$((failed + fails))
  skipped=$((skipped + skips))
  [ "$fails" -eq 0 ] || problems+=("$name: $fails of $total tests failed")
}

# Runs a check script that prints its verdict; a script's "skipped:" line is
# counted as skipped, not passed. A check that runs Qt Test suites counts
# their cases as their "Totals:" lines give them, so a case skipped there is
# counted as skipped.
run_check() {
  local name=$1 status=0 totals
  shift
  "$@" 2>&1 | tee "build/$name.log" || status=$?
  totals=$(sed -n 's/^Totals: \([0-9]*\) passed, \([0-9]*\) failed, \([0-9]*\) skipped.*/\1 \2 \3/p' \
    "build/$name.log" | awk '{p += $1; f += $2; s += $3} END {if (NR) print p, f, s}')
  if [ "$status" -ne 0 ]; then
    failed=$((failed + 1))
    problems+=("$name: failed (exit $status)")
  elif grep -q 'skipped:' "build/$name.log"; then
    skipped=$((skipped + 1))
  elif [ -n "$totals" ]; then
    read -r p f s <<<"$totals"
    passed=$((passed + p))
    failed=$((failed + f))
    skipped=$((skipped + s))
    [ "$f" -eq 0 ] || problems+=("$name: $f failed")
  else
    passed=$((passed + 1))
  fi
}

# Runs a script that builds elsewhere and runs ctest there, and counts its
# tests as build_and_test does; its "skipped:" line counts it as skipped.
run_ctest_script() {
  local name=$1 status=0
  shift
  "$@" 2>&1 | tee "build/$name.log" || status=$?
  if grep -q '^skipped:' "build/$name.log"; then
    skipped=$((skipped + 1))
    return
  fi
  count_ctest_log "$name" "build/$name.log"
  [ "$status" -eq 0 ] || grep -q 'tests failed out of' "build/$name.log" ||
    { failed=$((failed + 1)); problems+=("$name: exit $status"); }
}

build_and_test build/test -DBUILD_TESTING=ON
mkdir -p build
# Playing and the package need none of the test packages (skipped without root).
run_check without-tests tests/package/withoutTestPackages.sh
# The Debian package as the archive would check it, and its maintainer
# scripts run by dpkg (skipped without root).
run_check package tests/package/check.sh
# The windows under weston's headless backend (skipped where it cannot be
# installed or started).
run_check wayland tests/wayland/run.sh build/test/tests/desktop/desktop_test
# The main window's fit to the screen with a window manager's real, tall frame.
run_check x11-fit tests/x11/fit.sh build/test/desktop/polkano
# A game played by ear under the real screen reader (skipped where it cannot
# be installed).
run_check screenreader tests/screenreader/run.sh build/test/desktop/polkano
# The web page's whole game by ear, in Chromium under the same screen reader.
run_check screenreader-web tests/screenreader/web.sh
# The core's suites as WebAssembly under node (skipped where emscripten
# cannot be installed).
run_ctest_script webassembly scripts/wasm.sh
# The web game in headless Chromium, then in WebKit (each skipped where it
# cannot be installed).
run_check web tests/web/run.sh
run_check webkit tests/web/webkit.sh
# The Windows build's suites under wine (the first run on a machine builds
# Qt for Windows once, about 20 minutes on 2 cores; later runs use the cache).
run_ctest_script windows-under-wine tests/wine/run.sh
# The zip's notices, manifest and readme.txt.
run_check windows-zip tests/wine/zip.sh
# A whole game of the Windows zip under wine, played by clicks from outside.
run_check windows-game tests/wine/game.sh build/test
# Any sanitizer report fails the test that made it.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build_and_test build/asan -DBUILD_TESTING=ON -DSANITIZE=ON -DBUILD_BENCHMARKS=OFF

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
