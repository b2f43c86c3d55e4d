// The users export dialog (259) on the window model over a users source of
// the test: the page list, the counts, the checks before an export, a whole
// export to a real file on the real task, cancelling and closing while it
// runs. The source stands in for the users catalog only; the catalog's own
// page loading is the users catalog's tests' and the server test's.
#include "users/catalog/ExportUsers.h"
#include "kit/DlgEditBase.h"
#include "tests/ExportTestSupport.h"
#include "tests/ExportUsersTestSource.h"

#include "velcore/helpers/ListHelpers.h"

#include "commctrl.h"
#include "win32ui/testing/ProgramFileTurn.h"

#include <filesystem>
#include <stdexcept>

using namespace korrin::exporting;
using korrin::edit::WindowText;
using namespace win32ui::testing;

namespace
{
// Runs the export dialog as a real modal window and drives it with lists of steps: RunModal calls
// DoModal and hands the modal's window to the steps in turn, the last of them usually closing it.
// The helpers return steps that do nothing until they run, so the answer to a message box or file
// dialog has to be queued before the click that opens it. The source answers from m_state and
// records its calls there, so tests prepare that state, let the dialog work and read it back
// afterwards. The plugin is installed before a dialog is made and withdrawn after the test.
class ExportUsersDialog : public korrin_test::KorrinModelTest
{
    // The folders the dialogs remember go to "Pathes.ini" beside the test
    // programs, which the other test programs' export tests read and write.
    ProgramFileTurn m_pathesTurn{"Pathes.ini"};

protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        // The captions and messages compared below are English, so the thread's locale becomes US
        // English (1033) before a dialog is made.
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
        m_plugin.StartOffline();
        // A plain pointer to a fixture member is handed out here, so TearDown has to clear it
        // before the fixture is destroyed.
        SetThePlugin(&m_plugin);
        m_folder = korrin_test::TestFolder("export-users");
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
        SetThePlugin(nullptr);
        // The dialogs are locals of the test bodies and are gone by now. That matters because
        // Windows refuses to delete a file that is still open, and remove_all would then throw.
        std::filesystem::remove_all(m_folder);
        KorrinModelTest::TearDown();
    }

    // The dialog owns its source, but the state behind the source belongs to the fixture. A test
    // can therefore change m_state after the dialog was made, and read it after the dialog was
    // destroyed.
    std::unique_ptr<ExportUsers> MakeDialog()
    {
        return std::make_unique<ExportUsers>(m_plugin.GetPluginGlobalInfo(),
                                             std::make_unique<export_test::TestSource>(m_state));
    }

    std::string Path(const std::string& name) const { return (m_folder / name).string(); }

    // Chooses the file through the save dialog (4052).
    Step Choose(const std::string& path, DWORD filter)
    {
        // The path is captured by value because the step runs long after Choose has returned. The
        // expected file dialog is queued before the click: SendMessage returns when the dialog's
        // handler has finished, which is too late to supply an answer.
        return [path, filter](HWND modal)
        {
            ExpectFileDialog(path, filter);
            SendMessageA(modal, WM_COMMAND, MAKEWPARAM(4052, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(modal, 4052)));
        };
    }

    // The cancel key's command (the dialog has no Cancel button).
    static Step Close()
    {
        return [](HWND modal) { SendMessageA(modal, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0); };
    }

    static Step Field(int id, std::string text)
    {
        // Setting the text of an edit makes it send its change notice to the dialog, so the counts
        // that depend on the field are worked out again without a further message.
        return [id, text](HWND modal) { SetDlgItemTextA(modal, id, text.c_str()); };
    }

