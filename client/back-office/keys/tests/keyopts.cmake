# The key option pages, the logins' row dialog and the key panels on the real
# server: hestor on a database of the throwaway cluster with users of its own
# and the power-of-attorney rules in its instance file, the KeyOptsServer
# tests run one phase at a time, with PostgreSQL and the instance file checked
# between the phases. Each page or panel is a test of its own, on a server and
# database of its own, so that they run side by side.
foreach(group pages logins verba ka product-keys)
    add_test(NAME korrin_keyopts_server_${group}
        COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/keyopts_server_test.sh ${HESTOR_BIN_DIR}
                $<TARGET_FILE:korrin_tests> ${group})
    set_tests_properties(korrin_keyopts_server_${group} PROPERTIES LABELS db TIMEOUT 300 ${korrin_server_props})
endforeach()
