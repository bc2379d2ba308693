#!/bin/sh
# Plays one online test: the real game against the real homerig-server.
#
#   run_online.sh SERVER_EXE GAME_EXE SCRIPT.hrs
#
# Starts the server on 127.0.0.1 with a free port and a SQLite file in a fresh temporary folder,
# puts the server's address in place of every @SERVER@ of the script, and plays the script with
# `homerig --script` from that folder, so relative profile folders (`data-dir alice`) live there
# too; `screens/` there is this folder's screens. Lines beginning with "#@" are the runner's (the
# game reads them as comments). "admin" and "copy" act between two game processes: the part of
# the script before them runs as one `homerig --script` process first, so every part names its
# screens and server itself (profile folders carry the players from one part to the next).
#
#   #@ admin VERB ...     run `homerig-server admin VERB ...` on the test's database; it must succeed
#   #@ backup NAME        `admin backup` of the live database into the file NAME of the folder
#   #@ restore NAME       the documented restore from that backup (docs/server.md): the server
#                         stopped (it must exit 0), the database moved away with its -wal and -shm
#                         files, the backup copied in its place, the server started again; later
#                         parts reach it at its new address
#   #@ copy FROM TO       copy a file inside the temporary folder (FROM and TO relative to it)
#   #@ shows TEXT         the last admin verb printed a line that is exactly TEXT
#   #@ refused N PATH     the server answers PATH with status N at least once in this test
#
# A part sees the script's own line numbers in its failures. The test fails when a part fails, an
# admin step fails, the server answers a request with a status of 400 or more that no "refused"
# line names (or a "refused" line never happens), or the server does not stop cleanly (exit 0)
# on SIGTERM.
set -euf

