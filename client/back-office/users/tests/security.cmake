# The user card's Security page on the real server: hestor on a database of
# the throwaway cluster with user 42 and its keys, the SecurityPageServer
# test of the plug-in's test program, then the tables read back.
add_test(NAME korrin_security_server
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/security_server_test.sh ${HESTOR_BIN_DIR}
            $<TARGET_FILE:korrin_tests>)
set_tests_properties(korrin_security_server PROPERTIES LABELS db TIMEOUT 300 ${korrin_server_props})
