// One audit action type in one language: its names and texts, the names of
// its numbered parameters and of its binary attachment.
#pragma once

#include "DomainObject.h"
#include "DomainTables.h"

#include <map>
#include <string>

namespace Maudit
{

class CInfoAuditActionDef : public DomainObject<CInfoAuditActionDef>
{
public:
    static constexpr const char* TABLE_NAME = DomainTables::Maudit_CInfoAuditActionDef;
    // The filter under which a request asks for the definitions of one
    // language.
    static constexpr const char* FILTER_BY_LANGID = "FILTER_BY_LANGID";

    CInfoAuditActionDef() = default;
    CInfoAuditActionDef(const CInfoAuditActionDef&) = default;
    CInfoAuditActionDef& operator=(const CInfoAuditActionDef&) = default;

    int GetUniqueKey() const override { return ID; }
    void SetUniqueKey(const int& key) override { ID = key; }

    // Every field equal, the key included.
    bool operator==(const CInfoAuditActionDef& other) const;
    bool operator!=(const CInfoAuditActionDef& other) const { return !(*this == other); }

    // Every field back to its default.
    void Clear();

    int ID = -1;
    // The first four text columns of the language's definitions.
    std::string Name;
    std::string Column3Text;
    std::string Description;
    std::string Column5Text;
    // Parameter number (0-19) to name; only the named parameters.
    std::map<unsigned, std::string> ParameterNames;
    std::string BlobName;
    int Column27Value = -1;
};

} // namespace Maudit