    static Step Press(int id)
    {
        // The call returns when the command handler does. An export started this way goes on with
        // its task afterwards, which is why the tests follow the press with WaitForState.
        return [id](HWND modal) {
            SendMessageA(modal, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(modal, id)));
        };
    }

    // A check box or a radio button as a click leaves it, then its notice.
    static Step Toggle(int id)
    {
        return [id](HWND modal)
        {
            // A WM_COMMAND sent by hand does not flip the box as a real click would, so the state
            // is changed first and the notice sent second. In the opposite order the dialog would
            // read the old state.
            CheckDlgButton(modal, id, IsDlgButtonChecked(modal, id) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
            SendMessageA(modal, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(modal, id)));
        };
    }
    static Step Radio(int id)
    {
        return [id](HWND modal)
        {
            // Checks the given button and clears the others between 4033 and 4035. In these tests
            // 4033 exports the whole list, 4034 the current page and 4035 the pages written in
            // field 4010.
            CheckRadioButton(modal, 4033, 4035, id);
            SendMessageA(modal, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(modal, id)));
        };
    }

    // Waits, pumping, until the dialog is back in the state.
    Step WaitForState(ExportUsers& dialog, int state)
    {
        // The dialog is captured by reference and has to outlive the modal run. Waiting must pump
        // messages, because the dialog's thread has to go on handling them for the export to reach
        // its end.
        return [&dialog, state](HWND)
        { EXPECT_TRUE(export_test::PumpUntil([&] { return dialog.GetState() == state; })); };
    }

    korrin_test::TestMivo m_plugin;
    export_test::SourceState m_state;
    std::filesystem::path m_folder;
};
} // namespace

