/*
 * Edits one calendar's name and its exception dates, keeping the list window and the working
 * record's date lists in step. The free functions at the top move a date between the stored,
 * changed, added and deleted lists, and the panel's add, delete and type actions go through them.
 * A row holds no text, only its date value, so CellText looks the date up in the record whenever
 * text is asked for. For that reason a date goes into the record before its row is inserted, and a
 * type change is followed by a row update. InitDatesList has to run before the list is filled,
 * because FillDates does nothing without the list window.
 */
#include "classes/DlgCalendars.h"

#include "classes/CatalogCalendars.h"
#include "classes/DeleteCross.h"
#include "classes/DlgFilterCalendars.h"
#include "classes/NameText.h"
#include "kit/Services.h"
#include "kit/Vocabulary.h"

#include "rowvane.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace korrin::calendars
{
namespace
{
// Only the date value is compared, not the type. This overload returns an iterator that erase and
// SetType can work through; the const one serves lookups.
Mivo::DateList::iterator FindIn(Mivo::DateList& list, int date)
{
    return std::find_if(list.begin(), list.end(), [date](const Mivo::Date& d) { return d.GetDate() == date; });
}
Mivo::DateList::const_iterator FindIn(const Mivo::DateList& list, int date)
{
    return std::find_if(list.begin(), list.end(), [date](const Mivo::Date& d) { return d.GetDate() == date; });
}
} // namespace

// A date stands in at most one of the three searched lists, since AddDate refuses a value found
// here and the other operations move entries instead of copying them. The search order therefore
// does not affect the answer.
DateList FindDate(const Mivo::CInfoCalendar& calendar, int date)
{
    if (FindIn(calendar.Dates, date) != calendar.Dates.end())
        return DateList::Stored;
    if (FindIn(calendar.DatesToUpdate, date) != calendar.DatesToUpdate.end())
        return DateList::Changed;
    if (FindIn(calendar.DatesToInsert, date) != calendar.DatesToInsert.end())
        return DateList::Added;
    return DateList::None;
}

// The pointer leads into one of the record's own lists, so use it at once and do not keep it over
// a call that adds, moves or deletes dates.
const Mivo::Date* DateOf(const Mivo::CInfoCalendar& calendar, int date)
{
    for (const Mivo::DateList* list : {&calendar.Dates, &calendar.DatesToUpdate, &calendar.DatesToInsert})
    {
        auto found = FindIn(*list, date);
        if (found != list->end())
            return &*found;
    }
    return nullptr;
}

bool AddDate(Mivo::CInfoCalendar& calendar, const Mivo::Date& date)
{
    // The same date with the other type is refused too. A date that is only in the deleted list
    // passes, so after deleting the stored 20240309 and adding it again the value is in both
    // DatesToDelete and DatesToInsert.
    if (FindDate(calendar, date.GetDate()) != DateList::None)
        return false;
    calendar.DatesToInsert.push_back(date);
    return true;
}

bool DeleteDate(Mivo::CInfoCalendar& calendar, int date)
{
    // The added list comes first because such an entry just disappears and leaves nothing in
    // DatesToDelete. If 20240309 was stored, deleted, added again and is now deleted once more,
    // only the added entry goes, and the earlier one in DatesToDelete stays as it was.
    auto added = FindIn(calendar.DatesToInsert, date);
    if (added != calendar.DatesToInsert.end())
    {
        calendar.DatesToInsert.erase(added);
        return true;
    }
    for (Mivo::DateList* list : {&calendar.Dates, &calendar.DatesToUpdate})
    {
        auto found = FindIn(*list, date);
        if (found != list->end())
        {
            // The copy has to be made before the erase, which ends the iterator. An entry from the
            // changed list goes over with its changed type.
            calendar.DatesToDelete.push_back(*found);
            list->erase(found);
            return true;
        }
    }
    return false;
}

bool ChangeDateType(Mivo::CInfoCalendar& calendar, int date, bool type)
{
    auto stored = FindIn(calendar.Dates, date);
    if (stored != calendar.Dates.end())
    {
        // An equal type counts as success but moves nothing, so choosing the present type again
        // does not make the record look changed.
        if (stored->GetType() == type)
            return true;
        // Copy, erase, then append: after the erase the iterator can no longer be read. The date
        // now lives in DatesToUpdate, so a later change finds it in the loop below and sets the
        // flag in place. Switching the type back does not return it to Dates.
        Mivo::Date moved = *stored;
        calendar.Dates.erase(stored);
        moved.SetType(type);
        calendar.DatesToUpdate.push_back(moved);
        return true;
    }
    for (Mivo::DateList* list : {&calendar.DatesToUpdate, &calendar.DatesToInsert})
    {
        auto found = FindIn(*list, date);
        if (found != list->end())
        {
            found->SetType(type);
            return true;
        }
    }
    return false;
}

std::string DateText(int date)
{
    char text[16];
    // For 20240309 the parts are 20240309 % 100 = 9, 202403 % 100 = 3 and 20240309 / 10000 = 2024,
    // which gives "09.03.2024". That is ten characters and the terminator, within the 16 bytes.
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", date % 100, (date / 100) % 100, date / 10000);
    return text;
}

int DateValue(const SYSTEMTIME& time)
{
    // 9 March 2024 gives 20240000 + 300 + 9 = 20240309. With the year in the highest digits,
    // comparing two values as numbers puts the dates in calendar order.
    return time.wYear * 10000 + time.wMonth * 100 + time.wDay;
}

int Today()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return DateValue(now);
}
} // namespace korrin::calendars

