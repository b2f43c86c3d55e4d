#!/usr/bin/env bash
# Schema tests through psql against the throwaway cluster of the hestor_db
# fixture (HESTOR_PG_INFO names its facts file).
#
#   schema_test.sh catalog   every table and routine the modules use exists
#                            with its columns and parameters (shared database)
#   schema_test.sh reload    the loader builds a new database, runs again on
#                            it without error and without touching its data,
#                            and the catalog check notices a dropped object
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
INFO=${HESTOR_PG_INFO:?HESTOR_PG_INFO is not set: run under the hestor_db fixture}
[[ -f $INFO ]] || { echo "no cluster facts at $INFO" >&2; exit 1; }
fact() { sed -n "s/^$1=//p" "$INFO" | head -n 1; }

PORT=$(fact HESTOR_PG_PORT)
SOCK=$(fact HESTOR_PG_SOCKET_DIR)
LOGIN=$(fact HESTOR_PG_USER)
SHARED=$(fact HESTOR_PG_DATABASE)
PSQL=/usr/lib/postgresql/15/bin/psql
[[ -x $PSQL ]] || PSQL=psql

fail() { echo "FAIL: $*" >&2; exit 1; }

# Superuser psql over the cluster's socket; prints bare values.
sql() { # database, psql args...
    local db=$1; shift
    (cd / && "$PSQL" -X -q -A -t -v ON_ERROR_STOP=1 -h "$SOCK" -p "$PORT" -U postgres -d "$db" "$@")
}

load() { # database
    HESTOR_DB_LOGIN_PASSWORD=$(fact HESTOR_PG_PASSWORD) \
        bash "$ROOT/db/load.sh" --host "$SOCK" --port "$PORT" --admin-user postgres \
        --database "$1" --login "$LOGIN"
}

test_catalog() {
    sql "$SHARED" -f "$HERE/schema_catalog.sql"
}

test_reload() {
    local db="reload_$$_$RANDOM"
    trap "sql postgres -c 'DROP DATABASE IF EXISTS $db WITH (FORCE)' >/dev/null 2>&1 || true" EXIT

    load "$db"
    sql "$db" -f "$HERE/schema_catalog.sql" >/dev/null

    # Data of a running system, and a changed seed row.
    sql "$db" -c "SELECT * FROM dbo.ORG_INS(7, 'Broker', '', '', 0)" >/dev/null
    sql "$db" -c "SELECT * FROM dbo.USER_INS('q', NULL, '2024-01-01', '2074-01-01', 'n', NULL, '', 1, 'A', 'B', 'C', 0, 0)" >/dev/null
    sql "$db" -c "UPDATE dbo.ROLES SET ROLE_NAME = 'renamed' WHERE ROLE_ID = 1000"
    # Events stored before their actions had ids (written as an older schema
    # wrote them): the reload gives them ids, a new name gets a definition.
    sql "$db" -c "ALTER TABLE audit.AUDIT_LOG DISABLE TRIGGER audit_log_action_id" \
        -c "INSERT INTO audit.AUDIT_LOG (action) VALUES ('SRV_USER_BO_LOGON'), ('OLD_EVENT_NAME')" \
        -c "ALTER TABLE audit.AUDIT_LOG ENABLE TRIGGER audit_log_action_id" >/dev/null
    local audit_before; audit_before=$(sql "$db" -c "SELECT count(*) FROM audit.AUDIT_LOG")

    load "$db"
    sql "$db" -f "$HERE/schema_catalog.sql" >/dev/null

    [[ $(sql "$db" -c "SELECT count(*) FROM dbo.USERS") == 1 ]] || fail "the reload lost the user row"
    [[ $(sql "$db" -c "SELECT ORG_CODE FROM dbo.ORGANIZATION") == 7 ]] || fail "the reload lost the organisation"
    [[ $(sql "$db" -c "SELECT ROLE_NAME FROM dbo.ROLES WHERE ROLE_ID = 1000") == renamed ]] ||
        fail "the reload overwrote a changed seed row"
    [[ $(sql "$db" -c "SELECT count(*) FROM dbo.DBUPDATES") == 1 ]] || fail "the reload duplicated seed rows"
    [[ $(sql "$db" -c "SELECT count(*) FROM dbo.MIVO_2AUTH_PROVIDERS") == 2 ]] || fail "the reload duplicated seed rows"
    [[ $(sql "$db" -c "SELECT count(*) FROM audit.AUDIT_LOG") == "$audit_before" ]] ||
        fail "the reload wrote audit rows"
    [[ $(sql "$db" -c "SELECT count(*) FROM audit.AUDIT_LOG WHERE action_id IS NULL") == 0 ]] ||
        fail "the reload left events without an action id"
    [[ $(sql "$db" -c "SELECT action_id FROM audit.AUDIT_LOG WHERE action = 'SRV_USER_BO_LOGON'") == 1 ]] ||
        fail "a stored event did not get its action's id"
    [[ $(sql "$db" -c "SELECT d.ID >= 1000 FROM audit.AUDIT_LOG AS L JOIN audit.AUDIT_ACTION_DEFINITIONS_2 AS d ON d.ID = L.action_id WHERE L.action = 'OLD_EVENT_NAME'") == t ]] ||
        fail "a stored event of an unknown name got no definition of its own"
    [[ $(sql "$db" -c "SELECT count(*) FROM audit.AUDIT_TEXTS") == $(sql "$SHARED" -c "SELECT count(*) FROM audit.AUDIT_TEXTS") ]] ||
        fail "the reload duplicated audit texts"
    # Identities go on after the rows that exist.
    [[ $(sql "$db" -c "SELECT p_user_id FROM dbo.USER_INS('', NULL, NULL, NULL, 'n', NULL, '', 1, '', '', 'D', 0, 0)") == 2 ]] ||
        fail "the user identity did not continue after a reload"
    [[ $(sql "$db" -c "SELECT * FROM dbo.ROLE_INS('r', 0, 0)") == 1002 ]] ||
        fail "new roles must not take the system role ids"

    # The catalog check notices a dropped routine and a dropped column.
    sql "$db" -c "DROP FUNCTION dbo.USCPERM_COPY(integer, integer)" -c "ALTER TABLE dbo.USERS DROP COLUMN GROUP_ID CASCADE"
    local out
    if out=$(sql "$db" -f "$HERE/schema_catalog.sql" 2>&1); then
        fail "the catalog check passed on a damaged schema"
    fi
    grep -q 'missing routine dbo.uscperm_copy' <<<"$out" || fail "dropped routine not reported: $out"
    grep -q 'missing column dbo.users.group_id' <<<"$out" || fail "dropped column not reported: $out"

    # Names reach statements only when they are plain identifiers.
    if bash "$ROOT/db/load.sh" --host "$SOCK" --port "$PORT" --admin-user postgres \
        --database "x; DROP DATABASE $SHARED" --login "$LOGIN" 2>/dev/null; then
        fail "the loader accepted a database name that is not an identifier"
    fi
    [[ $(sql postgres -c "SELECT count(*) FROM pg_database WHERE datname = '$SHARED'") == 1 ]] ||
        fail "the shared database is gone"
    # An option without its value is named, not a silent failure.
    if out=$(bash "$ROOT/db/load.sh" --database "$db" --login 2>&1); then
        fail "the loader accepted an option without a value"
    fi
    grep -q -- '--login needs a value' <<<"$out" || fail "an option without a value was not named: $out"
    echo "reload test passed"
}

case ${1:-} in
    catalog) test_catalog ;;
    reload) test_reload ;;
    *) echo "usage: schema_test.sh catalog|reload" >&2; exit 2 ;;
esac
