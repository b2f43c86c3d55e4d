# The authority updater and the market-client authorities on the real server:
# hestor on a database of the throwaway cluster, the KorrinAuthorityServer
# tests against it, then the rows they left in PostgreSQL.
add_test(NAME korrin_authority_server
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/authority_server_test.sh ${HESTOR_BIN_DIR}
            $<TARGET_FILE:korrin_tests>)
set_tests_properties(korrin_authority_server PROPERTIES LABELS db TIMEOUT 300 ${korrin_server_props})
