#!/usr/bin/env bash
# The back-office plug-in against the real server: a database of the
# throwaway cluster (hestor_db fixture), a run folder laid out by
# setup-run.sh with the first administrator made a sub-broker in the
# server's sub-broker file, hestor started from it, and the server tests of
# the plug-in's test program: once as he may log on, once with allowed
# addresses that exclude his.
#
#   startup_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
BIN=$1
TESTS=$2
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../.." && pwd)
source "$ROOT/scripts/tests/server-fixture.sh"
fixture_begin korrin-startup
setup_out=$(bash "$ROOT/scripts/setup-run.sh" --bin "$BIN" --run "$RUN" --port "$PORT" --db "$DB" \
    --db-login "$DB_LOGIN" --db-host 127.0.0.1 --db-port "$PG_PORT" --pg-socket "$PG_SOCKET" 2>&1) ||
    { echo "FAIL: the set-up failed: $setup_out"; exit 1; }

admin_id=$(psql_db "$DB" <<<"SELECT USER_ID FROM dbo.USERS;")
[[ $admin_id =~ ^[0-9]+$ ]] || { echo "FAIL: no single administrator: '$admin_id'"; exit 1; }

# A role of the administrator's with the module right and two report rights.
psql_db "$DB" <<SQL >/dev/null || { echo "FAIL: cannot grant the report rights"; exit 1; }
INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (3001, 'report readers', 0);
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (3001, 1, 1), (3001, 117, 1), (3001, 118, 1);
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (3001, $admin_id);
SQL

# The sub-broker: a prefix, a listed code and a range.
cat > "$RUN/prog/subbrokers.ini" <<INI
[SubBroker_1]
BrokerUsers=$admin_id
BrokerCodes=PRE
ClientCodes=ONE1
ClientRanges=ABC/001-ABC/100
INI
cat >> "$RUN/prog/instance-$PORT.ini" <<INI

[SubBrokers]
SubBrokerFile=$RUN/prog/subbrokers.ini

[MivoOptions]
UsersCountThreshold=250
ClientCodeDelimiter=_
Title=Korrin test
INI

start_server || exit 1

run_phase() {
    local phase=$1
    VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=administrator \
        VELCORE_SERVER_PASSWORD_FILE=$RUN/admin/password KORRIN_SERVER_PHASE=$phase KORRIN_ADMIN_ID=$admin_id \
        KORRIN_TARVEL_INI=$RUN/Tarvel.ini \
        "$TESTS" --gtest_filter='KorrinServer.*' 2>&1
}

out=$(run_phase open)
status=$?
((status == 0)) || fail "the open phase failed: $out
$(grep -a -i 'error\|fail' "$RUN/prog/hestor.log" | tail -20)"
[[ $out == *"[  PASSED  ] 1 test."* ]] || fail "the open phase did not run its test: $out"

# Right 117 ("Report on transactions...") leaves the administrator's role
# rows; 118 stays.
has118=$(psql_db "$DB" <<<"SELECT count(*) FROM dbo.ROLE_PERMS P JOIN dbo.USER_ROLES R ON R.ROLE_ID = P.ROLE_ID
    WHERE R.USER_ID = $admin_id AND P.PERM_ID = 118 AND P.VALUE > 0;")
[[ $has118 != 0 ]] || fail "the seeded administrator has no right 118 to compare with"
psql_db "$DB" <<<"DELETE FROM dbo.ROLE_PERMS WHERE PERM_ID = 117 AND ROLE_ID IN
    (SELECT ROLE_ID FROM dbo.USER_ROLES WHERE USER_ID = $admin_id);" >/dev/null || fail "cannot take right 117"
out=$(run_phase no117)
status=$?
((status == 0)) || fail "the phase without right 117 failed: $out"
[[ $out == *"[  PASSED  ] 1 test."* ]] || fail "the phase without right 117 did not run its test: $out"

psql_db "$DB" <<<"INSERT INTO dbo.USER_IP_ADDRESS (USER_ID, IP_ADDRESS) VALUES ($admin_id, '10.9.9.9');" >/dev/null ||
    fail "cannot limit the allowed addresses"
out=$(run_phase banned)
status=$?
((status == 0)) || fail "the banned phase failed: $out"
[[ $out == *"[  PASSED  ] 1 test."* ]] || fail "the banned phase did not run its test: $out"

if ((failures)); then
    echo "back-office start-up on the server: $failures failed"
    exit 1
fi
echo "back-office start-up on the server: passed"
