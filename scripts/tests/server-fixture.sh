# Sourced by the test scripts that run the server of scripts/run.sh against
# a database of the throwaway cluster (the hestor_db fixture's facts in
# HESTOR_PG_INFO). After
#
#     source "$ROOT/scripts/tests/server-fixture.sh"
#     fixture_begin NAME
#
# the script has: PG_PORT, PG_SOCKET, DB_LOGIN, STATE; DB, a fresh database
# made from the template; WORK, a temporary folder removed at exit; RUN, an
# empty run folder (0700) holding db-password; PORT, a claimed free port;
# and the functions fail (counts into $failures), as_pg, psql_db,
# setup_run BIN_DIR (lays out $RUN with scripts/setup-run.sh),
# start_server (starts hestor from $RUN/prog and waits until every module
# of its port is bound), stop_server. At exit the server is stopped and the
# database and WORK are removed.

# A port claimed free: one only probed free can be taken by another test
# between the probe and the server's bind, and a port of the system's range
# of source ports can become some outgoing connection's source port. So the
# port comes from 10000-19999, below that range, and is claimed the way the
# test programs claim theirs (Common/tests/ports): with a lock on
# /tmp/hestor-test-ports/<port>, held on a descriptor of this shell until it
# exits. Sets PORT.
claim_free_port() {
    local dir=/tmp/hestor-test-ports first p fd
    read -r first _ < /proc/sys/net/ipv4/ip_local_port_range || first=0
    PORT=""
    if ((first >= 20000)) && { mkdir -p -m 1777 "$dir" 2>/dev/null || [[ -d $dir ]]; }; then
        for _ in $(seq 1 400); do
            p=$((10000 + RANDOM % 10000))
            exec {fd}>>"$dir/$p" || continue
            if flock -n "$fd" && [[ -z $(ss -Hltn "sport = :$p" 2>/dev/null) ]]; then
                PORT=$p
                CLAIMED_PORT_FD=$fd
                return 0
            fi
            exec {fd}>&-
        done
    fi
    # A machine whose source ports start low: a port free now is the best left.
    for _ in $(seq 1 200); do
        p=$((20000 + RANDOM % 30000))
        if [[ -z $(ss -Hltn "sport = :$p" 2>/dev/null) ]]; then PORT=$p; return 0; fi
    done
    return 1
}

