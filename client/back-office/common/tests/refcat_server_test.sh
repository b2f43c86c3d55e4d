#!/usr/bin/env bash
# The reference catalogs against the real server: a database of the
# throwaway cluster (hestor_db fixture) with a source class whose users'
# rights are to be copied, hestor started from a run folder laid out by
# setup-run.sh, and the RefCatServer tests of the plug-in's test program,
# one phase at a time, with the tables checked in PostgreSQL after each; at
# the end two at once, as two clients of two administrators.
#
#   refcat_server_test.sh BIN_DIR TEST_PROGRAM [GROUP]
#
# GROUP (limits, classes, vendles, references or markets) runs the phases of
# one catalog only, on a server and database of its own, so that the groups
# run side by side; without it every group runs, one after another.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
korrin_group "${3:-}" limits classes vendles references markets
korrin_begin korrin-refcat "$1" "$2"

psql_db "$DB" <<SQL >/dev/null || { echo "FAIL: cannot seed the source class"; exit 1; }
INSERT INTO dbo.SECURITY_CLASS (SECURITY_CLASS_ID, SECURITY_CLASS_CODE, INFO, INFO_ENG, CURTAG, FLAGS, DISABLED,
    TYPE, SUBTYPE, BEHAVIOR, SPECIAL_BEHAVIOR) VALUES (12, 'SRC', 'Source', 'Source', 'SUR', 0, 'n', 1, 0, 0, 0);
INSERT INTO dbo.USER_SECC_PERM (USER_ID, SECURITY_CLASS_ID, MODE) VALUES (7001, 12, 'BS'), (7002, 12, 'B');
-- The class group G1 whose only used class is ONLY; OFF is disabled.
INSERT INTO dbo.SECURITY_CLASS (SECURITY_CLASS_ID, SECURITY_CLASS_CODE, INFO, INFO_ENG, CURTAG, FLAGS, DISABLED,
    TYPE, SUBTYPE, BEHAVIOR, SPECIAL_BEHAVIOR) VALUES
    (31, 'ONLY', 'Only', 'Only', 'SUR', 0, 'n', 1, 0, 0, 0), (32, 'OFF', 'Off', 'Off', 'SUR', 0, 'y', 1, 0, 0, 0);
INSERT INTO dbo.CALENDAR_GROUP_CLASSES (GroupClassesId, GroupClassesName) VALUES (61, 'G1');
INSERT INTO dbo.CALENDAR_GROUP_CLASSES_MEMBERS (GroupClassesId, ClassId) VALUES (61, 31), (61, 32);
-- An administrator of access servers whose servers the save replaces.
INSERT INTO dbo.VENDLE_ADMIN (VENDLE_ID, ADMIN_ID, PERMS) VALUES (9, 4040, 1);
SQL

# A role of the administrator's that may edit the classes (128) and the
# access servers' connection limits (133).
psql_db "$DB" <<SQL >/dev/null || { echo "FAIL: cannot grant the catalog rights"; exit 1; }
$(korrin_role_sql 3002 'reference editors' 1:3 103:3 128:3 129:3 130:3 133:3 221:3)
SQL

korrin_start

SYNC=$WORK/sync
mkdir -p "$SYNC"
# run_phase PHASE TEST [LOGIN PASSWORD_FILE]: the administrator unless named.
# The program runs only the phase's test, since each test of the fixture
# connects to the server before it sees the phase is not its own.
run_phase() {
    local login=${3:-administrator} password_file=${4:-$RUN/admin/password}
    VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=$login \
        VELCORE_SERVER_PASSWORD_FILE=$password_file REFCAT_SERVER_PHASE=$1 REFCAT_SYNC=$SYNC \
        "$TESTS" --gtest_filter="RefCatServer.$2" 2>&1
}