// The lists are parsed against 6 pages. An open end is filled in ("4-" gives 4-6, "-2" gives 1-2),
// ends outside the pages are cut ("5-99" gives 5-6), and a page beyond the last is dropped, which
// fails the list when nothing else is left ("9"). An empty item between commas means the whole
// range, but one at the start or end is an error. A backward range such as 6-4 is kept as typed.
TEST(ExportPageList, ParsesAndWritesBackTheRanges)
{
    struct Case
    {
        const char* text;
        bool valid;
        std::vector<PageRange> ranges;
        const char* written;
    } cases[] = {
        {" 3 , 1-2 ", true, {{3, 3}, {1, 2}}, "3, 1-2"},
        {"4-", true, {{4, 6}}, "4-6"},
        {"-2", true, {{1, 2}}, "1-2"},
        {"6-4", true, {{6, 4}}, "6-4"},
        {"2,9,1", true, {{2, 2}, {1, 1}}, "2, 1"},
        {"5-99", true, {{5, 6}}, "5-6"},
        {"0-2", true, {{1, 2}}, "1-2"},
        {"1,,3", true, {{1, 1}, {1, 6}, {3, 3}}, "1, 1-6, 3"},
        {"9", false, {}, ""},
        {",1", false, {}, ""},
        {"1,", false, {}, ""},
        {"1a", false, {}, ""},
        {"1-2-3", false, {}, ""},
        {"", false, {}, ""},
        {"99999999999", false, {}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Page 7 does not exist among 6 pages, so no valid parse can produce this value. If it is
        // still there after a refusal, the output was not written.
        std::vector<PageRange> ranges{{7, 7}};
        EXPECT_EQ(ParsePageList(c.text, 6, ranges), c.valid);
        if (!c.valid)
        {
            EXPECT_EQ(ranges, (std::vector<PageRange>{{7, 7}})); // untouched
            continue;
        }
        EXPECT_EQ(ranges, c.ranges);
        EXPECT_EQ(FormatPageList(ranges), c.written);
    }
}

// With 95 rows at 20 a page, pages 1 to 4 hold 20 rows and page 5 holds 15. Pages 4-5 therefore
// give 35, as do pages 5 and 1 listed in that order. With 100 rows the last page is full, and
// pages 4-5 and 2 give 60.
TEST(ExportPageList, RowsToExportCountTheLastPageAsWhatIsLeft)
{
    struct Case
    {
        int mode;
        unsigned total;
        unsigned current;
        std::vector<PageRange> ranges;
        unsigned rows;
    } cases[] = {
        {PAGES_ALL, 95, 1, {}, 95},
        {PAGES_CURRENT, 95, 5, {}, 15},
        {PAGES_CURRENT, 95, 2, {}, 20},
        {PAGES_CURRENT, 100, 5, {}, 20},
        {PAGES_LISTED, 95, 1, {{1, 2}}, 40},
        {PAGES_LISTED, 95, 1, {{4, 5}}, 35},
        {PAGES_LISTED, 95, 1, {{5, 5}, {1, 1}}, 35},
        {PAGES_LISTED, 100, 1, {{4, 5}, {2, 2}}, 60},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowsToExport(c.mode, c.total, 20, c.current, c.ranges), c.rows) << c.mode << " " << c.total;
    // The page count is rounded up: 95 rows need a fifth page for the last 15, 100 rows fill five
    // exactly, and no rows make no page.
    EXPECT_EQ(PageCountOf(95, 20), 5u);
    EXPECT_EQ(PageCountOf(100, 20), 5u);
    EXPECT_EQ(PageCountOf(0, 20), 0u);
}

TEST_F(ExportUsersDialog, OpensWithTheCountsOfTheCurrentChoice)
{
    m_state.firstIndex = 80; // page 5 of 5
    auto dialog = MakeDialog();
    RunModal([&] { return dialog->DoModal(nullptr); },
             {[&](HWND modal)
              {
                  EXPECT_EQ(WindowText(modal), "User data export");
                  EXPECT_EQ(WindowText(GetDlgItem(modal, 4041)), "Total pages: 5");
                  EXPECT_EQ(IsDlgButtonChecked(modal, 4011), BST_CHECKED);
                  EXPECT_EQ(IsDlgButtonChecked(modal, 4034), BST_CHECKED);
                  // The field for the page list is enabled with the listed pages (4035), and the
                  // dialog opens on the current page (4034).
                  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(modal, 4010)));
                  EXPECT_FALSE(IsWindowVisible(GetDlgItem(modal, 4053))); // the filter box is usable
                  // Three offered columns, checked; the other boxes hidden.
                  EXPECT_EQ(WindowText(GetDlgItem(modal, 4012)), "User ID");
                  EXPECT_EQ(IsDlgButtonChecked(modal, 4014), BST_CHECKED);
                  EXPECT_FALSE(IsWindowVisible(GetDlgItem(modal, 4015)));
                  EXPECT_EQ(WindowText(GetDlgItem(modal, 50039)), "Export");
                  // The current page starts at row 80 of the 95 filtered ones, which leaves 15.
                  EXPECT_EQ(dialog->CurrentRowsToExport(), 15u);
              },
              Choose(Path("users.xlsx"), 1),
              [&](HWND modal)
              {
                  EXPECT_EQ(WindowText(GetDlgItem(modal, 4037)), Path("users.xlsx"));
                  EXPECT_EQ(dialog->GetFormat(), FORMAT_XLSX);
                  EXPECT_EQ(WindowText(GetDlgItem(modal, 4036)), "10000");
                  // A worksheet holds 1048576 rows and one is taken by the header, so the upper
                  // limit is one less.
                  EXPECT_EQ(WindowText(GetDlgItem(modal, 4046)), "from 1 to 1048575");
                  EXPECT_EQ(IsDlgButtonChecked(modal, 4054), BST_CHECKED);
              },
              Field(4036, "10"),
              [&](HWND modal) { EXPECT_EQ(WindowText(GetDlgItem(modal, 4047)), "Total worksheets: 2"); },
              // Without the filter the server's count holds: 120 users, 6 pages.
              Toggle(4011), [&](HWND modal) { EXPECT_EQ(WindowText(GetDlgItem(modal, 4041)), "Total pages: 6"); },
              Choose(Path("users"), 2),
              [&](HWND modal)
              {
                  // A name without extension takes the chosen filter's.
                  EXPECT_EQ(WindowText(GetDlgItem(modal, 4037)), Path("users.csv"));
                  EXPECT_EQ(dialog->GetFormat(), FORMAT_CSV);
                  // CSV has no worksheets, so the rows field is emptied and disabled and the sheet
                  // count loses its number.
                  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(modal, 4036)));
                  EXPECT_EQ(WindowText(GetDlgItem(modal, 4036)), "");
                  EXPECT_EQ(WindowText(GetDlgItem(modal, 4047)), "Total worksheets: ");
              },
              Close()});
    // The pager goes back where it stood.
    dialog.reset();
    EXPECT_EQ(m_state.restoredTo, 80u);
}

