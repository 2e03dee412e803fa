#!/usr/bin/env bash
# The main window fits the screen with the window manager's real frame: the
# game started at QT_SCALE_FACTOR=2 on a 1280 x 1024 Xvfb screen under
# openbox with a title bar taller than the frame the game assumes before it
# is framed (tests/x11/openbox-tall.xml). Once framed, the whole frame must
# lie on the screen.
# Usage: tests/x11/fit.sh [build/…/desktop/polkano]
# Prints "skipped:" and exits 0 where its packages cannot be installed.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
program=$(realpath "${1:-build/test/desktop/polkano}")
if ! scripts/deps.sh play xvfb openbox xdotool x11-utils fonts-dejavu-core; then
  echo "skipped: the packages of the frame test cannot be installed here"
  exit 0
fi
[ -x "$program" ] || { echo "fit: no program at $program" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/polkano-fit.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "fit: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")
openbox --config-file "$root/tests/x11/openbox-tall.xml" >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

# A home of its own, so that nothing of this user's set-up counts.
mkdir -p "$work/home"
HOME=$work/home XDG_CONFIG_HOME=$work/home/.config QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 \
  "$program" >"$work/game.log" 2>&1 &
pids+=($!)

# The client window's place and size, and the frame around it, once the
# window manager has framed it and the game had time to refit.
window=
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --class polkano 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { cat "$work/game.log" >&2; echo "fit: the game's window did not appear" >&2; exit 1; }
measure() {
  local info extents
  info=$(xwininfo -id "$window")
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')
  [ -n "$extents" ] || return 1
  IFS=, read -r left right top bottom <<<"$extents"
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  width=$(sed -n 's/.*Width: *//p' <<<"$info")
  height=$(sed -n 's/.*Height: *//p' <<<"$info")
}
fits() {
  measure &&
    [ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] &&
    [ $((x + width + right)) -le 1280 ] && [ $((y + height + bottom)) -le 1024 ]
}
for _ in $(seq 30); do fits && break; sleep 0.1; done
sleep 1  # a refit that moves the window would show by now
measure || { echo "fit: the window manager gave no frame extents" >&2; exit 1; }
echo "fit: window ${width}x${height} at $x,$y; frame left $left right $right top $top bottom $bottom"
if [ "$top" -le 24 ]; then
  echo "fit: the title bar ($top px) is no taller than the assumed frame; the test shows nothing" >&2
  exit 1
fi
if ! fits; then
  echo "fit: the frame reaches past the 1280 x 1024 screen (bottom edge at $((y + height + bottom)))" >&2
  exit 1
fi
echo "fit: passed"
