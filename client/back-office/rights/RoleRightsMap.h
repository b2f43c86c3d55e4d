// The rights of the administrative roles, by role and then by permission:
// what the roles catalog and the roles' rights model share. Each right is
// kept under the role and permission it carried when it was stored, and a
// role never stays without rights.
//
// Window thread only: nothing is locked.
#pragma once

#include "velcore/rights/UserPerm.h"

#include <map>
#include <vector>

class CInfoUsersRole;

class RoleRightsMap
{
public:
    using Rights = std::map<int, UserPerm>;
    using Roles = std::map<int, Rights>;

    // Stores a copy under the right's own role and permission, replacing
    // what was stored there.
    void Put(const UserPerm& right);
    // The stored right (the caller may change its value through it), or
    // null.
    UserPerm* Find(int roleId, int permId);
    const UserPerm* Find(int roleId, int permId) const;
    // Copies the stored right into out; false, out untouched, when absent.
    bool Get(int roleId, int permId, UserPerm& out) const;
    // Removes the right, and the role with its last right.
    void Erase(int roleId, int permId);
    // Removes the role (its identifier is the record's first field) with
    // all its rights.
    void EraseRole(const CInfoUsersRole& role);
    // For each right in order: a stored one takes only the new value, a
    // new one is stored as by Put.
    void Merge(const std::vector<UserPerm>& rights);

    const Roles& GetRoles() const { return m_roles; }
    bool Empty() const { return m_roles.empty(); }

private:
    Roles m_roles;
};
