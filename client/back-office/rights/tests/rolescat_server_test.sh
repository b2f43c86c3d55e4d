#!/usr/bin/env bash
# The trade-roles and active-users catalogs against the real server: a
# database of the throwaway cluster (hestor_db fixture), a run folder laid
# out by setup-run.sh, hestor started from it, then
#  - the TradeRolesServer test of the plug-in's test program as the
#    administrator, over the trade roles seeded below; afterwards role 17 is
#    disabled (a deleted role) and role 40 (of a role group) is kept;
#  - two clients at once: user 1002 "Petrov Ivan Ilyich" logs on and holds
#    the connection, the administrator watches the active users, filters
#    them and disconnects him; the second client then sees its connection
#    end.
#
#   rolescat_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
korrin_begin korrin-rolescat "$@"

second_id=1002
korrin_password second_password "$WORK/second-password"

# The administrator edits users, active users and trade roles through a
# role; the second user holds a role of his own. The trade roles are user
# records of behaviour 1 named by their person's last name.
korrin_seed <<SQL
INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (3310, 'rolescat editors', 0), (3311, 'viewers', 0);
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (3310, 1, 1), (3310, 101, 3), (3310, 218, 3),
    (3310, 219, 3), (3311, 1, 1);
INSERT INTO dbo.ROLE_CLASSES (ROLE_ID, SECURITY_CLASS_ID) VALUES (3310, -1);
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME, DISABLED)
SELECT v.id, p.ORG_ID, v.first, v.middle, v.last, 'n'
FROM (VALUES ($second_id, 'Ivan', 'Ilyich', 'Petrov'), (601, 'Grouped', '', 'User'),
             (21, '', '', 'Broker'), (22, '', '', 'Broker1'), (23, '', '', 'Broker2'), (24, '', '', 'Broker5'),
             (17, '', '', 'Dealers'), (12, '', '', 'Twelve'), (120, '', '', 'Night'), (31, '', '', '12'),
             (5, '', '', 'Five'), (50, '', '', 'Fifty'), (40, '', '', 'Grouped'))
     AS v(id, first, middle, last),
     dbo.PERSON AS p
WHERE p.PERSON_ID = (SELECT PERSON_ID FROM dbo.USERS WHERE USER_ID = $admin_id);
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR) VALUES ($second_id, $second_id, '', 'n', 0),
    (601, 601, '', 'n', 0), (21, 21, '', 'n', 1), (22, 22, '', 'n', 1), (23, 23, '', 'n', 1), (24, 24, '', 'n', 1),
    (17, 17, '', 'n', 1), (12, 12, '', 'n', 1), (120, 120, '', 'n', 1), (31, 31, '', 'n', 1), (5, 5, '', 'n', 1),
    (50, 50, '', 'n', 1), (40, 40, '', 'n', 1);
INSERT INTO dbo.RSA_SECURID_USER_NAME (USER_ID, KIND, RSA_USER_NAME, PASSWORD, SET_TIME)
VALUES ($second_id, 1, 'petrov', '$second_password', now());
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (3310, $admin_id), (3311, $second_id);
-- Role 40 belongs to a group; roles 12 and 5 make the group of user 601.
INSERT INTO dbo.USER_TRADEROLEGROUPS (GROUP_ID, ROLE_ID) VALUES (90, 40), (70, 12), (70, 5);
UPDATE dbo.USERS SET GROUP_ID = 70 WHERE USER_ID = 601;
INSERT INTO dbo.SECURITY_CLASS (SECURITY_CLASS_ID, SECURITY_CLASS_CODE, INFO, INFO_ENG, CURTAG, FLAGS, DISABLED,
    TYPE, SUBTYPE, BEHAVIOR, SPECIAL_BEHAVIOR) VALUES
    (4, 'CL4', 'Class 4', 'Class 4', '', 0, 'n', 1, 0, 0, 0), (6, 'CL6', 'Class 6', 'Class 6', '', 0, 'n', 1, 0, 0, 0);
-- Roles 12 and 50 hold class 4 with different firms: they conflict.
INSERT INTO dbo.USER_SECC_PERM (USER_ID, SECURITY_CLASS_ID, MODE) VALUES (12, 4, 'C'), (5, 6, 'st'), (50, 4, 'C');
INSERT INTO dbo.USER_SECC_FIRM (USER_ID, SECURITY_CLASS_ID, FIRM_ID, CLIENT_CODE) VALUES (12, 4, 'F4', ''),
    (5, 6, 'F6', ''), (50, 4, 'F9', '');
INSERT INTO dbo.USER_NA_PERM (USER_ID, NEWS_AGENCY_CODE) VALUES (12, 'AK');
SQL

korrin_start

SYNC=$WORK/sync
mkdir -p "$SYNC"
run_phase() {
    local phase=$1 login=$2 password_file=$3 filter=$4
    VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=$login \
        VELCORE_SERVER_PASSWORD_FILE=$password_file ROLESCAT_SERVER_PHASE=$phase ROLESCAT_SYNC=$SYNC \
        ROLESCAT_ADMIN_ID=$admin_id KORRIN_HESTOR_LOG=$RUN/prog/hestor.log "$TESTS" --gtest_filter="$filter" 2>&1
}

# Trade roles.
out=$(run_phase traderoles administrator "$RUN/admin/password" 'TradeRolesServer.*')
check_client "trade-roles" $? "$out"
# A deleted trade role is a disabled user record; the refused one is kept.
left=$(psql_db "$DB" <<<"SELECT string_agg(USER_ID || ':' || DISABLED, ',' ORDER BY USER_ID) FROM dbo.USERS
    WHERE USER_ID IN (17, 40);")
[[ $left == "17:y,40:n" ]] || fail "after the deletes the roles 17 and 40 are '$left', not 17:y,40:n"
grouped=$(psql_db "$DB" <<<"SELECT count(*) FROM dbo.USER_TRADEROLEGROUPS WHERE ROLE_ID = 40;")
[[ $grouped == "1" ]] || fail "the refused delete changed role 40's group: '$grouped'"

# Active users: the second client first, then the watching administrator.
run_phase second petrov "$WORK/second-password" 'ActiveUsersServerSecond.*' > "$WORK/second.out" &
second_pid=$!
if wait_ready "$SYNC/ready" "$second_pid"; then
    out=$(run_phase watch administrator "$RUN/admin/password" 'ActiveUsersServer.*')
    check_client watching $? "$out"
    [[ $out == *"disconnected $second_id"* ]] || fail "the watching client did not disconnect $second_id"
else
    fail "the second client never got ready: $(cat "$WORK/second.out")"
fi
wait "$second_pid"
status=$?
second_out=$(cat "$WORK/second.out")
check_client second $status "$second_out"
[[ $second_out == *"connection ended"* ]] || fail "the second client's connection did not end: $second_out"

korrin_verdict "trade roles and active users on the server"