TEST_F(ExportUsersDialog, AFilterThatIsNotAppliedLeavesItsBoxDisabledWithTheHint)
{
    // With the filter not applied its rows cannot be chosen for the export. The box is therefore
    // unchecked as well as disabled, and the hint 4053 appears.
    m_state.filterApplied = false;
    auto dialog = MakeDialog();
    RunModal([&] { return dialog->DoModal(nullptr); }, {[&](HWND modal)
                                                        {
                                                            EXPECT_EQ(IsDlgButtonChecked(modal, 4011), BST_UNCHECKED);
                                                            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(modal, 4011)));
                                                            EXPECT_TRUE(IsWindowVisible(GetDlgItem(modal, 4053)));
                                                            // Counted by the server: 120 users.
                                                            EXPECT_EQ(WindowText(GetDlgItem(modal, 4041)),
                                                                      "Total pages: 6");
                                                        },
                                                        Close()});
}

TEST_F(ExportUsersDialog, WrongChoicesAreRefusedBeforeAnythingStarts)
{
    const std::string upper = Path("UPPER.XLSX");
    struct Case
    {
        const char* name;
        std::vector<Step> setup;
        const char* message;
    };
    std::vector<Case> cases;
    cases.push_back({"no path", {}, "Specify a file path."});
    cases.push_back({"bad list",
                     {Radio(4035), Field(4010, "1-2-3"), Choose(Path("a.csv"), 2)},
                     "The specified page range is invalid."});
    // The list parses, but the filtered rows make 5 pages, so page 9 is dropped and nothing
    // remains. The message is the same as for a list that cannot be read.
    cases.push_back({"dropped list",
                     {Radio(4035), Field(4010, "9"), Choose(Path("a.csv"), 2)},
                     "The specified page range is invalid."});
    cases.push_back({"no column",
                     {Toggle(4012), Toggle(4013), Toggle(4014), Choose(Path("a.csv"), 2)},
                     "At least one column must be selected."});
    cases.push_back({"rows 0",
                     {Choose(Path("a.xlsx"), 1), Field(4036, "0")},
                     "Specify the correct number of rows per a worksheet."});
    // One more than the limit of 1048575 shown beside the field.
    cases.push_back({"rows too many",
                     {Choose(Path("a.xlsx"), 1), Field(4036, "1048576")},
                     "Specify the correct number of rows per a worksheet."});
    // An upper-case workbook extension chosen under the CSV filter stays a
    // workbook, so its rows are read.
    cases.push_back(
        {"upper-case", {Choose(upper, 2), Field(4036, "0")}, "Specify the correct number of rows per a worksheet."});
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto dialog = MakeDialog();
        std::vector<Step> steps = c.setup;
        steps.push_back(
            [message = std::string(c.message)](HWND modal)
            {
                ExpectMessageBox(IDOK, "Error", message);
                SendMessageA(modal, WM_COMMAND, MAKEWPARAM(50039, BN_CLICKED), 0);
            });
        // Still idle after the message box means that the refusal came before a task was started.
        steps.push_back([&](HWND) { EXPECT_EQ(dialog->GetState(), STATE_IDLE); });
        steps.push_back(Close());
        RunModal([&] { return dialog->DoModal(nullptr); }, steps);
    }
    // Nothing at all to export.
    m_state.filtered = 0;
    auto empty = MakeDialog();
    RunModal([&] { return empty->DoModal(nullptr); },
             {Choose(Path("a.csv"), 2),
              [](HWND modal)
              {
                  ExpectMessageBox(IDOK, "Error", "There is no data to export.");
                  SendMessageA(modal, WM_COMMAND, MAKEWPARAM(50039, BN_CLICKED), 0);
              },
              Close()});
}

