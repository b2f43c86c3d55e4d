#!/usr/bin/env bash
# The settings editor end to end against the real server: a run folder laid
# out by setup-run.sh whose dealer-library module offers the libraries "A"
# and "B", a second administrator and an administrator who may only view
# libraries (permission 137 is 1), and the editor's server test program: the
# back office's code bound to the real libscrivelin.so in the plug-in's
# folder, the library chooser driven by modal steps, the main window the
# tests' recording one. At the end the port offers no libraries.
#
#   editor_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
BIN=$1
TESTS=$2
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
source "$ROOT/scripts/tests/server-fixture.sh"
fixture_begin scrivel-editor
setup_run "$BIN"

admin_id=$(psql_db "$DB" <<<"SELECT USER_ID FROM dbo.USERS;")
[[ $admin_id =~ ^[0-9]+$ ]] || { echo "FAIL: no single administrator: '$admin_id'"; exit 1; }

# The second administrator, in every role of the first; the viewer, in the
# first's roles but the libraries' one, and in a role that may view
# libraries only. Each has a password log-on of his own.
second_password=$(openssl rand -hex 12)
viewer_password=$(openssl rand -hex 12)
printf '%s\n' "$second_password" > "$RUN/second-password"
printf '%s\n' "$viewer_password" > "$RUN/viewer-password"
psql_db "$DB" <<SQL >/dev/null || { echo "FAIL: cannot add the administrators"; exit 1; }
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME)
SELECT 9002, P.ORG_ID, 'Second', '', 'Editor' FROM dbo.PERSON P JOIN dbo.USERS U ON U.PERSON_ID = P.PERSON_ID
WHERE U.USER_ID = $admin_id;
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR)
SELECT 9002, 9002, MODE, 'n', 0 FROM dbo.USERS WHERE USER_ID = $admin_id;
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) SELECT ROLE_ID, 9002 FROM dbo.USER_ROLES WHERE USER_ID = $admin_id;
INSERT INTO dbo.RSA_SECURID_USER_NAME (USER_ID, KIND, RSA_USER_NAME, PASSWORD, SET_TIME)
VALUES (9002, 1, 'second', '$second_password', now());

INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME)
SELECT 9003, P.ORG_ID, 'Only', '', 'Viewer' FROM dbo.PERSON P JOIN dbo.USERS U ON U.PERSON_ID = P.PERSON_ID
WHERE U.USER_ID = $admin_id;
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR)
SELECT 9003, 9003, MODE, 'n', 0 FROM dbo.USERS WHERE USER_ID = $admin_id;
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID)
SELECT ROLE_ID, 9003 FROM dbo.USER_ROLES WHERE USER_ID = $admin_id AND ROLE_ID <> 1100;
INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (1102, 'Dealer libraries, view', 0);
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (1102, 2, 1), (1102, 137, 1);
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (1102, 9003);
INSERT INTO dbo.RSA_SECURID_USER_NAME (USER_ID, KIND, RSA_USER_NAME, PASSWORD, SET_TIME)
VALUES (9003, 1, 'viewer', '$viewer_password', now());
SQL

# The port's libraries: "A" and "B".
dealer_libraries

start_server || exit 1
# The dealer-library module serves the port a moment after its last line.
sleep 1

run_phase() {
    local phase=$1 login=$2 password_file=$3
    VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=$login \
        VELCORE_SERVER_PASSWORD_FILE=$password_file EDITOR_E2E_PHASE=$phase \
        EDITOR_E2E_LIBS=$LIBS EDITOR_E2E_LOG=$RUN/prog/hestor.log EDITOR_E2E_WORK=$WORK \
        EDITOR_E2E_FIXTURE=$ROOT/client/settings-editor/tests/fixtures/every-section.ini \
        "$TESTS" --gtest_filter='EditorEndToEnd.*' 2>&1
}

# A phase that must pass and run its one test.
phase() {
    local out status
    out=$(run_phase "$@")
    status=$?
    check_client "$1" "$status" "$out"
}

phase view viewer "$RUN/viewer-password"

# A phase of the first administrator while the second holds "A": the
# holder takes it for editing, says so, and gives it back when its
# standard input closes.
phase_while_held() {
    local holder status
    rm -f "$WORK/hold"
    mkfifo "$WORK/hold"
    run_phase hold second "$RUN/second-password" <"$WORK/hold" >"$WORK/holder.out" 2>&1 &
    holder=$!
    exec {hold_fd}>"$WORK/hold"
    for _ in $(seq 1 600); do
        grep -q "HOLDING A" "$WORK/holder.out" 2>/dev/null && break
        kill -0 "$holder" 2>/dev/null || break
        sleep 0.1
    done
    if grep -q "HOLDING A" "$WORK/holder.out"; then
        phase "$1" administrator "$RUN/admin/password"
    else
        fail "the second administrator did not take library A: $(cat "$WORK/holder.out")"
    fi
    exec {hold_fd}>&-
    wait "$holder"
    status=$?
    ((status == 0)) || fail "the holder failed: $(cat "$WORK/holder.out")"
}
phase_while_held held

phase edit administrator "$RUN/admin/password"
grep -q '^A=7' "$LIBS/a.ini" || fail "the server's file of A does not hold the edit: $(cat "$LIBS/a.ini")"
phase take second "$RUN/second-password"
# The editor's own window edits "A" and accepts: the GENERAL section of the
# server's file holds the change and the audit log has the store; opened
# again and cancelled, nothing more is stored and the hold is freed.
audit_changes() {
    psql_db "$DB" <<<"SELECT count(*) FROM audit.AUDIT_LOG WHERE action = 'SRV_USER_BO_DEALLIB_CHANGE';"
}
changes_before=$(audit_changes)
phase window administrator "$RUN/admin/password"
# (Section names are compared without regard to case.)
sed -n '/^\[[Gg][Ee][Nn][Ee][Rr][Aa][Ll]\]/,/^\[/p' "$LIBS/a.ini" | grep -q '^CheckUser=1' ||
    fail "the GENERAL section of A does not hold CheckUser=1: $(cat "$LIBS/a.ini")"
changes_after=$changes_before
for _ in $(seq 1 100); do
    changes_after=$(audit_changes)
    ((changes_after > changes_before)) && break
    sleep 0.1
done
((changes_after == changes_before + 1)) ||
    fail "one change of A is audited, not $((changes_after - changes_before))"
phase take second "$RUN/second-password"
# While the second administrator holds "A" the window only views it: OK
# ends in the message that the results are ignored, and nothing is stored.
cp "$LIBS/a.ini" "$WORK/a-before-viewing.ini"
phase_while_held window-held
cmp -s "$LIBS/a.ini" "$WORK/a-before-viewing.ini" || fail "a session without the hold changed A: $(cat "$LIBS/a.ini")"
sleep 0.5
(($(audit_changes) == changes_after)) || fail "a session without the hold was audited as a change"
# The writer's file of a library with a section of every kind, stored and
# fetched again, reads back to a model that writes the same file.
phase roundtrip administrator "$RUN/admin/password"

# The port without libraries.
stop_server
printf '[dealer-library]\n' > "$RUN/prog/mivo.ini"
start_server || exit 1
sleep 1
phase empty administrator "$RUN/admin/password"

if ((failures)); then
    echo "settings editor end to end: $failures failed"
    exit 1
fi
echo "settings editor end to end: passed"
