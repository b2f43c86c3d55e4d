#!/usr/bin/env bash
# The throwaway cluster script's handling of its arguments: a command
# without its state folder, or with a bad one, ends with a clear message
# and a failure status, and leaves nothing behind (no lock file in the
# file system's root). Needs no PostgreSQL server.
set -uo pipefail
SCRIPT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/pgcluster.sh
WORK=$(mktemp -d "${TMPDIR:-/tmp}/pgcluster-args.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect <status> <text in stderr> -- command arguments...
expect() {
    local want=$1 text=$2
    shift 3
    local err status
    err=$(cd "$WORK" && bash "$SCRIPT" "$@" 2>&1 >/dev/null)
    status=$?
    if [[ $want == fail ]]; then
        ((status != 0)) || fail "pgcluster.sh $* succeeded"
    else
        ((status == 0)) || fail "pgcluster.sh $* failed ($status): $err"
    fi
    if [[ -n $text && $err != *"$text"* ]]; then
        fail "pgcluster.sh $*: expected \"$text\" in: $err"
    fi
    if [[ $err == *"unbound variable"* ]]; then
        fail "pgcluster.sh $*: shell error instead of a message: $err"
    fi
}

root_lock_before=no
[[ -e /.lock ]] && root_lock_before=yes

for cmd in start stop load newdb psql; do
    expect fail "missing state folder argument" -- "$cmd"
    expect fail "missing state folder argument" -- "$cmd" ""
done
expect fail "usage:" --
expect fail "usage:" -- restart "$WORK/state"

# A state folder that cannot be made.
touch "$WORK/a-file"
expect fail "cannot make the state folder" -- start "$WORK/a-file/state"
expect fail "cannot make the state folder" -- stop "$WORK/a-file/state"

# A state folder with no cluster recorded.
expect fail "no running cluster recorded" -- load "$WORK/state"
expect fail "no running cluster recorded" -- psql "$WORK/state" -c "select 1"
expect fail "no running cluster recorded" -- newdb "$WORK/state" scratch
# Stopping what is not running is not an error: the fixture's cleanup runs
# after aborted setups too.
expect ok "" -- stop "$WORK/state"
expect ok "" -- stop "$WORK/state"
# Only folders the script made itself are ever removed.
mkdir -p "$WORK/precious"
echo "$WORK/precious" >"$WORK/state/cluster.dir"
expect fail "refusing to remove" -- stop "$WORK/state"
[[ -d $WORK/precious ]] || fail "stop removed a folder it did not make"
# A cluster whose server ended before its cleanup: the stop removes it,
# fails and shows the end of the server's log.
mkdir -p "$WORK/ended"
touch "$WORK/ended/.hestor-pgcluster"
echo "FATAL:  the last words of the server" >"$WORK/ended/server.log"
echo "$WORK/ended" >"$WORK/state/cluster.dir"
expect fail "the last words of the server" -- stop "$WORK/state"
[[ ! -d $WORK/ended ]] || fail "stop left the ended cluster's folder behind"

if [[ $root_lock_before == no && -e /.lock ]]; then
    rm -f /.lock
    fail "a command without its state folder left /.lock behind"
fi

if ((failures)); then
    echo "$failures failed"
    exit 1
fi
echo "pgcluster arguments: all checks passed"
