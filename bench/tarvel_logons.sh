#!/usr/bin/env bash
# Runs bench_tarvel_logons against a server world of its own: a database of
# the tests' cluster laid out by scripts/setup-run.sh with the
# administrator's role, hestor started, and the client program in a folder
# of its own with both plug-ins, as the menu walk lays it out.
#
#   scripts/pgcluster.sh start build-rel/bench-pg && scripts/pgcluster.sh load build-rel/bench-pg
#   HESTOR_PG_INFO=build-rel/bench-pg/cluster.env bench/tarvel_logons.sh build-rel [benchmark options]
#   scripts/pgcluster.sh stop build-rel/bench-pg
# hestor.log of the run is copied to <build>/bench/tarvel_logons-hestor.log.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
shift
BIN=$BUILD/bin
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$ROOT/scripts/tests/server-fixture.sh"
fixture_begin tarvel-logons
bash "$ROOT/scripts/setup-run.sh" --bin "$BIN" --run "$RUN" --port "$PORT" --db "$DB" --db-login "$DB_LOGIN" \
    --db-host 127.0.0.1 --db-port "$PG_PORT" --pg-socket "$PG_SOCKET" --admin-rights yes >/dev/null ||
    { echo "the set-up failed"; exit 1; }
start_server || exit 1
client=$WORK/client
mkdir -p "$client"
cp "$BIN/tarvel" "$client/tarvel"
for lib in "$BIN"/lib*.so*; do
    ln -s "$lib" "$client/$(basename "$lib")"
done
cp "$RUN/Tarvel.ini" "$client/Tarvel.ini"
mkdir -p "$WORK/xdg"
XDG_DATA_HOME=$WORK/xdg TARVEL_BENCH_PROGRAM=$client TARVEL_BENCH_PASSWORD=$RUN/admin/password \
    "$BUILD/bench/bench_tarvel_logons" "$@"
status=$?
cp "$RUN/prog/hestor.log" "$BUILD/bench/tarvel_logons-hestor.log" 2>/dev/null
cp "$client/tarvel.log" "$BUILD/bench/tarvel_logons-tarvel.log" 2>/dev/null
exit $status
