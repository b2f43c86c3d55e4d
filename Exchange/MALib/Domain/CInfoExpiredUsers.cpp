#include "CInfoExpiredUsers.h"

#include "AlertForm.h"
#include "DomainForms.def"

namespace Mivo
{

bool CInfoExpiredUsers::DataPresent() const
{
    return !RightsUsers.empty() || !RightsServiceUsers.empty() || !CertificatesUsers.empty() ||
           !CertificatesServiceUsers.empty() || !PasswordsUsers.empty() || !PasswordsServiceUsers.empty();
}

void CInfoExpiredUsers::ToAlert(void* target) const
{
    if (!target)
        return;
    CAlert& alert = *static_cast<CAlert*>(target);
    const CInfoExpiredUsers& o = *this;
    DOMAIN_FORM_CInfoExpiredUsers(DOMAIN_FORM_WRITE)
}

void CInfoExpiredUsers::FromAlert(void* source)
{
    if (!source)
        return;
    CAlert& alert = *static_cast<CAlert*>(source);
    CInfoExpiredUsers& o = *this;
    DOMAIN_FORM_CInfoExpiredUsers(DOMAIN_FORM_READ)
}

} // namespace Mivo
