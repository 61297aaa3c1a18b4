#!/usr/bin/env bash
# A throw-away PostgreSQL server for one test run:
#   pg_server.sh start <folder>   fresh cluster in <folder>, listening only on a Unix socket there
#   pg_server.sh stop <folder>    stops it and removes <folder>
#   pg_server.sh pause <folder>   stops it and keeps its data (a server that went away)
#   pg_server.sh resume <folder>  starts the kept cluster again on the same socket
# As root the server runs as an unprivileged user (postgres refuses root): the Debian `postgres`
# account when present, otherwise `nobody`.
set -euo pipefail

action="${1:?start|stop}"
folder="${2:?folder}"
bin="${LUMERA_PG_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n1)}"
if [ -z "$bin" ] || [ ! -x "$bin/pg_ctl" ]; then
  echo "PostgreSQL tidak terpasang (paket postgresql-15): jalankan bash scripts/lumera.sh test" >&2
  exit 1
fi

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    local user=postgres
    id -u "$user" >/dev/null 2>&1 || user=nobody
    setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups -- "$@"
  else
    "$@"
  fi
}

case "$action" in
  start)
    if [ -d "$folder" ]; then
      as_owner "$bin/pg_ctl" -D "$folder/data" -m immediate stop >/dev/null 2>&1 || true
      rm -rf "$folder"
    fi
    mkdir -p "$folder"
    if [ "$(id -u)" -eq 0 ]; then
      user=postgres
      id -u "$user" >/dev/null 2>&1 || user=nobody
      chown "$user" "$folder"
    fi
    # C collation: texts sort byte by byte, as in the file engine.
    as_owner "$bin/initdb" -D "$folder/data" -U lumera --auth=trust --no-locale -E UTF8 >"$folder/initdb.log"
    # A test server: durability off (a crash loses the cluster, which is thrown away anyway).
    as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
      -o "-c listen_addresses='' -c unix_socket_directories='$folder' -c fsync=off \
          -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" start >/dev/null
    # Open for every user of this machine: the tests connect as the role `lumera` over the socket.
    chmod 755 "$folder"
    ;;
  pause)
    as_owner "$bin/pg_ctl" -D "$folder/data" -m fast -w stop >/dev/null
    ;;
  resume)
    as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
      -o "-c listen_addresses='' -c unix_socket_directories='$folder' -c fsync=off \
          -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" start >/dev/null
    ;;
  stop)
    if [ -d "$folder/data" ]; then
      as_owner "$bin/pg_ctl" -D "$folder/data" -m fast -w stop >/dev/null || true
    fi
    rm -rf "$folder"
    ;;
  *)
    echo "Pemakaian: $0 start|stop|pause|resume <folder>" >&2
    exit 2
    ;;
esac
