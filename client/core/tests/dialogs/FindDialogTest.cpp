// The process-wide find dialog: its place in [Search] of "Tarvel.ini", its
// subscribers and the requests it posts them, its result texts, buttons and
// lock.
#include "DlgTestSupport.h"

#include "velcore/dialogs/DlgFind.h"
#include "velcore/helpers/Helpers.h"

#include <win32ui/Input.h>

#include "PrivateProfile.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

using namespace dlg_test;
using win32ui::testing::PumpMessages;

namespace
{

// The search requests each target window was posted.
std::map<HWND, int>& SearchRequests()
{
    // Counts by window handle. Indexing an unknown window adds it with 0, so a test can ask about
    // a target that never got a request.
    static std::map<HWND, int> requests;
    return requests;
}

LRESULT CALLBACK TargetProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The request is counted and nothing more: no search runs and nothing is reported back to the
    // dialog by this window.
    if (message == WM_FIND_SEARCH)
        ++SearchRequests()[hwnd];
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

// Left, top, right and bottom, so the window is 800 wide and 600 high. The centring checks are
// computed from these numbers.
const RECT kMainWindow{100, 60, 900, 660};

class FindDialog : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        SearchRequests().clear();
        // The file name is appended directly, so the working directory has to end with a
        // separator.
        settings = GetWorkingDirectory() + "Tarvel.ini";
        std::ifstream in(settings, std::ios::binary);
        hadSettings = in.good();
        // An existing settings file is kept in memory byte for byte, so that TearDown can write it
        // back after the test.
        if (hadSettings)
        {
            std::ostringstream all;
            all << in.rdbuf();
            savedSettings = all.str();
        }
        std::remove(settings.c_str());

        WNDCLASSA target{};
        target.lpfnWndProc = TargetProc;
        target.lpszClassName = "FindTestTarget";
        // This runs for every test of the process. Registering a name that is already taken fails
        // and the first class stays in use, which is why the result is not checked.
        RegisterClassA(&target);
        WNDCLASSA frame{};
        frame.lpfnWndProc = DefWindowProcA;
        frame.lpszClassName = "AfxFrameOrView";
        RegisterClassA(&frame);
        // CreateWindowExA wants a width and a height, so the rectangle is converted: 900 - 100 =
        // 800 and 660 - 60 = 600.
        main = CreateWindowExA(0, "AfxFrameOrView", "Tarvel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, kMainWindow.left,
                               kMainWindow.top, kMainWindow.right - kMainWindow.left,
                               kMainWindow.bottom - kMainWindow.top, nullptr, nullptr, nullptr, nullptr);
        first = MakeTarget("first");
        second = MakeTarget("second");
        ASSERT_NE(main, nullptr);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
    }
    void TearDown() override
    {
        // The instance goes first, while the target windows and the search parameters it resets on
        // release still exist. This also comes before the settings file is removed, so a place
        // written this late is not left behind.
        CDlgFind::GetInstance().reset();
        DestroyWindow(first);
        DestroyWindow(second);
        DestroyWindow(main);
        std::remove(settings.c_str());
        if (hadSettings)
        {
            std::ofstream out(settings, std::ios::binary);
            out << savedSettings;
        }
        DialogTest::TearDown();
    }

    HWND MakeTarget(const char* title)
    {
        return CreateWindowExA(0, "FindTestTarget", title, WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                               nullptr, nullptr);
    }
    // The reference is good until the instance is reset; a test that releases it has to call
    // Create again and use the new one.
    CDlgFind& Create(HWND subscriber, const std::string& title = "Search by catalogs")
    {
        std::shared_ptr<CDlgFind>& made = CDlgFind::CreateInstance(&params, &info, {subscriber, title});
        EXPECT_EQ(made, CDlgFind::GetInstance());
        return *made;
    }
    void WriteSettings(const std::string& text)
    {
        std::ofstream out(settings, std::ios::binary);
        out << text;
    }
    // The default of -100 differs from the coordinates the tests save, so a key that was never
    // written shows up as a mismatch.
    int Saved(const char* key) { return lx_GetPrivateProfileInt("Search", key, -100, settings.c_str()); }
    RECT Place(HWND window)
    {
        RECT rect{};
        GetWindowRect(window, &rect);
        return rect;
    }
    // Where the dialog stands when centred over the main window.
    POINT Centred(HWND window)
    {
        const RECT rect = Place(window);
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        // Half of the spare room is added to the main window's corner. A dialog of 400 by 200
        // would stand at 100 + (800 - 400) / 2 = 300 and 60 + (600 - 200) / 2 = 260.
        return POINT{kMainWindow.left + ((kMainWindow.right - kMainWindow.left) - width) / 2,
                     kMainWindow.top + ((kMainWindow.bottom - kMainWindow.top) - height) / 2};
    }
    void PressButton(CDlgFind& dialog, int id)
    {
        win32ui::input::Click(GetDlgItem(dialog.GetHwnd(), id));
        // The dialog posts its request to the subscriber, so the queue has to be emptied before
        // the counters can be read.
        PumpMessages();
    }
    // Shown by its own style: the dialog itself may be hidden.
    bool Visible(CDlgFind& dialog, int id)
    {
        return (GetWindowLongA(GetDlgItem(dialog.GetHwnd(), id), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    bool Enabled(CDlgFind& dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog.GetHwnd(), id)) != 0; }

    // Handed to the dialog by address: it stores its options here, and the tests read them back
    // from the same object.
    SEARCH_PARAMS params;
    std::string settings;
    bool hadSettings = false;
    std::string savedSettings;
    HWND main = nullptr;
    HWND first = nullptr;
    HWND second = nullptr;
};

} // namespace

