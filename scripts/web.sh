#!/usr/bin/env bash
# Builds the game for the browser into build/web/: a static folder, every
# address in it relative, so that it can be served from any path of any web
# server. The core (core/game/, core/catalogue/ and the binding in web/) is compiled
# with Debian's emscripten into one .wasm and its ES module glue; the page's
# TypeScript is type-checked with Debian's tsc and bundled with Debian's
# esbuild. Usage: scripts/web.sh [out-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh web

out=${1:-build/web}
core=build/web-core
# Debian's emscripten finds its JavaScript tools (acorn) there with any node.
export NODE_PATH=/usr/share/nodejs

emcmake cmake -S web -B "$core" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$core" -j"${POLKANO_JOBS:-8}"

tsc -p web/tsconfig.json
tsc -p web/tsconfig.sw.json

rm -rf "$out"
mkdir -p "$out"
esbuild web/src/main.ts --bundle --format=esm --target=es2020 --minify \
  --external:./polkano-core.js --outfile="$out/app.js" --log-level=warning
cp web/index.html web/style.css web/manifest.webmanifest "$core/polkano-core.js" \
  "$core/polkano-core.wasm" data/icons/polkano.svg "$out/"
# The icons an installed app takes (ChromeOS: 192, 512 and a maskable 512; an
# iPad's home screen: 180), fetched only when the game is installed.
install_icons=(polkano-192.png polkano-512.png polkano-maskable-512.png polkano-180.png)
for icon in "${install_icons[@]}"; do cp "data/icons/$icon" "$out/"; done

# The service worker caches exactly these files under the digest of their
# contents, so each build is one version that replaces the last whole.
files=(index.html app.js style.css manifest.webmanifest polkano-core.js polkano-core.wasm polkano.svg)
version=$(cd "$out" && cat "${files[@]}" | sha256sum | cut -c1-16)
list=$(printf '"%s",' ./ "${files[@]}")
esbuild web/src/sw.ts --bundle --format=iife --target=es2020 --minify \
  --define:BUILD_VERSION="\"$version\"" --define:BUILD_FILES="[${list%,}]" \
  --outfile="$out/sw.js" --log-level=warning

echo "built $out (version $version)"
(cd "$out" && for f in "${files[@]}" sw.js "${install_icons[@]}"; do
  printf '  %-22s %7d bytes, %6d gzip\n' "$f" "$(wc -c <"$f")" "$(gzip -9c "$f" | wc -c)"
done)
