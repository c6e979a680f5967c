#!/usr/bin/env bash
# The dashboard's browser test: installs puppeteer-core (package-lock.json) into the build
# folder, not the source tree, then drives Debian's chromium. Usage: run.sh BUILD_DIR CLASS_BINARY
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work="$1/class-browser"
mkdir -p "$work"
cp "$here/package.json" "$here/package-lock.json" "$here/dashboard_test.mjs" "$work/"
if [ ! -f "$work/node_modules/puppeteer-core/package.json" ]; then
  (cd "$work" && npm ci --no-audit --no-fund --loglevel=error)
fi
cd "$work"
exec node dashboard_test.mjs "$2" "$work/shots"
