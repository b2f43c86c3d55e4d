#!/usr/bin/env bash
# The administrative roles against the real server: a database of the
# throwaway cluster (hestor_db fixture), hestor started from a run folder
# laid out by setup-run.sh, and the AdminRolesServer test of the plug-in's
# test program, which makes the role "Ops". Afterwards the four tables must
# hold the role, its user, its class scope and the rights the model had.
#
#   adminroles_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
BIN=$1
TESTS=$2
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
source "$ROOT/scripts/tests/server-fixture.sh"
fixture_begin korrin-adminroles
setup_run "$BIN"

admin_id=$(psql_db "$DB" <<<"SELECT USER_ID FROM dbo.USERS;")
[[ $admin_id =~ ^[0-9]+$ ]] || { echo "FAIL: no single administrator: '$admin_id'"; exit 1; }

start_server || exit 1
# The module marks itself ready a moment after its last line.
sleep 1

out=$(VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=administrator \
    VELCORE_SERVER_PASSWORD_FILE=$RUN/admin/password ADMINROLES_SERVER_PHASE=save ADMINROLES_ADMIN_ID=$admin_id \
    "$TESTS" --gtest_filter='AdminRolesServer.*' 2>&1)
status=$?
((status == 0)) || fail "the test failed: $out
$(grep -a -i 'error\|fail' "$RUN/prog/hestor.log" | tail -20)"
[[ $out == *"[  PASSED  ] 1 test."* ]] || fail "the test did not run: $out"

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

if ((failures)); then
    echo "administrative roles on the server: $failures failed"
    exit 1
fi
echo "administrative roles on the server: passed"
