#!/usr/bin/env bash
# Builds the Debian package from a configured build directory and checks it as
# the archive would: lintian finds no error and no warning, and the package
# holds the game in /usr/games with its manual page.
# Usage: tests/package/check.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)

cmake --build "$build" -j"$(nproc)" --target polkano compressed_docs >/dev/null
rm -f "$build"/polkano_*.deb
(cd "$build" && cpack -G DEB >/dev/null 2>&1) || { echo "package: cpack failed" >&2; exit 1; }
deb=$(ls "$build"/polkano_*.deb)

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/games/polkano ./usr/share/man/man6/polkano.6.gz \
            ./usr/share/doc/polkano/copyright ./usr/share/doc/polkano/changelog.gz; do
  if ! grep -qxF "$path" <<<"$contents"; then
    echo "package: $path missing from $(basename "$deb")" >&2
    exit 1
  fi
done
status=0
report=$(lintian --fail-on error,warning "$deb" 2>&1) || status=$?
# Its note that it runs as root is not about the package.
grep -v 'running with root privileges' <<<"$report" || true
if [ "$status" -ne 0 ]; then
  echo "package: lintian failed (exit $status)" >&2
  exit 1
fi
echo "package: $(basename "$deb") passes lintian; game and manual page in place"
