#!/usr/bin/env bash
# The certificate store window and the two-factor providers tool against the
# real server: a database of the throwaway cluster (hestor_db fixture), a run
# folder laid out by setup-run.sh with the server tests' stand-in certificate
# provider (libopenssl_pr.so) over a store holding the certificates of Alice
# Owner (A) and Bob Owner (B), a text signed with A's key, and the platforms 1, 3, 4, 6 and 9 of the
# second factor. The tests run as the full administrator, who may edit the
# store (114) and the platforms (152) through a role, then as a second
# administrator who may only read both. Afterwards the script checks the
# store file and the platforms' table.
#
#   keys_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
korrin_begin korrin-keys "$@"

korrin_cert_provider
reader_id=4002
korrin_password reader_password "$WORK/reader-password"

korrin_make_cert A "Alice Owner"
korrin_make_cert B "Bob Owner"
korrin_make_cert C "Carol Owner"
cat "$WORK/A.pem" "$WORK/B.pem" > "$WORK/server.sto"
cp "$WORK/B.pem" "$WORK/b-only.pem"
cat "$WORK/C.pem" "$WORK/B.pem" > "$WORK/c-and-b.pem"
echo "The transaction text that A signed." > "$WORK/trans.txt"
openssl cms -sign -nodetach -binary -in "$WORK/trans.txt" -signer "$WORK/A.pem" -inkey "$WORK/A.key" \
    -outform DER -out "$WORK/trans.sgn" 2>/dev/null || { echo "FAIL: openssl signed nothing"; exit 1; }

INSTANCE=$RUN/prog/instance-$PORT.ini
cat >> "$INSTANCE" <<INI

[MivoCryptoProvider]
CryptoType=CryptoPro
Storage=$WORK/server.sto
INI

korrin_seed <<SQL
DELETE FROM dbo.MIVO_2AUTH_PROVIDERS;
INSERT INTO dbo.MIVO_2AUTH_PROVIDERS (platformId, authId, authScenario, description, descriptionEng, priority) VALUES
    (1, 0, 0, 'Торговый терминал', 'Trading terminal', 0),
    (3, 0, 2, 'Мобильный', 'Mobile', 1),
    (4, 2, 2, 'Веб', 'Web', 1),
    (6, 0, 0, 'Администрирование', 'Administration', 2),
    (9, 1, 1, 'Прочее', '', 3);
INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME) VALUES (7201, 7201, 'Keys test');
-- The full administrator edits the store (114) and the platforms (152) and
-- verifies signatures (116)
-- through a role.
INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (5204, 'Key editors', 0), (5205, 'Key readers', 0);
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (5204, 1, 1), (5204, 101, 3), (5204, 114, 3),
    (5204, 152, 3), (5204, 116, 3), (5205, 1, 1), (5205, 114, 1), (5205, 152, 1);
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (5204, $admin_id);
-- The reader: no letter q, only the reading role.
$(korrin_logon_sql $reader_id 7201 Key Reader reader "$reader_password")
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (5205, $reader_id);
SQL

korrin_start

run_phase() { # <phase> <login> <password file> <tests expected>
    local out status
    out=$(VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=$2 \
        VELCORE_SERVER_PASSWORD_FILE=$3 KEYS_SERVER_PHASE=$1 \
        KEYS_B_FILE=$WORK/b-only.pem KEYS_CB_FILE=$WORK/c-and-b.pem \
        KEYS_SIGNED_FILE=$WORK/trans.sgn KEYS_A_CERT=$WORK/A.pem \
        "$TESTS" --gtest_filter='CertStoreServer.*:TwoFactorProvidersServer.*:SignedTransServer.*' 2>&1)
    status=$?
    echo "$out"
    ((status == 0)) || fail "the $1 phase failed: $out
$(grep -a -i 'error\|fail' "$RUN/prog/hestor.log" | tail -20)"
    [[ $out == *"[  PASSED  ] $4 test"* ]] || fail "the $1 phase did not pass its $4 tests: $out"
}

full=$(run_phase full administrator "$RUN/admin/password" 3)
echo "$full"
grep -q '^FAIL' <<<"$full" && failures=$((failures + 1))
reader=$(run_phase reader reader "$WORK/reader-password" 2)
echo "$reader"
grep -q '^FAIL' <<<"$reader" && failures=$((failures + 1))

# The store: A and B again, C added and deleted.
for cert in A B; do
    grep -q -F "$(sed -n 2p "$WORK/$cert.pem")" "$WORK/server.sto" || fail "$cert left the store"
done
grep -q -F "$(sed -n 2p "$WORK/C.pem")" "$WORK/server.sto" && fail "C is still in the store"

# The platforms as the full administrator saved them.
rows=$(psql_db "$DB" <<<"SELECT string_agg(platformId || ':' || authId || ':' || authScenario, ',' ORDER BY platformId) FROM dbo.MIVO_2AUTH_PROVIDERS;")
[[ $rows == "1:0:0,3:0:2,4:0:2,6:0:0,9:4:2" ]] || fail "dbo.MIVO_2AUTH_PROVIDERS holds '$rows'"

korrin_verdict "certificate store and two-factor providers on the server"
