# The Windows cross build (cmake/mingw-w64-x86_64.cmake): the Windows platform
# layer of the server, the Windows shells of the dealer-library and gates
# modules, and their tests, which CTest runs under wine64. Outside libraries
# that have no Windows build here (Boost, jemalloc, zlib, OpenSSL, ODBC) are
# not used: the units built here need none of them.

set(HESTOR_WIN_WARNINGS -Wall -Wextra)
function(hestor_win_target target)
    target_compile_options(${target} PRIVATE ${HESTOR_WIN_WARNINGS})
    target_compile_definitions(${target} PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
    # One file each: no runtime libraries to put beside the programs.
    target_link_options(${target} PRIVATE -static)
endfunction()

# GoogleTest from Debian's sources, built by the cross compiler.
set(HESTOR_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources (libgtest-dev)")
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${HESTOR_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(HESTOR_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
set(HESTOR_WIN_TESTS_DIR ${CMAKE_BINARY_DIR}/tests)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${HESTOR_BIN_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${HESTOR_BIN_DIR})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)

# The build tree's own wine prefix, made by the first test that runs.
set(HESTOR_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)

# hestor_win_gtest(name SOURCES ... LIBS ... [XVFB] [WINEPREFIX dir])
# One GoogleTest program run under wine64 as one CTest test. XVFB runs it on
# a virtual X display of its own (xvfb-run), in a prefix of its own so that
# its desktop belongs to that display.
function(hestor_win_gtest name)
    cmake_parse_arguments(T "XVFB" "WINEPREFIX" "SOURCES;LIBS;DEPENDS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    hestor_win_target(${name})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${HESTOR_WIN_TESTS_DIR})
    target_link_libraries(${name} PRIVATE ${T_LIBS} gtest gtest_main)
    if(T_DEPENDS)
        add_dependencies(${name} ${T_DEPENDS})
    endif()
    if(NOT T_WINEPREFIX)
        set(T_WINEPREFIX ${HESTOR_WINEPREFIX})
    endif()
    if(T_XVFB)
        add_test(NAME ${name}
                 COMMAND xvfb-run -a -s "-screen 0 320x240x24" ${CMAKE_CROSSCOMPILING_EMULATOR}
                         $<TARGET_FILE:${name}>)
    else()
        add_test(NAME ${name} COMMAND ${name})
    endif()
    set_tests_properties(${name} PROPERTIES
        WORKING_DIRECTORY ${HESTOR_WIN_TESTS_DIR}
        ENVIRONMENT "WINEPREFIX=${T_WINEPREFIX};WINEDEBUG=-all"
        LABELS windows)
endfunction()

foreach(dir Applications/Hestorwin/win dealer-library/win gates/win)
    add_subdirectory(${dir})
endforeach()
