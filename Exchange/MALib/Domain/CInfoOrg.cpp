/*
 * Compares two organisations field by field, numbers first, so texts are compared only when both
 * numbers match.
 */
#include "CInfoOrg.h"

namespace Mivo
{

bool CInfoOrg::operator==(const CInfoOrg& other) const
{
    return OrgId == other.OrgId && OrgCode == other.OrgCode && OrgName == other.OrgName &&
           OrgJurAddr == other.OrgJurAddr && OrgElAddr == other.OrgElAddr;
}

} // namespace Mivo
