#!/usr/bin/env bash
# Installs what is needed, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test, builds the Windows cross
# build and runs its tests under wine64, runs the transaction-report
# tests again under ThreadSanitizer, then builds the release
# configuration (RelWithDebInfo, the one scripts/run.sh starts the server
# from) and runs every test again there. Exits non-zero on any failure.
# This is the one command CI runs.
#
# Two lanes share the machine once the sanitized build is there: the release
# build runs in a lane of its own beside the sanitized tests, so that the
# processors the tests leave idle (most of them wait on servers and windows)
# compile; its tests run there once the sanitized tests have ended, beside
# the other builds.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"

JOBS=${JOBS:-$(nproc)}
BUILD=${BUILD_DIR:-$ROOT/build/test}
FUZZ_BUILD=${FUZZ_BUILD_DIR:-$ROOT/build/fuzz}
RELEASE_BUILD=${RELEASE_BUILD_DIR:-$ROOT/build/release}
TSAN_BUILD=${TSAN_BUILD_DIR:-$ROOT/build/tsan}
WIN_BUILD=${WIN_BUILD_DIR:-$ROOT/build/windows}

# Each stage prints its wall time and the processor time of what it ran
# when it ends; the table of all of them closes the output, however the
# run ends.
STAGES_FILE=$(mktemp)
RUN_START=$EPOCHREALTIME

# CHILDREN_CPU: the user and system time of the finished children of this
# shell (and of theirs), in hundredths of a second. The builtin runs in this
# shell itself: a subshell would count only its own children.
children_cpu() {
    local shell_user shell_sys user sys times_file
    times_file=$(mktemp)
    times >"$times_file"
    { read -r shell_user shell_sys; read -r user sys; } <"$times_file"
    rm -f "$times_file"
    CHILDREN_CPU=$(awk -v u="$user" -v s="$sys" 'function sec(t, m) { split(t, m, "m"); return m[1] * 60 + m[2] }
                                                 BEGIN { printf "%d", (sec(u) + sec(s)) * 100 }')
}

hundredths_since() {
    awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%d", (b - a) * 100 }'
}

clock() {
    printf '%d:%02d' $(($1 / 6000)) $(($1 / 100 % 60))
}

# stage NAME COMMAND...: runs the command as one timed stage and returns
# its exit code.
stage() {
    local name=$1 start cpu rc=0 wall used
    shift
    echo "== $name ($(date +%T))"
    start=$EPOCHREALTIME
    children_cpu
    cpu=$CHILDREN_CPU
    "$@" || rc=$?
    wall=$(hundredths_since "$start")
    children_cpu
    used=$((CHILDREN_CPU - cpu))
    printf '%s\t%s\t%s\t%s\n' "$name" "$wall" "$used" "$rc" >>"$STAGES_FILE"
    echo "-- $name: $(clock "$wall") wall, $(clock "$used") processor$([[ $rc -eq 0 ]] || echo ", exit $rc")"
    return $rc
}

stage_table() {
    local total name wall used rc
    [[ -n ${LANE_PID:-} ]] && kill -- "-$LANE_PID" 2>/dev/null
    [[ -n ${SANITIZED_TESTS_DONE:-} ]] && rm -f "$SANITIZED_TESTS_DONE"
    total=$(hundredths_since "$RUN_START")
    echo
    echo "== stage times (minutes:seconds; the release lane's stages ran beside the others)"
    printf '%-44s %9s %11s  %s\n' stage wall processor result
    while IFS=$'\t' read -r name wall used rc; do
        printf '%-44s %9s %11s  %s\n' "$name" "$(clock "$wall")" "$(clock "$used")" \
            "$([[ $rc -eq 0 ]] && echo ok || echo "exit $rc")"
    done <"$STAGES_FILE"
    printf '%-44s %9s\n' total "$(clock "$total")"
    rm -f "$STAGES_FILE"
    bash "$ROOT/scripts/driver-logs.sh" clean
}
trap stage_table EXIT

stage "install" bash "$ROOT/scripts/install-deps.sh"

# The driver logs of this run's own processes go to a folder of the run's
# (driver-logs.sh), checked at the end; made once the driver is installed,
# from its list.
eval "$(bash "$ROOT/scripts/driver-logs.sh" start)"

# Objects compiled once are reused by later runs from any clone of the
# project: the keys ignore the clone's folder.
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=true
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}
# Units compiled against a precompiled header are cached only when ccache
# may take the header's macros and the time macros on trust (no source uses
# __DATE__ or __TIME__); without it every such unit compiles again, warm or
# cold.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros}

# The checking builds (sanitized, fuzz, ThreadSanitizer) carry line tables
# and the functions, inlined ones too (-g1): all that their reports read, and
# about a quarter less compile time than full debug information.
CHECK_FLAGS=${CHECK_FLAGS:-"-g1 -O1"}
stage "configure (sanitized test build)" cmake -G Ninja -S "$ROOT" -B "$BUILD" \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS_DEBUG="$CHECK_FLAGS" -DCMAKE_CXX_FLAGS_DEBUG="$CHECK_FLAGS" \
    -DHESTOR_SANITIZE=ON
stage "build" cmake --build "$BUILD" -j "$JOBS"

