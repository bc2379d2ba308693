#!/usr/bin/env bash
# cluster.sh BUILD [INSTANCES]: a try of several homerig-server instances on one PostgreSQL behind
# nginx, all on loopback. Starts a PostgreSQL server of its own (initdb into the cluster folder,
# a unix socket only), INSTANCES servers (default 2) on free ports with admin listeners, and nginx
# on CLUSTER_LISTEN (default 127.0.0.1:8080) with deploy/nginx-homerig.conf; prints the addresses
# and the admin token, writes them to CLUSTER_DIR/ports and stops everything on Ctrl-C or SIGTERM.
#
# Environment: CLUSTER_DIR (default: a new temporary folder, removed at the end), CLUSTER_LISTEN,
# CLUSTER_CPUS (taskset the servers to these cores, e.g. 0,1), CLUSTER_NGINX_CPUS,
# CLUSTER_NGINX_WORKERS (nginx's worker processes, default 2), and any HOMERIG_SERVER_* setting,
# passed to every instance.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: cluster.sh BUILD [INSTANCES]}" && pwd)
instances=${2:-2}
server=$build/server/homerig-server
listen=${CLUSTER_LISTEN:-127.0.0.1:8080}
[ -x "$server" ] || { echo "no server at $server" >&2; exit 1; }
command -v nginx >/dev/null || { echo "nginx is missing (apt-get install nginx-light)" >&2; exit 1; }
pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -x "$pgbin/initdb" ] || { echo "PostgreSQL is missing (apt-get install postgresql)" >&2; exit 1; }

if [ -n "${CLUSTER_DIR:-}" ]; then dir=$CLUSTER_DIR; keep=1; mkdir -p "$dir"; else dir=$(mktemp -d -t homerig-cluster.XXXX); keep=0; fi
dir=$(cd "$dir" && pwd)
# PostgreSQL refuses to run as root: then it runs as the postgres user its package makes.
as_pg() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
[ "$(id -u)" -eq 0 ] && chmod 777 "$dir"

pids=()
stop() {
  trap - EXIT INT TERM
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill -TERM "${pids[i]}" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  as_pg "$pgbin/pg_ctl" -D "$dir/pg" -m fast -w stop >/dev/null 2>&1 || true
  if [ "$keep" = 0 ]; then as_pg rm -rf "$dir/pg"; rm -rf "$dir"; fi
}
trap stop EXIT INT TERM

if [ ! -d "$dir/pg" ]; then
  as_pg "$pgbin/initdb" -D "$dir/pg" -U homerig --auth=trust -E SQL_ASCII --locale=C >"$dir/initdb.log"
fi
as_pg "$pgbin/pg_ctl" -D "$dir/pg" -l "$dir/pg/postgres.log" -w \
  -o "-c listen_addresses='' -k $dir -c max_connections=200" start >/dev/null
# Texts are kept byte for byte, as the SQLite backend keeps them: SQL_ASCII, C order.
as_pg "$pgbin/psql" -h "$dir" -U homerig -d postgres -qtAc "SELECT 1 FROM pg_database WHERE datname = 'homerig'" | grep -q 1 ||
  as_pg "$pgbin/createdb" -h "$dir" -U homerig -E SQL_ASCII -T template0 homerig
db="postgresql:///homerig?host=$dir&user=homerig"

token=${HOMERIG_SERVER_ADMIN_TOKEN:-$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')}
upstreams=""
: >"$dir/ports"
for i in $(seq "$instances"); do
  out=$dir/server-$i.out
  HOMERIG_SERVER_ADMIN_TOKEN=$token HOMERIG_SERVER_TRUSTED_PROXIES=${HOMERIG_SERVER_TRUSTED_PROXIES:-127.0.0.1} \
    ${CLUSTER_CPUS:+taskset -c "$CLUSTER_CPUS"} "$server" serve --listen 127.0.0.1:0 \
    --admin-listen 127.0.0.1:0 --db "$db" >"$out" 2>"$dir/server-$i.log" &
  pids+=($!)
  for _ in $(seq 200); do grep -q '^admin listening on' "$out" 2>/dev/null && break; sleep 0.05; done
  port=$(sed -n 's/^listening on 127\.0\.0\.1://p' "$out")
  admin=$(sed -n 's/^admin listening on 127\.0\.0\.1://p' "$out")
  if [ -z "$port" ] || [ -z "$admin" ]; then cat "$dir/server-$i.log" >&2; echo "instance $i did not start" >&2; exit 1; fi
  echo "instance $i 127.0.0.1:$port admin 127.0.0.1:$admin pid ${pids[-1]}" >>"$dir/ports"
  upstreams+="    server 127.0.0.1:$port max_fails=1 fail_timeout=1s;"$'\n'
done

workers=${CLUSTER_NGINX_WORKERS:-2}
sed -e "s|@DIR@|$dir|g" -e "s|@LISTEN@|$listen|" -e "s|@WORKERS@|$workers|" \
  -e "/@UPSTREAMS@/{r /dev/stdin" -e "d}" "$root/deploy/nginx-homerig.conf" >"$dir/nginx.conf" <<<"${upstreams%$'\n'}"
${CLUSTER_NGINX_CPUS:+taskset -c "$CLUSTER_NGINX_CPUS"} nginx -c "$dir/nginx.conf" -e "$dir/nginx-error.log" &
pids+=($!)
for _ in $(seq 100); do curl -s -o /dev/null "http://$listen/readyz" && break; sleep 0.05; done
curl -sf "http://$listen/readyz" >/dev/null || { cat "$dir/nginx-error.log" >&2; echo "nginx did not start" >&2; exit 1; }
echo "balancer $listen" >>"$dir/ports"
echo "token $token" >>"$dir/ports"
cat "$dir/ports"
echo "database $db"
echo "cluster ready in $dir (Ctrl-C stops it)"
wait "${pids[@]}"
