#!/usr/bin/env bash
# A test's own Xvfb is the one its clients reach. Two servers started on
# one number at the same moment can both get past the lock and say the
# number, while only one takes the display's connections; so a display is
# ours only while our server holds its listening socket. Here several
# tests start their servers at once over one small range: each must get a
# display of its own on which a client reaches its server (told by its
# screen size). Needs Xvfb and xdpyinfo.
set -uo pipefail
FIXTURE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/server-fixture.sh
for tool in Xvfb xdpyinfo; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing"; exit 1; }
done
WORK=$(mktemp -d "${TMPDIR:-/tmp}/own-xvfb.XXXXXX")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# shellcheck source=server-fixture.sh
source "$FIXTURE"
OTHER=""
trap '[[ -n $OTHER ]] && kill "$OTHER" 2>/dev/null; wait 2>/dev/null; rm -rf "$WORK"' EXIT

# A range of numbers no other test of ours takes, free now.
STARTERS=6
SPAN=$((2 * STARTERS))
first=""
for n in $(seq 200 $SPAN 400); do
    free=1
    for m in $(seq "$n" $((n + SPAN - 1))); do
        [[ -e /tmp/.X$m-lock || -e /tmp/.X11-unix/X$m ]] && free=0
    done
    ((free)) && { first=$n; break; }
done
[[ -n $first ]] || { fail "no free range of $SPAN displays among :200-:400"; exit 1; }
last=$((first + SPAN - 1))

# Whose socket: another program's server holds it, a process that started
# none does not.
Xvfb ":$first" -screen 0 640x480x24 -nolisten tcp >"$WORK/other.log" 2>&1 &
OTHER=$!
for _ in $(seq 1 600); do
    DISPLAY=":$first" xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
holds_display_socket "$OTHER" "$first" || fail "the server of :$first is not told as holding its socket"
holds_display_socket $$ "$first" && fail "this shell is told as holding the socket of :$first"
kill "$OTHER" 2>/dev/null
wait "$OTHER" 2>/dev/null
OTHER=""

# Several starters at once, each with a screen size of its own.
starter() { # <index>
    local size="$((800 + $1 * 8))x600"
    if ! start_own_xvfb "$first" "$last" "${size}x24" "$WORK/xvfb-$1.log"; then
        echo "no display"
        return
    fi
    local dims
    dims=$(DISPLAY=$XVFB_DISPLAY xdpyinfo 2>/dev/null | awk '/dimensions:/ { print $2 }')
    echo "$XVFB_DISPLAY ${dims:-none} $size"
    # Held until every starter has asked, so that no number is let go early.
    while [[ ! -e $WORK/done ]]; do sleep 0.1; done
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
}
for i in $(seq 1 $STARTERS); do
    starter "$i" >"$WORK/starter-$i.txt" 2>&1 &
done
for _ in $(seq 1 1200); do
    answered=0
    for i in $(seq 1 $STARTERS); do
        [[ -s $WORK/starter-$i.txt ]] && answered=$((answered + 1))
    done
    ((answered == STARTERS)) && break
    sleep 0.1
done
touch "$WORK/done"
wait
declare -A taken=()
for i in $(seq 1 $STARTERS); do
    read -r display dims size <"$WORK/starter-$i.txt"
    if [[ -z ${size:-} ]]; then
        fail "starter $i: $(cat "$WORK/starter-$i.txt")"
        continue
    fi
    [[ $dims == "$size" ]] || fail "starter $i took $display, where a client reaches a server of screen $dims, not its own ($size)"
    [[ -z ${taken[$display]:-} ]] || fail "starters ${taken[$display]} and $i both took $display"
    taken[$display]=$i
done
((failures == 0)) && echo "own Xvfb: ok"
exit $((failures > 0))