# phase PHASE TEST
phase() {
    local name=$1
    out=$(run_phase "$name" "$2")
    status=$?
    ((status == 0)) || { fail "phase $name failed: $out
$(grep -a -i 'error\|fail' "$RUN/prog/hestor.log" | tail -20)"; return 1; }
    [[ $out == *"[  PASSED  ] 1 test."* ]] || { fail "phase $name did not run its test: $out"; return 1; }
}

group_limits() {
    phase limit-insert ConnectionLimits
    limit=$(psql_db "$DB" <<<"SELECT MAX_CONNECTION FROM dbo.VENDLE_CONNECTION WHERE USER_ID = 15;")
    [[ $limit == 3 ]] || fail "the inserted limit of server 15 is '$limit', not 3"
    phase limit-update ConnectionLimits
    limit=$(psql_db "$DB" <<<"SELECT MAX_CONNECTION FROM dbo.VENDLE_CONNECTION WHERE USER_ID = 15;")
    [[ $limit == 5 ]] || fail "the changed limit of server 15 is '$limit', not 5"
    phase limit-delete ConnectionLimits
    rows=$(psql_db "$DB" <<<"SELECT count(*) FROM dbo.VENDLE_CONNECTION WHERE USER_ID = 15;")
    [[ $rows == 0 ]] || fail "the deleted limit of server 15 is still there ($rows rows)"
}

# Without the copy privilege the server refuses the copy and stores no
# class.
group_classes() {
    phase class-copy-refused ClassCreatedFromASourceClass
    stored=$(psql_db "$DB" <<<"SELECT count(*) FROM dbo.SECURITY_CLASS WHERE SECURITY_CLASS_CODE = 'DST';")
    [[ $stored == 0 ]] || fail "a class was stored although its rights copy was refused ($stored)"
    # The privilege: the source class in the role's scope and the users' edit
    # right (101).
    psql_db "$DB" <<SQL >/dev/null || fail "cannot grant the copy privilege"
INSERT INTO dbo.ROLE_CLASSES (ROLE_ID, SECURITY_CLASS_ID) VALUES (3002, 12);
INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (3002, 101, 3);
SQL
    phase class-copy ClassCreatedFromASourceClass
    copied=$(psql_db "$DB" <<<"SELECT string_agg(P.USER_ID || ':' || P.MODE, ',' ORDER BY P.USER_ID)
        FROM dbo.USER_SECC_PERM P JOIN dbo.SECURITY_CLASS C ON C.SECURITY_CLASS_ID = P.SECURITY_CLASS_ID
        WHERE C.SECURITY_CLASS_CODE = 'DST';")
    [[ $copied == "7001:BS,7002:B" ]] || fail "the users' rights of class 12 were not copied: '$copied'"

    # Disabling ONLY: the question, then the class is saved and G1 deleted.
    phase class-disable DisablingTheOnlyUsedClassOfAGroup
    disabled=$(psql_db "$DB" <<<"SELECT DISABLED FROM dbo.SECURITY_CLASS WHERE SECURITY_CLASS_ID = 31;")
    [[ $disabled == y ]] || fail "the class was not saved disabled: '$disabled'"
    groups=$(psql_db "$DB" <<<"SELECT count(*) FROM dbo.CALENDAR_GROUP_CLASSES WHERE GroupClassesId = 61;")
    [[ $groups == 0 ]] || fail "the group G1 is still there"
}

# Server management: one ReplaceTable leaves exactly the saved servers.
group_vendles() {
    phase vendle-replace ServerManagementReplacesTheServers
    servers=$(psql_db "$DB" <<<"SELECT string_agg(VENDLE_ID || ':' || PERMS, ',' ORDER BY VENDLE_ID)
        FROM dbo.VENDLE_ADMIN WHERE ADMIN_ID = 4040;")
    [[ $servers == "3:2,7:1" ]] || fail "the administrator's servers are '$servers', not 3:2,7:1"
}

# Markets, organisations, persons and news agencies stored under the
# server's identifiers (and the news under their codes).
group_references() {
    phase reference-inserts ReferenceInsertsTakeTheServersKeys
    news=$(psql_db "$DB" <<<"SELECT string_agg(NEWS_AGENCY_CODE || ':' || NEWS_AGENCY_NAME, ',' ORDER BY NEWS_AGENCY_CODE)
        FROM dbo.NEWS_AGENCY WHERE lower(NEWS_AGENCY_CODE) = 'ab';")
    [[ $news == "AB:Renamed,ab:Small" ]] || fail "the news agencies are '$news'"
}

# A market with one class and a class of another market; an organisation
# no person belongs to; a second administrator in the editors' role.
group_markets() {
    second_id=4001
    korrin_password second_password "$WORK/second-password"
    psql_db "$DB" <<SQL >/dev/null || fail "cannot seed the markets and the second client"
INSERT INTO dbo.MARKET (MARKET_ID, MARKET_NAME, DEF_FIRM_ID) VALUES (41, 'Old market', 'MB'), (42, 'Other market', 'OB');
INSERT INTO dbo.SECURITY_CLASS (SECURITY_CLASS_ID, SECURITY_CLASS_CODE, INFO, INFO_ENG, CURTAG, FLAGS, DISABLED,
    TYPE, SUBTYPE, BEHAVIOR, SPECIAL_BEHAVIOR) VALUES
    (33, 'MKT', 'Market', 'Market', 'SUR', 0, 'n', 1, 0, 0, 0), (34, 'OTH', 'Other', 'Other', 'SUR', 0, 'n', 1, 0, 0, 0);
INSERT INTO dbo.MARKET_SECURITY_CLASS (MARKET_ID, SECURITY_CLASS_ID) VALUES (41, 33), (42, 34);
INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME, ORG_JUR_ADDR, ORG_EL_ADDR)
VALUES (51, 90, 'Shown org', '', '');
$(korrin_logon_sql $second_id "$admin_org" Second Administrator second "$second_password")
INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (3002, $second_id);
SQL

    # Renaming a market renames it in the classes the same client holds.
    phase market-rename MarketRenameReachesTheHeldClasses
    market=$(psql_db "$DB" <<<"SELECT MARKET_NAME FROM dbo.MARKET WHERE MARKET_ID = 41;")
    [[ $market == "Renamed market" ]] || fail "the renamed market is '$market'"

    # Two clients: the first shows the organisation and holds the classes; the
    # second, once the first is ready, renames the market and deletes the
    # organisation.
    run_phase watch-elsewhere OrganisationDeletedByAnotherClientEmptiesThePanel > "$WORK/watch.out" &
    watch_pid=$!
    if wait_ready "$SYNC/ready" "$watch_pid"; then
        out=$(run_phase change-elsewhere TheSecondClientRenamesAndDeletes second "$WORK/second-password")
        check_client changing $? "$out"
    else
        fail "the watching client never got ready: $(cat "$WORK/watch.out")"
    fi
    wait "$watch_pid"
    status=$?
    watch_out=$(cat "$WORK/watch.out")
    check_client watching $status "$watch_out"
    echo "market changes pushed to the other client: $(sed -n 's/^market changes \([0-9]*\)$/\1/p' <<<"$watch_out")"
    orgs=$(psql_db "$DB" <<<"SELECT count(*) FROM dbo.ORGANIZATION WHERE ORG_ID = 51;")
    [[ $orgs == 0 ]] || fail "the deleted organisation is still there ($orgs rows)"
    market=$(psql_db "$DB" <<<"SELECT MARKET_NAME FROM dbo.MARKET WHERE MARKET_ID = 41;")
    [[ $market == "Elsewhere market" ]] || fail "the market renamed by the second client is '$market'"
}

for group in ${GROUP:-limits classes vendles references markets}; do
    "group_$group"
done

korrin_verdict "reference catalogs on the server"
