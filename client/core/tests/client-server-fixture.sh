# Sourced by the client's server test scripts, after `set -uo pipefail`:
#
#     source "<client>/core/tests/client-server-fixture.sh" NAME BIN_DIR TEST_PROGRAM [MODULE]
#
# Sets ROOT (the source tree), BIN (the program folder) and TESTS (the test
# program), begins the server fixture NAME of scripts/tests/server-fixture.sh
# (whose variables and functions the script then has) and lays out its run
# folder. With MODULE, a module file the server must load, the script fails
# at once when BIN/modules has no such file.
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
BIN=$2
TESTS=$3
source "$ROOT/scripts/tests/server-fixture.sh"
fixture_begin "$1"
[[ -z ${4:-} || -f $BIN/modules/$4 ]] || { echo "FAIL: no module $4 in $BIN/modules"; exit 1; }
setup_run "$BIN"
