#!/usr/bin/env bash
# The user card's key editors against the real server: a database of the
# throwaway cluster (hestor_db fixture), a run folder laid out by
# setup-run.sh with the server tests' stand-in certificate provider
# (libopenssl_pr.so), user 42 "Petrov" whose provider is OpenSSL and who has
# no keys, a certificate file of "Petrov Owner" and a product key file. The
# test adds the certificate through the certificate editor (the server reads
# the file) and the product key through the product-key editor, and saves
# the card; then a viewer who may not edit OpenSSL keys opens the card and
# changes nothing. dbo.CRYPTO_PRO_KEY and dbo.RSA_KEY then hold exactly the
# keys the first phase added.
#
#   keyed_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
source "$(dirname "${BASH_SOURCE[0]}")/card-seed.sh"
korrin_begin korrin-keyed "$@"

viewer_id=4003
korrin_password viewer_password "$WORK/viewer-password"
korrin_cert_provider

korrin_make_cert petrov "Petrov Owner"
serial=$(openssl x509 -in "$WORK/petrov.pem" -noout -serial | sed 's/^serial=//')
cat > "$WORK/petrov.txk" <<'TXK'
[Petrov key]
KEYID=keyed-1
BITS=256
KEY=QUJDRA==
TIME=1767225600
SECRET=0
TXK


# The administrator edits users (101), product keys (104) and OpenSSL keys
# (153) through a role.
korrin_seed <<SQL
$(korrin_full_role_sql 3330 'key editors' 101 104 153 151)
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME, DISABLED)
    VALUES (42, 1, 'Ivan', 'Sergeevich', 'Petrov', 'n');
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR, CRYPTO_TYPE)
    VALUES (42, 42, 'rs', 'n', 0, 'openssl');
-- The viewer edits users (101) and product keys (104) and only reads OpenSSL
-- keys (153).
INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (3331, 'key viewers', 0);
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (3331, 1, 1), (3331, 101, 3), (3331, 104, 3), (3331, 151, 3),
    (3331, 153, 1);
INSERT INTO dbo.ROLE_CLASSES (ROLE_ID, SECURITY_CLASS_ID) VALUES (3331, -1);
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME, DISABLED)
    VALUES ($viewer_id, 1, 'Key', '', 'Viewer', 'n');
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR) VALUES ($viewer_id, $viewer_id, '', 'n', 0);
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (3331, $viewer_id);
INSERT INTO dbo.RSA_SECURID_USER_NAME (USER_ID, KIND, RSA_USER_NAME, PASSWORD, SET_TIME)
VALUES ($viewer_id, 1, 'viewer', '$viewer_password', now());
SQL

korrin_start
run_phase() { # <phase> <login> <password file>
    local out status
    out=$(VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=$2 \
        VELCORE_SERVER_PASSWORD_FILE=$3 KEYED_SERVER_PHASE=$1 KORRIN_HESTOR_LOG=$RUN/prog/hestor.log \
        KEYED_CERT_FILE=$WORK/petrov.pem KEYED_KEY_FILE=$WORK/petrov.txk \
        "$TESTS" --gtest_filter='KeyEditorsUserServer.*' 2>&1)
    status=$?
    ((status == 0)) || fail "the $1 phase failed: $out
$(grep -a -i 'error\|fail' "$RUN/prog/hestor.log" | tail -20)"
    [[ $out == *"[  PASSED  ] 1 test."* ]] || fail "the $1 phase did not run its test: $out"
}
run_phase card administrator "$RUN/admin/password"
run_phase viewer viewer "$WORK/viewer-password"

keys=$(psql_db "$DB" <<<"SELECT count(*) || ':' || string_agg(CRYPTO_TYPE || ':' || SIGN || CIPHER || DISABLED, ',')
    FROM dbo.CRYPTO_PRO_KEY WHERE USER_ID = 42;")
[[ $keys == "1:openssl:yyn" ]] || fail "dbo.CRYPTO_PRO_KEY holds '$keys' for user 42"
number=$(psql_db "$DB" <<<"SELECT upper(CERTIFICATE_NUMBER) FROM dbo.CRYPTO_PRO_KEY WHERE USER_ID = 42;")
[[ ${number//:/} == *"${serial^^}"* || ${serial^^} == *"${number//:/}"* ]] ||
    fail "the certificate number is '$number', the file's serial '$serial'"
product=$(psql_db "$DB" <<<"SELECT PERSON_ID || ':' || RSA_KEY_ID || ':' || KEY_BITS || ':' || RSA_KEY || ':' || KEY_DISABLED
    FROM dbo.RSA_KEY WHERE PERSON_ID = 42;")
[[ $product == "42:keyed-1:256:QUJDRA==:n" ]] || fail "dbo.RSA_KEY holds '$product'"

korrin_verdict "user key editors on the server"
