#!/usr/bin/env bash
# Installs what is needed, builds the server's program folder
# (RelWithDebInfo, without the tests), starts the local PostgreSQL (Debian's
# cluster 15/main), loads the project's schema into the database "mivo" and
# starts the server hestor in console mode on port 7001 (every log line also
# on the console; Ctrl-C stops it).
#
# The database password is made once and kept in build/release/run/ (mode
# 0600), where the password store of the run's program folder reads it; it
# never appears in a settings file or on a command line. scripts/setup-run.sh
# lays out the program folder and what a first log-on needs: on a database
# without users the first administrator, with a key and a password kept in
# the run folder, and the TLS provider's certificate (see there).
set -euo pipefail
if [[ $(id -u) -ne 0 ]]; then
    echo "run.sh: run it as root: it starts the system's PostgreSQL cluster and loads the schema as its superuser" >&2
    exit 1
fi
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"
JOBS=${JOBS:-$(nproc)}
BUILD=${BUILD_DIR:-$ROOT/build/release}
PORT=${HESTOR_PORT:-7001}
DB_NAME=${HESTOR_DB:-mivo}
DB_LOGIN=${HESTOR_DB_LOGIN:-mivo_admin}

bash "$ROOT/scripts/install-deps.sh"
cmake -G Ninja -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" -j "$JOBS" --target server_folder client_folder

BIN=$BUILD/bin
RUN=$BUILD/run
PROG=$RUN/prog
mkdir -p "$RUN"
chmod 0700 "$RUN"

# --- the local PostgreSQL -------------------------------------------------
if ! pg_lsclusters -h 2>/dev/null | awk '$1=="15" && $2=="main"' | grep -q .; then
    pg_createcluster 15 main >/dev/null
fi
if ! pg_lsclusters -h | awk '$1=="15" && $2=="main" {print $4}' | grep -q online; then
    pg_ctlcluster 15 main start
fi
PG_PORT=$(pg_lsclusters -h | awk '$1=="15" && $2=="main" {print $3}')

PWFILE=$RUN/db-password
if [[ ! -s $PWFILE ]]; then
    (umask 077; openssl rand -hex 24 > "$PWFILE")
fi
DB_PASSWORD=$(cat "$PWFILE")

# The loader runs as the cluster's superuser over its local socket; it gets
# a readable copy of the schema wherever this checkout lives.
SCHEMA_COPY=$(mktemp -d)
trap 'rm -rf "$SCHEMA_COPY"' EXIT
cp -r "$ROOT/db" "$SCHEMA_COPY/"
chmod -R a+rX "$SCHEMA_COPY"
runuser -u postgres -- env HESTOR_DB_LOGIN_PASSWORD="$DB_PASSWORD" \
    bash "$SCHEMA_COPY/db/load.sh" --database "$DB_NAME" --login "$DB_LOGIN" \
    --host /var/run/postgresql --port "$PG_PORT" --admin-user postgres
rm -rf "$SCHEMA_COPY"
trap - EXIT

# --- the program folder and the first log-on -----------------------------
bash "$ROOT/scripts/setup-run.sh" --bin "$BIN" --run "$RUN" --port "$PORT" \
    --db "$DB_NAME" --db-login "$DB_LOGIN" --db-host 127.0.0.1 --db-port "$PG_PORT" \
    --pg-socket /var/run/postgresql --admin-rights yes
export KEVRA_ENTRIES_FILE=$RUN/kevra.entries
# The run's driver list (written by setup-run.sh): no driver log files.
export ODBCSYSINI=$RUN/odbc
# The client program reads its settings beside itself.
cp "$RUN/Tarvel.ini" "$BIN/Tarvel.ini"

echo
echo "Starting $PROG/hestor -debug on port $PORT (database $DB_NAME on 127.0.0.1:$PG_PORT)."
if [[ -s $RUN/admin/logon ]]; then
    echo "The client: on this machine's desktop run $BIN/tarvel and log on as $(cat "$RUN/admin/logon")"
    echo "with the password in $RUN/admin/password."
else
    echo "The client: on this machine's desktop run $BIN/tarvel and log on as one of the users the database"
    echo "$DB_NAME holds already. For a new first administrator stop the server, drop that database"
    echo "(runuser -u postgres -- dropdb $DB_NAME) and run this script again."
fi
echo "Ctrl-C stops it."
cd "$PROG"
exec ./hestor -debug
