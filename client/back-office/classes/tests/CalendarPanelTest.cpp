// The calendar panel and the link dialog on the window model: the four date
// lists as the list's actions move dates between them, the name check, the
// refused repeat of a date, the code lists' parse and the link dialog's
// refusals.
#include "tests/CatalogPanelSupport.h"
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/KorrinTestSupport.h"

#include "classes/CatalogCalendars.h"
#include "classes/DlgCalendarLinks.h"
#include "classes/DlgCalendars.h"
#include "classes/DlgLink.h"
#include "plugin/PluginMivo.h"

#include "rowvane/ListView.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace korrin_test;
namespace cal = korrin::calendars;

namespace
{
// Only the stored dates are filled. The insert, update and delete lists start empty, so each test
// sees just the moves it causes.
Mivo::CInfoCalendar Calendar(int id, const std::string& name, Mivo::DateList dates = {})
{
    Mivo::CInfoCalendar calendar;
    calendar.CalendarId = id;
    calendar.CalendarName = name;
    calendar.Dates = std::move(dates);
    return calendar;
}

// Keeps the order and drops the type flags, so a comparison checks which dates a list holds and in
// what order, but not their flags.
std::vector<int> Values(const Mivo::DateList& list)
{
    std::vector<int> out;
    for (const Mivo::Date& d : list)
        out.push_back(d.GetDate());
    return out;
}
} // namespace

// ------------------------------------------------------------ the four lists

TEST(CalendarPanelDates, AddedDatesAreUniqueAcrossTheShownLists)
{
    // Each refused date below comes with the flag opposite to the one it already has, which shows
    // that a date is unique by its day alone.
    Mivo::CInfoCalendar c = Calendar(5, "C1", {{20240101, false}});
    EXPECT_FALSE(cal::AddDate(c, {20240101, true})) << "a stored date";
    EXPECT_TRUE(cal::AddDate(c, {20240102, true}));
    EXPECT_FALSE(cal::AddDate(c, {20240102, false})) << "an added date";
    EXPECT_EQ(Values(c.DatesToInsert), std::vector<int>{20240102});
    // The change moves the date from Dates to DatesToUpdate, and AddDate has to find it there as
    // well.
    EXPECT_TRUE(cal::ChangeDateType(c, 20240101, true));
    EXPECT_FALSE(cal::AddDate(c, {20240101, false})) << "a changed date";
}

TEST(CalendarPanelDates, DeletingAnAddedDateLeavesNoTrace)
{
    // A date that was only added is unknown to the server, so deleting it must not leave an entry
    // in DatesToDelete.
    Mivo::CInfoCalendar c = Calendar(5, "C1");
    ASSERT_TRUE(cal::AddDate(c, {20240105, false}));
    EXPECT_TRUE(cal::DeleteDate(c, 20240105));
    EXPECT_TRUE(c.DatesToInsert.empty());
    EXPECT_TRUE(c.DatesToDelete.empty());
    EXPECT_FALSE(cal::DeleteDate(c, 20240105)) << "nothing left to delete";
}

TEST(CalendarPanelDates, ADeletedStoredDateComesBackAsAdded)
{
    Mivo::CInfoCalendar c = Calendar(5, "C1", {{20240101, false}, {20240102, true}});
    // This moves the second date to DatesToUpdate, so the two deletions below take their dates
    // from different lists and both must end in DatesToDelete.
    ASSERT_TRUE(cal::ChangeDateType(c, 20240102, false));
    EXPECT_TRUE(cal::DeleteDate(c, 20240101));
    EXPECT_TRUE(cal::DeleteDate(c, 20240102)) << "a changed date";
    EXPECT_TRUE(c.Dates.empty());
    EXPECT_TRUE(c.DatesToUpdate.empty());
    EXPECT_EQ(Values(c.DatesToDelete), (std::vector<int>{20240101, 20240102}));
    // The date returns as a new one in DatesToInsert, with the flag given now and not the one it
    // was stored with.
    EXPECT_TRUE(cal::AddDate(c, {20240101, true})) << "the deleted list is not searched";
    EXPECT_EQ(Values(c.DatesToInsert), std::vector<int>{20240101});
}

