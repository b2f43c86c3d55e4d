// The log window shown in a host on the window model, with its filter pane
// and details panel made from their templates: the rows the list gets, what
// the panel shows of the selected event, the pane's checks under "Please
// note", and the export asking before it replaces a file.
#include "AuditorTestSupport.h"
#include "LogShownSupport.h"
#include "LogTextIds.h"

#include <rowvane.h>
#include <rowvane/ListView.h>
#include <win32ui/Input.h>
#include <win32ui/SystemSettings.h>
#include <win32ui/SystemState.h>

#include "velcore/helpers/InlineHelpers.h"
#include "win32ui/testing/ProgramFileTurn.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace auditor_test;
using namespace Maudit;
using namespace win32ui::testing;

TEST_F(ShownLog, ListRowsDetailsAndFilterPane)
{
    ASSERT_NE(log->FilterPane(), nullptr);
    ASSERT_NE(log->FilterPane()->GetHwnd(), nullptr);
    ASSERT_NE(log->Details(), nullptr);
    HWND pane = log->FilterPane()->GetHwnd();
    // The pane's texts come from the string table.
    char text[256] = {};
    GetDlgItemTextA(pane, CDlgLogFilter::ID_REQUEST, text, sizeof text);
    EXPECT_STREQ(text, "Request");
    // The type list holds the definitions with a description.
    HWND types = GetDlgItem(pane, CDlgLogFilter::ID_TYPES);
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(GetNRows(types) - GetNFixedRows(types), 3);

    // Request without a type: the pane's check under "Please note".
    ExpectMessageBox(IDOK, "Please note", "You must select at least one action type;");
    SendMessageA(pane, WM_COMMAND, MAKEWPARAM(CDlgLogFilter::ID_REQUEST, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(pane, CDlgLogFilter::ID_REQUEST)));
    EXPECT_EQ(PendingMessageBoxAnswers(), 0u);
    EXPECT_EQ(log->reads.size(), 0u);

    // One type ticked: the parameters of that type are shown; ticking row
    // of parameter 5 puts its condition into the count request.
    log->FilterPane()->SetTypeTicked(36, true);
    EXPECT_EQ(log->FilterPane()->ShownDefinition(), 36);
    HWND conditions = GetDlgItem(pane, CDlgLogFilter::ID_PARAMETERS);
    EXPECT_EQ(GetNRows(conditions) - GetNFixedRows(conditions), 2);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(pane, CDlgLogFilter::ID_PARAMETERS)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(pane, CDlgLogFilter::ID_ONE_TYPE_NOTE)));
    log->FilterPane()->SetParameterTicked(5, true, "x");
    log->FilterPane()->OnRequest();
    ASSERT_EQ(log->reads.size(), 1u);
    EXPECT_EQ(log->GetFilter().Parameters, (std::map<unsigned, std::string>{{5, "x"}}));
    EXPECT_EQ(log->GetFilter().Actions, (std::set<int>{36}));
    // A second type hides the parameters behind the note.
    log->FilterPane()->SetTypeTicked(112, true);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(pane, CDlgLogFilter::ID_PARAMETERS)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(pane, CDlgLogFilter::ID_ONE_TYPE_NOTE)));

    // The count, then a page of three events.
    ReplyCount(3);
    HWND list = log->GetTable()->GetListWnd();
    EXPECT_EQ(GetNRows(list) - GetNFixedRows(list), 3);
    ReplyPage({ClassEvent(1, 11), PlainEvent(2, 12), PlainEvent(3, 13)});
    EXPECT_EQ(log->RecordCount(), 3u);

    // The first row is selected and the panel shows it: a person sees the
    // row selected and its event beside it without a click.
    CDlgLogDetails* details = log->Details();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->Shown().GetID(), 11);
    EXPECT_EQ(LastWindowTitle(), "View (Log)");
    HWND panel = details->GetHwnd();
    GetDlgItemTextA(panel, CDlgLogDetails::ID_NUMBER, text, sizeof text);
    EXPECT_STREQ(text, "ID: 11");
    GetDlgItemTextA(panel, CDlgLogDetails::ID_DESCRIPTION, text, sizeof text);
    EXPECT_STREQ(text, "Class changed");
    GetDlgItemTextA(panel, CDlgLogDetails::ID_USER, text, sizeof text);
    EXPECT_STREQ(text, "") << "user -1 is empty";
    GetDlgItemTextA(panel, CDlgLogDetails::ID_ADMIN, text, sizeof text);
    EXPECT_STREQ(text, "3");
    HWND parameters = GetDlgItem(panel, CDlgLogDetails::ID_LIST);
    ASSERT_NE(parameters, nullptr);
    // Kind, subtype, the flags' name row and its 19 flags.
    EXPECT_EQ(GetNRows(parameters) - GetNFixedRows(parameters), 22);
    char cell[128] = {};
    GetCellText(parameters, GetNFixedRows(parameters), 1, cell, sizeof cell);
    EXPECT_STREQ(cell, "Futures");
}

