#!/usr/bin/env bash
# A throw-away PostgreSQL server for the server tests.
#   pg-cluster.sh start STATE_DIR   initdb into a fresh temp folder, start postgres on a
#                                   free port of 127.0.0.1, write its URL to STATE_DIR/url
#   pg-cluster.sh stop STATE_DIR    stop it and remove its folder
# As root, the cluster runs as the postgres user (postgres refuses to run as root).
# Without a PostgreSQL installation STATE_DIR/url says why; under CI that is an error.
set -euo pipefail
cmd=${1:?start or stop}
state=${2:?state folder}

unavailable() {
  mkdir -p "$state"
  echo "unavailable: $*" > "$state/url"
  echo "PostgreSQL unavailable: $*" >&2
  if [[ -n ${CI:-} ]]; then exit 1; fi
  exit 0
}

as_owner() {
  if [[ $(id -u) -eq 0 ]]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case $cmd in
start)
  if [[ -f $state/cluster ]]; then "$0" stop "$state" || true; fi
  rm -rf "$state"
  mkdir -p "$state"
  bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
  [[ -n $bindir && -x $bindir/initdb ]] || unavailable "no PostgreSQL server installed (apt-get install postgresql)"
  if [[ $(id -u) -eq 0 ]] && ! id postgres >/dev/null 2>&1; then unavailable "no postgres user to run the server as"; fi
  cluster=$(mktemp -d /tmp/quelvar-pg.XXXXXX)
  echo "$cluster" > "$state/cluster"
  if [[ $(id -u) -eq 0 ]]; then chown postgres "$cluster"; fi
  as_owner "$bindir/initdb" -D "$cluster/data" -A trust -U postgres --no-sync >"$cluster/initdb.log" 2>&1 ||
    { cat "$cluster/initdb.log" >&2; unavailable "initdb failed"; }
  # A free port: try random ones until the server starts on one.
  for _ in $(seq 1 20); do
    port=$((20000 + RANDOM % 40000))
    if as_owner "$bindir/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -t 30 \
        -o "-p $port -k $cluster -c listen_addresses=127.0.0.1 -c max_connections=500 -c shared_buffers=64MB" \
        start >/dev/null 2>&1; then
      echo "postgresql://postgres@127.0.0.1:$port" > "$state/url"
      echo "$bindir" > "$state/bindir"
      echo "PostgreSQL started on 127.0.0.1:$port ($cluster)"
      exit 0
    fi
  done
  cat "$cluster/server.log" >&2 || true
  unavailable "postgres did not start"
  ;;
stop)
  if [[ -f $state/cluster ]]; then
    cluster=$(cat "$state/cluster")
    bindir=$(cat "$state/bindir" 2>/dev/null || ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
    as_owner "$bindir/pg_ctl" -D "$cluster/data" -m fast -w stop >/dev/null 2>&1 || true
    rm -rf "$cluster"
  fi
  rm -rf "$state"
  echo "PostgreSQL stopped"
  ;;
*) echo "usage: $0 start|stop STATE_DIR" >&2; exit 2 ;;
esac