if [ $# -ne 3 ]; then
  echo "usage: $0 SERVER_EXE GAME_EXE SCRIPT.hrs" >&2
  exit 2
fi
server_exe=$1
game_exe=$2
script=$3
script_dir=$(cd "$(dirname "$script")" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/homerig-online-XXXXXX")
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then
    kill -KILL "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# A child that has exited stays a zombie until waited for, and kill -0 still reaches it.
server_running() {
  if stat_line=$(cat "/proc/$server_pid/stat" 2>/dev/null); then
    case ${stat_line##*") "} in
      Z*) return 1 ;;
    esac
    return 0
  fi
  kill -0 "$server_pid" 2>/dev/null
}

db="sqlite:$work/server.sqlite"
ln -s "$script_dir/screens" "$work/screens"

show_server_log() {
  echo "--- server log (last 40 lines) ---" >&2
  tail -n 40 "$work/server.err" >&2 || true
}

die() {
  echo "$script: $*" >&2
  show_server_log
  exit 1
}

# The operator's settings from this shell stay out: the test runs on the built-in defaults, but
# for the request limits. A script plays minutes of game time in a few milliseconds, so its
# periodic uploads come far faster than a player's ever would; they are not what the limits are for.
for name in $(env | sed -n 's/^\(HOMERIG_SERVER_[A-Za-z0-9_]*\)=.*/\1/p'); do
  unset "$name"
done
HOMERIG_SERVER_RATE_PER_CODE=0
HOMERIG_SERVER_RATE_PER_ADDRESS=0
export HOMERIG_SERVER_RATE_PER_CODE HOMERIG_SERVER_RATE_PER_ADDRESS

# Starts the server on a free port and sets url. Its log is appended to server.err across
# restarts; stdout starts afresh each time, its first line naming the address.
start_server() {
  # Made here, not by the background job's redirections, which may come after the first read.
  : >"$work/server.out"
  touch "$work/server.err"
  "$server_exe" serve --listen 127.0.0.1:0 --db "$db" --init >>"$work/server.out" 2>>"$work/server.err" &
  server_pid=$!
  address=""
  tries=0
  while [ -z "$address" ]; do
    address=$(sed -n '1s/^listening on \(127\.0\.0\.1:[0-9][0-9]*\)$/\1/p' "$work/server.out")
    [ -n "$address" ] && break
    server_running || die "the server stopped before it listened"
    tries=$((tries + 1))
    [ "$tries" -le 200 ] || die "the server printed no 'listening on 127.0.0.1:PORT' within 10 s"
    sleep 0.05
  done
  url="http://$address"
}

# SIGTERM, and the server must stop cleanly (exit 0).
stop_server() {
  kill -TERM "$server_pid"
  status=0
  wait "$server_pid" || status=$?
  server_pid=""
  [ "$status" -eq 0 ] || die "the server exited with status $status after SIGTERM"
}

start_server

part=0
part_first=0
line_no=0
part_file=""
admin_out="$work/admin.out"
: >"$admin_out"
: >"$work/refusals.expected"

# A part file starts with blank lines up to its first line, so the game's FILE:LINE messages
# carry the script's own line numbers.
begin_part() {
  part=$((part + 1))
  part_file="$work/part$part.hrs"
  part_first=$line_no
  : >"$part_file"
  n=1
  while [ "$n" -lt "$line_no" ]; do
    echo >>"$part_file"
    n=$((n + 1))
  done
}

# A part reaches the server where it listens when the part runs.
run_part() {
  [ -n "$part_file" ] || return 0
  sed -i "s|@SERVER@|$url|g" "$part_file"
  if grep -q '^[[:space:]]*[^#[:space:]]' "$part_file"; then
    server_running || die "the server stopped before line $part_first"
    if ! "$game_exe" --script "$part_file"; then
      die "the game failed in the part from line $part_first (its FILE:LINE above is this script's line)"
    fi
  fi
  part_file=""
}

inside() {
  case $1 in
    /* | .. | ../* | */.. | */../*) die "line $line_no: $1 must stay inside the test folder" ;;
  esac
}

while IFS= read -r line || [ -n "$line" ]; do
  line_no=$((line_no + 1))
  case $line in
    "#@ "*)
      # shellcheck disable=SC2086 # the directive's words are split on purpose (globbing is off)
      set -- ${line#"#@ "}
      what=$1
      shift
      case $what in
        admin)
          run_part
          if ! "$server_exe" admin --db "$db" "$@" >"$admin_out" 2>&1; then
            cat "$admin_out" >&2
            die "line $line_no: admin $* failed"
          fi
          ;;
        backup)
          run_part
          [ $# -eq 1 ] || die "line $line_no: backup needs NAME"
          inside "$1"
          if ! "$server_exe" admin --db "$db" backup "$work/$1" >"$admin_out" 2>&1; then
            cat "$admin_out" >&2
            die "line $line_no: backup $1 failed"
          fi
          ;;
        restore)
          run_part
          [ $# -eq 1 ] || die "line $line_no: restore needs NAME"
          inside "$1"
          [ -f "$work/$1" ] || die "line $line_no: no backup $1"
          stop_server
          mv "$work/server.sqlite" "$work/server.sqlite.old"
          rm -f "$work/server.sqlite-wal" "$work/server.sqlite-shm"
          cp "$work/$1" "$work/server.sqlite"
          start_server
          ;;
        copy)
          run_part
          [ $# -eq 2 ] || die "line $line_no: copy needs FROM and TO"
          inside "$1"
          inside "$2"
          mkdir -p "$(dirname "$work/$2")"
          cp "$work/$1" "$work/$2" || die "line $line_no: cannot copy $1"
          ;;
        shows)
          want=${line#"#@ shows "}
          if ! grep -qxF -- "$want" "$admin_out"; then
            echo "the last admin verb printed:" >&2
            cat "$admin_out" >&2
            die "line $line_no: no line '$want'"
          fi
          ;;
        refused)
          [ $# -eq 2 ] || die "line $line_no: refused needs STATUS and PATH"
          echo "path=$2 status=$1" >>"$work/refusals.expected"
          ;;
        *) die "line $line_no: unknown runner line '$what'" ;;
      esac
      # Inside a part the line stays, as the comment it is to the game, to keep the numbering.
      [ -z "$part_file" ] || printf '%s\n' "$line" >>"$part_file"
      ;;
    *)
      [ -n "$part_file" ] || begin_part
      printf '%s\n' "$line" >>"$part_file"
      ;;
  esac
done <"$script"
run_part

stop_server
# Every refusal the server logged must be one the script announced, and the other way round.
sed -n 's/^time=[^ ]* level=[a-z]* method=[A-Z]* \(path=[^ ]* status=[4-9][0-9][0-9]\) .*/\1/p' \
  "$work/server.err" |
  sort -u >"$work/refusals.found"
sort -u "$work/refusals.expected" -o "$work/refusals.expected"
unexpected=$(comm -23 "$work/refusals.found" "$work/refusals.expected")
missing=$(comm -13 "$work/refusals.found" "$work/refusals.expected")
[ -z "$unexpected" ] || die "refusals no '#@ refused' line names: $unexpected"
[ -z "$missing" ] || die "announced refusals that never happened: $missing"
echo "online test passed: $part part(s) against $url"
