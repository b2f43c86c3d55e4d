// Role groups: the roles of a group, the groups that hold a role, the users
// behind a group, the lock that makes saves of roles of one group wait for
// each other, and the reader of "NUM_USERS_IN_ROLE".
#include "MHDX.h"
#include "MivoConstants.h"
#include "ReaderRows.h"
#include "TMIVODB.h"
#include "TradeRoleStatements.h"

#include "Command.h"

#include <string>
#include <vector>

namespace
{
using TradeRoleStatements::Failed;
using TradeRoleStatements::Reported;

// The roles of one group; the group is bound.
struct CGetRoleGroup
{
    static constexpr const char* SqlServerCommand =
        "SELECT ROLE_ID FROM dbo.USER_TRADEROLEGROUPS WITH(NOLOCK) WHERE GROUP_ID = ?";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    // Set before Open; roleId below is filled anew by each fetched row.
    int groupId = 0;
    int roleId = 0;

    std::vector<CODBC::ParamEntry> GetParamEntries() { return {CODBC::Param(1, groupId)}; }
    std::vector<CODBC::ColumnEntry> GetColumnEntries() { return {CODBC::Column(1, roleId)}; }
};

// The enabled ordinary users of one group; the group is bound.
struct CGetNumbUsersUsingRoleGroup
{
    // A null BEHAVIOR counts as 0, so both forms of an ordinary user are included. The count gives
    // a single row.
    static constexpr const char* SqlServerCommand =
        "SELECT COUNT(USER_ID) FROM dbo.USERS WITH(NOLOCK) WHERE (BEHAVIOR = 0 OR BEHAVIOR IS NULL) AND DISABLED = "
        "'n' AND GROUP_ID = ?";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    int groupId = 0;
    int count = 0;

    std::vector<CODBC::ParamEntry> GetParamEntries() { return {CODBC::Param(1, groupId)}; }
    std::vector<CODBC::ColumnEntry> GetColumnEntries() { return {CODBC::Column(1, count)}; }
};

} // namespace

// Builds a select whose row limit fits the database. With body "A FROM T WHERE B = ", id 5, no
// tail and limit 1 the result is "SELECT TOP (1) A FROM T WHERE B = 5", or on Postgres "SELECT A
// FROM T WHERE B = 5 LIMIT 1". A negative limit means none, while 0 is a real limit.
std::string TradeRoleStatements::LimitedSelect(const char* body, int id, const char* tail, bool postgres, int limit)
{
    std::string text = postgres || limit < 0 ? "SELECT " : "SELECT TOP (" + std::to_string(limit) + ") ";
    text += body;
    text += std::to_string(id);
    text += tail;
    // LIMIT has to end the statement, so it follows tail, which may then hold an ORDER BY.
    if (limit >= 0 && postgres)
        text += " LIMIT " + std::to_string(limit);
    return text;
}

short TMIVODB::GetRoleGroup(CODBC::CConnection& connection, RoleGroupInfo& group, std::string* detail)
{
    CCommand<CGetRoleGroup> command(GetConnector());
    // group.groupId is input and must be set by the caller; only the roles are replaced, and only
    // after a successful read.
    command.groupId = group.groupId;
    const short rc = command.Open(connection);
    if (Reported(command, rc, detail, __LINE__))
        return rc;
    group.roles.clear();
    while (command.MoveNext())
        group.roles.insert(command.roleId);
    return rc;
}

short TMIVODB::RoleBelongToAnyGroup(CODBC::CConnection& connection, int roleId, bool& belongs, std::string* detail)
{
    CCommand<CGetRoleGroupIDsWithRole> command(GetConnector());
    // One row is enough to know, hence the limit of 1. On failure belongs keeps its old value, so
    // the code has to be looked at first.
    command.MakeRequest(roleId, IsDBPostGres(), 1);
    const short rc = command.Open(connection, command.request);
    if (Reported(command, rc, detail, __LINE__))
        return rc;
    belongs = command.MoveNext();
    return rc;
}

short TMIVODB::GetGroupIDsWithRole(CODBC::CConnection& connection, int roleId, std::vector<int>& ids,
                                   std::string* detail)
{
    CCommand<CGetRoleGroupIDsWithRole> command(GetConnector());
    // The same statement as in RoleBelongToAnyGroup, but -1 asks for all groups.
    command.MakeRequest(roleId, IsDBPostGres(), -1);
    const short rc = command.Open(connection, command.request);
    if (Reported(command, rc, detail, __LINE__))
        return rc;
    ids.clear();
    while (command.MoveNext())
        ids.push_back(command.groupId);
    return rc;
}

short TMIVODB::GetRoleGroupSetWithRole(CODBC::CConnection& connection, int roleId, std::set<RoleGroupInfo>& groups,
                                       std::string* detail)
{
    // The group ids are read to the end before the groups' roles, so that
    // one statement at a time runs on the connection.
    std::vector<int> ids;
    const short rc = GetGroupIDsWithRole(connection, roleId, ids, detail);
    if (Failed(rc))
        return rc;
    return TradeRoleStatements::LoadEach(ids, groups,
                                         [&](int id, RoleGroupInfo& group)
                                         {
                                             // Must precede the call, because GetRoleGroup binds
                                             // this id.
                                             group.groupId = id;
                                             return GetRoleGroup(connection, group, detail);
                                         });
}

