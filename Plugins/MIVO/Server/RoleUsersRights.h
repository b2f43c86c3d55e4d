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
// The module keeps here, too, what it merged itself of each administrator
// it served (the administrator flag and the permissions), from his first
// request that needs them until his disconnection or the next committed
// change of roles; the checks of the dispatch answer from that.
//
// Threads: any request thread of the port may call any operation at any
// time; one recursive mutex guards the maps. Each answer is consistent in
// itself (Update holds the lock across both of its statements), but two
// calls may see a refresh between them.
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
    // connection (a request's session sees its own uncommitted rows). When
    // a statement fails, the failure is logged, both maps stay as they
    // were and the cache asks for another load (NeedsReload); a fetch
    // error keeps the rows read so far. True when both statements ran.
    bool Update(IConnector::Connection& connection);
    // Whether the roles were ever loaded, and whether the last load failed
    // (or none happened yet).
    bool IsLoaded();
    bool NeedsReload();

    // The smallest role id whose members include the user; 0 for none.
    int FindRole(int userId);
    // Whether members of the role may administer users' rights on the
    // class: true for a role listing -1 (all), false for one listing -2
    // (none), otherwise whether the class is listed. An unknown role has
    // no classes.
    bool ClassIdPresent(int roleId, int classId);

    // The user's permissions become a copy of rights.
    void UpdateRights(int userId, const std::map<int, int>& rights);
    // The rights the module merged for an administrator: his flag of
    // IsUserAdmin and his permissions, read when the rights generation
    // was generation. Kept only when no change of roles was announced
    // since (a newer change makes the next request read them again).
    void UpdateRights(int userId, const std::map<int, int>& rights, int admin, unsigned generation);
    unsigned RightsGeneration();
    // Whether the module's merged rights of the user are held.
    bool HasMergedRights(int userId);
    // Forgets the rights of one user (his disconnection), or of every user
    // after a committed change of roles, role rights, members, role
    // classes or a main administrator's mark.
    void DropRights(int userId);
    void DropAllRights();
    // The client's own rules on the merged rights: an administrator (flag
    // 1) may read and insert 101 and do anything with 103, 104, 218 and
    // -1; otherwise the permission's module right must have level 1 (read)
    // and the permission level 1 to read, 2 to insert, change or delete.
    bool CanRead(int userId, int permId);
    bool CanEdit(int userId, int permId, bool insert);
    // An administrator (flag 1) or a user who holds some permission.
    bool MayAdminister(int userId);
    // The permission that guards certificates of a provider type number
    // (0 for none).
    static int PermissionOfCryptoType(int providerType);
    // The permission that guards certificates of a type name (0 for none).
    static int PermissionOfCryptoName(const std::string& type);
    // The provider name a certificate is stored under for the type text a
    // client sends: a known name as sent, a decimal number through the
    // client's provider numbers. False for anything else.
    static bool CryptoTypeName(const std::string& type, std::string& name);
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
    // Level check of one permission (the lock is held).
    bool CheckPerm(const std::map<int, int>& rights, int permId, int level) const;
    bool MayAccess(int userId, int permId, int access, int level);

    std::map<int, std::map<int, int>> m_userRights;
    // The administrator flags of the users whose rights the module merged.
    std::map<int, int> m_admins;
    unsigned m_generation = 0;
    bool m_loaded = false;
    bool m_reload = true;
    Library::Thread::Mutex m_lock;
};
