# The administrative roles on the real server: hestor on a database of the
# throwaway cluster, the AdminRolesServer test making a role through the
# catalog and its panel, then the four role tables checked in PostgreSQL.
add_test(NAME korrin_adminroles_server
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/adminroles_server_test.sh ${HESTOR_BIN_DIR}
            $<TARGET_FILE:korrin_tests>)
set_tests_properties(korrin_adminroles_server PROPERTIES LABELS db TIMEOUT 300 ${korrin_server_props})
