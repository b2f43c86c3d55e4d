#!/usr/bin/env bash
# The firms catalog against the real server: a database of the throwaway
# cluster (hestor_db fixture), a run folder laid out by setup-run.sh with the
# firms A,B,C,D,E in the port's firm list, hestor started from it, and the
# FirmsCatalogServer tests of the plug-in's test program: first with the
# right to edit firms (moves by the menu and by dragging, a save, an added
# firm), then with the right only to read them (nothing can move). Between
# and after, the port's list must hold what the catalog showed, and the
# server's log the moves the catalog sent, each with its delta.
#
#   firmscat_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
korrin_begin korrin-firmscat "$@"

# The administrator edits firms (128) through a role of his.
korrin_admin_role 3302 'firm editors' 1:1 128:3

korrin_firm_list A,B,C,D,E

korrin_start

run_phase() { # <phase>
    local out status
    out=$(VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=administrator \
        VELCORE_SERVER_PASSWORD_FILE=$RUN/admin/password FIRMSCAT_SERVER_PHASE=$1 FIRMSCAT_INSTANCE=$INSTANCE \
        "$TESTS" --gtest_filter='FirmsCatalogServer.*' 2>&1)
    status=$?
    ((status == 0)) || fail "the $1 phase failed: $out
$(grep -a -i 'error\|fail' "$RUN/prog/hestor.log" | tail -20)"
    [[ $out == *"[  PASSED  ] 1 test."* ]] || fail "the $1 phase did not run its test: $out"
}
port_list() { sed -n 's/^FirmID=//p' "$INSTANCE" | tail -1 | tr -d '\r'; }

run_phase moves
stored=$(port_list)
[[ $stored == "C,D,A,B,E,F" ]] || fail "after the moves the port's firm list is '$stored', not C,D,A,B,E,F"

# The two moves and the save reached the server as three updates of the
# firms (the deltas show in the orders the test checked: a save with any
# other delta than 0 would have moved B), the drop of a firm on its own row
# sent nothing, and the new firm went as one insert.
log=$RUN/prog/hestor.log
updates=$(grep -a -c -F 'New Request. Function[UpdateTable], TableName[FIRMS]' "$log")
((updates == 3)) || fail "the server had $updates updates of the firms, not 3"
inserts=$(grep -a -c -F 'New Request. Function[InsertIntoTable], TableName[FIRMS]' "$log")
((inserts == 1)) || fail "the server had $inserts inserts of firms, not 1"

# Now the administrator may only read firms.
psql_db "$DB" <<<"UPDATE dbo.ROLE_PERMS SET VALUE = 1 WHERE ROLE_ID = 3302 AND PERM_ID = 128;" >/dev/null ||
    fail "cannot take the edit right away"
run_phase readonly
stored=$(port_list)
[[ $stored == "C,D,A,B,E,F" ]] || fail "the read-only phase changed the port's firm list to '$stored'"

# Last, a person drags a firm under the presenter, with the edit right back.
if [[ -n ${FIRMSCAT_PRESENTER:-} ]]; then
    psql_db "$DB" <<<"UPDATE dbo.ROLE_PERMS SET VALUE = 3 WHERE ROLE_ID = 3302 AND PERM_ID = 128;" >/dev/null ||
        fail "cannot give the edit right back"
    out=$(QT_QPA_PLATFORM=offscreen VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini \
        VELCORE_SERVER_LOGIN=administrator VELCORE_SERVER_PASSWORD_FILE=$RUN/admin/password \
        FIRMSCAT_SERVER_PHASE=drag FIRMSCAT_INSTANCE=$INSTANCE \
        "$FIRMSCAT_PRESENTER" --gtest_filter='FirmsDragServer.*' 2>&1)
    status=$?
    ((status == 0)) || fail "the drag phase failed: $out"
    [[ $out == *"[  PASSED  ] 1 test."* ]] || fail "the drag phase did not run its test: $out"
    stored=$(port_list)
    [[ $stored == "C,B,D,A,E,F" ]] || fail "after the drag the port's firm list is '$stored', not C,B,D,A,E,F"
else
    echo "no presenter program: the drag under the presenter is left out"
fi

korrin_verdict "firms catalog on the server"