namespace
{
using korrin::edit::Text;

// Column 0 holds the row buttons, 1 nothing, 2 the date, 3 the type; the
// table's first element is the header the list set-up skips.
const _COLUMN_PARAM kDateColumns[] = {
    {0, 0, 0, 0},
    {0, 0, 30, 1},
    {1, 0, 20, 6},
    {2, CDlgCalendars::TEXT_DATE, 90, 6},
    {3, CDlgCalendars::TEXT_TYPE, 140, 6},
};
// The count is 5, as it includes the header element. The column constants below leave the header
// out: the date is element 3 of the table but column 2.
constexpr int kDateColumnCount = static_cast<int>(sizeof kDateColumns / sizeof kDateColumns[0]);
constexpr int kButtonColumn = 0;
constexpr int kDateColumn = 2;
constexpr int kTypeColumn = 3;
constexpr DWORD kCellStyle = 0x8000;
constexpr int kDeleteKey = VK_DELETE;

using korrin::LowerCase;
using korrin::classes::TrimmedName;
} // namespace

CDlgCalendars::CDlgCalendars(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo)
    : TDlgEditBaseEx<Mivo::CInfoCalendar>(catalog, request, IDD, globalInfo)
{
    // AddNewDate makes the same call after an accepted date, so the first add starts from the same
    // state as the later ones.
    m_newDate.SetDefault();
}

CDlgCalendars::~CDlgCalendars() = default;

int CDlgCalendars::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    // The base's set-up comes after the list's, so that a fill started from there finds
    // m_datesWindow already set.
    InitDatesList();
    const int result = TDlgEditBaseEx<Mivo::CInfoCalendar>::OnInitDialog(wparam, lparam);
    SendItemMessage(IDC_NAME, EM_LIMITTEXT, NAME_LIMIT, 0);

    // The help icon right of the dates label, the label as wide as its text.
    m_help.Setup(korrin::PluginModule(), ItemHandle(IDC_HELP_ICON), Text(TEXT_HELP));
    if (HWND label = ItemHandle(IDC_DATES_LABEL))
    {
        int width = 0;
        int height = 0;
        // The label is measured with its text in place and resized before the icon is put next to
        // it; the other way round the icon would be placed by the old width. SWP_NOMOVE makes the
        // two zero coordinates count for nothing.
        korrin::wnd::GetTextExtent(label, nullptr, korrin::edit::WindowText(label), width, height);
        SetWindowPos(label, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(label, nullptr, TRUE);
        m_help.PlaceNextTo(label);
    }
    SetMessageLabel(ItemHandle(korrin::edit::IDC_MESSAGE_LABEL));
    return result;
}

void CDlgCalendars::LoadTexts()
{
    SetItemText(IDC_NAME_LABEL, Text(TEXT_NAME));
    SetItemText(IDC_DATES_LABEL, Text(TEXT_DATES));
    TDlgEditBaseEx<Mivo::CInfoCalendar>::LoadTexts();
}

std::vector<CellEditorChoice> CDlgCalendars::TypeChoices() const
{
    // The values 0 and 1 stand for the date's type flag, false and true. The type editor's handler
    // tests for exactly these two, so a new entry would need handling there as well.
    return {{Text(TEXT_NON_SETTLEMENT), 0}, {Text(TEXT_SETTLEMENT), 1}};
}

