#!/usr/bin/env bash
# The authority updater and the market-client authorities against the real
# server: a database of the throwaway cluster (hestor_db fixture) with two
# users of our own, hestor started on it, the KorrinAuthorityServer tests of
# the plug-in's test program, then the rows they must have left in
# PostgreSQL: user 1001's END_DATE moved to 2030-06-14, his old authority
# replaced by exactly NEW1 and NEW2, user 1002's authorities all gone, and
# user 1003's end date untouched.
#
#   authority_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
korrin_begin korrin-authority "$@"

# Users 1001-1003 of one person each in one organisation, a market, and an
# old authority of 1001 and of 1002.
psql_db "$DB" <<'SQL' >/dev/null || { echo "FAIL: cannot seed the users"; exit 1; }
INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME) VALUES (7001, 7001, 'Authority test');
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_LAST_NAME) VALUES
    (8001, 7001, 'Ivan', 'Petrov'), (8002, 7001, 'Anna', 'Sidorova'), (8003, 7001, 'Oleg', 'Orlov');
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, BEGIN_DATE, END_DATE, DISABLED, AUTH_ID, BEHAVIOR) VALUES
    (1001, 8001, 'a', '2024-01-01 00:00:00', '2027-01-31 00:00:00', 'n', 0, 0),
    (1002, 8002, 'a', '2024-01-01 00:00:00', '2027-01-31 00:00:00', 'n', 0, 0),
    (1003, 8003, 'a', '2024-01-01 00:00:00', '2027-01-31 00:00:00', 'n', 0, 0);
INSERT INTO dbo.MARKET (MARKET_ID, MARKET_NAME) VALUES (6001, 'Authority market');
INSERT INTO dbo.USER_MARKET_CLIENT_PERM (USER_ID, MARKET_ID, CLIENT_CODE, BEGIN_DATE, END_DATE) VALUES
    (1001, 6001, 'OLD1', '2025-01-01', '2025-12-31'),
    (1002, 6001, 'OLD2', '2025-01-01', '2025-12-31');
SQL
# The administrator edits users and their authorities through a role: the
# module right and permission 101 at the level that changes rows.
psql_db "$DB" <<SQL >/dev/null || { echo "FAIL: cannot grant the user rights"; exit 1; }
$(korrin_role_sql 3001 'user editors' 1:1 101:2)
SQL

korrin_run_phase authority 'KorrinAuthorityServer.*' "[  PASSED  ] 3 tests." KORRIN_AUTHORITY_PHASE=run KORRIN_AUTHORITY_MARKET=6001

end_date=$(psql_db "$DB" <<<"SELECT to_char(END_DATE, 'YYYY-MM-DD') FROM dbo.USERS WHERE USER_ID = 1001;")
[[ $end_date == 2030-06-14 ]] || fail "user 1001's END_DATE is '$end_date', not the moved 2030-06-14"
untouched=$(psql_db "$DB" <<<"SELECT to_char(END_DATE, 'YYYY-MM-DD') FROM dbo.USERS WHERE USER_ID = 1003;")
[[ $untouched == 2027-01-31 ]] || fail "user 1003's END_DATE changed to '$untouched'"
codes=$(psql_db "$DB" <<<"SELECT string_agg(MARKET_ID || ':' || trim(CLIENT_CODE) || ':' ||
    to_char(BEGIN_DATE, 'YYYY-MM-DD') || ':' || to_char(END_DATE, 'YYYY-MM-DD'), ',' ORDER BY CLIENT_CODE)
    FROM dbo.USER_MARKET_CLIENT_PERM WHERE USER_ID = 1001;")
[[ $codes == "6001:NEW1:2026-02-01:2026-12-31,6001:NEW2:2026-02-01:2026-12-31" ]] ||
    fail "user 1001's authorities are '$codes'"
left=$(psql_db "$DB" <<<"SELECT count(*) FROM dbo.USER_MARKET_CLIENT_PERM WHERE USER_ID = 1002;")
[[ $left == 0 ]] || fail "user 1002 kept $left authorities"

korrin_verdict "authority updater on the server"
