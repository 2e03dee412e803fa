#!/usr/bin/env bash
# Builds the game for 64-bit Windows on Debian 12 and packs it as a zip that a
# school unpacks into any folder.
#
# Usage: scripts/windows.sh [zip|build|qt]
#   zip    (default) everything below, then build/windows/polkano-windows-x64.zip
#   build  Qt (cached) and the game with its tests in build/windows/game
#   qt     only the Windows Qt; prints its prefix on the last line
#
# Qt for Windows is cross-built once from Debian's own source package of the
# host's Qt version (the host's moc, rcc and uic are used, so the versions must
# match) and its installed result is cached under ~/.cache/polkano/, keyed by
# the source package's version, the configure options and the toolchain; the
# build tree is removed after.
# POLKANO_CACHE moves the cache; POLKANO_JOBS sets the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
what=${1:-zip}
case "$what" in zip|build|qt) ;; *) echo "usage: $0 [zip|build|qt]" >&2; exit 2 ;; esac

jobs=${POLKANO_JOBS:-$(nproc)}
cache=${POLKANO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/polkano}
out=$root/build/windows
toolchain=$root/cmake/mingw-w64-x86_64.cmake

# Exit status 3: this machine lacks what the build needs and cannot get it:
# this user may not install it (the command to run is printed), or the
# archive cannot be reached.
scripts/deps.sh windows || exit 3

