#!/usr/bin/env bash
# Plays whole games from the keyboard under the Orca screen reader, on a
# private X server, and checks what Orca speaks at each step.
#
# Usage: tests/screenreader/run.sh [path/to/polkano]
#   Without a path the game is built into build/sr. Exit 0 when every step
#   heard what it expected, or when what the run needs cannot be had (it
#   prints "skipped:" and why); nonzero on a failure, with the transcript.
# Environment: SR_TIMEOUT  seconds for the whole run (default 600)
#              SR_KEEP=1   keeps the temporary directory (logs, transcript)
#              SR_TRANSCRIPT=FILE  copies the transcript there (keys and speech)
#              SR_EXPLORE=1  sets everything up, then waits: keys by hand
#              SR_FAKETIME="2024-02-02 10:00:00"  the frozen clock, i.e. another deal
#              SR_ONLY=中級  plays the 中級 game alone (about a minute)
#              SR_REPLAY=TRANSCRIPT  in the 中級 game presses the keys of the one
#                in TRANSCRIPT (SR_TRANSCRIPT of another run), checking nothing:
#                counts an older build, whose words board.py does not read
#
# The player knows the board only from what Orca says: each block's place,
# its expression in words and its form. board.py keeps that knowledge, checks
# every new text against it (a block that moved where it should not, a count
# that does not add up, a hint that is no pair) and finds the pairs by plain
# algebra, as a player would.
set -euo pipefail
# The whole run takes about 200-220 s, on 15 cores as on 2; every step has
# its own limit of a few seconds, so this bound only ends a run that hangs.
# It leaves room for a slower machine and for the twenty storms, each of which
# may wait up to 20 s for the final block.
: "${SR_TIMEOUT:=600}"
# The form played, (a+b)~(a-b)~, as the deal and the score list read it.
form_words="かっこ a たす b とじ 2乗 かっこ a ひく b とじ 2乗"
source "$(dirname "$0")/harness.sh"

sr_require

game=${1:-}
if [ -z "$game" ]; then
  cmake -S "$sr_root" -B "$sr_root/build/sr" -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCHMARKS=OFF >/dev/null
  cmake --build "$sr_root/build/sr" -j"$(nproc)" --target polkano >/dev/null
  game=$sr_root/build/sr/desktop/polkano
fi

sr_start "$game"
sr_game_copy=$tmp/polkano.bin
cp "$game" "$sr_game_copy"
[ "${SR_EXPLORE:-0}" = 1 ] && sr_explore

# ---- playing on the board -----------------------------------------------------

board() { python3 -IS "$sr_here/board.py" "$tmp/board.json" "$@"; }

# A block reads as one name: its place (after a step only the row or the
# column that changed), the expression in words, the form where its
# parentheses do not tell it, and the marks; what a command did follows it
# as its description.
block_read='^([0-9]列目 [0-9]+段目|[0-9]列目|[0-9]+段目) .+ プッシュボタン\.$'
# A key that leaves the focus where it is: the note alone, as a notification.
note_read='^通知 '

# on KEY: presses KEY on the board; what Orca says must fit the board. The
# block, and the note after it when the key did more than move, is the last
# thing Orca says for a key on the board, so the next key goes at once.
on() {
  press_next "$1"
  expect_re "$block_read|$note_read"
  understood "$1"
}

# understood KEY: hands what was heard after KEY to the board, and waits a
# little for the note when the board says it must still come.
understood() { sr_understood "$1" 5 hear_board; }
hear_board() { heard | board hear "$1"; }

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

# level_menu: opens the menu bar's スタート menu and steps right into the
# level menu, which opens on its first item.
level_menu() {
  press_alt
  expect "スタート."
  press Down
  expect "開始."
  press Right
  expect "練習."
}

# win: removes pair by pair, each removal telling how many are left, and presses Space on the last pair's second block, whose
# removal opens the win's box ("おめでとう").
win() {
  while [ "$(board count)" -gt 2 ]; do
    read -r c1 r1 c2 r2 < <(board plan win) || sr_fail "no line of removals clears this board"
    remove "$c1" "$r1" "$c2" "$r2"
  done
  read -r c1 r1 c2 r2 < <(board plan win) || sr_fail "the last pair is no pair"
  goto "$c1" "$r1"
  on space
  goto "$c2" "$r2"
  press_next space
  expect "おめでとう" 10
}


