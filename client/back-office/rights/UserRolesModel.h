// The administrator rights of the administrative roles as the client edits
// them, with the rules by which levels and module members are granted and
// revoked together. The roles catalog owns one model for all its roles; the
// role dialog edits the current role through it and hears of every change
// through two delegate slots of its own. The model never talks to the
// server: the dialog reads the rights out when it saves.
//
// Levels: bit 1 access, bit 2 modification. Rights 1-11 are module rights,
// 101-223 the rights that belong to a module; modules other plug-ins
// register come with their member rights (the plug-in's module groups).
// Window thread only.
#pragma once

#include "kit/Subscriber.h"

#include "velcore/rights/UserPerm.h"

#include <map>
#include <memory>
#include <set>

class CGlobalInfo;
class CInfoUsersRole;

// The rights of one role by right identifier.
using RolePermMap = std::map<int, UserPerm>;
// The rights of every role by role identifier.
using AllRolesPerms = std::map<int, RolePermMap>;

class UserRolesModel
{
public:
    // The slot a subscriber keeps its delegate in; the model holds its
    // address, so the subscriber may replace the delegate at any time.
    using DelegateSlot = std::unique_ptr<IContainer>;

    static constexpr int FIRST_MODULE = 1;
    static constexpr int LAST_MODULE = 11;
    static constexpr int FIRST_RIGHT = 101;
    static constexpr int LAST_RIGHT = 223;

    explicit UserRolesModel(CGlobalInfo* globalInfo);
    UserRolesModel(const std::set<int>& moduleMarks, CGlobalInfo* globalInfo);
    UserRolesModel(const UserRolesModel&) = delete;
    UserRolesModel& operator=(const UserRolesModel&) = delete;

    // Replaces every role's rights; reload notice.
    void SetAllPerms(const AllRolesPerms& perms);
    // The role becomes current: its old entry goes, the given rights are
    // stored under their own role and right; reload notice.
    void SetRole(const CInfoUsersRole& role, const RolePermMap& perms);
    // Reload notice only when the set really changed.
    void SetModuleMarks(const std::set<int>& marks);
    // Null ends the subscription; the slot must outlive it.
    void SubscribeReloaded(DelegateSlot* slot) { m_reloaded = slot; }
    void SubscribePermChanged(DelegateSlot* slot) { m_changed = slot; }

    // The queries fill result (emptied first) with the current role's
    // rights; a right the role lacks comes as value 0.
    //
    // Rights first..last (11 is followed by 101) that pass the filters.
    // first > last throws std::invalid_argument.
    void GetPermsForRole(int first, int last, RolePermMap& result, bool onlyAvailable, int moduleFilter) const;
    // 1-223 unfiltered, then every registered module with its members.
    void GetAllPerms(RolePermMap& result) const;
    // The available module rights, then every registered module.
    void GetModulesPerms(RolePermMap& result) const;
    // A registered module's members, else the available rights of that
    // module (0: every available right 101-223).
    void GetPerms(int module, RolePermMap& result) const;
    // Right 1 when available.
    void GetMainModulePerm(RolePermMap& result) const;

    void ChangePerm(int right, int level, bool grant) { ChangePermEx(right, level, grant, true); }
    void ChangePermEx(int right, int level, bool grant, bool notify);
    // Sets or clears both levels as told; no member removal, no notice.
    void SetPermLevels(int right, bool access, bool modification);

    // The dialog's commands: one reload notice each, at the end.
    void AllowAll();
    void DenyAll();
    void AllowModifying(int module);
    void AllowAccessing(int module);
    void DenyModule(int module);

    // Whether right is available by the module marks.
    bool IsAvailable(int right) const;
    bool IsRegisteredModule(int right) const;

    int GetCurrentRole() const { return m_currentRole; }
    const AllRolesPerms& GetRights() const { return m_rights; }
    const std::set<int>& GetModuleMarks() const { return m_moduleMarks; }
    CGlobalInfo* GetGlobalInfo() const { return m_globalInfo; }

private:
    // The plug-in's registry of module member rights (empty without one).
    const std::map<int, std::set<int>>& Registered() const;
    UserPerm Entry(int right) const;
    void ApplyLevels(int module, bool access, bool modification);
    // Every module right and every registered module changed at the level,
    // then the reload notice.
    void ChangeEveryModule(int level, bool grant);
    void NotifyReloaded();
    void NotifyChanged(UserPerm* perm);
    // The module a mark makes available, 0 for none.
    static int ModuleOfMark(int mark);

    int m_currentRole = -1;
    AllRolesPerms m_rights;
    std::set<int> m_moduleMarks;
    DelegateSlot* m_reloaded = nullptr;
    DelegateSlot* m_changed = nullptr;
    CGlobalInfo* m_globalInfo;
};
