// Readers of the reference data and of a few small per-user tables:
// security classes, markets, news agencies, organisations, persons,
// connection limits, message groups, plug-ins, and the users connected to
// the port. Most are one statement whose columns go into the reply row as
// they come; the column forms of each table are rows of the tables below.
#include "MHDX.h"
#include "ReaderRows.h"
#include "RowFields.h"
#include "TMIVODB.h"

#include "Command.h"
#include "Domain/CInfoActiveUser.h"
#include "Utils/StringUtils.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// How one result column becomes a field of the reply row.
enum class Col
{
    Int,         // int32, null as 0
    IntOrMinus1, // int32, null (or unreadable) as -1
    Int64,       // int64, null as 0
    Text,        // text, null as empty
    Trimmed,     // text without blanks at both ends
    TextOrN,     // text, null as "n"
};

struct Column
{
    Col type;
    const char* name;
};

void AppendColumn(CCommandDynamic& command, int column, Col type, CAlert& row)
{
    switch (type)
    {
    case Col::Int:
        row << ReaderRows::IntOr(command, column, 0);
        break;
    case Col::IntOrMinus1:
        row << ReaderRows::IntOr(command, column, -1);
        break;
    case Col::Int64:
    {
        bool isNull = false;
        const std::string text = command.GetString(column, &isNull);
        long long value = 0;
        if (!isNull && !text.empty())
            value = std::stoll(text);
        row << value;
        break;
    }
    case Col::Text:
        row << command.GetString(column);
        break;
    case Col::Trimmed:
        row << Library::Utils::TrimWhitespace(command.GetString(column), Library::Utils::TRIM_BOTH);
        break;
    case Col::TextOrN:
    {
        bool isNull = false;
        const std::string text = command.GetString(column, &isNull);
        row << (isNull ? std::string("n") : text);
        break;
    }
    }
}

// The rows of one statement in the column forms given; keep decides per
// row (after it was read) whether it is sent.
template <class Keep>
bool ReadColumns(MHDX& request, const std::string& sql, const std::vector<Column>& columns, int line, Keep keep,
                 const std::vector<std::string>& texts = {})
{
    std::vector<const char*> names;
    for (const Column& column : columns)
        names.push_back(column.name);
    return ReaderRows::ReadRows(request, sql, texts, names, line,
                                [&](CCommandDynamic& command, CAlert& row)
                                {
                                    request.TestCancelExecution();
                                    for (std::size_t i = 0; i < columns.size(); ++i)
                                        AppendColumn(command, static_cast<int>(i) + 1, columns[i].type, row);
                                    return keep(command);
                                });
}

bool ReadColumns(MHDX& request, const std::string& sql, const std::vector<Column>& columns, int line)
{
    return ReadColumns(request, sql, columns, line, [](CCommandDynamic&) { return true; });
}

const std::vector<Column> kSecClassColumns = {{Col::Int, "SECURITY_CLASS_ID"},
                                              {Col::Text, "SECURITY_CLASS_CODE"},
                                              {Col::Text, "INFO"},
                                              {Col::Text, "CURTAG"},
                                              {Col::IntOrMinus1, "MARKET_ID"},
                                              {Col::Text, "MARKET_NAME"},
                                              {Col::Int, "FLAGS"},
                                              {Col::TextOrN, "DISABLED"},
                                              {Col::Text, "INFO_ENG"},
                                              {Col::Int, "TYPE"},
                                              {Col::Int, "SUBTYPE"},
                                              {Col::Int64, "BEHAVIOR"},
                                              {Col::Int64, "SPECIAL_BEHAVIOR"}};
