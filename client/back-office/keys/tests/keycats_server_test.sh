#!/usr/bin/env bash
# The key and login catalogs against the real server: a database of the
# throwaway cluster (hestor_db fixture) with users, certificate keys, Verba
# keys and logins of our own, hestor started with both power-of-attorney
# rules on, and the KeyCatsServer tests of the plug-in's test program, one
# phase at a time, with the tables checked in PostgreSQL after each.
#
#   keycats_server_test.sh BIN_DIR TEST_PROGRAM [GROUP]
#
# GROUP (certificates, product-keys or verba-logins) runs the phases of those
# catalogs only, on a server and database of its own, so that the groups run
# side by side; without it every group runs, one after another.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
korrin_group "${3:-}" certificates product-keys verba-logins
korrin_begin korrin-keycats "$1" "$2"

# Both rules on: a certificate moves the end date two years past its
# expiry, a product key ten days past its creation.
korrin_key_rules

korrin_seed <<SQL
INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME) VALUES (7201, 7201, 'Keys test');
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME) VALUES
    (8101, 7201, 'Ivan', 'Ilyich', 'Petrov'), (8102, 7201, 'Anna', '', 'Sidorova'), (8103, 7201, 'Oleg', '', 'Orlov'),
    (8104, 7201, 'Maria', '', 'Smirnova'), (8105, 7201, 'Pavel', '', 'Kuznetsov'), (8106, 7201, 'Olga', '', 'Popova'),
    (80012, 7201, 'Petr', '', 'Twelfth');
$(korrin_users_sql 5001 8101 6)
$(korrin_users_sql 50012 80012 1)
INSERT INTO dbo.CRYPTO_PRO_KEY (USER_ID, CERTIFICATE_NUMBER, CERTIFICATE_ISSUER, CERTIFICATE_SUBJECT, CIPHER, SIGN,
    DISABLED, HASH_SUM, CRYPTO_TYPE, BEGIN_DATE, END_DATE, ASSIGN_DATE) VALUES
    (5001, 'N-seed1', 'Test CA', 'CN=Ivan', 'n', 'y', 'n', 'seed1', 'cryptopro', '2026-01-01', '2028-01-01', now()),
    (5003, 'N-ka1', 'Region 77', '4142', 'n', 'y', 'n', 'ka1', 'KA', '2026-01-01', '2028-01-01', now());
INSERT INTO dbo.VERBA_KEY (USER_ID, VERBA_KEY_ID, DISABLED) VALUES (5001, '23', 'n'), (50012, '3', 'n');
INSERT INTO dbo.RSA_SECURID_USER_NAME (USER_ID, KIND, RSA_USER_NAME, SET_TIME) VALUES
    (5005, 0, 'desk.5005', now()), (5005, 1, 'JDOE', now()), (5006, 0, 'desk.5006', now());
-- The administrator edits users and keys through a role.
$(korrin_role_sql 5201 'Key editors' "${KORRIN_KEY_EDITOR_RIGHTS[@]}")
SQL

korrin_start

# phase PHASE TEST: the program runs only the phase's test, since each test
# of the fixture connects to the server before it sees the phase is not its
# own.
phase() {
    korrin_phase "$1" "KeyCatsServer.$2" "[  PASSED  ] 1 test." KEYCATS_SERVER_PHASE=$1
}
end_date() { psql_db "$DB" <<<"SELECT to_char(END_DATE, 'YYYY-MM-DD') FROM dbo.USERS WHERE USER_ID = $1;"; }

# The certificate keys: CryptoPro and KA.
group_certificates() {
    phase list EachProvidersCatalogListsItsOwnKeys

    phase cryptopro-insert ASavedCryptoProKeyMovesItsOwnersEndDate
    row=$(psql_db "$DB" <<<"SELECT CRYPTO_TYPE || ':' || (ASSIGN_DATE IS NOT NULL) FROM dbo.CRYPTO_PRO_KEY
        WHERE USER_ID = 5002 AND HASH_SUM = 'anna1';")
    [[ $row == "cryptopro:true" ]] || fail "the saved CryptoPro key of 5002 is '$row'"
    moved=$(end_date 5002)
    [[ $moved == 2030-06-30 ]] || fail "user 5002's END_DATE is '$moved', not two years past the key's 2028-06-30"

    phase ka-and-refused AKaKeyAndARefusedKeyMoveNothing
    subject=$(psql_db "$DB" <<<"SELECT CERTIFICATE_SUBJECT FROM dbo.CRYPTO_PRO_KEY WHERE USER_ID = 5003 AND HASH_SUM = 'ka2';")
    [[ $subject == 4344 ]] || fail "the KA serial number CD is stored as '$subject', not 4344"
    for user in 5001 5003; do
        kept=$(end_date $user)
        [[ $kept == 2030-01-31 ]] || fail "user $user's END_DATE moved to '$kept'"
    done

    phase cryptopro-delete DeletingTheSeededCryptoProKey
    left=$(psql_db "$DB" <<<"SELECT count(*) FROM dbo.CRYPTO_PRO_KEY WHERE USER_ID = 5001;")
    [[ $left == 0 ]] || fail "the deleted key of 5001 is still there ($left rows)"
}

group_product_keys() {
    phase product-key AProductKeyIsDeletedByTheServersRowNumber
    key=$(psql_db "$DB" <<<"SELECT PERSON_ID || ':' || KEY_SECRET || ':' || KEY_BITS FROM dbo.RSA_KEY WHERE RSA_KEY_ID = 'PK-1';")
    [[ $key == "8104:n:2048" ]] || fail "the product key PK-1 is '$key' (a mark '?' must go as n)"
    moved=$(end_date 5004)
    [[ $moved == 2026-02-13 ]] || fail "user 5004's END_DATE is '$moved', not ten days past the key's creation"
    phase product-key-delete TheProductKeyIsDeleted
    left=$(psql_db "$DB" <<<"SELECT count(*) FROM dbo.RSA_KEY WHERE RSA_KEY_ID = 'PK-1';")
    [[ $left == 0 ]] || fail "the deleted product key is still there ($left rows)"
}

group_verba_logins() {
    phase verba VerbaKeysOfTheSameTextKeyAreTwoKeys
    marks=$(psql_db "$DB" <<<"SELECT string_agg(USER_ID || ':' || VERBA_KEY_ID || ':' || DISABLED, ',' ORDER BY USER_ID)
        FROM dbo.VERBA_KEY;")
    [[ $marks == "5001:23:y,50012:3:n" ]] || fail "the Verba keys are '$marks'"

    phase logins DeletingADesktopLoginLeavesTheWebLogin
    logins=$(psql_db "$DB" <<<"SELECT string_agg(USER_ID || ':' || KIND || ':' || RSA_USER_NAME, ',' ORDER BY USER_ID, KIND)
        FROM dbo.RSA_SECURID_USER_NAME WHERE USER_ID IN (5005, 5006);")
    [[ $logins == "5005:1:JDOE,5006:0:desk.5006" ]] || fail "the logins are '$logins'"
}

for group in ${GROUP:-certificates product-keys verba-logins}; do
    "group_${group//-/_}"
done

korrin_verdict "key and login catalogs on the server"
