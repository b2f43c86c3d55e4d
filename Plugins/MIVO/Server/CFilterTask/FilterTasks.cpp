// The statements of the user filter's tasks. Numbers go into the texts as
// digits; every text of a client is bound.
#include "FilterTasks.h"

#include "TMIVODB.h"

#include <algorithm>

namespace
{
// The columns carry the alias U, so a statement that splices this in must name dbo.USERS AS U. A
// null BEHAVIOR counts as 0.
constexpr char kEnabledOrdinary[] = "U.DISABLED = 'n' AND (U.BEHAVIOR = 0 OR U.BEHAVIOR IS NULL)";
// Each entry has room for two characters and the terminating zero. PairTakesPart accepts an
// operator by comparing it with this list, and run() then puts the accepted text into the
// statement unbound, so whatever is added here becomes SQL text.
constexpr char kComparisons[][3] = {">", ">=", "=", "<=", "<"};
// The id of a default row, never a user of the result.
constexpr unsigned int kDefaultRow = static_cast<unsigned int>(-1);

// An int turns into digits with at most a leading minus, which is why these values can stand in a
// statement without a marker.
std::string Number(int value)
{
    return std::to_string(value);
}
} // namespace

CFTClientCode::CFTClientCode(MHDX& request, const std::string& code, int mode)
    : CFilterTask(request), m_code(code), m_mode(mode)
{
}

void CFTClientCode::run()
{
    // ExecSQL inserts into the set it is given and does not empty it, so each run starts by
    // clearing.
    m_result.clear();
    // The procedure takes at most 13 characters of a code.
    ExecSQL("{ CALL dbo.clientcode_filter(?," + Number(m_mode) + ") }", m_result, {m_code.substr(0, 13)});
}

CFTPluginRights::CFTPluginRights(MHDX& request, int moduleType, int moduleId, int value)
    : CFilterTask(request), m_moduleType(moduleType), m_moduleId(moduleId), m_value(value)
{
}

// Works in two steps: users with a row of the value, then, if the default row has that value too,
// users without a row. With value 1 and rows 5:1, 7:0 and -1:1, the first statement finds 5 and
// the default, and the second adds users without a row; 7 stays out because its own row overrides
// the default.
void CFTPluginRights::run()
{
    m_result.clear();
    // This text goes into the WHERE of the first statement but into the ON of the second. There it
    // must stay in the join: in the WHERE it would drop the users without a permission row, whom
    // that statement looks for.
    const std::string module =
        " P.module_type = " + Number(m_moduleType) + " AND P.module_id = " + Number(m_moduleId) + " AND P.perm_id = 0";
    // The default row (user -1) has no user row: it passes as an absent
    // user.
    if (!ExecSQL("SELECT P.USER_ID FROM dbo.USER_PLUGIN_PERMS AS P WITH(NOLOCK) LEFT JOIN dbo.USERS AS U "
                 "WITH(NOLOCK) ON P.USER_ID = U.USER_ID WHERE" +
                     module + " AND P.value = " + Number(m_value) + " AND (U.DISABLED = 'n' OR U.DISABLED IS NULL)",
                 m_result))
        return;
    // The erase both removes the default row and tells whether it was found; without it the
    // explicit rows are the whole answer.
    if (m_result.erase(kDefaultRow) == 0)
        return;
    // The default holds the value: so do the users without a row of their
    // own.
    ExecSQL("SELECT U.USER_ID FROM dbo.USERS AS U WITH(NOLOCK) LEFT JOIN dbo.USER_PLUGIN_PERMS AS P WITH(NOLOCK) "
            "ON U.USER_ID = P.USER_ID AND" +
                module + " WHERE P.value IS NULL AND U.DISABLED = 'n'",
            m_result);
    m_result.erase(kDefaultRow);
}

CFTTradeRoles::CFTTradeRoles(MHDX& request, const std::set<int>& roles) : CFilterTask(request), m_roles(roles)
{
}

void CFTTradeRoles::run()
{
    m_result.clear();
    // An empty set would give "IN ()", which is not valid SQL, so no statement is run and the
    // result stays empty.
    if (m_roles.empty())
    {
        Record(SQL_SUCCESS, std::string());
        return;
    }
    // Roles 7 and 3 become "3, 7": the set yields them ascending and without duplicates.
    std::string list;
    for (int role : m_roles)
        list += (list.empty() ? "" : ", ") + Number(role);
    ExecSQL("SELECT USER_ID FROM dbo.USERS WITH(NOLOCK) WHERE GROUP_ID IN (SELECT DISTINCT GROUP_ID FROM "
            "dbo.USER_TRADEROLEGROUPS WITH(NOLOCK) WHERE ROLE_ID IN (" +
                list + "))",
            m_result);
}