constexpr char kSecClassSql[] =
    "SELECT SC.SECURITY_CLASS_ID, SC.SECURITY_CLASS_CODE, SC.INFO, SC.CURTAG, M.MARKET_ID, M.MARKET_NAME, "
    "SC.FLAGS, SC.DISABLED, SC.INFO_ENG, SC.TYPE, SC.SUBTYPE, SC.BEHAVIOR, SC.SPECIAL_BEHAVIOR "
    "FROM dbo.SECURITY_CLASS AS SC WITH(NOLOCK) "
    "LEFT OUTER JOIN dbo.MARKET_SECURITY_CLASS AS MSC WITH(NOLOCK) ON SC.SECURITY_CLASS_ID = MSC.SECURITY_CLASS_ID "
    "LEFT OUTER JOIN dbo.MARKET AS M WITH(NOLOCK) ON MSC.MARKET_ID = M.MARKET_ID";

const std::vector<Column> kMarketColumns = {
    {Col::Int, "MARKET_ID"}, {Col::Text, "MARKET_NAME"}, {Col::Trimmed, "DEF_FIRM_ID"}};
constexpr char kMarketSql[] = "SELECT MARKET_ID, MARKET_NAME, DEF_FIRM_ID FROM dbo.MARKET WITH(NOLOCK)";

const std::vector<Column> kNewsColumns = {{Col::Text, "NEWS_AGENCY_CODE"}, {Col::Text, "NEWS_AGENCY_NAME"}};
constexpr char kNewsSql[] = "SELECT NEWS_AGENCY_CODE, NEWS_AGENCY_NAME FROM dbo.NEWS_AGENCY WITH(NOLOCK)";

const std::vector<Column> kOrgColumns = {{Col::Int, "ORG_ID"},
                                         {Col::Int, "ORG_CODE"},
                                         {Col::Text, "ORG_NAME"},
                                         {Col::Text, "ORG_JUR_ADDR"},
                                         {Col::Text, "ORG_EL_ADDR"}};
constexpr char kOrgSql[] =
    "SELECT ORG_ID, ORG_CODE, ORG_NAME, ORG_JUR_ADDR, ORG_EL_ADDR FROM dbo.ORGANIZATION WITH(NOLOCK)";

const std::vector<Column> kPersonColumns = {{Col::Int, "PERSON_ID"},
                                            {Col::Text, "PERSON_FIRST_NAME"},
                                            {Col::Text, "PERSON_MIDDLE_NAME"},
                                            {Col::Text, "PERSON_LAST_NAME"},
                                            {Col::Int, "ORG_ID"},
                                            {Col::Int, "ORG_CODE"},
                                            {Col::Text, "ORG_NAME"}};
constexpr char kPersonSql[] =
    "SELECT P.PERSON_ID, P.PERSON_FIRST_NAME, P.PERSON_MIDDLE_NAME, P.PERSON_LAST_NAME, O.ORG_ID, O.ORG_CODE, "
    "O.ORG_NAME FROM dbo.PERSON AS P WITH(NOLOCK) INNER JOIN dbo.ORGANIZATION AS O WITH(NOLOCK) ON P.ORG_ID = "
    "O.ORG_ID WHERE P.DISABLED = 'n' ORDER BY P.PERSON_ID";
// Whether an enabled user already has a person of these names in the
// organisation; the names are bound.
constexpr char kPersonUniqueSql[] =
    "SELECT P.PERSON_ID FROM dbo.USERS AS U WITH(NOLOCK) INNER JOIN dbo.PERSON AS P WITH(NOLOCK) ON U.PERSON_ID = "
    "P.PERSON_ID WHERE U.DISABLED = 'n' AND P.PERSON_LAST_NAME = ? AND P.PERSON_MIDDLE_NAME = ? AND "
    "P.PERSON_FIRST_NAME = ? AND P.ORG_ID = ";

const std::vector<Column> kOrgConnColumns = {
    {Col::Int, "ORG_ID"}, {Col::Int, "ORG_CODE"}, {Col::Text, "ORG_NAME"}, {Col::Int, "MAX_CONNECTION"}};
