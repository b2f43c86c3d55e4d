# Compares the defined dynamic symbols of LIBRARY with the global names of
# the version script EXPORTS.
find_program(NM nm REQUIRED)
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                OUTPUT_VARIABLE nm_out RESULT_VARIABLE nm_rc)
if(NOT nm_rc EQUAL 0)
    message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()

set(actual "")
string(REPLACE "\n" ";" lines "${nm_out}")
foreach(line IN LISTS lines)
    # Version nodes show as absolute symbols; they are no calls.
    if(line MATCHES "^[0-9a-fA-F]* *([A-Za-z]) ([^ @]+)" AND NOT CMAKE_MATCH_1 STREQUAL "A")
        list(APPEND actual "${CMAKE_MATCH_2}")
    endif()
endforeach()

file(READ ${EXPORTS} map)
string(REGEX MATCH "global:([^}]*)local:" globals "${map}")
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" expected "${CMAKE_MATCH_1}")

list(SORT actual)
list(REMOVE_DUPLICATES actual)
list(SORT expected)
foreach(internal SystemTimeToFileTime FileTimeToSystemTime GetLocalTime)
    foreach(symbol IN LISTS actual)
        if(symbol MATCHES "${internal}")
            message(FATAL_ERROR "internal call exported: ${symbol}")
        endif()
    endforeach()
endforeach()
if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "exports differ\n  exported: ${actual}\n  expected: ${expected}")
endif()
message(STATUS "exports: ${actual}")
