#!/usr/bin/env bash
# The plug-in base against the real server: a database of the throwaway
# cluster (hestor_db fixture), a run folder laid out by setup-run.sh, hestor
# started from it, and the server tests of the client core's test program
# (plug-in base, own rights, certificate enumeration, the wait dialog's
# Cancel) logging on as its
# first administrator. Afterwards the database
# must hold the log-on address of the "Init" exchange and the firm the test
# stored; then the own rights run once more with the administrator's role
# taken away.
#
#   plugin_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/client-server-fixture.sh" velcore-plugin "$@"
# The main module reads uploaded certificate files with the OpenSSL
# provider library of the program folder.
cat >> "$RUN/prog/hestor.ini" <<'INI'

[CryptoProviders]
OpenSSL=1

[OpenSSL]
Module=libopenssl_pr.so
INI

# The administrator's role: the module right to read, the users right
# and the firms right to edit (the rights tests know the role by
# VELCORE_SERVER_ROLE; the firms right changes none of their answers).
admin_id=$(psql_db "$DB" <<<"SELECT USER_ID FROM dbo.USERS;")
psql_db "$DB" <<SQL >/dev/null || { echo "FAIL: cannot grant the firms right"; exit 1; }
INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (2001, 'firm editors', 0);
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (2001, 1, 1), (2001, 101, 3), (2001, 129, 3);
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (2001, $admin_id);
SQL

start_server || exit 1

# Two certificates in one PEM file, for the certificate enumeration.
for n in 1 2; do
    openssl req -x509 -newkey rsa:2048 -nodes -keyout "$WORK/cert$n.key" -out "$WORK/cert$n.pem" -days 30 \
        -subj "/CN=velcore test $n" >/dev/null 2>&1 || { echo "FAIL: cannot make certificate $n"; exit 1; }
done
cat "$WORK/cert1.pem" "$WORK/cert2.pem" > "$WORK/two.pem"

# The suites that run against this server, and how many tests they hold.
FILTER='PluginServer.*:RightsServer.*:CryptoServer.*:WaitServer.*'
EXPECTED=8

markets=$(psql_db "$DB" <<<"SELECT count(*) FROM dbo.MARKET;")
out=$(VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=administrator \
    VELCORE_SERVER_PASSWORD_FILE=$RUN/admin/password VELCORE_EXPECT_MARKETS=$markets \
    VELCORE_SERVER_ROLE=1=1,101=3 VELCORE_SERVER_CERTIFICATES=$WORK/two.pem VELCORE_SERVER_LOG=$RUN/prog/hestor.log \
    "$TESTS" --gtest_filter="$FILTER" 2>&1)
status=$?
((status == 0)) || fail "the tests failed: $out
$(grep -a -i 'error\|fail' "$RUN/prog/hestor.log" | tail -20)"
[[ $out == *"[  PASSED  ] $EXPECTED tests."* ]] || fail "not every server test ran: $out"

ip=$(psql_db "$DB" <<<"SELECT L.LAST_IP FROM dbo.USER_LOGIN_INFO AS L JOIN dbo.USERS AS U ON U.USER_ID = L.USER_ID;")
[[ $ip == *127.0.0.1* ]] || fail "the log-on address is '$ip', not 127.0.0.1"
id=$(sed -n 's/^new firm id \([0-9]*\)$/\1/p' <<<"$out" | head -1)
[[ -n $id ]] || fail "no new firm id"
firm=$(psql_db "$DB" <<<"SELECT ORG_CODE || ':' || ORG_NAME FROM dbo.ORGANIZATION WHERE ORG_ID = ${id:-0};")
[[ $firm == "5:O'Brien" ]] || fail "the stored firm is '$firm'"

# The same administrator without any role: the own rights again.
psql_db "$DB" <<<"DELETE FROM dbo.USER_ROLES WHERE USER_ID = $admin_id;" >/dev/null ||
    fail "cannot take the role away"
out=$(VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=administrator \
    VELCORE_SERVER_PASSWORD_FILE=$RUN/admin/password VELCORE_SERVER_ROLE=none \
    "$TESTS" --gtest_filter='RightsServer.*' 2>&1)
status=$?
((status == 0)) || fail "the rights tests without a role failed: $out"
[[ $out == *"[  PASSED  ] 1 test."* ]] || fail "the rights test without a role did not run: $out"

if ((failures)); then
    echo "plug-in base on the server: $failures failed"
    exit 1
fi
echo "plug-in base on the server: passed"