TEST(CalendarPanelDates, RetypingAStoredDateAndBackLeavesItChangedWithItsFirstFlag)
{
    Mivo::CInfoCalendar c = Calendar(5, "C1", {{20240101, false}});
    // Asking for the flag the date already has counts as success but must not mark it as changed.
    EXPECT_TRUE(cal::ChangeDateType(c, 20240101, false));
    EXPECT_EQ(Values(c.Dates), std::vector<int>{20240101}) << "the same flag moves nothing";
    ASSERT_TRUE(cal::ChangeDateType(c, 20240101, true));
    // The second change finds the date in DatesToUpdate and sets the flag there. It does not go
    // back to Dates, although its flag equals the stored one again.
    ASSERT_TRUE(cal::ChangeDateType(c, 20240101, false));
    EXPECT_TRUE(c.Dates.empty());
    ASSERT_EQ(c.DatesToUpdate.size(), 1u) << "moved once";
    EXPECT_FALSE(c.DatesToUpdate[0].GetType());
}

TEST(CalendarPanelDates, DateText)
{
    // The number is read as year, month, day: 20240102 splits into 2024, 01 and 02, and day and
    // month keep their leading zeros.
    EXPECT_EQ(cal::DateText(20240102), "02.01.2024");
    EXPECT_EQ(cal::DateText(19991231), "31.12.1999");
}

// ------------------------------------------------------------ code lists

TEST(CalendarPanelCodes, ParseTable)
{
    // The count covers every non-empty part, also those after a failure, while size covers the
    // codes taken before it. "x,A,B, a ,a" has five parts, fails at the fourth and keeps three.
    struct Case
    {
        const char* text;
        int count;
        cal::CodeListParse::Failure failure;
        const char* failing;
        std::size_t offset; // of the selected failing part
        std::size_t size;   // codes kept
    };
    using F = cal::CodeListParse::Failure;
    // Without a failing part there is nothing to select, and the offset is npos.
    const std::size_t none = std::string::npos;
    // Only commas separate: " AB | CD ,, EF " gives "AB | CD" and "EF", and the empty part between
    // the two commas is not counted. Repeats are found without regard to case, and 12 characters
    // are the longest code allowed.
    const Case cases[] = {
        {"", 0, F::None, "", none, 0},
        {" AB | CD ,, EF ", 2, F::None, "", none, 2},
        {"A, a", 2, F::Repeat, "a", 3, 1},
        {"x,A,B, a ,a", 5, F::Repeat, "a", 7, 3},
        {"ABCDEFGHIJKL", 1, F::None, "", none, 1},
        {"Q, ABCDEFGHIJKLM", 2, F::TooLong, "ABCDEFGHIJKLM", 3, 1},
    };
    for (const Case& c : cases)
    {
        Mivo::SecColl codes(Mivo::SecurityCodes);
        // An old code is put in first; if the parse did not empty the set, each expected size
        // would be exceeded by one.
        codes.Codes.insert(MA::CIBasicString<char>("OLD"));
        const cal::CodeListParse parse = cal::ParseCodeList(c.text, codes);
        EXPECT_EQ(parse.count, c.count) << c.text;
        EXPECT_EQ(parse.failure, c.failure) << c.text;
        EXPECT_EQ(parse.failingPart, c.failing) << c.text;
        // The offset counts in the text as typed, blanks included: in "A, a" the repeated "a"
        // stands at 3, after the comma and the blank.
        EXPECT_EQ(cal::FailingPartOffset(c.text, parse), c.offset) << c.text;
        EXPECT_EQ(codes.Codes.size(), c.size) << c.text << ": the set is emptied first";
    }
}

// ------------------------------------------------------------ the panels on the model