# dead_end_removal C1 R1 C2 R2: a removal that leaves no pair. Its message box
# tells the removal; once the box is closed, the block that has the focus
# tells that no pair is left and that the clock stopped.
dead_end_removal() {
  goto "$1" "$2"
  on space
  goto "$3" "$4"
  press_next space
  expect "もうできません" 10
  expect_re "消しました 残り [0-9]+ 個"
  press Return
  expect "消せる組はもうありません 時計は "
  expect_re "で止まりました"
  understood space
}

# ---- a 中級 game by ear, counted -------------------------------------------------------
# A fresh game of the default form at 中級, read and played to its win by ear
# (no hint), its name left empty: morae.py counts it as a whole. With
# SR_REPLAY the keys of another run's 中級 game are pressed instead.
chukyu_game() {
  sr_quit_game
  sr_start_game "$sr_game_copy"
  # (An older build read "スタート：初級".)
  expect_re "^スタート.?初級 プッシュボタン" 15
  sr_settle
  echo "> == 中級 game" >>"$transcript"
  if [ -n "${SR_REPLAY:-}" ]; then
    replay_game "$SR_REPLAY"
  else
    play_chukyu
  fi
  sr_settle
  echo "> == end" >>"$transcript"
}

play_chukyu() {
  level_menu
  press Down Down
  expect "中級"
  press Return
  expect "新しいゲームを配りました 中級 M かっこ x たす y 残り 44 個" 10
  board deal 44
  press Tab Tab Tab
  expect_re "$block_read"
  understood Tab
  read_board
  win
  press Return
  expect "1番です 名前を入力して下さい" 10
  press Return
  expect "名前なしで記録しました" 10
}

# replay_game TRANSCRIPT: presses the keys of the 中級 game recorded there, each
# once Orca has been quiet for half a second, and checks nothing of what is
# heard: the same game for a build whose words board.py does not know (the
# deal is the same under the same frozen clock).
replay_game() {
  local keys quiet last count deadline
  while IFS= read -r keys; do
    if [ "$keys" = "Alt (held 0.2 s)" ]; then press_alt; else press_next $keys; fi
    last=$(spoken_count) quiet=0 deadline=$((SECONDS + 8))
    while [ $quiet -lt 10 ] && [ $SECONDS -lt $deadline ]; do
      sleep 0.05
      count=$(spoken_count)
      if [ "$count" -eq "$last" ]; then quiet=$((quiet + 1)); else quiet=0 last=$count; fi
    done
  done < <(sed -n '/^> == 中級 game$/,/^> == end$/{/^> == /d;s/^> //p}' "$1")
}

# The whole run, or with SR_ONLY=中級 its 中級 game alone.
if [ "${SR_ONLY:-}" = 中級 ]; then
  chukyu_game
  sr_pass
  exit 0
fi

# ---- the steps -------------------------------------------------------------------

# On start Orca reads the active window and the focused start button, which
# tells what it does.
expect "Screen reader on" 30
expect "ポルカノ　展開・因数分解" 10
expect "スタート 初級 プッシュボタン" 10
expect "新しいゲームを配ります"

# Tab walks the buttons of the top row, each telling what it does.
press Tab
expect "式の形 プッシュボタン"
expect "サーチ 消せるブロックを表示します"
press Tab
expect "時計 0秒 プッシュボタン"
expect "成績一覧を開きます"
# Before the first deal the blocks show their numbers; Space on one says
# how to deal.
press Tab
expect_re "^ ?0 プッシュボタン"
press space
expect "通知 まだゲームを配っていません スタートボタンか Ctrl N で配ります"
press shift+Tab shift+Tab shift+Tab
expect "スタート 初級 プッシュボタン"

# A deal from the start button: the button says it dealt, which level and
# form, and how many.
press space
expect "新しいゲームを配りました 初級 M かっこ x たす y 残り 28 個"

