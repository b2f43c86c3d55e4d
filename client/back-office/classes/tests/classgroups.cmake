# The class groups, the calendars and the security class's calendar links on
# the real server: hestor on a database of the throwaway cluster with seeded
# classes, groups, calendars and links, the ClassGroupsServer tests of the
# plug-in's test program, then what they saved read back from PostgreSQL.
add_test(NAME korrin_classgroups_server
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/classgroups_server_test.sh ${HESTOR_BIN_DIR}
            $<TARGET_FILE:korrin_tests>)
set_tests_properties(korrin_classgroups_server PROPERTIES LABELS db TIMEOUT 300 ${korrin_server_props})
