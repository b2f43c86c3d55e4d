# The users catalog on the real server: hestor on a database of the
# throwaway cluster seeded to 250 users (the server's page is 100 users),
# the UsersCatalogServer tests of the plug-in's test program, then the
# deleted user's row in PostgreSQL.
add_test(NAME korrin_usercat_server
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/usercat_server_test.sh ${HESTOR_BIN_DIR}
            $<TARGET_FILE:korrin_tests>)
set_tests_properties(korrin_usercat_server PROPERTIES LABELS db TIMEOUT 300 ${korrin_server_props})
