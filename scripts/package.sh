#!/usr/bin/env bash
# Builds the Debian package as Debian builds its own: with the hardening
# flags of dpkg-buildflags (all of them, bindnow and PIE included), without
# the tests, and with the class's record file in /var/games/polkano.
# Usage: scripts/package.sh [BUILD_DIR [VERSION]]
#   BUILD_DIR defaults to build/package; VERSION overrides the project's
#   (the package check builds a later one to upgrade to).
# Prints the path of the .deb.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/package}
version=${2:-}
scripts/deps.sh package >&2

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# CMake's build type adds no flags of its own: Debian's decide, as for its packages.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF \
  -DPOLKANO_SHARED_RECORD_DIR=/var/games/polkano \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >&2
cmake --build "$build" -j"$(nproc)" >&2
rm -f "$build"/polkano_*.deb
(cd "$build" && cpack -G DEB ${version:+-R "$version"}) >&2
ls "$(cd "$build" && pwd)"/polkano_*.deb
