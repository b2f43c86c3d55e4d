#!/usr/bin/env bash
# Throwaway PostgreSQL cluster for tests.
#
#   pgcluster.sh start  <dir>         initdb into a fresh temporary folder, start
#                                     the server on a free port of 127.0.0.1 and
#                                     write the connection facts to <dir>/cluster.env
#   pgcluster.sh load   <dir>         create the login and the template database,
#                                     load db/main/*.sql into it, and create the
#                                     shared database from the template
#   pgcluster.sh newdb  <dir> <name>  create database <name> from the template
#                                     (a private, fully loaded database)
#   pgcluster.sh psql   <dir> [args]  psql as the superuser on the shared database
#   pgcluster.sh stop   <dir>         stop the server and remove its folder
#
# <dir> is a state folder in the build tree; it only holds small text files.
# The cluster itself lives under /tmp (or $HESTOR_PG_TMPDIR) because the
# server runs as the `postgres` OS user, which may not be able to reach the
# build tree, and because a unix socket path must stay short.
#
# cluster.env holds one KEY=value per line, no quoting:
#   HESTOR_PG_HOST, HESTOR_PG_PORT, HESTOR_PG_SOCKET_DIR, HESTOR_PG_USER,
#   HESTOR_PG_PASSWORD, HESTOR_PG_DATABASE (shared, loaded database),
#   HESTOR_PG_TEMPLATE (clone it for a private database), HESTOR_PG_DRIVER,
#   HESTOR_PG_ODBC (connection string to HESTOR_PG_DATABASE), HESTOR_PG_CLUSTER_DIR.
#
# The facts file is the contract with the tests: it is written only once the
# server accepts connections, and `stop` removes it first.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
LOGIN=hestor
TEMPLATE_DB=hestor_template
SHARED_DB=hestor_main

die() { echo "pgcluster: $*" >&2; exit 1; }

pg_bindir() {
    local d
    for d in /usr/lib/postgresql/15/bin $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -rV); do
        if [[ -x $d/initdb && -x $d/pg_ctl && -x $d/psql ]]; then
            echo "$d"
            return 0
        fi
    done
    die "no PostgreSQL server binaries under /usr/lib/postgresql (run scripts/install-deps.sh)"
}