namespace
{
// Lets a test fill the catalog's map by hand and mark it as loaded, so that no server is needed.
class Calendars : public CCatalogCalendars
{
public:
    explicit Calendars(CGlobalInfo* info) : CCatalogCalendars(info, false) {}
    // Keyed by the calendar's identifier like the loaded entries; putting the same identifier
    // again replaces the entry.
    void Put(const Mivo::CInfoCalendar& calendar) { GetObjectsMap()[calendar.CalendarId] = calendar; }
    void Loaded() { SetDataLoaded(true); }
};

class CalendarPanelModel : public KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        m_host = template_test::CreateHost(800);
        m_plugin = std::make_unique<TestMivo>();
        m_plugin->StartOffline();
        m_catalog = std::make_unique<Calendars>(m_plugin->GetPluginGlobalInfo());
        // The tests rely on exactly these two: "C1" is the name the name check collides with, and
        // SelectCalendar expects two entries.
        m_catalog->Put(Calendar(1, "C1"));
        m_catalog->Put(Calendar(2, "Other"));
        m_catalog->Loaded();
        // The shared calendars catalog the link panels name calendars from.
        m_plugin->AddCatalog(m_catalog.get());
        SetThePlugin(m_plugin.get());
    }
    void TearDown() override
    {
        // The dialogs go first, since they hold plain pointers to the catalog, and the link dialog
        // goes before the links dialog it was given. The catalog then leaves the plug-in before it
        // is freed, and the plug-in goes last of the three.
        m_panel.reset();
        m_link.reset();
        m_links.reset();
        DestroyWindow(m_host);
        SetThePlugin(nullptr);
        m_plugin->RemoveCatalog(m_catalog.get());
        m_catalog.reset();
        m_plugin.reset();
        MA_Destroy();
        KorrinModelTest::TearDown();
    }

    CDlgCalendars& Panel()
    {
        // Covers both the making of the panel and the creation of its window, and ends when the
        // function returns.
        korrin::wnd::ResourceHandleScope scope;
        m_panel = std::make_unique<CDlgCalendars>(m_catalog.get(), nullptr, m_plugin->GetPluginGlobalInfo());
        EXPECT_NE(m_panel->CreateDlg(m_host, SW_SHOW), nullptr);
        return *m_panel;
    }
    // The calendar list holds the catalog's calendars with their ids.
    void SelectCalendar(int id)
    {
        HWND combo = m_link->GetDlgItem(CDlgLink::IDC_CALENDAR);
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on and
        // fails at its own checks.
        ASSERT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 2);
        // The entry is found by the identifier stored with it, so the choice does not depend on
        // the order of the names.
        for (int i = 0; i < 2; ++i)
            if (SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == id)
                SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
        ASSERT_GE(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
    }
    std::string Label(CDlg& dialog) { return korrin::edit::WindowText(dialog.GetDlgItem(3928)); }

    HWND m_host = nullptr;
    std::unique_ptr<TestMivo> m_plugin;
    std::unique_ptr<Calendars> m_catalog;
    std::unique_ptr<CDlgCalendars> m_panel;
    std::unique_ptr<CDlgLink> m_link;
    std::unique_ptr<CDlgCalendarLinks> m_links;
};
} // namespace

