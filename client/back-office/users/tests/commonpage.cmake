# The user dialog and the card's "Common rights" page on the real server:
# hestor on a database of the throwaway cluster with users 42 and 44 of
# organisation "Acme", the CommonPageServer tests of the plug-in's test
# program.
add_test(NAME korrin_commonpage_server
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/commonpage_server_test.sh ${HESTOR_BIN_DIR}
            $<TARGET_FILE:korrin_tests>)
set_tests_properties(korrin_commonpage_server PROPERTIES LABELS db TIMEOUT 300 ${korrin_server_props})
