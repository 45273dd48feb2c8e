#!/usr/bin/env bash
# A throw-away PostgreSQL server for the tests and the records benchmark, on a free port of
# 127.0.0.1, kept apart from any other by its state folder STATE.
#   start STATE  makes a new cluster, starts it, writes its URL to STATE/url and prints it
#   stop STATE   stops the server and removes the cluster and STATE
#   down STATE   stops the server, keeping the cluster and its port (a server that went away)
#   up STATE     starts it again
# PostgreSQL refuses to run as root: as root the cluster belongs to and runs as $PG_TEST_USER
# (default nobody), in a folder under $TMPDIR that this user owns.
set -euo pipefail
usage() { echo "usage: $0 start|stop|down|up STATE" >&2; exit 2; }
[ $# -eq 2 ] || usage
action=$1
state=$2
bin=${PG_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)}
[ -x "$bin/pg_ctl" ] || { echo "postgres-for-tests: no PostgreSQL server found (scripts/setup.sh installs it)" >&2; exit 1; }

as_server_user() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u "${PG_TEST_USER:-nobody}" -- "$@"
    else
        "$@"
    fi
}

free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

server_up() {
    local cluster=$1 port=$2
    # The socket goes into the cluster's folder; only 127.0.0.1 listens on TCP.
    (cd "$cluster" && as_server_user "$bin/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" \
        -w -t 60 -o "-p $port -k $cluster -c listen_addresses=127.0.0.1" start >/dev/null) || {
        echo "postgres-for-tests: the server did not start; its log:" >&2
        cat "$cluster/server.log" >&2 || true
        exit 1
    }
}

server_down() {
    local cluster=$1
    [ -f "$cluster/data/postmaster.pid" ] || return 0
    (cd "$cluster" && as_server_user "$bin/pg_ctl" -D "$cluster/data" -m fast -w -t 60 stop >/dev/null)
}

case $action in
    start)
        # A server left by a run that was killed is stopped first.
        if [ -f "$state/cluster" ]; then "$0" stop "$state" || true; fi
        mkdir -p "$state"
        cluster=$(mktemp -d "${TMPDIR:-/tmp}/vantor-pg.XXXXXX")
        if [ "$(id -u)" -eq 0 ]; then chown "${PG_TEST_USER:-nobody}" "$cluster"; fi
        echo "$cluster" >"$state/cluster"
        (cd "$cluster" && as_server_user "$bin/initdb" -D "$cluster/data" -U vantor \
            --auth=trust -E UTF8 --locale=C.UTF-8 >"$cluster/initdb.log" 2>&1) || {
            echo "postgres-for-tests: initdb failed:" >&2
            cat "$cluster/initdb.log" >&2
            exit 1
        }
        port=$(free_port)
        echo "$port" >"$state/port"
        server_up "$cluster" "$port"
        url="postgresql://vantor@127.0.0.1:$port/postgres"
        echo "$url" >"$state/url"
        echo "$url"
        ;;
    stop)
        if [ -f "$state/cluster" ]; then
            cluster=$(cat "$state/cluster")
            server_down "$cluster" || true
            rm -rf "$cluster"
        fi
        rm -rf "$state"
        ;;
    down)
        server_down "$(cat "$state/cluster")"
        ;;
    up)
        server_up "$(cat "$state/cluster")" "$(cat "$state/port")"
        ;;
    *) usage ;;
esac
