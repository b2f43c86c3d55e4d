#!/usr/bin/env bash
# The client program end to end on the real server: a database of the
# throwaway cluster (hestor_db fixture) laid out by setup-run.sh as
# scripts/run.sh lays it out, a few news agencies in dbo.NEWS_AGENCY, the
# first administrator given the rights to read them, hestor started, and
# the program's test (its windows offscreen under the presenter) logging on
# with the run folder's Tarvel.ini and the administrator's password.
#
#   catalog_e2e_test.sh BIN_DIR TEST_PROGRAM [GROUP]
#
# GROUP runs one part on a server and database of its own, so that the parts
# run side by side: "news", "settings-menu", "both-plugins" or "reconnect"
# one test of the program, "xserver" the program on a real X server; without
# it every part runs, on one server.
set -uo pipefail
BIN=$1
TESTS=$2
GROUP=${3:-}
case $GROUP in
    '') filter='TarvelCatalog.*' passed="[  PASSED  ] 4 tests." ;;
    news) filter='TarvelCatalog.TheFirstAdministratorOpensTheNewsAgenciesOfTheServer' ;;
    settings-menu) filter='TarvelCatalog.TheBackOfficeFromTheSettingsOpensTheNewsAgenciesFromItsMenu' ;;
    both-plugins) filter='TarvelCatalog.WindowsOfBothPluginsThenExitEndsThePluginsAndKeepsTheAuditFilter' ;;
    reconnect) filter='TarvelCatalog.DisconnectThenConnectLogsOnAgainAndFillsTheOpenCatalog' ;;
    xserver) filter='' ;;
    *) echo "FAIL: no group '$GROUP'"; exit 1 ;;
esac
[[ -z $GROUP || $GROUP == xserver ]] || passed="[  PASSED  ] 1 test."
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
source "$ROOT/scripts/tests/server-fixture.sh"
fixture_begin tarvel-catalog
setup_out=$(bash "$ROOT/scripts/setup-run.sh" --bin "$BIN" --run "$RUN" --port "$PORT" --db "$DB" \
    --db-login "$DB_LOGIN" --db-host 127.0.0.1 --db-port "$PG_PORT" --pg-socket "$PG_SOCKET" --admin-rights yes 2>&1) ||
    { echo "FAIL: the set-up failed: $setup_out"; exit 1; }

# Agencies with a quote and a Cyrillic name (code page 1251 on the wire),
# and a role of the administrator's own to read them (the run's rights, as
# run.sh gives them, hold the audit log's right the audit plug-in needs).
admin_id=$(psql_db "$DB" <<<"SELECT USER_ID FROM dbo.USERS;")
psql_db "$DB" <<SQL >/dev/null || { echo "FAIL: cannot seed the news agencies"; exit 1; }
INSERT INTO dbo.NEWS_AGENCY (NEWS_AGENCY_CODE, NEWS_AGENCY_NAME)
    VALUES ('IFX', 'Interfax'), ('RTRS', 'Reuters'), ('OBR', 'O''Brien News'), ('PRM', 'Прайм');
INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (2001, 'news readers', 0);
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (2001, 1, 3), (2001, 130, 3);
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (2001, $admin_id);
SQL

start_server || exit 1

# Every agency's name as the database holds it, for the test to find in
# the catalog's rows.
agencies=$(psql_db "$DB" <<<"SELECT string_agg(NEWS_AGENCY_NAME, '|') FROM dbo.NEWS_AGENCY;")
[[ -n $agencies ]] || fail "no news agencies in the database"

# The client's program folder as at home: the program and the plug-in side
# by side (the plug-in base reads the program's version from beside
# itself, and the server admits only the version of its own build).
CLIENT=$WORK/client
mkdir -p "$CLIENT"
ln -s "$BIN/tarvel" "$CLIENT/tarvel"
ln -s "$(dirname "$TESTS")/libtarvel_test_plugin_news.so" "$CLIENT/libtarvel_test_plugin_news.so"
# The plug-ins the run's Tarvel.ini lists and the libraries beside them.
for lib in "$BIN"/lib*.so*; do
    ln -s "$lib" "$CLIENT/$(basename "$lib")"
