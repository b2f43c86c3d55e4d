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

korrin_admin_id

# The administrator edits firms (128) through a role of his.
psql_db "$DB" <<SQL >/dev/null || { echo "FAIL: cannot seed the database"; exit 1; }
INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (3201, 'template editors', 0);
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (3201, 1, 1), (3201, 128, 3);
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (3201, $admin_id);
SQL

korrin_firm_list ALPHA,BETA

korrin_run_phase firms 'CatalogTemplateServer.*' "[  PASSED  ] 1 test." TEMPLATE_SERVER_PHASE=firms

stored=$(sed -n 's/^FirmID=//p' "$INSTANCE" | tail -1 | tr -d '\r')
[[ $stored == "BETA,TPLNEW" ]] || fail "the port's firm list is '$stored'"

korrin_verdict "catalog template on the server"
