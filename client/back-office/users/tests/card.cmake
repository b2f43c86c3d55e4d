# The user card on the real server: hestor on a database of the throwaway
# cluster with user 42 and a row in each of its sub-tables, the
# UserCardServer tests of the plug-in's test program, then the tables read
# back. Each of the two is a test of its own, on a server and database of its
# own, so that they run side by side.
foreach(group card select-import)
    add_test(NAME korrin_card_server_${group}
        COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/card_server_test.sh ${HESTOR_BIN_DIR}
                $<TARGET_FILE:korrin_tests> ${group})
    set_tests_properties(korrin_card_server_${group} PROPERTIES LABELS db TIMEOUT 300 ${korrin_server_props})
endforeach()
