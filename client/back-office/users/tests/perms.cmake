# The rights by classes of the user card on the real server: hestor on a
# database of the throwaway cluster with user 42, two classes and a rights
# template file, the PermsServer test of the plug-in's test program, then
# the rights table read back.
add_test(NAME korrin_perms_server
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/perms_server_test.sh ${HESTOR_BIN_DIR}
            $<TARGET_FILE:korrin_tests>)
set_tests_properties(korrin_perms_server PROPERTIES LABELS db TIMEOUT 300 ${korrin_server_props})
