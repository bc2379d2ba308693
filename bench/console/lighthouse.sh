#!/bin/sh
# lighthouse.sh BUILD_DIR [desktop|mobile]: Lighthouse's scores of the operator's console (the
# overview page), with the npm packages of this folder's package-lock.json installed into
# BUILD_DIR/bench/console/node first (once per change of the lock).
#   bench/console/lighthouse.sh build/dev
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
node_dir="$build/bench/console/node"
sh "$here/../../tests/console/npm_install.sh" "$here" "$node_dir" >/dev/null
NODE_PATH="$node_dir/node_modules" exec node "$here/lighthouse.js" "$build/server/homerig-server" "${2:-desktop}"