short TMIVODB::GetNumbUsersUsingRoleGroup(CODBC::CConnection& connection, int groupId, int& count, std::string* detail)
{
    CCommand<CGetNumbUsersUsingRoleGroup> command(GetConnector());
    command.groupId = groupId;
    const short rc = command.Open(connection);
    if (Reported(command, rc, detail, __LINE__))
        return rc;
    // Set to zero only once the statement has succeeded; a failure leaves the caller's number
    // alone.
    count = 0;
    if (command.MoveNext())
        count = command.count;
    return rc;
}

short TMIVODB::GetNUserIDsForGroup(CODBC::CConnection& connection, Mivo::GroupError& group, std::string* detail)
{
    CCommand<CGetNUserIDsForGroup> command(GetConnector());
    // At most MaxUserIDs ids are asked for. The full number of users is read by
    // GetNumbUsersUsingRoleGroup, so UsersCount can be larger than the list of ids.
    command.MakeRequest(group.GroupId, IsDBPostGres(), static_cast<int>(Mivo::GroupError::MaxUserIDs));
    const short rc = command.Open(connection, command.request);
    if (Reported(command, rc, detail, __LINE__))
        return rc;
    group.ClearUserIDs();
    // The fetch stands first because userId is valid only after it. The loop also ends as soon as
    // AddUserID answers false.
    while (command.MoveNext() && group.AddUserID(command.userId))
    {
    }
    return rc;
}

// Locks the rows of all roles in the groups of this role, not just its own. If roles 3 and 5 are
// both in group 1, a save of either one asks for rows (1, 3) and (1, 5), so the second save waits.
// With only their own rows locked the two would pass each other. The locks belong to the
// transaction of session and end with it, so the checks and the writes have to run in that same
// transaction.
short TMIVODB::LockRoleGroups(CODBC::CConnection& session, int roleId, std::string* detail)
{
    const std::string role = std::to_string(roleId);
    // Rows are locked as they are read: every row is read, in one order
    // for every save, so that two saves cannot lock crosswise.
    const std::string sql =
        IsDBPostGres()
            ? "SELECT G.GROUP_ID FROM dbo.USER_TRADEROLEGROUPS AS G WHERE G.GROUP_ID IN (SELECT R.GROUP_ID FROM "
              "dbo.USER_TRADEROLEGROUPS AS R WHERE R.ROLE_ID = " +
                  role + ") ORDER BY G.GROUP_ID, G.ROLE_ID FOR UPDATE"
            : "SELECT G.GROUP_ID FROM dbo.USER_TRADEROLEGROUPS AS G WITH (UPDLOCK, HOLDLOCK) WHERE G.GROUP_ID IN "
              "(SELECT R.GROUP_ID FROM dbo.USER_TRADEROLEGROUPS AS R WITH (UPDLOCK, HOLDLOCK) WHERE R.ROLE_ID = " +
                  role + ") ORDER BY G.GROUP_ID, G.ROLE_ID";
    CCommandDynamic command(GetConnector());
    const short rc = command.Open(session, sql, true);
    if (Reported(command, rc, detail, __LINE__))
        return rc;
    // The values are not needed; fetching to the end is what makes sure that each row has been
    // reached and locked.
    while (command.MoveNext())
    {
    }
    return rc;
}

bool TMIVODB::GetNumUsersInRole(MHDX& request)
{
    // Another request form is answered as a failed read, never echoed.
    const auto refuse = [&request](const char* why)
    {
        // Set before the answer is built, so that the reason is already in the request at that
        // point.
        request.errorDetail = why;
        ReaderRows::AnswerReadError(request);
        return false;
    };
    if (request.filter != PCORE::REQ_TYPE)
        return refuse("The filter must be \"ReqType\"");
    int type = 0;
    // The parameters are read in order: first the request type, then the role id. Type 1 is the
    // only one accepted.
    request.filterParams >> type;
    if (type != 1)
        return refuse("Unknown request type");
    int roleId = 0;
    request.filterParams >> roleId;

    CODBC::CConnection& connection = GetConnector()->GetConnection(request.connectionName);
    std::vector<int> groups;
    request.sqlResult = GetGroupIDsWithRole(connection, roleId, groups, &request.errorDetail);
    if (!request.SqlSucceeded())
    {
        ReaderRows::AnswerReadError(request);
        return false;
    }
    // Stays 0 when no group holds the role. The query is then skipped, since an empty IN list is
    // not valid SQL.
    int count = 0;
    if (!groups.empty())
    {
        std::string list;
        // The separator goes before every id but the first: groups 3 and 8 give "3, 8".
        for (int group : groups)
            list += (list.empty() ? "" : ", ") + std::to_string(group);
        CCommandDynamic command(GetConnector());
        // Counts all users of these groups, including disabled ones and those of any BEHAVIOR, so
        // the number can be higher than that of GetNumbUsersUsingRoleGroup for the same groups.
        if (!ReaderRows::Open(request, command,
                              "SELECT COUNT(USER_ID) FROM dbo.USERS WITH(NOLOCK) WHERE GROUP_ID IN ( " + list + " )",
                              __LINE__))
            return false;
        // A count always gives one row, so a missing row is answered as a failed read and not as
        // zero.
        if (!command.MoveNext())
        {
            ReaderRows::AnswerReadError(request);
            return false;
        }
        count = ReaderRows::IntOr(command, 1, 0);
    }
    CAlert row;
    row << count;
    request.rows << row;
    request.rowCount = 1;
    return true;
}
