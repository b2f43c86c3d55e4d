# The user card's key editors on the real server: hestor on a database of the
# throwaway cluster with user 42 and the server's OpenSSL certificate
# provider, the KeyEditorsUserServer test of the plug-in's test program, then
# the key tables read back.
add_test(NAME korrin_keyed_server
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/keyed_server_test.sh ${HESTOR_BIN_DIR}
            $<TARGET_FILE:korrin_tests>)
set_tests_properties(korrin_keyed_server PROPERTIES LABELS db TIMEOUT 300 ${korrin_server_props})
