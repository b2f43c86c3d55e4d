# The firm panel on the real server: hestor on a database of the throwaway
# cluster with one firm in the port's list, the FirmsServer test of the
# plug-in's test program, then the port's list read back.
add_test(NAME korrin_editbase_server
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/editbase_server_test.sh ${HESTOR_BIN_DIR}
            $<TARGET_FILE:korrin_tests>)
set_tests_properties(korrin_editbase_server PROPERTIES LABELS db TIMEOUT 300 ${korrin_server_props})
