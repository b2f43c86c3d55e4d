// The rights cache of one port: which administrative role each user belongs
// to, which security classes each role may administer, and the merged
// permission values each administrator loaded for himself. The readers and
// writers of the module consult it per row, so every answer comes from
// memory.
//
// Ownership: the module object holds it as a member and destroys it with
// itself; the owner must outlive the cache. Update reloads the roles and
// their classes wholesale from the database and never touches the
// administrators' permissions, which only UpdateRights replaces.
//
// Threads: any request thread of the port may call any operation at any
// time; one recursive mutex guards the three maps. Each answer is
// consistent in itself (Update holds the lock across both of its
// statements), but two calls may see a refresh between them.
#pragma once

#include "Connector.h"
#include "Thread.h"

#include <map>
#include <set>
#include <string>

class TMIVODB;

class CRoleUsersRights
{
public:
    // Markers a role's class list may hold instead of class ids.
    static constexpr int ALL_CLASSES = -1;
    static constexpr int NO_CLASS = -2;

    // Permission ids the client's rights editor shows for plug-in modules.
    static constexpr int PERM_CLIENT_MODULES = 131;
    static constexpr int PERM_TECHNOLOGICAL_MODULES = 132;

    // owner reaches the database connector (for the dialect); it is not
    // owned.
    explicit CRoleUsersRights(TMIVODB* owner);
    virtual ~CRoleUsersRights();
    CRoleUsersRights(const CRoleUsersRights&) = delete;
    CRoleUsersRights& operator=(const CRoleUsersRights&) = delete;

    // Rebuilds the role members and the role classes from the database on
    // connection (a request's session sees its own uncommitted rows). A
    // statement that fails is logged and leaves its map empty; a fetch
    // error keeps the rows read so far. Nothing is reported to the caller.
    void Update(IConnector::Connection& connection);

    // The smallest role id whose members include the user; 0 for none.
    int FindRole(int userId);
    // Whether members of the role may administer users' rights on the
    // class: true for a role listing -1 (all), false for one listing -2
    // (none), otherwise whether the class is listed. An unknown role has
    // no classes.
    bool ClassIdPresent(int roleId, int classId);

    // The user's permissions become a copy of rights.
    void UpdateRights(int userId, const std::map<int, int>& rights);
    // The stored value of the permission AND mask; 0 when the user never
    // handed in his permissions or lacks that one.
    int CheckUserRights(int userId, int permId, int mask);
    // The right to see certificates of that type name (compared without
    // regard to ASCII case); 0 for a type name the system does not know.
    int CheckUserRightsForCryptoType(int userId, const std::string& type);
    // The right on plug-in modules of that kind (0 client, 1
    // technological); 0 for any other kind.
    int CheckUserRightsForModuleKind(int userId, int kind);

private:
    TMIVODB* m_owner;
    std::map<int, std::set<int>> m_roleUsers;
    std::map<int, std::set<int>> m_roleClasses;
    std::map<int, std::map<int, int>> m_userRights;
    Library::Thread::Mutex m_lock;
};
