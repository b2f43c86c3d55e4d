# Sourced by the audit plug-in's server test scripts, after
# `set -uo pipefail`:
#
#     source "<client>/audit/tests/auditor-server-fixture.sh" NAME BIN_DIR TEST_PROGRAM
#
# The client's server fixture NAME (client-server-fixture.sh) with the
# audit module, and admin_id, the first administrator, made a member of role
# 3001 "auditors" that may run the program (right 1 at level 1); the script
# grants the log's right (7) itself.
source "$(dirname "${BASH_SOURCE[0]}")/../../core/tests/client-server-fixture.sh" "$1" "$2" "$3" libostrel.so

admin_id=$(psql_db "$DB" <<<"SELECT USER_ID FROM dbo.USERS;")
[[ $admin_id =~ ^[0-9]+$ ]] || { echo "FAIL: no single administrator: '$admin_id'"; exit 1; }
psql_db "$DB" <<SQL >/dev/null || { echo "FAIL: cannot make the auditors' role"; exit 1; }
INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (3001, 'auditors', 0);
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (3001, 1, 1);
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (3001, $admin_id);
SQL

# take_log_right_midway LABEL OUT READY GO TEST: runs run_client TEST in the
# background, takes the log's right (7) from the auditors once the client
# has touched READY, then touches GO so that it goes on, and checks what it
# printed into OUT under LABEL. The client's own stage variables are set by
# the caller.
take_log_right_midway() {
    local label=$1 out=$2 ready=$3 go=$4 client status
    run_client "$5" >"$out" 2>&1 &
    client=$!
    if wait_ready "$ready" "$client"; then
        psql_db "$DB" <<<"DELETE FROM dbo.ROLE_PERMS WHERE ROLE_ID = 3001 AND PERM_ID = 7;" >/dev/null ||
            fail "cannot take the log's right"
        touch "$go"
    fi
    wait "$client"
    status=$?
    check_client "$label" "$status" "$(cat "$out")"
}
