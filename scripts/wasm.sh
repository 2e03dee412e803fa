#!/usr/bin/env bash
# Builds the core and every test suite that needs no Qt for WebAssembly with
# Debian's emscripten, and runs the suites under node through ctest (printing
# ctest's summary, which the test command adds up). Then prints the size of
# the core alone (tests/core/deals.cpp) as .wasm and JS glue, raw and gzip,
# and times its 1,000 上級 deals under node against a native build.
# Prints "skipped:" where emscripten cannot be installed.
# Usage: scripts/wasm.sh [ctest options]
set -euo pipefail
cd "$(dirname "$0")/.."
if ! scripts/deps.sh wasm; then
  echo "skipped: the WebAssembly build needs emscripten"
  exit 0
fi
# Debian's emscripten runs its JS tools with the system's node, which finds
# Debian's acorn only there.
export NODE_PATH=/usr/share/nodejs
jobs=${POLKANO_JOBS:-$(nproc)}
dir=build/wasm
emcmake cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DWARNINGS_AS_ERRORS=ON -DBUILD_TESTING=ON \
  -DBUILD_DESKTOP=OFF -DBUILD_BENCHMARKS=OFF -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)"
# Everything: every suite that builds without Qt is in it.
cmake --build "$dir" -j"$jobs"
status=0
ctest --test-dir "$dir" --output-on-failure --no-tests=error -j"$jobs" "$@" || status=$?

# The core alone, and the same natively, built as for a release.
cmake -S . -B "$dir/native" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DBUILD_DESKTOP=OFF \
  -DBUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$dir/native" -j"$jobs" --target core_deals >/dev/null
module=$dir/tests/core/core_deals
for file in "$module.wasm" "$module.js"; do
  echo "size: $(basename "$file"): $(stat -c %s "$file") bytes, $(gzip -9c "$file" | wc -c) gzip"
done
echo "native:      $("$dir/native/tests/core/core_deals")"
echo "WebAssembly: $(node "$module.js")"
exit "$status"
