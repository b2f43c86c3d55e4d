#!/usr/bin/env bash
# The reply router against the real server: a database of the throwaway
# cluster (hestor_db fixture), a run folder laid out by setup-run.sh, a
# second administrator beside the first, a trade role of a role group, a
# news agency and a Verba key of the first administrator, hestor started
# from it, and the RoutingServer tests of the plug-in's test program as two
# clients at once: the first watches with open catalogs until the second's
# changes reach it; then the requests the server refuses.
#
#   routing_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
korrin_begin korrin-routing "$@"

second_id=4001
grouped_role=4043
korrin_password second_password "$WORK/second-password"

# Both administrators edit firms (128), organisations (129), news agencies
# (130), Verba keys (105) and trade roles (219) through one role.
korrin_seed <<SQL
INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (3101, 'routing editors', 0);
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE)
VALUES (3101, 1, 1), (3101, 105, 3), (3101, 128, 3), (3101, 129, 3), (3101, 130, 3), (3101, 219, 3);
$(korrin_logon_sql $second_id "$admin_org" Second Administrator second "$second_password")
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (3101, $admin_id), (3101, $second_id);
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME)
SELECT $grouped_role, ORG_ID, 'Grouped', '', 'Role' FROM dbo.PERSON WHERE PERSON_ID = $second_id;
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR) VALUES ($grouped_role, $grouped_role, '', 'n', 1);
INSERT INTO dbo.USER_TRADEROLEGROUPS (GROUP_ID, ROLE_ID) VALUES (80, $grouped_role);
INSERT INTO dbo.NEWS_AGENCY (NEWS_AGENCY_CODE, NEWS_AGENCY_NAME) VALUES ('RT', 'Routing news');
INSERT INTO dbo.VERBA_KEY (USER_ID, VERBA_KEY_ID, DISABLED) VALUES ($admin_id, 'RTKEY', 'n');
SQL

korrin_start

SYNC=$WORK/sync
mkdir -p "$SYNC"
run_phase() {
    local phase=$1 login=$2 password_file=$3
    VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=$login \
        VELCORE_SERVER_PASSWORD_FILE=$password_file ROUTING_SERVER_PHASE=$phase ROUTING_SYNC=$SYNC \
        ROUTING_ADMIN_ID=$admin_id ROUTING_GROUPED_ROLE=$grouped_role \
        "$TESTS" --gtest_filter='RoutingServer.*' 2>&1
}

# The first client opens its catalogs and waits; the second changes the
# tables once the first is ready.
run_phase watch administrator "$RUN/admin/password" > "$WORK/watch.out" &
watch_pid=$!
if wait_ready "$SYNC/ready" "$watch_pid"; then
    out=$(run_phase insert second "$WORK/second-password")
    check_client inserting $? "$out"
    inserted=$(sed -n 's/^new organisation id \([0-9]*\)$/\1/p' <<<"$out" | head -1)
else
    fail "the watching client never got ready: $(cat "$WORK/watch.out")"
    inserted=""
fi
wait "$watch_pid"
status=$?
watch_out=$(cat "$WORK/watch.out")
check_client watching $status "$watch_out"
seen=$(sed -n 's/^organisation change key \([0-9]*\)$/\1/p' <<<"$watch_out" | sort -u)
[[ -n $inserted && $seen == "$inserted" ]] ||
    fail "the watched change names organisation '$seen', the second client inserted '$inserted'"
stored=$(psql_db "$DB" <<<"SELECT ORG_NAME FROM dbo.ORGANIZATION WHERE ORG_ID = ${inserted:-0};")
[[ $stored == "Routing watch org" ]] || fail "the stored organisation is '$stored'"
echo "firm changes pushed: $(sed -n 's/^firm changes \([0-9]*\)$/\1/p' <<<"$watch_out")"

out=$(run_phase errors administrator "$RUN/admin/password")
status=$?
((status == 0)) || fail "the refused requests failed: $out"
[[ $out == *"[  PASSED  ] 1 test."* ]] || fail "the refused requests did not run their test: $out"
kept=$(psql_db "$DB" <<<"SELECT DISABLED || ':' || (SELECT NEWS_AGENCY_NAME FROM dbo.NEWS_AGENCY WHERE
    NEWS_AGENCY_CODE = 'RT') FROM dbo.USERS WHERE USER_ID = $grouped_role;")
[[ $kept == "n:Routing news" ]] || fail "a refused request changed the database: '$kept'"

korrin_verdict "reply routing on the server"
