#!/usr/bin/env bash
# Serves the browser game: homerig-server with the site at its root, on loopback by default, and
# prints the address to open. For a phone on the same network, let it listen there:
#   HOMERIG_PLAY_LISTEN=0.0.0.0:8080 ./dev play --web
# and open http://THIS-MACHINE'S-ADDRESS:8080/ on the phone. Ctrl+C stops the server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/dev}
site=${2:-$root/build/web/site}
server=$build/server/homerig-server
data=${XDG_DATA_HOME:-$HOME/.local/share}/homerig
mkdir -p "$data"
[ -x "$server" ] || { echo "no server at $server: build it first (./dev play --web does)" >&2; exit 1; }
[ -f "$site/index.html" ] || { echo "no site in $site: ./dev web builds it" >&2; exit 1; }

log=$data/server-web.log
listen=${HOMERIG_PLAY_LISTEN:-127.0.0.1:0}
"$server" serve --listen "$listen" --db "sqlite:$data/server.sqlite" --init --web-root "$site" \
  >"$log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true; wait $pid 2>/dev/null || true' EXIT INT TERM
address=""
for _ in $(seq 100); do
  address=$(sed -n 's/^listening on \(.*\)$/\1/p' "$log" | head -1)
  [ -n "$address" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$address" ]; then
  echo "the server did not start:" >&2
  cat "$log" >&2
  exit 1
fi
port=${address##*:}
echo "homerig in the browser: open http://${address}/"
case "$listen" in
  0.0.0.0:*|"[::]":*)
    for ip in $(hostname -I 2>/dev/null); do
      case "$ip" in *:*) ;; *) echo "  on a phone on the same network: http://$ip:$port/" ;; esac
    done
    ;;
esac
echo "(server log: $log; Ctrl+C stops it)"
wait "$pid"