TEST_F(ShownLog, DetailsAskForTheFullEntryOfABlobAction)
{
    ReplyCount(1);
    CInfoAuditLogShort change = PlainEvent(1, 40);
    change.ActionID = 200;
    change.Action = ACTION_DEALLIB_CHANGE;
    ReplyPage({change});
    log->OnRowEdit(false);
    CDlgLogDetails* details = log->Details();
    ASSERT_NE(details, nullptr);
    HWND panel = details->GetHwnd();
    EXPECT_TRUE(details->RequestPending());
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(panel, CDlgLogDetails::ID_LOADING)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(panel, CDlgLogDetails::ID_VIEW)));

    // A late reply for another entry is dropped and the shown one asked
    // again.
    CInfoAuditLog other;
    other.ID = 99;
    details->OnFullEntry(other);
    EXPECT_EQ(details->FullEntry(), nullptr);
    EXPECT_TRUE(details->RequestPending());

    CInfoAuditLog full;
    full.ID = 40;
    full.ActionID = 200;
    full.Action = ACTION_DEALLIB_CHANGE;
    full.Blob = {'[', 'S', ']'};
    details->OnFullEntry(full);
    ASSERT_NE(details->FullEntry(), nullptr);
    EXPECT_FALSE(details->RequestPending());
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(panel, CDlgLogDetails::ID_VIEW)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(panel, CDlgLogDetails::ID_COMPARE)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(panel, CDlgLogDetails::ID_LOADING)));

    // Clearing the rows clears the panel: the blob controls hide.
    ReplyCount(0);
    EXPECT_EQ(details->Shown().GetID(), -1);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(panel, CDlgLogDetails::ID_VIEW)));
}

TEST_F(ShownLog, ExportAsksBeforeReplacingAFile)
{
    // The export remembers its folder in "Pathes.ini" beside the test
    // programs, shared with the other test programs' export tests.
    ProgramFileTurn pathesTurn{"Pathes.ini"};
    ReplyCount(1);
    const auto file = m_folder / "exists.xml";
    std::ofstream(file) << "old";
    // "No" keeps the file and starts nothing.
    ExpectFileDialog(file.string());
    ExpectMessageBox(IDNO, "Export", "already exists");
    log->OnExport();
    EXPECT_EQ(log->RunningExports(), 0u);
    EXPECT_TRUE(std::filesystem::exists(file));
    const std::vector<SystemDialogCall> calls = SystemDialogCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().kind, SystemDialogCall::Kind::SaveFile);
    EXPECT_EQ(calls.back().title, "Choose file");
    // Cancelled: nothing.
    ExpectCancelledDialog();
    log->OnExport();
    EXPECT_EQ(log->RunningExports(), 0u);
}