port_in_use() { [[ -n $(ss -Hltn "sport = :$1" 2>/dev/null) ]]; }
fact() { sed -n "s/^$1=//p" "$HESTOR_PG_INFO"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
as_pg() {
    if [[ $(id -u) -eq 0 ]]; then runuser -u postgres -- "$@"; else "$@"; fi
}
psql_db() {
    as_pg psql -X -q -t -A -h "$PG_SOCKET" -p "$PG_PORT" -U postgres -d "$1"
}

# Two-client tests: the first client runs in the background and touches a
# ready file once its catalogs are open. True when the file appears within
# two minutes; false when it never does or the client ends first.
wait_ready() { # <ready file> <client pid>
    for _ in $(seq 1 1200); do
        [[ -e $1 ]] && return 0
        still_running "$2" || break
        sleep 0.1
    done
    [[ -e $1 ]]
}

# Fails unless a client's test program ended well and ran its one test;
# the server's errors follow a failed run.
check_client() { # <which client> <exit status> <output>
    if (($2 != 0)); then
        fail "the $1 client failed: $3
$(grep -a -i 'error\|fail' "$RUN/prog/hestor.log" 2>/dev/null | tail -20)"
        return 1
    fi
    [[ $3 == *"[  PASSED  ] 1 test."* ]] && return 0
    fail "the $1 client did not run its test: $3"
    return 1
}

# Lays out the run folder for the programs of BIN_DIR with setup-run.sh,
# on this fixture's database, port and cluster; a failed set-up ends the
# script.
setup_run() {
    local out
    out=$(bash "$ROOT/scripts/setup-run.sh" --bin "$1" --run "$RUN" --port "$PORT" --db "$DB" \
        --db-login "$DB_LOGIN" --db-host 127.0.0.1 --db-port "$PG_PORT" --pg-socket "$PG_SOCKET" 2>&1) ||
        { echo "FAIL: the set-up failed: $out"; exit 1; }
}

# Starts the server from the run folder and waits (bounded) until it
# listens and its main module has read the users: the listener takes
# connections as soon as the instance starts, but log-ons are refused until
# the module has opened its database.
# The port's dealer libraries "A" and "B" for the dealer-library module,
# each "<name>.ini" beside the list, in $RUN/prog/dealerlibs ($LIBS).
dealer_libraries() {
    LIBS=$RUN/prog/dealerlibs
    mkdir -p "$LIBS"
    printf '[Zeta]\nB=2\nA=1\n' >"$LIBS/a.ini"
    printf '[alpha]\nK=v\n' >"$LIBS/b.ini"
    printf '[dealer-library]\nA=dealerlibs/a.lib\nB=dealerlibs/b.lib\n' >"$RUN/prog/mivo.ini"
}

# Another log-on beside the first administrator ($admin_id): a person, a
# user in every role of the first (but those the optional condition on
# ROLE_ID leaves out) and a password log-on, the password made here and
# written to the file.
add_user_like_admin() { # <user id> <first name> <last name> <log-on> <password file> [<role condition>]
    local id=$1 first=$2 last=$3 login=$4 file=$5 roles=${6:-} password
    password=$(openssl rand -hex 12)
    printf '%s\n' "$password" > "$file"
    psql_db "$DB" <<SQL >/dev/null || { echo "FAIL: cannot add the user $login"; return 1; }
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME)
SELECT $id, P.ORG_ID, '$first', '', '$last' FROM dbo.PERSON P JOIN dbo.USERS U ON U.PERSON_ID = P.PERSON_ID
WHERE U.USER_ID = $admin_id;
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR)
SELECT $id, $id, MODE, 'n', 0 FROM dbo.USERS WHERE USER_ID = $admin_id;
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) SELECT ROLE_ID, $id FROM dbo.USER_ROLES WHERE USER_ID = $admin_id $roles;
INSERT INTO dbo.RSA_SECURID_USER_NAME (USER_ID, KIND, RSA_USER_NAME, PASSWORD, SET_TIME)
VALUES ($id, 1, '$login', '$password', now());
SQL
}
# The second administrator, "second", in every role of the first; his
# password in $RUN/second-password.
add_second_administrator() { add_user_like_admin 9002 Second Editor second "$RUN/second-password"; }

# The holder of library "A": the command (a test phase that takes "A" for
# editing, says "HOLDING A" and keeps it until its standard input closes)
# in the background. True once it holds "A"; false, and a failure, where
# it did not take it.
hold_library_begin() { # <command...>
    rm -f "$WORK/hold"
    mkfifo "$WORK/hold"
    "$@" <"$WORK/hold" >"$WORK/holder.out" 2>&1 &
    HOLDER_PID=$!
    exec {HOLD_FD}>"$WORK/hold"
    for _ in $(seq 1 600); do
        grep -q "HOLDING A" "$WORK/holder.out" 2>/dev/null && break
        still_running "$HOLDER_PID" || break
        sleep 0.1
    done
    grep -q "HOLDING A" "$WORK/holder.out" && return 0
    fail "the second administrator did not take library A: $(cat "$WORK/holder.out")"
    return 1
}
# The holder's standard input closed: it gives "A" back and must end well.
hold_library_end() {
    local status
    exec {HOLD_FD}>&-
    wait "$HOLDER_PID"
    status=$?
    ((status == 0)) || fail "the holder failed: $(cat "$WORK/holder.out")"
}

# The port's dealer libraries, then the server.
start_with_dealer_libraries() {
    dealer_libraries
    start_server
}

# A test program as a client of the server: the log-on and its password
# file, then the program's own VARIABLE=VALUE and the command.
#   as_velcore_client LOGIN PASSWORD_FILE [VARIABLE=VALUE...] COMMAND...
as_velcore_client() {
    local login=$1 password_file=$2
    shift 2
    env VELCORE_SERVER_PORT="$PORT" VELCORE_SERVER_SETTINGS="$RUN/client.ini" VELCORE_SERVER_LOGIN="$login" \
        VELCORE_SERVER_PASSWORD_FILE="$password_file" "$@"
}