void CDlgCalendars::InitDatesList()
{
    m_datesWindow = ItemHandle(IDC_DATES);
    if (!m_datesWindow)
        return;
    // The panel's address goes in as the callbacks' context, and CellText casts it back to reach
    // m_record. The callbacks are static and have no other way to the panel.
    if (!m_dates.Init(m_datesWindow, &CellText, kDateColumns, kDateColumnCount, &CompareDates, {-1}, &m_fonts, false,
                      reinterpret_cast<long>(this)))
        return;
    SetStyle(m_datesWindow, -1, -1, kCellStyle, kCellStyle);

    // The cross of every row and the plus of the add row.
    korrin::calendars::AddDeleteCross(m_dates, kButtonColumn, [this](LONG_PTR, int) { DeleteSelectedDates(); });

    // AddColumnEditor takes columns counted from 1, hence the + 1 here and below, while GetEditor
    // is given the plain constants counted from 0.
    if (CellEditor* add = m_dates.AddColumnEditor(kButtonColumn + 1, CellEditor::StaticKind, true))
    {
        add->SetBitmaps(LoadBitmapA(korrin::PluginModule(), MAKEINTRESOURCEA(BITMAP_ADD_HOVER)),
                        LoadBitmapA(korrin::PluginModule(), MAKEINTRESOURCEA(BITMAP_ADD)));
        add->SetClickHandler([this]() { OnAddButton(); });
    }

    // The date is chosen in the add row only: existing rows keep theirs.
    m_dates.AddColumnEditor(kDateColumn + 1, CellEditor::DateKind, true,
                            [this](LONG_PTR cellData, const CellValue& value)
                            {
                                // kNoCellData marks the add row. Any other value is the date that
                                // InsertDateRow attached to the cell of an existing row.
                                if (cellData != CellEditor::kNoCellData)
                                    return;
                                if (const auto* time = std::get_if<SYSTEMTIME>(&value))
                                    m_newDate.SetDate(korrin::calendars::DateValue(*time));
                            });
    if (CellEditor* date = m_dates.GetEditor(kDateColumn))
        date->SetRowTest([](LONG_PTR) { return false; });

    CellEditorChoices choices;
    choices.items = TypeChoices();
    m_dates.AddColumnEditor(
        kTypeColumn + 1, CellEditor::DropDownList, true,
        [this](LONG_PTR cellData, const CellValue& value)
        {
            const auto* choice = std::get_if<CellEditorChoice>(&value);
            if (!choice)
                return;
            // In the add row any value but 1 means non-settlement. In an existing row a value
            // other than 0 or 1 is ignored, so it cannot alter a date already in the record.
            if (cellData == CellEditor::kNoCellData)
                m_newDate.SetType(choice->value == 1);
            else if (choice->value == 0 || choice->value == 1)
                ChangeDateType(static_cast<int>(cellData), choice->value == 1);
        },
        choices);

    m_dates.AddMenuItem({true, static_cast<int>(TEXT_DELETE), [this](int, int) { DeleteSelectedDates(); }});
    m_dates.AddHotKey(kDeleteKey, [this]() { DeleteSelectedDates(); });
    m_dates.ShowEditorPanel();
    DelLines(m_datesWindow, m_dates.GetHeaderRow(), -1);
    m_dates.SetColumnChoices(kTypeColumn + 1, TypeChoices());
    if (CellEditor* type = m_dates.GetEditor(kTypeColumn))
        type->Clear();
}

void CDlgCalendars::FillDates()
{
    if (!m_datesWindow)
        return;
    // The old rows go first, as a repeated fill would otherwise insert the same dates a second
    // time.
    DelLines(m_datesWindow, m_dates.GetHeaderRow(), -1);
    for (const Mivo::Date& date : m_record.Dates)
        InsertDateRow(date.GetDate());
}

// The record must already hold the date, or CellText finds nothing and the row stays blank.
void CDlgCalendars::InsertDateRow(LONG_PTR datum)
{
    m_dates.InsertRow(datum);
    // The row's cells hand the date to their actions and editors.
    SetPropertyWithData(m_datesWindow, datum, kButtonColumn, ROWVANE_P_DATA, datum);
    SetPropertyWithData(m_datesWindow, datum, kTypeColumn, ROWVANE_P_DATA, datum);
    // The cross shows before the mouse ever comes over it.
    SetPropertyWithData(m_datesWindow, datum, kButtonColumn, ROWVANE_P_IMAGE,
                        reinterpret_cast<LONG_PTR>(m_dates.ImageBitmap(BITMAP_DELETE)));
}

