#!/usr/bin/env bash
# The user dialog and the card's "Common rights" page against the real
# server: a database of the throwaway cluster (hestor_db fixture), a run
# folder laid out by setup-run.sh, hestor started from it, and the
# CommonPageServer tests of the plug-in's test program. Users 42 "Petrov
# Ivan" and 44 "Ivanov Ivan Petrovich" belong to organisation 7101 "Acme"
# (its identifier and code are one number: the server looks the person up
# by the value the client sends). User 42 has no power-of-attorney dates;
# trade roles 12 and 50 conflict on class 4.
#
#   commonpage_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
source "$(dirname "${BASH_SOURCE[0]}")/card-seed.sh"
korrin_begin korrin-commonpage "$@"

korrin_seed <<SQL
$(korrin_full_role_sql 3320 'user editors' 101 151 131 132 102 104)
INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME) VALUES (7101, 7101, 'Acme');
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME, DISABLED)
    VALUES (42, 7101, 'Ivan', '', 'Petrov', 'n'), (44, 7101, 'Ivan', 'Petrovich', 'Ivanov', 'n');
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR)
    VALUES (42, 42, 'rs', 'n', 0), (44, 44, 'r', 'n', 0);
INSERT INTO dbo.USER_EXTRA_INFO (USER_ID, PHONE, SMS, EMAIL) VALUES (42, '+7 495', '+7 900', 'petrov@acme.example');
-- Trade roles 12 and 50 hold class 4 with different firms: together they
-- conflict; role 12 alone merges into 'C' on class 4 with firm F4.
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME, DISABLED)
    VALUES (12, 7101, '', '', 'Twelve', 'n'), (50, 7101, '', '', 'Fifty', 'n');
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR) VALUES (12, 12, '', 'n', 1), (50, 50, '', 'n', 1);
INSERT INTO dbo.SECURITY_CLASS (SECURITY_CLASS_ID, SECURITY_CLASS_CODE, INFO, INFO_ENG, CURTAG, FLAGS, DISABLED,
    TYPE, SUBTYPE, BEHAVIOR, SPECIAL_BEHAVIOR) VALUES (4, 'CL4', 'Class 4', 'Class 4', '', 0, 'n', 1, 0, 0, 0);
INSERT INTO dbo.USER_SECC_PERM (USER_ID, SECURITY_CLASS_ID, MODE) VALUES (12, 4, 'C'), (50, 4, 'C');
INSERT INTO dbo.USER_SECC_FIRM (USER_ID, SECURITY_CLASS_ID, FIRM_ID, CLIENT_CODE) VALUES (12, 4, 'F4', ''),
    (50, 4, 'F9', '');
SQL

card_run_phase common COMMON_SERVER_PHASE=common 'CommonPageServer.*' "[  PASSED  ] 3 tests."

# The dialog only asked: the person of user 42 is as seeded.
korrin_expect_value "Petrov" "SELECT PERSON_LAST_NAME FROM dbo.PERSON WHERE PERSON_ID = 42;" \
    "dbo.PERSON of user 42 changed: '%s'"

korrin_verdict "common rights on the server"