CFTBySubstring::CFTBySubstring(MHDX& request, const std::string& text, bool exactMatch, bool allColumns)
    : CFilterTask(request), m_text(text), m_exactMatch(exactMatch), m_allColumns(allColumns)
{
}

void CFTBySubstring::run()
{
    m_result.clear();
    std::vector<std::string> patterns;
    // The returned text has to supply the FROM clause and the alias U, since only "SELECT
    // U.USER_ID " is put before it. It is built in a step of its own because the same call fills
    // patterns, which ExecSQL then binds.
    const std::string condition =
        m_request.GetMIVODBObject()->MakeSQLFilterString(m_text, m_exactMatch, m_allColumns, patterns);
    ExecSQL("SELECT U.USER_ID " + condition, m_result, patterns);
}

CFTAuthType::CFTAuthType(MHDX& request, int authId) : CFilterTask(request), m_authId(authId)
{
}

void CFTAuthType::run()
{
    m_result.clear();
    // A user's own provider decides; the platform's only for a user who
    // follows it (-1), as the user's card shows it.
    const std::string id = Number(m_authId);
    // Only the first column is read as an id. For provider 3, a user row with 3 passes, a row with
    // -1 passes if the platform has 3, and a row with 4 fails whatever the platform has.
    ExecSQL("SELECT U2A.USERID, U2A.AUTHID, M2A.AUTHID FROM dbo.USER_2AUTH_PROVIDERS AS U2A WITH(NOLOCK) JOIN "
            "dbo.MIVO_2AUTH_PROVIDERS AS M2A WITH(NOLOCK) ON U2A.platformId = M2A.platformId WHERE "
            "U2A.platformId = 1 AND (U2A.AUTHID = " +
                id + " OR (U2A.AUTHID = -1 AND M2A.AUTHID = " + id + "))",
            m_result);
}

CFTCryptoType::CFTCryptoType(MHDX& request, const std::string& cryptoType)
    : CFilterTask(request), m_cryptoType(cryptoType)
{
}

void CFTCryptoType::run()
{
    m_result.clear();
    ExecSQL("SELECT USER_ID FROM dbo.USERS WITH(NOLOCK) WHERE CRYPTO_TYPE = ?", m_result, {m_cryptoType});
}

CFTLastLogin::CFTLastLogin(MHDX& request, int days) : CFilterTask(request), m_days(std::min(days, 100000))
{
}

void CFTLastLogin::run()
{
    m_result.clear();
    // For 30 days this gives "now() - interval '30 day'" or "getdate() - 30". Both keep the time
    // of day, so the limit is a moment and not a midnight.
    const std::string limit =
        IsPostgres() ? "now() - interval '" + Number(m_days) + " day'" : "getdate() - " + Number(m_days);
    // The left join keeps users without a login row. Their LAST_LOGIN is null and would fail the
    // comparison, hence the separate IS NULL test.
    ExecSQL(std::string("SELECT U.USER_ID FROM dbo.USERS AS U WITH(NOLOCK) LEFT JOIN dbo.USER_LOGIN_INFO AS L "
                        "WITH(NOLOCK) ON U.USER_ID = L.USER_ID WHERE ") +
                kEnabledOrdinary + " AND (L.LAST_LOGIN IS NULL OR L.LAST_LOGIN < " + limit + ")",
            m_result);
}

CFTUsersSelectParent::CFTUsersSelectParent(MHDX& request) : CFilterTask(request)
{
}

void CFTUsersSelectParent::run()
{
    m_result.clear();
    // The left join with the null test picks users for whom no link row names a master.
    ExecSQL("SELECT U.USER_ID FROM dbo.USERS AS U WITH(NOLOCK) LEFT JOIN dbo.USER_LINKS AS L WITH(NOLOCK) ON "
            "U.USER_ID = L.LINKED_USER_ID WHERE U.DISABLED = 'n' AND L.MASTER_USER_ID IS NULL",
            m_result);
}

CFTValidDate::CFTValidDate(MHDX& request, const std::string& beginOperator, const std::string& beginDate,
                           const std::string& endOperator, const std::string& endDate)
    : CFilterTask(request), m_beginOperator(beginOperator), m_beginDate(beginDate), m_endOperator(endOperator),
      m_endDate(endDate)
{
}

// A pair that fails here is left out of the statement and does not fail the task: (">=", "") and
// ("<>", "2024-01-01") are both ignored. If neither pair takes part, run() returns all enabled
// users.
bool CFTValidDate::PairTakesPart(const std::string& op, const std::string& date)
{
    if (date.empty())
        return false;
    for (const char* comparison : kComparisons)
        if (op == comparison)
            return true;
    return false;
}

