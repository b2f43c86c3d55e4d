// The helpers that work on windows: the edit checks as a person types, the
// file dialog, the program's folders and the small window utilities.
#include "WindowTestSupport.h"
#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/InlineHelpers.h"

#include "commdlg.h"
#include "win32ui/Input.h"
#include "win32ui/SystemSettings.h"
#include "win32ui/testing/TestKit.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>

namespace
{

using win32ui::testing::PumpMessages;

// Runs the window helpers against live controls: every test gets a host window with one edit
// control, and results are read back with ordinary window messages. For the edit checks a test
// installs a callback in testwindows::onControlNotify, types or pastes text, and then looks at the
// text, the caret and the undo state. That callback is shared state, so the fixture clears it
// before the windows go. File dialogs are answered by expectations that must be queued before the
// helper is called. Locale settings are fixed in SetUp, and a test that changes one has to refresh
// them before it types.
int gModule;
// Only the address of gModule matters: it gives a non-null instance value that belongs to this
// test, and the variable's content is never read.
const HINSTANCE kInstance = reinterpret_cast<HINSTANCE>(&gModule);
constexpr int kEditId = 100;

class HelpersWindow : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // The separators are pinned so that typed texts such as "12.5" mean the same on every
        // machine. The refresh below has to come after both settings, or the helpers would not
        // work with them.
        win32ui::SetRegionalSetting("sDecimal", ".");
        win32ui::SetRegionalSetting("sThousand", " ");
        RefreshLocaleSettings();
        testwindows::RegisterTestClass("HelpersHost", testwindows::NotifyingHostProc, kInstance);
        host_ = CreateWindowExA(0, "HelpersHost", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                nullptr, kInstance, nullptr);
        // A child window takes its control id through the menu parameter. ES_AUTOHSCROLL lets the
        // text grow past the 200 pixel width, so that only the checks limit what can be typed.
        edit_ = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 10, 10, 200, 20,
                                host_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), kInstance, nullptr);
        // A fatal failure in SetUp skips the test body while TearDown still runs. Testing the
        // child covers the host as well, because a child window cannot be created without its
        // parent.
        ASSERT_NE(edit_, nullptr);
    }
    void TearDown() override
    {
        // Callbacks may hold the test object or a local buffer of a test body that has already
        // ended, so the hook is dropped before DestroyWindow can raise another notice.
        testwindows::onControlNotify = nullptr;
        DestroyWindow(host_);
        RefreshLocaleSettings();
        ModelTest::TearDown();
    }
    // Without an argument the fixture's edit control is read. At most 1023 characters come back,
    // so longer texts need another way of reading.
    std::string Text(HWND hwnd = nullptr) const
    {
        char buffer[1024] = {};
        GetWindowTextA(hwnd != nullptr ? hwnd : edit_, buffer, sizeof(buffer));
        return buffer;
    }
    // With nothing selected, start and end of the selection are equal, and either is the caret.
    // The pointers receive full 32-bit positions, which the packed return value of EM_GETSEL could
    // not hold.
    int Caret() const
    {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageA(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return static_cast<int>(end);
    }
    // Puts a text in place with no check watching.
    void Prepare(const std::string& text, int caret)
    {
        // The callback is set aside and put back, because setting the text raises change notices
        // and an installed check could alter the very text being prepared.
        auto saved = testwindows::onControlNotify;
        testwindows::onControlNotify = nullptr;
        SetWindowTextA(edit_, text.c_str());
        SendMessageA(edit_, EM_SETSEL, static_cast<WPARAM>(caret), static_cast<LPARAM>(caret));
        // With the undo buffer emptied here, a later EM_CANUNDO speaks only of edits made after
        // the preparation.
        SendMessageA(edit_, EM_EMPTYUNDOBUFFER, 0, 0);
        testwindows::onControlNotify = saved;
    }
    // Pumps the messages before returning, so the caller can read the text and caret at once.
    void TypeText(const std::string& text)
    {
        win32ui::input::Type(edit_, text);
        PumpMessages();
    }

    HWND host_ = nullptr;
    HWND edit_ = nullptr;
};

