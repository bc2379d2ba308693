#!/usr/bin/env bash
# Lighthouse 12.2.3 (npm) on the browser game with the installed Chromium, on its phone preset
# (Lighthouse's default: a mid-range phone, throttled): the Performance, Accessibility and Best
# Practices scores. The server serves build/web/site on a free loopback port for the run.
#   bench/web/lighthouse.sh [BUILD_DIR] [SITE_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/dev}
site=${2:-$root/build/web/site}
node_dir=$build/web-bench-node
if [ ! -x "$node_dir/node_modules/.bin/lighthouse" ]; then
  mkdir -p "$node_dir"
  cp "$root/bench/web/package.json" "$root/bench/web/package-lock.json" "$node_dir/"
  npm ci --prefix "$node_dir" --no-audit --no-fund --loglevel=error
fi
chrome=${HOMERIG_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
[ -n "$chrome" ] || { echo "no Chromium on PATH (HOMERIG_CHROMIUM names one)" >&2; exit 1; }

work=$(mktemp -d)
trap 'kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT
"$build/server/homerig-server" serve --listen 127.0.0.1:0 --db "sqlite:$work/server.db" --init \
  --web-root "$site" >"$work/out" 2>"$work/err" &
pid=$!
for _ in $(seq 100); do
  address=$(sed -n 's/^listening on \(.*\)$/\1/p' "$work/out" | head -1)
  [ -n "$address" ] && break
  sleep 0.1
done
flags="--headless --use-gl=angle --use-angle=swiftshader --enable-unsafe-swiftshader --no-first-run"
flags+=" --disable-background-networking --disable-component-update --disable-sync"
[ "$(id -u)" -eq 0 ] && flags+=" --no-sandbox"
CHROME_PATH=$chrome "$node_dir/node_modules/.bin/lighthouse" "http://$address/" \
  --chrome-flags="$flags --user-data-dir=$work/profile" --output=json --output-path="$work/report.json" \
  --only-categories=performance,accessibility,best-practices --quiet
cp "$work/report.json" "${HOMERIG_LIGHTHOUSE_REPORT:-/dev/null}" 2>/dev/null || true
node -e '
  const r = require(process.argv[1]);
  for (const c of Object.values(r.categories)) console.log(`lighthouse ${c.title}: ${Math.round(c.score * 100)}`);
  for (const id of ["first-contentful-paint", "largest-contentful-paint", "total-blocking-time", "speed-index"])
    console.log(`  ${r.audits[id].title}: ${r.audits[id].displayValue}`);
' "$work/report.json"
