# The reports on the real server: hestor on a database of the throwaway
# cluster with two seeded messages, the ReportsServer tests of the
# plug-in's test program (messages report to its numbered workbook, an
# empty period, a report whose right is withdrawn meanwhile).
add_test(NAME korrin_reports_server
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/reports_server_test.sh ${HESTOR_BIN_DIR}
            $<TARGET_FILE:korrin_tests>)
set_tests_properties(korrin_reports_server PROPERTIES LABELS db TIMEOUT 300 ${korrin_server_props})