// ---------------------------------------------------------------- CheckInput

class HelpersNumericTyping : public HelpersWindow
{
protected:
    // The base SetUp runs first because it creates the edit control whose notices the callback
    // handles.
    void SetUp() override
    {
        HelpersWindow::SetUp();
        // Two decimals and five digits before the separator are allowed. The callback captures
        // nothing, so it can safely be called at any point of the test's life.
        testwindows::onControlNotify = [](HWND edit, WORD notify) { CheckInput(edit, notify, 2, 5, 0); };
    }
};

TEST_F(HelpersNumericTyping, TypedNumbersKeepWhatFitsTwoDecimalsAndFiveDigits)
{
    // The limit of five counts only the digits before the separator: "12345.67" passes with seven
    // digits in all, while the sixth digit of "123456" is refused. A minus counts only at the
    // front, a second separator is dropped, and the blank is refused even though it is the
    // thousand separator set in SetUp.
    const std::pair<const char*, const char*> cases[] = {
        {"12345.67", "12345.67"}, {"-12", "-12"},  {"123456", "12345"}, {"1.234", "1.23"}, {"1-2", "12"}, {"1 2", "12"},
        {"-12a", "-12"},          {"1..5", "1.5"},
    };
    for (const auto& [typed, kept] : cases)
    {
        Prepare("", 0);
        TypeText(typed);
        EXPECT_EQ(Text(), kept) << typed;
        EXPECT_EQ(Caret(), static_cast<int>(std::strlen(kept))) << typed;
        // Undo is empty even for "-12", where nothing was refused, so a typed text that passes the
        // check cannot be undone either.
        EXPECT_EQ(SendMessageA(edit_, EM_CANUNDO, 0, 0), 0) << typed;
    }
}

TEST_F(HelpersNumericTyping, ACharacterRefusedInTheMiddleIsTheOneTaken)
{
    // Typing 9 at position 2 makes "1.923", one decimal too many. The 9 itself has to go: cutting
    // the end instead would leave "1.92". The caret returns to where it stood before the key.
    Prepare("1.23", 2);
    TypeText("9");
    EXPECT_EQ(Text(), "1.23");
    EXPECT_EQ(Caret(), 2);
    // Here the 3 gives "132.5", three digits and one decimal, which is within the limits.
    Prepare("12.5", 1);
    TypeText("3");
    EXPECT_EQ(Text(), "132.5") << "an accepted character stays";
}

TEST_F(HelpersNumericTyping, APasteThatCannotBeRepairedIsUndone)
{
    Prepare("12", 2);
    // TRUE makes the replacement undoable, which the check relies on. The text becomes "12ab" in a
    // single change, so taking out one character would still leave a letter, and only undoing the
    // whole paste gives "12" again.
    SendMessageA(edit_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("ab"));
    PumpMessages();
    EXPECT_EQ(Text(), "12");
    // The undo buffer is emptied after the repair, so another undo cannot bring the letters back.
    EXPECT_EQ(SendMessageA(edit_, EM_CANUNDO, 0, 0), 0);
}

TEST_F(HelpersNumericTyping, TheUsersSeparatorsAreTheOnesTyped)
{
    win32ui::SetRegionalSetting("sDecimal", ",");
    // The fixture's SetUp has already loaded "." as the decimal separator, so the change needs a
    // refresh of its own. After it, "12,345" loses its third decimal.
    RefreshLocaleSettings();
    Prepare("", 0);
    TypeText("12,345");
    EXPECT_EQ(Text(), "12,34");
    Prepare("", 0);
    TypeText("1.5");
    EXPECT_EQ(Text(), "1.5") << "'.' stays the neutral separator";
}

