# The trade-roles and active-users catalogs on the real server: hestor on a
# database of the throwaway cluster with seeded trade roles, their rights
# and a second user; the trade-roles phase, then two clients at once for the
# active users, with PostgreSQL checked afterwards.
add_test(NAME korrin_rolescat_server
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/rolescat_server_test.sh ${HESTOR_BIN_DIR}
            $<TARGET_FILE:korrin_tests>)
set_tests_properties(korrin_rolescat_server PROPERTIES LABELS db TIMEOUT 300 ${korrin_server_props})
