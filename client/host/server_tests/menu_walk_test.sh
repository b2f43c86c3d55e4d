#!/usr/bin/env bash
# Every command of the plug-ins' menus, in the program a person starts, on a
# real X server: hestor on the test cluster with the administrator's role
# (setup-run.sh --admin-rights yes), Xvfb on a free display, bin/tarvel with
# the back office and the audit log in Russian and in English, driven by
# menu_walk.py with real key and mouse events. Then, in each language, an
# organisation added through its edit form reaches a second client (on a
# second Xvfb) and the audit log, the user-activity report's workbook holds
# today's connections, Disconnect then Connect... fills an open catalog
# again, and (with WALK_EDITOR set) the settings editor opens the example
# firm library: its buttons on the screen, the wheel over three pages'
# scroll boxes, every page on the screen, a value behind a scroll box
# stored, a cancelled change not (editor_walk.py; with WALK_EDITOR=visit
# the pages only, then Cancel). A PNG of each window goes
# to the build tree. Then hestor still answers. The X screens are WALK_SCREEN (WIDTHxHEIGHT) large,
# 1600x1000 when it is not given.
#
#   menu_walk_test.sh BIN_DIR SHOTS_DIR [LANGUAGE...]
#
# The languages, 1049 and 1033 when none is given, are walked in turn; CTest
# runs one walk per language, each with its own server and displays, side by
# side. WALK_PART=k/n walks a part of the commands (see menu_walk.py). After
# each language's walk (of part 0), the program with the audit plug-in alone
# opens its log and exports it.
set -uo pipefail
BIN=$1
SHOTS=$2
shift 2
# The X displays the walk may take: WALK_DISPLAYS (FIRST-LAST), 60-99 when
# not given.
DISPLAYS=${WALK_DISPLAYS:-60-99}
[[ $DISPLAYS =~ ^([0-9]+)-([0-9]+)$ ]] || { echo "FAIL: WALK_DISPLAYS must be FIRST-LAST: '$DISPLAYS'"; exit 1; }
FIRST_DISPLAY=${BASH_REMATCH[1]}
LAST_DISPLAY=${BASH_REMATCH[2]}
# The X screens' size: WALK_SCREEN, 1600x1000 when not given.
SCREEN=${WALK_SCREEN:-1600x1000}
[[ $SCREEN =~ ^[0-9]+x[0-9]+$ ]] || { echo "FAIL: WALK_SCREEN must be WIDTHxHEIGHT: '$SCREEN'"; exit 1; }
# A part's pictures go to a folder of their own: the whole walk of the same
# language, beside it, writes the same names.
[[ -n ${WALK_PART:-} ]] && SHOTS=$SHOTS/part-${WALK_PART%%/*}-$SCREEN
LANGUAGES=("$@")
((${#LANGUAGES[@]})) || LANGUAGES=(1049 1033)
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../../.." && pwd)
for tool in Xvfb xdotool import python3; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps.sh installs it)"; exit 1; }
done
source "$ROOT/scripts/tests/server-fixture.sh"
fixture_begin "tarvel-walk-$(IFS=-; echo "${LANGUAGES[*]}")${WALK_PART:+-part-${WALK_PART%%/*}}"
setup_out=$(bash "$ROOT/scripts/setup-run.sh" --bin "$BIN" --run "$RUN" --port "$PORT" --db "$DB" \
    --db-login "$DB_LOGIN" --db-host 127.0.0.1 --db-port "$PG_PORT" --pg-socket "$PG_SOCKET" --admin-rights yes 2>&1) ||
    { echo "FAIL: the set-up failed: $setup_out"; exit 1; }
# A second administrator of the same organisation for the second client (the
# server lets a user hold one session), with a password log-on and the run
# administrator's roles; and the user-activity report's rows: today's
# connections of both (the trading side writes them).
admin_id=$(psql_db "$DB" <<<"SELECT min(USER_ID) FROM dbo.USERS;")
(umask 077; head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' >"$WORK/second-password")
psql_db "$DB" <<SQL >/dev/null || { echo "FAIL: cannot seed the second administrator and today's connections"; exit 1; }
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME)
SELECT 8201, ORG_ID, 'Ivan', 'Ilyich', 'Second' FROM dbo.PERSON
WHERE PERSON_ID = (SELECT PERSON_ID FROM dbo.USERS WHERE USER_ID = $admin_id);
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR)
SELECT 8201, 8201, MODE, 'n', 0 FROM dbo.USERS WHERE USER_ID = $admin_id;
INSERT INTO dbo.RSA_SECURID_USER_NAME (USER_ID, KIND, RSA_USER_NAME, PASSWORD, SET_TIME)
VALUES (8201, 1, 'second', '$(cat "$WORK/second-password")', now());
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) SELECT ROLE_ID, 8201 FROM dbo.USER_ROLES WHERE USER_ID = $admin_id;
INSERT INTO dbo.USER_CONNECT (USER_ID, TRADE_DATE, TRADE_TIME) VALUES ($admin_id, CURRENT_DATE, 30), (8201, CURRENT_DATE, 45);
SQL
start_server || exit 1

# Two displays no other X server holds (their lock files and sockets
# absent), each taken by an Xvfb: the walk's client on the first, the second
# client of the change notice on the other. Each Xvfb is stopped by its
# process id at exit.
XVFB_PIDS=()
stop_xvfb() {
    local pid
    for pid in "${XVFB_PIDS[@]}"; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    XVFB_PIDS=()
}
trap 'stop_xvfb; fixture_cleanup' EXIT
displays=()
first=$FIRST_DISPLAY
while ((${#displays[@]} < 2)) && start_own_xvfb "$first" "$LAST_DISPLAY" "${SCREEN}x24" "$WORK/xvfb-${#displays[@]}.log"; do
    XVFB_PIDS+=("$XVFB_PID")
    displays+=("${XVFB_DISPLAY#:}")
    first=$((${XVFB_DISPLAY#:} + 1))
done
((${#displays[@]} == 2)) || { echo "FAIL: no two X displays could be started among :$FIRST_DISPLAY-:$LAST_DISPLAY"; exit 1; }
export DISPLAY=":${displays[0]}"
mkdir -p "$SHOTS"
x_program_leak_options "$WORK/x-leaks.supp"
# The desktop's opener: a stand-in first on PATH that notes the file the
# program handed it, as xdg-open would show it.
mkdir -p "$WORK/opener"
cat >"$WORK/opener/xdg-open" <<'OPENER'
#!/bin/sh
printf '%s' "$1" >"$WALK_OPENED.new" && mv "$WALK_OPENED.new" "$WALK_OPENED"
OPENER
chmod 0755 "$WORK/opener/xdg-open"

# The program in a folder of its own (it reads Tarvel.ini beside itself)
# with the plug-ins and libraries of the build beside it.
client_folder() {
    local folder=$1 language=$2 lib
    mkdir -p "$folder"
    cp "$BIN/tarvel" "$folder/tarvel"
    for lib in "$BIN"/lib*.so*; do
        ln -s "$lib" "$folder/$(basename "$lib")"
    done
    sed "s/^\[General\]\$/[General]\nLanguage=$language/" "$RUN/Tarvel.ini" >"$folder/Tarvel.ini"
}

for language in "${LANGUAGES[@]}"; do
    client=$WORK/client-$language
    client_folder "$client" "$language"
    client_folder "$WORK/second-$language" "$language"
    sed -i 's/^User=.*/User=second/' "$WORK/second-$language/Tarvel.ini"
    grep -q '^Plugins=korrin,auditor$' "$client/Tarvel.ini" && grep -q '^Database=MIVO_AUDIT$' "$client/Tarvel.ini" ||
        fail "Tarvel.ini of the run does not load both plug-ins"
    # Each language's desktop keeps its own saved settings (the audit
    # filter of one run is not the next's).
    mkdir -p "$WORK/xdg-$language"
    env "${X_PROGRAM_LEAK_OPTIONS[@]}" XDG_DATA_HOME=$WORK/xdg-$language PATH="$WORK/opener:$PATH" \
        WALK_SECOND_PROGRAM=$WORK/second-$language WALK_SECOND_DISPLAY=":${displays[1]}" \
        WALK_SECOND_PASSWORD=$WORK/second-password \
        WALK_OPENED=$WORK/opened-$language WALK_ADMIN_ID=$admin_id WALK_TRADER_ID=8201 WALK_SCREEN=$SCREEN \
        WALK_LIBRARY=${WALK_EDITOR:+FIRM1} WALK_LIBRARY_FILE=$RUN/prog/dealerlibs/firm1.ini \
        python3 "$HERE/menu_walk.py" "$client" "$language" "$RUN/admin/password" "$SHOTS" \
        "$ROOT/client/back-office/plugin/resources/menus.rc.def" "$ROOT/client/audit/resources/auditor.rc.def" ||
        fail "the menu walk in $language: $(tail -30 "$client/tarvel.log")"
    # The audit plug-in alone, as a broker runs the log without the back
    # office: its Log opens, lists and exports the log.
    part=${WALK_PART:-0/1}
    ((${part%%/*} == 0)) || continue
    alone=$WORK/alone-$language
    client_folder "$alone" "$language"
    sed -i 's/^Plugins=.*/Plugins=auditor/' "$alone/Tarvel.ini"
    mkdir -p "$WORK/xdg-alone-$language"
    alone_started=$SECONDS
    env "${X_PROGRAM_LEAK_OPTIONS[@]}" XDG_DATA_HOME=$WORK/xdg-alone-$language WALK_ALONE=1 WALK_SCREEN=$SCREEN \
        WALK_EXPORT=$WORK/alone-$language-log.xml \
        python3 "$HERE/menu_walk.py" "$alone" "$language" "$RUN/admin/password" "$SHOTS" \
        "$ROOT/client/audit/resources/auditor.rc.def" ||
        fail "the menu walk of the audit plug-in alone in $language: $(tail -30 "$alone/tarvel.log")"
    echo "the audit plug-in alone in $language: $((SECONDS - alone_started)) s"
done
# What the server wrote of the sessions, beside the pictures; each walk's
# own (the walks of the languages run side by side).
cp "$RUN/prog/hestor.log" "$SHOTS/walk-hestor-$(IFS=-; echo "${LANGUAGES[*]}")${WALK_PART:+-part-${WALK_PART%%/*}}.log" 2>/dev/null
stop_xvfb

# The server lived through it all: a fresh connection still gets its
# greeting.
kill -0 "$SERVER_PID" 2>/dev/null || fail "hestor ended during the walk: $(tail -20 "$WORK/console")"
port_in_use "$PORT" || fail "hestor no longer listens on $PORT"

if ((failures)); then
    echo "the menu walk: $failures failed"
    exit 1
fi
echo "the menu walk: passed"
