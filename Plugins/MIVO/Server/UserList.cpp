// The details of users as user domain objects: one statement over the
// user, his person and organisation, his login, extra information,
// two-factor provider and last log-on, one nested alert per user; and the
// condition of the substring search over the user list.
#include "MHDX.h"
#include "TMIVODB.h"

#include "Conversions.h"

#include "Command.h"
#include "Domain/AlertVisitors.h"
#include "Domain/CInfoUser.h"
#include "Domain/FixedText.h"
#include "Utils/StringUtils.h"

#include <ravek/events.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <shared_mutex>

namespace
{
constexpr char kSource[] = "GetData";

// The columns of one user row; the statement text is built per call. Text
// buffers hold the longest text the user record keeps and its zero: longer
// values are cut by the driver.
#define GET_USERS_COLUMNS(C)                                                                                           \
    C(int, userId, 0)                                                                                                  \
    C(int, personId, 0)                                                                                                \
    C(CODBC::Text<129>, firstName, {})                                                                                 \
    C(CODBC::Text<129>, middleName, {})                                                                                \
    C(CODBC::Text<129>, lastName, {})                                                                                  \
    C(CODBC::Text<129>, login, {})                                                                                     \
    C(TIMESTAMP_STRUCT, beginDate, {})                                                                                 \
    C(TIMESTAMP_STRUCT, endDate, {})                                                                                   \
    C(CODBC::Text<31>, mode, {})                                                                                       \
    C(int, orgId, 0)                                                                                                   \
    C(int, orgCode, 0)                                                                                                 \
    C(CODBC::Text<129>, orgName, {})                                                                                   \
    C(CODBC::Text<13>, cryptoType, {})                                                                                 \
    C(int, authId, 0)                                                                                                  \
    C(CODBC::Text<256>, info, {})                                                                                      \
    C(int, userProvider, 0)                                                                                            \
    C(int, platformProvider, 0)                                                                                        \
    C(TIMESTAMP_STRUCT, lastLogin, {})                                                                                 \
    C(CODBC::Text<16>, lastAddress, {})                                                                                \
    C(int, lastSuccess, 0)                                                                                             \
    C(int, lastError, 0)
struct CGetUsersAccessor
{
    CODBC_COLUMN_ROWS(GET_USERS_COLUMNS)

