#!/usr/bin/env bash
# The user selection dialog against the real server: a database of the
# throwaway cluster (hestor_db fixture) with 30 users beside the
# administrator, a few of them named with "iva", hestor started from a run
# folder laid out by setup-run.sh with PageSize 10 (the option holds
# below the users-count threshold, which the 31 users pass), and the
# SelectUsersServer test of the plug-in's test program, which counts the
# server's logged GetTable requests and holds the server (SIGSTOP) to see a
# page request refused while a search runs.
#
#   lists_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
korrin_begin korrin-lists "$@"

# Users 5001-5030 in the administrator's organisation; four of them carry
# "iva" in a name, in any case and place.
rows=""
for i in $(seq 1 30); do
    id=$((5000 + i))
    case $i in
    3) first=Ivan last=Petrov ;;
    8) first=Olga last=Sivakova ;;
    17) first=Oleg last=IVASHIN ;;
    25) first=Anna last=Smith; middle=Ivanovna ;;
    *) first=User$i last=Person$i ;;
    esac
    rows+="${rows:+,}($id, '$first', '${middle:-}', '$last')"
    middle=""
done
psql_db "$DB" <<SQL >/dev/null || { echo "FAIL: cannot seed the users"; exit 1; }
INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME)
SELECT v.id, $admin_org, v.first, v.middle, v.last
FROM (VALUES $rows) AS v(id, first, middle, last);
INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR)
SELECT PERSON_ID, PERSON_ID, '', 'n', 0 FROM dbo.PERSON WHERE PERSON_ID BETWEEN 5001 AND 5030;
SQL

# What the server lists: every active user in identifier order, and those
# with "iva" in a name.
all_ids=$(psql_db "$DB" <<<"SELECT string_agg(USER_ID::text, ',' ORDER BY USER_ID) FROM dbo.USERS
    WHERE DISABLED = 'n' AND (BEHAVIOR = 0 OR BEHAVIOR IS NULL);")
iva_ids=$(psql_db "$DB" <<<"SELECT string_agg(U.USER_ID::text, ',' ORDER BY U.USER_ID) FROM dbo.USERS U
    JOIN dbo.PERSON P ON P.PERSON_ID = U.PERSON_ID WHERE U.DISABLED = 'n' AND (U.BEHAVIOR = 0 OR U.BEHAVIOR IS NULL)
    AND (P.PERSON_FIRST_NAME ILIKE '%iva%' OR P.PERSON_MIDDLE_NAME ILIKE '%iva%' OR P.PERSON_LAST_NAME ILIKE '%iva%');")
[[ $iva_ids == "5003,5008,5017,5025" ]] || fail "the seeded matches are '$iva_ids'"

korrin_user_paging 10 20

korrin_start

out=$(VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=administrator \
    VELCORE_SERVER_PASSWORD_FILE=$RUN/admin/password LISTS_SERVER_PHASE=select LISTS_SERVER_PID=$SERVER_PID \
    LISTS_HESTOR_LOG=$RUN/prog/hestor.log LISTS_ALL_IDS=$all_ids LISTS_IVA_IDS=$iva_ids \
    "$TESTS" --gtest_filter='SelectUsersServer.*' 2>&1)
status=$?
# A test that failed while the server was held must not leave it held.
kill -CONT "$SERVER_PID" 2>/dev/null
((status == 0)) || fail "the selection test failed: $out
$(grep -a -i 'error\|fail' "$RUN/prog/hestor.log" | tail -20)"
[[ $out == *"[  PASSED  ] 1 test."* && $out != *"SKIPPED"* ]] || fail "the selection test did not run: $out"

korrin_verdict "user selection on the server"
