# The certificate store window and the two-factor providers tool on the real
# server: hestor on a database of the throwaway cluster with the server
# tests' stand-in certificate provider, an editing and a reading
# administrator's runs of the tests, then the store file and the platforms'
# table checked.
add_test(NAME korrin_keys_server
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/keys_server_test.sh ${HESTOR_BIN_DIR}
            $<TARGET_FILE:korrin_tests>)
set_tests_properties(korrin_keys_server PROPERTIES LABELS db TIMEOUT 300 ${korrin_server_props})
