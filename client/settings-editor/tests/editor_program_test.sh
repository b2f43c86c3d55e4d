#!/usr/bin/env bash
# The settings editor in the client program a person starts: hestor with the
# dealer-library and audit modules on the test cluster, the port offering
# the library "W1" whose GENERAL section has CheckUser=0, the first
# administrator with the back office's and the libraries' rights
# (setup-run.sh --admin-rights yes); bin/tarvel with both plug-ins and the
# editor's libraries beside it on an Xvfb of its own, driven by
# editor_program.py with real X input: the library opened from the back
# office's menu, the check-users box ticked, Accept, File > Exit. Then the
# server's file of W1 holds CheckUser=1 in its GENERAL section. The picture
# of the editing window goes to SHOTS_DIR.
#
#   editor_program_test.sh BIN_DIR SHOTS_DIR [LANGUAGE]
set -uo pipefail
BIN=$1
SHOTS=$2
LANGUAGE=${3:-1049}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../../.." && pwd)
for tool in Xvfb xdotool import python3; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps.sh installs it)"; exit 1; }
done
source "$ROOT/scripts/tests/server-fixture.sh"
fixture_begin "scrivel-program-$LANGUAGE"
setup_out=$(bash "$ROOT/scripts/setup-run.sh" --bin "$BIN" --run "$RUN" --port "$PORT" --db "$DB" \
    --db-login "$DB_LOGIN" --db-host 127.0.0.1 --db-port "$PG_PORT" --pg-socket "$PG_SOCKET" --admin-rights yes 2>&1) ||
    { echo "FAIL: the set-up failed: $setup_out"; exit 1; }

# The port's one library.
LIBS=$RUN/prog/dealerlibs
mkdir -p "$LIBS"
printf '[GENERAL]\r\nCheckUser=0\r\n' >"$LIBS/w1.ini"
printf '[dealer-library]\nW1=dealerlibs/w1.lib\n' >"$RUN/prog/mivo.ini"
start_server || exit 1

# A display no other X server holds, taken by an Xvfb stopped by its
# process id at exit.
XVFB_PID=""
stop_xvfb() {
    [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
}
trap 'stop_xvfb; fixture_cleanup' EXIT
start_own_xvfb 60 99 1920x1080x24 "$WORK/xvfb.log" && export DISPLAY=$XVFB_DISPLAY
[[ -n $XVFB_PID ]] || { echo "FAIL: no X display could be started among :60-:99"; exit 1; }
mkdir -p "$SHOTS"
# In the sanitized build the program's memory is checked as it runs; its
# leaks are not checked at its end, where Qt's own threads (the message
# bus's among them) still hold what they made, now and then, as they end
# after it. The server's are.

# The program in a folder of its own (it reads Tarvel.ini beside itself)
# with the plug-ins and the editor's libraries of the build beside it.
client=$WORK/client
mkdir -p "$client"
cp "$BIN/tarvel" "$client/tarvel"
for lib in "$BIN"/lib*.so*; do
    ln -s "$lib" "$client/$(basename "$lib")"
done
sed "s/^\[General\]\$/[General]\nLanguage=$LANGUAGE/" "$RUN/Tarvel.ini" >"$client/Tarvel.ini"
grep -q '^Plugins=korrin,auditor$' "$client/Tarvel.ini" || fail "Tarvel.ini of the run does not load both plug-ins"
mkdir -p "$WORK/xdg"
ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0 XDG_DATA_HOME=$WORK/xdg \
    python3 "$HERE/editor_program.py" "$client" "$LANGUAGE" "$RUN/admin/password" "$SHOTS" \
    "$ROOT/client/back-office/plugin/resources/menus.rc.def" W1 ||
    fail "the editor in the program: $(tail -30 "$client/tarvel.log")"
stop_xvfb

# (Section names are compared without regard to case.)
sed -n '/^\[[Gg][Ee][Nn][Ee][Rr][Aa][Ll]\]/,/^\[/p' "$LIBS/w1.ini" | grep -q '^CheckUser=1' ||
    fail "the GENERAL section of W1 does not hold CheckUser=1: $(cat "$LIBS/w1.ini")"

if ((failures)); then
    cp "$RUN/prog/hestor.log" "$SHOTS/editor-$LANGUAGE-hestor.log" 2>/dev/null
    cp "$client/tarvel.log" "$SHOTS/editor-$LANGUAGE-tarvel.log" 2>/dev/null
    echo "the settings editor in the program: $failures failed"
    exit 1
fi
echo "the settings editor in the program: passed"
