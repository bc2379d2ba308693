#!/bin/sh
# npm_install.sh SOURCE_DIR NODE_DIR: the packages of SOURCE_DIR/package-lock.json installed in
# NODE_DIR/node_modules, exactly as locked (npm ci), unless the same lock is installed there already.
# Exits 77 (skipped) without npm.
set -eu
src=$1
dir=$2
command -v npm >/dev/null || { echo "SKIPPED: no npm (apt-get install npm)"; exit 77; }
mkdir -p "$dir"
if [ -d "$dir/node_modules" ] && cmp -s "$src/package-lock.json" "$dir/package-lock.json"; then
  echo "installed already"
  exit 0
fi
cp "$src/package.json" "$src/package-lock.json" "$dir/"
cd "$dir"
npm ci --no-audit --no-fund --loglevel=error
echo "installed into $dir/node_modules"