void CFTValidDate::run()
{
    m_result.clear();
    std::string sql = "SELECT USER_ID FROM dbo.USERS WITH(NOLOCK) WHERE DISABLED = 'n'";
    std::vector<std::string> dates;
    // The operator is one of the five texts above, never the client's own.
    if (PairTakesPart(m_beginOperator, m_beginDate))
    {
        // Both sides are cut to the day, so "<=" includes the whole day given. A null date in the
        // row fails the comparison.
        sql += " AND CAST(BEGIN_DATE AS date) " + m_beginOperator + " CAST(? AS date)";
        // Markers are bound in order, so each date is pushed together with its marker, begin
        // before end.
        dates.push_back(m_beginDate);
    }
    if (PairTakesPart(m_endOperator, m_endDate))
    {
        sql += " AND CAST(END_DATE AS date) " + m_endOperator + " CAST(? AS date)";
        dates.push_back(m_endDate);
    }
    ExecSQL(sql, m_result, dates);
}

CFTModes::CFTModes(MHDX& request, const std::vector<FindMode_t>& modes) : CFilterTask(request), m_modes(modes)
{
}

namespace
{
// The letter in (or not in) the mode string, case-sensitive on both
// databases; a user without letters has none of them.
std::string ModeLike(bool postgres, char letter, bool wanted, const char* column = "MODE")
{
    // Without COALESCE a null mode would make NOT LIKE yield null and drop the very users who lack
    // the letter.
    const std::string mode =
        std::string("COALESCE(") + column + ", '')" + (postgres ? "" : " COLLATE Cyrillic_General_CS_AS");
    // The text starts with " AND " so that it can be appended to a WHERE; GetRolesNAPerms cuts off
    // exactly those five characters.
    return " AND " + mode + (wanted ? " " : " NOT ") + "LIKE '%" + std::string(1, letter) + "%' ";
}

constexpr char kModesBase[] = "SELECT USER_ID FROM dbo.USERS WITH(NOLOCK) WHERE (BEHAVIOR = 0 OR BEHAVIOR IS NULL) "
                              "AND DISABLED = 'n'";
} // namespace

// The flag is written only when an 'n' entry is met, so the caller must set it to 0 first. With
// several 'n' entries the last one decides.
std::string CFTModes::GetCondition(int* nflag) const
{
    std::string condition;
    for (const FindMode_t& mode : m_modes)
    {
        if (nflag != nullptr && mode.letter == 'n')
        {
            *nflag = mode.wanted ? 1 : -1;
            continue;
        }
        condition += ModeLike(IsPostgres(), mode.letter, mode.wanted);
    }
    return condition;
}

std::set<unsigned int> CFTModes::GetRolesNAPerms(int nflag)
{
    // The groups with at least one role that has (or lacks) the letter,
    // found by the database in one statement.
    std::set<unsigned int> users;
    // A role is itself a row of dbo.USERS, so its letters are read from R.MODE. A group with one
    // role that has 'n' and one that lacks it is found for either sign of nflag.
    const std::string roleCondition = ModeLike(IsPostgres(), 'n', nflag > 0, "R.MODE").substr(5);
    ExecSQL("SELECT USER_ID FROM dbo.USERS WITH(NOLOCK) WHERE DISABLED = 'n' AND GROUP_ID IN (SELECT G.GROUP_ID "
            "FROM dbo.USER_TRADEROLEGROUPS AS G WITH(NOLOCK) JOIN dbo.USERS AS R WITH(NOLOCK) ON R.USER_ID = "
            "G.ROLE_ID WHERE " +
                roleCondition + ")",
            users);
    return users;
}

// Without an 'n' entry one statement answers all. With one, users in a group are judged by their
// group's roles for 'n' and by their own letters for the rest, while users without a group are
// judged by their own letters throughout.
void CFTModes::run()
{
    m_result.clear();
    int nflag = 0;
    const std::string condition = GetCondition(&nflag);
    if (nflag == 0)
    {
        ExecSQL(kModesBase + condition, m_result);
        return;
    }
    const std::set<unsigned int> rolesUsers = GetRolesNAPerms(nflag);
    if (!condition.empty() && !rolesUsers.empty())
    {
        std::set<unsigned int> grouped;
        if (ExecSQL(kModesBase + std::string(" AND GROUP_ID IS NOT NULL ") + condition, grouped))
            m_result = Library::Utils::SetIntersect(rolesUsers, grouped);
    }
    else
        m_result = rolesUsers;
    // Passing nullptr makes 'n' an ordinary letter of the user's own mode string. The ids are
    // added to those found through groups.
    ExecSQL(kModesBase + std::string(" AND GROUP_ID IS NULL ") + GetCondition(nullptr), m_result);
}
