#!/usr/bin/env bash
# Plays whole games from the keyboard under the Orca screen reader, on a
# private X server, and checks what Orca speaks at each step.
#
# Usage: tests/screenreader/run.sh [path/to/polkano]
#   Without a path the game is built into build/sr. Exit 0 when every step
#   heard what it expected, or when what the run needs cannot be had (it
#   prints "skipped:" and why); nonzero on a failure, with the transcript.
# Environment: SR_TIMEOUT  seconds for the whole run (default 300)
#              SR_KEEP=1   keeps the temporary directory (logs, transcript)
#              SR_TRANSCRIPT=FILE  copies the transcript there (keys and speech)
#              SR_EXPLORE=1  sets everything up, then waits: keys by hand
#              SR_FAKETIME="2024-02-02 10:00:00"  the frozen clock, i.e. another deal
#
# The player knows the board only from what Orca says: each block's place,
# its expression in words and its form. board.py keeps that knowledge, checks
# every new text against it (a block that moved where it should not, a count
# that does not add up, a hint that is no pair) and finds the pairs by plain
# algebra, as a player would.
set -euo pipefail
: "${SR_TIMEOUT:=300}"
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

# ---- playing on the board -----------------------------------------------------

board() { python3 -IS "$sr_here/board.py" "$tmp/board.json" "$@"; }

# A block's own description ends what Orca says of it: its place, the
# expression in words and the form (a note may stand before).
block_read='[0-9]列目 [0-9]+段目、[^、]+、展開(前|後)の式(、[^、]+)*\.$'

# on KEY: presses KEY on the board; what Orca says must fit the board. A
# block's description is the last thing Orca says for a key on the board, so
# the next key goes at once.
on() {
  press_next "$1"
  expect_re "$block_read"
  understood "$1"
}

# understood KEY: hands what was heard after KEY to the board.
understood() {
  local why
  if ! why=$(heard | board hear "$1" 2>&1); then
    sr_take_heard
    show_transcript >&2
    sr_fail "$why"
  fi
}

goto() {
  local key
  for key in $(board path "$1" "$2"); do on "$key"; done
}

# read_board [edges]: walks the whole board, up the first column, down the
# next, ...; with edges one step more at the end of each column and of the
# last row, where the focus stays and the block says it is at the edge.
read_board() {
  local rows=$(($(board count) / 4)) more=0 column step i
  [ "${1:-}" = edges ] && more=1
  goto 1 1
  for column in 1 2 3 4; do
    step=Up
    [ $((column % 2)) = 0 ] && step=Down
    for ((i = 1; i < rows + more; i++)); do on "$step"; done
    if [ "$column" -lt 4 ] || [ $more = 1 ]; then on Right; fi
  done
  board known || sr_fail "some block was not heard"
}

# remove C1 R1 C2 R2: picks the first block, then its partner.
remove() {
  goto "$1" "$2"
  on space
  goto "$3" "$4"
  on space
}

place_re() { echo "$1列目 $2段目"; }

# The form played, (a+b)~(a-b)~, as the score list reads it.
form_words="かっこ a プラス b かっことじ の2乗 かっこ a マイナス b かっことじ の2乗"

# dead_end_removal C1 R1 C2 R2: a removal that leaves no pair. Its message box
# tells the removal; once the box is closed, the block that has the focus
# tells it again and that the clock stopped.
dead_end_removal() {
  goto "$1" "$2"
  on space
  goto "$3" "$4"
  press_next space
  expect "もうできません" 10
  expect_re "を消しました。残り [0-9]+ 個。$"
  local told
  told=$(heard | grep -E "を消しました。残り [0-9]+ 個。$" | tail -n 1)
  press Return
  expect "${told}消せる組はもうありません。時計は "
  expect_re "で止まりました。$block_read"
  understood space
}

# ---- the steps -------------------------------------------------------------------

# On start Orca reads the active window and the focused start button, which
# tells what it does.
expect "Screen reader on" 30
expect "ポルカノ　展開・因数分解" 10
expect "スタート：初級 プッシュボタン" 10
expect "新しいゲームを配ります。"

# Tab walks the buttons of the top row, each telling what it does.
press Tab
expect "式の形 プッシュボタン"
expect "サーチ：消せるブロックを表示します。"
press Tab
expect "Time:  0:00:00 プッシュボタン"
expect "成績一覧を開きます。"
press shift+Tab shift+Tab
expect "スタート：初級 プッシュボタン"

# A deal from the start button: the button says it dealt, and how many.
press space
expect "新しいゲームを配りました。残り 28 個。"

# Alt opens the menu bar on its first menu; Down opens that menu on its
# first item; Right goes on to the next menus, whose items say their check.
# Another form deals at once, told on the start button, which has the
# focus again: squares, which the blocks read as "の2乗".
press_alt
expect "スタート."
press Down
expect "開始."
press Right
expect "練習."
press Down
expect "初級 checked."
press Right
expect "M(x+y) checked."
press Down Down
expect "(a+b)~(a-b)~"
press Return
expect "スタート：初級 プッシュボタン" 10
expect "新しいゲームを配りました。残り 28 個。"
board deal 28

