#!/usr/bin/env bash
# The server reports against the real server: a database of the throwaway
# cluster (hestor_db fixture) with two messages the administrator sent
# himself in January 2026, hestor started from a run folder laid out by
# setup-run.sh, and the ReportsServer tests of the plug-in's test program:
# the messages report with its request pairs and its workbook, then the same
# report after the right to it (123) was withdrawn in PostgreSQL meanwhile.
#
#   reports_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
BIN=$1
TESTS=$2
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
source "$ROOT/scripts/tests/server-fixture.sh"
fixture_begin korrin-reports
setup_run "$BIN"

admin_id=$(psql_db "$DB" <<<"SELECT USER_ID FROM dbo.USERS;")
[[ $admin_id =~ ^[0-9]+$ ]] || { echo "FAIL: no single administrator: '$admin_id'"; exit 1; }

# The administrator may read the messages report (123) through a role.
psql_db "$DB" <<SQL >/dev/null || { echo "FAIL: cannot seed the database"; exit 1; }
INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (3303, 'report readers', 0);
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (3303, 1, 1), (3303, 123, 1);
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (3303, $admin_id);
INSERT INTO dbo.MSSG (MSSG_ID, SEND_TIME, DELIV_TIME, MSSG, FLAGS, FROM_USER, TO_USER) VALUES
    (901, '2026-01-15 10:00:00', '2026-01-15 10:00:01', 'first', 512, $admin_id, $admin_id),
    (902, '2026-01-16 11:00:00', '2026-01-16 11:00:01', 'second', 512, $admin_id, $admin_id);
SQL

start_server || exit 1
sleep 1

run_phase() { # <phase>
    local out status
    out=$(VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=administrator \
        VELCORE_SERVER_PASSWORD_FILE=$RUN/admin/password REPORTS_SERVER_PHASE=$1 REPORTS_ADMIN_ID=$admin_id \
        "$TESTS" --gtest_filter='ReportsServer.*' 2>&1)
    status=$?
    ((status == 0)) || fail "the $1 phase failed: $out
$(grep -a -i 'error\|fail' "$RUN/prog/hestor.log" | tail -20)"
    [[ $out == *"[  PASSED  ] 1 test."* ]] || fail "the $1 phase did not run its test: $out"
}

run_phase messages

psql_db "$DB" <<<"DELETE FROM dbo.ROLE_PERMS WHERE ROLE_ID = 3303 AND PERM_ID = 123;" >/dev/null ||
    fail "cannot withdraw the right"
run_phase withdrawn

if ((failures)); then
    echo "reports on the server: $failures failed"
    exit 1
fi
echo "reports on the server: passed"