TEST_F(CalendarPanelModel, ARepeatedDateIsRefusedWithTheMarkAndKeptInTheAddRow)
{
    CDlgCalendars& panel = Panel();
    // The identifier -1 marks a calendar that is not stored yet.
    const Mivo::CInfoCalendar fresh = Calendar(-1, "");
    panel.FillFieldsByInfo(&fresh);
    panel.NewDate() = Mivo::Date(20240101, false);
    ASSERT_TRUE(panel.AddNewDate());
    // GetNRows counts the header too, and GetHeaderRow is the index of the first data row, so the
    // difference is the number of dates shown.
    EXPECT_EQ(GetNRows(panel.DatesWindow()) - panel.DatesList().GetHeaderRow(), 1);
    // Each row carries its date as its datum, so the row is found by the date and not by its
    // place. The new row must also be the selected one.
    EXPECT_EQ(GetSelection(panel.DatesWindow()), GetCurrentIndex(panel.DatesWindow(), 20240101));
    EXPECT_EQ(panel.NewDate().GetDate(), cal::Today()) << "the add row starts again from today";

    // The same day with the other flag, which is still a repeat.
    panel.NewDate() = Mivo::Date(20240101, true);
    EXPECT_FALSE(panel.AddNewDate());
    EXPECT_EQ(Label(panel), "This value is already in use.");
    ASSERT_EQ(panel.Marks().size(), 1u);
    // The mark belongs on the list that already holds the date, not on the add row.
    EXPECT_EQ(panel.Marks()[0]->Control(), panel.DatesWindow());
    EXPECT_EQ(panel.NewDate().GetDate(), 20240101) << "the add row keeps its values";
    EXPECT_EQ(panel.WorkingRecord().DatesToInsert.size(), 1u);

    // The existing row blinks three times, 150 ms on and 150 ms off, in the
    // invalid colour, then shows its own colour again.
    HWND list = panel.DatesWindow();
    // The row is looked up anew at each sample, and the background of its column 2 tells whether
    // the blink is on.
    auto blinkOn = [list]()
    {
        const int row = GetCurrentIndex(list, 20240101);
        return rowvane::ListReader(list).Look(row, 2).back == korrin::edit::INVALID_COLOUR;
    };
    // The first sample is taken before the clock moves. With one at each following tick there are
    // eight: on at 0, 300 and 600 ms, off at 150, 450 and 750 ms, and still off at 900 and 1050
    // ms.
    std::vector<bool> phases{blinkOn()};
    for (int tick = 0; tick < 7; ++tick)
    {
        // Moves the test clock by one blink interval, so the timer runs without any real waiting.
        win32ui::testing::AdvanceClock(CDlgCalendars::BLINK_INTERVAL_MS);
        phases.push_back(blinkOn());
    }
    EXPECT_EQ(phases, (std::vector<bool>{true, false, true, false, true, false, false, false}));
}

TEST_F(CalendarPanelModel, EachDateRowShowsItsTextsUnderTheirCaptions)
{
    CDlgCalendars& panel = Panel();
    const Mivo::CInfoCalendar fresh = Calendar(-1, "");
    panel.FillFieldsByInfo(&fresh);
    // The flag true must show as the settlement text in the type column.
    panel.NewDate() = Mivo::Date(20240105, true);
    ASSERT_TRUE(panel.AddNewDate());
    HWND list = panel.DatesWindow();
    const int row = GetCurrentIndex(list, 20240105);
    // Makes sure that a real data row was found before its cells are read.
    ASSERT_GE(row, panel.DatesList().GetHeaderRow());
    // Keyed by caption, so the check ties each text to its heading and does not depend on the
    // order of the columns.
    std::map<std::string, std::string> underCaption;
    for (int column = 0; column < GetNColumns(list); ++column)
    {
        char caption[128] = {};
        char cell[256] = {};
        GetCellText(list, 0, column, caption, sizeof caption);
        GetCellText(list, row, column, cell, sizeof cell);
        underCaption[caption] = cell;
    }
    EXPECT_EQ(underCaption[korrin::Text(CDlgCalendars::TEXT_DATE)], cal::DateText(20240105));
    EXPECT_EQ(underCaption[korrin::Text(CDlgCalendars::TEXT_TYPE)],
              korrin::Text(CDlgCalendars::TEXT_SETTLEMENT));
    // The picture must be there although no mouse message was sent to the list.
    EXPECT_NE(rowvane::ListReader(list).Look(row, 0).image, nullptr) << "the cross shows before any hover";
}