# The Qt the host builds with; its upstream version is the one cross-built.
qt_deb_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qt_version=${qt_deb_version%%+*}
qt_version=${qt_version#*:}

# Only what the game and its tests use: Core, Gui, Widgets, Test and the
# windows and offscreen platform plugins. Direct2D needs DirectWrite 3 off
# too or the windows plugin does not link; Debian's tarball has no wintab, so
# tablet events are off. The third-party libraries come from the tarball.
qt_options=(
  -release -shared -opensource -confirm-license
  -xplatform win32-g++ -qt-host-path /usr
  -nomake examples -nomake tests
  -no-dbus -no-opengl -no-feature-vulkan -no-icu
  -no-feature-network -no-feature-sql -no-feature-xml -no-feature-concurrent
  -no-feature-printsupport -no-feature-direct2d -no-feature-directwrite3
  -no-feature-tabletevent
  -qt-zlib -qt-pcre -qt-harfbuzz -qt-libpng -qt-libjpeg -qt-freetype
  -qt-doubleconversion
)
# Debian's revision of the source is in the key: its patches change the build.
qt_key=$(printf '%s\n' "$qt_deb_version" "${qt_options[@]}" "$(cat "$toolchain")" | sha256sum | cut -c1-12)
qt_prefix=$cache/qt-$qt_version-win64-$qt_key

# Adds a bookworm deb-src entry when apt knows no source of qt6-base.
ensure_deb_src() {
  if apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Package: qt6-base'; then
    return
  fi
  local list=/etc/apt/sources.list.d/polkano-deb-src.sources
  if [ "$(id -u)" -ne 0 ]; then
    echo "apt knows no source package of qt6-base. As root, add $list:" >&2
    printf '  %s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' \
      'Suites: bookworm' 'Components: main' \
      'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' >&2
    echo "then run apt-get update." >&2
    exit 3
  fi
  printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' \
    'Suites: bookworm' 'Components: main' \
    'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' >"$list"
  apt-get -o DPkg::Lock::Timeout=600 update -qq || exit 3
}

# Unpacks Debian's patched source of the same version as the host's Qt into
# the folder $1 and prints the tree's path.
fetch_qt_source() {
  ensure_deb_src >&2
  if ! (cd "$1" && { apt-get source -qq qt6-base="$qt_deb_version" ||
                      apt-get source -qq qt6-base; }) >&2; then
    echo "The source package qt6-base could not be fetched (see above)." >&2
    exit 3
  fi
  local src
  src=$(find "$1" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
  [ -n "$src" ] || { echo "apt-get source gave no qt6-base tree" >&2; exit 1; }
  echo "$src"
}

# The notice of each third-party part of the Qt source $1, kept in the cache.
gather_qt_notices() {
  rm -rf "$qt_prefix/notices.new"
  python3 scripts/qtNotices.py "$1" "$qt_prefix/notices.new"
  mv "$qt_prefix/notices.new" "$qt_prefix/notices"
}

build_qt() {
  if [ -f "$qt_prefix/.complete" ]; then
    return
  fi
  echo "Building Qt $qt_version for Windows once (cached in $qt_prefix)"
  local work=$cache/work-$qt_key
  rm -rf "$work" "$qt_prefix"
  mkdir -p "$work"
  local src
  src=$(fetch_qt_source "$work")
  mkdir -p "$work/build"
  (cd "$work/build" &&
    "$src/configure" -prefix "$qt_prefix" "${qt_options[@]}" -- \
      -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake &&
    cmake --build . --parallel "$jobs" &&
    cmake --install .)
  # Where the source came from, for the licence note in the zip.
  cp "$src/LICENSES/LGPL-3.0-only.txt" "$qt_prefix/LICENSE.LGPL3" 2>/dev/null ||
    cp "$src/LICENSE.LGPL3" "$qt_prefix/LICENSE.LGPL3"
  cp "$src/LICENSES/GPL-3.0-only.txt" "$qt_prefix/LICENSE.GPL3" 2>/dev/null ||
    cp "$src/LICENSE.GPL3" "$qt_prefix/LICENSE.GPL3" 2>/dev/null || true
  gather_qt_notices "$src"
  echo "qt6-base $qt_deb_version" >"$qt_prefix/SOURCE"
  touch "$qt_prefix/.complete"
  rm -rf "$work"
}

# A cache built before the notices were kept gets them from the same source
# package, fetched again; only the notices are kept, Qt is not rebuilt.
ensure_qt_notices() {
  [ ! -d "$qt_prefix/notices" ] || return 0
  echo "Gathering the notices of Qt's third-party parts into $qt_prefix"
  local work=$cache/notices-$qt_key
  rm -rf "$work"
  mkdir -p "$work"
  local src
  src=$(fetch_qt_source "$work")
  gather_qt_notices "$src"
  rm -rf "$work"
}

# The game and its tests, in Release as shipped. The tests run under wine
# (tests/wine/run.sh), which CMake is told of as the way to run them.
build_game() {
  local dir=$out/game
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$qt_prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/lib/wine/wine64 -DBUILD_BENCHMARKS=OFF \
    -DWARNINGS_AS_ERRORS=ON
  cmake --build "$dir" --parallel "$jobs"
}

# The MinGW runtime the program and Qt's libraries need.
runtime_dlls() {
  local gcc_dir
  gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
  printf '%s\n' "$gcc_dir/libstdc++-6.dll" "$gcc_dir/libgcc_s_seh-1.dll" \
    /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll
}

# Qt's third-party parts that are in none of the shipped files: other
# platforms and modules, features configured off, Qt Test, the JPEG plugin.
qt_parts_not_shipped=(
  android-gradle-wrapper android-native-style cocoa-platform-plugin qeventdispatcher_cf
  forkfd xcb-xinput vera_font dejayvu pixman libdbus-1-headers psl libpsl libjpeg
  VulkanMemoryAllocator vulkan-xml-spec valgrind cycle linuxperf
)

# The Debian package that installed the file $1.
package_of() { dpkg -S "$1" | cut -d: -f1; }

# "package version" of the Debian source package that built the binary
# package holding the file $1.
source_of() { dpkg-query -W -f='${source:Package} ${source:Version}' "$(package_of "$1")"; }

# The source packages whose code that binary package holds (Debian's
# Built-Using), as "package=version" words.
built_from() {
  dpkg-query -W -f='${Built-Using}' "$(package_of "$1")" | sed 's/ (= /=/g; s/)//g; s/,//g'
}

# The sources of the GCC runtime, for readme.txt: "gcc-mingw-w64 25.2 (gcc-12 12.2.0-...)".
gcc_sources() {
  local gcc_dll
  gcc_dll=$(runtime_dlls | head -n 1)
  echo "$(source_of "$gcc_dll") ($(built_from "$gcc_dll" | tr '=' ' '))"
}

# The terms of the MinGW runtime as texts: the GPL 3 and the GCC Runtime
# Library Exception beside the runtime's copyright files, and where the
# source of each DLL comes from.
runtime_notices() {
  local licences=$1 gcc_copyright gcc_dll pthread_dll
  gcc_dll=$(runtime_dlls | head -n 1)
  pthread_dll=$(runtime_dlls | tail -n 1)
  gcc_copyright=/usr/share/doc/$(package_of "$gcc_dll")/copyright
  cp /usr/share/common-licenses/GPL-3 "$licences/GPL-3.0.txt"
  sed -n '/^GCC RUNTIME LIBRARY EXCEPTION$/,/requirements of the license of GCC\.$/p' \
    "$gcc_copyright" >"$licences/GCC-Runtime-Library-Exception-3.1.txt"
  grep -q 'No Weakening of GCC Copyleft' "$licences/GCC-Runtime-Library-Exception-3.1.txt" ||
    { echo "no GCC Runtime Library Exception in $gcc_copyright" >&2; exit 1; }
  { echo "libstdc++-6.dll and libgcc_s_seh-1.dll are the runtime of GCC, under the GNU"
    echo "General Public License version 3 (GPL-3.0.txt) with the GCC Runtime Library"
    echo "Exception version 3.1 (GCC-Runtime-Library-Exception-3.1.txt). Their source is"
    echo "Debian 12's source package $(source_of "$gcc_dll") with the GCC source it"
    echo "builds from:"
    echo "  apt-get source $(source_of "$gcc_dll" | tr ' ' '=') $(built_from "$gcc_dll")"
    echo "  https://sources.debian.org/src/$(source_of "$gcc_dll" | tr ' ' '/')/"
    echo "Files named /usr/share/common-licenses/GPL-3 below are GPL-3.0.txt here."
    echo
    cat "$gcc_copyright"; } >"$licences/GCC-runtime.txt"
  { echo "libwinpthread-1.dll is winpthreads of MinGW-w64 (its terms: Files:"
    echo "mingw-w64-libraries/winpthreads below). Its source is Debian 12's source"
    echo "package $(source_of "$pthread_dll"):"
    echo "  apt-get source $(source_of "$pthread_dll" | tr ' ' '=')"
    echo "  https://sources.debian.org/src/$(source_of "$pthread_dll" | tr ' ' '/')/"
    echo
    cat "/usr/share/doc/$(package_of "$pthread_dll")/copyright"; } \
    >"$licences/MinGW-w64-runtime.txt"
}

# The folder a school unpacks: the program, Qt as replaceable libraries
# beside it, the platform and style plugins, the runtime, the licences.
pack_zip() {
  local stage=$out/stage/polkano zip=$out/polkano-windows-x64.zip
  rm -rf "$out/stage" "$zip"
  mkdir -p "$stage/platforms" "$stage/styles" "$stage/licences/Qt-third-party"
  cp "$out/game/polkano.exe" "$stage/"
  cp "$qt_prefix"/bin/Qt6{Core,Gui,Widgets}.dll "$stage/"
  cp "$qt_prefix/plugins/platforms/qwindows.dll" "$stage/platforms/"
  cp "$qt_prefix/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
  runtime_dlls | xargs cp -t "$stage/"
  x86_64-w64-mingw32-strip --strip-unneeded "$stage"/*.exe "$stage"/*.dll "$stage"/*/*.dll
  cp "$qt_prefix/LICENSE.LGPL3" "$stage/licences/Qt-LGPL-3.0.txt"
  [ ! -f "$qt_prefix/LICENSE.GPL3" ] || cp "$qt_prefix/LICENSE.GPL3" "$stage/licences/Qt-GPL-3.0.txt"
  cp "$qt_prefix"/notices/*.txt "$stage/licences/Qt-third-party/"
  (cd "$stage/licences/Qt-third-party" && rm -f "${qt_parts_not_shipped[@]/%/.txt}")
  runtime_notices "$stage/licences"
  { printf "\357\273\277"
    sed -e "s/@QT_SOURCE@/$(cat "$qt_prefix/SOURCE")/" \
        -e "s/@GCC_SOURCE@/$(gcc_sources)/" \
        -e "s/@MINGW_SOURCE@/$(source_of "$(runtime_dlls | tail -n 1)")/" data/windows/readme.txt; } |
    sed 's/$/\r/' >"$stage/readme.txt"
  (cd "$out/stage" && zip -q -9 -r -X "$zip" polkano)
  echo "$zip ($(du -k "$zip" | cut -f1) KiB)"
}

build_qt
ensure_qt_notices
if [ "$what" = qt ]; then
  echo "$qt_prefix"
  exit 0
fi
build_game
[ "$what" = build ] && exit 0
pack_zip