TEST_F(ShownLog, FollowUpDefinitionComparesWithTheNextEntry)
{
    Define(300, "Limit changed", {{1, "Limit"}, {2, "Currency"}}, "");
    plugin.GetActionDefCatalog()->GetObjectsMap()[300].Column27Value = 1;
    ReplyCount(1);
    CInfoAuditLogShort entry = PlainEvent(1, 70);
    entry.ActionID = 300;
    entry.Parameters = {{1, "100"}, {2, "RUB"}};
    ReplyPage({entry});
    log->OnRowEdit(false);
    CDlgLogDetails* details = log->Details();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->ColumnCount(), 3);
    HWND list = GetDlgItem(details->GetHwnd(), CDlgLogDetails::ID_LIST);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(GetNColumns(list), 3);
    // Before the following entry: the values stand in the old column.
    const int fixed = GetNFixedRows(list);
    ASSERT_EQ(GetNRows(list) - fixed, 2);
    char cell[64] = {};
    GetCellText(list, fixed, 1, cell, sizeof cell);
    EXPECT_STREQ(cell, "100");

    // An entry that follows another one is ignored.
    CInfoAuditLog unrelated;
    unrelated.Parameters = {{1, "5"}, {19, "69"}};
    details->SetFollowingEntry(unrelated);
    EXPECT_EQ(details->FollowingEntry(), nullptr);

    CInfoAuditLog following;
    following.ID = 71;
    following.Parameters = {{1, "200"}, {2, "RUB"}, {19, "70"}};
    details->SetFollowingEntry(following);
    ASSERT_NE(details->FollowingEntry(), nullptr);
    // Only the differing row, as the check box is checked, in bold.
    list = GetDlgItem(details->GetHwnd(), CDlgLogDetails::ID_LIST);
    ASSERT_EQ(GetNRows(list) - fixed, 1);
    GetCellText(list, fixed, 2, cell, sizeof cell);
    EXPECT_STREQ(cell, "200");
    // The differing row's cells in the panels' bold font: the text font the
    // list is drawn with, at weight 700.
    ASSERT_NE(CDlgLogDetails::BoldFont(), nullptr);
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(reinterpret_cast<HFONT>(GetProperty(list, fixed, column, 128)), CDlgLogDetails::BoldFont()) << column;
    LOGFONTA bold{};
    ASSERT_NE(GetObjectA(CDlgLogDetails::BoldFont(), sizeof bold, &bold), 0);
    EXPECT_EQ(bold.lfWeight, FW_BOLD);
    // Unchecked: both rows, the equal one plain.
    CheckDlgButton(details->GetHwnd(), CDlgLogDetails::ID_ONLY_DIFFERING, BST_UNCHECKED);
    details->RefillParameters();
    ASSERT_EQ(GetNRows(list) - fixed, 2);
    EXPECT_EQ(GetProperty(list, fixed + 1, 0, 128), 0);
}

TEST_F(ShownLog, TheDetailsSwitchEntriesAsTheEditPanelsDo)
{
    ReplyCount(2);
    CInfoAuditLogShort change = PlainEvent(1, 40);
    change.ActionID = 200;
    change.Action = ACTION_DEALLIB_CHANGE;
    ReplyPage({change, PlainEvent(2, 41)});
    log->OnRowEdit(false);
    CDlgLogDetails* details = log->Details();
    ASSERT_NE(details, nullptr);
    HWND panel = details->GetHwnd();
    // The panel's controls are enabled with its entry; nothing in it may be
    // saved.
    HWND message = GetDlgItem(panel, CDlgLogDetails::ID_MESSAGE);
    EXPECT_TRUE(IsWindowEnabled(message));
    EXPECT_FALSE(details->IsInsertMode(korrin::edit::Untyped(&details->Shown())));
    CInfoAuditLog full;
    full.ID = 40;
    full.Action = ACTION_DEALLIB_CHANGE;
    details->OnFullEntry(full);
    ASSERT_NE(details->FullEntry(), nullptr);

    // Taking over the entry already shown changes nothing and asks nothing.
    details->FillFieldsByInfo(korrin::edit::Untyped(&change));
    EXPECT_NE(details->FullEntry(), nullptr);
    EXPECT_FALSE(details->RequestPending());
    // Switching to it again (asking, while connected) raises no save
    // question: the fields are cleared and the full entry is asked again.
    EXPECT_TRUE(details->SetInfo(korrin::edit::Untyped(&change), true));
    EXPECT_EQ(details->FullEntry(), nullptr);
    EXPECT_TRUE(details->RequestPending());
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(panel, CDlgLogDetails::ID_LOADING)));
    EXPECT_EQ(PendingMessageBoxAnswers(), 0u);

    // Another entry, then none: the panel follows and is disabled empty.
    const CInfoAuditLogShort plain = PlainEvent(2, 41);
    EXPECT_TRUE(details->SetInfo(korrin::edit::Untyped(&plain), true));
    EXPECT_EQ(details->Shown().GetID(), 41);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(panel, CDlgLogDetails::ID_LOADING)));
    EXPECT_TRUE(details->SetInfo(nullptr, true));
    EXPECT_EQ(details->Shown().GetID(), -1);
    char text[64] = {};
    GetDlgItemTextA(panel, CDlgLogDetails::ID_NUMBER, text, sizeof text);
    EXPECT_STREQ(text, "");
    EXPECT_FALSE(IsWindowEnabled(message));
}

