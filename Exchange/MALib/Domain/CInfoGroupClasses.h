// A class group (a named set of security classes) and the calendar links
// of a class or a class group: each names a calendar, a priority, a
// currency and two lists of security codes. Like calendars, the links carry
// their pending edits (to update, to insert, to delete).
#pragma once

#include "Alert.h"
#include "DomainObject.h"
#include "DomainTables.h"
#include "NullableValue.h"
#include "Utils/StringUtils.h"

#include <set>
#include <string>
#include <vector>

namespace Mivo
{

// The two kinds of security lists of a link.
enum SecurityType : unsigned char
{
    SecurityCodes = 0,
    SecurityIsins = 1,
};

// The security codes of one kind; codes that differ only in letter case
// are one entry (the first one kept).
class SecColl
{
public:
    explicit SecColl(SecurityType type) : m_type(type) {}

    SecurityType GetSecType() const { return m_type; }

    // Same type and the same codes in lower case, pair by pair.
    bool operator==(const SecColl& other) const;
    bool operator!=(const SecColl& other) const { return !(*this == other); }

    // The type (bool), the number of codes (int), each code (text).
    void ToAlert(CAlert& alert) const;
    // Sets the type and adds the codes read to those already held.
    void FromAlert(CAlert& alert);

    std::set<MA::CIBasicString<char>> Codes;

private:
    SecurityType m_type;
};

class Link
{
public:
    Link() = default;
    Link(int linkId, const TNullableValue<int>& classId, const TNullableValue<int>& groupClassesId, int calendarId,
         short linkPriority, const MA::CIBasicString<char>& currencyCode);

    // Every field equal; the currency in lower case.
    bool operator==(const Link& other) const;
    bool operator!=(const Link& other) const { return !(*this == other); }

    // An order of links that ignores their ids: by calendar, then currency
    // in lower case, then the two security lists.
    int Compare(const Link& other) const;
    // By size, then the codes in lower case pair by pair.
    int Compare(const SecColl& first, const SecColl& second) const;

    void ToAlert(CAlert& alert) const;
    // Reads over this link's fields (the security lists add to theirs).
    void FromAlert(CAlert& alert);

    int LinkId = -1;
    // Exactly one of the two is set: the link belongs to a class or to a
    // class group.
    TNullableValue<int> ClassId;
    TNullableValue<int> GroupClassesId;
    int CalendarId = -1;
    short LinkPriority = 0;
    MA::CIBasicString<char> CurrencyCode;
    SecColl SecCodes{SecurityCodes};
    SecColl SecIsins{SecurityIsins};
};

using LinkList = std::vector<Link>;

class Links
{
public:
    // The saved, to-update, to-insert and to-delete lists, in this order:
    // each the number of links (int) and the links.
    void ToAlert(CAlert& alert) const;
    // Each list is made to hold exactly the number of links read, reading
    // over the links already there.
    void FromAlert(CAlert& alert);

    bool operator==(const Links& other) const;
    bool operator!=(const Links& other) const { return !(*this == other); }

    // After the links were stored: the to-update and then the to-insert
    // links move to the end of the saved list; the to-delete list empties.
    void SpliceIntoSaved();

    LinkList Saved;
    LinkList ToUpdate;
    LinkList ToInsert;
    LinkList ToDelete;
};

class CInfoGroupClasses : public DomainVisitorWrapper
{
public:
    static constexpr const char* TABLE_NAME = DomainTables::Mivo_CInfoGroupClasses;

    CInfoGroupClasses() = default;
    CInfoGroupClasses(const CInfoGroupClasses&) = default;
    CInfoGroupClasses& operator=(const CInfoGroupClasses&) = default;

    std::string TableName() const override { return TABLE_NAME; }
    int GetUniqueKey() const override { return GroupClassesId; }
    void SetUniqueKey(const int& key) override { GroupClassesId = key; }
    bool IsEqual(const IDomain* other) const override;
    std::string DisplayName() const override { return GroupClassesName; }
    void FromAlert(void* alert) override;
    void ToAlert(void* alert) const override;

    // Same id, names equal in lower case, same members and equal links.
    bool operator==(const CInfoGroupClasses& other) const;
    bool operator!=(const CInfoGroupClasses& other) const { return !(*this == other); }

    int GroupClassesId = -1;
    std::string GroupClassesName;
    std::set<int> Members; // class ids
    Links GroupLinks;
};

} // namespace Mivo

namespace DomainForm
{
inline void WriteLinks(CAlert& alert, const Mivo::Links& links)
{
    links.ToAlert(alert);
}
inline void ReadLinks(CAlert& alert, Mivo::Links& links)
{
    links.FromAlert(alert);
}
} // namespace DomainForm
