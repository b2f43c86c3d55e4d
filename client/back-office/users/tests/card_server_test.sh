#!/usr/bin/env bash
# The user card against the real server: a database of the throwaway
# cluster (hestor_db fixture), a run folder laid out by setup-run.sh, hestor
# started from it, and the UserCardServer test of the plug-in's test
# program. User 42 "Petrov" has the addresses "10.0.0.1,,10.0.0.2", contacts,
# send rights to organisation 1, news agency AK, rights on class 5 and the
# master user 43. The test reads the card, saves new addresses, removes them
# all and clears the master user; then the tables hold exactly that. User 45
# gets master user 43 through "Select..." and the rights of user 44 through
# "Import...".
#
#   card_server_test.sh BIN_DIR TEST_PROGRAM [GROUP]
#
# GROUP "card" runs the test of user 42's card, "select-import" the one of
# user 45, each on a server and database of its own, so that the two run side
# by side; without it both run, on one server.
set -uo pipefail
GROUP=${3:-}
case $GROUP in
    '') filter='UserCardServer.*' passed="[  PASSED  ] 2 tests." ;;
    card) filter='UserCardServer.User42IsReadSavedAndCleared' passed="[  PASSED  ] 1 test." ;;
    select-import) filter='UserCardServer.SelectAndImportTakeOtherUsersFoundOnTheServer' passed="[  PASSED  ] 1 test." ;;
    *) echo "FAIL: no group '$GROUP'"; exit 1 ;;
esac
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
source "$(dirname "${BASH_SOURCE[0]}")/card-seed.sh"
korrin_begin korrin-card "$1" "$2"

korrin_seed <<SQL
$(korrin_full_role_sql 3320 'user editors' 101 151 131 132 102 104)
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME, DISABLED)
    VALUES (42, 1, 'Ivan', 'Sergeevich', 'Petrov', 'n'), (43, 1, 'Anna', '', 'Smirnova', 'n');
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR)
    VALUES (42, 42, 'rs', 'n', 0), (43, 43, 'r', 'n', 0);
INSERT INTO dbo.USER_IP_ADDRESS (USER_ID, IP_ADDRESS) VALUES (42, '10.0.0.1,,10.0.0.2');
INSERT INTO dbo.USER_EXTRA_INFO (USER_ID, PHONE, SMS, EMAIL) VALUES (42, '+7 495', '+7 900', 'petrov@north.example');
INSERT INTO dbo.USER_LINKS (LINKED_USER_ID, MASTER_USER_ID) VALUES (42, 43);
INSERT INTO dbo.CLIENTS_OF (CLIENT, TRADER_ORG) VALUES (42, 1);
INSERT INTO dbo.USER_NA_PERM (USER_ID, NEWS_AGENCY_CODE) VALUES (42, 'AK');
INSERT INTO dbo.USER_SECC_PERM (USER_ID, SECURITY_CLASS_ID, MODE) VALUES (42, 5, 'vpb');
INSERT INTO dbo.USER_SECC_FIRM (USER_ID, SECURITY_CLASS_ID, FIRM_ID, CLIENT_CODE) VALUES (42, 5, 'F1', 'C1');
-- User 45 "Belova" takes master user 43 and the rights of 44 "Orlov".
INSERT INTO dbo.MARKET (MARKET_ID, MARKET_NAME, DEF_FIRM_ID) VALUES (920, 'Import market', 'F1');
INSERT INTO dbo.SECURITY_CLASS (SECURITY_CLASS_ID, SECURITY_CLASS_CODE, INFO, INFO_ENG, CURTAG, FLAGS, DISABLED,
    TYPE, SUBTYPE, BEHAVIOR, SPECIAL_BEHAVIOR) VALUES (920, 'ISHARES', 'Shares', 'Shares', '', 0, 'n', 1, 0, 0, 0);
INSERT INTO dbo.MARKET_SECURITY_CLASS (MARKET_ID, SECURITY_CLASS_ID) VALUES (920, 920);
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME, DISABLED)
    VALUES (44, 1, 'Oleg', 'Ivanovich', 'Orlov', 'n'), (45, 1, 'Vera', '', 'Belova', 'n');
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR)
    VALUES (44, 44, 'rsn', 'n', 0), (45, 45, 'r', 'n', 0);
INSERT INTO dbo.USER_NA_PERM (USER_ID, NEWS_AGENCY_CODE) VALUES (44, 'AN');
INSERT INTO dbo.USER_SECC_PERM (USER_ID, SECURITY_CLASS_ID, MODE) VALUES (44, 920, 'vt');
INSERT INTO dbo.USER_SECC_FIRM (USER_ID, SECURITY_CLASS_ID, FIRM_ID, CLIENT_CODE) VALUES (44, 920, 'F1', '');
SQL

card_run_phase card CARD_SERVER_PHASE=card "$filter" "$passed"

# User 42's card: its addresses and master user gone, the rest kept.
check_card() {
    korrin_expect_value "0" "SELECT count(*) FROM dbo.USER_IP_ADDRESS WHERE USER_ID = 42;" \
        "dbo.USER_IP_ADDRESS still holds %s rows of user 42"
    korrin_expect_value "0" "SELECT count(*) FROM dbo.USER_LINKS WHERE LINKED_USER_ID = 42;" \
        "user 42 still has a master user (%s links)"
    korrin_expect_value "petrov@north.example" "SELECT EMAIL FROM dbo.USER_EXTRA_INFO WHERE USER_ID = 42;" \
        "dbo.USER_EXTRA_INFO changed: '%s'"
}

# User 45: the master user selected and the rights imported from user 44.
check_select_import() {
    korrin_expect_value "43" "SELECT MASTER_USER_ID FROM dbo.USER_LINKS WHERE LINKED_USER_ID = 45;" \
        "user 45's master user is '%s', not 43"
    korrin_expect_value "AN" "SELECT string_agg(NEWS_AGENCY_CODE, ',') FROM dbo.USER_NA_PERM WHERE USER_ID = 45;" \
        "user 45 reads the agencies '%s', not the imported AN"
    korrin_expect_value "tv" "SELECT MODE FROM dbo.USER_SECC_PERM WHERE USER_ID = 45 AND SECURITY_CLASS_ID = 920;" \
        "dbo.USER_SECC_PERM holds '%s' for user 45 on class 920, not the imported 'tv'"
    korrin_expect_value "F1" "SELECT FIRM_ID FROM dbo.USER_SECC_FIRM WHERE USER_ID = 45 AND SECURITY_CLASS_ID = 920;" \
        "dbo.USER_SECC_FIRM holds '%s' for user 45 on class 920, not the imported F1"
    korrin_expect_value "vt" "SELECT MODE FROM dbo.USER_SECC_PERM WHERE USER_ID = 44 AND SECURITY_CLASS_ID = 920;" \
        "the source's rights changed: '%s'"
}

for group in ${GROUP:-card select-import}; do
    "check_${group//-/_}"
done

korrin_verdict "user card on the server"