# Alt opens the menu bar on its first menu; Down opens that menu on its
# first item, not naming the menu just heard on the bar again; Right goes on
# to the next menus, each named by the item it opens on; the items say their
# check, and the forms are read in words, the square as "2乗", never "~" by
# its name. Another form deals at once, told on the start button, which has
# the focus again: squares, which the blocks read as "2乗".
press_alt
expect "スタート."
press Down
expect "開始."
sleep 0.5
! heard | grep -qF "スタート メニュー" || sr_fail "the menu opened from its item on the bar was named again"
press Right
expect "練習."
expect "レベル メニュー"
press Down
expect "初級 checked."
press Right
expect "M かっこ x たす y checked."
expect "式の形 メニュー"
press Down Down
expect "$form_words"
sr_settle
! grep -q "チルダ" "$tmp/spoken.txt" || sr_fail "a menu item was read with the name of \"~\""
press Return
expect "スタート 初級 プッシュボタン" 10
expect "新しいゲームを配りました 初級 $form_words 残り 28 個"
board deal 28

# Past the form and the clock buttons Tab reaches the first block, which
# reads its square; then the player reads every block, and hears the edges
# of the board.
press Tab Tab Tab
expect_re "$block_read"
understood Tab
heard | grep -qE "^1列目 1段目 .*2乗" || sr_fail "the first block did not read its square"
read_board edges
goto 1 1
on Left
# T tells the clock in words, the focus staying where it is.
press t
expect_re "^通知 時計は [0-9]+(分[0-9]+)?秒 です"
# A step up the column tells the row alone, one along the row the column
# alone; P tells the whole place; and back.
press Up
expect_re "^2段目 .+ プッシュボタン\.$"
understood Up
press Right
expect_re "^2列目 .+ プッシュボタン\.$"
understood Right
press p
expect "通知 2列目 2段目 です"
press Down
expect_re "^1段目 .+ プッシュボタン\.$"
understood Down
press Left
expect_re "^1列目 .+ プッシュボタン\.$"
understood Left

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

# Arrows quicker than the rest that come back to the block the reader was
# told of last, as two arrows right after a removal do: the reader takes it
# for the focus all along and would say nothing, so it is told again. Where
# the reader kept up and read all three, there is nothing to tell again:
# either way the last block heard is the one the focus rests on.
read -r there back column row < <(board back) || sr_fail "no step from the focus and back"
sr_settle
sr_last_key="$there $back $there (80 ms apart)"
echo "> $sr_last_key" >>"$transcript"
xdotool key --clearmodifiers --delay 80 "$there" "$back" "$there"
resting_re="^(通知 )?($(place_re "$column" "$row")|$column列目|$row段目) "
last_block_is_resting() {
  heard | grep -E "^(通知 )?([0-9]列目|[0-9]+段目) " | tail -n 1 | grep -qE "$resting_re" || return 3
}
sr_understood "$sr_last_key" 5 last_block_is_resting
sr_settle keep
last_block_is_resting || sr_fail "after $sr_last_key the last block heard is not where the focus rests"
heard | grep -v "$note_read" | board hear "$there" || sr_fail "the step there and back was misheard"

# The hint's two places; undo; then no hint is known, and nothing is left
# to undo or to restart.
on ctrl+f
on ctrl+z
on ctrl+f
on ctrl+z
on F5

# Removed again; a sideways step from above the top of a shorter column
# lands on its top block.
remove "$c1" "$r1" "$c2" "$r2"
read -r key column row to_column to_row < <(board shorter) || sr_fail "no shorter column"
goto "$column" "$row"
on "$key"
heard | grep -q "^$(place_re "$to_column" "$to_row") " || sr_fail "the step into the shorter column landed elsewhere"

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
on ctrl+f
on ctrl+z
dead_end_removal "${last[@]}"
on F5

# A new deal (Ctrl+N) on the board: the focused block says so.
press ctrl+n
expect "新しいゲームを配りました 初級 $form_words 残り 28 個" 10
board deal 28
expect_re "$note_read"
understood ctrl+n

# This deal is played to the end without the hint: read, then removed pair
# by pair, each telling how many are left. The win's box tells the time,
# without changing its text "おめでとう".
read_board
win
expect_re "^時間は [0-9]+(分[0-9]+)?秒 です"
time=$(heard | sed -nE 's/^時間は ([0-9]+(分[0-9]+)?秒) です.*$/\1/p' | tail -n 1)

