// A trading calendar: a named list of dates with a type flag each. The
// calendar carries its pending edits with it (the dates to update, to
// insert and to delete), so that one request can carry a whole edit.
#pragma once

#include "Alert.h"
#include "DomainObject.h"
#include "DomainTables.h"

#include <string>
#include <vector>

namespace Mivo
{

class Date
{
public:
    // Today's local date, type false.
    Date();
    Date(int date, bool type) : m_date(date), m_type(type) {}

    // Today's local date, type false.
    void SetDefault();

    int GetDate() const { return m_date; }
    bool GetType() const { return m_type; }
    void SetDate(int date) { m_date = date; }
    void SetType(bool type) { m_type = type; }

    bool operator==(const Date& other) const { return m_date == other.m_date && m_type == other.m_type; }
    bool operator!=(const Date& other) const { return !(*this == other); }

private:
    int m_date;  // YYYYMMDD
    bool m_type; // the day's type flag (a settlement day when set)
};

using DateList = std::vector<Date>;

class CInfoCalendar : public DomainVisitorWrapper
{
public:
    static constexpr const char* TABLE_NAME = DomainTables::Mivo_CInfoCalendar;

    CInfoCalendar() = default;
    CInfoCalendar(const CInfoCalendar&) = default;
    CInfoCalendar& operator=(const CInfoCalendar&) = default;

    std::string TableName() const override { return TABLE_NAME; }
    int GetUniqueKey() const override { return CalendarId; }
    void SetUniqueKey(const int& key) override { CalendarId = key; }
    bool IsEqual(const IDomain* other) const override;
    std::string DisplayName() const override { return CalendarName; }
    void FromAlert(void* alert) override;
    void ToAlert(void* alert) const override;

    // Same id, names equal in lower case, the four lists equal date by date.
    bool operator==(const CInfoCalendar& other) const;
    bool operator!=(const CInfoCalendar& other) const { return !(*this == other); }

    int CalendarId = -1;
    std::string CalendarName;
    DateList Dates; // the saved dates, in order
    DateList DatesToUpdate;
    DateList DatesToInsert;
    DateList DatesToDelete;
};

} // namespace Mivo

namespace DomainForm
{
// A date list: the number of dates (int), then each date (int) and its type
// (bool), every field counted. The reader makes the list hold exactly the
// number of dates read, reading over the entries already there.
void WriteDateList(CAlert& alert, const Mivo::DateList& dates);
void ReadDateList(CAlert& alert, Mivo::DateList& dates);
} // namespace DomainForm
