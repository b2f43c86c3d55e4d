#!/usr/bin/env bash
# The rights by classes of the user card against the real server: a
# database of the throwaway cluster (hestor_db fixture), hestor started from
# a run folder laid out by setup-run.sh with a rights template file, and the
# PermsServer test of the plug-in's test program. User 42 has mode "vpb" and
# firm F1 on class 910 (market 910 holds classes 910 and 911). The test reads
# the templates, gives class 910 the mode "vbC" and saves; then the table
# holds the letters sorted by byte.
#
#   perms_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
BIN=$1
TESTS=$2
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
source "$ROOT/scripts/tests/server-fixture.sh"
fixture_begin korrin-perms
setup_run "$BIN"

admin_id=$(psql_db "$DB" <<<"SELECT USER_ID FROM dbo.USERS;")
[[ $admin_id =~ ^[0-9]+$ ]] || { echo "FAIL: no single administrator: '$admin_id'"; exit 1; }

psql_db "$DB" <<SQL >/dev/null || { echo "FAIL: cannot seed the database"; exit 1; }
INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (3330, 'rights editors', 0);
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (3330, 1, 1), (3330, 101, 3), (3330, 151, 3),
    (3330, 128, 3), (3330, 102, 3), (3330, 104, 3), (3330, 219, 3);
INSERT INTO dbo.ROLE_CLASSES (ROLE_ID, SECURITY_CLASS_ID) VALUES (3330, -1);
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (3330, $admin_id);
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

# Two templates: a partial one with a login validity beyond the limit.
cat > "$RUN/prog/templates.ini" <<INI
[UserRightsTemplates]
T1=Trader
T2=Viewer

[URT_T1]
RSHARES=vbC
RSHARES_FirmID=F1
OnlyAdd=1
UserValidityTerm=400

[URT_T2]
Market910=v
GlobalRight=r
INI
cat >> "$RUN/prog/instance-$PORT.ini" <<INI

[UserTemplates]
File=$RUN/prog/templates.ini
INI

start_server || exit 1
# The module marks itself ready a moment after its last line.
sleep 1

out=$(VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=administrator \
    VELCORE_SERVER_PASSWORD_FILE=$RUN/admin/password PERMS_SERVER_PHASE=perms \
    KORRIN_HESTOR_LOG=$RUN/prog/hestor.log "$TESTS" --gtest_filter='PermsServer.*' 2>&1)
status=$?
((status == 0)) || fail "the rights phase failed: $out
$(grep -a -i 'error\|fail' "$RUN/prog/hestor.log" | tail -20)"
[[ $out == *"[  PASSED  ]"* ]] || fail "the rights phase did not run its tests: $out"

mode=$(psql_db "$DB" <<<"SELECT MODE FROM dbo.USER_SECC_PERM WHERE USER_ID = 42 AND SECURITY_CLASS_ID = 910;")
[[ $mode == "Cbv" ]] || fail "dbo.USER_SECC_PERM holds '$mode' for class 910, not 'Cbv'"
others=$(psql_db "$DB" <<<"SELECT count(*) FROM dbo.USER_SECC_PERM WHERE USER_ID = 42 AND SECURITY_CLASS_ID <> 910;")
[[ $others == "0" ]] || fail "user 42 got rights on $others other classes"

if ((failures)); then
    echo "rights by classes on the server: $failures failed"
    exit 1
fi
echo "rights by classes on the server: passed"
