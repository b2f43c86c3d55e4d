// The rights cache of administrative roles.
#include "RoleUsersRights.h"

#include "TMIVODB.h"

#include "Command.h"

#include <ravek/events.h>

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
// PermissionOfCryptoName looks names up here. Each name in kCryptoProviderNames must also be
// listed here, or a name CryptoTypeName returns for a number would yield permission 0.
constexpr CryptoTypePermission kCryptoTypes[] = {
    {"cryptopro", 106}, {"signalcom", 107}, {"ccert pki", 108}, {"eusicex", 109},
    {"KA", 110},        {"cspsspi", 111},   {"openssl", 153},
};

// The client's numbers of the certificate providers that have a name.
struct CryptoProviderName
{
    int providerType;
    const char* type;
};
// Numbers 6 and 8 have no entry, so CryptoTypeName refuses the texts "6" and "8", although
// kCryptoProviders does give type 6 a permission.
constexpr CryptoProviderName kCryptoProviderNames[] = {
    {1, "signalcom"}, {2, "cryptopro"}, {3, "ccert pki"}, {4, "eusicex"}, {5, "KA"}, {7, "cspsspi"}, {9, "openssl"},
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
    // Both texts must end at the same place; otherwise a mere prefix would match, such as "crypto"
    // against "cryptopro".
    return i == left.size() && right[i] == '\0';
}

// Reads the (role, id) pairs of sql into pairs; the maps of roles without
// rows stay absent. False when the statement failed.
bool LoadPairs(IConnector* connector, IConnector::Connection& connection, const char* sql,
               std::map<int, std::set<int>>& pairs, int line)
{
    CCommandDynamic command(connector);
    const short rc = command.Open(connection, sql, true);
    if (command.QueryFailed(rc, __FILE__, line))
        return false;
    // MoveNext logs a fetch error and ends the rows.
    while (command.MoveNext())
    {
        int role = 0;
        int id = 0;
        // A column that cannot be read counts as 0, and its row is still entered.
        if (!command.GetValue<int>(role, 1))
            role = 0;
        if (!command.GetValue<int>(id, 2))
            id = 0;
        // The first row of a role creates its set, and repeated rows collapse into one member.
        pairs[role].insert(id);
    }
    return true;
}

// Provider type numbers of certificate requests and their permissions.
struct CryptoProviderPermission
{
    int providerType;
    int permission;
};
constexpr CryptoProviderPermission kCryptoProviders[] = {
    {1, 107}, {2, 106}, {3, 108}, {4, 109}, {5, 110}, {6, 105}, {7, 111}, {9, 153},
};

// The module right a permission belongs to (0: none): ranges of ids.
struct ModuleRange
{
    int first;
    int last;
    int module; // 0: the id itself
};
// Both ends are inclusive and the ranges do not overlap, so their order does not affect the
// answer. A new range must keep clear of the others, because ModuleOf takes the first match.
constexpr ModuleRange kModules[] = {
    {4, 7, 0},     {101, 111, 1}, {113, 136, 1}, {150, 153, 1},  {158, 158, 1},
    {218, 223, 1}, {137, 137, 2}, {138, 149, 3}, {154, 157, 3},  {175, 175, 3},
    {187, 188, 3}, {159, 174, 8}, {176, 179, 8}, {189, 193, 10}, {195, 217, 11},
};

int ModuleOf(int permId)
{
    // For example, 105 gives module 1 and 160 gives module 8, while 5 lies in a range with module
    // 0 and gives 5 itself. An id between the ranges, such as 112, gives 0 and needs no module
    // right.
    for (const ModuleRange& range : kModules)
        if (permId >= range.first && permId <= range.last)
            return range.module == 0 ? permId : range.module;
    return 0;
}

// Kinds of access of the administrator's override.
constexpr int kAccessInsert = 1;
constexpr int kAccessRead = 2;
constexpr int kAccessModify = 3;
// Levels are bits of the stored permission value, unlike the access kinds above, which are plain
// numbers to compare.
constexpr int kLevelRead = 1;
constexpr int kLevelModify = 2;

