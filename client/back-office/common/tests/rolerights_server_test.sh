#!/usr/bin/env bash
# The trade-role panel against the real server: a database of the throwaway
# cluster (hestor_db fixture), a run folder laid out by setup-run.sh, hestor
# started from it, and the RoleRightsServer test of the plug-in's test
# program. Trade roles 7 "Desk" and 8 "Night" share group 70 with the users
# 601 and 602; role 7 holds class 4 "C" with firm F0 and agency AK, role 8
# class 9 "C" with firm F9. The test reads role 7, saves class 3 "ts" with
# F1/C1 and tag 5 = 1 and the agencies AK and BL, and is refused a class 9
# that differs from role 8's; then the tables hold exactly the saved rows.
#
#   rolerights_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
korrin_begin korrin-rolerights "$@"

# The administrator edits users and trade roles of every class through a
# role of his.
korrin_seed <<SQL
$(korrin_full_role_sql 3310 'trade role editors' 101 219 131)
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME, DISABLED)
    VALUES (7, 1, '', '', 'Desk', 'n'), (8, 1, '', '', 'Night', 'n'),
           (601, 1, 'First601', 'Middle601', 'Last601', 'n'), (602, 1, 'First602', 'Middle602', 'Last602', 'n');
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR)
    VALUES (7, 7, 'n', 'n', 1), (8, 8, '', 'n', 1), (601, 601, '', 'n', 0), (602, 602, '', 'n', 0);
INSERT INTO dbo.USER_TRADEROLEGROUPS (GROUP_ID, ROLE_ID) VALUES (70, 7), (70, 8);
UPDATE dbo.USERS SET GROUP_ID = 70 WHERE USER_ID IN (601, 602);
INSERT INTO dbo.SECURITY_TAGS (TAG_ID, VALUE_TYPE) VALUES (5, 'E');
INSERT INTO dbo.USER_SECC_PERM (USER_ID, SECURITY_CLASS_ID, MODE) VALUES (7, 4, 'C'), (8, 9, 'C');
INSERT INTO dbo.USER_SECC_FIRM (USER_ID, SECURITY_CLASS_ID, FIRM_ID, CLIENT_CODE) VALUES (7, 4, 'F0', ''),
    (8, 9, 'F9', '');
INSERT INTO dbo.USER_NA_PERM (USER_ID, NEWS_AGENCY_CODE) VALUES (7, 'AK');
SQL

korrin_run_phase panel 'RoleRightsServer.*' "[  PASSED  ] 1 test." ROLERIGHTS_SERVER_PHASE=panel KORRIN_HESTOR_LOG=$RUN/prog/hestor.log

perms=$(psql_db "$DB" <<<"SELECT string_agg(SECURITY_CLASS_ID || ':' || MODE, ',' ORDER BY SECURITY_CLASS_ID)
    FROM dbo.USER_SECC_PERM WHERE USER_ID = 7;")
[[ $perms == "3:st" ]] || fail "dbo.USER_SECC_PERM of role 7 holds '$perms', not 3:st"
firms=$(psql_db "$DB" <<<"SELECT string_agg(SECURITY_CLASS_ID || ':' || FIRM_ID || ':' || CLIENT_CODE, ','
    ORDER BY SECURITY_CLASS_ID) FROM dbo.USER_SECC_FIRM WHERE USER_ID = 7;")
[[ $firms == "3:F1:C1" ]] || fail "dbo.USER_SECC_FIRM of role 7 holds '$firms', not 3:F1:C1"
tags=$(psql_db "$DB" <<<"SELECT string_agg(SECURITY_CLASS_ID || ':' || TAG_ID || ':' || VALUE, ',')
    FROM dbo.USER_SECC_TAGS WHERE USER_ID = 7;")
[[ $tags == "3:5:1" ]] || fail "dbo.USER_SECC_TAGS of role 7 holds '$tags', not 3:5:1"
agencies=$(psql_db "$DB" <<<"SELECT string_agg(NEWS_AGENCY_CODE, ',' ORDER BY NEWS_AGENCY_CODE)
    FROM dbo.USER_NA_PERM WHERE USER_ID = 7;")
[[ $agencies == "AK,BL" ]] || fail "dbo.USER_NA_PERM of role 7 holds '$agencies', not AK,BL"
other=$(psql_db "$DB" <<<"SELECT string_agg(SECURITY_CLASS_ID || ':' || MODE, ',') FROM dbo.USER_SECC_PERM
    WHERE USER_ID = 8;")
[[ $other == "9:C" ]] || fail "role 8's rights changed: '$other'"

korrin_verdict "trade-role panel on the server"
