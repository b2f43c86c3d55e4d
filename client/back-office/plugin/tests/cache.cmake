# The catalog cache on the real server: hestor on a database of the
# throwaway cluster with a seeded class and market, the KorrinCacheServer
# tests against it, counting at the server (its event log) the GetTable
# requests the cache sent.
add_test(NAME korrin_cache_server
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/cache_server_test.sh ${HESTOR_BIN_DIR}
            $<TARGET_FILE:korrin_tests>)
set_tests_properties(korrin_cache_server PROPERTIES LABELS db TIMEOUT 300 ${korrin_server_props})
