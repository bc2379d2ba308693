#!/usr/bin/env bash
# Plays the game from a build folder: starts a local homerig-server on loopback with a SQLite file
# in the profile folder, opens the window pointed at it, and stops the server when the window closes.
# Without a display, or when the window cannot open, it plays the demo script headless instead.
#
# Playing with a friend: one player lets the local server listen where the other can reach it,
#   HOMERIG_PLAY_LISTEN=0.0.0.0:8080 ./dev play
# and the other plays against that server instead of starting one:
#   HOMERIG_PLAY_SERVER=http://HOST:8080 ./dev play
# (two players on one machine also give each game a profile folder of its own: XDG_DATA_HOME=...).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/dev}
game=$build/app/homerig
server=$build/server/homerig-server
data=${XDG_DATA_HOME:-$HOME/.local/share}/homerig
demo=$root/assets/demo.hrs
mkdir -p "$data"

play_demo() {
  echo "$1: playing the demo script headless instead (it prints what the screens show)"
  exec "$game" --script "$demo" --verbose
}

if [ ! -x "$game" ]; then
  echo "no game at $game: build it first (./dev play does)" >&2
  exit 1
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  play_demo "no display found"
fi

server_pid=""
url=""
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
  fi
}
trap stop_server EXIT
if [ -n "${HOMERIG_PLAY_SERVER:-}" ]; then
  url=$HOMERIG_PLAY_SERVER
  echo "playing against the server at $url"
elif [ -x "$server" ]; then
  log=$data/server.log
  "$server" serve --listen "${HOMERIG_PLAY_LISTEN:-127.0.0.1:0}" --db "sqlite:$data/server.sqlite" --init \
    >"$log" 2>&1 &
  server_pid=$!
  for _ in $(seq 100); do
    url=$(sed -n 's/^listening on \(.*\)$/http:\/\/\1/p' "$log" | head -1)
    [ -n "$url" ] && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -n "$url" ]; then
    echo "local server at $url (log: $log)"
  else
    echo "warning: the local server did not start (see $log); the game will say it has no connection" >&2
  fi
else
  echo "warning: no server at $server (build it: ./dev play does); the game will say it has no connection" >&2
fi

# The game writes its debug log to a file (homerig --log - would print it here instead).
echo "game debug log: ${XDG_STATE_HOME:-$HOME/.local/state}/homerig/homerig.log"
args=(--window --data-dir "$data")
[ -n "$url" ] && args+=(--set "server_base_url=$url")
status=0
"$game" "${args[@]}" || status=$?
# 2: this build has no window; 3: the window could not open (no usable display).
if [ "$status" -eq 2 ] || [ "$status" -eq 3 ]; then
  stop_server
  trap - EXIT
  play_demo "the window could not open"
fi
exit "$status"