TEST_F(FindDialog, WithoutASavedPlaceItOpensCentredAndReopensWhereItWasClosed)
{
    CDlgFind& dialog = Create(first);
    HWND window = dialog.GetHwnd();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(dialog.IsDialogVisible(), 0) << "made hidden";

    // Returns 1 when it had to move the dialog, and shows it as well. The same call at the end of
    // this test returns 0 because the place is already right.
    EXPECT_EQ(dialog.AlignToSavedUserPos(), 1);
    const POINT centred = Centred(window);
    EXPECT_EQ(Place(window).left, centred.x);
    EXPECT_EQ(Place(window).top, centred.y);
    EXPECT_EQ(dialog.IsDialogVisible(), 1);

    // SWP_NOSIZE makes the two zeros meaningless, so only the position changes. The new place is
    // not the centred one, so opening there later can only come from the saved values.
    SetWindowPos(window, nullptr, 321, 123, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(dialog.IsDialogVisible(), 0) << "closing hides";
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(Saved("X"), 321);
    EXPECT_EQ(Saved("Y"), 123);

    // From here on the first dialog reference and its window are dead, so the rest of the test
    // works with the new instance.
    CDlgFind::GetInstance().reset();
    EXPECT_FALSE(IsWindow(window)) << "released with the instance";
    CDlgFind& again = Create(first);
    ASSERT_NE(again.GetHwnd(), nullptr);
    EXPECT_EQ(again.AlignToSavedUserPos(), 1);
    EXPECT_EQ(Place(again.GetHwnd()).left, 321);
    EXPECT_EQ(Place(again.GetHwnd()).top, 123);
    EXPECT_EQ(again.AlignToSavedUserPos(), 0) << "already there";
}

struct SavedPlaceCase
{
    const char* settings;
    int x; // -1: centred
    int y;
};

class FindDialogPlace : public FindDialog, public ::testing::WithParamInterface<SavedPlaceCase>
{
};

TEST_P(FindDialogPlace, AnUnusableCoordinateIsCentredAndTheOtherKept)
{
    const SavedPlaceCase& c = GetParam();
    // Written before the dialog is created, so the values are in place whenever it reads them.
    WriteSettings(c.settings);
    CDlgFind& dialog = Create(first);
    HWND window = dialog.GetHwnd();
    ASSERT_NE(window, nullptr);
    dialog.AlignToSavedUserPos();
    const POINT centred = Centred(window);
    EXPECT_EQ(Place(window).left, c.x == -1 ? centred.x : c.x) << c.settings;
    EXPECT_EQ(Place(window).top, c.y == -1 ? centred.y : c.y) << c.settings;
}

// X and Y are judged separately: with X=99999 and Y=120 only X is centred. Letters, a trailing
// letter as in 1x and a negative number are refused like a value that is too large. Keys under
// another section do not count, even when an empty [Search] comes directly before it.
INSTANTIATE_TEST_SUITE_P(Settings, FindDialogPlace,
                         ::testing::Values(SavedPlaceCase{"[Search]\nX=40\nY=30\n", 40, 30},
                                           SavedPlaceCase{"[Search]\nX=99999\nY=120\n", -1, 120},
                                           SavedPlaceCase{"[Search]\nX=abc\nY=120\n", -1, 120},
                                           SavedPlaceCase{"[Search]\nX=-5\nY=40\n", -1, 40},
                                           SavedPlaceCase{"[Search]\nX=30\nY=1x\n", 30, -1},
                                           SavedPlaceCase{"[Search]\nX=30\nY=99999\n", 30, -1},
                                           SavedPlaceCase{"[Search]\n[General]\nX=40\nY=30\n", -1, -1},
                                           SavedPlaceCase{"[Other]\nX=40\nY=30\n", -1, -1}));

TEST_F(FindDialog, RequestsGoToTheLastSubscriberAndBackWhenItLeaves)
{
    CDlgFind& dialog = Create(first, "First table");
    HWND window = dialog.GetHwnd();
    ASSERT_NE(window, nullptr);
    // The newest subscriber becomes the current one and gives the window its caption; the first
    // stays registered behind it.
    dialog.Subscribe({second, "Second table"});
    EXPECT_EQ(dialog.GetCurrentParent(), second);
    EXPECT_EQ(Text(window), "Second table");

    SetDlgItemTextA(window, IDC_FIND_TEXT, "ab");
    PressButton(dialog, IDC_FIND_NEXT);
    EXPECT_EQ(SearchRequests()[second], 1);
    EXPECT_EQ(SearchRequests()[first], 0);
    EXPECT_EQ(params.GetSearchText(), "ab");
    EXPECT_TRUE(params.IsSearchDown());
    EXPECT_TRUE(IsWindow(window)) << "a modeless dialog stays";

    // When the current subscriber leaves, the dialog falls back to the remaining one and brings
    // back the title that one registered with.
    dialog.Unsubscribe({second, "Second table"});
    EXPECT_EQ(dialog.GetCurrentParent(), first);
    EXPECT_EQ(Text(window), "First table");
    PressButton(dialog, IDC_FIND_PREVIOUS);
    // The first window now has its one request, and the second one's count stays at 1, so nothing
    // went to the window that left.
    EXPECT_EQ(SearchRequests()[first], 1);
    EXPECT_EQ(SearchRequests()[second], 1);
    EXPECT_TRUE(params.IsSearchUp());

    // The last one leaving hides the dialog and saves its place.
    dialog.AlignToSavedUserPos();
    // Read before the last subscriber leaves, to compare with what is then found in the settings
    // file.
    const RECT place = Place(window);
    dialog.Unsubscribe({first, "First table"});
    EXPECT_EQ(dialog.GetCurrentParent(), nullptr);
    EXPECT_EQ(dialog.IsDialogVisible(), 0);
    EXPECT_EQ(Saved("X"), place.left);
    EXPECT_EQ(Saved("Y"), place.top);
}

TEST_F(FindDialog, ASubscriberKeepsItsFirstTitle)
{
    CDlgFind& dialog = Create(first, "First table");
    dialog.Subscribe({second, "Second table"});
    // Subscribing a known window again changes the caption and makes it current, but does not
    // replace its stored title.
    dialog.Subscribe({first, "Renamed"});
    EXPECT_EQ(Text(dialog.GetHwnd()), "Renamed") << "the caption is the title given";
    EXPECT_EQ(dialog.GetSubscribers().at(first), "First table");
    // The title passed here differs from the stored "First table" and the subscriber is still
    // removed, so the window handle alone identifies it.
    dialog.Unsubscribe({first, "Renamed"});
    EXPECT_EQ(dialog.GetCurrentParent(), second);
    EXPECT_EQ(Text(dialog.GetHwnd()), "Second table");
}

TEST_F(FindDialog, TheOptionsGoIntoTheSearchParameters)
{
    CDlgFind& dialog = Create(first);
    HWND window = dialog.GetHwnd();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetDlgItem(window, IDC_FIND_SEARCH_FLAG), nullptr) << "the template has no such check box";
    EXPECT_FALSE(Visible(dialog, IDC_FIND_ALL_COLUMNS));
    // Set to true first, so the false checked below proves that the dialog wrote the flag even
    // though its check box is missing.
    params.SetSearchFlag(true);
    // Of these 300 characters 255 reach the parameters and the other 45 are dropped.
    SetDlgItemTextA(window, IDC_FIND_TEXT, std::string(300, 'z').c_str());
    CheckDlgButton(window, IDC_FIND_WHOLE_WORD, BST_CHECKED);
    // This box is hidden at this point, yet its state is still read into the parameters.
    CheckDlgButton(window, IDC_FIND_ALL_COLUMNS, BST_CHECKED);
    // Sent, so the parameters are already filled when the call returns. The request to the
    // subscriber is posted and is therefore counted only after the messages are pumped.
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(params.GetSearchText(), std::string(255, 'z')) << "the edit takes 255 characters";
    EXPECT_TRUE(params.GetMatchWholeWord());
    EXPECT_TRUE(params.GetAllColumns());
    EXPECT_FALSE(params.GetSearchFlag()) << "read from the missing check box";
    PumpMessages();
    EXPECT_EQ(SearchRequests()[first], 1) << "Enter searches too";
}