TEST_F(ShownLog, AnExportThatGetsNoReplyEndsInOneErrorBox)
{
    ReplyCount(1);
    const auto file = m_folder / "out.xml";
    ExpectFileDialog(file.string());
    log->OnExport();
    ASSERT_EQ(log->RunningExports(), 1u);
    // The thread posts its end to the table window; the program hands it to
    // the catalog.
    MSG message{};
    bool finished = false;
    for (int look = 0; look < 3000 && !finished; ++look)
    {
        finished = PeekMessageA(&message, nullptr, MSG_EXPORT_FINISHED, MSG_EXPORT_FINISHED, PM_REMOVE) != FALSE;
        if (!finished)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(finished);
    ExpectMessageBox(IDOK, "Export", "Failed to receive response from the server.");
    EXPECT_TRUE(log->ProcessMessage(&message));
    EXPECT_EQ(log->RunningExports(), 0u);
    EXPECT_EQ(PendingMessageBoxAnswers(), 0u);
    // The same message again names a task the window no longer has.
    EXPECT_TRUE(log->ProcessMessage(&message));
    // The file opened holds a complete, empty document.
    std::ifstream in(file);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r");
}

namespace
{
// A pane restored with a user the program can name and an administrator it
// cannot.
class ShownLogWithUsers : public ShownLog
{
protected:
    CInfoAuditLogFilter Start() override
    {
        CInfoAuditLogFilter start = ShownLog::Start();
        start.UserUid = 12;
        start.AdminUid = 99;
        start.Actions = {36};
        return start;
    }
};
} // namespace

TEST_F(ShownLogWithUsers, UsersAreNamedByTheProgramOrDropped)
{
    HWND pane = log->FilterPane()->GetHwnd();
    char text[128] = {};
    GetDlgItemTextA(pane, CDlgLogFilter::ID_USER, text, sizeof text);
    EXPECT_STREQ(text, "(UID 12) Lee Ann");
    GetDlgItemTextA(pane, CDlgLogFilter::ID_ADMIN, text, sizeof text);
    EXPECT_STREQ(text, "") << "an administrator the program cannot name is none";
    EXPECT_EQ(log->GetFilter().UserUid, 12) << "the window got the pane's first filter";
    EXPECT_EQ(log->GetFilter().AdminUid, -1);

    // "..." for the administrator takes the program's choice.
    SendMessageA(pane, WM_COMMAND, MAKEWPARAM(CDlgLogFilter::ID_ADMIN_CHOOSE, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(pane, CDlgLogFilter::ID_ADMIN_CHOOSE)));
    GetDlgItemTextA(pane, CDlgLogFilter::ID_ADMIN, text, sizeof text);
    EXPECT_STREQ(text, "(UID 44) Noor Bob");
    // The clear button empties the user.
    SendMessageA(pane, WM_COMMAND, MAKEWPARAM(CDlgLogFilter::ID_USER_CLEAR, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(pane, CDlgLogFilter::ID_USER_CLEAR)));
    GetDlgItemTextA(pane, CDlgLogFilter::ID_USER, text, sizeof text);
    EXPECT_STREQ(text, "");
    log->FilterPane()->OnRequest();
    EXPECT_EQ(log->GetFilter().UserUid, -1);
    EXPECT_EQ(log->GetFilter().AdminUid, 44);
}

TEST_F(ShownLog, AConditionsValueIsTypedInPlace)
{
    HWND pane = log->FilterPane()->GetHwnd();
    log->FilterPane()->SetTypeTicked(36, true);
    HWND list = GetDlgItem(pane, CDlgLogFilter::ID_PARAMETERS);
    // The rows by parameter number: 5 "Code", then 6 "Kind".
    const int row = GetNFixedRows(list);
    char text[64] = {};
    GetCellText(list, row, 1, text, sizeof text);
    EXPECT_STREQ(text, "Code");
    GetCellText(list, row + 1, 1, text, sizeof text);
    EXPECT_STREQ(text, "Kind");
    RECT cell{};
    ASSERT_TRUE(GetItemRect(list, row, 2, &cell));
    const POINT middle{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    win32ui::input::DoubleClickAt(list, middle);
    PumpMessages();
    HWND editor = log->FilterPane()->ValueEditor();
    ASSERT_NE(editor, nullptr) << "a double click on a row opens the value's editor";
    EXPECT_EQ(SendMessageA(editor, EM_GETLIMITTEXT, 0, 0), 128);
    win32ui::input::Type(editor, "SBR");
    win32ui::input::PressKey(editor, VK_RETURN);
    PumpMessages();
    EXPECT_EQ(log->FilterPane()->ValueEditor(), nullptr);
    GetCellText(list, row, 2, text, sizeof text);
    EXPECT_STREQ(text, "SBR");
    std::vector<CLogFilterParamRow>& rows = log->FilterPane()->State().RowsOf(36);
    ASSERT_EQ(rows.front().number, 5u);
    EXPECT_EQ(rows.front().value, "SBR");

    // Esc keeps the value as it was.
    win32ui::input::DoubleClickAt(list, middle);
    PumpMessages();
    ASSERT_NE(log->FilterPane()->ValueEditor(), nullptr);
    win32ui::input::Type(log->FilterPane()->ValueEditor(), "XYZ");
    win32ui::input::PressKey(log->FilterPane()->ValueEditor(), VK_ESCAPE);
    PumpMessages();
    EXPECT_EQ(log->FilterPane()->ValueEditor(), nullptr);
    EXPECT_EQ(rows.front().value, "SBR");

    // An editor left open keeps its text when another type is shown.
    win32ui::input::DoubleClickAt(list, middle);
    PumpMessages();
    ASSERT_NE(log->FilterPane()->ValueEditor(), nullptr);
    SetWindowTextA(log->FilterPane()->ValueEditor(), "GAZ");
    log->FilterPane()->SetTypeTicked(112, true);
    EXPECT_EQ(log->FilterPane()->ValueEditor(), nullptr);
    EXPECT_EQ(rows.front().value, "GAZ");
    log->FilterPane()->SetTypeTicked(112, false);

    // The row's check box puts the condition into the count request.
    RECT box{};
    ASSERT_TRUE(GetItemRect(list, row, 0, &box));
    win32ui::input::ClickAt(list, POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2});
    PumpMessages();
    EXPECT_TRUE(rows.front().ticked);
    log->FilterPane()->OnRequest();
    EXPECT_EQ(log->GetFilter().Parameters, (std::map<unsigned, std::string>{{5, "GAZ"}}));
}

namespace
{
// The double-click notices the pane hears from its lists.
int g_doubleClicks = 0;
WNDPROC g_paneProc = nullptr;
LRESULT CALLBACK CountingPaneProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == ROWVANE_NOTIFY_MESSAGE && wParam == ROWVANE_N_DBLCLK)
        ++g_doubleClicks;
    return CallWindowProcA(g_paneProc, window, message, wParam, lParam);
}
} // namespace

