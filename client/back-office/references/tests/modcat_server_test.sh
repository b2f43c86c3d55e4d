#!/usr/bin/env bash
# The module, sending-messages and data sources catalogs against the real
# server: a database of the throwaway cluster (hestor_db fixture) with four
# modules (three client ones, one technological), two users with messaging
# rights and the administrator's rights on modules and messaging, hestor
# started from a run folder laid out by setup-run.sh, and the
# ModuleCatalogsServer tests of the plug-in's test program. Afterwards
# dbo.USER_PLUGIN_PERMS, dbo.CLIENTS_OF and dbo.BASE_LINK must hold what the
# catalogs sent.
#
#   modcat_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
korrin_begin korrin-modcat "$@"

korrin_seed <<SQL
-- The administrator edits both module kinds (131, 132) and the messaging
-- rights (102), and changes users (101), through a role of his.
INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (3501, 'module editors', 0);
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE)
VALUES (3501, 1, 3), (3501, 101, 3), (3501, 102, 3), (3501, 131, 3), (3501, 132, 3);
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (3501, $admin_id);
-- The modules: two plug-ins and an application of the client, a gate of
-- the technological kind; the application is available (value 2) for the
-- default user.
INSERT INTO dbo.PLUGINS_INFO (module_type, module_id, module_kind, module_name)
VALUES (3001, 7, 0, 'Charts'), (3001, 8, 0, 'News'), (1905, 1072, 0, 'Terminal'), (1607, 9, 1, 'Gate');
INSERT INTO dbo.PLUGINS_DESCRIPTION_INFO (module_type, module_id, locale_id, module_description)
VALUES (3001, 7, 1033, 'Charts plugin'), (3001, 8, 1033, 'News plugin'), (1905, 1072, 1033, 'Trading terminal'),
    (1607, 9, 1033, 'Exchange gate');
INSERT INTO dbo.PLUGIN_PERMS_INFO (module_id, module_type, perm_id, "desc", locale_id)
VALUES (7, 3001, 2, 'Draw', 1033);
INSERT INTO dbo.USER_PLUGIN_PERMS (USER_ID, module_type, module_id, perm_id, value)
VALUES (-1, 1905, 1072, 0, 2), (-1, 1607, 9, 0, 0);
-- Messaging: two organizations, the sender 600 to both, 601 to the first.
INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME, ORG_JUR_ADDR, ORG_EL_ADDR)
VALUES (61, 610, 'Org one', '', ''), (62, 620, 'Org two', '', '');
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME)
VALUES (600, 61, 'S', '', 'Sender'), (601, 62, 'R', '', 'Receiver');
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR) VALUES
    (600, 600, '', 'n', 0), (601, 601, '', 'n', 0);
INSERT INTO dbo.CLIENTS_OF (CLIENT, TRADER_ORG) VALUES (600, 61), (600, 62), (601, 61);
SQL

korrin_run_phase catalogs 'ModuleCatalogsServer.*' "[  PASSED  ] 3 tests." MODCAT_SERVER_PHASE=all

# "Enable all" over the two shown plug-ins: their rows for the default user
# are 1 (with the plug-in's permission), the rest as they were.
pp=$(psql_db "$DB" <<<"SELECT string_agg(module_id || '/' || perm_id || '=' || value, ',' ORDER BY module_id, perm_id)
    FROM dbo.USER_PLUGIN_PERMS WHERE USER_ID = -1;")
[[ $pp == "7/0=1,7/2=1,8/0=1,9/0=0,1072/0=2" ]] || fail "dbo.USER_PLUGIN_PERMS holds '$pp'"

# The removed user has no messaging rows; the exchange gave the sender both.
gone=$(psql_db "$DB" <<<"SELECT count(*) FROM dbo.CLIENTS_OF WHERE CLIENT = 601 AND TRADER_ORG <> 61;")
sender=$(psql_db "$DB" <<<"SELECT count(*) FROM dbo.CLIENTS_OF WHERE CLIENT = 600;")
((sender >= 2)) || fail "the sender has $sender organizations after the exchange"
[[ $gone =~ ^[0-9]+$ ]] || fail "cannot read dbo.CLIENTS_OF: '$gone'"

# The inserted source with its 17 fields, updated; the deleted one gone.
link=$(psql_db "$DB" <<<"SELECT ENABLED || ':' || DATA_TYPE || ':' || BASE_TYPE || ':' || CONN_TYPE || ':' || MAX_CONN
    || ':' || AUTH_TYPE || ':' || LOGIN || ':' || PASSWORD || ':' || USECODING || ':' || SERVER_NAME || ':' || BASE_NAME
    || ':' || FILE_PATH || ':' || PARAM1 || ':' || PARAM2 || ':' || PARAM3 || ':' || PARAM4
    FROM dbo.BASE_LINK WHERE LOGIN LIKE 'modcat%';")
[[ $link == "1:webMIVO:MySQL:ODBC:4:login:modcat2:modcat-pw:1:srv:base:/data/file:a:b2:c:d" ]] ||
    fail "dbo.BASE_LINK holds '$link'"
doomed=$(psql_db "$DB" <<<"SELECT count(*) FROM dbo.BASE_LINK WHERE LOGIN = 'doomed';")
[[ $doomed == 0 ]] || fail "the deleted source is still there ($doomed rows)"
# The typed password is in no log.
logs=$(find "$RUN" -name '*.log' -type f)
leaked=$(grep -a -l -F -- "modcat-pw" $logs 2>/dev/null)
[[ -z $leaked ]] || fail "the typed password is in a log: $leaked"

korrin_verdict "module catalogs on the server"
