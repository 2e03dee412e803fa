#!/usr/bin/env bash
# Builds the fuzz targets of the record file with clang and runs each for the
# given seconds (default 60) on a copy of fuzz/corpus. Fails on any finding;
# the input that caused it is kept in build/fuzz/findings/.
# Usage: fuzz/run.sh [seconds]
set -euo pipefail

seconds=${1:-60}
if ! [[ $seconds =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "usage: $0 [seconds]" >&2
  exit 2
fi

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/deps.sh" fuzz

build=$root/build/fuzz
cmake -S "$root/fuzz" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j"$(nproc)"

# Everything a run writes stays in the build tree: the growing corpus, the
# findings, and the record files (the targets work in TMPDIR).
export TMPDIR=$build/tmp
rm -rf "$TMPDIR" "$build/findings"
mkdir -p "$TMPDIR" "$build/findings"
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

failed=0
for target in recordCodec_fuzz recordFile_fuzz; do
  corpus=$build/corpus/$target
  rm -rf "$corpus"
  mkdir -p "$corpus"
  cp "$root"/fuzz/corpus/* "$corpus"/
  log=$build/$target.log
  echo "== $target for ${seconds}s"
  status=0
  # A save waits at most 5 s for the lock, so 30 s for one input is a hang.
  "$build/$target" -max_total_time="$seconds" -max_len=4096 -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$target-" "$corpus" >"$log" 2>&1 || status=$?
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -n 1 || true)
  echo "$target: ${executions:-?} executions, ${coverage:-no coverage line}, corpus $(ls "$corpus" | wc -l) inputs"
  if [ "$status" -ne 0 ] || compgen -G "$build/findings/$target-*" >/dev/null; then
    echo "$target: FAILED (exit $status); log $log, findings in $build/findings:" >&2
    grep -E -A1 'failed:|ERROR|runtime error' "$log" | head -n 20 >&2 || true
    failed=1
  fi
done
rm -rf "$TMPDIR"
exit "$failed"
