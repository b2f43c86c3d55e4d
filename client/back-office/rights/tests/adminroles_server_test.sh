#!/usr/bin/env bash
# The administrative roles against the real server: a database of the
# throwaway cluster (hestor_db fixture), hestor started from a run folder
# laid out by setup-run.sh, and the AdminRolesServer test of the plug-in's
# test program, which makes the role "Ops". Afterwards the four tables must
# hold the role, its user, its class scope and the rights the model had.
#
#   adminroles_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
korrin_begin korrin-adminroles "$@"

# Two holders of trading rights: rights on a class of their own.
psql_db "$DB" <<SQL >/dev/null || { echo "FAIL: cannot seed the traders"; exit 1; }
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME)
SELECT p.id, ORG_ID, p.first, '', 'Trader' FROM dbo.PERSON, (VALUES (8101, 'Day'), (8102, 'Night')) AS p(id, first)
WHERE PERSON_ID = (SELECT PERSON_ID FROM dbo.USERS WHERE USER_ID = $admin_id);
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR) VALUES
    (8101, 8101, '', 'n', 0), (8102, 8102, '', 'n', 0);
INSERT INTO dbo.SECURITY_CLASS (SECURITY_CLASS_ID, SECURITY_CLASS_CODE, INFO, INFO_ENG, CURTAG, FLAGS, DISABLED,
    TYPE, SUBTYPE, BEHAVIOR, SPECIAL_BEHAVIOR) VALUES (81, 'TRD', 'Traded', 'Traded', 'SUR', 0, 'n', 1, 0, 0, 0);
INSERT INTO dbo.USER_SECC_PERM (USER_ID, SECURITY_CLASS_ID, MODE) VALUES (8101, 81, 'BS'), (8102, 81, 'BS');
-- Taking trading rights away needs the right to change users (101).
$(korrin_role_sql 3501 'user editors' 1:3 101:3)
SQL

korrin_start

out=$(VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=administrator \
    VELCORE_SERVER_PASSWORD_FILE=$RUN/admin/password ADMINROLES_SERVER_PHASE=save ADMINROLES_ADMIN_ID=$admin_id \
    ADMINROLES_TRADER_SAVED=8101 ADMINROLES_TRADER_CANCELLED=8102 \
    "$TESTS" --gtest_filter='AdminRolesServer.*' 2>&1)
status=$?
((status == 0)) || fail "the test failed: $out
$(grep -a -i 'error\|fail' "$RUN/prog/hestor.log" | tail -20)"
[[ $out == *"[  PASSED  ] 2 tests."* ]] || fail "the tests did not run: $out"

role_id=$(sed -n 's/^ROLE-ID //p' <<<"$out" | head -1)
[[ $role_id =~ ^[0-9]+$ ]] || fail "the test named no role: $out"
if [[ $role_id =~ ^[0-9]+$ ]]; then
    name=$(psql_db "$DB" <<<"SELECT ROLE_NAME || '/' || FLAGS FROM dbo.ROLES WHERE ROLE_ID = $role_id;")
    [[ $name == "Ops/0" ]] || fail "dbo.ROLES holds '$name' for role $role_id"
    users=$(psql_db "$DB" <<<"SELECT string_agg(USER_ID::text, ',') FROM dbo.USER_ROLES WHERE ROLE_ID = $role_id;")
    [[ $users == "$admin_id" ]] || fail "dbo.USER_ROLES holds '$users', not $admin_id"
    classes=$(psql_db "$DB" <<<"SELECT string_agg(SECURITY_CLASS_ID::text, ',') FROM dbo.ROLE_CLASSES WHERE ROLE_ID = $role_id;")
    [[ $classes == "-1" ]] || fail "dbo.ROLE_CLASSES holds '$classes', not -1 (all classes)"
    perms=$(psql_db "$DB" <<<"SELECT string_agg(PERM_ID || '=' || VALUE, ' ' ORDER BY PERM_ID) FROM dbo.ROLE_PERMS
        WHERE ROLE_ID = $role_id AND VALUE <> 0;")
    model=$(sed -n 's/^MODEL-PERMS //p' <<<"$out" | head -1)
    [[ $perms == "$model" ]] || fail "dbo.ROLE_PERMS holds '$perms', the model had '$model'"
    count=$(psql_db "$DB" <<<"SELECT count(*) FROM dbo.ROLES WHERE ROLE_NAME = 'Ops';")
    [[ $count == 1 ]] || fail "dbo.ROLES holds $count roles named Ops"
fi

# The saved trader lost his class rights, the cancelled one kept them.
kept=$(psql_db "$DB" <<<"SELECT string_agg(USER_ID::text, ',' ORDER BY USER_ID) FROM dbo.USER_SECC_PERM
    WHERE USER_ID IN (8101, 8102);")
[[ $kept == "8102" ]] || fail "the traders' class rights are held by '$kept', not 8102 alone"
korrin_verdict "administrative roles on the server"
