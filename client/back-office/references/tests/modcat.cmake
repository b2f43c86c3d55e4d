# The module, sending-messages and data sources catalogs on the real server:
# hestor on a database of the throwaway cluster with seeded modules, message
# pairs and rights, the ModuleCatalogsServer tests of the plug-in's test
# program, then the tables they changed in PostgreSQL.
add_test(NAME korrin_modcat_server
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/modcat_server_test.sh ${HESTOR_BIN_DIR}
            $<TARGET_FILE:korrin_tests>)
set_tests_properties(korrin_modcat_server PROPERTIES LABELS db TIMEOUT 300 ${korrin_server_props})
