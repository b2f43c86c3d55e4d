# The steps the plug-in's server scripts share, sourced after
# scripts/tests/server-fixture.sh: the administrator setup_run made, the
# port's firm list, the run of a phase of a test program against hestor
# and the closing count. They need setup_run's database and run folder
# ($DB, $RUN, $PORT) and the test program ($TESTS). Sourcing it sources the
# fixture.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
source "$ROOT/scripts/tests/server-fixture.sh"

# The fixture begun under the name, the run folder laid out from the
# build's programs and the administrator setup_run made in $admin_id; BIN
# and TESTS are the script's two arguments.
#   korrin_begin NAME BIN_DIR TEST_PROGRAM
korrin_begin() {
    BIN=$2
    TESTS=$3
    fixture_begin "$1"
    setup_run "$BIN"
    korrin_admin_id
}

# The group of phases a script runs alone (its third argument, in $GROUP;
# empty: every group); a group the script does not have ends it.
#   korrin_group "${3:-}" GROUP...
korrin_group() {
    GROUP=$1
    shift
    [[ -z $GROUP ]] && return 0
    local name
    for name; do
        [[ $GROUP == "$name" ]] && return 0
    done
    echo "FAIL: no group '$GROUP'"
    exit 1
}

# A password made here for a second log-on: written to the file, and in the
# variable.
#   korrin_password VARIABLE FILE
korrin_password() {
    openssl rand -hex 12 >"$2"
    printf -v "$1" '%s' "$(cat "$2")"
}

# The server tests' stand-in certificate provider (libopenssl_pr.so) of the
# run folder as the server's one provider; without it the script ends.
korrin_cert_provider() {
    [[ -f $RUN/prog/libopenssl_pr.so ]] || { echo "FAIL: no stand-in certificate provider in $RUN/prog"; exit 1; }
    printf '\n[CryptoProviders]\nOpenSSL=1\n\n[OpenSSL]\nModule=%s\n' "$RUN/prog/libopenssl_pr.so" >>"$RUN/prog/hestor.ini"
}

# A self-signed certificate of the owner and its key: $WORK/FILE.pem and
# $WORK/FILE.key; where openssl makes none the script ends.
#   korrin_make_cert FILE OWNER
korrin_make_cert() {
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 365 -subj "/CN=$2" \
        -keyout "$WORK/$1.key" -out "$WORK/$1.pem" 2>/dev/null || { echo "FAIL: openssl made no certificate"; exit 1; }
}

# The administrator setup_run made, in $admin_id; without a single one the
# script cannot grant anything and ends. $admin_org: his organisation as a
# value of a seed's SQL, for the people the seed puts beside him.
korrin_admin_id() {
    admin_id=$(psql_db "$DB" <<<"SELECT USER_ID FROM dbo.USERS;")
    [[ $admin_id =~ ^[0-9]+$ ]] || { echo "FAIL: no single administrator: '$admin_id'"; exit 1; }
    admin_org="(SELECT ORG_ID FROM dbo.PERSON WHERE PERSON_ID = (SELECT PERSON_ID FROM dbo.USERS WHERE USER_ID = $admin_id))"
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

# The server's paging of the users' lists in its instance file: the page
# size and the count of users from which it pages.
#   korrin_user_paging PAGE_SIZE USERS_COUNT_THRESHOLD
korrin_user_paging() {
    cat >> "$RUN/prog/instance-$PORT.ini" <<INI

[MivoOptions]
PageSize=$1
UsersCountThreshold=$2
INI
}

# The rules of the users' validity the key scripts run under, as a section
# of an instance file: both rules on, a certificate moving the end date two
# years past its expiry, a product key ten days past its creation.
korrin_key_rules_ini() {
    cat <<'INI'
[NewUserOptions]
UserDoverEnd=20271231
UserDoverOnRSA=1
UserDoverAddDaysOnRSA=10
UserDoverAddYearsOnRSA=0
UserDoverOnCert=1
UserDoverAddDaysOnCert=0
UserDoverAddYearsOnCert=2
INI
}

# The rules of the users' validity (korrin_key_rules_ini) appended to the
# server's instance file ($INSTANCE).
korrin_key_rules() {
    INSTANCE=$RUN/prog/instance-$PORT.ini
    printf '\n%s\n' "$(korrin_key_rules_ini)" >> "$INSTANCE"
}

# The rights of the administrator's role in the key scripts: users (101),
# the settings of new users (150) and every key and login catalog.
KORRIN_KEY_EDITOR_RIGHTS=(1:1 101:3 104:3 105:3 106:3 107:3 110:3 113:3 150:3 153:3)

# The database seeded with the SQL on the input; a seed that fails ends
# the script.
#   korrin_seed <<SQL ... SQL
korrin_seed() {
    psql_db "$DB" >/dev/null || { echo "FAIL: cannot seed the database"; exit 1; }
}

# The SQL of a role of the administrator with the rights and their values.
#   korrin_role_sql ROLE_ID ROLE_NAME RIGHT:VALUE...
korrin_role_sql() {
    local role=$1 name=$2
    shift 2
    local rights="" right
    for right; do
        rights+="${rights:+, }($role, ${right%%:*}, ${right#*:})"
    done
    cat <<SQL
INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES ($role, '$name', 0);
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES $rights;
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES ($role, $admin_id);
SQL
}

# The SQL of a role of the administrator on every class: the log-on right
# (1) and the rights given in full (3).
#   korrin_full_role_sql ROLE_ID ROLE_NAME RIGHT...
korrin_full_role_sql() {
    local role=$1 name=$2
    shift 2
    local -a rights=(1:1)
    local right
    for right; do
        rights+=("$right:3")
    done
    korrin_role_sql "$role" "$name" "${rights[@]}"
    echo "INSERT INTO dbo.ROLE_CLASSES (ROLE_ID, SECURITY_CLASS_ID) VALUES ($role, -1);"
}

# The SQL of COUNT users of mode "a", valid from 2024 to the end of January
# 2030, over people made before: user FIRST_USER + i is person
# FIRST_PERSON + i.
#   korrin_users_sql FIRST_USER FIRST_PERSON COUNT
korrin_users_sql() {
    cat <<SQL
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, BEGIN_DATE, END_DATE, DISABLED, AUTH_ID, BEHAVIOR)
SELECT $1 + i, $2 + i, 'a', '2024-01-01 00:00:00', '2030-01-31 00:00:00', 'n', 0, 0 FROM generate_series(0, $(($3 - 1))) AS i;
SQL
}