TEST_F(ShownLog, ClicksBesideTheConditionRowsGoNowhere)
{
    HWND pane = log->FilterPane()->GetHwnd();
    log->FilterPane()->SetTypeTicked(36, true);
    HWND list = GetDlgItem(pane, CDlgLogFilter::ID_PARAMETERS);
    RECT client{};
    GetClientRect(list, &client);
    RECT last{};
    ASSERT_TRUE(GetItemRect(list, GetNRows(list) - 1, 2, &last));
    ASSERT_LT(last.bottom + 5, client.bottom) << "room below the rows";
    const POINT below{(last.left + last.right) / 2, last.bottom + 5};
    const POINT onRow{below.x, (last.top + last.bottom) / 2};

    g_doubleClicks = 0;
    g_paneProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(pane, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingPaneProc)));
    win32ui::input::DoubleClickAt(list, below);
    PumpMessages();
    EXPECT_EQ(g_doubleClicks, 0) << "a double click below the rows never reaches the list";
    EXPECT_EQ(log->FilterPane()->ValueEditor(), nullptr);
    win32ui::input::DoubleClickAt(list, onRow);
    PumpMessages();
    SetWindowLongPtrA(pane, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_paneProc));
    EXPECT_EQ(g_doubleClicks, 1);
    EXPECT_NE(log->FilterPane()->ValueEditor(), nullptr) << "on a row the double click still edits";
}

