#!/usr/bin/env bash
# The catalog controller against the real server: a database of the
# throwaway cluster (hestor_db fixture), a run folder laid out by
# setup-run.sh, hestor started from it, and the CatalogServer tests of the
# client core's test program logging on as its first administrator, who
# holds one role over the news agencies. The tests run twice: with the
# module and the news-agency right at level 1 (read only), then at level 3
# (edit), when they add an agency; the database must then hold it. Last,
# the administrator is made a sub-broker, whom the server refuses it.
#
#   catalog_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/client-server-fixture.sh" velcore-catalog "$@"

# Two agencies to read, one of them with a name of code page 1251 letters
# the filter upper-cases; the role reads the module and the agencies.
admin_id=$(psql_db "$DB" <<<"SELECT USER_ID FROM dbo.USERS;")
psql_db "$DB" <<SQL >/dev/null || { echo "FAIL: cannot prepare the agencies and the role"; exit 1; }
INSERT INTO dbo.NEWS_AGENCY (NEWS_AGENCY_CODE, NEWS_AGENCY_NAME) VALUES ('RTR', 'Wire service'), ('IFX', 'Interfax');
INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (2002, 'agency readers', 0);
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (2002, 1, 1), (2002, 130, 1);
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (2002, $admin_id);
SQL

start_server || exit 1

# Runs the catalog's server tests with the rights level the role grants;
# every one of them must run (none skipped) and pass.
run_tests() {
    local level=$1 agencies out status
    agencies=$(psql_db "$DB" <<<"SELECT count(*) FROM dbo.NEWS_AGENCY;")
    out=$(VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=administrator \
        VELCORE_SERVER_PASSWORD_FILE=$RUN/admin/password VELCORE_CATALOG_LEVEL=$level \
        VELCORE_EXPECT_AGENCIES=$agencies "$TESTS" --gtest_filter='CatalogServer*' 2>&1)
    status=$?
    ((status == 0)) || fail "the tests at level $level failed: $out
$(grep -a -i 'error\|fail' "$RUN/prog/hestor.log" | tail -20)"
    [[ $out == *"[  PASSED  ]"* && $out != *"[  SKIPPED ]"* ]] || fail "not every test at level $level ran: $out"
}

run_tests 1
psql_db "$DB" <<<"UPDATE dbo.ROLE_PERMS SET VALUE = 3 WHERE ROLE_ID = 2002;" >/dev/null ||
    fail "cannot raise the role's rights"
run_tests 3

# The agency the edit dialog saved at level 3, as it was typed.
agency=$(psql_db "$DB" <<<"SELECT NEWS_AGENCY_NAME FROM dbo.NEWS_AGENCY WHERE NEWS_AGENCY_CODE = 'TAS';")
[[ $agency == "Telegraph O'Hara" ]] || fail "the saved agency is '$agency'"

# The same administrator as a sub-broker of the server's sub-broker file:
# the server refuses him the agencies' insert, which the plug-in shows in
# one box; the database must not hold the agency. A full administrator
# (mode "q") and a member of an ordinary role count before any
# sub-broker, so he keeps only the sub-brokers' role, which the server
# gives him and which here may edit the agencies.
stop_server
psql_db "$DB" <<SQL >/dev/null || fail "cannot make the administrator a sub-broker"
UPDATE dbo.USERS SET MODE = replace(MODE, 'q', '') WHERE USER_ID = $admin_id;
DELETE FROM dbo.USER_ROLES WHERE USER_ID = $admin_id;
DELETE FROM dbo.ROLE_PERMS WHERE ROLE_ID = 1001 AND PERM_ID IN (1, 130);
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (1001, 1, 3), (1001, 130, 3);
SQL
cat > "$RUN/prog/subbrokers.ini" <<INI
[SubBroker_1]
BrokerUsers=$admin_id
BrokerCodes=SB
INI
cat >> "$RUN/prog/instance-$PORT.ini" <<INI

[SubBrokers]
SubBrokerFile=$RUN/prog/subbrokers.ini
INI
if start_server; then
    out=$(VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=administrator \
        VELCORE_SERVER_PASSWORD_FILE=$RUN/admin/password VELCORE_CATALOG_LEVEL=3 VELCORE_SUBBROKER=1 \
        VELCORE_EXPECT_AGENCIES=0 "$TESTS" --gtest_filter='CatalogSubBroker.*' 2>&1)
    status=$?
    ((status == 0)) || fail "the sub-broker test failed: $out"
    [[ $out == *"[  PASSED  ] 1 test."* ]] || fail "the sub-broker test did not run: $out"
    refused=$(psql_db "$DB" <<<"SELECT count(*) FROM dbo.NEWS_AGENCY WHERE NEWS_AGENCY_CODE = 'SBR';")
    [[ $refused == 0 ]] || fail "the refused agency was stored"
fi

if ((failures)); then
    echo "catalog on the server: $failures failed"
    exit 1
fi
echo "catalog on the server: passed"