constexpr char kOrgConnSql[] =
    "SELECT O.ORG_ID, O.ORG_CODE, O.ORG_NAME, OC.MAX_CONNECTION FROM dbo.ORGANIZATION AS O WITH(NOLOCK) "
    "INNER JOIN dbo.ORG_CONNECTION AS OC WITH(NOLOCK) ON O.ORG_ID = OC.ORG_ID";

const std::vector<Column> kVendleConnColumns = {{Col::Int, "USER_ID"},
                                                {Col::Text, "PERSON_FIRST_NAME"},
                                                {Col::Text, "PERSON_MIDDLE_NAME"},
                                                {Col::Text, "PERSON_LAST_NAME"},
                                                {Col::Int, "MAX_CONNECTION"}};
constexpr char kVendleConnSql[] =
    "SELECT VC.USER_ID, P.PERSON_FIRST_NAME, P.PERSON_MIDDLE_NAME, P.PERSON_LAST_NAME, VC.MAX_CONNECTION "
    "FROM dbo.VENDLE_CONNECTION AS VC WITH(NOLOCK) INNER JOIN dbo.USERS AS U WITH(NOLOCK) ON VC.USER_ID = "
    "U.USER_ID INNER JOIN dbo.PERSON AS P WITH(NOLOCK) ON U.PERSON_ID = P.PERSON_ID";

const std::vector<Column> kMsgGroupColumns = {{Col::Int, "USER_ID"}, {Col::Text, "MSG_GROUP"}};

const std::vector<Column> kPluginColumns = {{Col::Int, "MODULE_TYPE"},
                                            {Col::Int, "MODULE_ID"},
                                            {Col::Int, "MODULE_KIND"},
                                            {Col::Text, "MODULE_NAME"},
                                            {Col::Text, "MODULE_DESCRIPTION"}};

const std::vector<Column> kPluginPermColumns = {
    {Col::Int, "MODULE_ID"}, {Col::Int, "MODULE_TYPE"}, {Col::Int, "PERM_ID"}, {Col::Text, "DESC"}};

// How often the connected users are asked again when their number changed
// while they were read.
constexpr int kActiveUserAttempts = 5;
} // namespace

bool TMIVODB::GetSECCLASSES(MHDX& request)
{
    return ReadColumns(request, kSecClassSql, kSecClassColumns, __LINE__);
}

bool TMIVODB::GetMARKETS(MHDX& request)
{
    return ReadColumns(request, kMarketSql, kMarketColumns, __LINE__);
}

bool TMIVODB::GetNEWS(MHDX& request)
{
    return ReadColumns(request, kNewsSql, kNewsColumns, __LINE__);
}

bool TMIVODB::GetORGANIZATIONS(MHDX& request)
{
    const tagSETTING::tagSubBroker* broker = request.subBrokerRecord;
    return ReadColumns(request, kOrgSql, kOrgColumns, __LINE__,
                       [broker](CCommandDynamic& command)
                       { return broker == nullptr || broker->OrgCodes.count(ReaderRows::IntOr(command, 2, 0)) != 0; });
}

bool TMIVODB::GetPERSONS(MHDX& request)
{
    if (request.filter != "CheckUniqueness")
        return ReadColumns(request, kPersonSql, kPersonColumns, __LINE__);

    std::string first;
    std::string middle;
    std::string last;
    int org = 0;
    request.filterParams >> first >> middle >> last >> org;
    CCommandDynamic command(GetConnector());
    if (!ReaderRows::Open(request, command, kPersonUniqueSql + std::to_string(org), __LINE__, {last, middle, first}))
        return false;
    const bool unique = !command.MoveNext();
    request.replyBuilt = true;
    request.alert.clear();
    request.alert << unique;
    return true;
}

bool TMIVODB::GetORG_CONN_RESTRICTIONS(MHDX& request)
{
    return ReadColumns(request, kOrgConnSql, kOrgConnColumns, __LINE__);
}

bool TMIVODB::GetVENDLE_CONN_RESTRICTIONS(MHDX& request)
{
    return ReadColumns(request, kVendleConnSql, kVendleConnColumns, __LINE__);
}

