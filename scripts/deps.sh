#!/usr/bin/env bash
# Installs the Debian packages a command needs when any of them is missing.
# Usage: scripts/deps.sh play|test|bench|fuzz|windows|wasm|web|web-test|web-webkit|package [package ...]
#        scripts/deps.sh PACKAGE ...   (the build's packages and the ones named)
# As root it installs them; otherwise it prints the command to run. The
# optional packages of a command are installed when possible and otherwise
# only noted: what uses them is skipped without them.
set -euo pipefail

# ICU converts the record file's names (code page 932) on Linux.
build=(cmake g++ libicu-dev qt6-base-dev qt6-qpa-plugins qt6-translations-l10n fonts-ipafont-gothic)
optional=()
case "${1:-}" in
  play) shift; required=("${build[@]}") ;;
  # The test build compiles the benchmarks too, so that they keep building;
  # the validators of the launcher entry and the metadata run when present.
  # lintian checks the Debian package the test command builds, dpkg-dev
  # builds it, and the installed game's window is looked at under Xvfb; a
  # second Japanese face shows that the texts fit in a face other than the design's,
  # and a Latin face alone stands for a system with no Japanese face.
  test) shift; required=("${build[@]}" libgtest-dev libbenchmark-dev dpkg-dev lintian xvfb x11-utils
                         fonts-vlgothic fonts-dejavu-core)
        optional=(appstream desktop-file-utils) ;;
  # The Debian package: Debian's build flags and its shared-library dependencies.
  package) shift; required=("${build[@]}" dpkg-dev) ;;
  bench) shift; required=("${build[@]}" libgtest-dev libbenchmark-dev xvfb xdotool) ;;
  fuzz) shift; required=(cmake clang libclang-rt-dev libicu-dev qt6-base-dev) ;;
  # The Windows build: MinGW-w64, the source of Qt and its notices, the zip and
  # wine to test.
  windows) shift; required=("${build[@]}" g++-mingw-w64-x86-64-posix ninja-build python3
                            dpkg-dev xz-utils zip wine64) ;;
  # The core as WebAssembly: Debian's emscripten (with its LLVM, binaryen and
  # node), GoogleTest's sources to build for it, and a native build (with
  # ICU for the record bytes) to compare with.
  wasm) shift; required=(cmake g++ libicu-dev emscripten libgtest-dev) ;;
  # The game for the browser: the core with emscripten, the page with tsc
  # and esbuild; its tests drive Chromium.
  web) shift; required=(cmake emscripten node-typescript esbuild) ;;
  web-test) shift; required=(cmake emscripten node-typescript esbuild chromium) ;;
  web-webkit) shift; required=(webkit2gtk-driver xvfb curl) ;;
  *) required=("${build[@]}") ;;
esac
required+=("$@")

missing() {
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}
mapfile -t missing_required < <(missing "${required[@]}")
mapfile -t missing_optional < <(missing "${optional[@]}")
[ ${#missing_required[@]} -eq 0 ] && [ ${#missing_optional[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  if [ ${#missing_optional[@]} -gt 0 ]; then
    echo "Optional packages missing (their checks are skipped): ${missing_optional[*]}" >&2
  fi
  [ ${#missing_required[@]} -eq 0 ] && exit 0
  echo "Missing packages: ${missing_required[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing_required[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
# Another install running at the same moment holds dpkg's lock: wait for it.
apt_get() { apt-get -o DPkg::Lock::Timeout=600 "$@"; }
apt_get update -qq
if [ ${#missing_required[@]} -gt 0 ]; then
  echo "Installing: ${missing_required[*]}"
  apt_get install -y -qq --no-install-recommends "${missing_required[@]}"
fi
if [ ${#missing_optional[@]} -gt 0 ]; then
  echo "Installing (optional): ${missing_optional[*]}"
  apt_get install -y -qq --no-install-recommends "${missing_optional[@]}" ||
    echo "Optional packages not installed (their checks are skipped): ${missing_optional[*]}" >&2
fi
