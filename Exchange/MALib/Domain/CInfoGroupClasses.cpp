/*
 * Compares class groups and their calendar links, and writes them to and reads them from an alert.
 * A group passes its fields through the form macro, and its links go on through Links, Link and
 * SecColl, where each reader takes the fields in the order the matching writer put them. The alert
 * gets no field names from this code, so a change of order or type on one side has to be made on
 * the other too. Comparisons put codes, currencies and group names in lower case first, while
 * writing leaves their letter case as held.
 */
#include "CInfoGroupClasses.h"

#include "AlertForm.h"
#include "DomainForms.def"

#include <climits>
#include <iterator>

namespace Mivo
{

namespace
{
std::string Lower(const std::string& text)
{
    return Library::Utils::LowcaseConvert(text);
}

void WriteLinkList(CAlert& alert, const LinkList& links)
{
    alert << static_cast<int>(links.size());
    for (const Link& link : links)
        link.ToAlert(alert);
}

// Links already in the list are read over rather than replaced. With 3 links held and a count of
// 2, the first two are read over and the third is erased; a count of 0 or less empties the list.
void ReadLinkList(CAlert& alert, LinkList& links)
{
    int count = 0;
    alert >> count;
    // A negative count becomes 0 here; cast directly, -1 would turn into the largest std::size_t.
    const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : 0;
    // Entry by entry, so that a count beyond the bytes present ends at the
    // end of the alert instead of allocating for it.
    for (std::size_t i = 0; i < wanted; ++i)
    {
        // The index passes the end by at most one, so a single new link makes links[i] valid.
        if (i == links.size())
            links.emplace_back();
        links[i].FromAlert(alert);
    }
    if (links.size() > wanted)
        links.erase(links.begin() + static_cast<std::ptrdiff_t>(wanted), links.end());
}
} // namespace

bool SecColl::operator==(const SecColl& other) const
{
    // Equal sizes are a precondition of the loop below, which tests only the first iterator
    // against its end.
    if (m_type != other.m_type || Codes.size() != other.Codes.size())
        return false;
    for (auto a = Codes.begin(), b = other.Codes.begin(); a != Codes.end(); ++a, ++b)
        if (Lower(*a) != Lower(*b))
            return false;
    return true;
}

void SecColl::ToAlert(CAlert& alert) const
{
    // The type travels as a bool: false for SecurityCodes, true for SecurityIsins.
    alert << (m_type != SecurityCodes);
    alert << static_cast<int>(Codes.size());
    for (const auto& code : Codes)
        alert << static_cast<const std::string&>(code);
}

void SecColl::FromAlert(CAlert& alert)
{
    bool type = false;
    int count = 0;
    alert >> type;
    m_type = type ? SecurityIsins : SecurityCodes;
    alert >> count;
    for (int i = 0; i < count; ++i)
    {
        std::string code;
        alert >> code;
        // Inserting a code the set already holds changes nothing, so Codes can grow by less than
        // the count read.
        Codes.insert(MA::CIBasicString<char>(std::move(code)));
    }
}

Link::Link(int linkId, const TNullableValue<int>& classId, const TNullableValue<int>& groupClassesId, int calendarId,
           short linkPriority, const MA::CIBasicString<char>& currencyCode)
    : LinkId(linkId), ClassId(classId), GroupClassesId(groupClassesId), CalendarId(calendarId),
      LinkPriority(linkPriority), CurrencyCode(currencyCode)
{
}

bool Link::operator==(const Link& other) const
{
    return LinkId == other.LinkId && ClassId == other.ClassId && GroupClassesId == other.GroupClassesId &&
           CalendarId == other.CalendarId && LinkPriority == other.LinkPriority &&
           Lower(CurrencyCode) == Lower(other.CurrencyCode) && SecCodes == other.SecCodes && SecIsins == other.SecIsins;
}

// A result of 0 does not mean that operator== holds: the owner ids, LinkId and LinkPriority take
// no part here.
int Link::Compare(const Link& other) const
{
    // Calendars 5 and 8 give -3. For 2000000000 and -2000000000 the difference is 4000000000,
    // beyond int, so INT_MAX is returned and the sign stays right.
    if (CalendarId != other.CalendarId)
    {
        // The difference, kept inside the int range for far-apart ids.
        const long long difference = static_cast<long long>(CalendarId) - other.CalendarId;
        if (difference > INT_MAX)
            return INT_MAX;
        if (difference < INT_MIN)
            return INT_MIN;
        return static_cast<int>(difference);
    }
    // A non-zero result counts as true, so the first criterion that differs decides and the later
    // ones are not looked at.
    if (const int byCurrency = Lower(CurrencyCode).compare(Lower(other.CurrencyCode)))
        return byCurrency;
    if (const int byCodes = Compare(SecCodes, other.SecCodes))
        return byCodes;
    return Compare(SecIsins, other.SecIsins);
}

int Link::Compare(const SecColl& first, const SecColl& second) const
{
    // The shorter list comes first whatever its codes are: 1 code against 3 gives -2. Equal sizes
    // also keep the second iterator within its set.
    if (first.Codes.size() != second.Codes.size())
        return static_cast<int>(first.Codes.size()) - static_cast<int>(second.Codes.size());
    for (auto a = first.Codes.begin(), b = second.Codes.begin(); a != first.Codes.end(); ++a, ++b)
        if (const int result = Lower(*a).compare(Lower(*b)))
            return result;
    return 0;
}

void Link::ToAlert(CAlert& alert) const
{
    alert << LinkId;
    ClassId.toAlertEx(alert);
    GroupClassesId.toAlertEx(alert);
    alert << CalendarId;
    alert << LinkPriority;
    alert << static_cast<const std::string&>(CurrencyCode);
    SecCodes.ToAlert(alert);
    SecIsins.ToAlert(alert);
}

void Link::FromAlert(CAlert& alert)
{
    // The currency is read as a plain string and then moved into the case-insensitive type, the
    // reverse of the cast in ToAlert.
    std::string currency;
    alert >> LinkId;
    ClassId.fromAlertEx(alert);
    GroupClassesId.fromAlertEx(alert);
    alert >> CalendarId;
    alert >> LinkPriority;
    alert >> currency;
    CurrencyCode = MA::CIBasicString<char>(std::move(currency));
    SecCodes.FromAlert(alert);
    SecIsins.FromAlert(alert);
}

void Links::ToAlert(CAlert& alert) const
{
    // The lists carry no label; only their position tells a saved link from one to delete.
    WriteLinkList(alert, Saved);
    WriteLinkList(alert, ToUpdate);
    WriteLinkList(alert, ToInsert);
    WriteLinkList(alert, ToDelete);
}

void Links::FromAlert(CAlert& alert)
{
    ReadLinkList(alert, Saved);
    ReadLinkList(alert, ToUpdate);
    ReadLinkList(alert, ToInsert);
    ReadLinkList(alert, ToDelete);
}

bool Links::operator==(const Links& other) const
{
    // Vectors compare element by element, so the same links in another order are unequal.
    return Saved == other.Saved && ToUpdate == other.ToUpdate && ToInsert == other.ToInsert &&
           ToDelete == other.ToDelete;
}

void Links::SpliceIntoSaved()
{
    // With 3 saved, 2 to update and 1 to insert, Saved ends with 6 links. The moved-from links are
    // left in an unspecified state, which is why both source lists are cleared afterwards.
    Saved.insert(Saved.end(), std::make_move_iterator(ToUpdate.begin()), std::make_move_iterator(ToUpdate.end()));
    Saved.insert(Saved.end(), std::make_move_iterator(ToInsert.begin()), std::make_move_iterator(ToInsert.end()));
    ToUpdate.clear();
    ToInsert.clear();
    ToDelete.clear();
}

bool CInfoGroupClasses::IsEqual(const IDomain* other) const
{
    // The cast yields null for a null pointer as well as for an object of another type, so both
    // compare as unequal.
    const CInfoGroupClasses* group = dynamic_cast<const CInfoGroupClasses*>(other);
    return group && *this == *group;
}

bool CInfoGroupClasses::operator==(const CInfoGroupClasses& other) const
{
    return GroupClassesId == other.GroupClassesId && Lower(GroupClassesName) == Lower(other.GroupClassesName) &&
           Members == other.Members && GroupLinks == other.GroupLinks;
}

void CInfoGroupClasses::ToAlert(void* target) const
{
    if (!target)
        return;
    // A void pointer carries no type to check, so the caller must pass the address of a CAlert.
    CAlert& alert = *static_cast<CAlert*>(target);
    const CInfoGroupClasses& o = *this;
    DOMAIN_FORM_CInfoGroupClasses(DOMAIN_FORM_WRITE)
}

void CInfoGroupClasses::FromAlert(void* source)
{
    if (!source)
        return;
    CAlert& alert = *static_cast<CAlert*>(source);
    CInfoGroupClasses& o = *this;
    DOMAIN_FORM_CInfoGroupClasses(DOMAIN_FORM_READ)
}

} // namespace Mivo
