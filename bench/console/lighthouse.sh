#!/bin/sh
# lighthouse.sh BUILD_DIR [desktop|mobile]: Lighthouse's scores of the operator's console (the
# overview page). The npm packages of this folder's package-lock.json (lighthouse, and the
# puppeteer-core the browser tests' harness drives Chromium with) go into
# BUILD_DIR/bench/console/node first, once per change of the lock (npm ci; never committed).
#   bench/console/lighthouse.sh build/dev
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
node_dir="$build/bench/console/node"
mkdir -p "$node_dir"
if ! [ -d "$node_dir/node_modules" ] || ! cmp -s "$here/package-lock.json" "$node_dir/package-lock.json"; then
  cp "$here/package.json" "$here/package-lock.json" "$node_dir/"
  (cd "$node_dir" && npm ci --no-audit --no-fund --loglevel=error)
fi
HOMERIG_SERVER="$build/server/homerig-server" HOMERIG_WEB_NODE_MODULES="$node_dir/node_modules" \
  exec node "$here/lighthouse.mjs" "${2:-desktop}"
