#!/usr/bin/env bash
# The firm panel against the real server: a database of the throwaway
# cluster (hestor_db fixture), a run folder laid out by setup-run.sh with the
# firm ABC in the port's firm list, hestor started from it, and the
# FirmsServer test of the plug-in's test program, which types refused and
# accepted codes into the panel of a new firm; then the port's firm list
# holds the accepted code without its trailing blanks, and nothing else.
#
#   editbase_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
BIN=$1
TESTS=$2
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../.." && pwd)
source "$ROOT/scripts/tests/server-fixture.sh"
fixture_begin korrin-editbase
setup_run "$BIN"

admin_id=$(psql_db "$DB" <<<"SELECT USER_ID FROM dbo.USERS;")
[[ $admin_id =~ ^[0-9]+$ ]] || { echo "FAIL: no single administrator: '$admin_id'"; exit 1; }

# The administrator edits firms (128) through a role of his.
psql_db "$DB" <<SQL >/dev/null || { echo "FAIL: cannot seed the database"; exit 1; }
INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (3301, 'firm editors', 0);
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (3301, 1, 1), (3301, 128, 3);
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (3301, $admin_id);
SQL

INSTANCE=$RUN/prog/instance-$PORT.ini
cat >> "$INSTANCE" <<INI

[MivoOptions]
FirmID=ABC
INI

start_server || exit 1
# The module marks itself ready a moment after its last line.
sleep 1

out=$(VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=administrator \
    VELCORE_SERVER_PASSWORD_FILE=$RUN/admin/password FIRMS_SERVER_PHASE=panel \
    "$TESTS" --gtest_filter='FirmsServer.*' 2>&1)
status=$?
((status == 0)) || fail "the panel phase failed: $out
$(grep -a -i 'error\|fail' "$RUN/prog/hestor.log" | tail -20)"
[[ $out == *"[  PASSED  ] 1 test."* ]] || fail "the panel phase did not run its test: $out"

stored=$(sed -n 's/^FirmID=//p' "$INSTANCE" | tail -1 | tr -d '\r')
[[ $stored == "ABC,X1" ]] || fail "the port's firm list is '$stored', not ABC,X1"

if ((failures)); then
    echo "firm panel on the server: $failures failed"
    exit 1
fi
echo "firm panel on the server: passed"
