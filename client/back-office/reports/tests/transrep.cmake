# The transactions report on the real server: hestor on a database of the
# throwaway cluster with transactions of three classes, the
# TransReportServer tests of the plug-in's test program choosing two of them
# in the report's dialog.
add_test(NAME korrin_transrep_server
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/trans_report_server_test.sh ${HESTOR_BIN_DIR}
            $<TARGET_FILE:korrin_tests>)
set_tests_properties(korrin_transrep_server PROPERTIES LABELS db TIMEOUT 300 ${korrin_server_props})
