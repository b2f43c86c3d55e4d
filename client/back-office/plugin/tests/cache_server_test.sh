#!/usr/bin/env bash
# The catalog cache against the real server: a database of the throwaway
# cluster (hestor_db fixture) with one market and the class "ABC" in it,
# hestor started from a run folder laid out by setup-run.sh, and the
# KorrinCacheServer tests of the plug-in's test program, which count the
# GetTable requests in the server's event log (every request is logged as
# "New Request" with its function and table at the default debug level).
#
#   cache_server_test.sh BIN_DIR TEST_PROGRAM
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/server-steps.sh"
korrin_begin korrin-cache "$@"

psql_db "$DB" <<SQL >/dev/null || { echo "FAIL: cannot seed the class and the market"; exit 1; }
INSERT INTO dbo.MARKET (MARKET_ID, MARKET_NAME, DEF_FIRM_ID) VALUES (900, 'Cache market', '');
INSERT INTO dbo.SECURITY_CLASS (SECURITY_CLASS_ID, SECURITY_CLASS_CODE, INFO, INFO_ENG, CURTAG, FLAGS, DISABLED,
    TYPE, SUBTYPE, BEHAVIOR, SPECIAL_BEHAVIOR) VALUES (900, 'ABC', 'Class ABC', 'Class ABC', 'SUR', 0, 'n', 1, 0, 0, 0);
INSERT INTO dbo.MARKET_SECURITY_CLASS (MARKET_ID, SECURITY_CLASS_ID) VALUES (900, 900);
SQL

korrin_start

out=$(VELCORE_SERVER_PORT=$PORT VELCORE_SERVER_SETTINGS=$RUN/client.ini VELCORE_SERVER_LOGIN=administrator \
    VELCORE_SERVER_PASSWORD_FILE=$RUN/admin/password KORRIN_CACHE_PHASE=open KORRIN_ADMIN_ID=$admin_id \
    KORRIN_HESTOR_LOG=$RUN/prog/hestor.log "$TESTS" --gtest_filter='KorrinCacheServer.*' 2>&1)
status=$?
((status == 0)) || fail "the cache tests failed: $out
$(grep -a -i 'error\|fail' "$RUN/prog/hestor.log" | tail -20)"
[[ $out == *"[  PASSED  ]"* && $out != *"SKIPPED"* ]] || fail "the cache tests did not all run: $out"
grep -a -E '^\[ +(OK|PASSED) ' <<<"$out"

korrin_verdict "catalog cache on the server"
