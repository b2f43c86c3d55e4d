#include "ODBC.h"

#include <cstdio>
#include <mutex>

namespace CODBC
{
std::vector<std::string> CHandle::GetErrorDescriptors() const
{
    std::vector<std::string> records;
    if (m_handle == SQL_NULL_HANDLE)
        return records;
    for (SQLSMALLINT record = 1;; ++record)
    {
        SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
        SQLINTEGER native = 0;
        SQLCHAR message[512] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN rc = SQLGetDiagRec(m_type, m_handle, record, state, &native, message, sizeof message, &length);
        if (!SQL_SUCCEEDED(rc))
            break;
        char line[600];
        std::snprintf(line, sizeof line, "[%d] <%s> %s", static_cast<int>(native), reinterpret_cast<char*>(state),
                      reinterpret_cast<char*>(message));
        records.emplace_back(line);
    }
    return records;
}

std::string CHandle::GetErrorText(const char* separator) const
{
    std::string text;
    for (const std::string& record : GetErrorDescriptors())
    {
        if (!text.empty())
            text += separator;
        text += record;
    }
    return text;
}

namespace
{
// Frees the environment when the process ends.
struct EnvironmentHolder
{
    std::mutex lock;
    SQLHENV handle = SQL_NULL_HENV;

    ~EnvironmentHolder()
    {
        if (handle != SQL_NULL_HENV)
            SQLFreeHandle(SQL_HANDLE_ENV, handle);
    }
};

EnvironmentHolder& environment()
{
    static EnvironmentHolder holder;
    return holder;
}

// The deleter of a connection handle: the last share disconnects and frees.
void freeConnection(const CHandle* handle)
{
    if (handle == nullptr)
        return;
    if (!handle->IsEmpty())
    {
        SQLDisconnect(static_cast<SQLHDBC>(handle->GetHandle()));
        SQLFreeHandle(SQL_HANDLE_DBC, handle->GetHandle());
    }
    delete handle;
}
} // namespace

SQLHENV CEnvironment::Get()
{
    EnvironmentHolder& env = environment();
    std::lock_guard<std::mutex> guard(env.lock);
    if (env.handle != SQL_NULL_HENV)
        return env.handle;
    SQLHENV handle = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handle)))
        return SQL_NULL_HENV;
    SQLSetEnvAttr(handle, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(static_cast<SQLLEN>(SQL_OV_ODBC3_80)),
                  SQL_IS_INTEGER);
    env.handle = handle;
    return handle;
}

CConnection::CConnection(SQLHDBC handle)
{
    if (handle != SQL_NULL_HDBC)
        m_handle.store(std::shared_ptr<const CHandle>(new CHandle(handle, SQL_HANDLE_DBC), freeConnection));
}

CConnection::CConnection(CConnection&& other) noexcept
{
    m_handle.store(other.m_handle.exchange(nullptr));
}

CConnection& CConnection::operator=(CConnection&& other) noexcept
{
    if (this != &other)
        m_handle.store(other.m_handle.exchange(nullptr));
    return *this;
}

SQLHDBC CConnection::GetHandle() const
{
    const std::shared_ptr<const CHandle> handle = m_handle.load();
    return handle ? static_cast<SQLHDBC>(handle->GetHandle()) : SQL_NULL_HDBC;
}

std::string CConnection::GetError() const
{
    const std::shared_ptr<const CHandle> handle = m_handle.load();
    return handle ? handle->GetErrorText(", ") : std::string();
}

SQLRETURN CCommandBase::Create(CConnection& connection, const unsigned char* statement, SQL_ATTRIBUTE* attributes,
                               std::size_t count)
{
    Close();
    m_connection = connection.Share();
    if (!m_connection)
        return SQL_INVALID_HANDLE;
    SQLHANDLE handle = SQL_NULL_HSTMT;
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, m_connection->GetHandle(), &handle);
    if (!SQL_SUCCEEDED(rc))
        return rc;
    m_statement = CHandle(handle, SQL_HANDLE_STMT);
    m_cancelable.store(static_cast<SQLHSTMT>(handle), std::memory_order_release);
    for (std::size_t i = 0; i < count; ++i)
    {
        rc = SQLSetStmtAttr(handle, attributes[i].attribute, attributes[i].value, attributes[i].length);
        if (!SQL_SUCCEEDED(rc))
            return rc;
    }
    return SQLPrepare(handle, const_cast<SQLCHAR*>(statement), SQL_NTS);
}

void CCommandBase::Close()
{
    m_cancelable.store(SQL_NULL_HSTMT, std::memory_order_release);
    if (!m_statement.IsEmpty())
        SQLFreeHandle(SQL_HANDLE_STMT, m_statement.GetHandle());
    m_statement = CHandle();
    m_connection.reset();
}
} // namespace CODBC
