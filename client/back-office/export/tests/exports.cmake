# The client-code and news-rights exports on the real server: hestor on a
# database of the throwaway cluster seeded with client codes and rights on
# news agencies, the ExportServer tests of the plug-in's test program, their
# files compared with what PostgreSQL holds.
add_test(NAME korrin_exports_server
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/exports_server_test.sh ${HESTOR_BIN_DIR}
            $<TARGET_FILE:korrin_tests>)
set_tests_properties(korrin_exports_server PROPERTIES LABELS db TIMEOUT 300 ${korrin_server_props})
