// Readers of the users' keys and of their logins in other authorisation
// systems.
#include "LargeReply.h"
#include "MHDX.h"
#include "RowFields.h"
#include "TMIVODB.h"

#include "Conversions.h"

#include "Command.h"

#include <ravek/events.h>

#include <cstring>

namespace
{
constexpr char kSource[] = "GetData";

// Every login of kind 0 with its user's name, for the unfiltered list.
struct Get_AnotherSytemLogins
{
    static constexpr const char* SqlServerCommand =
        "SELECT RSUN.USER_ID, P.PERSON_FIRST_NAME, P.PERSON_MIDDLE_NAME, P.PERSON_LAST_NAME, RSUN.RSA_USER_NAME "
        "FROM dbo.RSA_SECURID_USER_NAME AS RSUN WITH(NOLOCK) "
        "INNER JOIN dbo.USERS AS U WITH(NOLOCK) ON RSUN.USER_ID = U.USER_ID "
        "INNER JOIN dbo.PERSON AS P WITH(NOLOCK) ON U.PERSON_ID = P.PERSON_ID "
        "WHERE RSUN.KIND = 0 ORDER BY RSUN.USER_ID";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    int userId = 0;
    char firstName[129] = {};
    char middleName[129] = {};
    char lastName[129] = {};
    char login[129] = {};

    std::vector<CODBC::ColumnEntry> GetColumnEntries()
    {
        return {CODBC::Column(1, userId), CODBC::Column(2, firstName), CODBC::Column(3, middleName),
                CODBC::Column(4, lastName), CODBC::Column(5, login)};
    }
};

int IntOr(CCommandDynamic& command, int column, int whenNull)
{
    int value = 0;
    return command.GetValue<int>(value, column) ? value : whenNull;
}

// The first character of a one-character column, 0 when null or empty.
char FirstChar(CCommandDynamic& command, int column)
{
    const std::string text = command.GetString(column);
    return text.empty() ? '\0' : text[0];
}

// A time stamp column as "YYYY-MM-DDThh:mm:ss"; a null one as the zero time
// ("1900-01-01T00:00:00"), or as an empty text when optional.
std::string TimeText(CCommandDynamic& command, int column, bool optional)
{
    TIMESTAMP_STRUCT time{};
    if (!command.GetValue<tagTIMESTAMP_STRUCT>(time, column) && optional)
        return std::string();
    return DBTimeStampToStr(time, 2);
}

bool NextRow(CCommandDynamic& command)
{
    const SQLRETURN fetched = SQLFetch(command.GetStatement());
    if (SQL_SUCCEEDED(fetched))
        return true;
    if (fetched != SQL_NO_DATA)
        devent(0, "Error MoveNext: %d. %s", static_cast<int>(fetched),
               ContainerToString(command.GetStatementHandle().GetErrorDescriptors(), ", ").c_str());
    return false;
}

void AddColumns(CAlert& columns, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        columns << std::string(name);
}

std::string Text(const char* buffer, bool isNull)
{
    return isNull ? std::string() : std::string(buffer);
}
} // namespace

bool TMIVODB::GetVERBA_KEY(MHDX& request)
{
    int user = -1;
    if (request.filter == "USER")
        RowFields().Int("USER_ID", user).Read(request.filterParams);
    std::string sql;
    if (request.IsDBPostGres())
    {
        sql = "SELECT VK.USER_ID, P.PERSON_FIRST_NAME, P.PERSON_MIDDLE_NAME, P.PERSON_LAST_NAME, ORG.ORG_CODE, "
              "ORG.ORG_NAME, VK.VERBA_KEY_ID, VK.DISABLED FROM dbo.USERS AS U WITH(NOLOCK) "
              "INNER JOIN dbo.VERBA_KEY AS VK WITH(NOLOCK) ON U.USER_ID = VK.USER_ID "
              "INNER JOIN dbo.PERSON AS P WITH(NOLOCK) ON U.PERSON_ID = P.PERSON_ID "
              "INNER JOIN dbo.ORGANIZATION AS ORG WITH(NOLOCK) ON P.ORG_ID = ORG.ORG_ID WHERE U.DISABLED = 'n'";
        if (user != -1)
            sql += " AND U.USER_ID = " + IntToStrA(user);
    }
    else
    {
        sql = "SELECT USER_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME, ORG_CODE, ORG_NAME, "
              "VERBA_KEY_ID, DISABLED FROM dbo.VERBA_KEY_VB WITH(NOLOCK)";
        if (user != -1)
            sql += " WHERE USER_ID = " + IntToStrA(user);
    }
    CCommandDynamic command(GetConnector());
    request.sqlResult = command.Open(request.connectionName, sql, true);
    if (command.QueryFailed(static_cast<short>(request.sqlResult), request.errorDetail, kSource, __LINE__))
    {
        CreateCommonError(request.alert, request.userId, request.tableName, request.errorDetail);
        return false;
    }
    while (NextRow(command))
    {
        CAlert row;
        row << IntOr(command, 1, 0) << command.GetString(2) << command.GetString(3) << command.GetString(4)
            << IntOr(command, 5, 0) << command.GetString(6) << command.GetString(7) << FirstChar(command, 8);
        request.rows << row;
        ++request.rowCount;
    }
    AddColumns(request.columns, {"USER_ID", "PERSON_FIRST_NAME", "PERSON_MIDDLE_NAME", "PERSON_LAST_NAME",
                                 "ORG_CODE", "ORG_NAME", "VERBA_KEY_ID", "DISABLED"});
    return true;
}

