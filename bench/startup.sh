#!/usr/bin/env bash
# Start-up time (launch to window mapped) and resident memory of the game
# against a minimal Qt Widgets program of the same shape, interleaved in one
# run under Xvfb. Usage: bench/startup.sh [runs] [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
build=${2:-build/bench}
scripts/deps.sh bench

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target polkano minimal_shape deal_timing core_bench >/dev/null

display=:$((100 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
export DISPLAY=$display
sleep 1

# One measurement: milliseconds to the window being mapped, then RSS in kB.
measure() {
  local program=$1 title=$2
  local start end pid rss
  start=$(date +%s%N)
  "$program" >/dev/null 2>&1 &
  pid=$!
  # xdotool's own --sync polls only twice a second; ask again and again instead.
  until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do :; done
  end=$(date +%s%N)
  sleep 0.5
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo "$(( (end - start) / 1000000 )) $rss"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

: >/tmp/startup.game; : >/tmp/startup.minimal
for ((i = 0; i < runs; i++)); do
  measure "$build/desktop/polkano" "ポルカノ" >>/tmp/startup.game
  measure "$build/bench/minimal_shape" "minimal-shape" >>/tmp/startup.minimal
done

game_ms=$(cut -d' ' -f1 /tmp/startup.game | median)
min_ms=$(cut -d' ' -f1 /tmp/startup.minimal | median)
game_kb=$(cut -d' ' -f2 /tmp/startup.game | median)
min_kb=$(cut -d' ' -f2 /tmp/startup.minimal | median)
echo "launch to mapped window, median of $runs: game ${game_ms} ms, minimal ${min_ms} ms, ratio $(awk "BEGIN {printf \"%.2f\", $game_ms / $min_ms}")"
echo "resident memory, median: game ${game_kb} kB, minimal ${min_kb} kB, ratio $(awk "BEGIN {printf \"%.2f\", $game_kb / $min_kb}")"
QT_QPA_PLATFORM=offscreen "$build/bench/deal_timing"
"$build/bench/core_bench" --benchmark_min_time=0.2
