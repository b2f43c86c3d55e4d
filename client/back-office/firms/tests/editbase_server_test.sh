#!/usr/bin/env bash
# The firm panel against the real server: a database of the throwaway
# cluster (hestor_db fixture), a run folder laid out by setup-run.sh with the
# firm ABC in the port's firm list, hestor started from it, and the
# FirmsServer test of the plug-in's test program, which types refused and
# accepted codes into the panel of a new firm; then the port's firm list
# holds the accepted code without its trailing blanks, and nothing else.
#
#   editbase_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
korrin_begin korrin-editbase "$@"

# The administrator edits firms (128) through a role of his.
korrin_admin_role 3301 'firm editors' 1:1 128:3

korrin_firm_list ABC

korrin_run_phase panel 'FirmsServer.*' "[  PASSED  ] 1 test." FIRMS_SERVER_PHASE=panel

stored=$(sed -n 's/^FirmID=//p' "$INSTANCE" | tail -1 | tr -d '\r')
[[ $stored == "ABC,X1" ]] || fail "the port's firm list is '$stored', not ABC,X1"

korrin_verdict "firm panel on the server"
