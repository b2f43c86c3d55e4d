#include "CInfoFirm.h"

#include "AlertForm.h"
#include "DomainForms.def"
#include "Utils/StringUtils.h"

namespace Mivo
{

bool CInfoFirm::IsEqual(const IDomain* other) const
{
    const CInfoFirm* firm = dynamic_cast<const CInfoFirm*>(other);
    return firm && *this == *firm;
}

bool CInfoFirm::operator==(const CInfoFirm& other) const
{
    return FirmId == other.FirmId &&
           Library::Utils::LowcaseConvert(FirmName) == Library::Utils::LowcaseConvert(other.FirmName);
}

void CInfoFirm::ToAlert(void* target) const
{
    if (!target)
        return;
    CAlert& alert = *static_cast<CAlert*>(target);
    const CInfoFirm& o = *this;
    DOMAIN_FORM_CInfoFirm(DOMAIN_FORM_WRITE)
}

void CInfoFirm::FromAlert(void* source)
{
    if (!source)
        return;
    CAlert& alert = *static_cast<CAlert*>(source);
    CInfoFirm& o = *this;
    DOMAIN_FORM_CInfoFirm(DOMAIN_FORM_READ)
}

} // namespace Mivo
