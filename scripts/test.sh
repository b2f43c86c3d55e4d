#!/usr/bin/env bash
# Installs what is needed, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test, builds the Windows cross
# build and runs its tests under wine64, runs the transaction-report
# tests again under ThreadSanitizer, then builds the release
# configuration (RelWithDebInfo, the one scripts/run.sh starts the server
# from) and runs every test again there. Exits non-zero on any failure.
# This is the one command CI runs.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"

JOBS=${JOBS:-$(nproc)}
BUILD=${BUILD_DIR:-$ROOT/build/test}
FUZZ_BUILD=${FUZZ_BUILD_DIR:-$ROOT/build/fuzz}
RELEASE_BUILD=${RELEASE_BUILD_DIR:-$ROOT/build/release}
TSAN_BUILD=${TSAN_BUILD_DIR:-$ROOT/build/tsan}
WIN_BUILD=${WIN_BUILD_DIR:-$ROOT/build/windows}

bash "$ROOT/scripts/install-deps.sh"

# Objects compiled once are reused by later runs from any clone of the
# project: the keys ignore the clone's folder.
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=true
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}

echo "== configure (sanitized test build)"
cmake -G Ninja -S "$ROOT" -B "$BUILD" \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS_DEBUG="-g -O1" -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DHESTOR_SANITIZE=ON
echo "== build"
cmake --build "$BUILD" -j "$JOBS"

echo "== fuzz targets (clang, libFuzzer)"
CC=clang CXX=clang++ cmake -G Ninja -S "$ROOT" -B "$FUZZ_BUILD" \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS_DEBUG="-g -O1" -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DHESTOR_FUZZ=ON -DHESTOR_BENCH=OFF >/dev/null
# The same clang build compiles the server, the main module and the client
# library, so their lock annotations are checked (-Wthread-safety).
cmake --build "$FUZZ_BUILD" -j "$JOBS" --target fuzzers hestor vanmoor parlink

# intercept_tls_get_addr=0: the leak checker of this toolchain can crash at
# exit while it scans thread-local blocks of libraries loaded with dlopen.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

status=0
echo "== fuzz runs"
ctest --test-dir "$FUZZ_BUILD" -j "$JOBS" --output-on-failure --timeout 300 || status=1
echo "== tests"
ctest --test-dir "$BUILD" -j "$JOBS" --output-on-failure --timeout 600 || status=1

# The Windows cross build (mingw-w64): the server's Windows platform layer
# and the modules' Windows shells, whose tests run under wine64 in a wine
# prefix of the build tree (scripts/wine-run.sh).
echo "== Windows cross build (tests under wine64)"
cmake -G Ninja -S "$ROOT" -B "$WIN_BUILD" \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS_DEBUG="-g -O1" -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" >/dev/null
cmake --build "$WIN_BUILD" -j "$JOBS"
ctest --test-dir "$WIN_BUILD" -j "$JOBS" --output-on-failure --timeout 600 || status=1

# The transaction reports read on threads of their own and are cancelled
# from the connection's thread: their tests also run under ThreadSanitizer,
# in a build of just what they need.
echo "== ThreadSanitizer (transaction report tests)"
cmake -G Ninja -S "$ROOT" -B "$TSAN_BUILD" \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS_DEBUG="-g -O1" -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DHESTOR_TSAN=ON -DHESTOR_BENCH=OFF >/dev/null
cmake --build "$TSAN_BUILD" -j "$JOBS" --target vanmoor_tests vanmoor_server_tests
TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1} \
    ctest --test-dir "$TSAN_BUILD" -j "$JOBS" --output-on-failure --timeout 900 \
    -R '^(ServerTransReport|TransReports|TransReportsWithKeys|TransStatements|TransValues)\.' || status=1

# The release build: optimised, without sanitizers, as users run it. The
# benchmarks were built above and are not run by the tests.
echo "== configure (release build)"
cmake -G Ninja -S "$ROOT" -B "$RELEASE_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHESTOR_BENCH=OFF
echo "== build (release)"
cmake --build "$RELEASE_BUILD" -j "$JOBS"
echo "== tests (release)"
ctest --test-dir "$RELEASE_BUILD" -j "$JOBS" --output-on-failure --timeout 600 || status=1
exit $status
