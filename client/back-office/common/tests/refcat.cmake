# The reference catalogs on the real server: hestor on a database of the
# throwaway cluster, the RefCatServer tests run one phase at a time, with
# PostgreSQL checked between the phases. Each catalog is a test of its own, on
# a server and database of its own, so that they run side by side.
foreach(group limits classes vendles references markets)
    add_test(NAME korrin_refcat_server_${group}
        COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/refcat_server_test.sh ${HESTOR_BIN_DIR}
                $<TARGET_FILE:korrin_tests> ${group})
    set_tests_properties(korrin_refcat_server_${group} PROPERTIES LABELS db TIMEOUT 300 ${korrin_server_props})
endforeach()
