#!/usr/bin/env bash
# The windowless catalogs and the administrative roles catalog against the
# real server: a database of the throwaway cluster (hestor_db fixture), a
# run folder laid out by setup-run.sh with the settings of new users and the
# server tests' stand-in certificate provider (libopenssl_pr.so) over a
# store holding Alice's certificate, users 5001-5007 in role 5101 (with
# 999777, whom the server does not know as a user), a sub-broker role, a
# row of extra information and a second administrator who is not a full
# one. The tests of the plug-in's test program run as the full
# administrator, then as the second; afterwards the script checks the
# instance file, the store file and the role tables.
#
#   winless_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
korrin_begin korrin-winless "$@"

korrin_cert_provider
second_id=4001
korrin_password second_password "$WORK/second-password"

# The certificates: Alice in the store, Bob to add, and a file that is none.
korrin_make_cert Alice Alice
korrin_make_cert Bob Bob
cp "$WORK/Alice.pem" "$WORK/server.sto"
echo "this is no certificate" > "$WORK/not-a-cert.txt"

INSTANCE=$RUN/prog/instance-$PORT.ini
cat >> "$INSTANCE" <<INI

[MivoCryptoProvider]
CryptoType=CryptoPro
Storage=$WORK/server.sto

$(korrin_key_rules_ini)
INI

korrin_seed <<SQL
INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME) VALUES (7101, 7101, 'Winless test');
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME) VALUES
    (8101, 7101, 'Ivan', 'Ilyich', 'Petrov'), (8102, 7101, 'Anna', '', 'Sidorova'), (8103, 7101, 'Oleg', '', 'Orlov'),
    (8104, 7101, 'Maria', '', 'Smirnova'), (8105, 7101, 'Pavel', '', 'Kuznetsov'), (8106, 7101, 'Olga', '', 'Popova'),
    (8107, 7101, 'Oleg', '', 'Vasiliev');
