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
add_second_administrator || exit 1
add_user_like_admin 9003 Only Viewer viewer "$RUN/viewer-password" "AND ROLE_ID <> 1100" || exit 1
psql_db "$DB" <<SQL >/dev/null || { echo "FAIL: cannot give the viewer his role"; exit 1; }
INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (1102, 'Dealer libraries, view', 0);
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (1102, 2, 1), (1102, 137, 1);
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (1102, 9003);
SQL

# The port's libraries: "A" and "B".
start_with_dealer_libraries || exit 1

run_phase() { # <phase> <log-on> <password file>
    as_velcore_client "$2" "$3" EDITOR_E2E_PHASE="$1" EDITOR_E2E_LIBS="$LIBS" EDITOR_E2E_LOG="$RUN/prog/hestor.log" \
        EDITOR_E2E_WORK="$WORK" EDITOR_E2E_FIXTURE="$ROOT/client/settings-editor/tests/fixtures/every-section.ini" \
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
    if hold_library_begin run_phase hold second "$RUN/second-password"; then
        phase "$1" administrator "$RUN/admin/password"
    fi
    hold_library_end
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
# The last library that phase stored: its deviations of -200 and -1, its
# empty base currency, zero maximum with its currency, the viewer's zero
# maximum, the trade commission, tariff plan and jump of a fixed-commission
# client, and a client's and a template limit kind's minimum discount rates
# of 0 are in the server's file as the lines that were saved.
section_has() { # <section> <line>
    awk -v s="[$1]" -v l="$2" 'tolower($0) == tolower(s) { on = 1; next } /^\[/ { on = 0 } on && $0 == l { found = 1 } END { exit !found }' \
        <(tr -d '\r' <"$LIBS/a.ini")
}
section_has ShortCheck CurrPricePercent=-200 && section_has clC1_Margin CurrPricePercent=-1 &&
    section_has clT1_Margin_Template_LimitKind_1 LastPricePercent=-200 && section_has GENERAL BaseCurrency= &&
    section_has GENERAL "OrderMaxValue=0, USD" && section_has clC2 TradeCommission=5 &&
    section_has clC2 TPName=TP1 && section_has clC2 CommissionScaleJump=1 && section_has u9003 OrderMaxValue=0 &&
    section_has clC1_Margin MinDiscRateLong=0 && section_has clT1_Margin_Template_LimitKind_1 MinDiscRateShort=0 ||
    fail "the server's file of A lost a saved value: $(cat "$LIBS/a.ini")"

# The port without libraries.
stop_server
printf '[dealer-library]\n' > "$RUN/prog/mivo.ini"
start_server || exit 1
phase empty administrator "$RUN/admin/password"

if ((failures)); then
    echo "settings editor end to end: $failures failed"
    exit 1
fi
echo "settings editor end to end: passed"
