#!/usr/bin/env bash
# Every command of the plug-ins' menus, in the program a person starts, on a
# real X server: hestor on the test cluster with the administrator's role
# (setup-run.sh --admin-rights yes), Xvfb on a free display, bin/tarvel with
# the back office and the audit log in Russian and in English, driven by
# menu_walk.py with real key and mouse events. A PNG of each window goes to
# the build tree. Then hestor still answers.
#
#   menu_walk_test.sh BIN_DIR SHOTS_DIR [LANGUAGE...]
#
# The languages, 1049 and 1033 when none is given, are walked in turn; CTest
# runs one walk per language, each with its own server and display, side by
# side.
set -uo pipefail
BIN=$1
SHOTS=$2
shift 2
LANGUAGES=("$@")
((${#LANGUAGES[@]})) || LANGUAGES=(1049 1033)
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../../.." && pwd)
for tool in Xvfb xdotool import python3; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps.sh installs it)"; exit 1; }
done
source "$ROOT/scripts/tests/server-fixture.sh"
fixture_begin "tarvel-walk-$(IFS=-; echo "${LANGUAGES[*]}")"
setup_out=$(bash "$ROOT/scripts/setup-run.sh" --bin "$BIN" --run "$RUN" --port "$PORT" --db "$DB" \
    --db-login "$DB_LOGIN" --db-host 127.0.0.1 --db-port "$PG_PORT" --pg-socket "$PG_SOCKET" --admin-rights yes 2>&1) ||
    { echo "FAIL: the set-up failed: $setup_out"; exit 1; }
start_server || exit 1

# A display no other X server holds (its lock file and socket absent), taken
# by Xvfb; Xvfb is stopped by its process id at exit.
XVFB_PID=""
stop_xvfb() {
    [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
}
trap 'stop_xvfb; fixture_cleanup' EXIT
display=""
for n in $(seq 60 99); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp >"$WORK/xvfb-$n.log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 1 50); do
        # The display answers, and it is ours: another walk starting at the
        # same moment may have taken the number first.
        if DISPLAY=":$n" xdotool getmouselocation >/dev/null 2>&1; then
            [[ $(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null) == "$XVFB_PID" ]] && display=$n
            break
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    [[ -n $display ]] && break
    stop_xvfb
done
[[ -n $display ]] || { echo "FAIL: no X display could be started among :60-:99"; exit 1; }
export DISPLAY=":$display"
mkdir -p "$SHOTS" "$WORK/xdg"
# In the sanitized build: what the X and font libraries keep to the end is
# theirs.
printf 'leak:psqlodbcw.so\nleak:libdbus-1.so\nleak:libfontconfig.so\nleak:libXext.so\nleak:libX11.so\nleak:libxcb\n' \
    >"$WORK/x-leaks.supp"

for language in "${LANGUAGES[@]}"; do
    # The program in a folder of its own (it reads Tarvel.ini beside itself)
    # with the plug-ins and libraries of the build beside it.
    client=$WORK/client-$language
    mkdir -p "$client"
    cp "$BIN/tarvel" "$client/tarvel"
    for lib in "$BIN"/lib*.so*; do
        ln -s "$lib" "$client/$(basename "$lib")"
    done
    sed "s/^\[General\]\$/[General]\nLanguage=$language/" "$RUN/Tarvel.ini" >"$client/Tarvel.ini"
    grep -q '^Plugins=korrin,auditor$' "$client/Tarvel.ini" && grep -q '^Database=MIVO_AUDIT$' "$client/Tarvel.ini" ||
        fail "Tarvel.ini of the run does not load both plug-ins"
    LSAN_OPTIONS=suppressions=$WORK/x-leaks.supp XDG_DATA_HOME=$WORK/xdg \
        python3 "$HERE/menu_walk.py" "$client" "$language" "$RUN/admin/password" "$SHOTS" \
        "$ROOT/client/back-office/resources/menus.rc.def" "$ROOT/client/audit/resources/auditor.rc.def" ||
        fail "the menu walk in $language: $(tail -30 "$client/tarvel.log")"
done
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
