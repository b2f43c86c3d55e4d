# Throwaway PostgreSQL cluster for the tests that need a database.
#
# One cluster serves a whole ctest run: the CTest fixture "hestor_db" has a
# setup test that starts the cluster (scripts/pgcluster.sh) and loads the
# main schema into a template database, and a cleanup test that stops the
# cluster and removes it. A test asks for it with
#
#     hestor_db_test_properties(props)
#     hestor_add_gtest(my_tests SOURCES ... LIBS ... hestor_testdb
#                      LABELS db PROPERTIES ${props})
#
# or, for a plain add_test, set_tests_properties(t PROPERTIES ${props}).
# The properties make the test require the fixture and set HESTOR_PG_INFO to the facts file that the setup test writes (port, user,
# password, databases, ODBC connection string; see scripts/pgcluster.sh).
# The INTERFACE library hestor_testdb gives C++ tests the header
# HestorTestDb.h, which reads that file and clones a private database from
# the template for each test process.

set(HESTOR_DB_FIXTURE hestor_db)
set(HESTOR_DB_STATE_DIR ${CMAKE_BINARY_DIR}/pgcluster)
set(HESTOR_DB_INFO_FILE ${HESTOR_DB_STATE_DIR}/cluster.env)
set(HESTOR_PGCLUSTER ${CMAKE_CURRENT_LIST_DIR}/../scripts/pgcluster.sh)
get_filename_component(HESTOR_PGCLUSTER ${HESTOR_PGCLUSTER} ABSOLUTE)
set(HESTOR_DB_TESTING_DIR ${CMAKE_CURRENT_LIST_DIR}/../db/testing)
get_filename_component(HESTOR_DB_TESTING_DIR ${HESTOR_DB_TESTING_DIR} ABSOLUTE)

# Registers the fixture's setup and cleanup tests and the hestor_testdb
# library, once per build tree, in the directory of the first caller.
function(hestor_db_fixture)
    if(HESTOR_FUZZ)
        return()
    endif()
    get_property(done GLOBAL PROPERTY HESTOR_DB_FIXTURE_DONE)
    if(done)
        return()
    endif()
    set_property(GLOBAL PROPERTY HESTOR_DB_FIXTURE_DONE TRUE)

    add_test(NAME hestor_db_cluster_setup
        COMMAND bash -c "bash \"$0\" start \"$1\" && bash \"$0\" load \"$1\""
                ${HESTOR_PGCLUSTER} ${HESTOR_DB_STATE_DIR})
    set_tests_properties(hestor_db_cluster_setup PROPERTIES
        FIXTURES_SETUP ${HESTOR_DB_FIXTURE} LABELS db TIMEOUT 300)
    add_test(NAME hestor_db_cluster_cleanup
        COMMAND bash ${HESTOR_PGCLUSTER} stop ${HESTOR_DB_STATE_DIR})
    set_tests_properties(hestor_db_cluster_cleanup PROPERTIES
        FIXTURES_CLEANUP ${HESTOR_DB_FIXTURE} LABELS db TIMEOUT 120)

    find_package(ODBC REQUIRED)
    add_library(hestor_testdb INTERFACE)
    target_include_directories(hestor_testdb INTERFACE ${HESTOR_DB_TESTING_DIR})
    target_sources(hestor_testdb INTERFACE ${HESTOR_DB_TESTING_DIR}/LsanOdbc.cpp)
    # Plain paths rather than the imported target: that one would be visible
    # only below the directory of the first caller.
    if(ODBC_INCLUDE_DIRS)
        target_include_directories(hestor_testdb INTERFACE ${ODBC_INCLUDE_DIRS})
    endif()
    target_link_libraries(hestor_testdb INTERFACE ${ODBC_LIBRARIES})
endfunction()

# hestor_db_test_properties(<out-var>)
# Sets <out-var> to the test properties that bind a test to the cluster.
function(hestor_db_test_properties out)
    hestor_db_fixture()
    set(${out}
        FIXTURES_REQUIRED ${HESTOR_DB_FIXTURE}
        ENVIRONMENT HESTOR_PG_INFO=${HESTOR_DB_INFO_FILE}
        PARENT_SCOPE)
endfunction()