    // Column positions (entry indexes) of the columns, userIdColumn, ...,
    // by which the columns whose null matters are read.
    CODBC_COLUMN_INDEXES(GET_USERS_COLUMNS)
};

const char kUsersSelect[] =
    "SELECT U.USER_ID, P.PERSON_ID, P.PERSON_FIRST_NAME, P.PERSON_MIDDLE_NAME, P.PERSON_LAST_NAME, "
    "RSUN.RSA_USER_NAME, U.BEGIN_DATE, U.END_DATE, U.MODE, O.ORG_ID, O.ORG_CODE, O.ORG_NAME, U.CRYPTO_TYPE, "
    "U.AUTH_ID, UEI.INFO, U2A.authId, M2A.authId, ULI.LAST_LOGIN, ULI.LAST_IP, ULI.LAST_SUCCESS, "
    "ULI.LAST_ERROR_CODE "
    "FROM dbo.USERS AS U WITH(NOLOCK) "
    "INNER JOIN dbo.PERSON AS P WITH(NOLOCK) ON U.PERSON_ID = P.PERSON_ID "
    "INNER JOIN dbo.ORGANIZATION AS O WITH(NOLOCK) ON P.ORG_ID = O.ORG_ID "
    "LEFT OUTER JOIN dbo.RSA_SECURID_USER_NAME AS RSUN WITH(NOLOCK) ON U.USER_ID = RSUN.USER_ID AND RSUN.KIND = 1 "
    "LEFT OUTER JOIN dbo.USER_EXTRA_INFO AS UEI WITH(NOLOCK) ON U.USER_ID = UEI.USER_ID "
    "LEFT OUTER JOIN dbo.USER_2AUTH_PROVIDERS AS U2A WITH(NOLOCK) ON U.USER_ID = U2A.userId AND U2A.platformId = 1 "
    "LEFT OUTER JOIN dbo.MIVO_2AUTH_PROVIDERS AS M2A WITH(NOLOCK) ON M2A.platformId = U2A.platformId "
    "LEFT OUTER JOIN dbo.USER_LOGIN_INFO AS ULI WITH(NOLOCK) ON U.USER_ID = ULI.USER_ID";

// The text of a zero-terminated column buffer.
template <std::size_t N>
std::string ColumnText(const char (&buffer)[N])
{
    return Mivo::GetFixedText(buffer);
}

std::string TrimBlanks(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

FileTime ColumnTime(const TIMESTAMP_STRUCT& value, bool isNull)
{
    FileTime time;
    if (!isNull)
        time.DbTimeToFileTime(&value);
    return time;
}
} // namespace

std::string TMIVODB::FetchUsersStatement(const std::vector<unsigned>& ids, bool mergeJoin)
{
    std::string sql = kUsersSelect;
    if (ids.empty())
        sql += " WHERE U.DISABLED = 'n' ORDER BY U.USER_ID ";
    else
    {
        sql += " WHERE U.USER_ID IN (";
        for (std::size_t i = 0; i < ids.size(); ++i)
        {
            if (i != 0)
                sql += ", ";
            sql += std::to_string(ids[i]);
        }
        sql += ") AND U.DISABLED = 'n' AND (BEHAVIOR = 0 or BEHAVIOR IS NULL) ";
    }
    if (mergeJoin && ids.size() >= 2)
        sql += " OPTION (MERGE JOIN)";
    return sql;
}

bool TMIVODB::FetchUsers(MHDX& request, CAlert& users, const std::vector<unsigned>& ids,
                         const std::set<unsigned>& allowed)
{
    const std::string sql = FetchUsersStatement(ids, GetMergeJoin());
    CCommand<CGetUsersAccessor> command(GetConnector());
    request.sqlResult = command.Open(request.connectionName, sql, true);
    if (command.QueryFailed(static_cast<short>(request.sqlResult), request.errorDetail, kSource, __LINE__))
    {
        CreateCommonError(request.alert, request.userId, request.tableName, request.errorDetail);
        return false;
    }

    SQLRETURN fetched = SQL_SUCCESS;
    while (true)
    {
        // A null column leaves its buffer alone, so every row starts clean.
        command.ClearRecordMemory();
        fetched = SQLFetch(command.GetStatement());
        if (!SQL_SUCCEEDED(fetched))
            break;
        request.TestCancelExecution();
        const unsigned id = static_cast<unsigned>(command.userId);
        if (request.subBrokerRecord != nullptr && allowed.count(id) == 0)
            continue;

        Mivo::CInfoUser user(command.userId);
        user.BeginDate = ColumnTime(command.beginDate, command.IsColumnNull(CGetUsersAccessor::beginDateColumn));
        user.EndDate = ColumnTime(command.endDate, command.IsColumnNull(CGetUsersAccessor::endDateColumn));
        if (command.IsColumnNull(CGetUsersAccessor::userProviderColumn))
            user.Provider2FAId = 0;
        else if (command.userProvider == -1)
            user.Provider2FAId =
                command.IsColumnNull(CGetUsersAccessor::platformProviderColumn) ? 0 : command.platformProvider;
        else
            user.Provider2FAId = command.userProvider;
        user.AuthId = command.authId;
        user.Person.PersonId = command.personId;
        user.Person.OrgCode = command.orgCode;
        user.Person.OrgId = command.orgId;
        Mivo::SetFixedText(user.Login, ColumnText(command.login));
        Mivo::SetFixedText(user.Person.OrgName, ColumnText(command.orgName));
        Mivo::SetFixedText(user.CryptoType, ColumnText(command.cryptoType));
        const std::string mode = TrimBlanks(ColumnText(command.mode));
        Mivo::SetFixedText(user.Mode, mode);
        Mivo::SetFixedText(user.Person.Name.FirstName, ColumnText(command.firstName));
        Mivo::SetFixedText(user.Person.Name.MiddleName, ColumnText(command.middleName));
        Mivo::SetFixedText(user.Person.Name.LastName, ColumnText(command.lastName));
        Mivo::SetFixedText(user.Info, ColumnText(command.info));

        const bool timeIsNull = command.IsColumnNull(CGetUsersAccessor::lastLoginColumn);
        const SYSTEMTIME time = timeIsNull ? SYSTEMTIME{} : DBTimeStampToSystemTime(command.lastLogin);
        const bool successIsNull = command.IsColumnNull(CGetUsersAccessor::lastSuccessColumn);
        const bool errorIsNull = command.IsColumnNull(CGetUsersAccessor::lastErrorColumn);
        user.LastLogin = LastLoginInfo(time, timeIsNull, std::string(), ColumnText(command.lastAddress),
                                       command.lastSuccess, successIsNull, command.lastError, errorIsNull);

        CAlert object;
        CToAlertDomainVisitor visitor(&object);
        user.Accept(&visitor);
        users << object;
        ++request.rowCount;

        // A user whose mode makes him an administrator counts as one from
        // now on, and one whose mode lost the letter no longer does.
        if (mode.find('q') != std::string::npos)
        {
            std::unique_lock<std::shared_mutex> lock(m_userSetsLock);
            if (m_usualUsers.erase(command.userId) != 0)
                m_adminUsers.insert(command.userId);
        }
        else
        {
            std::unique_lock<std::shared_mutex> lock(m_userSetsLock);
            if (m_adminUsers.erase(command.userId) != 0)
                m_usualUsers.insert(command.userId);
        }
    }
    if (fetched != SQL_NO_DATA)
        devent(0, "Error MoveNext: %d. %s", static_cast<int>(fetched),
               ContainerToString(command.GetStatementHandle().GetErrorDescriptors(), ", ").c_str());
    return true;
}

namespace
{
// The LIKE pattern of a term, bound as a parameter: the term occurs
// anywhere, its own "%", "_" and escape characters taken literally (and
// "[", a pattern character on SQL Server).
std::string ContainsPattern(const std::string& term, bool postgres)
{
    std::string pattern = "%";
    pattern.reserve(term.size() * 2 + 2);
    for (char c : term)
    {
        if (c == '%' || c == '_' || c == '\\' || (!postgres && c == '['))
            pattern += '\\';
        pattern += c;
    }
    pattern += '%';
    return pattern;
}
} // namespace

std::string TMIVODB::MakeSQLFilterString(const std::string& text, bool exactMatch, bool allColumns,
                                         std::vector<std::string>& params) const
{
    params.clear();
    const bool postgres = IsDBPostGres();
    std::string sql = " FROM dbo.USERS AS U WITH(NOLOCK) ";
    if (!text.empty())
    {
        sql += " JOIN dbo.PERSON as P WITH(NOLOCK) ON U.PERSON_ID = P.PERSON_ID ";
        if (allColumns)
            sql += " JOIN dbo.ORGANIZATION as O WITH(NOLOCK) ON P.ORG_ID = O.ORG_ID "
                   " LEFT JOIN dbo.RSA_SECURID_USER_NAME as R WITH(NOLOCK) ON U.USER_ID = R.USER_ID "
                   " LEFT JOIN dbo.USER_EXTRA_INFO as E WITH(NOLOCK) ON U.USER_ID = E.USER_ID "
                   " LEFT JOIN dbo.USER_LOGIN_INFO as L WITH(NOLOCK) ON U.USER_ID = L.USER_ID ";
    }
    sql += " WHERE U.DISABLED = 'n' AND (BEHAVIOR = 0 or BEHAVIOR IS NULL)";
    if (!text.empty())
    {
        std::vector<std::string> terms;
        if (exactMatch)
        {
            // Trimmed of blanks at both ends, kept whole.
            const std::size_t first = text.find_first_not_of(' ');
            if (first != std::string::npos)
                terms.push_back(text.substr(first, text.find_last_not_of(' ') - first + 1));
        }
        else
            Library::Utils::ParseStrToVectorTrim(' ', text, terms);

        const std::string dateFormat = postgres ? " TO_CHAR(%s, 'DD.MM.YYYY') " : " CONVERT(VARCHAR, %s, 104) ";
        auto dateText = [&dateFormat](const char* column)
        {
            std::string out = dateFormat;
            out.replace(out.find("%s"), 2, column);
            return out;
        };
        const std::string compare =
            postgres ? " ILIKE ? ESCAPE '\\' COLLATE dbo.cyrillic_general_cs_as " : " LIKE ? ESCAPE '\\' ";
        for (const std::string& term : terms)
        {
            // No stored text holds a NUL, and the database would refuse
            // the parameter: such a term matches nobody.
            if (term.find('\0') != std::string::npos)
            {
                sql += " AND 1 = 0";
                continue;
            }
            std::vector<std::string> columns = {"P.PERSON_FIRST_NAME", "P.PERSON_MIDDLE_NAME", "P.PERSON_LAST_NAME"};
            if (std::strtol(term.c_str(), nullptr, 10) > 0)
                columns.push_back(postgres ? "U.USER_ID::text" : "U.USER_ID");
            if (allColumns)
            {
                columns.push_back(dateText("U.BEGIN_DATE"));
                columns.push_back(dateText("U.END_DATE"));
                columns.push_back(postgres ? "O.ORG_CODE::text" : "O.ORG_CODE");
                columns.push_back("O.ORG_NAME");
                columns.push_back("R.RSA_USER_NAME");
                columns.push_back("E.INFO");
                columns.push_back("L.LAST_IP");
                columns.push_back(dateText("L.LAST_LOGIN"));
            }
            const std::string pattern = ContainsPattern(term, postgres);
            sql += " AND ( ";
            for (std::size_t i = 0; i < columns.size(); ++i)
            {
                sql += (i == 0 ? "" : " OR ") + columns[i] + compare;
                params.push_back(pattern);
            }
            sql += " )";
        }
    }
    if (GetMergeJoin())
        sql += " OPTION (MERGE JOIN)";
    return sql;
}
