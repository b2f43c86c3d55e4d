#include "Command.h"

#include <ravek/events.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>

namespace CommandText
{
namespace
{
bool isWordChar(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return std::isalnum(u) || u >= 0x80 || c == '_' || c == '@' || c == '#' || c == '$';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool equalsNoCase(const std::string& text, std::size_t begin, std::size_t end, const char* word)
{
    const std::size_t length = std::strlen(word);
    if (end - begin != length)
        return false;
    for (std::size_t i = 0; i < length; ++i)
        if (std::toupper(static_cast<unsigned char>(text[begin + i])) != static_cast<unsigned char>(word[i]))
            return false;
    return true;
}

// The end of the hint list "(NOLOCK ...)" that starts at open (a "("): the
// position of its ")" when the list holds only hint words, blanks and
// commas and names NOLOCK; npos otherwise.
std::size_t noLockListEnd(const std::string& s, std::size_t open)
{
    bool noLock = false;
    std::size_t i = open + 1;
    while (i < s.size())
    {
        const char c = s[i];
        if (c == ')')
            return noLock ? i : std::string::npos;
        if (isBlank(c) || c == ',')
        {
            ++i;
            continue;
        }
        if (!isWordChar(c))
            return std::string::npos;
        const std::size_t begin = i;
        while (i < s.size() && isWordChar(s[i]))
            ++i;
        if (equalsNoCase(s, begin, i, "NOLOCK"))
            noLock = true;
    }
    return std::string::npos;
}

// The position after a quoted part that starts at i with quote and ends
// with close (a doubled close stays inside).
std::size_t skipQuoted(const std::string& s, std::size_t i, char close)
{
    ++i;
    while (i < s.size())
    {
        if (s[i] == close)
        {
            if (close != ']' && i + 1 < s.size() && s[i + 1] == close)
            {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return s.size();
}
} // namespace

void BlankNoLockHints(std::string& s)
{
    std::size_t i = 0;
    while (i < s.size())
    {
        const char c = s[i];
        if (c == '\'' || c == '"')
        {
            i = skipQuoted(s, i, c);
            continue;
        }
        if (c == '[')
        {
            i = skipQuoted(s, i, ']');
            continue;
        }
        if (c == '-' && i + 1 < s.size() && s[i + 1] == '-')
        {
            const std::size_t end = s.find('\n', i);
            i = end == std::string::npos ? s.size() : end + 1;
            continue;
        }
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '*')
        {
            const std::size_t end = s.find("*/", i + 2);
            i = end == std::string::npos ? s.size() : end + 2;
            continue;
        }
        if (!isWordChar(c))
        {
            ++i;
            continue;
        }
        const std::size_t begin = i;
        while (i < s.size() && isWordChar(s[i]))
            ++i;
        if (!equalsNoCase(s, begin, i, "WITH"))
            continue;
        std::size_t open = i;
        while (open < s.size() && isBlank(s[open]))
            ++open;
        if (open >= s.size() || s[open] != '(')
            continue;
        const std::size_t close = noLockListEnd(s, open);
        if (close == std::string::npos)
            continue;
        for (std::size_t k = begin; k <= close; ++k)
            s[k] = ' ';
        i = close + 1;
    }
}

std::string Prepare(std::string statement, bool postgres, bool noCount)
{
    if (postgres)
        BlankNoLockHints(statement);
    else if (noCount)
        statement.insert(0, "SET NOCOUNT ON; ");
    return statement;
}
} // namespace CommandText

namespace CommandDetail
{
SQLRETURN BindAndExecute(SQLHSTMT statement, std::vector<CODBC::ParamEntry>& params,
                         std::vector<SQLLEN>& paramIndicators, std::vector<CODBC::ColumnEntry>& columns,
                         std::vector<SQLLEN>& columnIndicators)
{
    paramIndicators.assign(params.size(), 0);
    for (const CODBC::ParamEntry& p : params)
    {
        SQLLEN& indicator = paramIndicators[p.indicator];
        if (p.isNull != nullptr && *p.isNull)
            indicator = SQL_NULL_DATA;
        else if (p.length != nullptr)
            indicator = *p.length;
        else if (p.valueType == SQL_C_CHAR)
            indicator = SQL_NTS;
        const SQLRETURN rc = SQLBindParameter(statement, p.ordinal, p.direction, p.valueType, p.sqlType, p.columnSize,
                                              p.decimalDigits, p.buffer, p.bufferLength, &indicator);
        if (!SQL_SUCCEEDED(rc))
            return rc;
    }
    const SQLRETURN executed = SQLExecute(statement);
    if (!SQL_SUCCEEDED(executed))
        return executed;
    const SQLRETURN bound = BindColumns(statement, columns, columnIndicators);
    return SQL_SUCCEEDED(bound) ? executed : bound;
}

SQLRETURN BindColumns(SQLHSTMT statement, std::vector<CODBC::ColumnEntry>& columns,
                      std::vector<SQLLEN>& columnIndicators)
{
    columnIndicators.assign(columns.size(), 0);
    for (const CODBC::ColumnEntry& c : columns)
    {
        const SQLRETURN rc =
            SQLBindCol(statement, c.ordinal, c.valueType, c.buffer, c.bufferSize, &columnIndicators[c.indicator]);
        if (!SQL_SUCCEEDED(rc))
            return rc;
    }
    return SQL_SUCCESS;
}

SQLRETURN SendDataAtExecution(SQLHSTMT statement, const std::vector<CODBC::ParamEntry>& params, bool& waiting)
{
    waiting = false;
    std::vector<bool> sent(params.size(), false);
    while (true)
    {
        SQLPOINTER token = nullptr;
        const SQLRETURN rc = SQLParamData(statement, &token);
        if (rc != SQL_NEED_DATA)
            return rc;
        // The driver names the parameter by the buffer it was bound with;
        // the entry's length indicator carries the value's size.
        std::size_t found = params.size();
        for (std::size_t i = 0; i < params.size() && found == params.size(); ++i)
            if (!sent[i] && params[i].buffer == token && params[i].length != nullptr &&
                *params[i].length <= SQL_LEN_DATA_AT_EXEC_OFFSET)
                found = i;
        if (found == params.size())
        {
            SQLCancel(statement);
            devent(0, "Error DataBase: the driver asked for a parameter value that is not sent at execution");
            return SQL_ERROR;
        }
        sent[found] = true;
        const SQLLEN length = SQL_LEN_DATA_AT_EXEC_OFFSET - *params[found].length;
        const SQLRETURN put = SQLPutData(statement, params[found].buffer, length);
        if (!SQL_SUCCEEDED(put))
        {
            waiting = true;
            return put;
        }
    }
}

bool Fetch(const CODBC::CCommandBase& command)
{
    const SQLRETURN rc = SQLFetch(command.GetStatement());
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
        devent(0, "Error MoveNext: %d. %s", static_cast<int>(rc),
               command.GetStatementHandle().GetErrorText(", ").c_str());
    return SQL_SUCCEEDED(rc);
}

std::string DiagnosticLines(const CODBC::CCommandBase& command)
{
    std::vector<std::string> records = command.GetStatementHandle().GetErrorDescriptors();
    if (command.GetStatementHandle().IsEmpty() && command.GetConnectionShare())
        records = command.GetConnectionShare()->GetErrorDescriptors();
    std::string text;
    for (const std::string& record : records)
    {
        text += record;
        text += '\n';
    }
    return text;
}

void ReportFailure(IConnector* connector, short returnCode, const std::string& text, const std::string& sourceFile,
                   int line)
{
    if (connector != nullptr)
        connector->SetError(text);
    std::string report = "ODBC Error: File: " + sourceFile + " Line: " + std::to_string(line) + "\n";
    report += "ODBC Error Record dump for SQL_RETURN = " + std::to_string(returnCode) + "\n";
    report += text;
    devent(0, "Error DataBase: %s", report.c_str());
}
} // namespace CommandDetail

namespace
{
template <class T>
bool readFixed(SQLHSTMT statement, int column, SQLSMALLINT type, T& out)
{
    T value{};
    SQLLEN indicator = 0;
    const SQLRETURN rc =
        SQLGetData(statement, static_cast<SQLUSMALLINT>(column), type, &value, sizeof value, &indicator);
    if (!SQL_SUCCEEDED(rc) || indicator == SQL_NULL_DATA)
        return false;
    out = value;
    return true;
}
} // namespace

namespace CommandDetail
{
bool ReadColumn(SQLHSTMT statement, int column, int& out)
{
    return readFixed(statement, column, SQL_C_SLONG, out);
}

bool ReadColumn(SQLHSTMT statement, int column, short& out)
{
    return readFixed(statement, column, SQL_C_SSHORT, out);
}

bool ReadColumn(SQLHSTMT statement, int column, double& out)
{
    return readFixed(statement, column, SQL_C_DOUBLE, out);
}

bool ReadColumn(SQLHSTMT statement, int column, tagTIMESTAMP_STRUCT& out)
{
    return readFixed(statement, column, SQL_C_TYPE_TIMESTAMP, out);
}

std::string ReadString(SQLHSTMT statement, int column, bool* isNull)
{
    if (isNull != nullptr)
        *isNull = true;
    const SQLUSMALLINT ordinal = static_cast<SQLUSMALLINT>(column);
    std::vector<char> buffer(1024, '\0');
    SQLLEN indicator = 0;
    SQLRETURN rc =
        SQLGetData(statement, ordinal, SQL_C_CHAR, buffer.data(), static_cast<SQLLEN>(buffer.size()), &indicator);
    if (!SQL_SUCCEEDED(rc) || indicator == SQL_NULL_DATA)
        return std::string();
    // A part that filled the buffer leaves one byte for its zero.
    const std::size_t part = buffer.size() - 1;
    if (rc == SQL_SUCCESS || (indicator != SQL_NO_TOTAL && static_cast<std::size_t>(indicator) <= part))
    {
        if (isNull != nullptr)
            *isNull = false;
        const std::size_t length =
            indicator == SQL_NO_TOTAL ? std::strlen(buffer.data()) : static_cast<std::size_t>(indicator);
        return std::string(buffer.data(), length < part ? length : part);
    }
    // Longer than the buffer: read the rest behind the part already read,
    // in one slice when the driver told the length, else slice by slice.
    std::string text(buffer.data(), part);
    while (true)
    {
        const std::size_t rest = indicator == SQL_NO_TOTAL ? 65536 : static_cast<std::size_t>(indicator) - part + 1;
        buffer.assign(rest < 1024 ? 1024 : rest, '\0');
        rc = SQLGetData(statement, ordinal, SQL_C_CHAR, buffer.data(), static_cast<SQLLEN>(buffer.size()), &indicator);
        if (rc == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(rc) || indicator == SQL_NULL_DATA)
            return std::string();
        const std::size_t room = buffer.size() - 1;
        if (rc == SQL_SUCCESS || (indicator != SQL_NO_TOTAL && static_cast<std::size_t>(indicator) <= room))
        {
            const std::size_t length =
                indicator == SQL_NO_TOTAL ? std::strlen(buffer.data()) : static_cast<std::size_t>(indicator);
            text.append(buffer.data(), length < room ? length : room);
            break;
        }
        text.append(buffer.data(), room);
    }
    if (isNull != nullptr)
        *isNull = false;
    return text;
}
} // namespace CommandDetail

template <>
bool CCommandDynamic::GetValue<int>(int& out, int column)
{
    return CommandDetail::ReadColumn(GetStatement(), column, out);
}

template <>
bool CCommandDynamic::GetValue<short>(short& out, int column)
{
    return CommandDetail::ReadColumn(GetStatement(), column, out);
}

template <>
bool CCommandDynamic::GetValue<double>(double& out, int column)
{
    return CommandDetail::ReadColumn(GetStatement(), column, out);
}

template <>
bool CCommandDynamic::GetValue<tagTIMESTAMP_STRUCT>(tagTIMESTAMP_STRUCT& out, int column)
{
    return CommandDetail::ReadColumn(GetStatement(), column, out);
}

std::string CCommandDynamic::GetString(int column, bool* isNull)
{
    return CommandDetail::ReadString(GetStatement(), column, isNull);
}

// ------------------------------------------------------------ fetch block

namespace
{
// The PostgreSQL driver's own connection attribute for the rows of one
// cursor block (its "Fetch" setting).
constexpr SQLINTEGER kDriverFetchRows = 65541;

// The connections with live bounds: how many, and the setting to put back.
struct FetchBounds
{
    int users = 0;
    SQLULEN own = 0;
};
std::mutex g_fetchLock;
std::map<SQLHDBC, FetchBounds> g_fetchBounds;

void SetDriverFetchRows(SQLHDBC connection, SQLULEN rows)
{
    SQLSetConnectAttr(connection, kDriverFetchRows, reinterpret_cast<SQLPOINTER>(rows), 0);
}
} // namespace

CFetchBlock::CFetchBlock(const CODBC::CConnection& connection, bool postgres)
{
    if (!postgres)
        return;
    std::shared_ptr<const CODBC::CHandle> share = connection.Share();
    if (!share || share->IsEmpty())
        return;
    const SQLHDBC handle = static_cast<SQLHDBC>(share->GetHandle());
    std::lock_guard<std::mutex> guard(g_fetchLock);
    FetchBounds& bounds = g_fetchBounds[handle];
    if (bounds.users == 0)
    {
        SQLULEN own = 0;
        if (!SQL_SUCCEEDED(SQLGetConnectAttr(handle, kDriverFetchRows, &own, sizeof own, nullptr)) || own == 0)
        {
            g_fetchBounds.erase(handle);
            return;
        }
        bounds.own = own;
    }
    ++bounds.users;
    m_limit = bounds.own;
    m_rows = bounds.own;
    m_connection = std::move(share);
}

CFetchBlock::~CFetchBlock()
{
    if (!m_connection)
        return;
    const SQLHDBC handle = static_cast<SQLHDBC>(m_connection->GetHandle());
    std::lock_guard<std::mutex> guard(g_fetchLock);
    const auto it = g_fetchBounds.find(handle);
    if (it == g_fetchBounds.end() || --it->second.users > 0)
        return;
    SetDriverFetchRows(handle, it->second.own);
    g_fetchBounds.erase(it);
}

void CFetchBlock::SetRows(SQLULEN rows)
{
    if (!m_connection)
        return;
    rows = std::clamp<SQLULEN>(rows, 1, m_limit);
    if (rows == m_rows)
        return;
    m_rows = rows;
    std::lock_guard<std::mutex> guard(g_fetchLock);
    SetDriverFetchRows(static_cast<SQLHDBC>(m_connection->GetHandle()), rows);
}