void CDlgCalendars::DataToControls()
{
    if (!m_record.IsPermanent())
        ClearInvalidFields();
    SetItemText(IDC_NAME, m_record.CalendarName);
    FillDates();
}

void CDlgCalendars::ControlsToData()
{
    // The name is trimmed in the same way as for the check in CheckInputFields, so the text that
    // is saved is the text that was compared.
    m_record.CalendarName = TrimmedName(ItemText(IDC_NAME));
}

bool CDlgCalendars::AddNewDate()
{
    // One call both tests and adds. When it refuses, the new date's value is also the datum of the
    // row already showing that date, which is how the row is found for the blink.
    if (!korrin::calendars::AddDate(m_record, m_newDate))
    {
        AddInvalidField(m_datesWindow, m_datesWindow, Text(TEXT_IN_USE));
        ShowFirstMessage();
        if (m_datesWindow)
        {
            const LONG_PTR datum = m_newDate.GetDate();
            // Scrolling comes before the blink, which would go unseen on a row outside the visible
            // part.
            ScrollInWithData(m_datesWindow, datum);
            BlinkWithData(m_datesWindow, datum, m_invalidColour, m_messageColour, BLINK_INTERVAL_MS, BLINK_TIMES);
        }
        return false;
    }
    if (m_datesWindow)
    {
        const LONG_PTR datum = m_newDate.GetDate();
        InsertDateRow(datum);
        SetSelectionWithData(m_datesWindow, datum, FALSE);
        SetFocus(m_datesWindow);
    }
    // The reset waits until the row is inserted, because the datum is read from m_newDate. The
    // refusing branch returns earlier and keeps the entered values.
    m_newDate.SetDefault();
    return true;
}

void CDlgCalendars::OnAddButton()
{
    // The add row's editors first give their values to the new date; only
    // an accepted date empties them, a refused one stays to be corrected.
    for (int column : {kDateColumn, kTypeColumn})
        if (CellEditor* editor = m_dates.GetEditor(column))
            if (HWND window = editor->PersistentWindow())
                editor->OnEndEdit(window, true);
    if (!AddNewDate())
        return;
    for (int column : {kDateColumn, kTypeColumn})
        if (CellEditor* editor = m_dates.GetEditor(column))
            editor->Clear();
}

void CDlgCalendars::DeleteSelectedDates()
{
    if (!m_datesWindow)
        return;
    // The first call, without a buffer, only asks for the number of selected rows; the second
    // fills a vector of exactly that size.
    const int count = GetSelectedItems(m_datesWindow, nullptr, 0);
    if (count <= 0)
        return;
    std::vector<int> rows(static_cast<std::size_t>(count));
    GetSelectedItems(m_datesWindow, rows.data(), count);
    // The data first: deleting rows renumbers those after them.
    std::vector<LONG_PTR> dates;
    for (int row : rows)
    {
        const LONG_PTR datum = GetUserDataByCurrentRow(m_datesWindow, row);
        if (datum != ROWVANE_NO_DATA)
            dates.push_back(datum);
    }
    for (LONG_PTR datum : dates)
    {
        DelLineWithData(m_datesWindow, datum);
        korrin::calendars::DeleteDate(m_record, static_cast<int>(datum));
    }
}

void CDlgCalendars::ChangeDateType(int date, bool type)
{
    // The qualified name is needed: inside the class the plain name finds this method, which takes
    // no record.
    korrin::calendars::ChangeDateType(m_record, date, type);
    if (m_datesWindow)
        UpdateLineWithData(m_datesWindow, date);
}

CCatalogCalendars* CDlgCalendars::CalendarsCatalog()
{
    // The panel may have been opened on another catalog, in which case the cast gives null and the
    // shared calendars catalog is taken instead.
    CCatalogCalendars* calendars = dynamic_cast<CCatalogCalendars*>(m_catalog);
    if (calendars == nullptr)
        if (korrin::Services* plugin = korrin::TheServices())
            calendars = dynamic_cast<CCatalogCalendars*>(plugin->SharedCatalog(CCatalogCalendars::TABLE_NAME));
    if (calendars != nullptr && !calendars->IsDataLoaded())
    {
        // A failed query leaves the calendars loaded so far to compare with.
        HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        calendars->Requery(calendars->GetObjectsMap());
        SetCursor(previous);
    }
    return calendars;
}

