#!/usr/bin/env bash
# Plays a whole game of the web page by ear: Debian's Chromium (not
# headless) on the screen reader run's private desktop, under Orca, against
# build/web served on 127.0.0.1. What the page's live region tells (picks,
# removals, the win) and the blocks' names must reach Orca as they reach it
# from the desktop game.
#
# Usage: tests/screenreader/web.sh [FOLDER]
#   Without FOLDER it builds build/web first (scripts/web.sh). Exit 0 when
#   every step heard what it expected, or "skipped:" when what the run
#   needs cannot be had; nonzero on a failure, with the transcript.
#   The environment of run.sh applies (SR_TIMEOUT, SR_KEEP, SR_TRANSCRIPT,
#   SR_EXPLORE).
set -euo pipefail
: "${SR_TIMEOUT:=300}"
source "$(dirname "$0")/harness.sh"

sr_require
site=${1:-}
if [ -z "$site" ]; then
  # As root this installs Chromium and the web build's tools.
  "$sr_root/scripts/deps.sh" web-test >/dev/null 2>&1 || sr_skip "Chromium and the web build's tools are not installed"
  site=$sr_root/build/web
  "$sr_root/scripts/web.sh" "$site" >/dev/null || sr_fail "the web game did not build"
fi
[ -x /usr/bin/chromium ] || sr_skip "no /usr/bin/chromium (Debian's chromium package)"
[ -f "$site/index.html" ] || sr_fail "no web game in $site"
site=$(cd "$site" && pwd)

# The page in Chromium, in place of the desktop game: served on a free port,
# a fresh profile, nothing fetched from elsewhere. The accessibility tree is
# forced on, as a screen reader that starts first would have it.
sr_start_game() {
  sr_spawn server python3 -u -m http.server --bind 127.0.0.1 --directory "$site" 0
  sr_wait 10 "the web server" grep -q "port [0-9]" "$tmp/server.log"
  local port
  port=$(sed -nE 's/.* port ([0-9]+).*/\1/p' "$tmp/server.log" | head -n 1)
  local flags=(--force-renderer-accessibility --user-data-dir="$tmp/chromium" --no-first-run
               --no-default-browser-check --disable-background-networking --disable-component-update
               --disable-sync --disable-default-apps --disable-features=Translate,MediaRouter
               --password-store=basic --disable-gpu --window-position=0,0 --window-size=1024,768
               --lang=ja "--app=http://127.0.0.1:$port/")
  [ "$(id -u)" -ne 0 ] || flags+=(--no-sandbox)
  # No offer to translate the Japanese page, which would take the first Tab.
  mkdir -p "$tmp/chromium/Default"
  echo '{"translate": {"enabled": false}}' >"$tmp/chromium/Default/Preferences"
  sr_spawn game /usr/bin/chromium "${flags[@]}"
  sr_game_pid=$!
  sr_wait 30 "the page's window" xdotool search --onlyvisible --name "$2"
}

sr_start /usr/bin/chromium ポルカノ
[ "${SR_EXPLORE:-0}" = 1 ] && sr_explore

# ---- playing on the board, as run.sh does with the desktop's speech ---------------

board() { python3 -IS "$sr_here/board.py" "$tmp/board.json" "$@"; }
block_read='^([0-9]列目 )?([0-9]+段目 )?.+ トグルボタン (not )?pressed\.$'

# on KEY: presses KEY on the board; what Orca says, put as the desktop's
# speech, must fit the board. Everything but the key's echo has a Japanese
# word, but the block's state.
on() {
  press_next "$1"
  # A step the reader took for the focus it already had is told nothing.
  expect_re '[^ -~]|^(not )?pressed$' 3
  sr_understood "$1" 10 hear_page
}
hear_page() {
  local told
  told=$(heard | python3 -IS "$sr_here/chromium_speech.py" "$tmp/last-block") || return 3
  board hear "$1" <<<"$told"
}

goto() {
  local key
  for key in $(board path "$1" "$2"); do on "$key"; done
}

# Up the first column, down the next, and so on: every block heard once.
read_board() {
  local rows=$(($(board count) / 4)) column step i
  goto 1 1
  for column in 1 2 3 4; do
    step=Up
    [ $((column % 2)) = 0 ] && step=Down
    for ((i = 1; i < rows; i++)); do on "$step"; done
    [ "$column" -lt 4 ] && on Right
  done
  board known || sr_fail "some block was not heard"
}

# ---- the game -------------------------------------------------------------------

expect "Screen reader on" 30
xdotool windowactivate --sync "$(xdotool search --onlyvisible --name ポルカノ | head -n 1)"
# The board's arrows are the page's, not Orca's caret: focus mode, kept.
# (Orca takes up the page's window at the first key.)
press Insert+a Insert+a
expect "ポルカノ　展開・因数分解" 20
expect "Focus mode is sticky."
# Tab goes from the menu bar, where the page may begin, to the start button.
press Tab
if ! heard | grep -qF "スタート 初級 プッシュボタン"; then
  expect "opens menu"
  press Tab
fi
expect "スタート 初級 プッシュボタン" 10
expect "新しいゲームを配ります"

# A deal, read block by block; a deal that no line of removals clears is
# dealt again.
for attempt in 1 2 3; do
  if [ "$attempt" = 1 ]; then
    press space
  else
    press alt+n
  fi
  expect "新しいゲームを配りました 初級 M かっこ x たす y 残り 28 個" 10
  board deal 28
  rm -f "$tmp/last-block"
  [ "$attempt" = 1 ] && press Tab Tab Tab || press Tab Tab Tab Tab
  expect_re "$block_read"
  sr_understood Tab 5 hear_page
  read_board
  board plan win >/dev/null && break
  [ "$attempt" = 3 ] && sr_fail "three deals that no line of removals clears"
done

# A pick heard as the pressed state and its note; a refusal of a block in
# line that is no partner.
on space
read -r column row < <(board partner) || sr_fail "every block in line is a partner"
goto "$column" "$row"
on space

# Played to the end, each removal told through the live region.
while [ "$(board count)" -gt 2 ]; do
  read -r c1 r1 c2 r2 < <(board plan win) || sr_fail "no line of removals clears this board"
  goto "$c1" "$r1"
  on space
  goto "$c2" "$r2"
  on space
done

# The last pair: the win's box, as the desktop titles and words it.
read -r c1 r1 c2 r2 < <(board plan win) || sr_fail "the last pair is no pair"
goto "$c1" "$r1"
on space
goto "$c2" "$r2"
press_next space
expect "いい" 10
expect "おめでとう" 10

# The score list, its name box named by the prompt in words; a Japanese name typed
# and saved with Enter, told on the page as kept.
press Return
expect "1番です 名前を入力して下さい" 10
type_text はなこ
press Return
expect "名前 はなこ で記録しました" 10

sr_pass
