/*
 * Answers queries about the current role's rights and applies edits to them, both on one map keyed
 * by role and then by right. Queries build their result from copies, filtered by module marks and
 * widened by the registered modules, and add nothing to the map. Edits start from the same copy,
 * change its levels and store it back. A subscriber then gets either a reload notice or a notice
 * for one right, so bulk edits run silently and notify once at the end. SetRole comes before role
 * edits, since until then they go to role -1.
 */
#include "rights/UserRolesModel.h"

#include "kit/Services.h"

#include "velcore/plugin/GlobalInfo.h"
#include "velcore/records/RoleRecords.h"

#include <stdexcept>

namespace
{
// The mark another plug-in registers and the module it makes available.
struct MarkRow
{
    int mark;
    int module;
};
constexpr MarkRow MARKS[] = {
    {101, 3}, {151, 4}, {201, 5}, {250, 6}, {301, 7}, {350, 8}, {401, 10}, {451, 11},
};

constexpr const char* RANGE_ERROR = "Invalid argument value for UserRolesModel::GetPermsForRole function. The "
                                    "value of "
                                    "the first argument must be less than the second.";

int NextRight(int right)
{
    // Skips the gap between module rights and member rights, so a walk from 1 to 223 visits 11 +
    // 123 = 134 rights.
    return right == UserRolesModel::LAST_MODULE ? UserRolesModel::FIRST_RIGHT : right + 1;
}

_PermissionLevel LevelOf(int level)
{
    // Any level other than modification counts as access.
    return level == PERMISSION_LEVEL_MODIFY ? PERMISSION_LEVEL_MODIFY : PERMISSION_LEVEL_READ;
}
} // namespace

UserRolesModel::UserRolesModel(CGlobalInfo* globalInfo) : m_globalInfo(globalInfo)
{
}

UserRolesModel::UserRolesModel(const std::set<int>& moduleMarks, CGlobalInfo* globalInfo)
    : m_moduleMarks(moduleMarks), m_globalInfo(globalInfo)
{
}

const std::map<int, std::set<int>>& UserRolesModel::Registered() const
{
    // The result is a reference, so the empty map has to outlive the call.
    static const std::map<int, std::set<int>> none;
    if (m_globalInfo == nullptr)
        return none;
    const korrin::Services* plugin = korrin::ServicesOf(m_globalInfo);
    return plugin ? plugin->GetModuleGroupsMap() : none;
}

int UserRolesModel::ModuleOfMark(int mark)
{
    for (const MarkRow& row : MARKS)
        if (row.mark == mark)
            return row.module;
    return 0;
}

bool UserRolesModel::IsRegisteredModule(int right) const
{
    return Registered().count(right) != 0;
}

bool UserRolesModel::IsAvailable(int right) const
{
    const int module = UserPerm::GetModulePermIdByPermId(right);
    // Modules 1 and 2 need no mark. The others do: mark 401 gives module 10, and with it right 10
    // and the rights belonging to it.
    if (right == 1 || right == 2 || module == 1 || module == 2)
        return true;
    for (int mark : m_moduleMarks)
    {
        const int available = ModuleOfMark(mark);
        // An unknown mark yields 0, which must not match a right whose module is also 0.
        if (available != 0 && (right == available || module == available))
            return true;
    }
    return false;
}

UserPerm UserRolesModel::Entry(int right) const
{
    const auto role = m_rights.find(m_currentRole);
    if (role != m_rights.end())
    {
        const auto found = role->second.find(right);
        if (found != role->second.end())
            return found->second;
    }
    // A missing right is made up with value 0 and not stored, so asking never alters what
    // GetRights shows.
    return UserPerm(m_currentRole, right, 0);
}

void UserRolesModel::SetAllPerms(const AllRolesPerms& perms)
{
    m_rights = perms;
    NotifyReloaded();
}

void UserRolesModel::SetRole(const CInfoUsersRole& role, const RolePermMap& perms)
{
    m_currentRole = role.m_roleId;
    // Without this, rights absent from perms would survive from the role's earlier state. With
    // empty perms the role has no entry at all and its rights read as 0.
    m_rights.erase(m_currentRole);
    for (const auto& [right, perm] : perms)
    {
        // The key is the role inside the right, not the current one, so a right of another role is
        // merged into that role's entry.
        auto& stored = m_rights[perm.GetRoleId()];
        const auto found = stored.find(perm.GetPermId());
        if (found != stored.end())
            found->second.SetValue(perm.GetValue());
        else
            stored.emplace(perm.GetPermId(), perm);
    }
    NotifyReloaded();
}

void UserRolesModel::SetModuleMarks(const std::set<int>& marks)
{
    if (marks == m_moduleMarks)
        return;
    m_moduleMarks = marks;
    NotifyReloaded();
}

void UserRolesModel::GetPermsForRole(int first, int last, RolePermMap& result, bool onlyAvailable,
                                     int moduleFilter) const
{
    // The check comes before the clearing, so a caller that catches the exception still has its
    // old result.
    if (first > last)
        throw std::invalid_argument(RANGE_ERROR);
    result.clear();
    for (int right = first; right <= last; right = NextRight(right))
    {
        if (onlyAvailable && !IsAvailable(right))
            continue;
        if (moduleFilter != 0 && UserPerm::GetModulePermIdByPermId(right) != moduleFilter)
            continue;
        result.emplace(right, Entry(right));
    }
}

void UserRolesModel::GetAllPerms(RolePermMap& result) const
{
    GetPermsForRole(FIRST_MODULE, LAST_RIGHT, result, false, 0);
    for (const auto& [module, members] : Registered())
    {
        // Registered modules are added apart from the range walk, because their identifiers need
        // not lie in it; where they do, the same entry is simply written again.
        result.insert_or_assign(module, Entry(module));
        for (int member : members)
            result.insert_or_assign(member, Entry(member));
    }
}

