// Readers of the sub-tables of a user's card: rights per security class,
// firm, client codes and tags per class, contact data, news agencies,
// addresses, market rights, plug-in rights and role memberships.
//
// Rows per security class are limited to the classes the acting
// administrator's role may administer; the administrator of a sub-broker
// sees only the rows of his sub-broker's users.
#include "ClassScope.h"
#include "MHDX.h"
#include "ReaderRows.h"
#include "TMIVODB.h"

#include "Conversions.h"

#include "Command.h"

#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace
{
// How a column of a plain user row is sent.
enum class Column
{
    Int,
    Text,
    Trimmed,
    Date,
};

// A reader of plain user rows: its statement (the condition on the user
// follows it), the columns as sent with their names, which column holds
// the user and which the security class (0: none).
struct UserRows
{
    const char* sql;
    std::vector<Column> columns;
    std::vector<const char*> names;
    int userColumn;
    int classColumn;
};

const UserRows kUserSP = {"SELECT USER_ID, SECURITY_CLASS_ID, MODE FROM dbo.USER_SECC_PERM WITH(NOLOCK)",
                          {Column::Int, Column::Int, Column::Text},
                          {"USER_ID", "SECURITY_CLASS_ID", "MODE"},
                          1,
                          2};
const UserRows kUserSF = {
    "SELECT USER_ID, SECURITY_CLASS_ID, FIRM_ID, CLIENT_CODE FROM dbo.USER_SECC_FIRM WITH(NOLOCK)",
    {Column::Int, Column::Int, Column::Trimmed, Column::Trimmed},
    {"USER_ID", "SECURITY_CLASS_ID", "FIRM_ID", "CLIENT_CODE"},
    1,
    2};
const UserRows kUserEI = {"SELECT USER_ID, PHONE, SMS, EMAIL FROM dbo.USER_EXTRA_INFO WITH(NOLOCK)",
                          {Column::Int, Column::Text, Column::Text, Column::Text},
                          {"USER_ID", "PHONE", "SMS", "EMAIL"},
                          1,
                          0};
const UserRows kUserNA = {"SELECT USER_ID, NEWS_AGENCY_CODE FROM dbo.USER_NA_PERM WITH(NOLOCK)",
                          {Column::Int, Column::Text},
                          {"USER_ID", "NEWS_AGENCY_CODE"},
                          1,
                          0};
const UserRows kUserIP = {"SELECT USER_ID, IP_ADDRESS FROM dbo.USER_IP_ADDRESS WITH(NOLOCK)",
                          {Column::Int, Column::Text},
                          {"USER_ID", "IP_ADDRESS"},
                          1,
                          0};
const UserRows kUserMP = {"SELECT USER_ID, MARKET_ID, BEGIN_DATE, END_DATE FROM dbo.USER_MARKET_PERM WITH(NOLOCK)",
                          {Column::Int, Column::Int, Column::Date, Column::Date},
                          {"USER_ID", "MARKET_ID", "BEGIN_DATE", "END_DATE"},
                          1,
                          0};
const UserRows kUserMCP = {
    "SELECT USER_ID, MARKET_ID, CLIENT_CODE, BEGIN_DATE, END_DATE FROM dbo.USER_MARKET_CLIENT_PERM WITH(NOLOCK)",
    {Column::Int, Column::Int, Column::Trimmed, Column::Date, Column::Date},
    {"USER_ID", "MARKET_ID", "CLIENT_CODE", "BEGIN_DATE", "END_DATE"},
    1,
    0};

// A timestamp column as "DD.MM.YYYY"; null as zeros.
std::string DateText(CCommandDynamic& command, int column)
{
    TIMESTAMP_STRUCT time{};
    if (!command.GetValue<tagTIMESTAMP_STRUCT>(time, column))
        time = TIMESTAMP_STRUCT{};
    return DBTimeStampToStr(time, 0);
}

std::string Trimmed(std::string text)
{
    return trim(text, ' ', 0);
}

// The condition on the requested user, or nothing for every user.
std::string UserCondition(const char* column, int user)
{
    return user == -1 ? std::string() : std::string(" WHERE ") + column + " = " + IntToStrA(user);
}

bool ReadUserRows(MHDX& request, const UserRows& reader, const std::string& condition)
{
    const ReaderRows::VisibleUsers visible(request);
    const ClassScope scope(request);
    const auto fill = [&](CCommandDynamic& command, CAlert& row)
    {
        // The columns are read once each, in their order: the driver gives
        // nothing for a column read again after a later one, so a check
        // that read the user or class column first left the row with 0.
        std::vector<std::variant<int, std::string>> values;
        values.reserve(reader.columns.size());
        for (std::size_t i = 0; i < reader.columns.size(); ++i)
        {
            const int column = static_cast<int>(i) + 1;
            switch (reader.columns[i])
            {
            case Column::Int:
                values.emplace_back(ReaderRows::IntOr(command, column, 0));
                break;
            case Column::Text:
                values.emplace_back(command.GetString(column));
                break;
            case Column::Trimmed:
                values.emplace_back(Trimmed(command.GetString(column)));
                break;
            case Column::Date:
                values.emplace_back(DateText(command, column));
                break;
            }
        }
        const auto intAt = [&](int column)
        {
            const auto* value = std::get_if<int>(&values.at(static_cast<std::size_t>(column - 1)));
            return value != nullptr ? *value : 0;
        };
        if (!visible.Sees(intAt(reader.userColumn)))
            return false;
        if (reader.classColumn != 0 && !scope.Allows(intAt(reader.classColumn)))
            return false;
        for (const auto& value : values)
        {
            if (const auto* number = std::get_if<int>(&value))
                row << *number;
            else
                row << std::get<std::string>(value);
        }
        return true;
    };
    return ReaderRows::ReadRows(request, reader.sql + condition, {}, reader.names, __LINE__, fill);
}

bool ReadUserRows(MHDX& request, const UserRows& reader)
{
    return ReadUserRows(request, reader, UserCondition("USER_ID", ReaderRows::FilterUser(request, "USER", "USER_ID")));
}

// The tags of one user per class, in class and tag order; the user is
// bound.
struct Get_UserST
{
    static constexpr const char* SqlServerCommand =
        "SELECT UST.SECURITY_CLASS_ID, UST.TAG_ID, UST.VALUE FROM dbo.USER_SECC_TAGS AS UST WITH(NOLOCK) "
        "INNER JOIN dbo.SECURITY_TAGS AS ST WITH(NOLOCK) ON UST.TAG_ID = ST.TAG_ID WHERE UST.USER_ID = ? "
        "ORDER BY UST.SECURITY_CLASS_ID, UST.TAG_ID";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    int userId = -1;
    int classId = 0;
    int tagId = 0;
    int value = 0;

    std::vector<CODBC::ParamEntry> GetParamEntries() { return {CODBC::Param(1, userId)}; }
    std::vector<CODBC::ColumnEntry> GetColumnEntries()
    {
        return {CODBC::Column(1, classId), CODBC::Column(2, tagId), CODBC::Column(3, value)};
    }
};
} // namespace