TEST_F(ExportUsersDialog, ExportsEveryPageToCsv)
{
    auto dialog = MakeDialog();
    RunModal([&] { return dialog->DoModal(nullptr); },
             {Radio(4033), Choose(Path("all.csv"), 2),
              [](HWND) { ExpectMessageBox(IDOK, "Export", "The export was successful."); }, Press(50039),
              WaitForState(*dialog, STATE_IDLE),
              [&](HWND modal)
              {
                  // With FALSE the message returns the upper limit of the progress bar, which is
                  // set to the number of rows and not of pages.
                  EXPECT_EQ(SendDlgItemMessageA(modal, 4032, PBM_GETRANGE, FALSE, 0), 95);
                  EXPECT_EQ(WindowText(GetDlgItem(modal, 50039)), "Export");
                  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(modal, 4033)));
              },
              Close()});
    // The five pages are loaded once and in ascending order.
    EXPECT_EQ(m_state.pagesLoaded, (std::vector<unsigned>{1, 2, 3, 4, 5}));
    const std::string csv = export_test::FileBytes(Path("all.csv"));
    // The header and 95 rows, with a line end after the last row too.
    EXPECT_EQ(export_test::CountOf(csv, "\r\n"), 96u);
    EXPECT_EQ(csv.substr(0, csv.find("\r\n") + 2), "\"User ID\",\"Last name\",\"First name\"\r\n");
    EXPECT_NE(csv.find("\r\n95,\"user95-1\",\"user95-2\"\r\n"), std::string::npos);
    EXPECT_TRUE(win32ui::MessageBoxLog().size() >= 1);
}

// The users list has fifteen data columns: each has its box, and the last
// log-on time and address are written as the list shows them.
TEST_F(ExportUsersDialog, EveryColumnOfTheUsersListHasABoxAndTheLastTwoGoAsTexts)
{
    // Fifteen columns take the boxes 4012 to 4026 in this order, so the last two, 40379 and 40380,
    // get 4025 and 4026.
    m_state.columns = {{25111, LDT_INT32}, {50161, LDT_TEXT3},   {50160, LDT_TEXT3},   {50162, LDT_TEXT3},
                       {40208, LDT_TEXT3}, {50014, LDT_INT64_B}, {50015, LDT_INT64_B}, {24507, LDT_INT32},
                       {24506, LDT_TEXT3}, {24525, LDT_TEXT3},   {24526, LDT_TEXT3},   {40220, LDT_TEXT3},
                       {43000, LDT_INT32}, {40379, LDT_INT64_C}, {40380, LDT_INT64}};
    // Three rows keep the file short enough to be compared as a whole.
    m_state.filtered = 3;
    auto dialog = MakeDialog();
    RunModal([&] { return dialog->DoModal(nullptr); },
             {[&](HWND modal)
              {
                  for (int box = 4012; box <= 4026; ++box)
                  {
                      EXPECT_TRUE(IsWindowVisible(GetDlgItem(modal, box))) << box;
                      EXPECT_EQ(IsDlgButtonChecked(modal, box), BST_CHECKED) << box;
                  }
                  EXPECT_EQ(WindowText(GetDlgItem(modal, 4025)), "Last login");
                  EXPECT_EQ(WindowText(GetDlgItem(modal, 4026)), "IP-address");
              },
              // Only the first and the two last columns.
              [](HWND modal)
              {
                  // Unchecks the twelve boxes in between, leaving 4012, 4025 and 4026.
                  for (int box = 4013; box <= 4024; ++box)
                  {
                      CheckDlgButton(modal, box, BST_UNCHECKED);
                      SendMessageA(modal, WM_COMMAND, MAKEWPARAM(box, BN_CLICKED),
                                   reinterpret_cast<LPARAM>(GetDlgItem(modal, box)));
                  }
              },
              Choose(Path("logons.csv"), 2),
              [](HWND) { ExpectMessageBox(IDOK, "Export", "The export was successful."); }, Press(50039),
              WaitForState(*dialog, STATE_IDLE), Close()});
    const std::string csv = export_test::FileBytes(Path("logons.csv"));
    // The time and the address are held as 64-bit numbers but go out as quoted texts, while the
    // user ID stays a bare number.
    EXPECT_EQ(csv, "\"User ID\",\"Last login\",\"IP-address\"\r\n"
                   "1,\"28.12.2026 10:00:00\",\"10.0.0.1\"\r\n"
                   "2,\"28.12.2026 10:00:00\",\"10.0.0.1\"\r\n"
                   "3,\"28.12.2026 10:00:00\",\"10.0.0.1\"\r\n");
}

