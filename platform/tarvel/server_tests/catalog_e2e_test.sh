#!/usr/bin/env bash
# The client program end to end on the real server: a database of the
# throwaway cluster (hestor_db fixture) laid out by setup-run.sh as
# scripts/run.sh lays it out, a few news agencies in dbo.NEWS_AGENCY, the
# first administrator given the rights to read them, hestor started, and
# the program's test (its windows offscreen under the presenter) logging on
# with the run folder's Tarvel.ini and the administrator's password.
#
#   catalog_e2e_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
BIN=$1
TESTS=$2
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
source "$ROOT/scripts/tests/server-fixture.sh"
fixture_begin tarvel-catalog
setup_out=$(bash "$ROOT/scripts/setup-run.sh" --bin "$BIN" --run "$RUN" --port "$PORT" --db "$DB" \
    --db-login "$DB_LOGIN" --db-host 127.0.0.1 --db-port "$PG_PORT" --pg-socket "$PG_SOCKET" --admin-rights yes 2>&1) ||
    { echo "FAIL: the set-up failed: $setup_out"; exit 1; }

# Agencies with a quote and a Cyrillic name (code page 1251 on the wire),
# and a role of the administrator's own to read them (the run's rights, as
# run.sh gives them, hold the audit log's right the audit plug-in needs).
admin_id=$(psql_db "$DB" <<<"SELECT USER_ID FROM dbo.USERS;")
psql_db "$DB" <<SQL >/dev/null || { echo "FAIL: cannot seed the news agencies"; exit 1; }
INSERT INTO dbo.NEWS_AGENCY (NEWS_AGENCY_CODE, NEWS_AGENCY_NAME)
    VALUES ('IFX', 'Interfax'), ('RTRS', 'Reuters'), ('OBR', 'O''Brien News'), ('PRM', 'Прайм');
INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (2001, 'news readers', 0);
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (2001, 1, 3), (2001, 130, 3);
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (2001, $admin_id);
SQL

start_server || exit 1
# The module marks itself ready a moment after its last line.
sleep 1

# Every agency's name as the database holds it, for the test to find in
# the catalog's rows.
agencies=$(psql_db "$DB" <<<"SELECT string_agg(NEWS_AGENCY_NAME, '|') FROM dbo.NEWS_AGENCY;")
[[ -n $agencies ]] || fail "no news agencies in the database"

# The client's program folder as at home: the program and the plug-in side
# by side (the plug-in base reads the program's version from beside
# itself, and the server admits only the version of its own build).
CLIENT=$WORK/client
mkdir -p "$CLIENT"
ln -s "$BIN/tarvel" "$CLIENT/tarvel"
ln -s "$(dirname "$TESTS")/libtarvel_test_plugin_news.so" "$CLIENT/libtarvel_test_plugin_news.so"
# The plug-ins the run's Tarvel.ini lists and the libraries beside them.
for lib in "$BIN"/lib*.so*; do
    ln -s "$lib" "$CLIENT/$(basename "$lib")"
done

out=$(QT_QPA_PLATFORM=offscreen TARVEL_E2E_RUN=$RUN TARVEL_E2E_PROGRAM=$CLIENT TARVEL_E2E_AGENCIES=$agencies \
    "$TESTS" --gtest_filter='TarvelCatalog.*' 2>&1)
status=$?
((status == 0)) || fail "the test failed: $out
$(grep -a -i 'error\|fail\|version\|User\[' "$RUN/prog/hestor.log" | tail -30)"
[[ $out == *"[  PASSED  ] 2 tests."* ]] || fail "the end-to-end tests did not all run: $out"

if ((failures)); then
    echo "the program end to end: $failures failed"
    exit 1
fi
echo "the program end to end: passed"
