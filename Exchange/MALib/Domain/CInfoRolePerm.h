// One permission of a trade role.
#pragma once

#include "DomainObject.h"
#include "DomainTables.h"
#include "RoleConflicts.h"

#include <string>

namespace Mivo
{

class CInfoRolePerm : public DomainVisitorWrapper
{
public:
    static constexpr const char* TABLE_NAME = DomainTables::Mivo_CInfoRolePerm;
    static constexpr const char* ROLE_ID = "ROLE_ID";
    static constexpr const char* DELETE_IMPOSSIBLE = "DELETE IMPOSSIBLE";
    // The conflicts between roles, one per process. Not locked: its users
    // must not change it from two threads at once.
    inline static ConflictRolesInfo m_conflictRolesInfo;

    CInfoRolePerm() = default;
    explicit CInfoRolePerm(int permId) : PermId(permId) {}
    CInfoRolePerm(const CInfoRolePerm&) = default;
    CInfoRolePerm& operator=(const CInfoRolePerm&) = default;

    std::string TableName() const override { return TABLE_NAME; }
    int GetUniqueKey() const override { return PermId; }
    void SetUniqueKey(const int& key) override { PermId = key; }
    bool IsEqual(const IDomain* other) const override;
    std::string DisplayName() const override { return Name; }
    void FromAlert(void* alert) override;
    void ToAlert(void* alert) const override;

    // All five fields equal, texts byte for byte.
    bool operator==(const CInfoRolePerm& other) const;
    bool operator!=(const CInfoRolePerm& other) const { return !(*this == other); }

    // Mode is set when the text holds the letter 'n'.
    void LoadMode(const std::string& text) { Mode = text.find('n') != std::string::npos; }
    // "n" when Mode is set, else empty.
    std::string GetMode() const { return Mode ? "n" : ""; }

    int PermId = -1;
    int RoleId = -1;
    std::string Name;
    std::string Value;
    bool Mode = false;
};

} // namespace Mivo
