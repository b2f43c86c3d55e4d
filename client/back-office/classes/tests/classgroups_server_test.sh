#!/usr/bin/env bash
# The class groups, the calendars and a security class's calendar links
# against the real server: a database of the throwaway cluster (hestor_db
# fixture) seeded with six classes of one market, the groups "Solo" {12} and
# "Trio" {12, 13, 14}, the calendars "Bound" (bound by Trio, linked to class
# 13), "Free", "Dated" and twenty more, hestor started from a run folder laid
# out by setup-run.sh, and the ClassGroupsServer tests of the plug-in's test
# program; then the tables hold exactly what the tests saved.
#
#   classgroups_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
korrin_begin korrin-classgroups "$@"

# The administrator edits classes (128), calendars (220) and class groups
# (221) through a role of his.
korrin_seed <<SQL
$(korrin_role_sql 3501 'class group editors' 1:3 128:3 220:3 221:3)
INSERT INTO dbo.MARKET (MARKET_ID, MARKET_NAME, DEF_FIRM_ID) VALUES (900, 'Exchange', 'F1');
INSERT INTO dbo.SECURITY_CLASS (SECURITY_CLASS_ID, SECURITY_CLASS_CODE, INFO, INFO_ENG, CURTAG, FLAGS, DISABLED,
    TYPE, SUBTYPE, BEHAVIOR, SPECIAL_BEHAVIOR) VALUES
    (10, 'TEN', 'Ten', 'Ten', '', 0, 'n', 1, 0, 0, 0), (11, 'ELEVEN', 'Eleven', 'Eleven', '', 0, 'n', 1, 0, 0, 0),
    (12, 'TWELVE', 'Twelve', 'Twelve', '', 0, 'n', 1, 0, 0, 0),
    (13, 'THIRTEEN', 'Thirteen', 'Thirteen', '', 0, 'n', 1, 0, 0, 0),
    (14, 'FOURTEEN', 'Fourteen', 'Fourteen', '', 0, 'n', 1, 0, 0, 0),
    (15, 'FIFTEEN', 'Fifteen', 'Fifteen', '', 0, 'n', 1, 0, 0, 0);
INSERT INTO dbo.MARKET_SECURITY_CLASS (MARKET_ID, SECURITY_CLASS_ID) VALUES (900, 10), (900, 11), (900, 12),
    (900, 13), (900, 14), (900, 15);
INSERT INTO dbo.CALENDAR_GROUP_CLASSES (GroupClassesId, GroupClassesName) VALUES (61, 'Solo'), (62, 'Trio');
INSERT INTO dbo.CALENDAR_GROUP_CLASSES_MEMBERS (GroupClassesId, ClassId) VALUES (61, 12), (62, 12), (62, 13),
    (62, 14);
INSERT INTO dbo.CALENDARS (CalendarId, CalendarName) VALUES (71, 'Bound'), (72, 'Free'), (73, 'Dated');
INSERT INTO dbo.CALENDARS (CalendarId, CalendarName)
    SELECT 80 + n, 'Many' || lpad(n::text, 2, '0') FROM generate_series(1, 20) AS n;
INSERT INTO dbo.CALENDAR_DATES (CalendarId, Date, DateType) VALUES (73, '2024-03-01', 0);
INSERT INTO dbo.CALENDAR_LINKS (LinkId, LinkPriority, CalendarId, CurrencyCode, ClassId, GroupClassesId) VALUES
    (501, 1, 71, '', NULL, 62), (502, 1, 71, '', 13, NULL);
SELECT setval(pg_get_serial_sequence('dbo.CALENDARS', 'calendarid'), 200);
SELECT setval(pg_get_serial_sequence('dbo.CALENDAR_GROUP_CLASSES', 'groupclassesid'), 200);
SELECT setval(pg_get_serial_sequence('dbo.CALENDAR_LINKS', 'linkid'), 600);
SQL

korrin_run_phase client 'ClassGroupsServer.*' "[  PASSED  ] 3 tests." CLASSGROUPS_SERVER_PHASE=server

members=$(psql_db "$DB" <<<"SELECT string_agg(m.ClassId::text, ',' ORDER BY m.ClassId)
    FROM dbo.CALENDAR_GROUP_CLASSES_MEMBERS m JOIN dbo.CALENDAR_GROUP_CLASSES g ON g.GroupClassesId = m.GroupClassesId
    WHERE g.GroupClassesName = 'G';")
[[ $members == "10,11" ]] || fail "the members of G are '$members', not 10,11"
glink=$(psql_db "$DB" <<<"SELECT string_agg(l.CalendarId || ':' || l.LinkPriority, ',') FROM dbo.CALENDAR_LINKS l
    JOIN dbo.CALENDAR_GROUP_CLASSES g ON g.GroupClassesId = l.GroupClassesId WHERE g.GroupClassesName = 'G';")
[[ $glink == "73:5" ]] || fail "the links of G are '$glink'"

solo=$(psql_db "$DB" <<<"SELECT count(*) FROM dbo.CALENDAR_GROUP_CLASSES WHERE GroupClassesId = 61;")
solo_members=$(psql_db "$DB" <<<"SELECT count(*) FROM dbo.CALENDAR_GROUP_CLASSES_MEMBERS WHERE GroupClassesId = 61;")
[[ $solo == 0 && $solo_members == 0 ]] || fail "Solo was not deleted ($solo groups, $solo_members members)"
trio=$(psql_db "$DB" <<<"SELECT string_agg(ClassId::text, ',' ORDER BY ClassId) FROM dbo.CALENDAR_GROUP_CLASSES_MEMBERS
    WHERE GroupClassesId = 62;")
[[ $trio == "13,14" ]] || fail "Trio holds '$trio', not 13,14"

bound=$(psql_db "$DB" <<<"SELECT count(*) FROM dbo.CALENDARS WHERE CalendarId = 71;")
[[ $bound == 1 ]] || fail "the bound calendar was deleted"
free=$(psql_db "$DB" <<<"SELECT count(*) FROM dbo.CALENDARS WHERE CalendarId = 72;")
[[ $free == 0 ]] || fail "the free calendar is still there"
dates=$(psql_db "$DB" <<<"SELECT string_agg(to_char(Date, 'YYYY-MM-DD') || ':' || DateType, ',' ORDER BY Date)
    FROM dbo.CALENDAR_DATES WHERE CalendarId = 73;")
[[ $dates == "2024-03-01:1,2024-03-02:0" ]] || fail "the dates of Dated are '$dates'"

clink=$(psql_db "$DB" <<<"SELECT string_agg(CalendarId || ':' || LinkPriority, ',') FROM dbo.CALENDAR_LINKS
    WHERE ClassId = 14;")
[[ $clink == "73:7" ]] || fail "the links of class 14 are '$clink'"
curtag=$(psql_db "$DB" <<<"SELECT CURTAG FROM dbo.SECURITY_CLASS WHERE SECURITY_CLASS_ID = 14;")
[[ $curtag == "AB|CD|EF" ]] || fail "the position code of class 14 is '$curtag'"

korrin_verdict "class groups on the server"
