#!/usr/bin/env bash
# The first log-on of scripts/run.sh, against a database of the throwaway
# cluster (hestor_db fixture) instead of Debian's cluster: setup-run.sh lays
# out a run folder for a database without users, the server starts from it,
# and a client of the project's own logs on as the first administrator with
# the password over TLS and with the key; the log shows no provider that
# failed to initialise. A second set-up reuses the key, the password and the
# certificate, makes no second administrator and says nothing of a first
# log-on; the administrator logs on again.
#
#   first_logon_test.sh BIN_DIR FIRST_LOGON_CLIENT
set -uo pipefail
BIN=$1
CLIENT=$2
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ROOT/scripts/tests/server-fixture.sh"
fixture_begin first-logon

setup() {
    bash "$ROOT/scripts/setup-run.sh" --bin "$BIN" --run "$RUN" --port "$PORT" --db "$DB" \
        --db-login "$DB_LOGIN" --db-host 127.0.0.1 --db-port "$PG_PORT" --pg-socket "$PG_SOCKET"
}

log_on() {
    local what=$1 out status
    out=$("$CLIENT" "$PORT" "$RUN/client.ini" administrator "$RUN/admin/password" 2>&1)
    status=$?
    ((status == 0)) || fail "$what: the first administrator could not log on: $out
$(grep -a -i 'error\|fail' "$RUN/prog/hestor.log" | tail -20)"
    [[ $out == *"OpenSSL_Provider: established"* ]] || fail "$what: no log-on with the password over TLS: $out"
    [[ $out == *"Mrypto32: established"* ]] || fail "$what: no log-on with the key: $out"
    [[ $out == *"dealer library: stored"* ]] || fail "$what: the example firm library was not stored: $out
$(grep -a 'DL-library\|DealerLib\|GetDLFile\|SaveDLFile' "$RUN/prog/hestor.log" | tail -10)"
    grep -q -F '[clTRIED_Client_Template]' "$RUN/prog/dealerlibs/firm1.ini" ||
        fail "$what: the stored example library is not in its file"
    if grep -a -q 'Initialization \[.*\] failed' "$RUN/prog/hestor.log"; then
        fail "$what: a provider failed to initialise: $(grep -a 'Initialization \[' "$RUN/prog/hestor.log")"
    fi
}

kept_files=(tls/server.crt tls/server.key admin/admin.key admin/admin-key.ini admin/password)

# --- first run ------------------------------------------------------------
first=$(setup 2>&1) || fail "the first set-up failed: $first"
[[ $first == *"First log-on: the server listens on port $PORT"* ]] || fail "no first log-on notice: $first"
[[ $first == *"$RUN/admin/password"* && $first == *"$RUN/admin/admin.key"* ]] ||
    fail "the notice does not tell where the password and the key are: $first"
for f in "${kept_files[@]}" client.ini kevra.entries; do
    [[ -s $RUN/$f ]] || { fail "$f was not made"; continue; }
    [[ $(stat -c %a "$RUN/$f") == 600 ]] || fail "$f has mode $(stat -c %a "$RUN/$f"), not 600"
done
password=$(cat "$RUN/admin/password")
# The password is kept in its file only, never in a settings file.
if grep -r -l -F -- "$password" "$RUN/prog" "$RUN/client.ini" 2>/dev/null | grep -q .; then
    fail "the password is in a settings file: $(grep -r -l -F -- "$password" "$RUN/prog" "$RUN/client.ini")"
fi
[[ $(psql_db "$DB" <<<"SELECT count(*) FROM dbo.USERS;") == 1 ]] || fail "not exactly one user after the first set-up"
[[ $(cat "$RUN/admin/logon" 2>/dev/null) == administrator ]] || fail "the run folder does not name its administrator's log-on"
sums=$(cd "$RUN" && sha256sum "${kept_files[@]}")

start_server && log_on "first run"
stop_server

# --- second run: everything reused ------------------------------------------
second=$(setup 2>&1) || fail "the second set-up failed: $second"
grep -q -F '[clTRIED_Client_Template]' "$RUN/prog/dealerlibs/firm1.ini" ||
    fail "the second set-up replaced the stored firm library with the example"
[[ $second != *"First log-on"* ]] || fail "the second set-up announced a first log-on again: $second"
[[ $(cd "$RUN" && sha256sum "${kept_files[@]}") == "$sums" ]] || fail "the second set-up made new keys or a new password"
[[ $(psql_db "$DB" <<<"SELECT count(*) FROM dbo.USERS;") == 1 ]] || fail "the second set-up made another user"
[[ $(psql_db "$DB" <<<"SELECT count(*) FROM dbo.RSA_SECURID_USER_NAME WHERE KIND = 1;") == 1 ]] ||
    fail "not exactly one password log-on row"
start_server && log_on "second run"
stop_server

# --- a new run folder against the kept database: its administrator is none of
# the database's users, so it names no log-on of its own -------------------
mkdir -m 0700 "$WORK/other-run"
install -m 0600 "$RUN/db-password" "$WORK/other-run/db-password"
other=$(bash "$ROOT/scripts/setup-run.sh" --bin "$BIN" --run "$WORK/other-run" --port "$PORT" --db "$DB" \
    --db-login "$DB_LOGIN" --db-host 127.0.0.1 --db-port "$PG_PORT" --pg-socket "$PG_SOCKET" 2>&1) ||
    fail "the set-up of a second run folder failed: $other"
[[ $other == *"no first administrator was made"* ]] || fail "a second run folder did not tell that it made no administrator: $other"
[[ ! -e $WORK/other-run/admin/logon ]] || fail "a second run folder names a log-on the database does not hold"
[[ $(psql_db "$DB" <<<"SELECT count(*) FROM dbo.USERS;") == 1 ]] || fail "a second run folder made another user"

if ((failures)); then
    echo "first log-on: 0 passed, $failures failed"
    exit 1
fi
echo "first log-on: 3 passed, 0 failed"
