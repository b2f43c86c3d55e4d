// The administrative roles as the window-model and presenter tests give
// them: a role record, and the roles catalog over the roles the test stores
// in place of the server's four tables.
#pragma once

#include "rights/CatalogUsersRoles.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace rights_test
{
inline CInfoUsersRole Role(int id, const std::string& name, int flags = 0, std::set<int> users = {})
{
    CInfoUsersRole role(id);
    role.m_roleName = name;
    role.m_flags = flags;
    role.m_users = std::move(users);
    return role;
}

class StoredRolesCatalog : public CCatalogUsersRoles
{
public:
    using CCatalogUsersRoles::CCatalogUsersRoles;

    // The roles replace the catalog's as a read would: the list lets go of
    // the old ones first, then shows the new.
    void Store(const std::vector<CInfoUsersRole>& roles)
    {
        ClearListRows();
        m_roles.clear();
        for (const CInfoUsersRole& role : roles)
            m_roles.emplace(role.m_roleId, role);
        SetDataLoaded(true);
        Fill();
    }
};
} // namespace rights_test
