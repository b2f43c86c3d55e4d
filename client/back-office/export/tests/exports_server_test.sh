#!/usr/bin/env bash
# The client-code and news-rights exports against the real server: a
# database of the throwaway cluster (hestor_db fixture) seeded with users
# who hold client codes on security classes and rights on news agencies,
# hestor started from a run folder laid out by setup-run.sh, and the
# ExportServer tests of the plug-in's test program (95 users in all, the
# server's page 100 users, its least). The lines the server should write and the users
# it lists are read from PostgreSQL for the tests to compare with.
#
#   exports_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
korrin_begin korrin-exports "$@"

korrin_seed <<SQL
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_LAST_NAME)
SELECT 6000 + g, $admin_org, 'First' || g, 'Last' || g
FROM generate_series(1, 5) AS g;
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR, END_DATE)
SELECT 300 + g, 6000 + g, 's', 'n', 0, now() + interval '1 year' FROM generate_series(1, 5) AS g;
-- Client codes held through the firm table (trading mode with 'S').
INSERT INTO dbo.USER_SECC_PERM (USER_ID, SECURITY_CLASS_ID, MODE) VALUES
    (301, 1, 'S'), (302, 1, 'S'), (303, 2, 'S'), (304, 1, 'C');
INSERT INTO dbo.USER_SECC_FIRM (USER_ID, SECURITY_CLASS_ID, FIRM_ID, CLIENT_CODE) VALUES
    (301, 1, 'F1', 'CL1'), (302, 1, 'F1', 'CL1'), (303, 2, 'F2', 'CL2'), (304, 1, 'F1', 'CL9');
-- Rights on news agencies; nobody holds C3.
INSERT INTO dbo.NEWS_AGENCY (NEWS_AGENCY_CODE, NEWS_AGENCY_NAME) VALUES
    ('A1', 'First agency'), ('B2', 'Second agency'), ('C3', 'Third agency');
INSERT INTO dbo.USER_NA_PERM (USER_ID, NEWS_AGENCY_CODE) VALUES
    (301, 'A1'), (301, 'B2'), (302, 'B2'), (305, 'A1');
-- Users enough for five pages of 20: 95 in all.
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_LAST_NAME)
SELECT 7000 + g, $admin_org, 'Plain' || g, 'User' || g
FROM generate_series(1, 89) AS g;
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR)
SELECT 400 + g, 7000 + g, 's', 'n', 0 FROM generate_series(1, 89) AS g;
-- The administrator runs the exports (135) and edits users (101) through
-- a role of his.
$(korrin_role_sql 3305 'exporters' 1:1 101:3 135:3)
SQL

OUT=$WORK/exports
mkdir -p "$OUT"
# What the server's export of the client codes holds: one line per client
# code, the users that hold it in order.
psql_db "$DB" >"$WORK/expected-cc" <<SQL || { echo "FAIL: cannot read the client codes back"; exit 1; }
SELECT f.CLIENT_CODE || '=' || string_agg(f.USER_ID::text, ', ' ORDER BY f.USER_ID)
FROM dbo.USER_SECC_FIRM f
JOIN dbo.USER_SECC_PERM p ON p.USER_ID = f.USER_ID AND p.SECURITY_CLASS_ID = f.SECURITY_CLASS_ID
JOIN dbo.USERS u ON u.USER_ID = f.USER_ID
WHERE p.MODE LIKE '%S%' AND u.DISABLED = 'n' AND COALESCE(f.CLIENT_CODE, '') <> '' AND u.END_DATE > now()
GROUP BY f.CLIENT_CODE ORDER BY f.CLIENT_CODE;
SQL
psql_db "$DB" >"$WORK/expected-na" <<SQL || { echo "FAIL: cannot read the news rights back"; exit 1; }
SELECT USER_ID || '=' || string_agg(NEWS_AGENCY_CODE, ', ' ORDER BY NEWS_AGENCY_CODE)
FROM dbo.USER_NA_PERM WHERE NEWS_AGENCY_CODE IN ('A1', 'B2') GROUP BY USER_ID ORDER BY USER_ID;
SQL
psql_db "$DB" >"$WORK/expected-users" <<SQL || { echo "FAIL: cannot read the users back"; exit 1; }
SELECT USER_ID FROM dbo.USERS WHERE DISABLED = 'n' AND COALESCE(BEHAVIOR, 0) = 0 ORDER BY USER_ID;
SQL
count=$(wc -l <"$WORK/expected-users")
((count == 95)) || { echo "FAIL: the database lists $count users, not 95"; exit 1; }
[[ $(wc -l <"$WORK/expected-cc") -ge 2 ]] || { echo "FAIL: the seeded client codes read back as: $(cat "$WORK/expected-cc")"; exit 1; }

korrin_user_paging 100 100

korrin_start

out=$(VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=administrator \
    VELCORE_SERVER_PASSWORD_FILE=$RUN/admin/password EXPORTS_SERVER_PHASE=all EXPORTS_OUT=$OUT \
    EXPORTS_EXPECTED_CC=$WORK/expected-cc EXPORTS_EXPECTED_NA=$WORK/expected-na EXPORTS_EXPECTED_USERS=$WORK/expected-users \
    "$TESTS" --gtest_filter='ExportServer.*' 2>&1)
status=$?
((status == 0)) || fail "the export tests failed: $out
$(grep -a -i 'error\|fail\|export' "$RUN/prog/hestor.log" | tail -20)"
[[ $out == *"[  PASSED  ]"* && $out != *"[  SKIPPED ]"* ]] || fail "the export tests did not run: $out"

korrin_verdict "exports on the server"
