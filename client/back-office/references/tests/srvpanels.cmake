# The server management, sending-messages and data source panels on the real
# server: hestor on a database of the throwaway cluster, the SrvPanels*Server
# tests run one phase at a time, with PostgreSQL checked between the phases.
add_test(NAME korrin_srvpanels_server
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/srvpanels_server_test.sh ${HESTOR_BIN_DIR}
            $<TARGET_FILE:korrin_tests>)
set_tests_properties(korrin_srvpanels_server PROPERTIES LABELS db TIMEOUT 300 ${korrin_server_props})
