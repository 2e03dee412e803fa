#!/usr/bin/env bash
# A whole game of the Windows zip under wine, played from outside as a
# player would: unpacked into a folder of its own, started under wine on
# Xvfb with openbox, dealt at 初級, cleared by clicks, the won time given a
# name; then the bytes of 70518.rnk beside polkano.exe are checked. The main
# window just dealt is compared with the Linux build's at the same size:
# every control in the same place.
#
# The wall clock is frozen (libfaketime), and the program seeds its deal
# from it, so the deal is known beforehand: wine_game_plan, built from the
# game's own core, tells which pairs clear it.
#
# Usage: tests/wine/game.sh [LINUX-BUILD-DIR]   (default build/test)
# Prints "skipped:" and exits 0 where its packages cannot be installed.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
linux_build=$(realpath "${1:-build/test}")

if ! scripts/deps.sh windows xvfb openbox xdotool imagemagick libfaketime x11-utils unzip python3; then
  echo "skipped: the packages of the whole-game run cannot be installed here"
  exit 0
fi
# shellcheck source=buildOrSkip.sh
source tests/wine/buildOrSkip.sh
windows_build_or_skip zip
cmake --build "$linux_build" --target wine_game_plan polkano >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/polkano-game.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wine_stop
  rm -rf "$work"
}
# shellcheck source=env.sh
source tests/wine/env.sh
trap cleanup EXIT
# The zip must bring everything it needs: no Qt or runtime from this build.
unset WINEPATH WINEQT_QPA_FONTDIR
mkdir -p "$work/school"
unzip -q build/windows/polkano-windows-x64.zip -d "$work/school"
exe=$work/school/polkano/polkano.exe

# The screen as it was goes to build/windows/game-failed.png.
fail() {
  echo "whole game under wine: $*" >&2
  import -window root "$root/build/windows/game-failed.png" 2>/dev/null || true
  exit 1
}
# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 10))); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 2>/dev/null &
pids+=($!)
exec 3>&-
wait_for 10 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
openbox --sm-disable 2>/dev/null &
pids+=($!)
wait_for 10 bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
  fail "openbox did not start"

frozen="2026-01-01 09:00:00"
seed=$(TZ=UTC date -d "$frozen" +%s)000000000
# On the display, whatever platform the caller's tests use.
unset QT_QPA_PLATFORM
frozen_clock=(env TZ=UTC LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
              FAKETIME="$frozen" FAKETIME_DONT_FAKE_MONOTONIC=1)
# The main window's title begins so (a pattern to xdotool: no brackets).
title="^ポルカノ　展開・因数分解"

# Starts a program with the frozen clock; sets program (its process) and
# window (its main window's id).
start() {
  "${frozen_clock[@]}" "$@" >"$work/program.log" 2>&1 &
  program=$!
  pids+=("$program")
  wait_for 60 xdotool search --onlyvisible --name "$title" ||
    { cat "$work/program.log" >&2; fail "no main window of $*"; }
  sleep 1  # the first paint
  window=$(xdotool search --onlyvisible --name "$title" | head -n 1)
}

# Clicks at x, y of the window's client area (pixels of the window at its
# design size).
click() {
  local window=$1 x=$2 y=$3
  xdotool mousemove --window "$window" "$x" "$((client_top + y))" click 1
  sleep 0.15
}
# The centre of a block and of the start button, from the layout in twips
# (15 to a pixel).
click_block() {
  local index=$2 column=$(($2 / 15)) row=$(($2 % 15))
  click "$1" $(((120 + column * 1950 + 975) / 15)) $(((7680 - row * 495 + 247) / 15))
}
click_start() { click "$1" $(((120 + 967) / 15)) $(((120 + 247) / 15)); }

shoot() { import -window "$1" "$2"; }

# The Linux build dealt from the same frozen clock, for the comparison.
cd "$work"
start "$linux_build/desktop/polkano"
shoot "$window" "$work/linux-start.png"
read -r _ client_top _ _ < <("$root/tests/wine/shot.py" client "$work/linux-start.png")
click_start "$window"
sleep 0.5
shoot "$window" "$root/build/windows/linux-dealt.png"
kill "$program"
wait_for 10 bash -c "! xdotool search --onlyvisible --name '$title'" || fail "the Linux build did not end"

# The Windows program from the unpacked folder.
cd "$work/school/polkano"
start "$wine" "$exe"
cd "$root"
shoot "$window" "$work/windows-start.png"
read -r _ client_top client_width client_height < <(tests/wine/shot.py client "$work/windows-start.png")
echo "main window under wine: client ${client_width}x${client_height} below a menu bar of ${client_top} px"
click_start "$window"
sleep 0.5
shoot "$window" "$root/build/windows/wine-dealt.png"
tests/wine/shot.py compare "$root/build/windows/linux-dealt.png" "$root/build/windows/wine-dealt.png" ||
  fail "the controls stand elsewhere than in the Linux build (build/windows/*-dealt.png)"

# Clear the board pair by pair, as the plan says.
mapfile -t pairs < <("$linux_build/tests/wine/wine_game_plan" "$seed")
[ ${#pairs[@]} -gt 0 ] || fail "no plan for the deal of seed $seed"
started=$(date +%s)
for pair in "${pairs[@]}"; do
  read -r a b <<<"$pair"
  click_block "$window" "$a"
  click_block "$window" "$b"
done
# The win's message box, answered with Enter; then the score list asks for
# the name.
wait_for 10 xdotool search --onlyvisible --name "$title" || true
sleep 1
xdotool key --delay 100 Return
wait_for 10 xdotool search --onlyvisible --name '^結果一覧$' || fail "no score list after the win"
sleep 1
list=$(xdotool search --onlyvisible --name '^結果一覧$' | head -n 1)
shoot "$list" "$root/build/windows/wine-list.png"
xdotool windowactivate --sync "$list" 2>/dev/null || true
xdotool type --delay 100 "Wine"
xdotool key --delay 100 Return
wait_for 10 bash -c "! xdotool search --onlyvisible --name '^結果一覧\$'" || fail "the score list stays open"
played=$(($(date +%s) - started + 1))

record=$work/school/polkano/70518.rnk
[ -f "$record" ] || fail "no 70518.rnk beside polkano.exe"
python3 - "$record" "$played" <<'EOF' || fail "70518.rnk does not hold the won game"
import struct, sys
data = open(sys.argv[1], "rb").read()
played = int(sys.argv[2])
assert len(data) == 900, f"{len(data)} bytes"
# 初級 with the first form is category 0: slots 0 to 4. The winner first,
# the other four free (no name, 3600 s); every other record as the empty
# file had it, zero.
name, time = data[0:10], struct.unpack("<h", data[10:12])[0]
assert name == b"Wine      ", name
assert 1 <= time <= played, f"time {time} for a game of at most {played} s"
for slot in range(1, 5):
    assert data[slot * 12:slot * 12 + 12] == bytes(10) + struct.pack("<h", 3600), slot
assert data[60:] == bytes(840), "records outside the category were written"
print(f"70518.rnk: 900 bytes, Wine first at {time} s, the rest free")
EOF
echo "whole game under wine: ${#pairs[@]} pairs cleared by clicks, the name saved beside polkano.exe"