struct ResultCase
{
    // The number of the match, counted from 1, out of the total in the next field.
    int current;
    int total;
    bool next;
    bool previous;
};

class FindDialogResult : public FindDialog, public ::testing::WithParamInterface<ResultCase>
{
};

TEST_P(FindDialogResult, TheResultTextAndTheDirectionButtons)
{
    const ResultCase& c = GetParam();
    CDlgFind& dialog = Create(first);
    HWND window = dialog.GetHwnd();
    ASSERT_NE(window, nullptr);
    dialog.ShowResultMessageInDlg(c.current, c.total);
    EXPECT_TRUE(Visible(dialog, IDC_FIND_RESULT));
    EXPECT_EQ(Text(GetDlgItem(window, IDC_FIND_RESULT)),
              "Matches found: " + std::to_string(c.current) + " of " + std::to_string(c.total));
    EXPECT_EQ(Enabled(dialog, IDC_FIND_NEXT), c.next);
    EXPECT_EQ(Enabled(dialog, IDC_FIND_PREVIOUS), c.previous);
}

// Next is enabled while the current match is below the total, Previous while it is above 1. So 1
// of 1 disables both, 2 of 5 enables both, 1 of 2 leaves Next and 2 of 2 leaves Previous.
INSTANTIATE_TEST_SUITE_P(Counts, FindDialogResult,
                         ::testing::Values(ResultCase{1, 1, false, false}, ResultCase{2, 5, true, true},
                                           ResultCase{1, 2, true, false}, ResultCase{2, 2, false, true}));

