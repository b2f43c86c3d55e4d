#include "CInfoActiveUser.h"

#include "AlertForm.h"
#include "DomainForms.def"

namespace Mivo
{

bool CInfoActiveUser::IsEqual(const IDomain* other) const
{
    const CInfoActiveUser* user = dynamic_cast<const CInfoActiveUser*>(other);
    return user && *this == *user;
}

bool CInfoActiveUser::operator==(const CInfoActiveUser& other) const
{
    return UserId == other.UserId && State == other.State && Address == other.Address &&
           ConnectTime == other.ConnectTime && DealerLibrary == other.DealerLibrary &&
           DealerLibraryOpenTime == other.DealerLibraryOpenTime;
}

void CInfoActiveUser::ToAlert(void* target) const
{
    if (!target)
        return;
    CAlert& alert = *static_cast<CAlert*>(target);
    const CInfoActiveUser& o = *this;
    DOMAIN_FORM_CInfoActiveUser(DOMAIN_FORM_WRITE)
}

void CInfoActiveUser::FromAlert(void* source)
{
    if (!source)
        return;
    CAlert& alert = *static_cast<CAlert*>(source);
    CInfoActiveUser& o = *this;
    DOMAIN_FORM_CInfoActiveUser(DOMAIN_FORM_READ)
}

} // namespace Mivo