done

if [[ -n $filter ]]; then
    out=$(QT_QPA_PLATFORM=offscreen TARVEL_E2E_RUN=$RUN TARVEL_E2E_PROGRAM=$CLIENT TARVEL_E2E_AGENCIES=$agencies \
        "$TESTS" --gtest_filter="$filter" 2>&1)
    status=$?
    ((status == 0)) || fail "the test failed: $out
$(grep -a -i 'error\|fail\|version\|User\[' "$RUN/prog/hestor.log" | tail -30)"
    [[ $out == *"$passed"* ]] || fail "the end-to-end tests did not all run: $out"
fi

# The program itself on a real X server (when Xvfb and xdotool are here):
# log on with real key events, open a window of each plug-in from its menu,
# then File > Exit ends the process with 0. The program is a copy in a
# folder of its own (it reads Tarvel.ini beside itself), in English.
xvfb_check() {
    local xclient=$WORK/xclient shots
    shots=$(dirname "$TESTS")/../client/host/screenshots
    mkdir -p "$xclient" "$shots" "$WORK/xdg"
    cp "$BIN/tarvel" "$xclient/tarvel"
    for lib in "$BIN"/lib*.so*; do
        ln -s "$lib" "$xclient/$(basename "$lib")"
    done
    sed 's/^\[General\]$/[General]\nLanguage=1033/' "$RUN/Tarvel.ini" >"$xclient/Tarvel.ini"
    # The program writes what is on its screen (open menus among it) to
    # the report whenever it changes; the walks' bound on an answer to a
    # key and their number of tries at a menu hold here too.
    local report=$WORK/x-screen.txt ANSWER_BOUND MENU_TRIES
    read -r ANSWER_BOUND MENU_TRIES < <(cd "$ROOT/client/host/server_tests" &&
        python3 -c 'import tarvel_screen as t; print(t.ANSWER_BOUND, t.MENU_TRIES)')
    [[ $ANSWER_BOUND =~ ^[0-9]+$ && $MENU_TRIES =~ ^[0-9]+$ ]] ||
        { fail "the X server check: no bound from tarvel_screen.py"; return; }
    if ! start_own_xvfb 40 59 1600x1000x24 "$WORK/xvfb.log"; then
        fail "the X server check: no X display could be started among :40-:59"
        return
    fi
    local xvfb=$XVFB_PID
    export DISPLAY=$XVFB_DISPLAY
    x_program_leak_options "$WORK/x-leaks.supp"
    env "${X_PROGRAM_LEAK_OPTIONS[@]}" XDG_DATA_HOME=$WORK/xdg TARVEL_TEST_REPORT=$report \
        "$xclient/tarvel" >"$WORK/tarvel-x.log" 2>&1 &
    local program=$!
    # report_shows WHAT PATTERN [ABSENT]: true once the report has a line
    # of the pattern (and none of ABSENT) within the bound of the key just
    # given; prints how late it came.
    report_shows() {
        local what=$1 start=$EPOCHREALTIME shown
        shift
        while awk -v now="$EPOCHREALTIME" -v start="$start" -v bound="$ANSWER_BOUND" \
            'BEGIN { exit !(now - start < bound) }'; do
            kill -0 "$program" 2>/dev/null || return 1
            # One reading of the report (it is renamed into place whole).
            shown=$(cat "$report" 2>/dev/null)
            if grep -q -- "$1" <<<"$shown" && { [[ -z ${2:-} ]] || ! grep -q -- "$2" <<<"$shown"; }; then
                awk -v now="$EPOCHREALTIME" -v start="$start" -v what="$what" -v bound="$ANSWER_BOUND" \
                    'BEGIN { printf "File > Exit: %s %.2f s after the key (the bound %d s)\n", what, now - start, bound }'
                return 0
            fi
            sleep 0.1
        done
        return 1
    }
    # Waits until a window with that title shows (at most about 30 s).
    wait_window() {
        local r
        for r in $(seq 1 150); do
            xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
            kill -0 "$program" 2>/dev/null || return 1
            sleep 0.2
        done
        return 1
    }
    if wait_window "Tarvel: log on"; then
        sleep 0.5
        xdotool type --delay 20 "$(cat "$RUN/admin/password")"
        xdotool key Return
        wait_window "^Tarvel\$" || fail "the X server check: no main window"
        # The windows of the back office's start, answered as a person does:
        # the box that its dealer-library editor is off (not in this build),
        # the notice of expiring authorizations and the box of changed
        # administrators; each as it comes, until none came for a while
        # (QUIET rounds of a quarter of a second).
        answer_start_boxes() { # <quiet rounds>
            local quiet=0 id name round
            for round in $(seq 1 120); do
                id=""
                for name in "^Error\$" "Expiring authorizations" "The list of administrators has been changed"; do
                    id=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -1)
                    [[ -n $id ]] && break
                done
                if [[ -n $id ]]; then
                    quiet=0
                    xdotool windowfocus --sync "$id" 2>/dev/null
                    sleep 0.3
                    if [[ $name == *Expiring* ]]; then xdotool key Escape; else xdotool key Return; fi
                    sleep 0.5
                else
                    quiet=$((quiet + 1))
                    ((quiet >= $1)) && break
                    sleep 0.25
                fi
            done
        }
        answer_start_boxes 20
        xdotool windowfocus --sync "$(xdotool search --onlyvisible --name '^Tarvel$' | head -1)" 2>/dev/null
        # The audit log from "&Audit", then the back office's first item,
        # Users, from the menu before it.
        xdotool key alt+a
        sleep 0.5
        xdotool key Return
        sleep 3
        xdotool key alt+a
        sleep 0.5
        xdotool key Left
        sleep 0.5
        xdotool key Return
        sleep 4
        import -window root "$shots/tarvel-x-both-plugins.png" 2>/dev/null
        # A box of the start that came late (on a loaded machine) would take
        # the keys of File > Exit: it is answered first, and the keys go to
        # the main window.
        answer_start_boxes 4
        # File > Exit as a person gives it: alt+f, and Exit's key only once
        # the program's screen report shows the File menu open (on a loaded
        # machine the menu can open after a key typed blind). A try whose
        # menu did not open within the bound is given again, each told;
        # once the menu was seen open the program must end.
        local try opened=0
        for try in $(seq 1 "$MENU_TRIES"); do
            xdotool windowfocus --sync "$(xdotool search --onlyvisible --name '^Tarvel$' | head -1)" 2>/dev/null
            xdotool key alt+f
            if report_shows "the File menu open" '^item "File" "Exit" '; then
                opened=$try
                break
            fi
            echo "File > Exit: try $try opened no File menu within $ANSWER_BOUND s"
            xdotool key Escape
            report_shows "every menu closed" '^end$' '^item '
        done
        if ((opened == 0)); then
            fail "the X server check: the File menu did not open in $MENU_TRIES tries"
        else
            ((opened > 1)) && echo "File > Exit: the File menu open at try $opened"
            xdotool key x
            for round in $(seq 1 150); do
                kill -0 "$program" 2>/dev/null || break
                sleep 0.2
            done
            kill -0 "$program" 2>/dev/null &&
                fail "the X server check: the program did not end after Exit's key in its open File menu"
        fi
    else
        fail "the X server check: no log-on dialog"
    fi
    if kill -0 "$program" 2>/dev/null; then
        kill "$program"
        wait "$program"
    else
        wait "$program"
        local code=$?
        ((code == 0)) || fail "the X server check: the program ended with $code
$(tail -40 "$WORK/tarvel-x.log")"
    fi
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    unset DISPLAY
}
if [[ -n $GROUP && $GROUP != xserver ]]; then
    :
elif command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
    xvfb_check
else
    echo "Xvfb or xdotool is missing; the X server check is skipped"
fi

if ((failures)); then
    echo "the program end to end: $failures failed"
    exit 1
fi
echo "the program end to end: passed"
