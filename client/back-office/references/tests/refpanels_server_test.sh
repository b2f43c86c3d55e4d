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
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
korrin_begin korrin-refpanels "$@"

# The administrator edits markets (128), organisations (129) and news
# agencies (130) through a role of his.
korrin_seed <<SQL
$(korrin_role_sql 3401 'reference panel editors' 1:3 128:3 129:3 130:3)
INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME, ORG_JUR_ADDR, ORG_EL_ADDR) VALUES (7701, 77, 'Taken', '', '');
INSERT INTO dbo.MARKET (MARKET_ID, MARKET_NAME, DEF_FIRM_ID) VALUES (41, 'Alpha', 'F1'), (42, 'Beta', 'F2'),
    (43, 'Gamma', 'OLD');
INSERT INTO dbo.NEWS_AGENCY (NEWS_AGENCY_CODE, NEWS_AGENCY_NAME) VALUES ('AP', 'Press');
SQL

korrin_firm_list F1,F2

korrin_run_phase panel 'RefPanelsServer.*' "[  PASSED  ] 2 tests." REFPANELS_SERVER_PHASE=panels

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

korrin_verdict "reference panels on the server"