bool TMIVODB::GetMSG_GROUP(MHDX& request)
{
    const int user = ReaderRows::FilterUser(request, "USER", "USER_ID");
    // The requested id leads every row; the statement answers it as a
    // constant so that the rows keep their plain form.
    std::string sql = "SELECT DISTINCT " + std::to_string(user) + ", MSG_GROUP FROM dbo.MSG_GROUPS WITH(NOLOCK)";
    if (user != -1)
        sql += " WHERE USER_ID = " + std::to_string(user);
    return ReadColumns(request, sql, kMsgGroupColumns, __LINE__);
}

bool TMIVODB::GetPLUGINS(MHDX& request)
{
    const int language = ReaderRows::FilterUser(request, "LANG_ID", "LANG_ID");
    std::string sql = "SELECT PI.module_type, PI.module_id, PI.module_kind, PI.module_name, PDI.module_description "
                      "FROM dbo.PLUGINS_INFO AS PI WITH(NOLOCK) LEFT OUTER JOIN dbo.PLUGINS_DESCRIPTION_INFO AS PDI "
                      "WITH(NOLOCK) ON PI.module_id = PDI.module_id AND PI.module_type = PDI.module_type";
    if (language != -1)
        sql += " AND PDI.locale_id = " + std::to_string(language);
    return ReadColumns(request, sql, kPluginColumns, __LINE__);
}

bool TMIVODB::GetPLUGIN_PERMS(MHDX& request)
{
    int language = 0;
    if (request.filter == "LANG_ID")
        RowFields().Int("LANG_ID", language).Read(request.filterParams);
    const std::string description = request.IsDBPostGres() ? "P.\"desc\"" : "P.[desc]";
    const std::string sql =
        "SELECT P.module_id, P.module_type, P.perm_id, " + description +
        " FROM dbo.PLUGIN_PERMS_INFO AS P WITH(NOLOCK) WHERE P.locale_id = " + std::to_string(language);
    return ReadColumns(request, sql, kPluginPermColumns, __LINE__);
}

bool TMIVODB::GetActiveUsers(MHDX& request)
{
    request.columns.clear();
    if (request.filter == "GET_ROLE_USERS")
        return GetRoleUsers(request);

    // The server fills the buffer only when it holds every id; a list that
    // grew between the count and the copy is asked for again.
    std::vector<int> ids;
    for (int attempt = 0; attempt < kActiveUserAttempts; ++attempt)
    {
        const std::uint64_t count = GetActiveUserIDs(nullptr, 0);
        if (count == 0)
            return true;
        ids.assign(static_cast<std::size_t>(count), 0);
        const std::uint64_t filled = GetActiveUserIDs(ids.data(), count);
        if (filled <= count)
        {
            ids.resize(static_cast<std::size_t>(filled));
            break;
        }
        ids.clear();
    }
    for (int id : ids)
    {
        if (id == 0)
            continue;
        char address[256] = {};
        int kind = -1;
        SYSTEMTIME connectTime{};
        if (!GetActiveUserInfo(id, address, sizeof address, nullptr, &kind, &connectTime))
            continue;
        Mivo::CInfoActiveUser user(id);
        user.State = kind;
        user.IsSelf = id == request.userId;
        user.Address = std::string(address, strnlen(address, sizeof address));
        connectTime.wMilliseconds = 0;
        user.ConnectTime = FileTime(connectTime);
        user.DealerLibrary = GetDLInUseByUserID(id);
        if (!user.DealerLibrary.empty())
        {
            std::lock_guard<std::mutex> guard(m_connectedUsersLock);
            const auto found = m_connectedUsers.find(id);
            if (found != m_connectedUsers.end())
                user.DealerLibraryOpenTime = found->second;
        }
        CAlert row;
        user.ToAlert(&row);
        ReaderRows::AddRow(request, row);
    }
    return true;
}
