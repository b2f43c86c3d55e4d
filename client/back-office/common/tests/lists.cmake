# The user selection dialog on the real server: hestor on a database of the
# throwaway cluster with 30 seeded users and the option PageSize 10, the
# SelectUsersServer test against it.
add_test(NAME korrin_lists_server
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/lists_server_test.sh ${HESTOR_BIN_DIR}
            $<TARGET_FILE:korrin_tests>)
set_tests_properties(korrin_lists_server PROPERTIES LABELS db TIMEOUT 300 ${korrin_server_props})
