// Readers of administrative and trade roles: the roles with their rights,
// members and classes, the acting administrator's own merged rights, the
// trade roles and the roles of a user's role group.
#include "MHDX.h"
#include "ReaderRows.h"
#include "RowFields.h"
#include "TMIVODB.h"

#include "Conversions.h"

#include "Command.h"
#include "Domain/CInfoRolePerm.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
// Reads the ids of column 1 of sql on the request's connection; false
// after the read error reply.
bool ReadIds(MHDX& request, const std::string& sql, int line, std::set<int>& ids)
{
    CCommandDynamic command(request.GetMIVODBObject()->GetConnector());
    if (!ReaderRows::Open(request, command, sql, line))
        return false;
    while (command.MoveNext())
        ids.insert(ReaderRows::IntOr(command, 1, 0));
    return true;
}
} // namespace

bool TMIVODB::GetROLES(MHDX& request)
{
    // The sub-brokers' role is listed only where sub-brokers exist.
    const bool subBrokers = !m_subBrokers.empty();
    const auto fill = [&](CCommandDynamic& command, CAlert& row)
    {
        const int flags = ReaderRows::IntOr(command, 3, 0);
        if (flags == 1 && !subBrokers)
            return false;
        row << ReaderRows::IntOr(command, 1, 0) << command.GetString(2) << flags;
        return true;
    };
    return ReaderRows::ReadRows(request, "SELECT ROLE_ID, ROLE_NAME, FLAGS FROM dbo.ROLES WITH(NOLOCK)", {},
                                {"ROLE_ID", "ROLE_NAME", "FLAGS"}, __LINE__, fill);
}

bool TMIVODB::GetROLE_PERMS(MHDX& request)
{
    const auto fill = [](CCommandDynamic& command, CAlert& row)
    {
        row << ReaderRows::IntOr(command, 1, 0) << ReaderRows::IntOr(command, 2, 0) << ReaderRows::IntOr(command, 3, 0);
        return true;
    };
    return ReaderRows::ReadRows(
        request, std::string("SELECT ROLE_ID, PERM_ID, VALUE FROM ") + ROLE_PERMS_TABLE_NAME + " WITH(NOLOCK)", {},
        {"ROLE_ID", "PERM_ID", "VALUE"}, __LINE__, fill);
}

bool TMIVODB::GetROLE_CLASSES(MHDX& request)
{
    const auto fill = [](CCommandDynamic& command, CAlert& row)
    {
        row << ReaderRows::IntOr(command, 1, 0) << ReaderRows::IntOr(command, 2, 0) << command.GetString(3)
            << command.GetString(4);
        return true;
    };
    return ReaderRows::ReadRows(
        request,
        "SELECT RC.ROLE_ID, RC.SECURITY_CLASS_ID, SC.SECURITY_CLASS_CODE, SC.INFO FROM dbo.ROLE_CLASSES AS RC "
        "WITH(NOLOCK) LEFT OUTER JOIN dbo.SECURITY_CLASS AS SC WITH(NOLOCK) ON RC.SECURITY_CLASS_ID = "
        "SC.SECURITY_CLASS_ID WHERE SC.DISABLED = 'n' OR SC.DISABLED IS NULL",
        {}, {"ROLE_ID", "SECURITY_CLASS_ID", "SECURITY_CLASS_CODE", "INFO"}, __LINE__, fill);
}

bool TMIVODB::MergeAdminRights(MHDX& request, int user, int& admin, std::map<int, int>& merged)
{
    merged.clear();
    admin = IsUserAdmin(request, user);
    if (admin == -1)
    {
        ReaderRows::AnswerReadError(request);
        return false;
    }
    std::set<int> roles;
    if (!ReadIds(request, "SELECT ROLE_ID FROM dbo.USER_ROLES WITH(NOLOCK) WHERE USER_ID = " + IntToStrA(user),
                 __LINE__, roles))
        return false;
    for (int role : roles)
    {
        CCommandDynamic command(GetConnector());
        if (!ReaderRows::Open(request, command,
                              std::string("SELECT PERM_ID, VALUE FROM ") + ROLE_PERMS_TABLE_NAME +
                                  " WITH(NOLOCK) WHERE ROLE_ID = " + IntToStrA(role),
                              __LINE__))
            return false;
        // A permission several roles grant takes the largest value, never
        // below 0.
        while (command.MoveNext())
        {
            int& value = merged[ReaderRows::IntOr(command, 1, 0)];
            value = std::max(value, ReaderRows::IntOr(command, 2, 0));
        }
    }
    return true;
}

