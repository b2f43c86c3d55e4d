#!/usr/bin/env bash
# The reference panels against the real server: a database of the throwaway
# cluster (hestor_db fixture) seeded with organisation 77 "Taken", markets
# Alpha (F1), Beta (F2) and Gamma (OLD, no such firm), agency AP, the firms
# F1 and F2 in the port's firm list, hestor started from a run folder laid
# out by setup-run.sh, and the RefPanelsServer test of the plug-in's test
# program; then the tables hold exactly what the panels saved.
#
#   refpanels_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
BIN=$1
TESTS=$2
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../.." && pwd)
source "$ROOT/scripts/tests/server-fixture.sh"
fixture_begin korrin-refpanels
setup_run "$BIN"

admin_id=$(psql_db "$DB" <<<"SELECT USER_ID FROM dbo.USERS;")
[[ $admin_id =~ ^[0-9]+$ ]] || { echo "FAIL: no single administrator: '$admin_id'"; exit 1; }

# The administrator edits markets (128), organisations (129) and news
# agencies (130) through a role of his.
psql_db "$DB" <<SQL >/dev/null || { echo "FAIL: cannot seed the database"; exit 1; }
INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (3401, 'reference panel editors', 0);
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (3401, 1, 3), (3401, 128, 3), (3401, 129, 3),
    (3401, 130, 3);
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (3401, $admin_id);
INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME, ORG_JUR_ADDR, ORG_EL_ADDR) VALUES (7701, 77, 'Taken', '', '');
INSERT INTO dbo.MARKET (MARKET_ID, MARKET_NAME, DEF_FIRM_ID) VALUES (41, 'Alpha', 'F1'), (42, 'Beta', 'F2'),
    (43, 'Gamma', 'OLD');
INSERT INTO dbo.NEWS_AGENCY (NEWS_AGENCY_CODE, NEWS_AGENCY_NAME) VALUES ('AP', 'Press');
SQL

INSTANCE=$RUN/prog/instance-$PORT.ini
cat >> "$INSTANCE" <<INI

[MivoOptions]
FirmID=F1,F2
INI

start_server || exit 1
# The module marks itself ready a moment after its last line.
sleep 1

out=$(VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=administrator \
    VELCORE_SERVER_PASSWORD_FILE=$RUN/admin/password REFPANELS_SERVER_PHASE=panels \
    "$TESTS" --gtest_filter='RefPanelsServer.*' 2>&1)
status=$?
((status == 0)) || fail "the panel phase failed: $out
$(grep -a -i 'error\|fail' "$RUN/prog/hestor.log" | tail -20)"
[[ $out == *"[  PASSED  ] 2 tests."* ]] || fail "the panel phase did not run its tests: $out"

orgs=$(psql_db "$DB" <<<"SELECT string_agg(ORG_CODE || ':' || ORG_NAME, ',' ORDER BY ORG_CODE) FROM dbo.ORGANIZATION
    WHERE ORG_CODE IN (0, 77, 78);")
[[ $orgs == "77:Taken,78:New org" ]] || fail "the organisations are '$orgs'"
addresses=$(psql_db "$DB" <<<"SELECT ORG_JUR_ADDR || '|' || ORG_EL_ADDR FROM dbo.ORGANIZATION WHERE ORG_CODE = 77;")
[[ $addresses == "Main street 1|desk@taken.example" ]] || fail "organisation 77's addresses are '$addresses'"

markets=$(psql_db "$DB" <<<"SELECT string_agg(MARKET_ID || ':' || DEF_FIRM_ID, ',' ORDER BY MARKET_ID) FROM dbo.MARKET
    WHERE MARKET_ID IN (41, 42, 43);")
[[ $markets == "41:F1,42:F2,43:OLD" ]] || fail "the seeded markets are '$markets'"
added=$(psql_db "$DB" <<<"SELECT string_agg(DEF_FIRM_ID, ',') FROM dbo.MARKET WHERE MARKET_ID NOT IN (41, 42, 43);")
[[ $added == "F1" ]] || fail "the added markets are '$added', not one on F1"
renamed=$(psql_db "$DB" <<<"SELECT count(*) FROM dbo.MARKET WHERE MARKET_NAME IN ('Alpha', 'Beta', 'Gamma');")
[[ $renamed == 2 ]] || fail "Beta was not renamed, or Alpha or Gamma was ($renamed of the three names left)"

news=$(psql_db "$DB" <<<"SELECT string_agg(NEWS_AGENCY_CODE || ':' || NEWS_AGENCY_NAME, ',' ORDER BY NEWS_AGENCY_CODE)
    FROM dbo.NEWS_AGENCY;")
[[ $news == "AP:Associated,RT:Wire" ]] || fail "the news agencies are '$news'"

person=$(psql_db "$DB" <<<"SELECT string_agg(ORG_ID || ':' || PERSON_LAST_NAME, ',') FROM dbo.PERSON
    WHERE PERSON_LAST_NAME = 'Doe';")
[[ $person == "7701:Doe" ]] || fail "the new person is '$person'"

if ((failures)); then
    echo "reference panels on the server: $failures failed"
    exit 1
fi
echo "reference panels on the server: passed"
