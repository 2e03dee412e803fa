#!/usr/bin/env bash
# The Windows zip as shipped: a notice in licences/ for every library found
# inside its binaries, the application manifest read back from polkano.exe,
# and readme.txt (tests/wine/zipCheck.py). Builds the zip first.
# Prints "skipped:" and exits 0 where the Windows build cannot be set up.
set -euo pipefail
cd "$(dirname "$0")/../.."
if ! scripts/deps.sh windows python3-pefile; then
  echo "skipped: the packages of the zip check cannot be installed here"
  exit 0
fi
# shellcheck source=buildOrSkip.sh
source tests/wine/buildOrSkip.sh
windows_build_or_skip zip
# Debian's Python, which has python3-pefile.
/usr/bin/python3 tests/wine/zipCheck.py build/windows/polkano-windows-x64.zip
