#!/usr/bin/env bash
# The settings editor's file requests against the real server: a run folder
# laid out by setup-run.sh whose dealer-library module offers the libraries
# "A" and "B", a second administrator, and the plug-in's test program twice
# at once: the second administrator holding "A" open for editing while the
# first runs the editor's callbacks (the EditorServer tests).
#
#   editor_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
korrin_begin korrin-editor "$@"

korrin_admin_id

# The second administrator: a person, user and password log-on of his own,
# in every role of the first.
second_password=$(openssl rand -hex 12)
printf '%s\n' "$second_password" > "$RUN/second-password"
psql_db "$DB" <<SQL >/dev/null || { echo "FAIL: cannot add the second administrator"; exit 1; }
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME)
SELECT 9002, P.ORG_ID, 'Second', '', 'Editor' FROM dbo.PERSON P JOIN dbo.USERS U ON U.PERSON_ID = P.PERSON_ID
WHERE U.USER_ID = $admin_id;
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR)
SELECT 9002, 9002, MODE, 'n', 0 FROM dbo.USERS WHERE USER_ID = $admin_id;
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) SELECT ROLE_ID, 9002 FROM dbo.USER_ROLES WHERE USER_ID = $admin_id;
INSERT INTO dbo.RSA_SECURID_USER_NAME (USER_ID, KIND, RSA_USER_NAME, PASSWORD, SET_TIME)
VALUES (9002, 1, 'second', '$second_password', now());
SQL

# Security classes: two with one code, one with both names, one disabled.
psql_db "$DB" <<SQL >/dev/null || { echo "FAIL: cannot add the classes"; exit 1; }
INSERT INTO dbo.SECURITY_CLASS (SECURITY_CLASS_ID, SECURITY_CLASS_CODE, INFO, INFO_ENG, CURTAG, FLAGS, DISABLED, TYPE,
    SUBTYPE, BEHAVIOR, SPECIAL_BEHAVIOR) VALUES
    (7001, 'DUP', 'Dup one', 'Dup one', 'T1', 0, 'n', 1, 0, 0, 0),
    (7002, 'DUP', 'Dup two', 'Dup two', 'T2', 0, 'n', 1, 0, 0, 0),
    (7003, 'TQBR', 'Rus name', 'Eng name', 'TQBR_TAG', 3, 'n', 2, 4, 5, 6),
    (7004, 'OFF', 'Off', 'Off', '', 0, 'y', 1, 0, 0, 0);
SQL

# The port's libraries: "A" and "B".
dealer_libraries

start_server || exit 1
# The dealer-library module serves the port a moment after its last line.
sleep 1

run_phase() {
    local phase=$1 login=$2 password_file=$3
    VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=$login \
        VELCORE_SERVER_PASSWORD_FILE=$password_file EDITOR_SERVER_PHASE=$phase \
        EDITOR_SERVER_LIBS=$LIBS EDITOR_SERVER_LOG=$RUN/prog/hestor.log EDITOR_SERVER_WORK=$WORK \
        "$TESTS" --gtest_filter='EditorServer.*'
}

# The holder: it takes "A" for editing, says so, and keeps it until its
# standard input closes.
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
    out=$(run_phase edit administrator "$RUN/admin/password" 2>&1)
    status=$?
    ((status == 0)) || fail "the editor phase failed: $out
$(grep -a 'DLFile\|DLList\|DL-library' "$RUN/prog/hestor.log" | tail -20)"
    [[ $out == *"[  PASSED  ] 1 test."* ]] || fail "the editor phase did not run its test: $out"
else
    fail "the second administrator did not take library A: $(cat "$WORK/holder.out")"
fi
exec {hold_fd}>&-
wait "$holder"
status=$?
((status == 0)) || fail "the holder failed: $(cat "$WORK/holder.out")"

korrin_verdict "settings editor on the server"