TEST_F(HelpersWindow, ChecksActOnlyOnChangeNotices)
{
    // CheckInput would not leave letters in place, so an unchanged "abc" shows that the notice
    // code was looked at first. Both forms are called, one with the control itself and one with
    // its parent and id.
    Prepare("abc", 3);
    CheckInput(edit_, EN_UPDATE, 2, 5, 0);
    CheckInput(host_, kEditId, EN_SETFOCUS, 2, 5, 0);
    CheckInputText(edit_, EN_KILLFOCUS, 1, is_valid_input);
    char buffer[8];
    CheckInputAddressIP(edit_, buffer, sizeof(buffer), EN_UPDATE);
    EXPECT_EQ(Text(), "abc");
    // With the right notice but no control, the call has to return without touching anything.
    CheckInputAddressIP(nullptr, buffer, sizeof(buffer), EN_CHANGE);
}

TEST_F(HelpersWindow, TheDialogFormChecksTheItem)
{
    // This form finds the control through the host and the id and needs no handle from the notice.
    // With no decimals allowed the point is refused, then 3 fills the third place and 4, 5 and 6
    // are refused, which leaves "123".
    testwindows::onControlNotify = [this](HWND, WORD notify) { CheckInput(host_, kEditId, notify, 0, 3, 0); };
    TypeText("12.3456");
    EXPECT_EQ(Text(), "123");
}

TEST_F(HelpersWindow, HexTextKeepsHexDigitsWithinTheLength)
{
    testwindows::onControlNotify = [](HWND edit, WORD notify) { CheckInputHexText(edit, notify, 4); };
    // The z is refused and does not count towards the limit of four, so A and 1 still fit and only
    // the 2 is left over. Letters keep the case in which they were typed.
    TypeText("0fzA12");
    EXPECT_EQ(Text(), "0fA1");
    EXPECT_EQ(SendMessageA(edit_, EM_CANUNDO, 0, 0), 0);
}

TEST_F(HelpersWindow, AddressOctetsStayWithinAByte)
{
    char buffer[16];
    // The callback holds a reference to the local buffer, which stays valid for all typing in this
    // body; TearDown removes the callback afterwards.
    testwindows::onControlNotify = [&buffer](HWND edit, WORD notify)
    { CheckInputAddressIP(edit, buffer, sizeof(buffer), notify); };
    // After "25" the 6 would make 256, above 255, and is refused; the 7 would then make 257 and is
    // refused as well.
    TypeText("2567");
    EXPECT_EQ(Text(), "25");
    Prepare("", 0);
    // A star stands for the whole octet, so no digit may follow it.
    TypeText("*1");
    EXPECT_EQ(Text(), "*");
    Prepare("", 0);
    TypeText("007");
    EXPECT_EQ(Text(), "007");
    // The buffer follows the accepted text as typed, leading zeros included, and not its numeric
    // value.
    EXPECT_STREQ(buffer, "007");
}

// ------------------------------------------------------------- BrowseFile

const char kFilter[] = "Workbook (*.xlsx)\0*.xlsx\0Text (*.csv)\0*.csv\0All files\0*.*\0";

TEST_F(HelpersWindow, BrowseFileAddsTheChosenFiltersExtension)
{
    const std::string folder = win32ui::testing::TestFolder();
    struct Case
    {
        std::string chosen;
        DWORD index;
        std::string result;
    };
    // Filter indexes count from 1. The extension is added only to a name without one: a trailing
    // dot is completed, "data.txt" stays although the csv filter is chosen, and the "*.*" filter
    // has nothing to add.
    const Case cases[] = {
        {folder + "/report", 1, folder + "/report.xlsx"},
        {folder + "/report.", 2, folder + "/report.csv"},
        {folder + "/data.txt", 2, folder + "/data.txt"},
        {folder + "/plain", 3, folder + "/plain"},
    };
    for (const Case& c : cases)
    {
        // The answer is queued before BrowseFile runs, because the call itself opens the dialog
        // and waits for its result.
        win32ui::testing::ExpectFileDialog(c.chosen, c.index);
        char path[MAX_PATH] = "";
        // The index goes in as the preselected filter and comes back as the one chosen, so each
        // case starts again from 1.
        int index = 1;
        ASSERT_TRUE(BrowseFile(host_, "Save as", kFilter, folder.c_str(), path, sizeof(path), &index, true));
        EXPECT_EQ(path, c.result);
        EXPECT_EQ(index, static_cast<int>(c.index));
    }
    const auto calls = win32ui::testing::SystemDialogCalls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, win32ui::testing::SystemDialogCall::Kind::SaveFile);
    EXPECT_EQ(calls[0].title, "Save as");
    // 0x8004 is OFN_NOREADONLYRETURN (0x8000) together with OFN_HIDEREADONLY (0x4), so both bits
    // have to be set.
    EXPECT_EQ(calls[0].flags & (OFN_HIDEREADONLY | OFN_NOREADONLYRETURN), 0x8004u);
    char current[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof(current), current);
    // GetWorkingDirectory ends in a slash and GetCurrentDirectoryA does not, so one is added.
    // After the dialogs the current directory is the program's folder, not the folder that was
    // browsed.
    EXPECT_EQ(std::string(current) + "/", GetWorkingDirectory());
}

