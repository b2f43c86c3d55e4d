#!/usr/bin/env bash
# Installs what is needed and builds the programs (RelWithDebInfo) into a
# ready program folder, build/release/bin.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"
JOBS=${JOBS:-$(nproc)}
BUILD=${BUILD_DIR:-$ROOT/build/release}

bash "$ROOT/scripts/install-deps.sh"
cmake -G Ninja -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" -j "$JOBS"

echo
echo "Built into $BUILD/bin:"
ls -1 "$BUILD/bin" 2>/dev/null || true
echo "The server itself is not built yet; the libraries and their tests are."
