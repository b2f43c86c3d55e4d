# The settings editor's stand-in for the binding's tests (two builds: with
# both exports, and without DL_ShowEditor), and the file requests against
# the real server with the dealer-library module and two libraries.
foreach(variant full noshow)
    add_library(korrin_editor_stub_${variant} SHARED ${CMAKE_CURRENT_LIST_DIR}/editor-stub/EditorStub.cpp)
    target_include_directories(korrin_editor_stub_${variant} PRIVATE ${PROJECT_SOURCE_DIR}/client/core/include)
    target_link_libraries(korrin_editor_stub_${variant} PRIVATE win32ui)
    set_target_properties(korrin_editor_stub_${variant} PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/editor-stub
        CXX_VISIBILITY_PRESET hidden)
    hestor_warnings(korrin_editor_stub_${variant})
    # The dealer-library module accepts an editor of the server's own build.
    hestor_version(korrin_editor_stub_${variant})
    add_dependencies(korrin_tests korrin_editor_stub_${variant})
endforeach()
target_compile_definitions(korrin_editor_stub_noshow PRIVATE EDITOR_STUB_WITHOUT_SHOW)
target_compile_definitions(korrin_tests PRIVATE
    KORRIN_EDITOR_STUB="$<TARGET_FILE:korrin_editor_stub_full>"
    KORRIN_EDITOR_STUB_NOSHOW="$<TARGET_FILE:korrin_editor_stub_noshow>")

add_test(NAME korrin_editor_server
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/editor_server_test.sh ${HESTOR_BIN_DIR} $<TARGET_FILE:korrin_tests>)
set_tests_properties(korrin_editor_server PROPERTIES LABELS db TIMEOUT 300 ${korrin_server_props})
