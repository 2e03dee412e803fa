# Sourced by run.sh: a private desktop with the Orca screen reader, the game
# in it, and the step functions that press keys and check what Orca speaks.
#
#   sr_require            installs what is missing, or skips (exit 0, reason)
#   sr_start GAME [TITLE] starts the desktop, the game (window TITLE) and Orca
#   sr_start_game GAME [TITLE] / sr_quit_game   the game alone, again
#   sr_start_orca / sr_quit_orca   the screen reader alone, with the desktop's
#                         screen reader switch turned on and off as it goes
#   press KEY...          settles, then sends xdotool keys to the game
#   press_next KEY...     sends them at once (the last step heard its whole answer)
#   press_alt             holds Alt alone a moment (opens the menu bar)
#   type_text TEXT        settles, then types TEXT into the focused control
#   expect PHRASE [SECS]  passes when Orca speaks PHRASE after the last key
#   expect_re REGEX [SECS]  the same for an extended regular expression
#   heard                 what Orca spoke after the last key, one text a line
#   heard_name ROLE       the name of the last control of ROLE read after it
#   sr_understood KEY SECONDS CHECK [NUDGE]  waits until what was heard after
#                         KEY satisfies CHECK, or fails with its reason
#   sr_pass               prints the transcript and the time taken
#
# Everything runs in one temporary directory with its own HOME and XDG
# directories; an exit trap ends every process started here.

sr_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
sr_root=$(cd "$sr_here/../.." && pwd)
sr_timeout=${SR_TIMEOUT:-120}

sr_skip() {
  echo "screenreader: skipped: $*"
  exit 0
}

sr_fail() {
  echo "screenreader: FAILED: $*" >&2
  sr_keep_transcript
  exit 1
}

# Copies the transcript to SR_TRANSCRIPT, when asked for, also after a failure.
sr_keep_transcript() {
  [ -n "${SR_TRANSCRIPT:-}" ] && [ -n "${transcript:-}" ] || return 0
  sr_take_heard 2>/dev/null || true
  cp "$transcript" "$SR_TRANSCRIPT" 2>/dev/null || true
}

# ---- what the run needs -----------------------------------------------------

sr_require() {
  local packages=(xvfb openbox dbus-daemon dbus-bin at-spi2-core orca speech-dispatcher xdotool
                  x11-utils locales)
  local missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
      sr_skip "missing packages ${missing[*]}; install them with:" \
        "sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}"
    fi
    echo "screenreader: installing ${missing[*]}"
    local log
    log=$(mktemp /tmp/polkano-sr-apt.XXXXXX)
    if ! { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -qq &&
           DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends \
             "${missing[@]}"; } >"$log" 2>&1; then
      local why
      why=$(tail -n 3 "$log" | tr '\n' ' ')
      rm -f "$log"
      sr_skip "apt-get could not install ${missing[*]}: $why"
    fi
    rm -f "$log"
  fi

  if ! locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; then
    if [ "$(id -u)" -ne 0 ]; then
      sr_skip "the ja_JP.UTF-8 locale is missing; generate it with:" \
        "sudo localedef -i ja_JP -f UTF-8 ja_JP.UTF-8"
    fi
    localedef -i ja_JP -f UTF-8 ja_JP.UTF-8 || sr_skip "localedef could not generate ja_JP.UTF-8"
  fi

  command -v cc >/dev/null || sr_skip "no C compiler (cc) for the game's frozen wall clock"
}

# ---- a private desktop, torn down on every exit -----------------------------

sr_pids=()
sr_started=$SECONDS

