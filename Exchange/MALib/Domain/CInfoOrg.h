// An organisation to which persons and users belong.
#pragma once

#include "DomainObject.h"
#include "DomainTables.h"

#include <string>

namespace Mivo
{

class CInfoOrg : public DomainObject<CInfoOrg>
{
public:
    static constexpr const char* TABLE_NAME = DomainTables::Mivo_CInfoOrg;

    CInfoOrg() = default;
    explicit CInfoOrg(int orgId) : OrgId(orgId) {}
    CInfoOrg(const CInfoOrg&) = default;
    CInfoOrg& operator=(const CInfoOrg&) = default;

    int GetUniqueKey() const override { return OrgId; }
    void SetUniqueKey(const int& key) override { OrgId = key; }

    // Every field equal, texts byte for byte.
    bool operator==(const CInfoOrg& other) const;
    bool operator!=(const CInfoOrg& other) const { return !(*this == other); }

    int OrgId = -1;
    int OrgCode = -1;
    std::string OrgName;
    std::string OrgJurAddr; // legal address
    std::string OrgElAddr;  // electronic address
};

} // namespace Mivo
