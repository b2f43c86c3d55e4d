#!/usr/bin/env bash
# Runs bench_users_catalog_server against a server world of its own: a
# database of the tests' cluster laid out by scripts/setup-run.sh and seeded
# to 100,001 users (the administrator and 100,000 more of his
# organisation), hestor started on it with its default options, and the
# benchmark program connecting to it.
#
#   scripts/pgcluster.sh start build-rel/bench-pg && scripts/pgcluster.sh load build-rel/bench-pg
#   HESTOR_PG_INFO=build-rel/bench-pg/cluster.env bench/users_catalog_server.sh build-rel [benchmark options]
#   scripts/pgcluster.sh stop build-rel/bench-pg
# hestor.log of the run is copied to <build>/bench/users_catalog_server-hestor.log.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
shift
BIN=$BUILD/bin
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$ROOT/scripts/tests/server-fixture.sh"
fixture_begin users-catalog-server
setup_run "$BIN"

admin_id=$(psql_db "$DB" <<<"SELECT USER_ID FROM dbo.USERS;")
[[ $admin_id =~ ^[0-9]+$ ]] || { echo "no single administrator: '$admin_id'"; exit 1; }
psql_db "$DB" <<SQL >/dev/null || { echo "cannot seed the database"; exit 1; }
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME)
SELECT 1000000 + g, P.ORG_ID, 'First' || g, 'Middle' || (g % 89), 'Last' || g
FROM generate_series(1, 100000) AS g
CROSS JOIN (SELECT ORG_ID FROM dbo.PERSON WHERE PERSON_ID = (SELECT PERSON_ID FROM dbo.USERS WHERE USER_ID = $admin_id)) P;
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR)
SELECT 1000 + g, 1000000 + g, CASE WHEN g % 10 = 0 THEN 'ls' ELSE 's' END, 'n', 0
FROM generate_series(1, 100000) AS g;
INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (3303, 'user editors', 0);
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (3303, 1, 1), (3303, 101, 3);
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (3303, $admin_id);
ANALYZE;
SQL

start_server || exit 1
postmaster=$(head -1 "$(fact HESTOR_PG_CLUSTER_DIR)/data/postmaster.pid" 2>/dev/null)
[[ $postmaster =~ ^[0-9]+$ ]] || { echo "no postmaster found in the cluster's folder"; exit 1; }

VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=administrator \
    VELCORE_SERVER_PASSWORD_FILE=$RUN/admin/password USERS_BENCH_SERVER_PID=$SERVER_PID \
    USERS_BENCH_PG_PID=$postmaster "$BUILD/bench/bench_users_catalog_server" "$@"
status=$?
cp "$RUN/prog/hestor.log" "$BUILD/bench/users_catalog_server-hestor.log" 2>/dev/null
exit $status
