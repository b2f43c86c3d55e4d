#!/usr/bin/env bash
# The users catalog against the real server: a database of the throwaway
# cluster (hestor_db fixture) seeded to 250 users in all (the administrator
# and 249 more of his organisation: every tenth blocked, three named
# "Ivanov"), hestor started
# from a run folder laid out by setup-run.sh (its page size is 100), and the
# UsersCatalogServer tests of the plug-in's test program. The users the
# server should list are written for the test to compare; afterwards the
# deleted user must be gone from the server's list (disabled in
# dbo.USERS).
#
#   usercat_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
korrin_begin korrin-usercat "$@"

korrin_seed <<SQL
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_LAST_NAME)
SELECT 5000 + g, $admin_org, 'First' || g,
       CASE WHEN g IN (104, 109, 117) THEN 'Ivanov' || g ELSE 'Last' || g END
FROM generate_series(1, 249) AS g;
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR)
SELECT 100 + g, 5000 + g, CASE WHEN g % 10 = 0 THEN 'ls' ELSE 's' END, 'n', 0
FROM generate_series(1, 249) AS g;
-- The administrator edits users (101) through a role of his.
$(korrin_role_sql 3303 'user editors' 1:1 101:3)
SQL

EXPECTED=$WORK/expected-users
psql_db "$DB" >"$EXPECTED" <<SQL || { echo "FAIL: cannot read the users back"; exit 1; }
SELECT u.USER_ID || '|' || COALESCE(p.PERSON_LAST_NAME, '') || '|' || COALESCE(p.PERSON_FIRST_NAME, '') ||
       '|' || COALESCE(u.MODE, '')
FROM dbo.USERS u LEFT JOIN dbo.PERSON p ON p.PERSON_ID = u.PERSON_ID
WHERE u.DISABLED = 'n' AND COALESCE(u.BEHAVIOR, 0) = 0 ORDER BY u.USER_ID;
SQL
count=$(wc -l <"$EXPECTED")
((count == 250)) || { echo "FAIL: the database lists $count users, not 250"; exit 1; }

korrin_user_paging 100 100

korrin_start

out=$(VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=administrator \
    VELCORE_SERVER_PASSWORD_FILE=$RUN/admin/password USERCAT_SERVER_PHASE=all USERCAT_EXPECTED=$EXPECTED \
    "$TESTS" --gtest_filter='UsersCatalogServer.*' 2>&1)
status=$?
((status == 0)) || fail "the catalog tests failed: $out
$(grep -a -i 'error\|fail\|option' "$RUN/prog/hestor.log" | tail -20)
$(tail -5 "$RUN/prog/instance-$PORT.ini")"
[[ $out == *"[  PASSED  ]"* && $out != *"[  SKIPPED ]"* ]] || fail "the catalog tests did not run: $out"

korrin_expect_value "y" "SELECT DISABLED FROM dbo.USERS WHERE USER_ID = 142;" \
    "the deleted user 142 reads DISABLED '%s' in dbo.USERS"

korrin_verdict "users catalog on the server"
