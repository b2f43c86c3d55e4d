#!/usr/bin/env bash
# The server reports against the real server: a database of the throwaway
# cluster (hestor_db fixture) with two messages the administrator sent
# himself in January 2026, hestor started from a run folder laid out by
# setup-run.sh, and the ReportsServer tests of the plug-in's test program:
# the messages report with its request pairs and its workbook, the users'
# activity report in English and in Russian with its workbook read back and
# handed to the desktop's opener (or, without one, named in full in the
# box), then the messages report after the right to it (123) was withdrawn
# in PostgreSQL meanwhile.
#
#   reports_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
korrin_begin korrin-reports "$@"

# The administrator may read the messages report (123) through a role.
korrin_seed <<SQL
$(korrin_role_sql 3303 'report readers' 1:1 123:1)
INSERT INTO dbo.MSSG (MSSG_ID, SEND_TIME, DELIV_TIME, MSSG, FLAGS, FROM_USER, TO_USER) VALUES
    (901, '2026-01-15 10:00:00', '2026-01-15 10:00:01', 'first', 512, $admin_id, $admin_id),
    (902, '2026-01-16 11:00:00', '2026-01-16 11:00:01', 'second', 512, $admin_id, $admin_id);
-- The activity report (124): the administrator and a trader of his
-- organisation connected on two days, the trader with two transactions.
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (3303, 124, 1);
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME)
SELECT 8201, ORG_ID, 'Ivan', 'Ilyich', 'Trader' FROM dbo.PERSON
WHERE PERSON_ID = (SELECT PERSON_ID FROM dbo.USERS WHERE USER_ID = $admin_id);
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR) VALUES (8201, 8201, '', 'n', 0);
INSERT INTO dbo.USER_CONNECT (USER_ID, TRADE_DATE, TRADE_TIME) VALUES
    ($admin_id, '2026-01-15', 30), (8201, '2026-01-15', 45), ($admin_id, '2026-01-16', 20), (8201, '2026-01-16', 10);
INSERT INTO dbo.TRANS (TRANS_ID, USER_ID, SERVER_TIME) VALUES
    (9001, 8201, '2026-01-15 10:00:00'), (9002, 8201, '2026-01-15 11:00:00');
SQL

start_server || exit 1

run_phase() { # <phase> [report language]
    local out status
    out=$(REPORTS_LANGUAGE=${2:-1033} VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=administrator \
        VELCORE_SERVER_PASSWORD_FILE=$RUN/admin/password REPORTS_SERVER_PHASE=$1 REPORTS_ADMIN_ID=$admin_id \
        "$TESTS" --gtest_filter='ReportsServer.*' 2>&1)
    status=$?
    ((status == 0)) || fail "the $1 ${2:-} phase failed: $out
$(grep -a -i 'error\|fail' "$RUN/prog/hestor.log" | tail -20)"
    [[ $out == *"[  PASSED  ] 1 test."* ]] || fail "the $1 phase did not run its test: $out"
}

run_phase messages
# The activity report in both languages, opened by a stand-in of the
# desktop's opener and then where there is no opener at all.
run_phase activity 1033
run_phase activity 1049

psql_db "$DB" <<<"DELETE FROM dbo.ROLE_PERMS WHERE ROLE_ID = 3303 AND PERM_ID = 123;" >/dev/null ||
    fail "cannot withdraw the right"
run_phase withdrawn

korrin_verdict "reports on the server"
