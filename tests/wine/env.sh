# Sourced: a fresh wine prefix of its own for the Windows build, and the
# places of the Windows Qt and the MinGW runtime for its programs.
# Needs qt_prefix set; sets wine, and wine_stop to end the prefix's wineserver.
wine=/usr/lib/wine/wine64
export WINEPREFIX
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/polkano-wine.XXXXXX")
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine_stop() {
  WINEPREFIX=$WINEPREFIX /usr/lib/wine/wineserver64 -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
"$wine" wineboot -i >/dev/null 2>&1
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
# The offscreen platform of the window tests reads fonts from files: the
# host's gothic, which the Linux build uses too.
export WINEQT_QPA_FONTDIR
WINEQT_QPA_FONTDIR=$("$wine" winepath -w /usr/share/fonts/opentype/ipafont-gothic)
export WINEPATH
WINEPATH="$("$wine" winepath -w "$qt_prefix/bin");$("$wine" winepath -w "$gcc_dir");$("$wine" winepath -w /usr/x86_64-w64-mingw32/lib)"
