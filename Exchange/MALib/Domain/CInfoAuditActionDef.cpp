#include "CInfoAuditActionDef.h"

namespace Maudit
{

bool CInfoAuditActionDef::operator==(const CInfoAuditActionDef& other) const
{
    return ID == other.ID && Name == other.Name && Column3Text == other.Column3Text &&
           Description == other.Description && Column5Text == other.Column5Text &&
           ParameterNames == other.ParameterNames && BlobName == other.BlobName && Column27Value == other.Column27Value;
}

void CInfoAuditActionDef::Clear()
{
    *this = CInfoAuditActionDef();
}

} // namespace Maudit
