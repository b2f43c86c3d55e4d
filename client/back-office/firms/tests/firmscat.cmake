# The firms catalog on the real server: hestor on a database of the
# throwaway cluster with five firms in the port's list, the
# FirmsCatalogServer tests of the plug-in's test program in two phases (with
# and without the edit right), then the port's list and the server's log.
add_test(NAME korrin_firmscat_server
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/firmscat_server_test.sh ${HESTOR_BIN_DIR}
            $<TARGET_FILE:korrin_tests>)
set_tests_properties(korrin_firmscat_server PROPERTIES LABELS db TIMEOUT 300 ${korrin_server_props})