TEST_F(ShownLog, ConditionRowsAreTwentyPixelsScaledByTheScreen)
{
    HWND list = GetDlgItem(log->FilterPane()->GetHwnd(), CDlgLogFilter::ID_PARAMETERS);
    const LRESULT font = SendMessageA(list, WM_GETFONT, 0, 0);
    struct Case
    {
        UINT dpi;
        int height;
    };
    for (const Case& c : {Case{96, 20}, Case{144, 30}, Case{120, 25}})
    {
        win32ui::SetDpi(c.dpi);
        SendMessageA(list, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
        EXPECT_EQ(SendMessageA(list, ROWVANE_MSG_GETROWHEIGHT, 0, 0), c.height) << c.dpi;
    }
    win32ui::SetDpi(96);
}

TEST_F(ShownLog, ContextMenuCopiesTheClickedEvent)
{
    ReplyCount(2);
    ReplyPage({PlainEvent(1, 12), PlainEvent(2, 13)});
    HWND list = log->GetTable()->GetListWnd();
    EXPECT_TRUE(log->IsEnableMenuItem(TEXT_COPY)) << "the selected row is loaded";
    ExpectMenuCommand(TEXT_COPY);
    log->OnListContextMenu(GetNFixedRows(list) + 1, 0, 2);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(data, nullptr);
    const std::u16string text(static_cast<const char16_t*>(GlobalLock(data)));
    GlobalUnlock(data);
    CloseClipboard();
    EXPECT_NE(text.find(u"\r\n13\t02.01.2024, 03:13:00\t3\t17\tClass 13 added\t"), std::u16string::npos)
        << "the second row, clicked, is copied with its stored time";
    const std::vector<SystemDialogCall> calls = SystemDialogCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().kind, SystemDialogCall::Kind::Menu);
}