// The administrator's override: 101 to read and insert; 103, 104, 218 and
// -1 whatever the access.
bool AdministratorOverride(int permId, int access)
{
    // False for a modification of 101 is not yet a refusal: MayAccess goes on to the permissions
    // the administrator holds.
    if (permId == 101)
        return access == kAccessInsert || access == kAccessRead;
    return permId == 103 || permId == 104 || permId == 218 || permId == -1;
}
} // namespace

CRoleUsersRights::CRoleUsersRights(TMIVODB* owner) : m_owner(owner)
{
}

CRoleUsersRights::~CRoleUsersRights() = default;

bool CRoleUsersRights::Update(IConnector::Connection& connection)
{
    Library::Thread::Lock lock(m_lock);
    IConnector* connector = m_owner != nullptr ? m_owner->GetConnector() : nullptr;
    // Both results are collected in local maps, so a failure of the second statement cannot leave
    // new members beside old classes.
    std::map<int, std::set<int>> users;
    std::map<int, std::set<int>> classes;
    if (!LoadPairs(connector, connection, kRoleUsersSql, users, __LINE__) ||
        !LoadPairs(connector, connection, kRoleClassesSql, classes, __LINE__))
    {
        // Half a load would grant or deny by chance: the previous roles
        // stay, and the next request that needs them loads again.
        devent(0, "ERROR: the administrative roles could not be reloaded; the previous ones stay in force.");
        // m_loaded keeps its value: after an earlier success IsLoaded still answers true while
        // NeedsReload asks for another load.
        m_reload = true;
        return false;
    }
    m_roleUsers.swap(users);
    m_roleClasses.swap(classes);
    m_loaded = true;
    m_reload = false;
    return true;
}

bool CRoleUsersRights::IsLoaded()
{
    Library::Thread::Lock lock(m_lock);
    return m_loaded;
}

bool CRoleUsersRights::NeedsReload()
{
    Library::Thread::Lock lock(m_lock);
    return m_reload;
}

int CRoleUsersRights::FindRole(int userId)
{
    Library::Thread::Lock lock(m_lock);
    // The map runs in ascending role id, so a user in roles 3 and 7 gets 3.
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
    // The markers are tested before the class itself, and -1 before -2: a list of -2 and 5 refuses
    // even class 5, while a list of -1 and -2 admits every class.
    if (classes.count(ALL_CLASSES) != 0)
        return true;
    if (classes.count(NO_CLASS) != 0)
        return false;
    return classes.count(classId) != 0;
}

void CRoleUsersRights::UpdateRights(int userId, const std::map<int, int>& rights)
{
    Library::Thread::Lock lock(m_lock);
    // The whole map is replaced, so permissions missing from the new one are gone. m_admins is
    // left alone, so this overload does not make HasMergedRights true.
    m_userRights[userId] = rights;
}

void CRoleUsersRights::UpdateRights(int userId, const std::map<int, int>& rights, int admin, unsigned generation)
{
    Library::Thread::Lock lock(m_lock);
    // A caller takes RightsGeneration before reading the database. If it got 4 and DropAllRights
    // has since moved the count to 5, the rights it read may be outdated and are discarded.
    if (generation != m_generation)
        return;
    m_userRights[userId] = rights;
    m_admins[userId] = admin;
}

unsigned CRoleUsersRights::RightsGeneration()
{
    Library::Thread::Lock lock(m_lock);
    return m_generation;
}

bool CRoleUsersRights::HasMergedRights(int userId)
{
    Library::Thread::Lock lock(m_lock);
    // The flags are asked, not m_userRights, because only the overload with a generation writes
    // them.
    return m_admins.count(userId) != 0;
}

void CRoleUsersRights::DropRights(int userId)
{
    // The generation stays as it is, so merges under way for other users can still be stored.
    Library::Thread::Lock lock(m_lock);
    m_userRights.erase(userId);
    m_admins.erase(userId);
}

void CRoleUsersRights::DropAllRights()
{
    Library::Thread::Lock lock(m_lock);
    m_userRights.clear();
    m_admins.clear();
    // Raised under the same lock as the clearing, so no merge begun earlier can be stored once the
    // maps are empty.
    ++m_generation;
}