$(korrin_users_sql 5001 8101 7)
INSERT INTO dbo.USER_EXTRA_INFO (USER_ID, PHONE, SMS, EMAIL)
VALUES (5001, '+7 495 000-00-01', '+7 916 000-00-02', 'petrov@example.org');
INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (5101, 'Seven holders', 0), (5102, 'Sub-broker desk', 1);
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) SELECT 5101, 5001 + i FROM generate_series(0, 6) AS i;
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (5101, 999777);
INSERT INTO dbo.ROLE_CLASSES (ROLE_ID, SECURITY_CLASS_ID) VALUES (5101, -1), (5102, -2);
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (5101, 1, 1);
-- The full administrator edits the settings of new users (150), the
-- certificate store (114) and the roles (222) through a role.
$(korrin_role_sql 5104 'Winless editors' 1:1 101:3 114:3 150:3 222:3)
-- The second administrator: neither the letter q nor any administrative
-- role (the server counts a role's holder as a full administrator).
$(korrin_logon_sql $second_id 7101 Second Administrator second "$second_password")
SQL

# The server lists roles flagged as the sub-brokers' only where its
# sub-broker file names some; user 5007 is the one sub-broker.
cat > "$RUN/prog/subbrokers.ini" <<INI
[SubBroker_1]
BrokerUsers=5007
BrokerCodes=SB
INI
cat >> "$INSTANCE" <<INI

[SubBrokers]
SubBrokerFile=$RUN/prog/subbrokers.ini
INI

korrin_start

run_phase() { # <phase> <login> <password file> <filter> <tests expected>
    local out status
    out=$(VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=$2 \
        VELCORE_SERVER_PASSWORD_FILE=$3 WINLESS_SERVER_PHASE=$1 WINLESS_ADMIN_ID=$admin_id \
        WINLESS_BOB_CERT=$WORK/Bob.pem WINLESS_NOT_A_CERT=$WORK/not-a-cert.txt \
        "$TESTS" --gtest_filter="$4" 2>&1)
    status=$?
    echo "$out"
    ((status == 0)) || fail "the $1 phase failed: $out
$(grep -a -i 'error\|fail' "$RUN/prog/hestor.log" | tail -20)"
    [[ $out == *"[  PASSED  ] $5 test"* ]] || fail "the $1 phase did not run its $5 tests: $out"
}

full=$(run_phase full administrator "$RUN/admin/password" \
    'AuthorityValidityServer.*:UserExtraInfoServer.*:ServerStorageServer.*:AdminRolesCatalogServer.Holders*' 4)
echo "$full"
grep -q '^FAIL' <<<"$full" && failures=$((failures + 1))
second=$(run_phase second second "$WORK/second-password" 'AdminRolesCatalogServer.*NotAFull*' 1)
echo "$second"
grep -q '^FAIL' <<<"$second" && failures=$((failures + 1))

# The settings: only the certificate rule's unit changed.
setting() { sed -n "s/^$1=//p" "$INSTANCE" | tr -d '\r' | tail -1; }
[[ $(setting UserDoverEnd) == 20271231 ]] || fail "UserDoverEnd is '$(setting UserDoverEnd)'"
[[ $(setting UserDoverAddDaysOnRSA) == 10 ]] || fail "the key rule's days are '$(setting UserDoverAddDaysOnRSA)'"
[[ $(setting UserDoverAddDaysOnCert) == 2 && $(setting UserDoverAddYearsOnCert) == 0 ]] ||
    fail "the certificate rule is $(setting UserDoverAddDaysOnCert) days, $(setting UserDoverAddYearsOnCert) years"

# The store: Alice alone again.
grep -q -F "$(sed -n 2p "$WORK/Alice.pem")" "$WORK/server.sto" || fail "Alice left the store"
grep -q -F "$(sed -n 2p "$WORK/Bob.pem")" "$WORK/server.sto" && fail "Bob is still in the store"

# The roles: 999777 kept by the save, the new role in all four tables.
holders=$(psql_db "$DB" <<<"SELECT string_agg(USER_ID::text, ',' ORDER BY USER_ID) FROM dbo.USER_ROLES WHERE ROLE_ID = 5101;")
[[ $holders == "5001,5002,5003,5004,5005,5006,5007,999777" ]] || fail "role 5101's holders are '$holders'"
name=$(psql_db "$DB" <<<"SELECT ROLE_NAME FROM dbo.ROLES WHERE ROLE_ID = 5101;")
[[ $name == "Seven holders, saved" ]] || fail "role 5101 is named '$name'"
new_id=$(sed -n 's/^NEW-ROLE-ID //p' <<<"$full" | head -1)
if [[ $new_id =~ ^[0-9]+$ ]]; then
    row=$(psql_db "$DB" <<<"SELECT ROLE_NAME || '/' || FLAGS FROM dbo.ROLES WHERE ROLE_ID = $new_id;")
    [[ $row == "Winless scope/0" ]] || fail "dbo.ROLES holds '$row' for the new role $new_id"
    users=$(psql_db "$DB" <<<"SELECT string_agg(USER_ID::text, ',') FROM dbo.USER_ROLES WHERE ROLE_ID = $new_id;")
    [[ $users == 5001 ]] || fail "the new role's holders are '$users'"
    classes=$(psql_db "$DB" <<<"SELECT string_agg(SECURITY_CLASS_ID::text, ',') FROM dbo.ROLE_CLASSES WHERE ROLE_ID = $new_id;")
    [[ $classes == -1 ]] || fail "the new role's classes are '$classes'"
    perms=$(psql_db "$DB" <<<"SELECT string_agg(PERM_ID || '=' || VALUE, ',') FROM dbo.ROLE_PERMS WHERE ROLE_ID = $new_id;")
    [[ $perms == "1=1" ]] || fail "the new role's rights are '$perms'"
else
    fail "the test named no new role"
fi

korrin_verdict "windowless catalogs and administrative roles on the server"
