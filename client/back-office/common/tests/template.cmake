# The catalog template against the real server: the firms of the port read,
# added to and removed from through a template catalog over the connection
# library.
add_test(NAME korrin_template_server
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/template_server_test.sh ${HESTOR_BIN_DIR} $<TARGET_FILE:korrin_tests>)
set_tests_properties(korrin_template_server PROPERTIES LABELS db TIMEOUT 300 ${korrin_server_props})
