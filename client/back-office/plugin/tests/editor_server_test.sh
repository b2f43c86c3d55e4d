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

add_second_administrator || exit 1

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
start_with_dealer_libraries || exit 1

run_phase() { # <phase> <log-on> <password file>
    as_velcore_client "$2" "$3" EDITOR_SERVER_PHASE="$1" EDITOR_SERVER_LIBS="$LIBS" \
        EDITOR_SERVER_LOG="$RUN/prog/hestor.log" EDITOR_SERVER_WORK="$WORK" "$TESTS" --gtest_filter='EditorServer.*'
}

# The holder: it takes "A" for editing, says so, and keeps it until its
# standard input closes.
if hold_library_begin run_phase hold second "$RUN/second-password"; then
    out=$(run_phase edit administrator "$RUN/admin/password" 2>&1)
    status=$?
    ((status == 0)) || fail "the editor phase failed: $out
$(grep -a 'DLFile\|DLList\|DL-library' "$RUN/prog/hestor.log" | tail -20)"
    [[ $out == *"[  PASSED  ] 1 test."* ]] || fail "the editor phase did not run its test: $out"
fi
hold_library_end

korrin_verdict "settings editor on the server"