# intercept_tls_get_addr=0: the leak checker of this toolchain can crash at
# exit while it scans thread-local blocks of libraries loaded with dlopen.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# The release lane: the release build, optimised, without sanitizers, as
# users run it, and every test again there. The benchmarks were built above
# and are not run by the tests. Its output is kept apart and printed whole
# when it has ended; it runs in a process group of its own, so that a run
# that stops early stops it too.
RELEASE_LOG=$(mktemp)
SANITIZED_TESTS_DONE=$(mktemp -u)
set -m
(
    set -e
    stage "configure (release build)" cmake -G Ninja -S "$ROOT" -B "$RELEASE_BUILD" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHESTOR_BENCH=OFF
    stage "build (release)" cmake --build "$RELEASE_BUILD" -j "$JOBS"
    # The two test runs never overlap: together they start twice the
    # servers, clusters and windows the machine was sized for.
    echo "== the release tests wait for the sanitized tests ($(date +%T))"
    while [[ ! -e $SANITIZED_TESTS_DONE ]]; do sleep 1; done
    stage "tests (release)" ctest --test-dir "$RELEASE_BUILD" -j "$JOBS" --output-on-failure --timeout 600
) >"$RELEASE_LOG" 2>&1 &
LANE_PID=$!
set +m
echo "== the release lane runs beside the stages below; its output follows them"

status=0
stage "tests" ctest --test-dir "$BUILD" -j "$JOBS" --output-on-failure --timeout 600 || status=1
touch "$SANITIZED_TESTS_DONE"

stage "configure (fuzz targets, clang)" env CC=clang CXX=clang++ cmake -G Ninja -S "$ROOT" -B "$FUZZ_BUILD" \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS_DEBUG="$CHECK_FLAGS" -DCMAKE_CXX_FLAGS_DEBUG="$CHECK_FLAGS" \
    -DHESTOR_FUZZ=ON -DHESTOR_BENCH=OFF >/dev/null
# The same clang build compiles the server, the main module and the client
# library, so their lock annotations are checked (-Wthread-safety).
stage "build (fuzz targets, libFuzzer)" cmake --build "$FUZZ_BUILD" -j "$JOBS" --target fuzzers hestor vanmoor parlink \
   
stage "fuzz runs" ctest --test-dir "$FUZZ_BUILD" -j "$JOBS" --output-on-failure --timeout 300 || status=1

# The Windows cross build (mingw-w64): the server's Windows platform layer
# and the modules' Windows shells, whose tests run under wine64 in a wine
# prefix of the build tree (scripts/wine-run.sh).
stage "configure (Windows cross build)" cmake -G Ninja -S "$ROOT" -B "$WIN_BUILD" \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS_DEBUG="-g -O1" -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" >/dev/null
stage "build (Windows cross build)" cmake --build "$WIN_BUILD" -j "$JOBS"
stage "tests (Windows, under wine64)" ctest --test-dir "$WIN_BUILD" -j "$JOBS" --output-on-failure --timeout 600 || status=1

# The transaction reports read on threads of their own and are cancelled
# from the connection's thread, the settings editor reads a large library
# on several threads, and every thread logs through the logging library:
# their tests also run under ThreadSanitizer, in a build of just what they
# need.
stage "configure (ThreadSanitizer build)" cmake -G Ninja -S "$ROOT" -B "$TSAN_BUILD" \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS_DEBUG="$CHECK_FLAGS" -DCMAKE_CXX_FLAGS_DEBUG="$CHECK_FLAGS" \
    -DHESTOR_TSAN=ON -DHESTOR_BENCH=OFF >/dev/null
stage "build (ThreadSanitizer build)" cmake --build "$TSAN_BUILD" -j "$JOBS" --target vanmoor_tests vanmoor_server_tests scrivel_thread_tests ravek_tests \
   
TSAN_BASE=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
stage "tests (ThreadSanitizer, transaction reports and threaded reads)" \
    env TSAN_OPTIONS=$TSAN_BASE \
    ctest --test-dir "$TSAN_BUILD" -j "$JOBS" --output-on-failure --timeout 900 \
    -R '^(ServerTransReport|TransReports|TransReportsWithKeys|TransStatements|TransValues|ThreadedReadTest|MemIniFilePiecesTest)\.' || status=1
# The logging library is fed by every thread of a process: all its tests
# run here too. Two of its families need an option each: the exception
# handler turns a processor's signal into an exception thrown from the
# signal handler, which is what it is for and what the checker would report
# as unsafe there; the memory tests ask the allocator for more than there
# is, and must see the refusal the program sees.
ravek_tsan() { # <options to add> <ctest selection...>
    local extra=$1
    shift
    env TSAN_OPTIONS=$TSAN_BASE${extra:+:$extra} \
        ctest --test-dir "$TSAN_BUILD" -j "$JOBS" --output-on-failure --timeout 900 "$@"
}
ravek_tsan_all() {
    local rc=0
    ravek_tsan "" -R '^(Ravek|Runs/Ravek)' -E '^(RavekExceptionHandler|RavekMemory)\.' || rc=1
    ravek_tsan report_signal_unsafe=0 -R '^RavekExceptionHandler\.' || rc=1
    ravek_tsan allocator_may_return_null=1 -R '^RavekMemory\.' || rc=1
    return $rc
}
stage "tests (ThreadSanitizer, the logging library)" ravek_tsan_all || status=1

echo "== waiting for the release lane ($(date +%T))"
lane_rc=0
wait "$LANE_PID" || lane_rc=$?
LANE_PID=
echo "== the release lane's output"
cat "$RELEASE_LOG"
rm -f "$RELEASE_LOG"
[[ $lane_rc -eq 0 ]] || status=1

# No process of this run may have logged through the PostgreSQL driver:
# such a log holds a connection string and its password.
bash "$ROOT/scripts/driver-logs.sh" check || status=1
exit $status