bool TMIVODB::GetUSER_SP(MHDX& request)
{
    return ReadUserRows(request, kUserSP);
}

bool TMIVODB::GetUSER_SF(MHDX& request)
{
    return ReadUserRows(request, kUserSF);
}

bool TMIVODB::GetUSER_EI(MHDX& request)
{
    return ReadUserRows(request, kUserEI);
}

bool TMIVODB::GetUSER_NA(MHDX& request)
{
    return ReadUserRows(request, kUserNA);
}

bool TMIVODB::GetUSER_IP(MHDX& request)
{
    return ReadUserRows(request, kUserIP);
}

bool TMIVODB::GetUSER_MP(MHDX& request)
{
    return ReadUserRows(request, kUserMP);
}

bool TMIVODB::GetUSER_MCP(MHDX& request)
{
    return ReadUserRows(request, kUserMCP);
}

bool TMIVODB::GetUSER_ROLES(MHDX& request)
{
    static const UserRows memberships = {"SELECT ROLE_ID, USER_ID FROM dbo.USER_ROLES WITH(NOLOCK)",
                                         {Column::Int, Column::Int},
                                         {"ROLE_ID", "USER_ID"},
                                         2,
                                         0};
    return ReadUserRows(request, memberships, std::string());
}

bool TMIVODB::GetUSER_SC(MHDX& request)
{
    const int user = ReaderRows::FilterUser(request, "USER", "USER_ID");
    const ReaderRows::VisibleUsers visible(request);
    const ClassScope scope(request);
    CCommandDynamic command(GetConnector());
    if (!ReaderRows::Open(request, command,
                          "SELECT SECURITY_CLASS_ID, CLIENT_CODE, USER_ID FROM dbo.USER_SECC_CLIENT WITH(NOLOCK)" +
                              UserCondition("USER_ID", user),
                          __LINE__))
        return false;
    std::map<int, std::set<std::string>> codes;
    while (command.MoveNext())
    {
        request.TestCancelExecution();
        const int classId = ReaderRows::IntOr(command, 1, 0);
        if (!scope.Allows(classId) || !visible.Sees(ReaderRows::IntOr(command, 3, 0)))
            continue;
        const std::string code = Trimmed(command.GetString(2));
        if (!code.empty())
            codes[classId].insert(code);
    }
    for (const auto& [classId, set] : codes)
    {
        // The class, then the codes as one counted list: two fields.
        CAlert row;
        row << classId;
        ReaderRows::AppendList(row, set.size(), std::vector<std::string>(set.begin(), set.end()));
        ReaderRows::AddRow(request, row);
    }
    ReaderRows::AddColumns(request, {"USER_ID", "SECURITY_CLASS_ID", "CLIENT_CODE"});
    return true;
}