TEST_F(ShownLog, TheTypeListFollowsTheSearchAfterAPause)
{
    HWND pane = log->FilterPane()->GetHwnd();
    HWND types = GetDlgItem(pane, CDlgLogFilter::ID_TYPES);
    log->FilterPane()->SetTypeTicked(200, true);
    SetDlgItemTextA(pane, CDlgLogFilter::ID_SEARCH, "class");
    PumpMessages();
    EXPECT_EQ(GetNRows(types) - GetNFixedRows(types), 3) << "not before the pause";
    AdvanceClock(750);
    ASSERT_EQ(GetNRows(types) - GetNFixedRows(types), 2);
    char text[64] = {};
    GetCellText(types, GetNFixedRows(types), 1, text, sizeof text);
    EXPECT_STREQ(text, "Class added");
    // "Select visible" ticks the listed types; the hidden one keeps its tick.
    SendMessageA(pane, WM_COMMAND, MAKEWPARAM(CDlgLogFilter::ID_SELECT_VISIBLE, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(pane, CDlgLogFilter::ID_SELECT_VISIBLE)));
    EXPECT_EQ(log->FilterPane()->State().filter.Actions, (std::set<int>{36, 112, 200}));
    SendMessageA(pane, WM_COMMAND, MAKEWPARAM(CDlgLogFilter::ID_CLEAR_VISIBLE, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(pane, CDlgLogFilter::ID_CLEAR_VISIBLE)));
    EXPECT_EQ(log->FilterPane()->State().filter.Actions, (std::set<int>{200}));
    GetDlgItemTextA(pane, CDlgLogFilter::ID_COUNTER, text, sizeof text);
    EXPECT_STREQ(text, "Selected: 1");
}

TEST_F(ShownLog, TheTypeListIsOrderedByDescriptionLetterCaseAside)
{
    CDlgLogFilter* pane = log->FilterPane();
    CInfoAuditActionDef lower;
    lower.ID = 1;
    lower.Description = "access granted";
    lower.ParameterNames = {{1, "Who"}};
    CInfoAuditActionDef none;
    none.ID = 2;
    pane->State().definitions[lower.ID] = lower;
    pane->State().definitions[none.ID] = none;
    pane->RefillTypes();
    HWND types = GetDlgItem(pane->GetHwnd(), CDlgLogFilter::ID_TYPES);
    const char* const expected[] = {"access granted", "Class added", "Class changed", "Dealer library changed"};
    ASSERT_EQ(GetNRows(types) - GetNFixedRows(types), 4) << "a definition without a description is not listed";
    for (int i = 0; i < 4; ++i)
    {
        char text[64] = {};
        GetCellText(types, GetNFixedRows(types) + i, 1, text, sizeof text);
        EXPECT_STREQ(text, expected[i]) << i;
    }
    // A click on a row's check box ticks that row's type.
    RECT box{};
    ASSERT_TRUE(GetItemRect(types, GetNFixedRows(types), 0, &box));
    win32ui::input::ClickAt(types, POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2});
    PumpMessages();
    EXPECT_EQ(pane->State().filter.Actions, (std::set<int>{1}));
    EXPECT_EQ(pane->ShownDefinition(), 1);

    // Sorted the other way round by a person, the first row shown is the
    // last type: its check box ticks that type.
    const SORTFIELD descending{1, ROWVANE_SORT_DESCENDING};
    ASSERT_TRUE(ListSetSortFields(types, 1, &descending));
    const LONG_PTR shownFirst = GetUserDataByCurrentRow(types, GetNFixedRows(types));
    ASSERT_NE(shownFirst, ROWVANE_NO_DATA);
    ASSERT_EQ(reinterpret_cast<const CInfoAuditActionDef*>(shownFirst)->ID, 200);
    ASSERT_TRUE(GetItemRect(types, GetNFixedRows(types), 0, &box));
    win32ui::input::ClickAt(types, POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2});
    PumpMessages();
    EXPECT_EQ(pane->State().filter.Actions, (std::set<int>{1, 200}));
}

namespace
{
// The pane opened under regional settings of another country.
class ShownLogInRegion : public ShownLog
{
protected:
    void BeforeBuild() override
    {
        win32ui::SetRegionalSetting("sShortDate", "yyyy-MM-dd");
        win32ui::SetRegionalSetting("sTimeFormat", "HH:mm");
        RefreshLocaleSettings();
    }
    void TearDown() override
    {
        ShownLog::TearDown();
        win32ui::ResetRegionalSettings();
        RefreshLocaleSettings();
    }
};
} // namespace

