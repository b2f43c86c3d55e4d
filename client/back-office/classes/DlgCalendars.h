// The edit panel of the trading calendars catalog: the calendar's name and
// its exception dates (Monday to Friday settle, Saturday and Sunday do not;
// each exception says otherwise for one date). The dates list has an add row
// under it (a date picker, a type choice and a plus button), a cross in every
// row, the Delete key and a context menu item to delete the selected dates,
// and a type choice in every row. Every list operation changes the working
// record's four date lists at once, so the base's change detection sees it;
// only the name is read back at the save.
//
// Rows carry the date's value (YYYYMMDD) as their datum, never a pointer into
// the record: entries move between the four lists (and the lists grow), yet a
// row stays bound to its date, as the dates of one calendar are unique across
// the stored, changed and added lists.
// Window thread only.
#pragma once

#include "classes/DlgCalendarsIds.h"

#include "kit/DlgEditBase.h"
#include "common/export/HelpStaticControl.h"
#include "kit/RowvaneControl.h"

#include "Domain/CInfoCalendar.h"

#include <string>
#include <vector>

// The date-list operations over a calendar's four lists, apart from any
// window so that they read on their own.
namespace korrin::calendars
{
enum class DateList
{
    None,
    Stored,
    Changed,
    Added,
    Deleted,
};

// Where a date of that value is: stored, changed or added (the deleted list
// is not searched); None when nowhere.
DateList FindDate(const Mivo::CInfoCalendar& calendar, int date);
// The date of that value in the stored, changed or added list; null when none.
const Mivo::Date* DateOf(const Mivo::CInfoCalendar& calendar, int date);
// Appends a copy to the added list; false (nothing changed) when a date of
// that value is stored, changed or added already.
bool AddDate(Mivo::CInfoCalendar& calendar, const Mivo::Date& date);
// An added date is dropped; a stored or changed one moves to the deleted
// list. False when no such date is shown.
bool DeleteDate(Mivo::CInfoCalendar& calendar, int date);
// A stored date first moves to the changed list (once); then its flag takes
// the value. Nothing when the flag is the same already. False when no such
// date is shown.
bool ChangeDateType(Mivo::CInfoCalendar& calendar, int date, bool type);

// DD.MM.YYYY of a YYYYMMDD value.
std::string DateText(int date);
int DateValue(const SYSTEMTIME& time);
// Today's local date as YYYYMMDD.
int Today();
} // namespace korrin::calendars

class CCatalogCalendars;

class CDlgCalendars : public TDlgEditBaseEx<Mivo::CInfoCalendar>, public DlgCalendarsIds
{
public:
    static constexpr int NAME_LIMIT = 32;

    static constexpr unsigned TEXT_NAME = 30051;
    static constexpr unsigned TEXT_DATES = 30052;
    static constexpr unsigned TEXT_DATE = 30053;
    static constexpr unsigned TEXT_TYPE = 30054;
    static constexpr unsigned TEXT_NON_SETTLEMENT = 30055;
    static constexpr unsigned TEXT_SETTLEMENT = 30056;
    static constexpr unsigned TEXT_HELP = 30107;
    static constexpr unsigned TEXT_IN_USE = 50293;
    static constexpr unsigned TEXT_DELETE = 40424;

    // The blink of a date that is already in the list.
    static constexpr int BLINK_INTERVAL_MS = 150;
    static constexpr int BLINK_TIMES = 3;

    CDlgCalendars(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo);
    ~CDlgCalendars() override;

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    void LoadTexts() override;
    void DataToControls() override;
    void ControlsToData() override;
    int CheckInputFields(int show) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record) override;
    int OnCancel() override;
    void UpdateData(int catalogType) override;

    // ---- the list's actions (the add button, the delete buttons, the
    // Delete key and the menu item, the row's type choice)
    // Adds the add row's date; false, with the mark and the blink of the
    // existing row, when that date is in the list already.
    bool AddNewDate();
    // The add row's plus: commits the add row's editors, adds, and empties
    // the editors when the date was taken.
    void OnAddButton();
    void DeleteSelectedDates();
    void ChangeDateType(int date, bool type);

    // What the add row holds (the picker's date and the choice).
    Mivo::Date& NewDate() { return m_newDate; }
    RowvaneControl& DatesList() { return m_dates; }
    HWND DatesWindow() const { return m_datesWindow; }
    CHelpStaticControl& HelpIcon() { return m_help; }

private:
    void InitDatesList();
    void FillDates();
    void InsertDateRow(LONG_PTR datum);
    CCatalogCalendars* CalendarsCatalog();
    bool IsNameInUse(const std::string& name);
    std::vector<CellEditorChoice> TypeChoices() const;

    static int CALLBACK CellText(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer, int size,
                                 tagROWVANE_NUMBER* number);
    static int CALLBACK CompareDates(LONG_PTR context, LONG_PTR first, LONG_PTR second, int count,
                                     const _SORTFIELD* fields);

    RowvaneControl m_dates;
    HWND m_datesWindow = nullptr;
    CHelpStaticControl m_help;
    Mivo::Date m_newDate;
};
