#include "OdbcEnvironment.h"

#include <ravek/events.h>

#include <sql.h>
#include <sqlext.h>

#include <string>

namespace hestor
{

namespace
{

bool Succeeded(SQLRETURN rc)
{
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

// The driver manager terminates every name it returns (cutting it to the
// buffer when longer).
void Append(std::string& list, const SQLCHAR* name)
{
    if (!list.empty())
        list += ", ";
    list.append(reinterpret_cast<const char*>(name));
}

} // namespace

bool DumpDriversAndDataSources()
{
    SQLHENV env = SQL_NULL_HENV;
    if (!Succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return false;
    if (!Succeeded(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)))
    {
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        return false;
    }

    std::string drivers;
    SQLCHAR description[1024];
    SQLCHAR attributes[4096];
    SQLSMALLINT descriptionLength = 0;
    SQLSMALLINT attributesLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (Succeeded(SQLDrivers(env, direction, description, sizeof(description), &descriptionLength, attributes,
                                sizeof(attributes), &attributesLength)))
    {
        Append(drivers, description);
        direction = SQL_FETCH_NEXT;
    }

    std::string sources;
    SQLCHAR name[SQL_MAX_DSN_LENGTH + 1];
    SQLSMALLINT nameLength = 0;
    direction = SQL_FETCH_FIRST;
    while (Succeeded(SQLDataSources(env, direction, name, sizeof(name), &nameLength, description, sizeof(description),
                                    &descriptionLength)))
    {
        Append(sources, name);
        direction = SQL_FETCH_NEXT;
    }

    devent(10, "InstalledDrivers: %s", drivers.c_str());
    devent(10, "InfoAccessibleDataSources: %s", sources.c_str());
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return true;
}

} // namespace hestor
