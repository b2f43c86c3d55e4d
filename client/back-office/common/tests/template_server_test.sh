#!/usr/bin/env bash
# The catalog template against the real server: a database of the
# throwaway cluster (hestor_db fixture), a run folder laid out by
# setup-run.sh with two firms in the port's firm list, hestor started from
# it, and the CatalogTemplateServer test of the plug-in's test program,
# which reads the firms, adds one and removes one through a template
# catalog; then the port's firm list shows both changes.
#
#   template_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
korrin_begin korrin-template "$@"

# The administrator edits firms (128) through a role of his.
korrin_admin_role 3201 'template editors' 1:1 128:3

korrin_firm_list ALPHA,BETA

korrin_run_phase firms 'CatalogTemplateServer.*' "[  PASSED  ] 1 test." TEMPLATE_SERVER_PHASE=firms

stored=$(sed -n 's/^FirmID=//p' "$INSTANCE" | tail -1 | tr -d '\r')
[[ $stored == "BETA,TPLNEW" ]] || fail "the port's firm list is '$stored'"

korrin_verdict "catalog template on the server"
