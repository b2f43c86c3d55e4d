#!/usr/bin/env bash
# The transactions report against the real server: a database of the
# throwaway cluster (hestor_db fixture) with one trade session and the
# classes A, B, C and O'K, each with a transaction type of its own, and
# transactions of the administrator in all four; hestor started from a run
# folder laid out by setup-run.sh; the TransReportServer tests of the
# plug-in's test program ask for the report on A and B through dialog 193,
# once as the workbook and once as a text file.
#
#   trans_report_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
korrin_begin korrin-transrep "$@"

korrin_seed <<SQL
INSERT INTO dbo.SECURITY_CLASS (SECURITY_CLASS_ID, SECURITY_CLASS_CODE, INFO, INFO_ENG, CURTAG, FLAGS, DISABLED,
    TYPE, SUBTYPE, BEHAVIOR, SPECIAL_BEHAVIOR) VALUES
    (8991, 'A', 'Shares', 'Shares', 'SUR', 0, 'n', 1, 0, 0, 0),
    (8992, 'B', 'Bonds', 'Bonds', 'SUR', 0, 'n', 1, 0, 0, 0),
    (8993, 'C', 'Futures', 'Futures', 'SUR', 0, 'n', 1, 0, 0, 0),
    (8994, 'O''K', 'Quoted', 'Quoted', 'SUR', 0, 'n', 1, 0, 0, 0);
INSERT INTO dbo.Sessions (SessionId, TradeDate) VALUES (1, '2026-01-20');
-- Transaction type n belongs to the n-th class.
INSERT INTO dbo.TRANS_DESC (TRANS_ID, sessionid, CLASS_ID, FIELDS_NUM, FLAGS, TRANS_DESCRIPTION_ENG, TRANS_INFO,
    TRANS_INFO_EX) VALUES (1, 1, 8991, 1, 4, 'Order in A', 0, 0), (2, 1, 8992, 1, 4, 'Order in B', 0, 0),
    (3, 1, 8993, 1, 4, 'Order in C', 0, 0), (4, 1, 8994, 1, 4, 'Order in O''K', 0, 0);
INSERT INTO dbo.TRANS_FIELD_DESC (TRANS_ID, sessionid, CLASS_ID, FIELD_NO, FIELD_NAME, FIELD_DESC_ENG, FIELD_SIZE,
    FIELD_TYPE, FLAGS, ENUM_COUNT) VALUES (1, 1, 8991, 0, 'SECCODE', 'Security', 4, 0, 1, 0),
    (2, 1, 8992, 0, 'SECCODE', 'Security', 4, 0, 1, 0), (3, 1, 8993, 0, 'SECCODE', 'Security', 4, 0, 1, 0),
    (4, 1, 8994, 0, 'SECCODE', 'Security', 4, 0, 1, 0);
-- 5006 is of class A but a day after the period.
INSERT INTO dbo.TRANS (TRANS_ID, USER_ID, TRANS_TYPE, SESSION_ID, TRANS_STATUS, SERVER_TIME, TRANS_DATA, SCALE) VALUES
    (5001, $admin_id, 1, 1, 'o', '2026-01-20 10:00:00', 'AAAA', 2),
    (5002, $admin_id, 1, 1, 'o', '2026-01-20 11:00:00', 'AAAB', 2),
    (5003, $admin_id, 2, 1, 'o', '2026-01-20 12:00:00', 'BBBB', 2),
    (5004, $admin_id, 3, 1, 'o', '2026-01-20 13:00:00', 'CCCC', 2),
    (5005, $admin_id, 3, 1, 'r', '2026-01-20 14:00:00', 'CCCD', 2),
    (5006, $admin_id, 1, 1, 'o', '2026-01-21 10:00:00', 'AAAC', 2),
    (5007, $admin_id, 4, 1, 'o', '2026-01-20 15:00:00', 'OKOK', 2);
-- The administrator may read the transactions report (117) through a role.
$(korrin_role_sql 3304 'transaction readers' 1:1 117:1)
SQL

korrin_start

out=$(VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=administrator \
    VELCORE_SERVER_PASSWORD_FILE=$RUN/admin/password TRANSREP_SERVER_PHASE=all TRANSREP_ADMIN_ID=$admin_id \
    "$TESTS" --gtest_filter='TransReportServer.*' 2>&1)
status=$?
echo "$out"
((status == 0)) || fail "the transactions report tests failed (output above); the server's log:
$(grep -a -i 'error\|fail\|trans' "$RUN/prog/hestor.log" | tail -20)"
[[ $out != *"[  SKIPPED ]"* ]] || fail "transactions report tests were skipped (output above)"
for name in TheWorkbookHoldsOnlyTheChosenClasses TheXmlFileIsTheReceivedReportOfTheChosenClasses \
    TheTextFileHasOneLinePerTransactionOfTheChosenClasses AClassCodeWithAnApostropheListsItsTransactions; do
    [[ $out == *"[       OK ] TransReportServer.$name "* ]] || fail "TransReportServer.$name did not pass"
done

korrin_verdict "transactions report on the server"
