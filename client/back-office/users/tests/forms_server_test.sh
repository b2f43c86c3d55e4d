#!/usr/bin/env bash
# The client-code forms through the user card against the real server: a
# database of the throwaway cluster (hestor_db fixture) with user 42 (mode
# "vpb", firm F1 on class 910 of market 910), hestor started from a run
# folder laid out by setup-run.sh, and the FormsServer test of the plug-in's
# test program, which checks "Firm's client" on the class row and saves;
# then the rights table holds a mode with "C" for that class.
#
#   forms_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
source "$(dirname "${BASH_SOURCE[0]}")/card-seed.sh"
korrin_begin korrin-forms "$@"

korrin_seed <<SQL
$(korrin_full_role_sql 3340 'form editors' 101 151 128 102 104 219)
$(card_class_rights_sql)
SQL

card_run_phase forms FORMS_SERVER_PHASE=forms 'FormsServer.*' "[  PASSED  ]" 150

mode=$(psql_db "$DB" <<<"SELECT MODE FROM dbo.USER_SECC_PERM WHERE USER_ID = 42 AND SECURITY_CLASS_ID = 910;")
[[ $mode == *C* ]] || fail "dbo.USER_SECC_PERM holds '$mode' for class 910, without 'C'"
[[ $mode == *v* && $mode == *b* ]] || fail "dbo.USER_SECC_PERM lost the letters of class 910: '$mode'"

korrin_verdict "client-code forms on the server"
