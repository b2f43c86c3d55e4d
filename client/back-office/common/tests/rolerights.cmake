# The trade-role panel on the real server: hestor on a database of the
# throwaway cluster with trade roles 7 and 8, the RoleRightsServer test of
# the plug-in's test program, then the rights tables read back.
add_test(NAME korrin_rolerights_server
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/rolerights_server_test.sh ${HESTOR_BIN_DIR}
            $<TARGET_FILE:korrin_tests>)
set_tests_properties(korrin_rolerights_server PROPERTIES LABELS db TIMEOUT 300 ${korrin_server_props})
