/*
 * Moves role conflicts and save errors through a CAlert as a flat run of fields, and indexes
 * conflicts by role id. Each writer has a reader that takes the fields back in the same order,
 * with a count ahead of each run of nested records, so the two must change together.
 * ConflictRolesInfo files one shared conflict under both roles of its pair; adding, deleting and
 * replacing keep the two entries in step. The sets compare conflicts by their pair alone, so an
 * equal pair counts as the same conflict whatever its classes.
 */
#include "RoleConflicts.h"

#include "AlertForm.h"

namespace Mivo
{

// ------------------------------------------------------------ ConflictParam

bool ConflictClass::ConflictParam::operator<(const ConflictParam& other) const
{
    if (m_id != other.m_id)
        return m_id < other.m_id;
    return m_tagId < other.m_tagId;
}

void ConflictClass::ConflictParam::ToAlert(CAlert& alert) const
{
    alert << static_cast<int>(m_id);
    alert << m_tagId;
}

void ConflictClass::ConflictParam::FromAlert(CAlert& alert)
{
    // The id travels as an int. The enum has int as its underlying type, so the cast back can hold
    // whatever number was read; no range is checked here.
    int id = 0;
    alert >> id;
    alert >> m_tagId;
    m_id = static_cast<ConflictParamID>(id);
}

// ------------------------------------------------------------ ConflictClass

ConflictClass::ConflictClass(ConflictClass&& other) noexcept
    : m_classId(other.m_classId), m_params(std::move(other.m_params))
{
    // A moved-from std::set is only promised to be valid, not empty, so it is cleared explicitly.
    other.m_classId = -1;
    other.m_params.clear();
}

ConflictClass& ConflictClass::operator=(ConflictClass&& other) noexcept
{
    // Without this test a self-move would end with the object's own id reset and its parameters
    // cleared.
    if (this != &other)
    {
        m_classId = other.m_classId;
        m_params = std::move(other.m_params);
        other.m_classId = -1;
        other.m_params.clear();
    }
    return *this;
}

void ConflictClass::ToAlert(CAlert& alert) const
{
    alert << m_classId;
    alert << static_cast<int>(m_params.size());
    for (const ConflictParam& param : m_params)
        param.ToAlert(alert);
}

void ConflictClass::FromAlert(CAlert& alert)
{
    int count = 0;
    alert >> m_classId;
    alert >> count;
    // Equal parameters collapse into one, so fewer than count may be held afterwards; a count of
    // zero or less reads none.
    for (int i = 0; i < count; ++i)
        m_params.insert(ConflictParam(alert));
}

// ------------------------------------------------------------ RoleConflicts

int RoleConflicts::GetConflictRoleID(int roleId) const
{
    // For the pair (3, 7), 3 gives 7, 7 gives 3 and 5 gives -1. A pair read with the same id twice
    // gives that id back.
    if (roleId == m_roles.first)
        return m_roles.second;
    if (roleId == m_roles.second)
        return m_roles.first;
    return -1;
}

void RoleConflicts::AddConflictClass(int classId, std::set<ConflictClass::ConflictParam>&& params)
{
    if (params.empty())
        return;
    // The temporary takes the parameters over before the insert is decided, so the caller's set is
    // given up even when the class id is already present.
    m_classes.insert(ConflictClass(classId, std::move(params)));
}

void RoleConflicts::Clear()
{
    m_roles = {-1, -1};
    m_classes.clear();
}

void RoleConflicts::ToAlert(CAlert& alert) const
{
    alert << m_roles.first;
    alert << m_roles.second;
    alert << static_cast<int>(m_classes.size());
    for (const ConflictClass& conflictClass : m_classes)
        conflictClass.ToAlert(alert);
}

void RoleConflicts::FromAlert(CAlert& alert)
{
    int count = 0;
    alert >> m_roles.first;
    alert >> m_roles.second;
    alert >> count;
    for (int i = 0; i < count; ++i)
    {
        ConflictClass conflictClass;
        conflictClass.FromAlert(alert);
        m_classes.insert(std::move(conflictClass));
    }
}

bool SpRoleConflictsCmp::operator()(const std::shared_ptr<const RoleConflicts>& a,
                                    const std::shared_ptr<const RoleConflicts>& b) const
{
    // Null against null is false too, as a strict ordering requires; two nulls are therefore
    // equivalent.
    if (!a)
        return false;
    if (!b)
        return true;
    // The first ids decide, then the second: (7, 9) comes before (3, 12), which comes before (3,
    // 5).
    return a->GetConflictRolesID() > b->GetConflictRolesID();
}

// -------------------------------------------------------- ConflictRolesInfo

void ConflictRolesInfo::Clear()
{
    m_loaded = false;
    m_queried = false;
    m_roles.clear();
}

void ConflictRolesInfo::File(const std::shared_ptr<const RoleConflicts>& conflict)
{
    const auto& [first, second] = conflict->GetConflictRolesID();
    // Indexing creates a missing entry for the role. If the set already holds the pair, insert
    // keeps the old object, so a newer conflict takes effect only after the old one is deleted.
    m_roles[first].insert(conflict);
    m_roles[second].insert(conflict);
}

void ConflictRolesInfo::AddConflictRoles(RoleConflicts&& conflicts)
{
    if (conflicts.IsEmpty())
        return;
    File(std::make_shared<const RoleConflicts>(std::move(conflicts)));
}

void ConflictRolesInfo::DeleteConflictInfoForRole(int roleId)
{
    const auto entry = m_roles.find(roleId);
    if (entry == m_roles.end())
        return;
    for (const auto& conflict : entry->second)
    {
        const int other = conflict->GetConflictRoleID(roleId);
        // With the same id on both sides, the erase below would hit the very set this loop is
        // walking.
        if (other == roleId)
            continue;
        const auto otherEntry = m_roles.find(other);
        // Erases by pair, not by pointer. The other role keeps its entry even if its set is now
        // empty, so IsEmpty() still sees it.
        if (otherEntry != m_roles.end())
            otherEntry->second.erase(conflict);
    }
    // Comes last because the loop reads the conflicts through this entry.
    m_roles.erase(entry);
}

RoleConflictsColl ConflictRolesInfo::GetConflictRolesColl(int roleId) const
{
    const auto entry = m_roles.find(roleId);
    return entry == m_roles.end() ? RoleConflictsColl() : entry->second;
}

void ConflictRolesInfo::ReplaceConflictRoles(int roleId, const ConflictRolesInfo& source)
{
    // Take the source's conflicts first: the source may be this object.
    const RoleConflictsColl replacement = source.GetConflictRolesColl(roleId);
    // Deleting first lets the new objects in under both roles. Conflicts between two other roles
    // are not touched.
    DeleteConflictInfoForRole(roleId);
    for (const auto& conflict : replacement)
        File(conflict);
}

std::set<int> ConflictRolesInfo::GetConflictRoleIds(const std::set<int>& roleIds) const
{
    std::set<int> others;
    for (const int roleId : roleIds)
    {
        const auto entry = m_roles.find(roleId);
        if (entry == m_roles.end())
            continue;
        // Given roles can appear in the result themselves: {3, 7} with the conflict (3, 7) yields
        // {3, 7}.
        for (const auto& conflict : entry->second)
            others.insert(conflict->GetConflictRoleID(roleId));
    }
    return others;
}

void ConflictRolesInfo::ToAlert(CAlert& alert) const
{
    // A conflict is filed under two roles, so walking the map directly would write it twice. The
    // union by pair leaves (3, 7) once, and its size is the count written.
    RoleConflictsColl all;
    for (const auto& [roleId, conflicts] : m_roles)
        all.insert(conflicts.begin(), conflicts.end());
    alert << static_cast<int>(all.size());
    for (const auto& conflict : all)
        conflict->ToAlert(alert);
}

void ConflictRolesInfo::FromAlert(CAlert& alert)
{
    m_roles.clear();
    int count = 0;
    alert >> count;
    for (int i = 0; i < count; ++i)
    {
        auto conflict = std::make_shared<RoleConflicts>();
        conflict->FromAlert(alert);
        // Filed only after reading, because the sets are ordered by the pair and it must not
        // change once inside.
        File(conflict);
    }
    m_loaded = true;
    m_queried = false;
}

// --------------------------------------------------------------- GroupError

GroupError::GroupError(GroupError&& other) noexcept
    : GroupId(other.GroupId), UsersCount(other.UsersCount), UserIDs(std::move(other.UserIDs)),
      UncoveredFirmIDs(std::move(other.UncoveredFirmIDs)), ConflictRoleIDs(std::move(other.ConflictRoleIDs))
{
    other.GroupId = 0;
    other.UsersCount = 0;
    other.UserIDs.clear();
    other.UncoveredFirmIDs.clear();
    other.ConflictRoleIDs.clear();
}

GroupError& GroupError::operator=(GroupError&& other) noexcept
{
    if (this != &other)
    {
        GroupId = other.GroupId;
        UsersCount = other.UsersCount;
        UserIDs = std::move(other.UserIDs);
        UncoveredFirmIDs = std::move(other.UncoveredFirmIDs);
        ConflictRoleIDs = std::move(other.ConflictRoleIDs);
        other.GroupId = 0;
        other.UsersCount = 0;
        other.UserIDs.clear();
        other.UncoveredFirmIDs.clear();
        other.ConflictRoleIDs.clear();
    }
    return *this;
}

bool GroupError::AddUserID(int id)
{
    // The fourth id returns true, the fifth is stored but returns false, and a sixth is dropped
    // with false. So false means the list is full, not that the id was refused.
    if (UserIDs.size() >= MaxUserIDs)
        return false;
    UserIDs.push_back(id);
    return UserIDs.size() < MaxUserIDs;
}

bool GroupError::IsEmpty() const
{
    // GroupId and UsersCount do not count: a group with only those set is still empty.
    return UserIDs.empty() && UncoveredFirmIDs.empty() && ConflictRoleIDs.empty();
}

void GroupError::ToAlert(CAlert& alert) const
{
    alert << GroupId;
    alert << UsersCount;
    DomainForm::WriteIntList(alert, UserIDs);
    DomainForm::WriteIntSet(alert, UncoveredFirmIDs);
    DomainForm::WriteIntSet(alert, ConflictRoleIDs);
}

void GroupError::FromAlert(CAlert& alert)
{
    alert >> GroupId;
    alert >> UsersCount;
    DomainForm::ReadIntList(alert, UserIDs);
    DomainForm::ReadIntSet(alert, UncoveredFirmIDs);
    DomainForm::ReadIntSet(alert, ConflictRoleIDs);
}

// -------------------------------------------------------- ErrorSaveRoleInfo

void ErrorSaveRoleInfo::Clear()
{
    m_conflicts.clear();
    m_groups.clear();
}

void ErrorSaveRoleInfo::AddConflictGroup(GroupError&& group)
{
    m_groups.insert(std::move(group));
}

void ErrorSaveRoleInfo::AddConflictRole(std::shared_ptr<const RoleConflicts> conflict)
{
    // ToAlert() dereferences every held pointer, so a null must not get in.
    if (conflict)
        m_conflicts.insert(std::move(conflict));
}

std::shared_ptr<const RoleConflicts> ErrorSaveRoleInfo::GetConflictRole(int roleId) const
{
    // A conflict without classes serves as search key, since the order looks only at the pair. The
    // constructor puts the smaller id first: failed role 9 and roleId 4 search for (4, 9).
    const auto key = std::make_shared<const RoleConflicts>(m_failedRoleId, roleId);
    const auto found = m_conflicts.find(key);
    return found == m_conflicts.end() ? nullptr : *found;
}

void ErrorSaveRoleInfo::ToAlert(CAlert& alert) const
{
    alert << static_cast<int>(m_conflicts.size());
    for (const auto& conflict : m_conflicts)
        conflict->ToAlert(alert);
    alert << m_failedRoleId;
    alert << static_cast<int>(m_groups.size());
    for (const GroupError& group : m_groups)
        group.ToAlert(alert);
}

void ErrorSaveRoleInfo::FromAlert(CAlert& alert)
{
    int count = 0;
    alert >> count;
    for (int i = 0; i < count; ++i)
    {
        auto conflict = std::make_shared<RoleConflicts>();
        conflict->FromAlert(alert);
        m_conflicts.insert(std::move(conflict));
    }
    // The failed role id sits between the two lists, and count is then reused for the groups.
    alert >> m_failedRoleId;
    alert >> count;
    for (int i = 0; i < count; ++i)
    {
        GroupError group;
        group.FromAlert(alert);
        m_groups.insert(std::move(group));
    }
}

} // namespace Mivo