TEST_F(ExportUsersDialog, AFailureOnTheTaskIsShownWithItsText)
{
    // Page 1 loads and page 2 throws, so the failure falls in the middle of a running export. The
    // exception's text becomes the second line of the message box.
    m_state.onPage = [](unsigned page)
    {
        if (page == 2)
            throw std::runtime_error("Invalid user index!");
    };
    auto dialog = MakeDialog();
    RunModal([&] { return dialog->DoModal(nullptr); },
             {Radio(4033), Choose(Path("fail.csv"), 2),
              [](HWND) { ExpectMessageBox(IDOK, "Error", "There was an error during export.\nInvalid user index!"); },
              Press(50039), WaitForState(*dialog, STATE_IDLE),
              // Idle again: a second export may start.
              [](HWND modal) { EXPECT_TRUE(IsWindowEnabled(GetDlgItem(modal, 4052))); }, Close()});
}

TEST_F(ExportUsersDialog, ClosingWhileExportingAsksAndClosesWhenTheCancelArrives)
{
    auto dialog = MakeDialog();
    // The close comes while the first page is being loaded: the task waits
    // for that page while the question is open, and the cancel is seen at
    // row 50.
    m_state.onPage = [&](unsigned page)
    {
        if (page == 1)
            SendMessageA(dialog->GetHwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
    };
    // The steps have no Close: after the confirmed cancel the dialog ends by itself with IDCANCEL.
    // The last step pumps until both boxes, the question and the cancel notice, have been
    // answered.
    const INT_PTR result = RunModal(
        [&] { return dialog->DoModal(nullptr); },
        {Radio(4033), Choose(Path("closed.csv"), 2),
         [](HWND)
         {
             ExpectMessageBox(IDYES, "Export", "Cancel export?");
             ExpectMessageBox(IDOK, "Export", "The export has been cancelled.");
         },
         Press(50039),
         [&](HWND)
         { EXPECT_TRUE(export_test::PumpUntil([] { return win32ui::testing::PendingMessageBoxAnswers() == 0; })); }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    EXPECT_LE(m_state.pagesLoaded.size(), 4u);
    // What was written before the cancel stays.
    EXPECT_EQ(export_test::CountOf(export_test::FileBytes(Path("closed.csv")), "\r\n"), 51u);
}

TEST_F(ExportUsersDialog, NoAtTheCancelQuestionKeepsTheExportRunning)
{
    auto dialog = MakeDialog();
    m_state.onPage = [&](unsigned page)
    {
        if (page == 1)
        {
            ExpectMessageBox(IDNO, "Export", "Cancel export?");
            // The answers are taken in order: the end's box comes after.
            ExpectMessageBox(IDOK, "Export", "The export was successful.");
            // While an export runs, the button that started it asks about cancelling. Both answers
            // are queued first because this call comes back after the question has been answered.
            SendMessageA(dialog->GetHwnd(), WM_COMMAND, MAKEWPARAM(50039, BN_CLICKED), 0);
        }
    };
    RunModal([&] { return dialog->DoModal(nullptr); },
             {Radio(4033), Choose(Path("kept.csv"), 2), Press(50039), WaitForState(*dialog, STATE_IDLE), Close()});
    // The header and 95 rows: answering No cost the file nothing.
    EXPECT_EQ(export_test::CountOf(export_test::FileBytes(Path("kept.csv")), "\r\n"), 96u);
}
