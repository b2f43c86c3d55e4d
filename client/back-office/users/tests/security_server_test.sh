#!/usr/bin/env bash
# The user card's Security page against the real server: a database of the
# throwaway cluster (hestor_db fixture), a run folder laid out by
# setup-run.sh, hestor started from it, and the SecurityPageServer test of
# the plug-in's test program. User 42 "Petrov" has two allowed addresses,
# the CryptoPro key "c1", the Verba key "V1" and the product key "K1". The
# test gives the user the login "jdoe", swaps the CryptoPro key for an
# OpenSSL key "o1", revokes the Verba key and sets the platform's own
# two-factor method for application 1; then the tables hold exactly that.
#
#   security_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
korrin_begin korrin-security "$@"

korrin_seed <<SQL
$(korrin_full_role_sql 3321 'security editors' 101 104 105 106 110 153 151)
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME, DISABLED)
    VALUES (42, 1, 'Ivan', 'Sergeevich', 'Petrov', 'n');
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR, CRYPTO_TYPE)
    VALUES (42, 42, 'rs', 'n', 0, 'cryptopro');
INSERT INTO dbo.USER_IP_ADDRESS (USER_ID, IP_ADDRESS) VALUES (42, '10.0.0.1,10.0.0.2');
INSERT INTO dbo.CRYPTO_PRO_KEY (USER_ID, CERTIFICATE_NUMBER, CERTIFICATE_ISSUER, CERTIFICATE_SUBJECT, CIPHER, SIGN,
    DISABLED, HASH_SUM, CRYPTO_TYPE, BEGIN_DATE, END_DATE)
    VALUES (42, 'N1', 'CA', 'CN=Petrov', 'n', 'y', 'n', 'c1', 'cryptopro', '2026-01-01', '2027-01-01');
INSERT INTO dbo.VERBA_KEY (USER_ID, VERBA_KEY_ID, DISABLED) VALUES (42, 'V1', 'n');
INSERT INTO dbo.RSA_KEY (PERSON_ID, RSA_KEY_ID, KEY_SECRET, KEY_BITS, KEY_TIME, RSA_KEY, KEY_DISABLED)
    VALUES (42, 'K1', 'n', 1024, '2026-03-05 14:07:00', 'AAAA', 'n');
SQL

korrin_run_phase page 'SecurityPageServer.*' "[  PASSED  ] 1 test." SECURITY_SERVER_PHASE=page KORRIN_HESTOR_LOG=$RUN/prog/hestor.log

login=$(psql_db "$DB" <<<"SELECT RSA_USER_NAME || ' ' || (PASSWORD LIKE '%|pbkdf2-sha256|%')::text
    FROM dbo.RSA_SECURID_USER_NAME WHERE USER_ID = 42 AND KIND = 1;")
[[ $login == "jdoe true" ]] || fail "the login of user 42 is '$login', not jdoe with the server's salted form"
keys=$(psql_db "$DB" <<<"SELECT string_agg(HASH_SUM || ':' || CRYPTO_TYPE, ',' ORDER BY HASH_SUM)
    FROM dbo.CRYPTO_PRO_KEY WHERE USER_ID = 42;")
[[ $keys == "o1:openssl" ]] || fail "dbo.CRYPTO_PRO_KEY holds '$keys' for user 42"
korrin_expect_value "y" "SELECT DISABLED FROM dbo.VERBA_KEY WHERE USER_ID = 42 AND VERBA_KEY_ID = 'V1';" \
    "the Verba key V1 is '%s', not revoked"
korrin_expect_value "openssl" "SELECT CRYPTO_TYPE FROM dbo.USERS WHERE USER_ID = 42;" \
    "user 42's provider is '%s'"
twofactor=$(psql_db "$DB" <<<"SELECT string_agg(platformId || ':' || authId, ',' ORDER BY platformId)
    FROM dbo.USER_2AUTH_PROVIDERS WHERE userId = 42;")
[[ $twofactor == *"1:2"* ]] || fail "dbo.USER_2AUTH_PROVIDERS holds '$twofactor' for user 42"
korrin_expect_value "1" "SELECT count(*) FROM dbo.RSA_KEY WHERE RSA_KEY_ID = 'K1';" \
    "the product key K1 changed: %s rows"

korrin_verdict "security page on the server"
