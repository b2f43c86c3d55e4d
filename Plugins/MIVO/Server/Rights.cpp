// The administrator and trader checks, the resets of those rights, the
// removal of a user's trade roles and the check of a permission copy
// between security classes.
#include "MHDX.h"
#include "TMIVODB.h"
#include "TradeRoleStatements.h"

#include "Command.h"

#include <set>
#include <string>

namespace
{
// The checks: the user in, the answer in and out (0 before the call). The
// PostgreSQL functions hand the answer back as their INOUT parameter, the
// SQL Server functions as their return value.
template <const char* Statement>
#define CHECK_ACCESSOR_PG_PARAMS(P)                                                                                    \
    P(int, userId, 0)                                                                                                  \
    P(int, result, 0, CODBC::InOut)
struct CheckAccessorPG
{
    static constexpr const char* SqlServerCommand = Statement;
    static constexpr const char* PostgresCommand = Statement;

    CODBC_PARAM_ROWS(CHECK_ACCESSOR_PG_PARAMS)
};

template <const char* Statement>
#define CHECK_ACCESSOR_MS_PARAMS(P)                                                                                    \
    P(int, result, 0, CODBC::InOut)                                                                                    \
    P(int, userId, 0)
struct CheckAccessorMS
{
    static constexpr const char* SqlServerCommand = Statement;
    static constexpr const char* PostgresCommand = Statement;

    CODBC_PARAM_ROWS(CHECK_ACCESSOR_MS_PARAMS)
};

inline constexpr char kIsUserAdminPG[] = "{ CALL dbo.db_is_user_admin(?, ?) }";
inline constexpr char kIsUserAdminMS[] = "{ ? = CALL db_is_user_admin(?) }";
inline constexpr char kIsUserTraderPG[] = "{ CALL dbo.db_is_user_trader(?, ?) }";
inline constexpr char kIsUserTraderMS[] = "{ ? = CALL db_is_user_trader(?) }";
inline constexpr char kResetAdminPerms[] = "{ CALL dbo.db_reset_user_admin_perms(?) }";
inline constexpr char kResetTradePerms[] = "{ CALL dbo.db_reset_user_trade_perms(?) }";
} // namespace

using IsUserAdminAccessor_PG = CheckAccessorPG<kIsUserAdminPG>;
using IsUserAdminAccessor_MS = CheckAccessorMS<kIsUserAdminMS>;
using IsUserAdminTraderAccessor_PG = CheckAccessorPG<kIsUserTraderPG>;
using IsUserAdminTraderAccessor_MS = CheckAccessorMS<kIsUserTraderMS>;

namespace
{
template <const char* Statement>
#define RESET_PARAMS(P) P(int, userId, 0)
struct ResetAccessor
{
    static constexpr const char* SqlServerCommand = Statement;
    static constexpr const char* PostgresCommand = Statement;

    CODBC_PARAM_ROWS(RESET_PARAMS)
};

} // namespace

using ResetAdminPermsAccessor = ResetAccessor<kResetAdminPerms>;
using ResetTradePermsAccessor = ResetAccessor<kResetTradePerms>;

template <class Accessor>
int TMIVODB::IsUserImpl(MHDX& request, int user)
{
    CCommand<Accessor> command(GetConnector());
    command.userId = user;
    command.result = 0;
    request.sqlResult = command.Open(request.connectionName);
    if (command.QueryFailed(static_cast<short>(request.sqlResult), request.errorDetail, __FILE__, __LINE__))
        return -1;
    return command.result;
}

template <class Accessor>
bool TMIVODB::ResetPermsImpl(MHDX& request, int user)
{
    CCommand<Accessor> command(GetConnector());
    command.userId = user;
    request.sqlResult = command.Open(request.connectionName);
    command.QueryFailed(static_cast<short>(request.sqlResult), request.errorDetail, __FILE__, __LINE__);
    return static_cast<short>(request.sqlResult) >= 0 && static_cast<short>(request.sqlResult) < 2;
}

int TMIVODB::IsUserAdmin(MHDX& request, int user)
{
    return IsDBPostGres() ? IsUserImpl<IsUserAdminAccessor_PG>(request, user)
                          : IsUserImpl<IsUserAdminAccessor_MS>(request, user);
}

int TMIVODB::IsUserTrader(MHDX& request, int user)
{
    return IsDBPostGres() ? IsUserImpl<IsUserAdminTraderAccessor_PG>(request, user)
                          : IsUserImpl<IsUserAdminTraderAccessor_MS>(request, user);
}

bool TMIVODB::ResetAdminPerms(MHDX& request, int user)
{
    return ResetPermsImpl<ResetAdminPermsAccessor>(request, user);
}

bool TMIVODB::ResetTradePerms(MHDX& request, int user)
{
    return ResetPermsImpl<ResetTradePermsAccessor>(request, user);
}

short TMIVODB::DeleteUserRoles(IConnector::Connection& session, int user)
{
    CCommand<CSetTradeRolesAccessor> command(GetConnector());
    command.userId = user;
    command.roles[0] = '\0';
    const short rc = command.Open(session);
    command.QueryFailed(rc, __FILE__, __LINE__);
    return rc == SQL_NO_DATA ? 0 : rc;
}

bool TMIVODB::CheckUserPermForClassCopy(int user, IConnector::Connection& session, int classId, int secondClassId)
{
    const std::string id = std::to_string(user);
    std::set<int> classes;
    {
        CCommandDynamic command(GetConnector());
        const short rc = command.Open(session,
                                      "SELECT RC.SECURITY_CLASS_ID FROM dbo.USER_ROLES as UR WITH(NOLOCK) JOIN "
                                      "dbo.ROLE_CLASSES as RC WITH(NOLOCK) ON UR.ROLE_ID = RC.ROLE_ID WHERE "
                                      "UR.USER_ID = " +
                                          id,
                                      true);
        if (!command.QueryFailed(rc, __FILE__, __LINE__))
        {
            while (command.MoveNext())
            {
                int value = 0;
                command.GetValue<int>(value, 1);
                classes.insert(value);
            }
        }
    }
    const bool covered = classes.count(-1) != 0 ||
                         (classes.count(classId) != 0 && (secondClassId == 0 || classes.count(secondClassId) != 0));

    CCommandDynamic command(GetConnector());
    const short rc = command.Open(session,
                                  "SELECT RP.VALUE FROM dbo.USER_ROLES as UR WITH(NOLOCK) JOIN dbo.ROLE_PERMS as RP "
                                  "WITH(NOLOCK) ON UR.ROLE_ID = RP.ROLE_ID WHERE RP.PERM_ID = 101 and UR.USER_ID = " +
                                      id,
                                  true);
    if (command.QueryFailed(rc, __FILE__, __LINE__))
        return false;
    int combined = 0;
    while (command.MoveNext())
    {
        int value = 0;
        command.GetValue<int>(value, 1);
        combined |= value;
    }
    return covered && (combined & 2) != 0;
}