TEST_F(HelpersWindow, BrowseFileLeavesThePathWhenCancelledOrWhenTheNameDoesNotFit)
{
    char path[16] = "keep.csv";
    int index = 2;
    win32ui::testing::ExpectCancelledDialog();
    EXPECT_FALSE(BrowseFile(host_, "Open", kFilter, "", path, sizeof(path), &index, false));
    EXPECT_STREQ(path, "keep.csv");
    EXPECT_EQ(win32ui::testing::SystemDialogCalls().back().kind, win32ui::testing::SystemDialogCall::Kind::OpenFile);

    // "/tmp/0123456789" and ".xlsx" need 21 bytes.
    char small[20];
    // The filler makes a stray write visible: after "old" is copied in, the last byte must still
    // be 'z' when the call has failed.
    std::memset(small, 'z', sizeof(small));
    std::strcpy(small, "old");
    win32ui::testing::ExpectFileDialog("/tmp/0123456789", 1);
    EXPECT_FALSE(BrowseFile(host_, "Save", kFilter, "", small, sizeof(small), &index, true));
    EXPECT_STREQ(small, "old");
    // The dialog answered with filter 1, but a failed call leaves the caller's index as it was,
    // just like the path.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(small[19], 'z');
}

TEST_F(HelpersWindow, FilterExtensionsByIndex)
{
    EXPECT_EQ(GetFilterExtension(kFilter, 1), "xlsx");
    EXPECT_EQ(GetFilterExtension(kFilter, 2), "csv");
    EXPECT_EQ(GetFilterExtension(kFilter, 3), "");
    // Index 4 lies behind the last pair, so the search has to stop at the list's closing null
    // instead of reading on.
    EXPECT_EQ(GetFilterExtension(kFilter, 4), "");
    EXPECT_EQ(GetFilterExtension(kFilter, 0), "");
    EXPECT_EQ(GetFilterExtension(nullptr, 1), "");
}

// ---------------------------------------------------------------- folders

TEST_F(HelpersWindow, TheProgramsFolderEndsInASlash)
{
    char exe[PATH_MAX] = {};
    // readlink adds no terminator. The zeroed array and the byte held back keep the path a proper
    // string.
    ASSERT_GT(::readlink("/proc/self/exe", exe, sizeof(exe) - 1), 0);
    std::string expected = exe;
    // Adding one to the position keeps the slash itself, so "/a/b" would become "/a/".
    expected.resize(expected.rfind('/') + 1);
    EXPECT_EQ(GetWorkingDirectory(), expected);
}

TEST_F(HelpersWindow, ThePersonalFolderExists)
{
    const std::string folder = GetPersonalFolder(nullptr);
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(IsPathExisting(folder));
    // rfind limited to position 0 is a test for a prefix: it gives 0 only when the folder starts
    // with the test folder.
    EXPECT_EQ(folder.rfind(win32ui::testing::TestFolder(), 0), 0u) << "the test's own home: " << folder;
    EXPECT_FALSE(IsPathExisting(""));
    EXPECT_FALSE(IsPathExisting(folder + "/missing-folder"));
}

// --------------------------------------------------------- window utilities

HWND Child(HWND parent, const char* cls, const char* text, DWORD style, int id, int x = 0, int y = 0)
{
    return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, 50, 20, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), kInstance, nullptr);
}

