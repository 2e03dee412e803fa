# Sourced: windows_build_or_skip STEP runs scripts/windows.sh STEP (build or
# zip) and then its qt step, leaving the Windows Qt's prefix in qt_prefix.
# Where the Windows build cannot be set up here (exit 3) it says so as a
# skip and ends the calling script; any other failure ends it with that code.
windows_build_or_skip() {
  local status=0
  scripts/windows.sh "$1" || status=$?
  if [ "$status" -eq 3 ]; then
    echo "skipped: the Windows build cannot be set up here (see above)"
    exit 0
  fi
  [ "$status" -eq 0 ] || exit "$status"
  qt_prefix=$(scripts/windows.sh qt | tail -n 1)
}
