#!/usr/bin/env bash
# The calendar panel against the real server: a database of the throwaway
# cluster (hestor_db fixture), a run folder laid out by setup-run.sh, hestor
# started from it, and the CalendarPanelServer test of the plug-in's test
# program, which saves a new calendar "C1" with two exception dates through
# the panel; then dbo.CALENDARS holds "C1" once and dbo.CALENDAR_DATES
# exactly its two dates with their types.
#
#   calpanels_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
BIN=$1
TESTS=$2
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../.." && pwd)
source "$ROOT/scripts/tests/server-fixture.sh"
fixture_begin korrin-calpanels
setup_run "$BIN"

admin_id=$(psql_db "$DB" <<<"SELECT USER_ID FROM dbo.USERS;")
[[ $admin_id =~ ^[0-9]+$ ]] || { echo "FAIL: no single administrator: '$admin_id'"; exit 1; }

# The administrator edits calendars (220) through a role of his.
psql_db "$DB" <<SQL >/dev/null || { echo "FAIL: cannot seed the database"; exit 1; }
INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (3302, 'calendar editors', 0);
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (3302, 1, 1), (3302, 220, 3);
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (3302, $admin_id);
SQL

start_server || exit 1
# The module marks itself ready a moment after its last line.
sleep 1

out=$(VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=administrator \
    VELCORE_SERVER_PASSWORD_FILE=$RUN/admin/password CALPANELS_SERVER_PHASE=panel \
    "$TESTS" --gtest_filter='CalendarPanelServer.*' 2>&1)
status=$?
((status == 0)) || fail "the panel phase failed: $out
$(grep -a -i 'error\|fail' "$RUN/prog/hestor.log" | tail -20)"
[[ $out == *"[  PASSED  ] 1 test."* ]] || fail "the panel phase did not run its test: $out"

calendars=$(psql_db "$DB" <<<"SELECT count(*) FROM dbo.CALENDARS WHERE CalendarName = 'C1';")
[[ $calendars == 1 ]] || fail "dbo.CALENDARS holds C1 $calendars times, not once"

dates=$(psql_db "$DB" <<<"SELECT string_agg(to_char(d.Date, 'YYYY-MM-DD') || ':' || d.DateType, ',' ORDER BY d.Date)
    FROM dbo.CALENDAR_DATES d JOIN dbo.CALENDARS c ON c.CalendarId = d.CalendarId WHERE c.CalendarName = 'C1';")
[[ $dates == "2024-01-01:0,2024-01-02:1" ]] || fail "the dates of C1 are '$dates'"

if ((failures)); then
    echo "calendar panel on the server: $failures failed"
    exit 1
fi
echo "calendar panel on the server: passed"
