# The calendar panel on the real server: hestor on a database of the
# throwaway cluster, the CalendarPanelServer test of the plug-in's test
# program, then dbo.CALENDARS and dbo.CALENDAR_DATES read back.
add_test(NAME korrin_calpanels_server
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/calpanels_server_test.sh ${HESTOR_BIN_DIR}
            $<TARGET_FILE:korrin_tests>)
set_tests_properties(korrin_calpanels_server PROPERTIES LABELS db TIMEOUT 300 ${korrin_server_props})