sr_cleanup() {
  local status=$?
  trap - EXIT INT TERM USR1
  local i
  # Each helper leads its own process group (setsid): end those groups only.
  for ((i = ${#sr_pids[@]} - 1; i >= 0; i--)); do kill -TERM -- "-${sr_pids[i]}" 2>/dev/null || true; done
  sleep 0.3
  for i in "${sr_pids[@]}"; do kill -KILL -- "-$i" 2>/dev/null || true; done
  if [ -n "${tmp:-}" ]; then
    if [ "${SR_KEEP:-0}" = 1 ]; then echo "screenreader: kept $tmp"; else rm -rf "$tmp"; fi
  fi
  exit "$status"
}

# sr_spawn NAME COMMAND...: runs a helper in the background in its own
# process group, its output in $tmp/NAME.log.
sr_spawn() {
  local name=$1
  shift
  setsid "$@" </dev/null >"$tmp/$name.log" 2>&1 &
  sr_pids+=($!)
}

# sr_wait SECONDS WHAT COMMAND...: polls until COMMAND succeeds.
sr_wait() {
  local limit=$1 what=$2
  shift 2
  local deadline=$((SECONDS + limit)) log
  until "$@" >/dev/null 2>&1; do
    if [ $SECONDS -ge $deadline ]; then
      for log in "$tmp"/*.log; do echo "--- $log"; tail -n 20 "$log"; done >&2
      sr_fail "$what did not come within ${limit}s"
    fi
    sleep 0.1
  done
}

sr_start() {
  local game=$1 title=${2:-ポルカノ}
  [ -x "$game" ] || sr_fail "no game binary at $game"

  tmp=$(mktemp -d /tmp/polkano-sr.XXXXXX)
  trap sr_cleanup EXIT
  trap 'echo "screenreader: interrupted"; exit 130' INT TERM
  trap 'show_transcript; sr_fail "the run took longer than ${sr_timeout}s"' USR1
  # The watchdog: one USR1 to this script when the time is up.
  setsid bash -c "sleep $sr_timeout; kill -USR1 $$" </dev/null >/dev/null 2>&1 &
  sr_pids+=($!)

  # Nothing of the user's own setup is read or written.
  export HOME=$tmp/home
  export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share
  export XDG_CACHE_HOME=$HOME/.cache XDG_STATE_HOME=$HOME/.local/state XDG_RUNTIME_DIR=$tmp/run
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
  cc -shared -fPIC -O2 -o "$tmp/frozenClock.so" "$sr_here/frozenClock.c" -ldl ||
    sr_fail "the frozen wall clock did not build"
  export GSETTINGS_BACKEND=memory
  export LANG=ja_JP.UTF-8 LANGUAGE=ja
  unset LC_ALL LC_MESSAGES LC_CTYPE
  # There is no sound device: libao plays into its null driver.
  echo "default_driver=null" >"$HOME/.libao"
  echo "screenreader: running in $tmp"

  # An X server on a free display (it writes the number it took).
  exec 3>"$tmp/display"
  sr_spawn xvfb Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset
  exec 3>&-
  sr_wait 10 "Xvfb" test -s "$tmp/display"
  export DISPLAY=":$(cat "$tmp/display")"

  sr_spawn dbus dbus-daemon --session --nofork --address="unix:path=$tmp/bus"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$tmp/bus"
  sr_wait 10 "the session bus" test -S "$tmp/bus"

  # Asked for without activating it, so that no second launcher starts.
  sr_spawn atspi /usr/libexec/at-spi-bus-launcher --launch-immediately
  sr_wait 10 "the AT-SPI bus" bash -c 'dbus-send --session --print-reply \
    --dest=org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
    string:org.a11y.Bus | grep -q "boolean true"'

  # Without a window manager the game's window never becomes active, and
  # Orca then says nothing but "Screen reader on.".
  sr_spawn openbox openbox --sm-disable
  sr_wait 10 "openbox" bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'

  # speech-dispatcher with one output module, which appends each text it is
  # asked to say to spoken.txt: what a synthesizer would have been given.
  mkdir -p "$tmp/speechd/modules" "$tmp/speechd-log"
  cat >"$tmp/speechd/speechd.conf" <<EOF
LogLevel 3
LogDir "$tmp/speechd-log"
AudioOutputMethod "libao"
SymbolsPreproc "char"
SymbolsPreprocFile "gender-neutral.dic"
SymbolsPreprocFile "font-variants.dic"
SymbolsPreprocFile "symbols.dic"
SymbolsPreprocFile "emojis.dic"
SymbolsPreprocFile "orca.dic"
SymbolsPreprocFile "orca-chars.dic"
AddModule "recorder" "sd_generic" "recorder.conf"
DefaultModule "recorder"
DefaultLanguage "ja"
EOF
  cat >"$tmp/speechd/modules/recorder.conf" <<EOF
GenericExecuteSynth "printf '%s\\\\n' '\$DATA' >> '$tmp/spoken.txt'"
GenericLanguage "ja" "ja" "utf-8"
GenericLanguage "en" "en" "utf-8"
AddVoice "ja" "MALE1" "ja"
AddVoice "en" "MALE1" "en"
DefaultVoice "ja"
EOF
  : >"$tmp/spoken.txt"
  sr_spawn speechd speech-dispatcher -s -t 0 -C "$tmp/speechd" -c unix_socket \
    -S "$tmp/speechd.sock" -P "$tmp/speechd.pid" -L "$tmp/speechd-log"
  export SPEECHD_ADDRESS="unix_socket:$tmp/speechd.sock"
  sr_wait 10 "speech-dispatcher" test -S "$tmp/speechd.sock"

  sr_start_game "$game" "$title"
  sr_start_orca
  transcript=$tmp/transcript.txt
  : >"$transcript"
  sr_last_key="(Orca starts)"
  echo "> $sr_last_key" >>"$transcript"
}

# The game runs from a copy, so that its record file is a fresh one in $tmp.
# It seeds its deal from the wall clock once at start: a frozen wall clock
# (frozenClock.c; the steady clock stays real) deals the same boards on every
# run. Nothing tells it to serve its accessibility tree: it does so itself,
# also to a screen reader that starts after it.
sr_start_game() {
  local game=$1 title=${2:-ポルカノ}
  mkdir -p "$tmp/game"
  cp "$game" "$tmp/game/polkano"
  sr_spawn game env -u QT_QPA_PLATFORM -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON -u QT_ACCESSIBILITY \
    QT_QPA_PLATFORM=xcb LD_PRELOAD="$tmp/frozenClock.so" \
    FROZEN_CLOCK_SECONDS="$(date -d "${SR_FAKETIME:-2024-01-01 00:00:00}" +%s)" "$tmp/game/polkano"
  sr_game_pid=$!
  sr_wait 20 "the game's window" xdotool search --onlyvisible --name "$title"
}

sr_quit_game() {
  kill -TERM -- "-$sr_game_pid" 2>/dev/null || true
  sr_wait 10 "the game's end" bash -c "! kill -0 $sr_game_pid"
}

# sr_switch true|false: the desktop's screen reader switch (ScreenReaderEnabled
# on the accessibility bus), which a desktop turns on with its screen reader;
# Orca itself sets only the general accessibility switch.
sr_switch() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:ScreenReaderEnabled \
    "variant:boolean:$1" >/dev/null
}

# Orca with its settings in $tmp and its debug output written line by line;
# its "SPEECH OUTPUT:" lines, one text a line, taken from the log as it grows.
sr_start_orca() {
  sr_switch "${1:-true}"
  orca_log=$tmp/orca.log
  : >"$orca_log"
  sr_spawn orca /usr/bin/python3 "$sr_here/orca_logged.py" "$orca_log" --user-prefs="$tmp/orca-prefs"
  sr_orca_pid=$!
  speech=$tmp/speech.txt
  : >"$speech"
  sr_heard=0
  local text="s/^.* - SPEECH OUTPUT: '(.*)'( voice=[^{ ]*)? ?(\\{.*\\})?\$/\\1/p"
  sr_spawn speech bash -c 'tail -n +1 -F "$1" 2>/dev/null | sed -unE "$2" >>"$3"' _ \
    "$orca_log" "$text" "$speech"
  sr_speech_pid=$!
}

sr_quit_orca() {
  sr_take_heard
  kill -TERM -- "-$sr_orca_pid" "-$sr_speech_pid" 2>/dev/null || true
  sr_wait 10 "Orca's end" bash -c "! kill -0 $sr_orca_pid"
  sr_switch false
  sr_orca_pid=
}

# ---- hearing ----------------------------------------------------------------

sr_heard=0  # spoken texts already given to earlier steps

# Every text Orca spoke so far, one a line (its "SPEECH OUTPUT:" lines);
# a line still being written is left for the next call.
spoken_count() { wc -l <"$speech"; }
spoken() { head -n "$(spoken_count)" "$speech"; }

# What Orca spoke after the last key.
heard() { spoken | tail -n +"$((sr_heard + 1))"; }

# heard_name ROLE: the name Orca read for the last control of ROLE (as Orca
# says it, e.g. プッシュボタン) after the last key; empty when none.
heard_name() {
  local role=$1
  heard | grep -F -- " $role." | tail -n 1 | sed "s/ $role\.\$//"
}

# sr_understood KEY SECONDS CHECK [NUDGE]: runs CHECK KEY, which reads what
# was heard after KEY and exits 0 when it fits, 3 when what must follow is
# still to come, or otherwise with its reason on stderr. On 3 it is run again
# until SECONDS have passed, with NUDGE (when given) called before each try
# with the seconds waited so far.
sr_understood() {
  local key=$1 limit=$2 check=$3 nudge=${4:-} why status started=$SECONDS
  while :; do
    status=0
    why=$("$check" "$key" 2>&1) || status=$?
    [ "$status" = 0 ] && return 0
    if [ "$status" = 3 ] && [ $((SECONDS - started)) -lt "$limit" ]; then
      sleep 0.05
      [ -z "$nudge" ] || "$nudge" $((SECONDS - started))
      continue
    fi
    [ "$status" = 3 ] && why="after $key: the block was heard, but not what the key did"
    sr_take_heard
    show_transcript >&2
    sr_fail "$why"
  done
}

show_transcript() {
  echo "---- transcript: keys, and what Orca spoke after each ----"
  cat "$transcript" 2>/dev/null || true
  echo "---- what the speech server was given ----"
  cat "$tmp/spoken.txt" 2>/dev/null || true
  echo "----"
}

# Moves what was spoken since the last step into the transcript.
sr_take_heard() {
  local now
  now=$(spoken_count)
  if [ "$now" -gt "$sr_heard" ]; then
    spoken | sed -n "$((sr_heard + 1)),${now}p" | sed 's/^/    /' >>"$transcript"
    sr_heard=$now
  fi
}

# Waits until Orca has been silent for 0.2 s (3 s at most), so that what a
# step hears belongs to that step. With "keep", what was heard stays to be
# checked.
sr_settle() {
  local last count quiet=0 deadline=$((SECONDS + 3))
  last=$(spoken_count)
  while [ $quiet -lt 4 ] && [ $SECONDS -lt $deadline ]; do
    sleep 0.05
    count=$(spoken_count)
    if [ "$count" -eq "$last" ]; then quiet=$((quiet + 1)); else quiet=0; last=$count; fi
  done
  [ "${1:-}" = keep ] || sr_take_heard
}

# press KEY...: xdotool key names, sent one after another.
press() {
  sr_settle
  press_next "$@"
}

# press_next KEY...: the same without waiting for silence, after a step that
# has heard the whole of its answer.
press_next() {
  sr_take_heard
  sr_last_key=$*
  echo "> $*" >>"$transcript"
  xdotool key --clearmodifiers --delay 150 "$@"
}

# type_text TEXT: typed into the focused control, a character at a time.
type_text() {
  sr_settle
  sr_last_key="type \"$1\""
  echo "> $sr_last_key" >>"$transcript"
  xdotool type --delay 120 -- "$1"
}

# Alt pressed alone and held a moment: opens the menu bar.
press_alt() {
  sr_settle
  sr_last_key="Alt (held 0.2 s)"
  echo "> $sr_last_key" >>"$transcript"
  xdotool keydown Alt_L
  sleep 0.2
  xdotool keyup Alt_L
}

# expect PHRASE [SECONDS]: passes when a text Orca spoke after the last key
# contains PHRASE (fixed string), within SECONDS (default 5).
expect() { sr_expect -F "$@"; }

# expect_re REGEX [SECONDS]: the same for an extended regular expression.
expect_re() { sr_expect -E "$@"; }

sr_expect() {
  local how=$1 phrase=$2 limit=${3:-5}
  local deadline=$((SECONDS + limit))
  while [ $SECONDS -lt $deadline ]; do
    if heard | grep -q "$how" -- "$phrase"; then return 0; fi
    if ! kill -0 "$sr_orca_pid" 2>/dev/null; then
      tail -n 20 "$tmp/orca.log" >&2
      sr_fail "Orca ended"
    fi
    if ! kill -0 "$sr_game_pid" 2>/dev/null; then
      sr_take_heard
      show_transcript >&2
      tail -n 20 "$tmp/game.log" >&2
      sr_fail "the game ended while waiting for \"$phrase\" after: $sr_last_key"
    fi
    sleep 0.05
  done
  sr_take_heard
  show_transcript >&2
  # Whether the game still runs, and how busy it is (a freeze spins).
  ps -o pid,pcpu,stat,wchan:20,cmd -p "$sr_game_pid" >&2 || true
  sr_fail "expected Orca to say \"$phrase\" within ${limit}s after: $sr_last_key"
}

# What Orca spoke per arrow key on the board, in characters (all its texts
# after the key, the role words it adds included): the cost of reading a block.
sr_chars_per_arrow() {
  python3 -IS -c '
import sys
keys = chars = 0
arrow = False
for line in open(sys.argv[1], encoding="utf-8"):
    line = line.rstrip("\n")
    if line.startswith("> "):
        arrow = line[2:] in ("Up", "Down", "Left", "Right")
        keys += arrow
    elif arrow:
        chars += len(line[4:])
if keys:
    print(f"{chars / keys:.1f} characters per arrow key over {keys} keys")
' "$transcript"
}

sr_pass() {
  sr_settle
  show_transcript
  sr_keep_transcript
  echo "screenreader: $(sr_chars_per_arrow)"
  echo "screenreader: $(python3 -IS "$sr_here/morae.py" "$transcript")"
  echo "screenreader: passed in $((SECONDS - sr_started)) s"
}

# For trying keys by hand (SR_EXPLORE=1): writes $tmp/env.sh to source in
# another shell (xdotool then reaches the game, spoken prints the speech) and
# waits until SR_TIMEOUT.
sr_explore() {
  declare -p DISPLAY DBUS_SESSION_BUS_ADDRESS orca_log speech >"$tmp/env.sh"
  declare -f spoken spoken_count >>"$tmp/env.sh"
  echo "screenreader: exploring until killed or ${sr_timeout}s; source $tmp/env.sh"
  sleep "$sr_timeout" &
  wait $! || true
}