bool TMIVODB::GetRSA_KEY(MHDX& request)
{
    int person = -1;
    int user = -1;
    if (request.filter == "PERSON")
        RowFields().Int("PERSON_ID", person).Read(request.filterParams);
    else if (request.filter == "USER")
        RowFields().Int("USER_ID", user).Read(request.filterParams);
    std::string sql =
        "SELECT U.USER_ID, P.PERSON_ID, P.PERSON_FIRST_NAME, P.PERSON_MIDDLE_NAME, P.PERSON_LAST_NAME, ORG.ORG_CODE, "
        "ORG.ORG_NAME, K.KEY_ID, K.RSA_KEY_ID, K.KEY_SECRET, K.KEY_BITS, K.KEY_TIME, K.RSA_KEY, K.KEY_DISABLED, "
        "K.ASSIGN_DATE, K.REVOKE_DATE FROM dbo.RSA_KEY AS K WITH(NOLOCK) "
        "INNER JOIN dbo.PERSON AS P WITH(NOLOCK) ON K.PERSON_ID = P.PERSON_ID "
        "INNER JOIN dbo.ORGANIZATION AS ORG WITH(NOLOCK) ON P.ORG_ID = ORG.ORG_ID "
        "LEFT OUTER JOIN dbo.USERS AS U WITH(NOLOCK) ON U.PERSON_ID = P.PERSON_ID AND U.DISABLED <> 'y'";
    if (person != -1)
        sql += " WHERE P.PERSON_ID = " + IntToStrA(person);
    else if (user != -1)
        sql += " WHERE U.USER_ID = " + IntToStrA(user);
    CCommandDynamic command(GetConnector());
    request.sqlResult = command.Open(request.connectionName, sql, true);
    if (command.QueryFailed(static_cast<short>(request.sqlResult), request.errorDetail, kSource, __LINE__))
    {
        CreateCommonError(request.alert, request.userId, request.tableName, request.errorDetail);
        return false;
    }
    while (NextRow(command))
    {
        CAlert row;
        row << IntOr(command, 1, -1) << IntOr(command, 2, 0) << command.GetString(3) << command.GetString(4)
            << command.GetString(5) << IntOr(command, 6, 0) << command.GetString(7) << IntOr(command, 8, 0)
            << command.GetString(9) << FirstChar(command, 10) << IntOr(command, 11, 0)
            << TimeText(command, 12, false) << command.GetString(13) << FirstChar(command, 14)
            << TimeText(command, 15, true) << TimeText(command, 16, true);
        request.rows << row;
        ++request.rowCount;
    }
    AddColumns(request.columns, {"USER_ID", "PERSON_ID", "PERSON_FIRST_NAME", "PERSON_MIDDLE_NAME",
                                 "PERSON_LAST_NAME", "ORG_CODE", "ORG_NAME", "KEY_ID", "RSA_KEY_ID", "KEY_SECRET",
                                 "KEY_BITS", "KEY_TIME", "RSA_KEY", "KEY_DISABLED"});
    return true;
}

