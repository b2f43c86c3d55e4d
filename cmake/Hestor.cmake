# Project-wide build rules: warnings, sanitizers, the ".version" section and
# helpers for tests and fuzz targets.

set(HESTOR_WARNINGS -Wall -Wextra)
# Clang checks the locks' annotations (ThreadSafety.h).
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    list(APPEND HESTOR_WARNINGS -Wthread-safety)
endif()

# The release build carries line tables and the functions (-g1): what a
# crash report, a dump's backtrace and a profile read, in about a quarter
# less compile time than full debug information.
add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)

if(HESTOR_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# A ThreadSanitizer build of the report workers' tests: their readers,
# senders and cancellation run on threads of their own.
if(HESTOR_TSAN)
    if(HESTOR_SANITIZE)
        message(FATAL_ERROR "HESTOR_TSAN and HESTOR_SANITIZE cannot be combined")
    endif()
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

set(HESTOR_VERSION_TEXT "${PROJECT_VERSION}")
string(LENGTH "${HESTOR_VERSION_TEXT}" HESTOR_VERSION_LEN)
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.c.in
               ${CMAKE_BINARY_DIR}/generated/hestor_version.c @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ProjectVersion.h.in
               ${CMAKE_BINARY_DIR}/generated/ProjectVersion.h @ONLY)
include_directories(${CMAKE_BINARY_DIR}/generated)

# Every binary carries the project version in its ELF section ".version",
# the way the base library reads the version of a module file.
function(hestor_version target)
    target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated/hestor_version.c)
endfunction()

function(hestor_warnings target)
    target_compile_options(${target} PRIVATE
        $<$<COMPILE_LANGUAGE:CXX>:${HESTOR_WARNINGS}>
        $<$<COMPILE_LANGUAGE:C>:${HESTOR_WARNINGS}>)
endfunction()

# hestor_add_gtest(name SOURCES ... LIBS ... [LABELS ...] [PROPERTIES ...])
# One GoogleTest program; every TEST becomes its own CTest case so ctest
# can run them in parallel.
# A test program compiles with its build's own flags, as the libraries it
# tests do: the templates and inline code of the libraries' headers that a
# test instantiates are the code that ships, and the linker keeps one copy
# of each such function for the whole program, the library's calls
# included. A test unit built otherwise (unoptimised, say) could hand the
# library its own copy, and the code that ships would go untested.
function(hestor_add_gtest name)
    if(HESTOR_FUZZ)
        return()
    endif()
    cmake_parse_arguments(T "" "WORKING_DIRECTORY" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    hestor_warnings(${name})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
    if(NOT T_WORKING_DIRECTORY)
        set(T_WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    endif()
    # The discovered cases' properties pass through lists that split a value
    # of several labels into further property names (losing the ones after
    # it): the cases get a single label there and all of them afterwards,
    # from a test file CTest reads after the discovery.
    list(LENGTH T_LABELS label_count)
    set(discovery_labels)
    set(labels_file)
    if(label_count EQUAL 1)
        set(discovery_labels LABELS ${T_LABELS})
    elseif(label_count GREATER 1)
        set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
        file(WRITE ${labels_file}
             "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${T_LABELS}\")\nendif()\n")
    endif()
    gtest_discover_tests(${name}
        WORKING_DIRECTORY ${T_WORKING_DIRECTORY}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ${discovery_labels} ${T_PROPERTIES})
    if(labels_file)
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
    endif()
endfunction()

# hestor_add_fuzz(name SOURCES ... LIBS ... [SECONDS n])
# A libFuzzer target, built only in the fuzz configuration (clang), run by
# CTest for a bounded time over its seed folder.
add_custom_target(fuzzers)
function(hestor_add_fuzz name)
    if(NOT HESTOR_FUZZ)
        return()
    endif()
    cmake_parse_arguments(F "" "SECONDS;CORPUS" "SOURCES;LIBS" ${ARGN})
    if(NOT F_SECONDS)
        set(F_SECONDS 5)
    endif()
    add_executable(${name} ${F_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ${F_LIBS} Threads::Threads)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(fuzzers ${name})
    set(work ${CMAKE_BINARY_DIR}/fuzz/${name}.corpus)
    set(seeds "")
    if(F_CORPUS)
        set(seeds ${F_CORPUS})
    endif()
    add_test(NAME ${name}
        COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
                sh -c "mkdir -p '${work}' && exec \"$0\" -max_total_time=${F_SECONDS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 '${work}' ${seeds}" $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 120)
endfunction()

# Sources compiled into fuzz targets need the sanitizer coverage hooks as well.
if(HESTOR_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# The throwaway database cluster fixture for tests.
include(${CMAKE_CURRENT_LIST_DIR}/HestorDb.cmake)

# hestor_export_only(target map-file)
# A shared library that exports only the calls named in its linker version
# script: hidden visibility for everything else, so neither our internals nor
# the standard library's template instances leak into the dynamic symbol table.
function(hestor_export_only target map)
    set_target_properties(${target} PROPERTIES
        CXX_VISIBILITY_PRESET hidden
        C_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    target_link_options(${target} PRIVATE -Wl,--version-script=${map})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
endfunction()
