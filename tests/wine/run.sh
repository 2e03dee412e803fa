#!/usr/bin/env bash
# Builds the Windows game and its tests (scripts/windows.sh build: the first
# run on a machine builds Qt for Windows, later ones use the cache) and runs
# the core, record file and window suites under wine, in a fresh wine prefix
# whose wineserver is ended afterwards. Prints ctest's summary; the test
# command adds up its counts.
# Usage: tests/wine/run.sh [ctest options]
set -euo pipefail
cd "$(dirname "$0")/../.."
# shellcheck source=buildOrSkip.sh
source tests/wine/buildOrSkip.sh
windows_build_or_skip build
dir=build/windows/game
# shellcheck source=env.sh
source tests/wine/env.sh
trap wine_stop EXIT
rm -f "$dir"/tests/desktop/*.log
status=0
ctest --test-dir "$dir" --output-on-failure --no-tests=error -j"${POLKANO_JOBS:-$(nproc)}" "$@" ||
  status=$?
# The window tests' own reports: every failure and skip with its reason.
for log in "$dir"/tests/desktop/*.log; do
  [ -f "$log" ] || continue
  echo "--- $(basename "$log" .log): $(grep '^Totals' "$log")"
  grep -A4 '^FAIL!\|^SKIP' "$log" || true
done
exit "$status"
