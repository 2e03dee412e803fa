#!/usr/bin/env bash
# The web game's figures in headless Chromium: bytes of a first visit, time
# to a game that can be dealt against a minimal page, a press to the next
# paint. Usage: bench/web.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh web-test
scripts/web.sh >/dev/null
(cd web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
node bench/web/bench.mjs "${1:-15}"
