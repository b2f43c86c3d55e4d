# The organisation, market, news-agency and person panels on the real
# server: hestor on a database of the throwaway cluster with the seeded
# references and the firms F1 and F2, the RefPanelsServer test of the
# plug-in's test program, then the saves read back from PostgreSQL.
add_test(NAME korrin_refpanels_server
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/refpanels_server_test.sh ${HESTOR_BIN_DIR}
            $<TARGET_FILE:korrin_tests>)
set_tests_properties(korrin_refpanels_server PROPERTIES LABELS db TIMEOUT 300 ${korrin_server_props})