TEST_F(HelpersWindow, FirstAndLastTabItemsAreEnabledTabStops)
{
    HWND pane = Child(host_, "STATIC", "", WS_CLIPCHILDREN, 200);
    // The second argument picks the end: 0 asks for the first tab stop, 1 for the last. A pane
    // without children has neither.
    EXPECT_EQ(GetFirstDlgTabItem(pane, 0), nullptr);
    Child(pane, "STATIC", "label", 0, 201);
    HWND a = Child(pane, "EDIT", "", WS_TABSTOP, 202);
    HWND b = Child(pane, "EDIT", "", WS_TABSTOP, 203);
    HWND c = Child(pane, "BUTTON", "ok", WS_TABSTOP, 204);
    Child(pane, "BUTTON", "no stop", 0, 205);
    EnableWindow(b, FALSE);
    EXPECT_EQ(GetFirstDlgTabItem(pane, 0), a);
    EXPECT_EQ(GetFirstDlgTabItem(pane, 1), c);
    // With c disabled, the search from the end has to pass the control without a tab stop, c and
    // the disabled b before it reaches a.
    EnableWindow(c, FALSE);
    EXPECT_EQ(GetFirstDlgTabItem(pane, 1), a);
}

TEST_F(HelpersWindow, CounterTextsKeepTheirLabel)
{
    HWND stat = Child(host_, "STATIC", "Rows: 10", 0, 300);
    UpdateCounterStatControl(host_, 300, 25);
    EXPECT_EQ(Text(stat), "Rows: 25");
    // With no colon in the text nothing is kept as a label, and just the blank and the number
    // remain.
    SetWindowTextA(stat, "Rows");
    UpdateCounterStatControl(host_, 300, 25);
    EXPECT_EQ(Text(stat), " 25");

    std::string out = "old";
    EXPECT_EQ(GetControlEditText(host_, 300, &out), 3u);
    EXPECT_EQ(out, " 25");
    // Far longer than the old content of the string, so the helper has to size the result by the
    // control's text. The returned length leaves out the terminator.
    const std::string longText(5000, 'q');
    SetWindowTextA(stat, longText.c_str());
    EXPECT_EQ(GetControlEditText(host_, 300, &out), 5000u);
    EXPECT_EQ(out, longText);
}

TEST_F(HelpersWindow, TheCursorGoesToTheEndOfTheItem)
{
    Prepare("hello", 0);
    HWND dialog = host_;
    SetCursorToTheEndOfLine(dialog, kEditId, "");
    EXPECT_EQ(Caret(), 0) << "an empty text moves nothing";
    SetCursorToTheEndOfLine(dialog, kEditId, "hello");
    EXPECT_EQ(Caret(), 5);
    EXPECT_EQ(Text(), "hello");
}

TEST_F(HelpersWindow, TheListBoxExtentShowsTheWidestItemOfAnyLength)
{
    HWND list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_HSCROLL, 0, 0, 120, 100, host_, nullptr,
                                kInstance, nullptr);
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("short"));
    RECT client{};
    GetClientRect(list, &client);
    CalcListBoxScrollHorz(list);
    // An item narrower than the list does not shrink the extent below the client width.
    EXPECT_EQ(SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0), client.right);

    const std::string longItem(3000, 'W');
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(longItem.c_str()));
    HDC dc = GetDC(list);
    // The list's own font has to be selected before measuring, or the width would belong to the
    // default font of the device context.
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(list, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32A(dc, longItem.c_str(), static_cast<int>(longItem.size()), &size);
    ReleaseDC(list, dc);
    // Makes sure the long item really exceeds the client area; otherwise the last check could not
    // tell the two cases apart.
    ASSERT_GT(size.cx, client.right);
    CalcListBoxScrollHorz(list);
    EXPECT_EQ(SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0), size.cx + 3 * GetSystemMetrics(SM_CXBORDER) + 10);
}