void UserRolesModel::GetModulesPerms(RolePermMap& result) const
{
    GetPermsForRole(FIRST_MODULE, LAST_MODULE, result, true, 0);
    for (const auto& entry : Registered())
        result.insert_or_assign(entry.first, Entry(entry.first));
}

void UserRolesModel::GetPerms(int module, RolePermMap& result) const
{
    const auto& registered = Registered();
    const auto found = registered.find(module);
    if (found != registered.end())
    {
        result.clear();
        for (int member : found->second)
            result.emplace(member, Entry(member));
        return;
    }
    GetPermsForRole(FIRST_RIGHT, LAST_RIGHT, result, true, module);
}

void UserRolesModel::GetMainModulePerm(RolePermMap& result) const
{
    GetPermsForRole(1, 1, result, true, 0);
}

void UserRolesModel::ChangePermEx(int right, int level, bool grant, bool notify)
{
    // Copied before the edit, to tell at the end whether the value really changed.
    const UserPerm before = Entry(right);
    UserPerm perm = before;
    bool membersChanged = false;
    auto& role = m_rights[m_currentRole];
    if (grant)
    {
        perm.AddPerm(LevelOf(level));
        // Modification brings access with it, and below, revoking access takes modification away
        // too, so neither path leaves modification alone.
        if (LevelOf(level) == PERMISSION_LEVEL_MODIFY)
            perm.AddPerm(PERMISSION_LEVEL_READ);
    }
    else
    {
        perm.RemovePerm(LevelOf(level));
        if (LevelOf(level) == PERMISSION_LEVEL_READ)
            perm.RemovePerm(PERMISSION_LEVEL_MODIFY);
        const auto& registered = Registered();
        const auto module = registered.find(right);
        if (module != registered.end())
        {
            // Revoking at either level drops the stored member rights, which then read as 0.
            // Granting leaves members as they are.
            for (int member : module->second)
                role.erase(member);
            membersChanged = true;
        }
        else if (right >= FIRST_MODULE && right <= LAST_MODULE)
        {
            for (int member = FIRST_RIGHT; member <= LAST_RIGHT; ++member)
                if (UserPerm::GetModulePermIdByPermId(member) == right)
                {
                    role.erase(member);
                    membersChanged = true;
                }
        }
    }
    // Stored even when the value is 0 or unchanged, and after the erasures, so the reference stays
    // valid for the notice.
    UserPerm& stored = role.insert_or_assign(right, perm).first->second;
    if (!notify)
        return;
    // One reload notice stands for the module and its members together; the single-right notice
    // goes out only for a changed value.
    if (membersChanged)
        NotifyReloaded();
    else if (stored.GetValue() != before.GetValue())
        NotifyChanged(&stored);
}

void UserRolesModel::SetPermLevels(int right, bool access, bool modification)
{
    UserPerm perm = Entry(right);
    if (access)
        perm.AddPerm(PERMISSION_LEVEL_READ);
    else
        perm.RemovePerm(PERMISSION_LEVEL_READ);
    if (modification)
        perm.AddPerm(PERMISSION_LEVEL_MODIFY);
    else
        perm.RemovePerm(PERMISSION_LEVEL_MODIFY);
    m_rights[m_currentRole].insert_or_assign(right, perm);
}

void UserRolesModel::ChangeEveryModule(int level, bool grant)
{
    // Passing false for notify holds back the notice of each step, leaving the one below.
    for (int right = FIRST_MODULE; right <= LAST_MODULE; ++right)
        ChangePermEx(right, level, grant, false);
    for (const auto& entry : Registered())
        ChangePermEx(entry.first, level, grant, false);
    NotifyReloaded();
}

void UserRolesModel::AllowAll()
{
    // Only module rights are granted here; member rights keep their levels.
    ChangeEveryModule(PERMISSION_LEVEL_MODIFY, true);
}

void UserRolesModel::DenyAll()
{
    // Revoking access is enough to clear both levels, and the members go with their modules.
    ChangeEveryModule(PERMISSION_LEVEL_READ, false);
}

void UserRolesModel::ApplyLevels(int module, bool access, bool modification)
{
    const auto& registered = Registered();
    const auto found = registered.find(module);
    if (found != registered.end())
    {
        for (int member : found->second)
            SetPermLevels(member, access, modification);
    }
    else
    {
        // Module 0 covers all rights 101-223, whether available or not. The module's own right is
        // not touched in either branch.
        for (int right = FIRST_RIGHT; right <= LAST_RIGHT; ++right)
            if (module == 0 || UserPerm::GetModulePermIdByPermId(right) == module)
                SetPermLevels(right, access, modification);
    }
    NotifyReloaded();
}

void UserRolesModel::AllowModifying(int module)
{
    ApplyLevels(module, true, true);
}

void UserRolesModel::AllowAccessing(int module)
{
    ApplyLevels(module, true, false);
}

void UserRolesModel::DenyModule(int module)
{
    ApplyLevels(module, false, false);
}

void UserRolesModel::NotifyReloaded()
{
    // Both the slot and the delegate in it may be null, and the slot is read at each notice, so a
    // replaced delegate takes effect at once.
    if (m_reloaded != nullptr && *m_reloaded)
    {
        IArguments none;
        (*m_reloaded)->Invoke(&none);
    }
}

void UserRolesModel::NotifyChanged(UserPerm* perm)
{
    if (m_changed != nullptr && *m_changed)
    {
        // The subscriber is handed the model's own stored record, which lasts only until that
        // right or its role is erased or reloaded.
        Arguments<UserPerm> pack(perm);
        (*m_changed)->Invoke(&pack);
    }
}
