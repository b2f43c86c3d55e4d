#include "CInfoCalendar.h"

#include "AlertForm.h"
#include "DomainForms.def"
#include "Utils/DateUtils.h"
#include "Utils/StringUtils.h"

namespace Mivo
{

Date::Date() : m_date(Library::Utils::GetCurrentMivoDate()), m_type(false)
{
}

void Date::SetDefault()
{
    m_date = Library::Utils::GetCurrentMivoDate();
    m_type = false;
}

bool CInfoCalendar::IsEqual(const IDomain* other) const
{
    const CInfoCalendar* calendar = dynamic_cast<const CInfoCalendar*>(other);
    return calendar && *this == *calendar;
}

bool CInfoCalendar::operator==(const CInfoCalendar& other) const
{
    return CalendarId == other.CalendarId &&
           Library::Utils::LowcaseConvert(CalendarName) == Library::Utils::LowcaseConvert(other.CalendarName) &&
           Dates == other.Dates && DatesToUpdate == other.DatesToUpdate && DatesToInsert == other.DatesToInsert &&
           DatesToDelete == other.DatesToDelete;
}

void CInfoCalendar::ToAlert(void* target) const
{
    if (!target)
        return;
    CAlert& alert = *static_cast<CAlert*>(target);
    const CInfoCalendar& o = *this;
    DOMAIN_FORM_CInfoCalendar(DOMAIN_FORM_WRITE)
}

void CInfoCalendar::FromAlert(void* source)
{
    if (!source)
        return;
    CAlert& alert = *static_cast<CAlert*>(source);
    CInfoCalendar& o = *this;
    DOMAIN_FORM_CInfoCalendar(DOMAIN_FORM_READ)
}

} // namespace Mivo

namespace DomainForm
{

void WriteDateList(CAlert& alert, const Mivo::DateList& dates)
{
    alert << static_cast<int>(dates.size());
    for (const Mivo::Date& date : dates)
    {
        alert << date.GetDate();
        alert << date.GetType();
    }
}

void ReadDateList(CAlert& alert, Mivo::DateList& dates)
{
    int count = 0;
    alert >> count;
    const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : 0;
    // Entry by entry, so that a count beyond the bytes present ends at the
    // end of the alert instead of allocating for it.
    for (std::size_t i = 0; i < wanted; ++i)
    {
        if (i == dates.size())
            dates.push_back(Mivo::Date());
        int value = dates[i].GetDate();
        bool type = dates[i].GetType();
        alert >> value;
        alert >> type;
        dates[i] = Mivo::Date(value, type);
    }
    if (dates.size() > wanted)
        dates.resize(wanted);
}

} // namespace DomainForm
