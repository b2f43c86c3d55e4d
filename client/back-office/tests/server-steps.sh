# The steps the plug-in's server scripts share, sourced after
# scripts/tests/server-fixture.sh: the administrator setup_run made, the
# port's firm list, the run of a phase of a test program against hestor
# and the closing count. They need setup_run's database and run folder
# ($DB, $RUN, $PORT) and the test program ($TESTS). Sourcing it sources the
# fixture.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
source "$ROOT/scripts/tests/server-fixture.sh"

# The fixture begun under the name and the run folder laid out from the
# build's programs; BIN and TESTS are the script's two arguments.
#   korrin_begin NAME BIN_DIR TEST_PROGRAM
korrin_begin() {
    BIN=$2
    TESTS=$3
    fixture_begin "$1"
    setup_run "$BIN"
}

# The administrator setup_run made, in $admin_id; without a single one the
# script cannot grant anything and ends.
korrin_admin_id() {
    admin_id=$(psql_db "$DB" <<<"SELECT USER_ID FROM dbo.USERS;")
    [[ $admin_id =~ ^[0-9]+$ ]] || { echo "FAIL: no single administrator: '$admin_id'"; exit 1; }
}

# The port's firm list in the server's instance file ($INSTANCE).
#   korrin_firm_list FIRM,FIRM...
korrin_firm_list() {
    INSTANCE=$RUN/prog/instance-$PORT.ini
    cat >> "$INSTANCE" <<INI

[MivoOptions]
FirmID=$1
INI
}

# Starts hestor on the seeded database and runs the test program's tests of
# the filter against it as the administrator; a failure is counted (fail)
# with the program's output and the server's errors.
#   korrin_run_phase LABEL FILTER PASSED [VARIABLE=VALUE...] [timeout SECONDS]
# PASSED: what the program's summary must show ("[  PASSED  ]" at least);
# the variables are the phase's own; a timeout bounds a phase that has one.
korrin_run_phase() {
    local label=$1 filter=$2 passed=$3
    shift 3
    start_server || exit 1
    # The module marks itself ready a moment after its last line.
    sleep 1
    local out status
    out=$(env VELCORE_SERVER_PORT="$PORT" VELCORE_SERVER_SETTINGS="$RUN/client.ini" \
        VELCORE_SERVER_LOGIN=administrator VELCORE_SERVER_PASSWORD_FILE="$RUN/admin/password" "$@" \
        "$TESTS" --gtest_filter="$filter" 2>&1)
    status=$?
    ((status == 0)) || fail "the $label phase failed: $out
$(grep -a -i 'error\|fail' "$RUN/prog/hestor.log" | tail -20)"
    [[ $out == *"$passed"* ]] || fail "the $label phase did not run its tests: $out"
}

# The script's verdict: its failures counted, or passed.
#   korrin_verdict WHAT
korrin_verdict() {
    if ((failures)); then
        echo "$1: $failures failed"
        exit 1
    fi
    echo "$1: passed"
}
