#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh) and checks it as the archive
# would: the game in /usr/games with its manual page, and lintian at its
# strictest with nothing to say but what Debian accepts for such a package.
# Then, as root, dpkg runs the package's maintainer scripts for real: the
# install makes the class's record file, a member of the group games writes
# it and anyone else cannot, an upgrade and a removal keep it byte for byte,
# a purge takes it away. The launcher entry must name the window class that
# the installed game's window has. The machine is left as it was, also when
# a step fails.
# Usage: tests/package/check.sh [BUILD_DIR]   (build/package)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/package}

# Tags that lintian gives every such program and Debian accepts:
# - hardening-no-fortify-functions: the flags are in (dpkg-buildflags'
#   -D_FORTIFY_SOURCE=2 -O2), but the game calls no libc function whose
#   buffer size the compiler could check (its reads and writes go through
#   buffers of sizes known only at run time).
accepted=(hardening-no-fortify-functions)

fail() {
  echo "package: $*" >&2
  exit 1
}

tmp=$(mktemp -d)
cleanup() {
  if [ -n "${installed_here:-}" ] && dpkg-query -W -f='${db:Status-Status}' polkano 2>/dev/null |
       grep -qv '^not-installed$'; then
    dpkg --purge polkano >/dev/null 2>&1 || echo "package: could not purge polkano again" >&2
  fi
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

# A later version to upgrade to, then the package itself.
built() {  # version...
  scripts/package.sh "$build" "$@" 2>"$tmp/build.log" ||
    { tail -n 30 "$tmp/build.log" >&2; fail "the build of the package failed"; }
}
next=$(built 1.0.1)
mv "$next" "$tmp/"
next=$tmp/$(basename "$next")
deb=$(built)

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/games/polkano ./usr/share/man/man6/polkano.6.gz \
            ./usr/share/doc/polkano/copyright ./usr/share/doc/polkano/changelog.gz; do
  grep -qxF "$path" <<<"$contents" || fail "$path missing from $(basename "$deb")"
done
status=0
report=$(lintian -I --pedantic --fail-on error,warning,info,pedantic \
  --suppress-tags "$(IFS=,; echo "${accepted[*]}")" "$deb" 2>&1) || status=$?
# Its note that it runs as root is not about the package.
grep -v 'running with root privileges' <<<"$report" || true
[ "$status" -eq 0 ] || fail "lintian -I --pedantic found more than ${accepted[*]} (exit $status)"
echo "package: $(basename "$deb") passes lintian -I --pedantic (accepted: ${accepted[*]})"

if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: installing the package needs root; lintian and the contents passed"
  exit 0
fi
dir=/var/games/polkano
file=$dir/70518.rnk
# One run at a time on a machine, and never over a game someone installed.
exec 9>/tmp/polkano-package-check.lock
flock 9
if dpkg-query -W -f='${db:Status-Status}' polkano 2>/dev/null | grep -qv '^not-installed$' ||
   [ -e "$dir" ]; then
  echo "skipped: polkano or $dir is already on this machine; the check would replace it"
  exit 0
fi
installed_here=1

# mode owner:group and a file's size, or "missing".
described() {
  if [ -d "$1" ]; then stat -c '%a %U:%G' "$1"; else stat -c '%a %U:%G %s' "$1" 2>/dev/null || echo missing; fi
}
expect() {  # what, got, expected
  [ "$2" = "$3" ] || fail "$1: $2, expected $3"
  echo "package:   $1: $2"
}
as_player() {  # groups (comma-separated, may be empty), command...
  local groups=(--clear-groups)
  [ -z "$1" ] || groups=(--groups="$1")
  shift
  setpriv --reuid=nobody --regid=nogroup "${groups[@]}" "$@"
}

echo "package: dpkg --install $(basename "$deb")"
dpkg --install "$deb" >/dev/null || fail "dpkg --install failed"
expect "$dir" "$(described "$dir")" "755 root:root"
expect "$file" "$(described "$file")" "664 root:games 0"
grep -qaF "$dir" /usr/games/polkano || fail "the installed game does not know $dir"

# The installed game's window against its launcher entry.
Xvfb -displayfd 8 -screen 0 1280x1024x24 -nolisten tcp 8>"$tmp/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || fail "Xvfb did not start"
display=:$(cat "$tmp/display")
mkdir "$tmp/home"
HOME=$tmp/home DISPLAY=$display QT_QPA_PLATFORM=xcb /usr/games/polkano >/dev/null 2>&1 &
game_pid=$!
class=
for _ in $(seq 100); do
  for window in $(DISPLAY=$display xwininfo -root -children 2>/dev/null | awk '/^ +0x/ {print $1}'); do
    class=$(DISPLAY=$display xprop -id "$window" WM_CLASS 2>/dev/null |
      sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
    [ -n "$class" ] && break 2
  done
  sleep 0.1
done
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=
kill "$xvfb_pid"
xvfb_pid=
entry=$(sed -n 's/^StartupWMClass=//p' /usr/share/applications/org.polkano.Polkano.desktop)
expect "the window's WM_CLASS class, in the launcher entry" "$class" "$entry"

head -c 900 /dev/urandom >"$tmp/records"
as_player games dd of="$file" conv=notrunc status=none <"$tmp/records" ||
  fail "a member of games could not write $file"
as_player "" dd if=/dev/zero of="$file" bs=1 count=1 conv=notrunc status=none 2>/dev/null &&
  fail "a player outside games could write $file"
cmp -s "$tmp/records" "$file" || fail "$file does not hold what the member wrote"
expect "written by a member of games" "$(described "$file")" "664 root:games 900"

echo "package: dpkg --install $(basename "$next")   (the upgrade)"
dpkg --install "$next" >/dev/null || fail "the upgrade failed"
cmp -s "$tmp/records" "$file" || fail "the upgrade changed $file"
expect "after the upgrade" "$(dpkg-query -W -f='${Version}' polkano) $(described "$file")" \
  "1.0.1 664 root:games 900"

echo "package: dpkg --remove polkano"
dpkg --remove polkano >/dev/null || fail "dpkg --remove failed"
cmp -s "$tmp/records" "$file" || fail "the removal changed $file"
expect "after the removal" "$(described /usr/games/polkano) $(described "$file")" \
  "missing 664 root:games 900"

echo "package: dpkg --purge polkano"
dpkg --purge polkano >/dev/null || fail "dpkg --purge failed"
expect "after the purge" "$(described "$dir")" "missing"
echo "package: the records made, kept over an upgrade and a removal, gone with the purge"
