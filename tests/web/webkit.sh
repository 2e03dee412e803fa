#!/usr/bin/env bash
# The web game in WebKit: Debian's WebKitGTK (MiniBrowser under Xvfb) driven
# through its WebDriver, WebKitWebDriver, on 127.0.0.1; tests/web/webkit.test.mjs.
# Expects build/web (tests/web/run.sh builds it). Where WebKit cannot be
# installed it prints "skipped:" and exits 0.
set -euo pipefail
cd "$(dirname "$0")/../.."

if ! scripts/deps.sh web-webkit; then
  echo "skipped: WebKitGTK's WebDriver and Xvfb are not installed"
  exit 0
fi
[ -f build/web/index.html ] || scripts/web.sh
[ -d web/node_modules/playwright-core ] || (cd web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)

display=:$((200 + RANDOM % 100))
port=$((20000 + RANDOM % 20000))
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
DISPLAY=$display WebKitWebDriver --port="$port" >build/webkit-driver.log 2>&1 &
driver=$!
trap 'kill $driver $xvfb 2>/dev/null; wait $driver $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  curl -sf "http://127.0.0.1:$port/status" >/dev/null 2>&1 && break
  sleep 0.1
done
browser=$(ls /usr/lib/*/webkit2gtk-4.1/MiniBrowser 2>/dev/null | head -n 1)
[ -n "$browser" ] || { echo "skipped: no MiniBrowser of WebKitGTK"; exit 0; }
WEBKIT_DRIVER=http://127.0.0.1:$port WEBKIT_BROWSER=$browser timeout "${WEB_TIMEOUT:-300}" \
  node --test --test-reporter=spec tests/web/webkit.test.mjs