bool TMIVODB::GetMY_ROLE(MHDX& request)
{
    CRoleUsersRights& rights = m_roleUsersRights;
    const unsigned generation = rights.RightsGeneration();
    int admin = 0;
    std::map<int, int> merged;
    if (!MergeAdminRights(request, request.userId, admin, merged))
        return false;
    int subBroker = 0;
    for (const auto& entry : m_subBrokers)
        if (entry.second.BrokerUsers.count(request.userId) != 0)
        {
            subBroker = 1;
            break;
        }
    std::vector<std::string> texts = {"Admin=" + IntToStrA(admin), "SubBroker=" + IntToStrA(subBroker)};
    if (merged.empty() && admin == 0)
        texts.push_back("NoRights=1");
    for (const auto& [permission, value] : merged)
        texts.push_back(IntToStrA(permission) + "=" + IntToStrA(value));
    for (const std::string& text : texts)
    {
        request.rows << text;
        ++request.rowCount;
    }
    rights.UpdateRights(request.userId, merged, admin, generation);
    ReaderRows::AddColumns(request, {"PERM_ID", "VALUE"});
    return true;
}

bool TMIVODB::GetRolePerm(MHDX& request)
{
    // "ReqType" 4 with a role id asks for that role; anything else for all.
    int role = -1;
    if (request.filter == PCORE::REQ_TYPE)
    {
        int type = 0;
        request.filterParams >> type;
        if (type == 4)
            request.filterParams >> role;
    }
    std::string sql = "SELECT U.USER_ID, P.ORG_ID, U.MODE, P.PERSON_LAST_NAME, P.PERSON_ADDRESS FROM dbo.USERS AS U "
                      "WITH(NOLOCK) INNER JOIN dbo.PERSON AS P WITH(NOLOCK) ON U.PERSON_ID = P.PERSON_ID WHERE "
                      "U.DISABLED = 'n' AND U.BEHAVIOR = 1";
    if (role != -1)
        sql += " AND U.USER_ID = " + IntToStrA(role);
    const auto fill = [](CCommandDynamic& command, CAlert& row)
    {
        Mivo::CInfoRolePerm info(ReaderRows::IntOr(command, 1, -1));
        info.RoleId = ReaderRows::IntOr(command, 2, 0);
        info.LoadMode(command.GetString(3));
        info.Name = command.GetString(4);
        info.Value = command.GetString(5);
        info.ToAlert(&row);
        return true;
    };
    return ReaderRows::ReadRows(request, sql, {}, {}, __LINE__, fill);
}

bool TMIVODB::GetTradeRoles(MHDX& request)
{
    int user = -1;
    RowFields().Int("USER_ID", user).Read(request.filterParams);
    std::set<int> roles;
    request.sqlResult = GetRolesUser(request.connectionName, user, roles, &request.errorDetail);
    if (!request.SqlSucceeded())
    {
        ReaderRows::AnswerReadError(request);
        return false;
    }
    ReaderRows::AppendList(request.rows, roles.size(), std::vector<int>(roles.begin(), roles.end()));
    return true;
}

bool TMIVODB::GetRoleUsers(MHDX& request)
{
    const std::string mode =
        request.IsDBPostGres() ? "U.MODE LIKE '%q%'" : "U.MODE COLLATE Cyrillic_General_CS_AS LIKE '%q%'";
    const std::string sql = "SELECT U.USER_ID AS ID FROM dbo.USERS AS U WITH(NOLOCK) WHERE " + mode +
                            " UNION SELECT UR.USER_ID AS ID FROM dbo.USER_ROLES AS UR WITH(NOLOCK) UNION SELECT "
                            "VA.ADMIN_ID AS ID FROM dbo.VENDLE_ADMIN AS VA WITH(NOLOCK) ORDER BY 1";
    std::set<int> ids;
    if (!ReadIds(request, sql, __LINE__, ids))
        return false;
    request.rowCount = 1;
    ReaderRows::AppendList(request.rows, ids.size(), std::vector<int>(ids.begin(), ids.end()));
    return true;
}
