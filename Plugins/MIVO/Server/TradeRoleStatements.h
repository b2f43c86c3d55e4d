// The statements that the role-group reads, the conflict check and the
// rights writers of trade roles share: the group lists whose row limit is
// written per dialect, and the commands on a holder's security tags.
//
// Ids are written into texts only as decimal integers; everything else is
// bound.
#pragma once

#include "ODBC.h"

#include <string>
#include <utility>
#include <vector>

namespace TradeRoleStatements
{
// The source name under which the role logic reports failed statements.
inline constexpr char kSource[] = "Plugins/MIVO/Server/RolePerm";

inline bool Failed(short rc)
{
    return rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO;
}

// True when the command's code is a failure: it is then reported and its
// diagnostics go to detail when one is given.
template <class Command>
bool Reported(Command& command, short rc, std::string* detail, int line)
{
    std::string text;
    if (!command.QueryFailed(rc, text, kSource, line))
        return false;
    if (detail != nullptr)
        *detail = text;
    return true;
}

// Empties out, then loads one record per id with load(id, record) and
// inserts it; the first failing load ends the loop with its code (the
// records loaded before it stay). The code of the last load otherwise.
template <class Set, class Load>
short LoadEach(const std::vector<int>& ids, Set& out, Load load)
{
    short rc = SQL_SUCCESS;
    out.clear();
    for (int id : ids)
    {
        typename Set::value_type record;
        rc = load(id, record);
        if (Failed(rc))
            return rc;
        out.insert(std::move(record));
    }
    return rc;
}

// "SELECT " body id, limited to limit rows (none when negative): as TOP on
// SQL Server, as LIMIT after the id and tail on PostgreSQL.
std::string LimitedSelect(const char* body, int id, const char* tail, bool postgres, int limit);
} // namespace TradeRoleStatements

// { CALL dbo._GaSetTradeRoles(user, list) }: makes exactly the listed
// trade roles (ascending ids joined by ",") the user's; an empty list (a
// text, not null) takes them all away.
#define SET_TRADE_ROLES_PARAMS(P)                                                                                      \
    P(int, userId, 0)                                                                                                  \
    P(CODBC::Text<4096>, roles, {})
struct CSetTradeRolesAccessor
{
    static constexpr const char* SqlServerCommand = "{ CALL dbo._GaSetTradeRoles(?,?) }";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(SET_TRADE_ROLES_PARAMS)
};
#undef SET_TRADE_ROLES_PARAMS

// The groups that hold a role (GROUP_ID), built per call.
struct CGetRoleGroupIDsWithRole
{
    int groupId = 0;
    std::string request;
    bool bindColumn = true;

    void MakeRequest(int roleId, bool postgres, int limit)
    {
        request = TradeRoleStatements::LimitedSelect("GROUP_ID FROM dbo.USER_TRADEROLEGROUPS WITH(NOLOCK) WHERE "
                                                     "ROLE_ID = ",
                                                     roleId, "", postgres, limit);
    }
    std::vector<CODBC::ColumnEntry> GetColumnEntries()
    {
        if (!bindColumn)
            return {};
        return {CODBC::Column(1, groupId)};
    }
};

// Up to limit enabled ordinary users (USER_ID) of a group, built per call.
#define GET_N_USER_IDS_FOR_GROUP_COLUMNS(C) C(int, userId, 0)
struct CGetNUserIDsForGroup
{
    CODBC_COLUMN_ROWS(GET_N_USER_IDS_FOR_GROUP_COLUMNS)
    std::string request;

    void MakeRequest(int groupId, bool postgres, int limit)
    {
        request = TradeRoleStatements::LimitedSelect("USER_ID FROM dbo.USERS WITH(NOLOCK) WHERE (BEHAVIOR = 0 OR "
                                                     "BEHAVIOR IS NULL) AND DISABLED = 'n' AND GROUP_ID = ",
                                                     groupId, " ", postgres, limit);
    }
};
#undef GET_N_USER_IDS_FOR_GROUP_COLUMNS

// The stored tags of a holder with their value types, in class and tag
// order; the columns are read by number.
#define GET_USER_ST_PARAMS(P) P(int, USER_ID, 0)
struct Get_UserST
{
    static constexpr const char* SqlServerCommand =
        "SELECT ust.SECURITY_CLASS_ID, ust.TAG_ID, st.VALUE_TYPE, ust.VALUE FROM dbo.USER_SECC_TAGS AS ust "
        "WITH(NOLOCK) INNER JOIN dbo.SECURITY_TAGS AS st WITH(NOLOCK) ON ust.TAG_ID = st.TAG_ID WHERE ust.USER_ID = "
        "? ORDER BY ust.SECURITY_CLASS_ID, ust.TAG_ID";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(GET_USER_ST_PARAMS)
};
#undef GET_USER_ST_PARAMS

// One tag row of a holder: the values the three tag changes bind.
struct UserSTRow
{
    int USER_ID = 0;
    int SECURITY_CLASS_ID = 0;
    int TAG_ID = 0;
    int VALUE = 0;
};

struct Insert_UserST : UserSTRow
{
    static constexpr const char* SqlServerCommand =
        "INSERT INTO dbo.USER_SECC_TAGS (USER_ID, SECURITY_CLASS_ID, TAG_ID, VALUE) VALUES (?, ?, ?, ?)";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    std::vector<CODBC::ParamEntry> GetParamEntries()
    {
        return {CODBC::Param(1, USER_ID), CODBC::Param(2, SECURITY_CLASS_ID), CODBC::Param(3, TAG_ID),
                CODBC::Param(4, VALUE)};
    }
};

struct Delete_UserST : UserSTRow
{
    static constexpr const char* SqlServerCommand =
        "DELETE FROM dbo.USER_SECC_TAGS WHERE USER_ID = ? AND SECURITY_CLASS_ID = ? AND TAG_ID = ?";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    std::vector<CODBC::ParamEntry> GetParamEntries()
    {
        return {CODBC::Param(1, USER_ID), CODBC::Param(2, SECURITY_CLASS_ID), CODBC::Param(3, TAG_ID)};
    }
};

struct Update_UserST : UserSTRow
{
    static constexpr const char* SqlServerCommand =
        "UPDATE dbo.USER_SECC_TAGS SET VALUE = ? WHERE USER_ID = ? AND SECURITY_CLASS_ID = ? AND TAG_ID = ?";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    std::vector<CODBC::ParamEntry> GetParamEntries()
    {
        return {CODBC::Param(1, VALUE), CODBC::Param(2, USER_ID), CODBC::Param(3, SECURITY_CLASS_ID),
                CODBC::Param(4, TAG_ID)};
    }
};