bool TMIVODB::GetUSER_ST(MHDX& request)
{
    const int user = ReaderRows::FilterUser(request, "USER", "USER_ID");
    const ClassScope scope(request);
    if (!ReaderRows::VisibleUsers(request).Sees(user))
        return true;
    CCommand<Get_UserST> command(GetConnector());
    command.userId = user;
    if (!ReaderRows::OpenDefault(request, command, __LINE__))
        return false;
    // One group per class: the class and a nested alert of its tag and
    // value pairs.
    int groupClass = 0;
    CAlert group;
    bool open = false;
    const auto close = [&]()
    {
        if (!open)
            return;
        request.rows << groupClass << group;
        group.clear();
        ++request.rowCount;
        open = false;
    };
    while (command.MoveNext())
    {
        request.TestCancelExecution();
        if (!scope.Allows(command.classId))
            continue;
        if (open && command.classId != groupClass)
            close();
        groupClass = command.classId;
        open = true;
        group << command.tagId << (command.IsColumnNull(2) ? 0 : command.value);
    }
    close();
    return true;
}

bool TMIVODB::GetUSER_PP(MHDX& request)
{
    const int user = ReaderRows::FilterUser(request, "USER", "USER_ID");
    if (!ReaderRows::VisibleUsers(request).Sees(user))
    {
        ReaderRows::AddColumns(request, {"USER_ID", "MODULE_ID", "MODULE_TYPE", "PERM_ID", "VALUE"});
        return true;
    }
    const std::string sql = "SELECT I.module_kind, P.module_id, P.module_type, P.perm_id, P.value FROM "
                            "dbo.USER_PLUGIN_PERMS AS P WITH(NOLOCK) LEFT OUTER JOIN dbo.PLUGINS_INFO AS I "
                            "WITH(NOLOCK) ON P.module_type = I.module_type AND P.module_id = I.module_id "
                            "WHERE P.USER_ID = " +
                            IntToStrA(user);
    CRoleUsersRights& rights = m_roleUsersRights;
    const auto fill = [&](CCommandDynamic& command, CAlert& row)
    {
        // A module missing from the catalog counts as a client module.
        if (rights.CheckUserRightsForModuleKind(request.userId, ReaderRows::IntOr(command, 1, 0)) == 0)
            return false;
        row << user << ReaderRows::IntOr(command, 2, 0) << ReaderRows::IntOr(command, 3, 0)
            << ReaderRows::IntOr(command, 4, 0) << ReaderRows::IntOr(command, 5, 0);
        return true;
    };
    return ReaderRows::ReadRows(request, sql, {}, {"USER_ID", "MODULE_ID", "MODULE_TYPE", "PERM_ID", "VALUE"}, __LINE__,
                                fill);
}
