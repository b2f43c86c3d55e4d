#!/usr/bin/env bash
# The rights by classes of the user card against the real server: a
# database of the throwaway cluster (hestor_db fixture), hestor started from
# a run folder laid out by setup-run.sh with a rights template file, and the
# PermsServer test of the plug-in's test program. User 42 has mode "vpb" and
# firm F1 on class 910 (market 910 holds classes 910 and 911). The test reads
# the templates, gives class 910 the mode "vbC" and saves; then the table
# holds the letters sorted by byte.
#
#   perms_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
source "$(dirname "${BASH_SOURCE[0]}")/card-seed.sh"
korrin_begin korrin-perms "$@"

korrin_seed <<SQL
$(korrin_full_role_sql 3330 'rights editors' 101 151 128 102 104 219)
$(card_class_rights_sql)
SQL

# Two templates: a partial one with a login validity beyond the limit.
cat > "$RUN/prog/templates.ini" <<INI
[UserRightsTemplates]
T1=Trader
T2=Viewer

[URT_T1]
RSHARES=vbC
RSHARES_FirmID=F1
OnlyAdd=1
UserValidityTerm=400

[URT_T2]
Market910=v
GlobalRight=r
INI
cat >> "$RUN/prog/instance-$PORT.ini" <<INI

[UserTemplates]
File=$RUN/prog/templates.ini
INI

card_run_phase rights PERMS_SERVER_PHASE=perms 'PermsServer.*' "[  PASSED  ]"

korrin_expect_value "Cbv" "SELECT MODE FROM dbo.USER_SECC_PERM WHERE USER_ID = 42 AND SECURITY_CLASS_ID = 910;" \
    "dbo.USER_SECC_PERM holds '%s' for class 910, not 'Cbv'"
korrin_expect_value "0" "SELECT count(*) FROM dbo.USER_SECC_PERM WHERE USER_ID = 42 AND SECURITY_CLASS_ID <> 910;" \
    "user 42 got rights on %s other classes"

korrin_verdict "rights by classes on the server"
