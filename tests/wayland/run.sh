#!/usr/bin/env bash
# Runs the desktop window test under a real Wayland compositor: weston's
# headless backend, with Qt's Wayland platform, so that the dialogs, the
# message boxes and the keys meet xdg-shell and Qt's own title bars.
# Usage: tests/wayland/run.sh [build/…/tests/desktop/desktop_test]
# As root it installs weston and Qt's Wayland platform when missing;
# otherwise it prints the command and reports "skipped:", exiting 0. It
# ends the compositor it started.
set -euo pipefail
cd "$(dirname "$0")/../.."
test_binary=${1:-build/test/tests/desktop/desktop_test}

skip() {
  echo "wayland: skipped: $*"
  exit 0
}

packages=(weston qt6-wayland)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  [ "$(id -u)" -eq 0 ] ||
    skip "missing packages ${missing[*]}; install them with:" \
      "sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}"
  echo "wayland: installing ${missing[*]}"
  log=$(mktemp /tmp/polkano-wayland-apt.XXXXXX)
  if ! { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -qq &&
         DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
           --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
    why=$(tail -n 3 "$log" | tr '\n' ' ')
    rm -f "$log"
    skip "apt-get could not install ${missing[*]}: $why"
  fi
  rm -f "$log"
fi
[ -x "$test_binary" ] || { echo "wayland: no test program at $test_binary" >&2; exit 1; }

run_dir=$(mktemp -d /tmp/polkano-wayland.XXXXXX)
chmod 700 "$run_dir"
weston_pid=
finish() {
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
  rm -rf "$run_dir"
}
trap finish EXIT

export XDG_RUNTIME_DIR=$run_dir
socket=polkano-wayland
weston --backend=headless-backend.so --use-pixman --width=1280 --height=1024 \
  --socket="$socket" --idle-time=0 --no-config >"$run_dir/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
  [ -S "$run_dir/$socket" ] && break
  kill -0 "$weston_pid" 2>/dev/null || break
  sleep 0.1
done
if [ ! -S "$run_dir/$socket" ]; then
  why=$(tail -n 3 "$run_dir/weston.log" | tr '\n' ' ')
  skip "weston's headless backend did not start here: $why"
fi

# The protocol as the client speaks it tells which windows asked the
# compositor to stand over the main window.
status=0
env -u DISPLAY WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
  timeout 300 "$test_binary" 2>"$run_dir/protocol.log" || status=$?
grep -v '^\[' "$run_dir/protocol.log" >&2 || true
if [ "$status" -ne 0 ]; then
  echo "wayland: the desktop test failed under weston (exit $status)" >&2
  exit 1
fi
toplevels=$(grep -c 'xdg_surface@[0-9]*\.get_toplevel(' "$run_dir/protocol.log" || true)
parented=$(grep -c 'xdg_toplevel@[0-9]*\.set_parent(xdg_toplevel@' "$run_dir/protocol.log" || true)
echo "wayland: $toplevels toplevel windows, $parented of them with a parent"
# Every toplevel but the test's main windows is a dialog or a box of one.
mains=$(grep -c '\.set_title(".*展開・因数分解' "$run_dir/protocol.log" || true)
if [ "$parented" -lt $((toplevels - mains)) ] || [ "$parented" -eq 0 ]; then
  echo "wayland: $((toplevels - mains - parented)) dialogs or boxes without a parent" >&2
  exit 1
fi
echo "wayland: passed"
