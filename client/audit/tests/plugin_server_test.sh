#!/usr/bin/env bash
# The audit plug-in object against the real server: a database of the
# throwaway cluster (hestor_db fixture) laid out by setup-run.sh, the first
# administrator given the log's right (7) through a role, three log-on
# events of January 2024 in audit.AUDIT_LOG, hestor started with the main
# and the audit module, and the AuditorServer test of the plug-in's test
# program in the background: the script takes the right away and gives it
# back between the test's stages.
#
#   plugin_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/auditor-server-fixture.sh" auditor-plugin "$@"

grant_log_right() {
    psql_db "$DB" <<<"INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (3001, 7, 3);" >/dev/null
}
psql_db "$DB" <<SQL >/dev/null || { echo "FAIL: cannot seed the events"; exit 1; }
INSERT INTO audit.AUDIT_LOG (action_time, action, action_parameter0) VALUES
    ('2024-01-02 03:04:05', 'SRV_USER_BO_LOGON', 'a'), ('2024-01-05 10:00:00', 'SRV_USER_BO_LOGON', 'b'),
    ('2024-01-30 23:59:59', 'SRV_USER_BO_LOGON', 'c');
SQL
grant_log_right || { echo "FAIL: cannot grant the log's right"; exit 1; }
rows=$(psql_db "$DB" <<<"SELECT count(*) FROM audit.AUDIT_LOG WHERE action_id = 1
    AND action_time >= '2024-01-01' AND action_time <= '2024-01-31';")
[[ $rows =~ ^[0-9]+$ && $rows -ge 3 ]] || { echo "FAIL: the seeded events are not there: '$rows'"; exit 1; }
def1_en=$(psql_db "$DB" <<<"SELECT * FROM audit.AUDIT_GET_LANG_ACTION_DEFINITIONS(1033);" | awk -F'|' '$1 == 1 {print $4}')
def1_ru=$(psql_db "$DB" <<<"SELECT * FROM audit.AUDIT_GET_LANG_ACTION_DEFINITIONS(1049);" | awk -F'|' '$1 == 1 {print $4}')
[[ -n $def1_en && $def1_en != "$def1_ru" ]] ||
    { echo "FAIL: definition 1 has no English text of its own: '$def1_en' / '$def1_ru'"; exit 1; }

start_server || exit 1

STAGES=$WORK/stages
mkdir -p "$STAGES"
run_client() {
    VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=administrator \
        VELCORE_SERVER_PASSWORD_FILE=$RUN/admin/password AUDITOR_SERVER_PHASE=1 AUDITOR_HESTOR_LOG=$RUN/prog/hestor.log \
        AUDITOR_LOG_ROWS=$rows AUDITOR_DEF1_EN=$def1_en XDG_DATA_HOME=$WORK/data AUDITOR_LOG_RIGHT=${AUDITOR_LOG_RIGHT:-} \
        AUDITOR_READY1=$STAGES/ready1 AUDITOR_GO1=$STAGES/go1 AUDITOR_READY2=$STAGES/ready2 AUDITOR_GO2=$STAGES/go2 \
        AUDITOR_READY3=$STAGES/ready3 AUDITOR_GO3=$STAGES/go3 \
        "$TESTS" --gtest_filter="AuditorServer.$1"
}
run_client RightsDefinitionsAndRefusals >"$WORK/client.out" 2>&1 &
client=$!

if wait_ready "$STAGES/ready1" "$client"; then
    psql_db "$DB" <<<"DELETE FROM dbo.ROLE_PERMS WHERE ROLE_ID = 3001 AND PERM_ID = 7;" >/dev/null ||
        fail "cannot take the log's right"
    touch "$STAGES/go1"
    if wait_ready "$STAGES/ready2" "$client"; then
        grant_log_right || fail "cannot give the log's right back"
        touch "$STAGES/go2"
    fi
fi
wait "$client"
status=$?
check_client "audit plug-in" "$status" "$(cat "$WORK/client.out")"

out=$(run_client HostProgramMergesTheMenu 2>&1)
check_client "host program" $? "$out"

# The plug-in alone in the program, with the log's right and without it
# (taken away once the plug-in is loaded: the audit module admits no log-on
# without it).
out=$(AUDITOR_LOG_RIGHT=1 run_client AloneInTheProgramLogTakesTheServersRight 2>&1)
check_client "alone in the program, with the right" $? "$out"
AUDITOR_LOG_RIGHT=0 take_log_right_midway "alone in the program, without the right" "$WORK/alone.out" \
    "$STAGES/ready3" "$STAGES/go3" AloneInTheProgramLogTakesTheServersRight

if ((failures)); then
    echo "audit plug-in on the server: $failures failed"
    exit 1
fi
echo "audit plug-in on the server: passed"
