#!/usr/bin/env bash
# The web game in Debian's Chromium, headless, driven by Playwright: builds
# build/web (scripts/web.sh), installs the pinned test packages of
# web/package-lock.json, and runs tests/web/game.test.mjs against the folder
# served on 127.0.0.1. Leaves screenshots in build/web-test/. Where Chromium
# or the test packages cannot be installed it prints "skipped:" and exits 0.
set -euo pipefail
cd "$(dirname "$0")/../.."

if ! scripts/deps.sh web-test; then
  echo "skipped: Chromium and the web build's tools are not installed"
  exit 0
fi
[ -x /usr/bin/chromium ] || { echo "skipped: no /usr/bin/chromium"; exit 0; }
scripts/web.sh
if ! (cd web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error); then
  echo "skipped: the test packages (playwright-core, axe-core) could not be installed"
  exit 0
fi
# Each test has its own limits of seconds; this only ends a run that hangs.
timeout "${WEB_TIMEOUT:-300}" node --test --test-reporter=spec tests/web/game.test.mjs
