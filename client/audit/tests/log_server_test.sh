#!/usr/bin/env bash
# The log window against the real server: a database of the throwaway
# cluster (hestor_db fixture) laid out by setup-run.sh, the first
# administrator given the log's right (7) through a role, 25 log-on events of
# January 2024 (and one of February, outside the filter) in audit.AUDIT_LOG,
# hestor started with the main and the audit module, then the AuditLogServer
# tests of the plug-in's test program: the count, a page and an export; the
# window shown with its filter pane and details panel (a condition typed in
# the pane, a dealer-library change with its blob in the panel); and, after
# the right is taken away, the refused count.
#
#   log_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/auditor-server-fixture.sh" auditor-log "$@"

psql_db "$DB" <<SQL >/dev/null || { echo "FAIL: cannot seed the log's right and the events"; exit 1; }
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (3001, 7, 3);
INSERT INTO audit.AUDIT_LOG (action_time, action, admin_uid, db_user, action_details, action_parameter0)
    SELECT timestamp '2024-01-02 03:04:05' + n * interval '1 hour', 'SRV_USER_BO_LOGON', 3, 'sa',
           'log-on ' || n, 'p' || n
    FROM generate_series(1, 25) AS n;
INSERT INTO audit.AUDIT_LOG (action_time, action, action_parameter0) VALUES
    ('2024-02-10 00:00:00', 'SRV_USER_BO_LOGON', 'later');
INSERT INTO audit.AUDIT_LOG (action_time, action, admin_uid, db_user, action_details, action_parameter0, blob)
    VALUES ('2024-01-20 10:00:00', 'SRV_USER_BO_DEALLIB_CHANGE', 3, 'sa', 'library saved', '10.0.0.1',
            convert_to(E'[S]\\nk=1\\n', 'UTF8'));
SQL
ids=$(psql_db "$DB" <<<"SELECT string_agg(id::text, ',') FROM audit.AUDIT_LOG WHERE action_id = 1
    AND action_time >= '2024-01-01' AND action_time <= '2024-01-31';")
[[ $ids =~ ^[0-9,]+$ ]] || { echo "FAIL: the seeded events are not there: '$ids'"; exit 1; }

start_server || exit 1

run_client() {
    VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=administrator \
        VELCORE_SERVER_PASSWORD_FILE=$RUN/admin/password AUDITOR_LOG_PHASE=1 AUDITOR_LOG_IDS=$ids \
        AUDITOR_LOG_READY=${AUDITOR_LOG_READY:-} AUDITOR_LOG_GO=${AUDITOR_LOG_GO:-} XDG_DATA_HOME=$WORK/data \
        "$TESTS" --gtest_filter="AuditLogServer.$1"
}
out=$(run_client CountPageAndExportHoldTheSeededEvents 2>&1)
check_client "log window" $? "$out"
out=$(run_client ThePaneAndThePanelOverTheServer 2>&1)
check_client "filter pane and details panel" $? "$out"

STAGES=$WORK/stages
mkdir -p "$STAGES"
AUDITOR_LOG_READY=$STAGES/ready AUDITOR_LOG_GO=$STAGES/go take_log_right_midway "log window without the right" \
    "$WORK/client.out" "$STAGES/ready" "$STAGES/go" WithoutTheRightTheCountIsRefused

if ((failures)); then
    echo "audit log window on the server: $failures failed"
    exit 1
fi
echo "audit log window on the server: passed"
