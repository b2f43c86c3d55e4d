// Leaks inside the PostgreSQL ODBC driver itself (it keeps table
// information of updatable cursors beyond the statement) are not ours to
// fix; the leak checker of sanitized test programs ignores that library and
// nothing else. Compiled into every program that links hestor_testdb.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:psqlodbcw.so\n"
           "leak:psqlodbca.so\n";
}
