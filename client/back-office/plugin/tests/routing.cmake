# The reply router against the real server: two clients of the test program
# through the connection library, and the requests the server refuses.
add_test(NAME korrin_routing_server
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/routing_server_test.sh ${HESTOR_BIN_DIR} $<TARGET_FILE:korrin_tests>)
set_tests_properties(korrin_routing_server PROPERTIES LABELS db TIMEOUT 300 ${korrin_server_props})
