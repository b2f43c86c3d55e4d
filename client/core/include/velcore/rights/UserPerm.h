// One permission of a role, as the rights editors handle it, and the fixed
// tables that give every permission id its module right, its category and
// its display name.
//
// Permission ids: 1-11 are module rights, 101-223 rights on catalogs,
// reports and functions. Levels are bits of one 32-bit value.
//
// Threads: the override maps belong to the user-interface thread.
#pragma once

#include "velcore/records/RecordShape.h"

#include <map>
#include <string>

class CAlert;

enum _PermissionLevel : int
{
    PERMISSION_LEVEL_READ = 1,
    PERMISSION_LEVEL_MODIFY = 2,
};

enum _PermissionCategory : int
{
    PERMISSION_CATEGORY_NONE = 0,
    PERMISSION_CATEGORY_MODULE = 1,
    PERMISSION_CATEGORY_CATALOG = 2,
    PERMISSION_CATEGORY_REPORT = 3,
    PERMISSION_CATEGORY_PERMISSION = 4,
    PERMISSION_CATEGORY_OPTIONS = 5,
};

class VELCORE_API UserPerm
{
public:
    UserPerm();
    UserPerm(int roleId, int permId, int value);
    UserPerm(const UserPerm& other);
    UserPerm& operator=(const UserPerm& other);
    // All three fields equal.
    bool operator==(const UserPerm& other) const;
    bool operator!=(const UserPerm& other) const;

    int GetRoleId() const;
    int GetPermId() const;
    int GetValue() const;
    // Stores the value; answers the one before.
    int SetValue(int value);
    void AddPerm(_PermissionLevel level);
    void RemovePerm(_PermissionLevel level);
    bool CheckPerms(int level) const;
    // Every bit of level is set in value (level 0 always passes).
    static bool CheckPermsIn(int level, int value);

    _PermissionCategory GetPermCategory() const;
    // Throws as GetPermCategoryNameByCategoryId.
    std::string GetPermCategoryName() const;
    std::string GetPermName() const;

    // The module right a permission belongs to, 0 for none.
    static int GetModulePermIdByPermId(int permId);
    static _PermissionCategory GetPermCategoryById(int permId);
    // The category's name in the thread's language; a category outside 1-5
    // throws std::runtime_error.
    static std::string GetPermCategoryNameByCategoryId(int category);
    // The permission's name in the thread's language; empty for an id
    // without one.
    static std::string GetPermNameById(int permId);
    static std::string LoadStringResource(int textId);
    // Adds a permission of a plug-in's own to the three lookups; an id that
    // has entries already keeps them.
    static void InitPerm(int permId, const char* name, _PermissionCategory category, int modulePermId);

    // Appends {"ROLE_ID", role}, {"PERM_ID", permission}, {"VALUE", value}
    // as three nested alerts.
    void ToAlert(CAlert& alert) const;
    // Reads role, permission and value as three plain integers.
    void FromAlert(CAlert& alert);

    static std::map<int, int> m_mapParentPerm;
    static std::map<int, std::string> m_mapPermName;
    static std::map<int, _PermissionCategory> m_mapPermCategory;

private:
    int m_roleId = -1;
    int m_permId = 0;
    int m_value = 0;
};