# The score list opens with the name box, named by its prompt, reading this
# game's time and the list a row at a time. (The window's title is not
# always heard: the main window is active again for a moment between the
# box and the list, and Orca may drop the list's own activation.)
press Return
expect "1番です 名前を入力して下さい" 10
expect "名前は 全角なら5文字 半角なら10文字まで残ります 残せない文字は はてなマーク になります 今回の記録 $time 初級 $form_words の成績一覧 1位 ここです！ $time 2位 なし"
# A Japanese name, and the caret back to its start: the screen reader asks
# for the word there, which must not freeze the game.
# (Orca echoes only the first key of xdotool's borrowed keys; the braille
# line and the saved name show all three.)
type_text は
expect "は"
type_text な
type_text こ
press Home
expect "は"
press Right
expect "な"
press End Left
expect "こ"
press Return
# Back in the main window: the start button tells the name as it was kept (with its focus, or as a notification when it has it
# already). (Orca names the main window on its return only
# now and then, so its title is not waited for.)
expect "スタート 初級 プッシュボタン" 10
expect "名前 はなこ で記録しました"

# The list again, to look: the name is kept, and nothing is said of a game
# of this opening. Esc closes it as 戻る does.
press ctrl+h
expect "結果一覧" 10
expect "戻る プッシュボタン"
expect "初級 $form_words の成績一覧 1位 はなこ $time 2位 なし"
expect "あなたの記録 1位 $time 2位 なし 3位 なし"
! heard | grep -q "今回の記録" || sr_fail "the list opened to look spoke of this game"
# Orca's flat review, line by line up from 戻る, reads each row as the list's
# reading does: a free place as なし, never its caption "1:00:00". (What it
# says is taken from what the speech server was given.)
reviewed=$(wc -l <"$tmp/spoken.txt")
press KP_Up  # the current line (keypad 8)
for i in 1 2 3 4 5 6 7 8 9 10; do
  press KP_Home  # the line above (keypad 7)
  sleep 0.3
done
sr_settle
review=$(tail -n +"$((reviewed + 1))" "$tmp/spoken.txt")
printf '%s\n' "$review" | sed 's/^/    (flat review) /' >>"$transcript"
grep -qx "1位 はなこ $time *" <<<"$review" || sr_fail "flat review did not read the first row in words"
grep -qx "2位 なし *" <<<"$review" || sr_fail "flat review did not read a free place as なし"
! grep -q "1:00:00" <<<"$review" || sr_fail "flat review read a free place's caption"
! grep -q "チルダ" <<<"$review" || sr_fail "flat review read the form's \"~\" by its name"
press Escape
expect "スタート 初級 プッシュボタン"

# The help, read in order with Tab: the three paragraphs, the keys, 戻る.
press F1
expect "ポルカノ　因数分解" 10
expect "　展開前の式と展開後の式（因数分解前の式と因数分解後の式）のブロックを探し、"
press Tab
expect "　式の展開・因数分解が暗算で速くできるようになる「学習ソフト」です。"
press Tab
expect "　レベルは，「練習」「初級」「中級」「上級」とあります。"
press Tab
expect "キーボードでは Tab と矢印キーでブロックを移り スペースキーで選びます"
expect "画面の記号 チルダ は2乗のしるしです"
expect "メニューのキー Alt でメニュー 開始 Ctrl N 再開 F5 一覧 Ctrl H 終了 Ctrl Q サーチ Ctrl F １つ前 Ctrl Z 説明 F1"
press Tab
expect "戻る プッシュボタン"
press Return
expect "スタート 初級 プッシュボタン"
# Opened again, the help reads from its start, not from 戻る where it was left.
press F1
expect "ポルカノ　因数分解" 10
expect "　展開前の式と展開後の式"
press Escape
expect "スタート 初級 プッシュボタン"

# The name went into the record file of the game's private copy, in code page 932.
grep -qaF "$(printf 'はなこ' | iconv -t CP932)" "$tmp/game/70518.rnk" ||
  sr_fail "the name is not in the record file"

# ---- key storms -------------------------------------------------------------------
# Ten storms of 30 arrow keys 10 ms apart on a new deal that every key lands,
# then ten of any keys: arrows that meet the edges, and Space twice on a
# block. Orca must end with the block where the last key leaves the focus;
# the time from the last key to Orca's saying that block is printed against
# its target of 1 s, with the floods Orca's log tells of.
press ctrl+n
expect "新しいゲームを配りました " 10
board deal 28
press Tab Tab Tab
expect_re "$block_read"
understood Tab
wrong=()