TEST_F(FindDialog, ANewTextHidesTheTextsAndAnEmptyOneDisablesTheDirections)
{
    CDlgFind& dialog = Create(first);
    HWND window = dialog.GetHwnd();
    ASSERT_NE(window, nullptr);
    // Showing match 1 of 2 disables Previous, so finding it enabled after the new text proves that
    // typing switched it on again.
    dialog.ShowResultMessageInDlg(1, 2);
    dialog.ShowInfoMessageInDlg("No matches found");
    EXPECT_TRUE(Visible(dialog, IDC_FIND_INFO));
    // Lowered by hand to show that a changed text marks the next search as a first one again.
    params.SetFirstSearchStatus(false);

    // Setting the text makes the edit send its change notice at once, so the results can be
    // checked without pumping messages.
    SetDlgItemTextA(window, IDC_FIND_TEXT, "ab");
    EXPECT_FALSE(Visible(dialog, IDC_FIND_RESULT));
    EXPECT_FALSE(Visible(dialog, IDC_FIND_INFO));
    EXPECT_EQ(Text(GetDlgItem(window, IDC_FIND_INFO)), "");
    EXPECT_TRUE(params.GetFirstSearchStatus());
    EXPECT_TRUE(Enabled(dialog, IDC_FIND_NEXT));
    EXPECT_TRUE(Enabled(dialog, IDC_FIND_PREVIOUS));

    SetDlgItemTextA(window, IDC_FIND_TEXT, "");
    EXPECT_FALSE(Enabled(dialog, IDC_FIND_NEXT));
    EXPECT_FALSE(Enabled(dialog, IDC_FIND_PREVIOUS));
}

