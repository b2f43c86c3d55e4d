// The rights cache of administrative roles.
#include "RoleUsersRights.h"

#include "TMIVODB.h"

#include "Command.h"

#include <cstddef>

namespace
{
// Members of the roles that exist.
constexpr char kRoleUsersSql[] = "SELECT UR.ROLE_ID, UR.USER_ID FROM dbo.USER_ROLES AS UR WITH(NOLOCK) "
                                 "INNER JOIN dbo.ROLES AS R WITH(NOLOCK) ON UR.ROLE_ID = R.ROLE_ID";
// Class scopes of the roles that exist.
constexpr char kRoleClassesSql[] = "SELECT RC.ROLE_ID, RC.SECURITY_CLASS_ID FROM dbo.ROLE_CLASSES AS RC WITH(NOLOCK) "
                                   "INNER JOIN dbo.ROLES AS R WITH(NOLOCK) ON RC.ROLE_ID = R.ROLE_ID";

// Certificate type names and the permission that shows their keys. The
// keys of permission 105 have a table of their own and no type name.
struct CryptoTypePermission
{
    const char* type;
    int permission;
};
constexpr CryptoTypePermission kCryptoTypes[] = {
    {"cryptopro", 106}, {"signalcom", 107}, {"ccert pki", 108}, {"eusicex", 109},
    {"KA", 110},        {"cspsspi", 111},   {"openssl", 153},
};

// Equal without regard to ASCII case; other bytes compare exactly, so the
// answer does not depend on the process's locale.
bool EqualNoCase(const std::string& left, const char* right)
{
    std::size_t i = 0;
    for (; i < left.size() && right[i] != '\0'; ++i)
    {
        char a = left[i];
        char b = right[i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<char>(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return i == left.size() && right[i] == '\0';
}

// Reads the (role, id) pairs of sql into pairs; the maps of roles without
// rows stay absent.
void LoadPairs(IConnector* connector, IConnector::Connection& connection, const char* sql,
               std::map<int, std::set<int>>& pairs, int line)
{
    CCommandDynamic command(connector);
    const short rc = command.Open(connection, sql, true);
    if (command.QueryFailed(rc, __FILE__, line))
        return;
    // MoveNext logs a fetch error and ends the rows.
    while (command.MoveNext())
    {
        int role = 0;
        int id = 0;
        if (!command.GetValue<int>(role, 1))
            role = 0;
        if (!command.GetValue<int>(id, 2))
            id = 0;
        pairs[role].insert(id);
    }
}
} // namespace

CRoleUsersRights::CRoleUsersRights(TMIVODB* owner) : m_owner(owner) {}

CRoleUsersRights::~CRoleUsersRights() = default;

void CRoleUsersRights::Update(IConnector::Connection& connection)
{
    Library::Thread::Lock lock(m_lock);
    m_roleUsers.clear();
    m_roleClasses.clear();
    IConnector* connector = m_owner != nullptr ? m_owner->GetConnector() : nullptr;
    LoadPairs(connector, connection, kRoleUsersSql, m_roleUsers, __LINE__);
    LoadPairs(connector, connection, kRoleClassesSql, m_roleClasses, __LINE__);
}

int CRoleUsersRights::FindRole(int userId)
{
    Library::Thread::Lock lock(m_lock);
    for (const auto& [role, users] : m_roleUsers)
        if (users.count(userId) != 0)
            return role;
    return 0;
}

bool CRoleUsersRights::ClassIdPresent(int roleId, int classId)
{
    Library::Thread::Lock lock(m_lock);
    const auto found = m_roleClasses.find(roleId);
    if (found == m_roleClasses.end())
        return false;
    const std::set<int>& classes = found->second;
    if (classes.count(ALL_CLASSES) != 0)
        return true;
    if (classes.count(NO_CLASS) != 0)
        return false;
    return classes.count(classId) != 0;
}

void CRoleUsersRights::UpdateRights(int userId, const std::map<int, int>& rights)
{
    Library::Thread::Lock lock(m_lock);
    m_userRights[userId] = rights;
}

int CRoleUsersRights::CheckUserRights(int userId, int permId, int mask)
{
    Library::Thread::Lock lock(m_lock);
    const auto user = m_userRights.find(userId);
    if (user == m_userRights.end())
        return 0;
    const auto permission = user->second.find(permId);
    if (permission == user->second.end())
        return 0;
    return permission->second & mask;
}

int CRoleUsersRights::CheckUserRightsForCryptoType(int userId, const std::string& type)
{
    for (const CryptoTypePermission& known : kCryptoTypes)
        if (EqualNoCase(type, known.type))
            return CheckUserRights(userId, known.permission, 1);
    return 0;
}

int CRoleUsersRights::CheckUserRightsForModuleKind(int userId, int kind)
{
    switch (kind)
    {
    case 0:
        return CheckUserRights(userId, PERM_CLIENT_MODULES, 1);
    case 1:
        return CheckUserRights(userId, PERM_TECHNOLOGICAL_MODULES, 1);
    default:
        return 0;
    }
}
