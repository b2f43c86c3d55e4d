# The rights imports on the real server: hestor on a database of the
# throwaway cluster seeded with a user and a class for the client codes and
# two news agencies, and with organisations for the connection limits; the
# RightsImportServer and ConnLimitsServer tests of the plug-in's test
# program, then the tables read back.
add_test(NAME korrin_import_server
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/import_server_test.sh ${HESTOR_BIN_DIR}
            $<TARGET_FILE:korrin_tests>)
set_tests_properties(korrin_import_server PROPERTIES LABELS db TIMEOUT 300 ${korrin_server_props})