TEST_F(FindDialog, EscapeClosesTheShownDialogAndKeepsItsWindow)
{
    CDlgFind& dialog = Create(first);
    HWND window = dialog.GetHwnd();
    ASSERT_NE(window, nullptr);
    dialog.AlignToSavedUserPos();
    // Puts the focus into the dialog before the key is pressed, as it would be for a user typing
    // there.
    dialog.SetFocusOnSearchString();
    win32ui::input::PressKey(window, VK_ESCAPE);
    PumpMessages();
    EXPECT_EQ(dialog.IsDialogVisible(), 0);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(Saved("X"), Place(window).left);
    // Ending a modeless find dialog only hides it.
    ShowWindow(window, SW_SHOW);
    dialog.EndDialog(IDCANCEL);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(dialog.IsDialogVisible(), 0);
}

TEST_F(FindDialog, TheSwitchesShowAndHideTheirCheckBoxes)
{
    CDlgFind& dialog = Create(first);
    ASSERT_NE(dialog.GetHwnd(), nullptr);
    // Shown first, because the box is hidden by default and the later check that it disappears
    // would otherwise prove nothing.
    dialog.SetEnableSearchAllFields(true);
    EXPECT_TRUE(Visible(dialog, IDC_FIND_ALL_COLUMNS));
    // This switch takes the all-columns box away together with its own, although that one was
    // enabled separately just before.
    dialog.SetEnableMatchWholeWord(false);
    EXPECT_FALSE(Visible(dialog, IDC_FIND_WHOLE_WORD));
    EXPECT_FALSE(Visible(dialog, IDC_FIND_ALL_COLUMNS)) << "always hidden with the whole-word switch";
    dialog.SetEnableMatchWholeWord(true);
    EXPECT_TRUE(Visible(dialog, IDC_FIND_WHOLE_WORD));
}

TEST_F(FindDialog, WithoutASubscriberNoWindowIsMade)
{
    // The instance is made but has no window. IsDialogVisible then answers -1, apart from the 0 it
    // gives for a hidden window.
    CDlgFind& dialog = Create(nullptr);
    EXPECT_EQ(dialog.GetHwnd(), nullptr);
    EXPECT_EQ(dialog.IsDialogVisible(), -1);
    EXPECT_EQ(dialog.AlignToSavedUserPos(), 0);
    // Removing a window that never subscribed must do no harm, even with no dialog window there.
    dialog.Unsubscribe({first, "none"});
    EXPECT_EQ(dialog.OnOK(), 0) << "nothing to end";
}

TEST_F(FindDialog, ReleasingTheInstanceResetsItsSearchParameters)
{
    // Filled before the instance exists and compared with default parameters after its release, so
    // both values must have been cleared through the address given to it.
    params.SetSearchText("left over");
    params.SetMatchWholeWord(true);
    Create(first);
    CDlgFind::GetInstance().reset();
    EXPECT_EQ(params, SEARCH_PARAMS());
}

class FindDialogLock : public FindDialog, public ::testing::WithParamInterface<bool>
{
};

TEST_P(FindDialogLock, UnlockingEnablesTheControlsOnlyWhileConnected)
{
    const bool connected = GetParam();
    CDlgFind& dialog = Create(first);
    HWND window = dialog.GetHwnd();
    ASSERT_NE(window, nullptr);
    const int ids[] = {IDC_FIND_TEXT, IDC_FIND_NEXT, IDC_FIND_PREVIOUS, IDC_FIND_WHOLE_WORD};

    dialog.Lock();
    EXPECT_TRUE(dialog.IsLocked());
    for (int id : ids)
        EXPECT_FALSE(Enabled(dialog, id)) << id;
    // The lock takes Cancel away as well, so the dialog cannot be dismissed with that button while
    // a search is running.
    EXPECT_FALSE(Enabled(dialog, IDCANCEL));

    // Changed while the dialog is locked, since the connection found at unlocking decides which
    // controls come back.
    plugin.SetConnected(connected);
    dialog.Unlock();
    EXPECT_TRUE(dialog.IsLocked()) << "the unlock is posted";
    // The posted unlock is carried out here. It releases the lock, sends the current subscriber
    // one more search request and sets the controls by the connection state.
    PumpMessages();
    EXPECT_FALSE(dialog.IsLocked());
    EXPECT_EQ(SearchRequests()[first], 1) << "the search goes on";
    for (int id : ids)
        EXPECT_EQ(Enabled(dialog, id), connected) << id;
    EXPECT_TRUE(Enabled(dialog, IDCANCEL)) << "Cancel in any case";
}

INSTANTIATE_TEST_SUITE_P(Connection, FindDialogLock, ::testing::Bool());
