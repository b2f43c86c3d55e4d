#!/usr/bin/env bash
# The rights imports against the real server: a database of the throwaway
# cluster (hestor_db fixture) seeded with user 12345 and class CLS1 for the
# client codes, users 600 and 601 and the agencies NA1 and NA2 for the news
# rights; hestor started from a run folder laid out by setup-run.sh; the
# RightsImportServer tests of the plug-in's test program import one file of
# each kind, the ConnLimitsServer tests store organisations' connection
# limits, the RightsPresenceServer test reads the rights presence report;
# then the script reads back what the server stored.
#
#   import_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
korrin_begin korrin-import "$@"

korrin_seed <<SQL
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_LAST_NAME)
SELECT 8900 + g, $admin_org, 'Import' || g, 'User' || g
FROM generate_series(1, 4) AS g;
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR) VALUES
    (12345, 8901, 's', 'n', 0), (600, 8902, 's', 'n', 0), (601, 8903, 's', 'n', 0), (12346, 8904, 's', 'n', 0);
INSERT INTO dbo.SECURITY_CLASS (SECURITY_CLASS_ID, SECURITY_CLASS_CODE, INFO, INFO_ENG, CURTAG, FLAGS, DISABLED,
    TYPE, SUBTYPE, BEHAVIOR, SPECIAL_BEHAVIOR) VALUES (8950, 'CLS1', 'Import class', 'Import class', 'SUR', 0, 'n', 1, 0, 0, 0),
    (8951, 'CLS2', 'Second import class', 'Second import class', 'SUR', 0, 'n', 1, 0, 0, 0);
-- The removals: B52OLD and B52TWO in both classes of user 12346.
INSERT INTO dbo.USER_SECC_CLIENT (USER_ID, SECURITY_CLASS_ID, CLIENT_CODE) VALUES
    (12346, 8950, 'B52OLD'), (12346, 8951, 'B52OLD'), (12346, 8950, 'B52TWO'), (12346, 8951, 'B52TWO');
INSERT INTO dbo.NEWS_AGENCY (NEWS_AGENCY_CODE, NEWS_AGENCY_NAME) VALUES ('NA1', 'First agency'), ('NA2', 'Second agency');
-- The rights presence: Holder has trades and stop orders on A1, Partial
-- only trades on A1, Elsewhere both on B9.
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_LAST_NAME)
SELECT 8910 + g, $admin_org, 'Rights', (ARRAY['Holder', 'Partial', 'Elsewhere'])[g]
FROM generate_series(1, 3) AS g;
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR) VALUES
    (700, 8911, 's', 'n', 0), (701, 8912, 's', 'n', 0), (702, 8913, 's', 'n', 0);
INSERT INTO dbo.SECURITY_CLASS (SECURITY_CLASS_ID, SECURITY_CLASS_CODE, INFO, INFO_ENG, CURTAG, FLAGS, DISABLED,
    TYPE, SUBTYPE, BEHAVIOR, SPECIAL_BEHAVIOR) VALUES
    (8981, 'A1', 'Shares', 'Shares', 'SUR', 0, 'n', 1, 0, 0, 0), (8982, 'B9', 'Bonds', 'Bonds', 'SUR', 0, 'n', 1, 0, 0, 0);
INSERT INTO dbo.USER_SECC_PERM (USER_ID, SECURITY_CLASS_ID, MODE) VALUES (700, 8981, 'vtT'), (701, 8981, 'vt'),
    (702, 8982, 'vtT');
-- The connection limits: organisations 5 and 6, 6 with a limit of 2.
INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME) VALUES (8971, 5, 'Alpha Broker'), (8972, 6, 'Beta Bank');
INSERT INTO dbo.ORG_CONNECTION (ORG_ID, MAX_CONNECTION) VALUES (8972, 2);
-- The administrator imports rights (136) and reads users (101) through a
-- role of his.
INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (8960, 'importers', 0);
-- edits the connection limits of access servers (133) and organisations
-- (134) and reads the rights presence report (121).
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (8960, 1, 1), (8960, 101, 3), (8960, 136, 3),
    (8960, 133, 3), (8960, 134, 3), (8960, 121, 1);
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (8960, $admin_id);
SQL

OUT=$WORK/import
mkdir -p "$OUT"
korrin_start

out=$(VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=administrator \
    VELCORE_SERVER_PASSWORD_FILE=$RUN/admin/password IMPORT_SERVER_PHASE=all IMPORT_OUT=$OUT \
    "$TESTS" --gtest_filter='RightsImportServer.*:ConnLimitsServer.*:RightsPresenceServer.*' 2>&1)
status=$?
echo "$out"
((status == 0)) || fail "the import tests failed: $out
$(grep -a -i 'error\|fail\|import' "$RUN/prog/hestor.log" | tail -20)"
[[ $out == *"[  PASSED  ] 7 tests"* && $out != *"[  SKIPPED ]"* ]] || fail "the import tests did not run: $out"

codes=$(psql_db "$DB" <<<"SELECT string_agg(USER_ID || ':' || SECURITY_CLASS_ID || ':' || trim(CLIENT_CODE), ',' ORDER BY USER_ID, SECURITY_CLASS_ID, CLIENT_CODE) FROM dbo.USER_SECC_CLIENT;")
[[ $codes == "12345:8950:A1,12345:8950:A2,12346:8950:B52A1,12346:8950:B52A2,12346:8950:B52TWO" ]] ||
    fail "dbo.USER_SECC_CLIENT holds '$codes'"
pending=$(psql_db "$DB" <<<"SELECT count(*) FROM dbo.USER_SECC_CLIENT_CACHE;")
[[ $pending == 0 ]] || fail "dbo.USER_SECC_CLIENT_CACHE keeps $pending rows"
limits=$(psql_db "$DB" <<<"SELECT string_agg(ORG_ID || ':' || MAX_CONNECTION, ',' ORDER BY ORG_ID) FROM dbo.ORG_CONNECTION;")
[[ $limits == "8971:3,8972:9" ]] || fail "dbo.ORG_CONNECTION holds '$limits'"

news=$(psql_db "$DB" <<<"SELECT string_agg(USER_ID || ':' || NEWS_AGENCY_CODE, ',' ORDER BY USER_ID) FROM dbo.USER_NA_PERM;")
[[ $news == "600:NA1" ]] || fail "dbo.USER_NA_PERM holds '$news'"
mode=$(psql_db "$DB" <<<"SELECT trim(MODE) FROM dbo.USERS WHERE USER_ID = 600;")
[[ $mode == *n* ]] || fail "user 600's MODE is '$mode', without n"
untouched=$(psql_db "$DB" <<<"SELECT trim(MODE) FROM dbo.USERS WHERE USER_ID = 601;")
[[ $untouched == "s" ]] || fail "user 601's MODE changed to '$untouched'"

korrin_verdict "rights imports on the server"
