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
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
korrin_begin korrin-calpanels "$@"

# The administrator edits calendars (220) through a role of his.
korrin_admin_role 3302 'calendar editors' 1:1 220:3

korrin_run_phase panel 'CalendarPanelServer.*' "[  PASSED  ] 1 test." CALPANELS_SERVER_PHASE=panel

calendars=$(psql_db "$DB" <<<"SELECT count(*) FROM dbo.CALENDARS WHERE CalendarName = 'C1';")
[[ $calendars == 1 ]] || fail "dbo.CALENDARS holds C1 $calendars times, not once"

dates=$(psql_db "$DB" <<<"SELECT string_agg(to_char(d.Date, 'YYYY-MM-DD') || ':' || d.DateType, ',' ORDER BY d.Date)
    FROM dbo.CALENDAR_DATES d JOIN dbo.CALENDARS c ON c.CalendarId = d.CalendarId WHERE c.CalendarName = 'C1';")
[[ $dates == "2024-01-01:0,2024-01-02:1" ]] || fail "the dates of C1 are '$dates'"

korrin_verdict "calendar panel on the server"
