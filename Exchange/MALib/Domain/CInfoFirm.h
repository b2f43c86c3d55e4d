// A trading firm: its id and its name (the firm code).
#pragma once

#include "DomainObject.h"
#include "DomainTables.h"

#include <string>

namespace Mivo
{

class CInfoFirm : public DomainVisitorWrapper
{
public:
    static constexpr const char* TABLE_NAME = DomainTables::Mivo_CInfoFirm;

    CInfoFirm() = default;
    CInfoFirm(const CInfoFirm&) = default;
    CInfoFirm& operator=(const CInfoFirm&) = default;

    std::string TableName() const override { return TABLE_NAME; }
    int GetUniqueKey() const override { return FirmId; }
    void SetUniqueKey(const int& key) override { FirmId = key; }
    bool IsEqual(const IDomain* other) const override;
    std::string DisplayName() const override { return FirmName; }
    void FromAlert(void* alert) override;
    void ToAlert(void* alert) const override;

    // Same id, names equal in lower case.
    bool operator==(const CInfoFirm& other) const;
    bool operator!=(const CInfoFirm& other) const { return !(*this == other); }

    int FirmId = -1;
    std::string FirmName;
};

} // namespace Mivo
