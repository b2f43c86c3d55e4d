/*
 * Compares the permissions of a role and passes their fields to and from an alert through one form
 * macro, used in a write and a read mode.
 */
#include "CInfoRolePerm.h"

#include "AlertForm.h"
#include "DomainForms.def"

namespace Mivo
{

bool CInfoRolePerm::IsEqual(const IDomain* other) const
{
    // Null and objects of another domain type both end as null here and compare as unequal.
    const CInfoRolePerm* perm = dynamic_cast<const CInfoRolePerm*>(other);
    return perm && *this == *perm;
}

bool CInfoRolePerm::operator==(const CInfoRolePerm& other) const
{
    return PermId == other.PermId && RoleId == other.RoleId && Name == other.Name && Value == other.Value &&
           Mode == other.Mode;
}

void CInfoRolePerm::ToAlert(void* target) const
{
    if (!target)
        return;
    CAlert& alert = *static_cast<CAlert*>(target);
    const CInfoRolePerm& o = *this;
    DOMAIN_FORM_CInfoRolePerm(DOMAIN_FORM_WRITE)
}

void CInfoRolePerm::FromAlert(void* source)
{
    if (!source)
        return;
    // The pointer must really point to a CAlert, since the cast checks nothing.
    CAlert& alert = *static_cast<CAlert*>(source);
    CInfoRolePerm& o = *this;
    DOMAIN_FORM_CInfoRolePerm(DOMAIN_FORM_READ)
}

} // namespace Mivo
