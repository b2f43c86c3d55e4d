#!/usr/bin/env bash
# The server management panel against the real server: a database of the
# throwaway cluster (hestor_db fixture) with two access servers, an
# administrator of all servers and a candidate holding trading rights,
# hestor started from a run folder laid out by setup-run.sh, and the
# SrvPanels*Server tests of the plug-in's test program, one phase at a time;
# dbo.VENDLE_ADMIN and the trading rights are checked after each.
#
#   srvpanels_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
korrin_begin korrin-srvpanels "$@"

korrin_seed <<SQL
-- The administrator manages the servers (103) and changes users (101, which
-- taking trading rights away needs) through a role of his.
$(korrin_role_sql 3401 'server managers' 1:3 101:3 103:3)
-- Two access servers (letter W), an administrator of all servers and a
-- trader (rights on a class of his own).
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME)
SELECT p.id, ORG_ID, p.first, '', p.last FROM dbo.PERSON,
    (VALUES (8001, 'A', 'Server'), (8002, 'B', 'Server'), (8003, 'All', 'Admin'), (8004, 'T', 'Trader'))
        AS p(id, first, last)
WHERE PERSON_ID = (SELECT PERSON_ID FROM dbo.USERS WHERE USER_ID = $admin_id);
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR) VALUES
    (8001, 8001, 'W', 'n', 0), (8002, 8002, 'W', 'n', 0), (8003, 8003, '', 'n', 0), (8004, 8004, '', 'n', 0);
INSERT INTO dbo.SECURITY_CLASS (SECURITY_CLASS_ID, SECURITY_CLASS_CODE, INFO, INFO_ENG, CURTAG, FLAGS, DISABLED,
    TYPE, SUBTYPE, BEHAVIOR, SPECIAL_BEHAVIOR) VALUES (12, 'SRC', 'Source', 'Source', 'SUR', 0, 'n', 1, 0, 0, 0);
INSERT INTO dbo.USER_SECC_PERM (USER_ID, SECURITY_CLASS_ID, MODE) VALUES (8004, 12, 'BS');
INSERT INTO dbo.VENDLE_ADMIN (VENDLE_ID, ADMIN_ID, PERMS) VALUES (0, 8003, 5);
-- Sending messages: two more organizations, the sender 600 in the first,
-- and a user of the second who will hear back from him.
INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME, ORG_JUR_ADDR, ORG_EL_ADDR)
VALUES (61, 610, 'Org one', '', ''), (62, 620, 'Org two', '', '');
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME)
VALUES (600, 61, 'S', '', 'Sender'), (601, 62, 'R', '', 'Receiver');
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR) VALUES
    (600, 600, '', 'n', 0), (601, 601, '', 'n', 0);
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (3401, 102, 3), (3401, 129, 1);
-- A data source reached through ODBC, with a stored password.
INSERT INTO dbo.BASE_LINK (BASE_ID, ENABLED, DATA_TYPE, BASE_TYPE, CONN_TYPE, MAX_CONN, AUTH_TYPE, LOGIN, PASSWORD,
    USECODING, SERVER_NAME, BASE_NAME, FILE_PATH)
VALUES (71, 1, 'webMIVO', 'MySQL', 'ODBC', 7, 'login', 'dbuser', 'stored-secret', 0, '', 'plugins', '');
SQL

korrin_start

# phase NAME EXPECTED_PASSED: the tests of the phase, the others skipped.
phase() {
    local name=$1 passed=$2
    out=$(VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=administrator \
        VELCORE_SERVER_PASSWORD_FILE=$RUN/admin/password SRVPANELS_SERVER_PHASE=$name \
        "$TESTS" --gtest_filter='SrvPanels*Server.*' 2>&1)
    status=$?
    ((status == 0)) || fail "phase $name failed: $out
$(grep -a -i 'error\|fail' "$RUN/prog/hestor.log" | tail -20)"
    [[ $out == *"[  PASSED  ] $passed test"* ]] || fail "phase $name did not run its tests: $out"
}

vendle() {
    psql_db "$DB" <<<"SELECT string_agg(VENDLE_ID || ':' || PERMS, ',' ORDER BY VENDLE_ID)
        FROM dbo.VENDLE_ADMIN WHERE ADMIN_ID = $1;"
}

phase edit 6
servers=$(vendle 8003)
[[ $servers == "8001:1,8002:7" ]] || fail "the listed servers are '$servers', not 8001:1,8002:7"
# The trader's record after Yes (Cancel and No sent nothing), without his
# trading rights.
servers=$(vendle 8004)
[[ $servers == "0:7" ]] || fail "the new administrator's servers are '$servers', not 0:7"
trading=$(psql_db "$DB" <<<"SELECT count(*) FROM dbo.USER_SECC_PERM WHERE USER_ID = 8004;")
[[ $trading == 0 ]] || fail "the trader kept $trading class rights"

# Sending messages: every organization for 600, and 601 hears back.
sent=$(psql_db "$DB" <<<"SELECT count(*) FROM dbo.CLIENTS_OF WHERE CLIENT = 600;")
orgs=$(psql_db "$DB" <<<"SELECT count(*) FROM dbo.ORGANIZATION;")
[[ $sent == "$orgs" ]] || fail "600 sends to $sent organizations, not all $orgs"
back=$(psql_db "$DB" <<<"SELECT count(*) FROM dbo.CLIENTS_OF WHERE CLIENT = 601 AND TRADER_ORG = 61;")
[[ $back == 1 ]] || fail "the back right of 601 is missing ($back rows)"

# Data sources: the typed login went, the stored password stayed.
link=$(psql_db "$DB" <<<"SELECT LOGIN || ':' || PASSWORD FROM dbo.BASE_LINK WHERE BASE_ID = 71;")
[[ $link == "dbuser2:stored-secret" ]] || fail "the data source holds '$link', not dbuser2:stored-secret"
# A typed password reaches the table, and no log line holds it.
SECRET="Typed-$RANDOM-Secret"
export SRVPANELS_SECRET=$SECRET
phase password 1
unset SRVPANELS_SECRET
stored=$(psql_db "$DB" <<<"SELECT PASSWORD FROM dbo.BASE_LINK WHERE BASE_ID = 71;")
[[ $stored == "$SECRET" ]] || fail "the typed password did not reach dbo.BASE_LINK"
logs=$(find "$RUN" -name '*.log' -type f)
[[ -n $logs ]] || fail "no log of the server to look into"
leaked=$(grep -a -l -F -- "$SECRET" $logs 2>/dev/null)
[[ -z $leaked ]] || fail "the typed password is in a log: $leaked"
[[ $out != *"$SECRET"* ]] || fail "the test program wrote the typed password out"

korrin_verdict "server panels on the server"