odbc_driver() {
    local f
    for f in /usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so /usr/lib/*/odbc/psqlodbcw.so; do
        if [[ -f $f ]]; then
            echo "$f"
            return 0
        fi
    done
    echo /usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so
}

# The server refuses to run as root, so as root everything that touches the
# cluster runs as `postgres`; an ordinary user runs it as himself.
as_pg() {
    if [[ $(id -u) -eq 0 ]]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

port_in_use() {
    if command -v ss >/dev/null 2>&1; then
        [[ -n $(ss -Hltn "sport = :$1" 2>/dev/null) ]]
    else
        (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
    fi
}

pick_port() {
    local p i
    for ((i = 0; i < 200; i++)); do
        p=$((20000 + (RANDOM * 32768 + RANDOM) % 40000))
        if ! port_in_use "$p"; then
            echo "$p"
            return 0
        fi
    done
    die "no free port found"
}

read_fact() { # file key
    sed -n "s/^$2=//p" "$1" | head -n 1
}

state_dir() {
    [[ $# -ge 1 && -n $1 ]] || die "missing state folder argument"
    mkdir -p "$1" 2>/dev/null || die "cannot make the state folder $1"
    (cd "$1" && pwd)
}

cmd_stop() {
    local dir; dir=$(state_dir "$1")
    local cluster=""
    [[ -f $dir/cluster.dir ]] && cluster=$(cat "$dir/cluster.dir")
    rm -f "$dir/cluster.env"
    if [[ -n $cluster && -d $cluster ]]; then
        # Only a folder this script made is ever removed.
        [[ -f $cluster/.hestor-pgcluster ]] || die "refusing to remove $cluster: not a test cluster"
        if [[ -f $cluster/data/postmaster.pid ]]; then
            local bin; bin=$(pg_bindir)
            as_pg "$bin/pg_ctl" -D "$cluster/data" -m fast -w -t 30 stop >/dev/null 2>&1 ||
                as_pg "$bin/pg_ctl" -D "$cluster/data" -m immediate -w -t 30 stop >/dev/null 2>&1 || true
            if [[ -f $cluster/data/postmaster.pid ]]; then
                local pid; pid=$(head -n 1 "$cluster/data/postmaster.pid" 2>/dev/null || true)
                if [[ $pid =~ ^[0-9]+$ ]] && kill -0 "$pid" 2>/dev/null; then
                    kill -KILL "$pid" 2>/dev/null || true
                fi
            fi
        fi
        rm -rf -- "$cluster"
    fi
    rm -f "$dir/cluster.dir"
}

# cluster_gone <cluster folder>: prints why the server of a cluster that
# was started is no longer running (with the end of its log and any process
# the kernel killed for want of memory), or nothing while it runs.
cluster_gone() {
    local cluster=$1 pid=""
    [[ -n $cluster ]] || return 0
    if [[ -f $cluster/data/postmaster.pid ]]; then
        pid=$(head -n 1 "$cluster/data/postmaster.pid" 2>/dev/null || true)
        [[ $pid =~ ^[0-9]+$ ]] && kill -0 "$pid" 2>/dev/null && return 0
    fi
    echo "pgcluster: the server of $cluster had ended before the cluster was stopped"
    if [[ -f $cluster/server.log ]]; then
        echo "pgcluster: the end of its log:"
        tail -n 40 "$cluster/server.log" 2>/dev/null || true
    elif [[ ! -d $cluster ]]; then
        echo "pgcluster: its folder is gone"
    fi
    local killed
    killed=$(dmesg 2>/dev/null | grep -i 'out of memory\|killed process' | tail -n 10 || true)
    [[ -z $killed ]] || { echo "pgcluster: the kernel's last reports of processes killed for memory:"; echo "$killed"; }
}

cmd_start() {
    local dir; dir=$(state_dir "$1")
    local bin; bin=$(pg_bindir)
    # A cluster left running by an aborted run goes first.
    cmd_stop "$dir"

    local base=${HESTOR_PG_TMPDIR:-/tmp}
    local cluster; cluster=$(mktemp -d "$base/hestor-pg.XXXXXX")
    echo "$cluster" >"$dir/cluster.dir"
    touch "$cluster/.hestor-pgcluster"
    chmod 700 "$cluster"
    if [[ $(id -u) -eq 0 ]]; then
        id postgres >/dev/null 2>&1 || die "the postgres OS user does not exist (install postgresql-15)"
        chown postgres: "$cluster"
    fi

    local password
    password=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')

    # Run from the cluster folder: the postgres user may not be allowed to
    # stand in the caller's working directory.
    cd "$cluster"
    as_pg "$bin/initdb" -D "$cluster/data" -U postgres -E UTF8 --locale=C.UTF-8 \
        --auth-local=trust --auth-host=scram-sha-256 --no-sync >"$cluster/initdb.log" 2>&1 ||
        { cat "$cluster/initdb.log" >&2; die "initdb failed"; }

    as_pg tee -a "$cluster/data/postgresql.conf" >/dev/null <<EOF

# throwaway test cluster
listen_addresses = '127.0.0.1'
unix_socket_directories = '$cluster'
timezone = 'UTC'
log_timezone = 'UTC'
max_connections = 300
fsync = off
synchronous_commit = off
full_page_writes = off
EOF

    local port attempt started=0
    for attempt in 1 2 3 4 5 6 7 8 9 10; do
        port=$(pick_port)
        # The server must not inherit the lock descriptor (fd 9): it would
        # hold the lock for as long as it runs.
        if as_pg "$bin/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -t 60 \
            -o "-p $port" start >/dev/null 2>&1 9>&-; then
            started=1
            break
        fi
        # Another process may have taken the port between the check and the
        # bind; anything else is a real failure.
        if ! grep -q 'could not bind\|could not create any TCP/IP sockets\|Address already in use' \
            "$cluster/server.log" 2>/dev/null; then
            break
        fi
    done
    if ((!started)); then
        cat "$cluster/server.log" >&2 2>/dev/null || true
        cmd_stop "$dir"
        die "the server did not start"
    fi

    local driver; driver=$(odbc_driver)
    # The driver's logs off for every process that connects (see
    # quiet-odbcinst.sh): the tests point ODBCSYSINI there.
    bash "$ROOT/scripts/quiet-odbcinst.sh" "$dir/odbc"
    local tmp="$dir/cluster.env.tmp"
    (
        umask 077
        cat >"$tmp" <<EOF
HESTOR_PG_HOST=127.0.0.1
HESTOR_PG_PORT=$port
HESTOR_PG_SOCKET_DIR=$cluster
HESTOR_PG_USER=$LOGIN
HESTOR_PG_PASSWORD=$password
HESTOR_PG_DATABASE=$SHARED_DB
HESTOR_PG_TEMPLATE=$TEMPLATE_DB
HESTOR_PG_DRIVER=$driver
HESTOR_PG_ODBC=Driver=$driver;Server=127.0.0.1;Port=$port;Database=$SHARED_DB;Uid=$LOGIN;Pwd=$password;UseServerSidePrepare=0;CommLog=0;Debug=0
HESTOR_PG_CLUSTER_DIR=$cluster
HESTOR_PG_ODBCSYSINI=$dir/odbc
EOF
    )
    mv "$tmp" "$dir/cluster.env"
    echo "pgcluster: PostgreSQL on 127.0.0.1:$port (socket folder $cluster)"
    echo "$port"
}

facts() {
    local dir; dir=$(state_dir "$1")
    [[ -f $dir/cluster.env ]] || die "no running cluster recorded in $dir (run start first)"
    ENV_FILE=$dir/cluster.env
    PORT=$(read_fact "$ENV_FILE" HESTOR_PG_PORT)
    SOCK=$(read_fact "$ENV_FILE" HESTOR_PG_SOCKET_DIR)
    PASSWORD=$(read_fact "$ENV_FILE" HESTOR_PG_PASSWORD)
}

su_psql() { # database, psql args...
    local db=$1; shift
    local bin; bin=$(pg_bindir)
    (cd / && "$bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$SOCK" -p "$PORT" -U postgres -d "$db" "$@")
}

cmd_load() {
    facts "$1"
    # The template must accept connections while it is (re)loaded.
    su_psql postgres -c "UPDATE pg_database SET datallowconn = true WHERE datname = '$TEMPLATE_DB'"
    HESTOR_DB_LOGIN_PASSWORD=$PASSWORD bash "$ROOT/db/load.sh" \
        --host "$SOCK" --port "$PORT" --admin-user postgres \
        --database "$TEMPLATE_DB" --login "$LOGIN"
    # Tests clone the template into databases of their own, so the login may
    # create databases here (and only here: the loader does not grant it).
    su_psql postgres <<EOF
ALTER ROLE $LOGIN CREATEDB;
ALTER DATABASE $TEMPLATE_DB WITH IS_TEMPLATE true ALLOW_CONNECTIONS false;
SELECT 'CREATE DATABASE $SHARED_DB TEMPLATE $TEMPLATE_DB OWNER $LOGIN'
WHERE NOT EXISTS (SELECT 1 FROM pg_database WHERE datname = '$SHARED_DB') \gexec
EOF
    echo "pgcluster: schema loaded into $TEMPLATE_DB and $SHARED_DB"
}

cmd_newdb() {
    facts "$1"
    local name=${2:-}
    [[ $name =~ ^[a-z_][a-z0-9_]{0,62}$ ]] || die "database name must be lower-case letters, digits and _"
    su_psql postgres -c "CREATE DATABASE $name TEMPLATE $TEMPLATE_DB OWNER $LOGIN"
}

cmd_psql() {
    facts "$1"
    shift
    su_psql "$(read_fact "$ENV_FILE" HESTOR_PG_DATABASE)" "$@"
}

cmd=${1:-}
shift || true
usage="usage: pgcluster.sh start|load|stop <dir> | newdb <dir> <name> | psql <dir> [psql args]"
case $cmd in
    start | stop | load | newdb | psql)
        # Every command names the state folder first; the lock below lives
        # in it, never anywhere else.
        [[ $# -ge 1 && -n $1 ]] || die "$cmd: missing state folder argument ($usage)"
        ;;
    *) die "$usage" ;;
esac
case $cmd in
    start)
        dir=$(state_dir "$1") || exit 1
        exec 9>>"$dir/.lock"
        flock 9
        cmd_start "$dir"
        ;;
    stop)
        dir=$(state_dir "$1") || exit 1
        exec 9>>"$dir/.lock"
        flock 9
        # A server that ended before it was told to took the tests that
        # still needed it down with it: say so, with what it last wrote,
        # rather than let the run look like a run of failing tests alone.
        gone=""
        [[ -f $dir/cluster.dir ]] && gone=$(cluster_gone "$(cat "$dir/cluster.dir")")
        cmd_stop "$dir"
        if [[ -n $gone ]]; then
            echo "$gone" >&2
            exit 1
        fi
        ;;
    load) cmd_load "$1" ;;
    newdb) cmd_newdb "$@" ;;
    psql) cmd_psql "$@" ;;
esac
