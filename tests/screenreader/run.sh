#!/usr/bin/env bash
# Plays the game from the keyboard under the Orca screen reader, on a
# private X server, and checks what Orca speaks at each step.
#
# Usage: tests/screenreader/run.sh [path/to/polkano]
#   Without a path the game is built into build/sr. Exit 0 when every step
#   heard what it expected, or when what the run needs cannot be had (it
#   prints "skipped:" and why); nonzero on a failure, with the transcript.
# Environment: SR_TIMEOUT  seconds for the whole run (default 120)
#              SR_KEEP=1   keeps the temporary directory (logs, transcript)
#              SR_TRANSCRIPT=FILE  copies the transcript there
#              SR_EXPLORE=1  sets everything up, then waits: keys by hand
#              SR_FAKETIME="2024-02-02 10:00:00"  the frozen clock, i.e. another deal
set -euo pipefail
source "$(dirname "$0")/harness.sh"

sr_require

game=${1:-}
if [ -z "$game" ]; then
  cmake -S "$sr_root" -B "$sr_root/build/sr" -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCHMARKS=OFF >/dev/null
  cmake --build "$sr_root/build/sr" -j"$(nproc)" --target polkano >/dev/null
  game=$sr_root/build/sr/windows/polkano
fi

sr_start "$game"
[ "${SR_EXPLORE:-0}" = 1 ] && sr_explore

# ---- the steps --------------------------------------------------------------
# Each key is followed by what must be heard. The deal is the same on every
# run (see sr_start), but the steps work from what they hear where they can.

# On start Orca reads the active window and the focused start button.
expect "Screen reader on" 30
expect "ポルカノ　展開・因数分解" 10
expect "スタート：初級 プッシュボタン" 10

# Tab walks the buttons of the top row; Shift+Tab walks back.
press Tab
expect "式の形 プッシュボタン"
press Tab
expect "Time:  0:00:00 プッシュボタン"
press shift+Tab
expect "式の形 プッシュボタン"
press shift+Tab
expect "スタート：初級 プッシュボタン"

# A deal (Space on the start button); past the form and the clock buttons
# Tab reaches the first block: its expression, the role, then its form.
press space
press Tab Tab Tab
expect "プッシュボタン"
expect "展開"
heard | grep -qxE '展開(前|後)の式\.' || sr_fail "the first block did not say its form"
# The block's name is its caption as shown: an expression (x, digits, signs,
# brackets, ~ for the square) followed by the caption's padding.
# A positive leading sign shows as a space.
block=$(heard_name プッシュボタン)
[[ $block =~ ^[\ -][0-9a-z~()+-]+[[:space:]　]*$ ]] || sr_fail "the first block was read as \"$block\""

# The arrows move between the blocks of a full board: up the column, then
# across to the next one; each lands on a block that is read out.
press Up
expect "プッシュボタン"
expect "展開"
press Right
expect "プッシュボタン"
expect "展開"

# Alt opens the menu bar on its first menu; Down opens that menu on its
# first item; Right goes on to the next menu, whose items say their check.
press_alt
expect "スタート."
press Down
expect "開始."
press Right
expect "練習."
press Down
expect "初級 checked."
press Escape Escape
expect "プッシュボタン"

sr_pass