TEST_F(CalendarPanelModel, DeletingSelectedRowsMovesTheirDates)
{
    CDlgCalendars& panel = Panel();
    // Two stored dates and one added below give the three rows, so one run covers deletion from
    // the stored and from the added dates.
    const Mivo::CInfoCalendar stored = Calendar(1, "C1", {{20240101, false}, {20240102, true}});
    panel.FillFieldsByInfo(&stored);
    panel.NewDate() = Mivo::Date(20240110, false);
    ASSERT_TRUE(panel.AddNewDate());
    HWND list = panel.DatesWindow();
    EXPECT_EQ(GetNRows(list) - panel.DatesList().GetHeaderRow(), 3);

    // The rows are selected by their date. The stored 20240101 must move to DatesToDelete, while
    // the only added 20240110 must vanish without an entry there.
    ASSERT_TRUE(SetSelectionWithData(list, 20240101, TRUE));
    panel.DeleteSelectedDates();
    ASSERT_TRUE(SetSelectionWithData(list, 20240110, TRUE));
    panel.DeleteSelectedDates();
    EXPECT_EQ(Values(panel.WorkingRecord().Dates), std::vector<int>{20240102});
    EXPECT_EQ(Values(panel.WorkingRecord().DatesToDelete), std::vector<int>{20240101});
    EXPECT_TRUE(panel.WorkingRecord().DatesToInsert.empty());
    EXPECT_FALSE(HasLineWithData(list, 20240101));
    EXPECT_FALSE(HasLineWithData(list, 20240110));

    // The date moves from Dates to DatesToUpdate. The row can still be found because its datum is
    // the date's number, which the move does not change.
    panel.ChangeDateType(20240102, false);
    EXPECT_EQ(Values(panel.WorkingRecord().DatesToUpdate), std::vector<int>{20240102});
    EXPECT_TRUE(HasLineWithData(list, 20240102)) << "the row stays bound to its moved date";
}

TEST_F(CalendarPanelModel, TheNameCheck)
{
    struct Case
    {
        int key;
        const char* name;
        const char* message; // empty: passes
    };
    // Blanks alone count as no name, and names are compared trimmed and without regard to case, so
    // "c1" and " C1 " both hit the stored "C1". With key 1 the same name passes, because the
    // calendar found is the one being edited.
    const Case cases[] = {
        {-1, "   ", "Please complete all required fields."},
        {-1, "c1", "This value is already in use."},
        {-1, " C1 ", "This value is already in use."},
        {1, "c1", ""},
        {-1, "C2", ""},
    };
    // One panel serves all the cases, so the rows that pass also prove that the message of the
    // refused row before them is cleared.
    CDlgCalendars& panel = Panel();
    for (const Case& c : cases)
    {
        // The record is shown first and the name typed afterwards, since filling the fields would
        // overwrite the typed text.
        const Mivo::CInfoCalendar shown = Calendar(c.key, "");
        panel.FillFieldsByInfo(&shown);
        SetWindowTextA(panel.GetDlgItem(CDlgCalendars::IDC_NAME), c.name);
        const bool expectPass = std::string(c.message).empty();
        EXPECT_EQ(panel.CheckInputFields(1) != 0, expectPass) << c.name;
        EXPECT_EQ(Label(panel), c.message) << c.name;
    }
}