TEST_F(ShownLogInRegion, TheDatePickersShowTheRegionalFormat)
{
    HWND pane = log->FilterPane()->GetHwnd();
    char text[64] = {};
    // January 1st 2024, 00:00 UTC, in Moscow time.
    GetWindowTextA(GetDlgItem(pane, CDlgLogFilter::ID_BEGIN), text, sizeof text);
    EXPECT_STREQ(text, "2024-01-01 03:00");
    GetWindowTextA(GetDlgItem(pane, CDlgLogFilter::ID_END), text, sizeof text);
    EXPECT_STREQ(text, "2024-01-31 03:00");
    // What they show reads back as the same times.
    log->FilterPane()->SetTypeTicked(36, true);
    log->FilterPane()->OnRequest();
    ASSERT_EQ(log->reads.size(), 1u);
    EXPECT_EQ(log->GetFilter().BeginTime.ToInt64(), Start().BeginTime.ToInt64());
    EXPECT_EQ(log->GetFilter().EndTime.ToInt64(), Start().EndTime.ToInt64());
}

// The client program's tab at the sizes a person runs it: the list has room
// for a good number of rows, and the details panel under it keeps every one
// of its controls inside it, its parameter list with room for rows too.
TEST_F(ShownLog, AtThePersonsScreenSizesTheListHasRoomAndTheDetailsAreWhole)
{
    std::vector<Maudit::CInfoAuditLogShort> events;
    for (int row = 1; row <= 58; ++row)
        events.push_back(PlainEvent(row, row));
    ReplyCount(58);
    ReplyPage(events);
    HWND details = log->Details()->GetHwnd();
    HWND listWindow = log->GetTable()->GetListWnd();
    // The main window's size, and what its menu, tab strip, status line and
    // frame leave the tab (121 pixels down, 4 across).
    for (const SIZE screen : {SIZE{1024, 768}, SIZE{1366, 768}, SIZE{1920, 1080}})
    {
        const std::string name = std::to_string(screen.cx) + "x" + std::to_string(screen.cy);
        SCOPED_TRACE(name);
        RECT frame{0, 0, screen.cx - 4, screen.cy - 121};
        AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
        MoveWindow(host, 0, 0, frame.right - frame.left, frame.bottom - frame.top, TRUE);
        Layout();
        PumpMessages();
        EXPECT_GE(rowvane::ListReader(listWindow).PageRows(), velcore::kCatalogRoomyRows);

        // The panel stands in the tab, under the list, without a pane to
        // scroll it, and each of its controls lies inside it.
        EXPECT_EQ(GetParent(details), host);
        RECT tab{};
        GetClientRect(host, &tab);
        RECT panel{};
        GetWindowRect(details, &panel);
        MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&panel), 2);
        EXPECT_GE(panel.top, 0);
        EXPECT_LE(panel.bottom, tab.bottom);
        RECT table{};
        GetWindowRect(log->GetTable()->GetHwnd(), &table);
        MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&table), 2);
        EXPECT_LE(table.bottom, panel.top) << "the list and the panel do not overlap";
        RECT inside{};
        GetClientRect(details, &inside);
        for (HWND child = GetWindow(details, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        {
            RECT at{};
            GetWindowRect(child, &at);
            MapWindowPoints(nullptr, details, reinterpret_cast<POINT*>(&at), 2);
            EXPECT_GE(at.top, 0) << GetDlgCtrlID(child);
            EXPECT_LE(at.bottom, inside.bottom) << GetDlgCtrlID(child);
            EXPECT_LE(at.right, inside.right) << GetDlgCtrlID(child);
        }
        // Controls keep their order: the parameter list ends above the check
        // box under it, and shows rows.
        HWND parameters = GetDlgItem(details, CDlgLogDetails::ID_LIST);
        RECT list{};
        GetWindowRect(parameters, &list);
        RECT check{};
        GetWindowRect(GetDlgItem(details, CDlgLogDetails::ID_ONLY_DIFFERING), &check);
        EXPECT_LT(list.bottom, check.top);
        EXPECT_GE(rowvane::ListReader(parameters).PageRows(), 3);
    }
}