# Whether a process this shell started in the background still runs, as
# the shell's own table of its children has it. Its process id alone may
# name another process once it has ended (ids come round within a minute on
# a busy machine), and a signal sent by that id would hit that one.
still_running() { # <process id>
    local p
    for p in $(jobs -rp); do
        [[ $p == "$1" ]] && return 0
    done
    return 1
}

start_server() {
    rm -f "$RUN/prog/hestor.log"
    (cd "$RUN/prog" && KEVRA_ENTRIES_FILE=$RUN/kevra.entries exec ./hestor -debug) >"$WORK/console" 2>&1 &
    SERVER_PID=$!
    for _ in $(seq 1 600); do
        if port_in_use "$PORT" && grep -a -q -F "Instance of port [$PORT] started" "$RUN/prog/hestor.log" 2>/dev/null; then
            return 0
        fi
        still_running "$SERVER_PID" || break
        sleep 0.1
    done
    fail "the server did not get ready on $PORT: $(tail -20 "$WORK/console")"
    return 1
}
stop_server() {
    [[ -n $SERVER_PID ]] || return 0
    still_running "$SERVER_PID" && kill -TERM "$SERVER_PID" 2>/dev/null
    for _ in $(seq 1 300); do
        still_running "$SERVER_PID" || break
        sleep 0.1
    done
    still_running "$SERVER_PID" && kill -KILL "$SERVER_PID" 2>/dev/null
    wait "$SERVER_PID" 2>/dev/null
    SERVER_PID=""
}
fixture_cleanup() {
    stop_server
    psql_db postgres <<<"DROP DATABASE IF EXISTS $DB WITH (FORCE);" >/dev/null 2>&1
    rm -rf "$WORK"
}

# holds_display_socket PID N: the process holds the listening socket of
# display N: its abstract one where the system has them, else its file. A
# line of the kernel's socket table missed by a read beside sockets opening
# elsewhere only makes the caller try the next number.
holds_display_socket() {
    local abstract="@/tmp/.X11-unix/X$2" file="/tmp/.X11-unix/X$2" table fds inode
    table=$(awk -v a="$abstract" -v f="$file" '$6 == "01" && ($8 == a || $8 == f) { print $8, $7 }' /proc/net/unix)
    [[ $table == *"$abstract "* ]] && table=$(grep -F "$abstract " <<<"$table")
    # ls fails on a descriptor closed while it lists them: what it listed
    # still counts.
    fds=$(ls -l "/proc/$1/fd" 2>/dev/null)
    for inode in $(awk '{ print $2 }' <<<"$table"); do
        [[ $fds == *"socket:[$inode]"* ]] && return 0
    done
    return 1
}