TEST_F(CalendarPanelModel, TheLinkDialogsRefusals)
{
    Mivo::Links links;
    Mivo::Link other;
    // The one link already in the list. The last case repeats its calendar and currency to be
    // refused as a duplicate.
    other.CalendarId = 2;
    other.CurrencyCode = "USD";
    links.Saved.push_back(other);
    // This dialog gets no window here; it only gives the link dialog the links to check against.
    m_links = std::make_unique<CDlgCalendarLinks>(m_catalog.get(), m_plugin->GetPluginGlobalInfo(), &links);

    struct Case
    {
        const char* name;
        const char* priority;
        const char* currency;
        const char* codes;
        const char* message; // empty: passes
        // Where the failing code's selection must start, or -1 when the selection is not looked
        // at.
        int selectedFrom = -1;
    };
    // The last row types " usd " with priority 7, while the stored link has "USD" and was given no
    // priority. It is still refused, so blanks, case and priority do not make a link different. An
    // empty priority passes and is read as 0.
    const Case cases[] = {
        {"priority 101", "101", "", "", "The parameter value must be between 0 and 100."},
        {"13 characters", "5", "", "ABCDEFGHIJKLM",
         "Current selection is longer than the maximum allowed value (12 characters)."},
        {"12 characters", "5", "", "ABCDEFGHIJKL", ""},
        {"a repeat", "5", "", "A, a", "Current selection is already in the list.", 3},
        {"an empty priority", "", "EUR", "", ""},
        {"an equal link", "7", " usd ", "",
         "A binding with the same parameters already exists for the calendar Other."},
    };
    for (const Case& c : cases)
    {
        korrin::wnd::ResourceHandleScope scope;
        // A link not taken from the list, so none of the listed links is spared by the duplicate
        // check.
        const Mivo::Link fresh;
        m_link = std::make_unique<CDlgLink>(m_catalog.get(), m_plugin->GetPluginGlobalInfo(), m_links.get(), fresh);
        ASSERT_NE(m_link->CreateDlg(m_host, SW_SHOW), nullptr);
        // Every case uses calendar 2, the calendar of the stored link, so that only the typed
        // fields decide whether the link is a duplicate.
        SelectCalendar(2);
        SetWindowTextA(m_link->GetDlgItem(CDlgLink::IDC_PRIORITY), c.priority);
        SetWindowTextA(m_link->GetDlgItem(CDlgLink::IDC_CURRENCY), c.currency);
        SetWindowTextA(m_link->GetDlgItem(CDlgLink::IDC_CODES), c.codes);
        const bool expectPass = std::string(c.message).empty();
        EXPECT_EQ(m_link->CheckLink(), expectPass) << c.name;
        EXPECT_EQ(Label(*m_link), c.message) << c.name;
        if (c.selectedFrom >= 0)
        {
            // EM_GETSEL gives the end just past the last selected character: for "A, a" the
            // selection runs from 3 to 4 and holds the one letter.
            DWORD start = 0;
            DWORD end = 0;
            SendMessageA(m_link->GetDlgItem(CDlgLink::IDC_CODES), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                         reinterpret_cast<LPARAM>(&end));
            EXPECT_EQ(start, static_cast<DWORD>(c.selectedFrom)) << c.name;
            EXPECT_EQ(end, static_cast<DWORD>(c.selectedFrom + 1)) << c.name;
        }
        if (expectPass)
        {
            // Only two cases pass, one with priority 5 and one with an empty field, so the
            // expected value is 5 or 0.
            EXPECT_EQ(m_link->GetLink().LinkPriority, std::string(c.priority).empty() ? 0 : 5) << c.name;
        }
        // The window is destroyed while its dialog object still exists, and the next case starts
        // with a new dialog.
        m_link->DestroyWindow();
        m_link.reset();
    }
}

TEST_F(CalendarPanelModel, AnUnchangedEditPassesTheDuplicateCheck)
{
    Mivo::Links links;
    Mivo::Link stored;
    // Calendar 2 without a currency or codes; the dialog opens on this same link and changes
    // nothing.
    stored.CalendarId = 2;
    links.Saved.push_back(stored);
    m_links = std::make_unique<CDlgCalendarLinks>(m_catalog.get(), m_plugin->GetPluginGlobalInfo(), &links);
    korrin::wnd::ResourceHandleScope scope;
    // The dialog is given the link that the list itself holds. The duplicate check has to leave
    // that one out, or every edit saved without a change would be refused as a repeat of itself.
    m_link =
        std::make_unique<CDlgLink>(m_catalog.get(), m_plugin->GetPluginGlobalInfo(), m_links.get(), links.Saved[0]);
    ASSERT_NE(m_link->CreateDlg(m_host, SW_SHOW), nullptr);
    HWND combo = m_link->GetDlgItem(CDlgLink::IDC_CALENDAR);
    // The names stand as "C1", "Other", so calendar 2 is at index 1.
    ASSERT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1) << "the link's calendar is selected";
    EXPECT_TRUE(m_link->CheckLink()) << Label(*m_link);
    m_link->DestroyWindow();
}