bool CRoleUsersRights::CheckPerm(const std::map<int, int>& rights, int permId, int level) const
{
    if (permId == 0)
        return true;
    const auto found = rights.find(permId);
    if (found == rights.end())
        return false;
    // Viewing news of users needs the users' right as well.
    if (permId == 151 && !CheckPerm(rights, 101, level))
        return false;
    // All bits of level must be set: value 3 passes levels 1 and 2, value 1 fails level 2, and
    // value 2 fails level 1.
    return (found->second & level) == level;
}

bool CRoleUsersRights::MayAccess(int userId, int permId, int access, int level)
{
    Library::Thread::Lock lock(m_lock);
    const auto admin = m_admins.find(userId);
    // Tested before the stored permissions, so the override holds even for an administrator whose
    // permission map is empty.
    if (admin != m_admins.end() && admin->second == 1 && AdministratorOverride(permId, access))
        return true;
    const auto user = m_userRights.find(userId);
    if (user == m_userRights.end())
        return false;
    // Editing 160 needs level 1 on module 8 and level 2 on 160. Permission 5 is its own module, so
    // editing it needs both bits, a value such as 3.
    const int module = ModuleOf(permId);
    if (module != 0 && !CheckPerm(user->second, module, kLevelRead))
        return false;
    return CheckPerm(user->second, permId, level);
}

bool CRoleUsersRights::CanRead(int userId, int permId)
{
    return MayAccess(userId, permId, kAccessRead, kLevelRead);
}

bool CRoleUsersRights::CanEdit(int userId, int permId, bool insert)
{
    // Both kinds need level 2; they differ only in the override, which lets an administrator
    // insert 101 but not modify it.
    return MayAccess(userId, permId, insert ? kAccessInsert : kAccessModify, kLevelModify);
}

bool CRoleUsersRights::MayAdminister(int userId)
{
    Library::Thread::Lock lock(m_lock);
    const auto admin = m_admins.find(userId);
    if (admin != m_admins.end() && admin->second == 1)
        return true;
    const auto user = m_userRights.find(userId);
    if (user == m_userRights.end())
        return false;
    // One value above 0 is enough, whatever its permission; entries holding 0 do not count.
    for (const auto& entry : user->second)
        if (entry.second > 0)
            return true;
    return false;
}

int CRoleUsersRights::PermissionOfCryptoType(int providerType)
{
    for (const CryptoProviderPermission& known : kCryptoProviders)
        if (known.providerType == providerType)
            return known.permission;
    return 0;
}

int CRoleUsersRights::PermissionOfCryptoName(const std::string& type)
{
    for (const CryptoTypePermission& known : kCryptoTypes)
        if (EqualNoCase(type, known.type))
            return known.permission;
    return 0;
}

bool CRoleUsersRights::CryptoTypeName(const std::string& type, std::string& name)
{
    if (PermissionOfCryptoName(type) != 0)
    {
        // The spelling is kept as sent, so "OpenSSL" is not turned into "openssl".
        name = type;
        return true;
    }
    // Nine digits reach at most 999999999, which fits a 32-bit int, and only digits pass, so
    // std::stoi below cannot throw. Leading zeros are accepted: "02" gives "cryptopro".
    if (type.empty() || type.size() > 9 || type.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int number = std::stoi(type);
    for (const CryptoProviderName& known : kCryptoProviderNames)
        if (known.providerType == number)
        {
            name = known.type;
            return true;
        }
    return false;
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
    // The result is the masked bits, not a plain yes or no: value 3 with mask 2 gives 2. Neither
    // the module right nor the administrator's flag plays a part here, unlike in MayAccess.
    return permission->second & mask;
}

int CRoleUsersRights::CheckUserRightsForCryptoType(int userId, const std::string& type)
{
    // No lock is needed for this step, which reads only constant tables; CheckUserRights takes it
    // for the maps.
    const int permission = PermissionOfCryptoName(type);
    return permission == 0 ? 0 : CheckUserRights(userId, permission, 1);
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