# An Xvfb of the test's own: on the first display from FIRST to LAST that no
# other X server holds (its lock file and socket absent) and that is ours
# once the Xvfb says so and holds the display's listening socket. Xvfb
# writes the display's number to the file of -displayfd once it listens on
# it, but two servers started on one number at the same moment (another
# test, another program) can both get that far: the later one takes the
# socket's file from the earlier one and removes it when it ends, and the
# earlier one then takes no connection. Only one of them can hold the
# display's abstract socket, which the client libraries try first, so that
# one is ours; one that holds it not is stopped and the next number tried.
# An answer on the display alone would not tell whose server gave it. Sets
# XVFB_DISPLAY (":N") and XVFB_PID, and answers 1 when no display could be
# started. The caller stops it by its process id.
start_own_xvfb() { # <first> <last> <screen geometry, e.g. 1600x1000x24> <log file>
    local n pid number said=$4.display
    XVFB_DISPLAY=""
    XVFB_PID=""
    for n in $(seq "$1" "$2"); do
        [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
        : >"$said"
        Xvfb ":$n" -screen 0 "$3" -nolisten tcp -displayfd 3 3>"$said" >"$4" 2>&1 &
        pid=$!
        number=""
        # A started Xvfb says its number or ends; a loaded machine may take
        # its time for either (two minutes at most).
        for _ in $(seq 1 1200); do
            IFS= read -r number <"$said" && break
            still_running "$pid" || break
            sleep 0.1
        done
        [[ -n $number ]] || IFS= read -r number <"$said"
        if [[ $number == "$n" ]] && still_running "$pid" && holds_display_socket "$pid" "$n"; then
            XVFB_PID=$pid
            XVFB_DISPLAY=":$n"
            return 0
        fi
        still_running "$pid" && kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    return 1
}

# The leak checker's options for the client program on an X server, in
# the sanitized build (a release build ignores them), as one environment
# word each in X_PROGRAM_LEAK_OPTIONS, for `env`. What the X, font and
# message-bus libraries allocate and keep to the end is theirs, and so is
# what Qt's message-bus thread, started beside the program's windows, still
# holds when the program ends early in it (the core library allocates much
# of that: the thread's objects and arrays); the driver's few bytes too. A
# suppression matches a leak when any frame of its allocation's stack does,
# so the stacks keep the allocating call and its caller alone
# (malloc_context_size=2): a library's pattern then matches the blocks that
# library allocated itself, and a block of ours, allocated in a callback or
# an override under a Qt or X call, is still reported. (Whole stacks would
# let the library frames below ours silence it.) The caller's frame is
# found through the allocator's own frame, so the fast unwinder does.
x_program_leak_options() { # <suppressions file to write>
    printf 'leak:psqlodbcw.so\nleak:libdbus-1.so\nleak:libQt6DBus.so\nleak:libQt6Core.so\nleak:libfontconfig.so\nleak:libXext.so\nleak:libX11.so\nleak:libxcb\n' \
        >"$1"
    X_PROGRAM_LEAK_OPTIONS=("LSAN_OPTIONS=suppressions=$1" "ASAN_OPTIONS=${ASAN_OPTIONS:-}:malloc_context_size=2")
}

fixture_begin() {
    local name=$1
    [[ -n ${HESTOR_PG_INFO:-} && -f $HESTOR_PG_INFO ]] || { echo "FAIL: no cluster facts (HESTOR_PG_INFO)"; exit 1; }
    STATE=$(dirname "$HESTOR_PG_INFO")
    PG_PORT=$(fact HESTOR_PG_PORT)
    PG_SOCKET=$(fact HESTOR_PG_SOCKET_DIR)
    DB_LOGIN=$(fact HESTOR_PG_USER)
    # The cluster's driver list, whose drivers keep no log files
    # (scripts/quiet-odbcinst.sh), for the server and the tools started here.
    local odbcsysini; odbcsysini=$(fact HESTOR_PG_ODBCSYSINI)
    [[ -z $odbcsysini ]] || export ODBCSYSINI=$odbcsysini
    DB=${name//-/_}_$$
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/$name.XXXXXX")
    RUN=$WORK/run
    SERVER_PID=""
    failures=0
    # The PostgreSQL ODBC driver keeps a few bytes to the end of the
    # process; the leak checker of a sanitized build leaves the driver alone
    # and nothing else (a release build ignores this).
    printf 'leak:psqlodbcw.so\nleak:psqlodbca.so\n' > "$WORK/lsan.supp"
    export LSAN_OPTIONS=print_suppressions=0:suppressions=$WORK/lsan.supp
    # The leak checker of this toolchain crashes in its tracer ("Tracer
    # caught signal 11") when it scans the thread-local blocks of libraries
    # loaded with dlopen, as the server's own tool does at the set-up's end:
    # __tls_get_addr stays unintercepted unless the caller chose otherwise.
    ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
    [[ $ASAN_OPTIONS == *intercept_tls_get_addr=* ]] || ASAN_OPTIONS+=:intercept_tls_get_addr=0
    export ASAN_OPTIONS
    trap fixture_cleanup EXIT

    claim_free_port || { echo "FAIL: no free port"; exit 1; }
    bash "$ROOT/scripts/pgcluster.sh" newdb "$STATE" "$DB" >/dev/null || { echo "FAIL: cannot make database $DB"; exit 1; }
    mkdir -p "$RUN"
    chmod 0700 "$RUN"
    (umask 077; fact HESTOR_PG_PASSWORD > "$RUN/db-password")
}