TEST_F(HelpersWindow, WindowsAreCentredOnTheDesktopAndTheMonitor)
{
    HWND top = CreateWindowExA(0, "STATIC", "", WS_POPUP, 5, 5, 200, 101, nullptr, nullptr, kInstance, nullptr);
    CenterWindow(top);
    RECT rc{};
    GetWindowRect(top, &rc);
    // The expected desktop is 1920 by 1080, with its centre at 960, 540. Half of the odd height
    // 101 is cut to 50, which gives a top of 490.
    EXPECT_EQ(rc.left, 960 - 100);
    EXPECT_EQ(rc.top, 540 - 50);
    EXPECT_EQ(rc.right - rc.left, 200);

    SetWindowPos(top, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Centring inside this rectangle would give a left edge of 100. The expected 860 shows that
    // the rectangle only picks the monitor and the window is centred on that.
    RECT area{100, 100, 300, 300};
    CenterWindowOnMonitor(top, &area);
    GetWindowRect(top, &rc);
    EXPECT_EQ(rc.left, 860);
    EXPECT_EQ(rc.top, 490);

    POINT origin{0, 0};
    ClientToScreen(host_, &origin);
    // The rectangle is built from the client origin in screen coordinates, so converting it has to
    // give back just the offsets 3, 4, 30 and 40.
    RECT r{origin.x + 3, origin.y + 4, origin.x + 30, origin.y + 40};
    ScreenToClientRect(host_, &r);
    EXPECT_EQ(r.left, 3);
    EXPECT_EQ(r.top, 4);
    EXPECT_EQ(r.right, 30);
    EXPECT_EQ(r.bottom, 40);
    DestroyWindow(top);
}

TEST_F(HelpersWindow, TheClientsMainWindowIsTheLastTarvelFrame)
{
    EXPECT_EQ(FindClientMainWindow(), nullptr);
    testwindows::RegisterTestClass("Afx:400000:8", DefWindowProcA, kInstance);
    HWND frame = CreateWindowExA(0, "Afx:400000:8", "Shares - Tarvel", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                                 nullptr, kInstance, nullptr);
    // Two near misses stand beside the frame: this one has the title but another class, the next
    // one the class but another title. Both parts have to match.
    HWND other = CreateWindowExA(0, "STATIC", "Tarvel", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, kInstance, nullptr);
    HWND untitled = CreateWindowExA(0, "Afx:400000:8", "Other", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                    kInstance, nullptr);
    EXPECT_EQ(FindClientMainWindow(), frame);
    DestroyWindow(frame);
    DestroyWindow(other);
    DestroyWindow(untitled);
}

TEST_F(HelpersWindow, FontsAndColoursOfDialogs)
{
    HDC dc = GetDC(host_);
    HFONT font = CreateDefaultFont(dc);
    ASSERT_NE(font, nullptr);
    LOGFONTA lf{};
    ASSERT_GT(GetObjectA(font, sizeof(lf), &lf), 0);
    // A negative height asks for the character height without internal leading. At 96 DPI, 8
    // points give MulDiv(8, 96, 72) = 11, so lfHeight is -11.
    EXPECT_EQ(lf.lfHeight, -MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72));
    EXPECT_EQ(lf.lfCharSet, 204);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");

    // Only the host is passed, yet the edit control reports the font afterwards, so the helper
    // hands it on to the children.
    SetDlgFont(host_, font);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(edit_, WM_GETFONT, 0, 0)), font);

    EXPECT_TRUE(SetControlColor(host_, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit_), kEditId));
    EXPECT_EQ(GetTextColor(dc), RGB(0x20, 0x40, 0x80));
    // The colour is reset so that the refused call can be seen to leave it alone: the control
    // passed there does not have the id asked for.
    SetTextColor(dc, 0);
    EXPECT_FALSE(SetControlColor(host_, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(host_), kEditId));
    EXPECT_EQ(GetTextColor(dc), 0u);
    EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_BTNFACE));
    ReleaseDC(host_, dc);
    // WM_SETFONT does not hand over ownership, so both windows let go of the font before it is
    // deleted.
    SendMessageA(edit_, WM_SETFONT, 0, FALSE);
    SendMessageA(host_, WM_SETFONT, 0, FALSE);
    DeleteObject(font);
}

} // namespace
