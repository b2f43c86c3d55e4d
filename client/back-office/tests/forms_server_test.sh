#!/usr/bin/env bash
# The client-code forms through the user card against the real server: a
# database of the throwaway cluster (hestor_db fixture) with user 42 (mode
# "vpb", firm F1 on class 910 of market 910), hestor started from a run
# folder laid out by setup-run.sh, and the FormsServer test of the plug-in's
# test program, which checks "Firm's client" on the class row and saves;
# then the rights table holds a mode with "C" for that class.
#
#   forms_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
BIN=$1
TESTS=$2
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
source "$ROOT/scripts/tests/server-fixture.sh"
fixture_begin korrin-forms
setup_run "$BIN"

admin_id=$(psql_db "$DB" <<<"SELECT USER_ID FROM dbo.USERS;")
[[ $admin_id =~ ^[0-9]+$ ]] || { echo "FAIL: no single administrator: '$admin_id'"; exit 1; }

psql_db "$DB" <<SQL >/dev/null || { echo "FAIL: cannot seed the database"; exit 1; }
INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (3340, 'form editors', 0);
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (3340, 1, 1), (3340, 101, 3), (3340, 151, 3),
    (3340, 128, 3), (3340, 102, 3), (3340, 104, 3), (3340, 219, 3);
INSERT INTO dbo.ROLE_CLASSES (ROLE_ID, SECURITY_CLASS_ID) VALUES (3340, -1);
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (3340, $admin_id);
INSERT INTO dbo.MARKET (MARKET_ID, MARKET_NAME, DEF_FIRM_ID) VALUES (910, 'Rights market', 'F1');
INSERT INTO dbo.SECURITY_CLASS (SECURITY_CLASS_ID, SECURITY_CLASS_CODE, INFO, INFO_ENG, CURTAG, FLAGS, DISABLED,
    TYPE, SUBTYPE, BEHAVIOR, SPECIAL_BEHAVIOR) VALUES
    (910, 'RSHARES', 'Shares', 'Shares', '', 0, 'n', 1, 0, 0, 0),
    (911, 'RBONDS', 'Bonds', 'Bonds', '', 0, 'n', 1, 0, 0, 0);
INSERT INTO dbo.MARKET_SECURITY_CLASS (MARKET_ID, SECURITY_CLASS_ID) VALUES (910, 910), (910, 911);
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME, DISABLED)
    VALUES (42, 1, 'Ivan', 'Sergeevich', 'Petrov', 'n');
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR) VALUES (42, 42, 'rs', 'n', 0);
INSERT INTO dbo.USER_SECC_PERM (USER_ID, SECURITY_CLASS_ID, MODE) VALUES (42, 910, 'vpb');
INSERT INTO dbo.USER_SECC_FIRM (USER_ID, SECURITY_CLASS_ID, FIRM_ID, CLIENT_CODE) VALUES (42, 910, 'F1', '');
SQL

start_server || exit 1
# The module marks itself ready a moment after its last line.
sleep 1

out=$(VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=administrator \
    VELCORE_SERVER_PASSWORD_FILE=$RUN/admin/password FORMS_SERVER_PHASE=forms \
    KORRIN_HESTOR_LOG=$RUN/prog/hestor.log timeout 150 "$TESTS" --gtest_filter='FormsServer.*' 2>&1)
status=$?
((status == 0)) || fail "the forms phase failed: $out
$(grep -a -i 'error\|fail' "$RUN/prog/hestor.log" | tail -20)"
[[ $out == *"[  PASSED  ]"* ]] || fail "the forms phase did not run its tests: $out"

mode=$(psql_db "$DB" <<<"SELECT MODE FROM dbo.USER_SECC_PERM WHERE USER_ID = 42 AND SECURITY_CLASS_ID = 910;")
[[ $mode == *C* ]] || fail "dbo.USER_SECC_PERM holds '$mode' for class 910, without 'C'"
[[ $mode == *v* && $mode == *b* ]] || fail "dbo.USER_SECC_PERM lost the letters of class 910: '$mode'"

if ((failures)); then
    echo "client-code forms on the server: $failures failed"
    exit 1
fi
echo "client-code forms on the server: passed"