# The SQL of another log-on: a person of the organisation (its ORG_ID, or
# $admin_org), a user without letters or roles, and the password log-on.
#   korrin_logon_sql USER_ID ORG FIRST_NAME LAST_NAME LOGIN PASSWORD
korrin_logon_sql() {
    cat <<SQL
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME)
VALUES ($1, $2, '$3', '', '$4');
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR) VALUES ($1, $1, '', 'n', 0);
INSERT INTO dbo.RSA_SECURID_USER_NAME (USER_ID, KIND, RSA_USER_NAME, PASSWORD, SET_TIME)
VALUES ($1, 1, '$5', '$6', now());
SQL
}

# The database seeded with just a role of the administrator (as
# korrin_role_sql makes it).
#   korrin_admin_role ROLE_ID ROLE_NAME RIGHT:VALUE...
korrin_admin_role() {
    korrin_seed <<<"$(korrin_role_sql "$@")"
}

# Starts hestor on the seeded database; a server that does not get ready
# ends the script.
korrin_start() {
    start_server || exit 1
}

# Runs the test program's tests of the filter against the started server as
# the administrator; a failure is counted (fail) with the program's output
# and the server's errors, and answers 1.
#   korrin_phase LABEL FILTER PASSED [VARIABLE=VALUE...] [timeout SECONDS]
# PASSED: what the program's summary must show ("[  PASSED  ]" at least);
# the variables are the phase's own; a timeout bounds a phase that has one.
korrin_phase() {
    local label=$1 filter=$2 passed=$3
    shift 3
    local out status
    out=$(env VELCORE_SERVER_PORT="$PORT" VELCORE_SERVER_SETTINGS="$RUN/client.ini" \
        VELCORE_SERVER_LOGIN=administrator VELCORE_SERVER_PASSWORD_FILE="$RUN/admin/password" "$@" \
        "$TESTS" --gtest_filter="$filter" 2>&1)
    status=$?
    ((status == 0)) || { fail "the $label phase failed: $out
$(grep -a -i 'error\|fail' "$RUN/prog/hestor.log" | tail -20)"; return 1; }
    [[ $out == *"$passed"* ]] || { fail "the $label phase did not run its tests: $out"; return 1; }
}

# korrin_start, then korrin_phase with the same arguments.
korrin_run_phase() {
    korrin_start
    korrin_phase "$@"
}

# What the database holds after a phase: the one value the query reads must
# be WANTED, or the test fails with the message (its %s the value read).
#   korrin_expect_value WANTED SQL MESSAGE
korrin_expect_value() {
    local got
    got=$(psql_db "$DB" <<<"$2")
    [[ $got == "$1" ]] || fail "$(printf "$3" "$got")"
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
