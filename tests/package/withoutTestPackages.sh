#!/usr/bin/env bash
# Builds the game as the play command and the Debian package do
# (-DBUILD_TESTING=OFF) with GoogleTest and Google Benchmark out of reach:
# in a private mount namespace an empty folder or file is mounted over each
# of their headers, CMake packages, pkg-config files, sources and libraries,
# so that whatever still needed one would fail. Nothing outside this process
# sees the mounts, and they go with it. The configure and the build must
# also print no warning.
# Usage: tests/package/withoutTestPackages.sh [BUILD_DIR]   (build/without-tests)
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$self")/../.."
build=${1:-build/without-tests}

if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: hiding the test packages needs root (a private mount namespace)"
  exit 0
fi
if [ -z "${POLKANO_TEST_PACKAGES_HIDDEN:-}" ]; then
  POLKANO_TEST_PACKAGES_HIDDEN=1 exec unshare --mount --propagation private "$self" "$@"
fi

# What the test packages installed, each folder or file named after them.
hide=$(mktemp -d)
trap 'rm -rf "$hide"' EXIT
mkdir "$hide/folder"
: >"$hide/file"
mapfile -t packages < <(dpkg-query -W -f '${Package} ${Status}\n' 'libgtest*' 'libgmock*' \
  'googletest*' 'libbenchmark*' 2>/dev/null | awk '$NF == "installed" {print $1}')
[ ${#packages[@]} -gt 0 ] || { echo "without-tests: no test package installed to hide" >&2; exit 1; }
mapfile -t paths < <(dpkg -L "${packages[@]}" | awk -F/ '{
  for (i = 2; i <= NF; i++) if (tolower($i) ~ /gtest|gmock|googletest|benchmark/) {
    p = ""; for (j = 2; j <= i; j++) p = p "/" $j; print p; next } }' | sort -u)
hidden=()
for path in "${paths[@]}"; do
  # Below a folder already hidden there is nothing left to hide.
  for done_path in "${hidden[@]}"; do [[ $path == "$done_path"/* ]] && continue 2; done
  # A link leads to one of the others, which is hidden in its own place.
  [ -e "$path" ] && [ ! -L "$path" ] || continue
  if [ -d "$path" ]; then mount --bind "$hide/folder" "$path"; else mount --bind "$hide/file" "$path"; fi
  hidden+=("$path")
done
for path in "${hidden[@]}"; do
  if [ -s "$path" ] && [ ! -d "$path" ] || [ -d "$path" ] && [ -n "$(ls -A "$path")" ]; then
    echo "without-tests: $path is still visible" >&2
    exit 1
  fi
done
echo "without-tests: ${#hidden[@]} paths of ${packages[*]} hidden"

rm -rf "$build"
status=0
log=$( { cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF &&
         cmake --build "$build" -j"$(nproc)" --target polkano; } 2>&1) || status=$?
if [ "$status" -ne 0 ]; then
  echo "$log" | tail -n 30
  echo "without-tests: the game did not build without the test packages (exit $status)" >&2
  exit 1
fi
if grep -i 'warning' <<<"$log"; then
  echo "without-tests: the build printed warnings" >&2
  exit 1
fi
echo "without-tests: the game builds without the test packages, with no warning"
