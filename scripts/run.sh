#!/usr/bin/env bash
# Installs what is needed, builds the programs (RelWithDebInfo) into a ready
# program folder, build/release/bin, and starts the server hestor there in
# console mode (every log line also on the console; Ctrl-C stops it).
#
# While the main database module is not part of the build, bin/modules/ has
# no libvanmoor.so and the server would only report it missing. The server
# is then started from build/release/run-test-module instead: a copy of bin/
# with the tests' stand-in main module, which binds the example instance
# without any database. No client can log on to it.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"
JOBS=${JOBS:-$(nproc)}
BUILD=${BUILD_DIR:-$ROOT/build/release}

bash "$ROOT/scripts/install-deps.sh"
cmake -G Ninja -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" -j "$JOBS"

BIN=$BUILD/bin
PROG=$BIN
if [[ ! -f $BIN/modules/libvanmoor.so ]]; then
    PROG=$BUILD/run-test-module
    rm -rf "$PROG"
    mkdir -p "$PROG"
    cp -a "$BIN/." "$PROG/"
    mkdir -p "$PROG/modules"
    cp "$BUILD/tests/hestor-prog/modules/libvanmoor.so" "$PROG/modules/"
    cat <<MSG

The main database module is not built yet: $BIN/modules/libvanmoor.so is
missing, and without it hestor stops with "ERROR: module libvanmoor.so is
missing.". Starting hestor from
    $PROG
instead, with the tests' stand-in main module in modules/: it binds the
instance of hestor.ini (port 7001) without a database; clients cannot log on.
MSG
fi

echo
echo "Starting $PROG/hestor -debug (settings: $PROG/hestor.ini). Ctrl-C stops it."
cd "$PROG"
exec ./hestor -debug