bool CDlgCalendars::IsNameInUse(const std::string& name)
{
    CCatalogCalendars* calendars = CalendarsCatalog();
    // Without a catalog there is nothing to compare with, and the name counts as free.
    if (calendars == nullptr)
        return false;
    // Both sides are put in lower case, so names that differ only in case clash. The record's own
    // key goes along to tell it from the other calendars.
    const std::string wanted = LowerCase(name);
    return korrin::TakenByAnother(calendars->GetObjectsMap(), m_record.GetUniqueKey(),
                                  [&wanted](const Mivo::CInfoCalendar& calendar)
                                  { return LowerCase(TrimmedName(calendar.CalendarName)) == wanted; });
}

int CDlgCalendars::CheckInputFields(int show)
{
    ClearInvalidFields();
    // An empty name ends the check here, before the name search, which may have to query the whole
    // catalog first.
    if (RequireText(IDC_NAME, IDC_NAME, true))
    {
        ShowFirstMessage();
        return 0;
    }
    if (IsNameInUse(TrimmedName(ItemText(IDC_NAME))))
        MarkInvalid(IDC_NAME, IDC_NAME, TEXT_IN_USE);
    if (ShowFirstMessage())
        return 0;
    return CDlgCatalog::CheckInputFields(show);
}

int CDlgCalendars::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (id == static_cast<unsigned>(IDC_NAME) && code == EN_CHANGE)
        RemoveInvalidField(ItemHandle(IDC_NAME));
    return TDlgEditBaseEx<Mivo::CInfoCalendar>::OnCommand(id, control, code);
}

int CDlgCalendars::OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record)
{
    const auto* notice = reinterpret_cast<const ROWVANE_NOTIFY*>(record);
    if (notice != nullptr && m_datesWindow != nullptr && RowvaneNotifyList(notice) == m_datesWindow)
    {
        // There is no return here: the selection change still goes on to m_dates below, while a
        // refill is answered in full and ends the handling.
        if (code == ROWVANE_N_SELCHANGE)
            RemoveInvalidField(m_datesWindow);
        if (code == ROWVANE_N_REFILL)
        {
            FillDates();
            return 1;
        }
        if (m_dates.OnNotify(notice))
            return 1;
    }
    return TDlgEditBaseEx<Mivo::CInfoCalendar>::OnRowvaneNotify(dialog, code, record);
}

int CDlgCalendars::OnCancel()
{
    ClearInvalidFields();
    return TDlgEditBaseEx<Mivo::CInfoCalendar>::OnCancel();
}

void CDlgCalendars::UpdateData(int catalogType)
{
    // These are the class and class group catalog types that the filter panel follows. The filter
    // belongs to the catalog window, so the change is handed on to it from here.
    if (catalogType != 1 && catalogType != 70)
        return;
    if (m_catalog == nullptr)
        return;
    if (auto* filters = dynamic_cast<CDlgFilterCalendars*>(m_catalog->GetDlgFilters()))
        filters->UpdateData(catalogType);
}

int CALLBACK CDlgCalendars::CellText(LONG_PTR context, int, LONG_PTR datum, int column, char* buffer, int size,
                                     tagROWVANE_NUMBER*)
{
    auto* panel = reinterpret_cast<CDlgCalendars*>(context);
    if (panel == nullptr || buffer == nullptr || size <= 0)
        return 0;
    // The buffer is emptied first, so a datum without a date shows as blank instead of as old
    // buffer contents.
    buffer[0] = '\0';
    const Mivo::Date* date = korrin::calendars::DateOf(panel->m_record, static_cast<int>(datum));
    if (date == nullptr)
        return 1;
    // The list counts the columns it hands this callback from 1, as it
    // counts them for its editors.
    std::string text;
    // The date arrives as column 3 and the type as column 4; the other columns keep an empty text.
    // A text longer than the buffer is cut and still terminated.
    if (column == kDateColumn + 1)
        text = korrin::calendars::DateText(date->GetDate());
    else if (column == kTypeColumn + 1)
        text = Text(date->GetType() ? TEXT_SETTLEMENT : TEXT_NON_SETTLEMENT);
    std::snprintf(buffer, static_cast<std::size_t>(size), "%s", text.c_str());
    return 1;
}

int CALLBACK CDlgCalendars::CompareDates(LONG_PTR, LONG_PTR first, LONG_PTR second, int, const _SORTFIELD*)
{
    // A row without a date sorts first.
    if (first == ROWVANE_NO_DATA || second == ROWVANE_NO_DATA)
        return first == second ? 0 : (first == ROWVANE_NO_DATA ? -1 : 1);
    // The difference of two eight-digit values fits an int. 20240131 against 20240201 gives -70,
    // so the January date comes first; only the sign matters, not the number of days.
    return static_cast<int>(first - second);
}
