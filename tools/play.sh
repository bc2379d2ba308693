#!/usr/bin/env bash
# Plays the game from a build folder: starts a local homerig-server on loopback with a SQLite file
# in the profile folder, opens the window pointed at it, and stops the server when the window closes.
# Without a display (or without the window in this build) it runs the demo script headless.
set -euo pipefail
build=${1:-build/play}
game=$build/app/homerig
server=$build/server/homerig-server
data=${XDG_DATA_HOME:-$HOME/.local/share}/homerig
mkdir -p "$data"

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "no display found: playing the demo script headless instead"
  exec "$game" --script assets/demo.hrs --verbose
fi

server_pid=""
url=""
if [ -x "$server" ]; then
  log=$data/server.log
  "$server" serve --listen 127.0.0.1:0 --db "sqlite:$data/server.sqlite" >"$log" 2>&1 &
  server_pid=$!
  trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 50); do
    url=$(sed -n 's/^listening on \(.*\)$/http:\/\/\1/p' "$log" | head -1)
    [ -n "$url" ] && break
    sleep 0.1
  done
  [ -n "$url" ] && echo "local server at $url (log: $log)"
fi
args=(--data-dir "$data")
[ -n "$url" ] && args+=(--set "server_base_url=$url")
"$game" "${args[@]}"