# storms KIND: ten storms (KIND "arrows" or "any"); prints their figures.
storms() {
  local kind=$1 storm count sent final spoken_at quiet_since now last delay slow=0 delays=()
  local floods_before floods
  floods_before=$(grep -c "Pruning event queue due to flood" "$orca_log" || true)
  for storm in 1 2 3 4 5 6 7 8 9 10; do
    sr_settle
    { read -r -a keys; read -r column row; } < <(board storm 30 "$kind")
    sr_take_heard
    echo "> storm of ${#keys[@]} keys ($kind), to $(place_re "$column" "$row"): ${keys[*]}" >>"$transcript"
    sr_last_key="storm $storm ($kind)"
    # Counted before the keys: the final block may come before xdotool returns.
    count=$(spoken_count)
    xdotool key --clearmodifiers --delay 10 "${keys[@]}"
    sent=$EPOCHREALTIME
    # The whole place, or after one step from the block told before it the
    # part that changed; or the block retold as a notification, with its
    # whole place, when the storm came back to the block told last.
    final="^(($(place_re "$column" "$row")|${column}列目|${row}段目) .*\.|通知 $(place_re "$column" "$row") .*)$"
    spoken_at="" quiet_since=$EPOCHREALTIME blocks=0
    # Until Orca has said the final block and been quiet for a second since
    # (20 s at most): when it began the last block it said, if that is the
    # final one (a partial place of an earlier block may fit it too).
    while awk "BEGIN {exit !($EPOCHREALTIME - $sent < 20 && ($EPOCHREALTIME - $quiet_since < 1.0 || \"$spoken_at\" == \"\"))}"; do
      sleep 0.02
      now=$(spoken_count)
      [ "$now" = "$count" ] && continue
      count=$now quiet_since=$EPOCHREALTIME
      said=$(heard | grep -cE "^(通知 )?([0-9]列目|[0-9]+段目) " || true)
      [ "$said" = "$blocks" ] && continue
      blocks=$said
      last=$(heard | grep -E "^(通知 )?([0-9]列目|[0-9]+段目) " | tail -n 1)
      if [[ $last =~ $final ]]; then spoken_at=$EPOCHREALTIME; else spoken_at=""; fi
    done
    if [ -z "$spoken_at" ]; then
      wrong+=("storm $storm ($kind) did not end on $(place_re "$column" "$row")")
    else
      delay=$(awk "BEGIN {printf \"%.2f\", $spoken_at - $sent}")
      echo "    (the final block after $delay s)" >>"$transcript"
      delays+=("$delay")
      awk "BEGIN {exit !($delay > 1.0)}" && slow=$((slow + 1))
    fi
  done
  floods=$(($(grep -c "Pruning event queue due to flood" "$orca_log" || true) - floods_before))
  echo "screenreader: storms of $kind: the final block after ${delays[*]} s;" \
    "$((${#delays[@]} - slow)) of 10 within 1 s; $floods floods in Orca's log"
}
storms arrows
storms any
[ ${#wrong[@]} -eq 0 ] || { show_transcript >&2; sr_fail "${wrong[*]}"; }

# This deal is won too; the list's close box (Alt+F4) after a typed name
# keeps nothing, and the player hears so.
read_board
win
press Return
expect_re "^[12]番です 名前を入力して下さい" 10
type_text け
expect "け"
press alt+F4
expect "スタート 初級 プッシュボタン" 10
expect "名前と時間を記録せずに閉じました"
! grep -qaF "$(printf 'け' | iconv -t CP932)" "$tmp/game/70518.rnk" ||
  sr_fail "the list closed by its close box saved the name"
# A fresh deal for what follows.
press ctrl+n
expect "新しいゲームを配りました " 10
board deal 28
press Tab Tab Tab
expect_re "$block_read"
understood Tab

# ---- no screen reader: a plain accessibility client ---------------------------------
# Orca quits and the desktop's screen reader switch goes off; a client that
# only watches the focus stays. Picks, refusals and removals then never take
# the focus off the board: a player who sees it keeps its frame.
sr_quit_orca
echo "> (Orca quits; a plain AT-SPI client watches the focus)" >>"$transcript"
focus_log=$tmp/focus.txt
: >"$focus_log"
sr_spawn focus /usr/bin/python3 "$sr_here/focus_watch.py" "$focus_log"
sr_wait 10 "the focus watcher" grep -q listening "$focus_log"
xdotool key --clearmodifiers --delay 300 Up space space space Up space Down space ctrl+f ctrl+z Down
sleep 1
on_board=$'^push button\t([0-9]列目|[0-9]+段目) '
grep -qE "$on_board" "$focus_log" || sr_fail "the plain client saw no block take the focus"
if grep -v -E -e '^listening$' -e "$on_board" "$focus_log" | grep -q .; then
  sed 's/^/    /' "$focus_log" >>"$transcript"
  show_transcript >&2
  sr_fail "the focus left the board without a screen reader: $(grep -v -E "$on_board" "$focus_log" | head -n 3 | tr '\n' ' ')"
fi
sed 's/^/    focus: /' "$focus_log" >>"$transcript"

# ---- a screen reader that starts after the game, by hand -----------------------------
# A fresh game, then Orca, started as by hand on a plain window manager: the
# desktop's screen reader switch stays off. It hears the game, the notes of
# the keys that leave the focus where it is included. On 上級 (x+a)(x+b) the player
# takes a factored block with each expanded block of its expansion in line
# with it, among them one of another product with swapped coefficients.
sr_quit_game
sr_start_game "$sr_game_copy"
sr_start_orca false
sr_last_key="(Orca starts after the game, the switch off)"
echo "> $sr_last_key" >>"$transcript"
expect "Screen reader on" 30
expect "スタート 初級 プッシュボタン" 10
level_menu
press Down Down Down
expect "上級"
press Return
expect "新しいゲームを配りました 上級 M かっこ x たす y 残り 60 個" 10
press_alt
expect "スタート."
press Down
expect "開始."
press Right Right
expect "M かっこ x たす y checked."
expect "式の形 メニュー"
press Down
expect "かっこ x たす a かっこ x たす b"
press Return
expect "新しいゲームを配りました 上級 かっこ x たす a かっこ x たす b 残り 60 個" 10
board deal 60
press Tab Tab Tab
expect_re "$block_read"
understood Tab
read_board
if mapfile -t swapped < <(board swapped) && [ ${#swapped[@]} -ge 4 ]; then
  read -r fc fr <<<"${swapped[0]}"
  for ((i = 1; i < ${#swapped[@]}; i++)); do
    read -r ec er <<<"${swapped[i]}"
    remove "$fc" "$fr" "$ec" "$er"
    on ctrl+z
  done
elif [ -n "${SR_FAKETIME:-}" ]; then
  echo "screenreader: note: this deal (SR_FAKETIME) has no swapped products in line; not checked"
else
  sr_fail "the 上級 (x+a)(x+b) deal has no factored block in line with three blocks of its expansion"
fi


chukyu_game

# ---- no mark for the ear -------------------------------------------------------------
# At Orca's default punctuation the speech server reads nearly every mark
# by its name ("。" "マル", "：" "コロン", "「" "カギ", "（" "カッコ", "?"
# "クエスチョン"...): what the game gave Orca to speak holds words and blanks
# only. Orca's own words are left out (role and state words, the full stop
# it adds at a pause, key echoes), and so are the texts the screen shows
# as they are: the windows' titles, the help's paragraphs and the new
# entry's "ここです！" in the list.
marked=$(python3 -IS - "$speech" <<'EOF'
import re, sys
ORCA = re.compile(r"( (プッシュボタン|テキスト|フレーム|checked|not checked))?\.?$")
SHOWN = ("ポルカノ", "\u3000", "Screen reader")
def word(c):
    return (c.isascii() and (c.isalnum() or c == " ")) or "\u3041" <= c <= "\u30fa" or \
        "\u30fc" <= c <= "\u30ff" or "\u4e00" <= c <= "\u9fff" or "\uff10" <= c <= "\uff19" or c == "\u3000"
for line in open(sys.argv[1], encoding="utf-8"):
    text = ORCA.sub("", line.rstrip("\n")).replace("ここです！", "")
    if not text.startswith(SHOWN) and not all(map(word, text)):
        print(line.rstrip("\n"))
EOF
)
[ -z "$marked" ] || { show_transcript >&2; sr_fail "marks the reader names at its default level: $marked"; }

sr_pass