# Past the form and the clock buttons Tab reaches the first block, which
# reads its square; then the player reads every block, and hears the edges
# of the board.
press Tab Tab Tab
expect_re "$block_read"
understood Tab
heard | grep -qE "^1列目 1段目、.*の2乗" || sr_fail "the first block did not read its square"
read_board edges
goto 1 1
on Left

# Picks: the same block twice drops the pick; a second block in line that is
# no partner is refused and drops it too.
on space
on space
on space
read -r column row < <(board partner) || sr_fail "every block in line is a partner"
goto "$column" "$row"
on space

# A removal, the nearest that leaves a pair.
read -r c1 r1 c2 r2 < <(board plan safe) || sr_fail "no removal leaves a pair"
remove "$c1" "$r1" "$c2" "$r2"

# The hint's two places; undo; then no hint is known, and nothing is left
# to undo or to restart.
on h
on ctrl+z
on h
on ctrl+z
on F5

# Removed again; a sideways step from above the top of a shorter column
# lands on its top block.
remove "$c1" "$r1" "$c2" "$r2"
read -r key column row to_column to_row < <(board shorter) || sr_fail "no shorter column"
goto "$column" "$row"
on "$key"
heard | grep -q "^$(place_re "$to_column" "$to_row")、" || sr_fail "the step into the shorter column landed elsewhere"

# The restart brings the dealt position back. Then the shortest line of
# removals to a dead end; the hint says no pair is left; undo and restart
# each set the stopped clock going again, and say so.
on F5
mapfile -t line < <(board plan deadend)
[ ${#line[@]} -gt 0 ] || sr_fail "no line of removals ends in a dead end"
for ((i = 0; i < ${#line[@]} - 1; i++)); do
  read -r -a move <<<"${line[i]}"
  remove "${move[@]}"
done
read -r -a last <<<"${line[-1]}"
dead_end_removal "${last[@]}"
on h
on ctrl+z
dead_end_removal "${last[@]}"
on F5

# A new deal (Ctrl+N) on the board: the focused block says so.
press ctrl+n
expect "新しいゲームを配りました。残り 28 個。" 10
board deal 28
expect_re "$block_read"
understood ctrl+n

# This deal is played to the end without the hint: read, then removed pair
# by pair, each removal telling which two went and how many are left.
read_board
while [ "$(board count)" -gt 2 ]; do
  read -r c1 r1 c2 r2 < <(board plan win) || sr_fail "no line of removals clears this board"
  remove "$c1" "$r1" "$c2" "$r2"
done

# The last pair: the win's box tells the removal and the time, without
# changing its text "おめでとう".
read -r c1 r1 c2 r2 < <(board plan win) || sr_fail "the last pair is no pair"
goto "$c1" "$r1"
on space
goto "$c2" "$r2"
press_next space
expect "おめでとう" 10
expect_re "^$(place_re '[0-9]' '[0-9]+') と $(place_re '[0-9]' '[0-9]+') を消しました。残り 0 個。時間は [0-9]+(分[0-9]+)?秒 です。$"
told=$(heard | sed -nE 's/^(.* を消しました。残り 0 個。)時間は .*/\1/p' | tail -n 1)
time=$(heard | sed -nE 's/.*残り 0 個。時間は ([0-9]+(分[0-9]+)?秒) です。$/\1/p' | tail -n 1)

# The score list opens with the name box, named by its prompt, reading this
# game's time and the list a row at a time. (The window's title is not
# always heard: the main window is active again for a moment between the
# box and the list, and Orca may drop the list's own activation.)
press Return
expect " 1番です。名前を入力して下さい。" 10
expect "今回の記録 $time。初級 $form_words の成績一覧：1位 ここです！ $time、2位 なし、"
type_text mimi
expect "m"
press Return
# Back in the main window: the start button tells the last removal.
expect "ポルカノ　展開・因数分解" 10
expect "スタート：初級 プッシュボタン"
expect "${told}新しいゲームを配ります。"

# The list again, to look: the name is kept.
press ctrl+h
expect "結果一覧" 10
expect "戻る プッシュボタン"
expect "初級 $form_words の成績一覧：1位 mimi $time、2位 なし"
expect "あなたの記録：1位 $time、2位 なし、3位 なし。"
press Return
expect "スタート：初級 プッシュボタン"

# The help, read in order with Tab: the three paragraphs, the keys, 戻る.
press F1
expect "ポルカノ　因数分解" 10
expect "　展開前の式と展開後の式（因数分解前の式と因数分解後の式）のブロックを探し、"
press Tab
expect "　式の展開・因数分解が暗算で速くできるようになる「学習ソフト」です。"
press Tab
expect "　レベルは，「練習」「初級」「中級」「上級」とあります。"
press Tab
expect "キーボードでは、Tab と矢印キーでブロックを移り、スペースキーで選びます。"
expect "「~」は2乗のしるしです。"
expect "メニューのキー：Alt でメニュー、開始 Ctrl+N、再開 F5、一覧 Ctrl+H、終了 Ctrl+Q、サーチ H、１つ前 Ctrl+Z、説明 F1。"
press Tab
expect "戻る プッシュボタン"
press Return
expect "スタート：初級 プッシュボタン"

# The name went into the record file of the game's private copy.
grep -qa mimi "$tmp/game/70518.rnk" || sr_fail "the name is not in the record file"

sr_pass