TEST_F(CalendarPanelModel, AStoredLinkEditedTwiceMovesOnceAndDeletingAsks)
{
    Mivo::Links links;
    Mivo::Link stored;
    // The identifier stands for a link the server already knows; it must survive both edits and
    // the deletion.
    stored.LinkId = 40;
    stored.CalendarId = 2;
    stored.LinkPriority = 5;
    links.Saved.push_back(stored);
    {
        // The scope ends with this block, once the window is made. Each edit opens a scope of its
        // own for its dialog.
        korrin::wnd::ResourceHandleScope scope;
        m_links = std::make_unique<CDlgCalendarLinks>(m_catalog.get(), m_plugin->GetPluginGlobalInfo(), &links);
        ASSERT_NE(m_links->CreateDlg(m_host, SW_SHOW), nullptr);
    }
    HWND list = m_links->ListWindow();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(GetNRows(list) - m_links->List().GetHeaderRow(), 1);

    // Each edit types another currency and presses OK in the real dialog.
    auto editTo = [&](const char* currency)
    {
        // EditSelectedLink works on the selected row, so the selection is set again before each
        // edit instead of relying on what the last one left.
        ASSERT_TRUE(SetSelection(list, m_links->List().GetHeaderRow(), TRUE));
        // The first function blocks in the modal dialog, and the step given after it acts on that
        // dialog from inside its message loop.
        win32ui::testing::RunModal(
            [&]()
            {
                korrin::wnd::ResourceHandleScope scope;
                m_links->EditSelectedLink();
                return INT_PTR{0};
            },
            {[currency](HWND modal)
             {
                 SetDlgItemTextA(modal, CDlgLink::IDC_CURRENCY, currency);
                 // Posted, not sent, so that the OK is handled by the dialog's own loop after this
                 // step has returned.
                 PostMessageA(modal, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
             }});
    };
    editTo("EUR");
    editTo("USD");
    EXPECT_TRUE(links.Saved.empty());
    // The first edit moves the link from Saved to ToUpdate. The second must change it there, as
    // another move would list the same link twice.
    ASSERT_EQ(links.ToUpdate.size(), 1u) << "moved to the changed list once";
    EXPECT_EQ(std::string(links.ToUpdate[0].CurrencyCode.c_str()), "USD");
    EXPECT_EQ(links.ToUpdate[0].LinkId, 40) << "the link keeps its id";
    // The list shows each text under its own caption.
    std::map<std::string, std::string> underCaption;
    for (int column = 0; column < GetNColumns(list); ++column)
    {
        char caption[128] = {};
        char cell[256] = {};
        GetCellText(list, 0, column, caption, sizeof caption);
        GetCellText(list, m_links->List().GetHeaderRow(), column, cell, sizeof cell);
        underCaption[caption] = cell;
    }
    // The link holds only the number 2; the list shows the name of that calendar from the catalog.
    EXPECT_EQ(underCaption[korrin::Text(30095)], "Other") << "the calendar";
    EXPECT_EQ(underCaption[korrin::Text(30059)], "USD") << "the currency";

    ASSERT_TRUE(SetSelection(list, m_links->List().GetHeaderRow(), TRUE));
    // Points into the vector itself, so it is good only until the confirmed deletion takes the
    // link out; after that only the lists are read.
    Mivo::Link* shown = &links.ToUpdate[0];
    // The answer is set up before the call, because DeleteLink asks its question and waits for the
    // answer inside the call.
    win32ui::testing::ExpectMessageBox(IDNO, "Delete confirmation",
                                       "Do you really want to remove the calendar binding Other?");
    EXPECT_FALSE(m_links->DeleteLink(shown));
    EXPECT_EQ(links.ToUpdate.size(), 1u) << "No changes nothing";
    win32ui::testing::ExpectMessageBox(IDYES, "Delete confirmation",
                                       "Do you really want to remove the calendar binding Other?");
    EXPECT_TRUE(m_links->DeleteLink(shown));
    EXPECT_TRUE(links.ToUpdate.empty());
    // The link comes from the changed list, yet the server still has it, so it must move to
    // ToDelete and not just disappear.
    ASSERT_EQ(links.ToDelete.size(), 1u);
    EXPECT_EQ(links.ToDelete[0].LinkId, 40);
    EXPECT_EQ(GetNRows(list) - m_links->List().GetHeaderRow(), 0);
    ASSERT_EQ(win32ui::MessageBoxLog().size(), 2u);
    // The type value packs icon and buttons together, and each mask takes out one of them: a
    // warning icon with Yes and No.
    EXPECT_EQ(win32ui::MessageBoxLog()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_EQ(win32ui::MessageBoxLog()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
}

TEST_F(CalendarPanelModel, TheQuickFilterMatchesTheShownTexts)
{
    Mivo::Link a;
    a.CalendarId = 1;
    a.LinkPriority = 7;
    Mivo::Link b;
    b.CalendarId = 2;
    b.SecIsins.Codes.insert(MA::CIBasicString<char>("RU0007"));
    Mivo::Link none;
    // No calendar has this identifier, so the link's calendar shows as "<error>", and the filter
    // must find it by that text.
    none.CalendarId = 99;
    struct Case
    {
        const Mivo::Link* link;
        const char* filter; // in lower case, as the panel reads it
        bool passes;
    };
    // "7" finds the first link by its priority and the second by the digits in its code; "0" finds
    // the second but not the first, whose priority is 7 and whose calendar is "C1". An empty
    // filter passes, and upper-case texts match the lower-case filter.
    const Case cases[] = {
        {&a, "", true},   {&a, "7", true},     {&b, "7", true},          {&b, "0", true},      {&a, "0", false},
        {&a, "c1", true}, {&b, "other", true}, {&none, "<error>", true}, {&b, "ru0007", true}, {&a, "ru", false},
    };
    // PassesFilter is called without a dialog object, so no window is needed here; the calendars'
    // names come from the catalog that SetUp put into the plug-in.
    for (const Case& c : cases)
        EXPECT_EQ(CDlgCalendarLinks::PassesFilter(*c.link, c.filter), c.passes)
            << c.filter << " over calendar " << c.link->CalendarId;
}

TEST_F(CalendarPanelModel, TheCatalogsAddRowShowsANewCalendarInThePanel)
{
    using Shown = template_test::CatalogWithPanel<CCatalogCalendars, CDlgCalendars>;
    // A catalog of the test's own in place of the fixture's. As a local it is gone before TearDown
    // destroys the host window it was shown in.
    auto shown = std::make_unique<Shown>(m_plugin->GetPluginGlobalInfo());
    ASSERT_TRUE(template_test::ShowInHost(*shown, m_host));
    shown->OnRowAdd();
    // The cast gives null for a panel of another class, so the next check also proves which panel
    // the catalog made.
    auto* panel = dynamic_cast<CDlgCalendars*>(shown->GetDlgEdit());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsForcedInsert());
    EXPECT_EQ(panel->WorkingRecord().CalendarId, -1);
}

TEST_F(CalendarPanelModel, TheHelpIconSitsRightOfTheDatesLabelAndTipsTheSettlementRule)
{
    CDlgCalendars& panel = Panel();
    HWND icon = panel.GetDlgItem(CDlgCalendars::IDC_HELP_ICON);
    ASSERT_EQ(panel.HelpIcon().GetHwnd(), icon);
    EXPECT_NE(SendMessageA(icon, STM_GETIMAGE, IMAGE_BITMAP, 0), 0) << "the help picture";

    RECT label{};
    RECT help{};
    GetWindowRect(panel.GetDlgItem(CDlgCalendars::IDC_DATES_LABEL), &label);
    GetWindowRect(icon, &help);
    // A rectangle's right edge lies one past its last pixel, so this allows the icon to touch the
    // label but not to overlap it.
    EXPECT_GT(help.left, label.right - 1) << "right of the label";
    EXPECT_EQ(help.right - help.left, CHelpStaticControl::DEFAULT_SIZE);

    HWND tip = panel.HelpIcon().GetTooltip();
    ASSERT_NE(tip, nullptr);
    char text[256] = {};
    TOOLINFOA tool{};
    // The tooltip control reads this size to tell which form of the structure it was given, so it
    // is set before the first message.
    tool.cbSize = sizeof tool;
    tool.lpszText = text;
    // Index 0 asks for the first tool. This fills in the window and identifier by which the next
    // message finds the tool whose text is wanted.
    ASSERT_TRUE(SendMessageA(tip, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&tool)));
    SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    EXPECT_EQ(std::string(text), korrin::Text(CDlgCalendars::TEXT_HELP));
    // Searching backwards from position 0 can match only at the start, so this tests that the text
    // begins with these words.
    EXPECT_EQ(std::string(text).rfind("Mon-Fri ", 0), 0u) << text;
}
