/*
 * Keeps a map of maps in which Put creates the role's entry on demand and Erase drops it with its
 * last right, while Find is the one lookup that Get and Merge go through.
 */
#include "rights/RoleRightsMap.h"

#include "velcore/records/RoleRecords.h"

void RoleRightsMap::Put(const UserPerm& right)
{
    Rights& rights = m_roles[right.GetRoleId()];
    rights.insert_or_assign(right.GetPermId(), right);
}

UserPerm* RoleRightsMap::Find(int roleId, int permId)
{
    auto role = m_roles.find(roleId);
    if (role == m_roles.end())
        return nullptr;
    auto right = role->second.find(permId);
    return right == role->second.end() ? nullptr : &right->second;
}

const UserPerm* RoleRightsMap::Find(int roleId, int permId) const
{
    // The cast only reuses the lookup above, which must stay free of insertions: an operator[]
    // there would add an empty role.
    return const_cast<RoleRightsMap*>(this)->Find(roleId, permId);
}

bool RoleRightsMap::Get(int roleId, int permId, UserPerm& out) const
{
    const UserPerm* stored = Find(roleId, permId);
    if (stored == nullptr)
        return false;
    out = *stored;
    return true;
}

void RoleRightsMap::Erase(int roleId, int permId)
{
    auto role = m_roles.find(roleId);
    if (role == m_roles.end())
        return;
    role->second.erase(permId);
    if (role->second.empty())
        m_roles.erase(role);
}

void RoleRightsMap::EraseRole(const CInfoUsersRole& role)
{
    m_roles.erase(role.m_roleId);
}

void RoleRightsMap::Merge(const std::vector<UserPerm>& rights)
{
    for (const UserPerm& right : rights)
    {
        // When the list names one role and permission twice, the later value wins on the record
        // stored first.
        if (UserPerm* stored = Find(right.GetRoleId(), right.GetPermId()))
            stored->SetValue(right.GetValue());
        else
            Put(right);
    }
}
