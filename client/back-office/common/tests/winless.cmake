# The windowless catalogs (authority validity, certificate store, extra
# information) and the administrative roles catalog on the real server:
# hestor on a database of the throwaway cluster with the server tests'
# stand-in certificate provider, two administrators' runs of the tests,
# then the settings, the store file and the role tables checked.
add_test(NAME korrin_winless_server
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/winless_server_test.sh ${HESTOR_BIN_DIR}
            $<TARGET_FILE:korrin_tests>)
set_tests_properties(korrin_winless_server PROPERTIES LABELS db TIMEOUT 300 ${korrin_server_props})
# The script lays the stand-in provider into its run folder; its folder
# may join the build after this one.
function(korrin_winless_dependencies)
    if(TARGET openssl_pr)
        add_dependencies(korrin_tests openssl_pr)
    endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL korrin_winless_dependencies)
