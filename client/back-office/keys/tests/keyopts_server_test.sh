#!/usr/bin/env bash
# The key option pages, the logins' row dialog and the key panels against the
# real server: a database of the throwaway cluster (hestor_db fixture) with
# users of our own, hestor started with both power-of-attorney rules in its
# instance file, and the KeyOptsServer tests of the plug-in's test program,
# one phase at a time, with the tables and the instance file checked after
# each.
#
#   keyopts_server_test.sh BIN_DIR TEST_PROGRAM [GROUP]
#
# GROUP (pages, logins, verba, ka or product-keys) runs the phases of one
# page or panel only, on a server and database of its own, so that the
# groups run side by side; without it every group runs, one after another.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
korrin_group "${3:-}" pages logins verba ka product-keys
korrin_begin korrin-keyopts "$1" "$2"

korrin_key_rules

korrin_seed <<SQL
INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME) VALUES (7301, 7301, 'Key options test');
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME) VALUES
    (8202, 7301, 'Anna', '', 'Sidorova'), (8203, 7301, 'Oleg', '', 'Orlov'), (8204, 7301, 'Maria', '', 'Smirnova'),
    (8205, 7301, 'Pavel', '', 'Kuznetsov');
$(korrin_users_sql 5002 8202 4)
-- The administrator edits users and keys through a role.
$(korrin_role_sql 5301 'Key option editors' "${KORRIN_KEY_EDITOR_RIGHTS[@]}")
SQL

korrin_start

# phase PHASE TEST: the program runs only the phase's test, since each test
# of the fixture connects to the server before it sees the phase is not its
# own.
phase() {
    korrin_phase "$1" "KeyOptsServer.$2" "[  PASSED  ] 1 test." KEYOPTS_SERVER_PHASE=$1 KEYOPTS_WORK=$WORK
}
setting() { sed -n "s/^$1=//p" "$INSTANCE" | tail -1 | tr -d '\r'; }
sql() { psql_db "$DB"; }

# The power-of-attorney page: only the certificate rule's unit and period
# change; another client reads them.
group_pages() {
    phase pages-write ThePageWritesOnlyAChange
    [[ $(setting UserDoverAddDaysOnCert) == -30 && $(setting UserDoverAddYearsOnCert) == 0 ]] ||
        fail "the certificate rule is days '$(setting UserDoverAddDaysOnCert)', years '$(setting UserDoverAddYearsOnCert)'"
    [[ $(setting UserDoverEnd) == 20271231 && $(setting UserDoverAddDaysOnRSA) == 10 ]] ||
        fail "an unchanged part moved: end '$(setting UserDoverEnd)', key days '$(setting UserDoverAddDaysOnRSA)'"
    phase pages-read AnotherClientReadsTheWrittenRule
}

# The logins of another authorization system.
group_logins() {
    phase login-add ALoginIsAddedThroughTheRowDialog
    row=$(sql <<<"SELECT KIND || ':' || RSA_USER_NAME FROM dbo.RSA_SECURID_USER_NAME WHERE USER_ID = 5002;")
    [[ $row == "0:5002" ]] || fail "the added login of 5002 is '$row'"
    phase login-edit ALoginIsChangedAndASecondOneRefused
    row=$(sql <<<"SELECT string_agg(KIND || ':' || RSA_USER_NAME, ',') FROM dbo.RSA_SECURID_USER_NAME WHERE USER_ID = 5002;")
    [[ $row == "0:anna.desk" ]] || fail "the changed login of 5002 is '$row'"
    phase login-delete ALoginIsDeleted
    left=$(sql <<<"SELECT count(*) FROM dbo.RSA_SECURID_USER_NAME WHERE USER_ID = 5002;")
    [[ $left == 0 ]] || fail "the deleted login of 5002 is still there ($left rows)"
}

# A Verba key through its panel.
group_verba() {
    phase verba-add AVerbaKeyIsAddedFromAReadOnlyFile
    row=$(sql <<<"SELECT VERBA_KEY_ID || ':' || DISABLED FROM dbo.VERBA_KEY WHERE USER_ID = 5003;")
    [[ $row == "K1:n" ]] || fail "the added Verba key of 5003 is '$row'"
    phase verba-edit AVerbaKeyIsRevoked
    row=$(sql <<<"SELECT VERBA_KEY_ID || ':' || DISABLED FROM dbo.VERBA_KEY WHERE USER_ID = 5003;")
    [[ $row == "K1:y" ]] || fail "the revoked Verba key of 5003 is '$row'"
    phase verba-delete AVerbaKeyIsDeleted
    left=$(sql <<<"SELECT count(*) FROM dbo.VERBA_KEY WHERE USER_ID = 5003;")
    [[ $left == 0 ]] || fail "the deleted Verba key of 5003 is still there ($left rows)"
}

# A KA key through its panel, stored as a CRYPTO_PRO_KEY row under the hash
# the panel made.
group_ka() {
    phase ka-add AKaKeyIsAddedThroughItsPanel
    hash=$(cat "$WORK/ka.hash" 2>/dev/null)
    row=$(sql <<<"SELECT CRYPTO_TYPE || ':' || CERTIFICATE_SUBJECT || ':' || CERTIFICATE_NUMBER || ':' || CERTIFICATE_ISSUER
    || ':' || SIGN || CIPHER || ':' || HASH_SUM FROM dbo.CRYPTO_PRO_KEY WHERE USER_ID = 5004;")
    [[ -n $hash && $row == "KA:4546:007:77:yn:$hash" ]] || fail "the added KA key of 5004 is '$row' (hash '$hash')"
    phase ka-edit AKaKeyIsMadeAnEncryptionKey
    row=$(sql <<<"SELECT SIGN || CIPHER FROM dbo.CRYPTO_PRO_KEY WHERE USER_ID = 5004;")
    [[ $row == yy ]] || fail "the KA key of 5004 signs and encrypts as '$row'"
    phase ka-delete AKaKeyIsDeleted
    left=$(sql <<<"SELECT count(*) FROM dbo.CRYPTO_PRO_KEY WHERE USER_ID = 5004;")
    [[ $left == 0 ]] || fail "the deleted KA key of 5004 is still there ($left rows)"
}

# A product key through its panel.
group_product_keys() {
    phase rsa-add AProductKeyIsAddedFromAKeyFile
    row=$(sql <<<"SELECT PERSON_ID || ':' || KEY_BITS || ':' || KEY_SECRET FROM dbo.RSA_KEY WHERE RSA_KEY_ID = 'PK-OPTS';")
    [[ $row == "8205:128:n" ]] || fail "the added product key is '$row'"
    phase rsa-edit AProductKeyIsRevoked
    row=$(sql <<<"SELECT KEY_DISABLED FROM dbo.RSA_KEY WHERE RSA_KEY_ID = 'PK-OPTS';")
    [[ $row == y ]] || fail "the revoked product key is marked '$row'"
    phase rsa-delete AProductKeyIsDeleted
    left=$(sql <<<"SELECT count(*) FROM dbo.RSA_KEY WHERE RSA_KEY_ID = 'PK-OPTS';")
    [[ $left == 0 ]] || fail "the deleted product key is still there ($left rows)"
}

for group in ${GROUP:-pages logins verba ka product-keys}; do
    "group_${group//-/_}"
done

korrin_verdict "key option pages, logins and key panels on the server"
