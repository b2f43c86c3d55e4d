#!/usr/bin/env bash
# The leak checker's options of the client program on an X server
# (x_program_leak_options in scripts/tests/server-fixture.sh) tell the X
# library's own blocks from ours: the probe's database, which the X library
# allocated and kept, is suppressed; a block the probe allocated and lost in
# a callback the X library made is still reported, and fails the program.
#
#   x_leak_options_test.sh PROBE
set -uo pipefail
PROBE=$1
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
source "$ROOT/scripts/tests/server-fixture.sh"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/x-leak-options.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
failures=0
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=1
x_program_leak_options "$WORK/x-leaks.supp"

# run <name> <mode> [env words...]: the probe's exit code in RC, its output
# in $WORK/<name>.out.
run() {
    local name=$1 mode=$2
    shift 2
    env "$@" "$PROBE" "$mode" >"$WORK/$name.out" 2>&1
    RC=$?
}

# The probe does leak: without the suppressions both blocks are reported.
run bare-library library
((RC != 0)) && grep -q 'Direct leak' "$WORK/bare-library.out" ||
    fail "the X library's block was not reported without the suppressions (exit $RC): $(cat "$WORK/bare-library.out")"

run library library "${X_PROGRAM_LEAK_OPTIONS[@]}"
((RC == 0)) || fail "the X library's own block was not suppressed (exit $RC): $(cat "$WORK/library.out")"

run ours ours "${X_PROGRAM_LEAK_OPTIONS[@]}"
((RC != 0)) && grep -q 'LoseABlock' "$WORK/ours.out" ||
    fail "a block of ours lost under an X call was suppressed (exit $RC): $(cat "$WORK/ours.out")"

((failures == 0)) && echo "the X library's block suppressed, ours reported"
exit $((failures > 0))
