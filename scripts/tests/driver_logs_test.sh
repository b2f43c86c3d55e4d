#!/usr/bin/env bash
# The run's driver-log check cannot be switched off by the machine: on a
# machine whose driver list turns the communication log off, a connection
# through the run's list without the quiet list still leaves a log in the
# run's folder and the check fails; a connection through the quiet list of
# a throwaway cluster leaves none and the check passes.
set -uo pipefail
SCRIPTS=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/driver-logs-test.XXXXXX")
chmod 0755 "$WORK"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
cleanup() {
    bash "$SCRIPTS/pgcluster.sh" stop "$WORK/pg" >/dev/null 2>&1
    [[ -n ${HESTOR_DRIVER_LOG_DIR:-} ]] && bash "$SCRIPTS/driver-logs.sh" clean
    rm -rf "$WORK"
}
trap cleanup EXIT

# A machine's list with the log off, spelt as a person might.
mkdir -p "$WORK/system"
sed -E 's/^[[:space:]]*CommLog[[:space:]]*=.*/commlog = 0/I' /etc/odbcinst.ini >"$WORK/system/odbcinst.ini"
grep -qi '^commlog = 0' "$WORK/system/odbcinst.ini" || fail "the machine's list under test has no CommLog=0 line"

eval "$(HESTOR_SYSTEM_ODBCINST=$WORK/system/odbcinst.ini bash "$SCRIPTS/driver-logs.sh" start)"
run_list=$ODBCSYSINI/odbcinst.ini
drivers=$(grep -ci '^[[:space:]]*driver[[:space:]]*=' "$run_list")
on=$(grep -c '^CommLog=1$' "$run_list")
((drivers > 0 && on == drivers)) || fail "the run's list turns the log on in $on of $drivers drivers"
grep -qi '^[[:space:]]*commlog[[:space:]]*=[[:space:]]*0' "$run_list" && fail "the run's list keeps the machine's CommLog=0"

bash "$SCRIPTS/pgcluster.sh" start "$WORK/pg" >"$WORK/pg.log" 2>&1 || { cat "$WORK/pg.log"; fail "no cluster"; exit 1; }
bash "$SCRIPTS/pgcluster.sh" load "$WORK/pg" >>"$WORK/pg.log" 2>&1 || { cat "$WORK/pg.log"; fail "no schema"; exit 1; }
fact() { sed -n "s/^$1=//p" "$WORK/pg/cluster.env"; }
printf '[run]\nDriver=%s\nServername=127.0.0.1\nPort=%s\nDatabase=%s\n' \
    "$(fact HESTOR_PG_DRIVER)" "$(fact HESTOR_PG_PORT)" "$(fact HESTOR_PG_DATABASE)" >"$WORK/odbc.ini"
connect() { # connect LIST-FOLDER: one query through isql with that driver list
    echo 'SELECT 1' | ODBCINI=$WORK/odbc.ini ODBCSYSINI=$1 \
        isql -b run "$(fact HESTOR_PG_USER)" "$(fact HESTOR_PG_PASSWORD)" >"$WORK/isql.log" 2>&1 ||
        { cat "$WORK/isql.log"; fail "isql could not connect"; }
}

# Through the cluster's quiet list: nothing logged, the check passes.
connect "$(fact HESTOR_PG_ODBCSYSINI)"
bash "$SCRIPTS/driver-logs.sh" check >"$WORK/check.log" 2>&1 ||
    { cat "$WORK/check.log"; fail "the check failed after a connection through the quiet list"; }

# Through the run's list, without the quiet one: a log, and the check fails.
connect "$ODBCSYSINI"
if bash "$SCRIPTS/driver-logs.sh" check >"$WORK/check.log" 2>&1; then
    fail "a connection without the quiet list passed the check on a machine whose list has CommLog=0"
fi
grep -q psqlodbc "$WORK/check.log" || fail "the check's failure does not name the driver log: $(cat "$WORK/check.log")"

((failures == 0)) && echo "driver-log check: ok"
exit $((failures > 0))