bool TMIVODB::GetRSA_SECUR_NAME(MHDX& request)
{
    if (request.filter.empty())
        return GetAnotherSystemLogins(request);
    int user = -1;
    int kind = -1;
    std::string login;
    if (request.filter == "USERKIND")
        RowFields().Int("USER_ID", user).Int("KIND", kind).Text("RSALOGIN", login).Read(request.filterParams);

    std::string sql = "SELECT RSUN.USER_ID, P.PERSON_FIRST_NAME, P.PERSON_MIDDLE_NAME, P.PERSON_LAST_NAME, "
                      "RSUN.RSA_USER_NAME, RSUN.KIND, RSUN.FLAGS, ";
    sql += request.IsDBPostGres() ? "RSUN.SET_TIME, " : "CAST(RSUN.SET_TIME AS datetime), ";
    sql += "RSUN.VALIDITY_TERM, RSUN.VALIDITY_MINS, ";
    sql += request.IsDBPostGres() ? "RSUN.BLOCKED_TILL " : "CAST(RSUN.BLOCKED_TILL AS datetime) ";
    sql += "FROM dbo.RSA_SECURID_USER_NAME AS RSUN WITH(NOLOCK) "
           "INNER JOIN dbo.USERS AS U WITH(NOLOCK) ON RSUN.USER_ID = U.USER_ID "
           "INNER JOIN dbo.PERSON AS P WITH(NOLOCK) ON U.PERSON_ID = P.PERSON_ID";
    std::vector<std::string> conditions;
    if (user >= 0 && !login.empty())
    {
        // The rows of other users with that login.
        ScreenApostrophe(login);
        conditions.push_back("RSUN.USER_ID <> " + IntToStrA(user));
        conditions.push_back("RSUN.RSA_USER_NAME = '" + login + "'");
    }
    else if (user >= 0)
        conditions.push_back("RSUN.USER_ID = " + IntToStrA(user));
    if (kind >= 0)
        conditions.push_back("RSUN.KIND = " + IntToStrA(kind));
    if (!conditions.empty())
        sql += " WHERE " + ContainerToString(conditions, " AND ");

    CCommandDynamic command(GetConnector());
    request.sqlResult = command.Open(request.connectionName, sql, true);
    if (command.QueryFailed(static_cast<short>(request.sqlResult), request.errorDetail, kSource, __LINE__))
    {
        CreateCommonError(request.alert, request.userId, request.tableName, request.errorDetail);
        return false;
    }
    while (NextRow(command))
    {
        CAlert row;
        row << IntOr(command, 1, 0) << command.GetString(2) << command.GetString(3) << command.GetString(4)
            << command.GetString(5) << IntOr(command, 6, 0) << IntOr(command, 7, 0) << TimeText(command, 8, false)
            << IntOr(command, 9, 0) << IntOr(command, 10, 0);
        TIMESTAMP_STRUCT till{};
        if (!command.GetValue<tagTIMESTAMP_STRUCT>(till, 11))
            till = TIMESTAMP_STRUCT{};
        row << static_cast<short>(till.year) << static_cast<unsigned short>(till.month)
            << static_cast<unsigned short>(till.day) << static_cast<unsigned short>(till.hour)
            << static_cast<unsigned short>(till.minute) << static_cast<unsigned short>(till.second);
        request.rows << row;
        ++request.rowCount;
    }
    AddColumns(request.columns,
               {"USER_ID", "PERSON_FIRST_NAME", "PERSON_MIDDLE_NAME", "PERSON_LAST_NAME", "RSA_USER_NAME", "KIND",
                "FLAGS", "SET_TIME", "VALIDITY_TERM", "VALIDITY_MINS", "BLOCKED_TILL_YEAR", "BLOCKED_TILL_MONTH",
                "BLOCKED_TILL_DAY", "BLOCKED_TILL_HOUR", "BLOCKED_TILL_MINUTE", "BLOCKED_TILL_SECOND"});
    return true;
}

bool TMIVODB::GetAnotherSystemLogins(MHDX& request)
{
    CCommand<Get_AnotherSytemLogins> command(GetConnector());
    request.sqlResult = command.Open(request.connectionName);
    if (command.QueryFailed(static_cast<short>(request.sqlResult), request.errorDetail, kSource, __LINE__))
    {
        CreateCommonError(request.alert, request.userId, request.tableName, request.errorDetail);
        return false;
    }
    LargeReplyRows rows(request);
    while (command.MoveNext())
    {
        const std::string name = Text(command.lastName, command.IsColumnNull(3)) + " " +
                                 Text(command.firstName, command.IsColumnNull(1)) + " " +
                                 Text(command.middleName, command.IsColumnNull(2));
        rows.Part() << (command.IsColumnNull(0) ? 0 : command.userId) << name
                    << Text(command.login, command.IsColumnNull(4));
        rows.RowDone();
    }
    rows.Finish();
    return true;
}
