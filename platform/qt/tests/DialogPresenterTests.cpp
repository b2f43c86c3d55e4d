// The window model's first test dialog under the presenter: peers for each
// control, input on the peers reaching the model as the model's own
// messages, and the model's changes drawn by the peers.
#include <commctrl.h>

#include "PresenterFixture.h"

namespace qtpresenter::testing
{
namespace
{

// Runs modal dialogs through RunWithSteps, whose steps act on the Qt peers while the dialog is
// open. Input sent at the end of one step is mostly checked at the start of the next, while a
// change made directly in the model is followed by Sync and checked at once. PlatformProc records
// the notifications it gets through g_heard, and the tests compare that record, the model's state
// and the peers' state. The identifiers here are those of the controls in dialog resource 100.
constexpr int kEdit = 1001;
constexpr int kCheck = 1002;
constexpr int kCombo = 1003;
constexpr int kTabs = 1004;

// What the dialog's procedure heard.
struct Heard
{
    int editChanges = 0;
    int okClicks = 0;
    int comboChanges = 0;
    std::string textAtOk;
};
// Points at the running test's record, since a dialog procedure has no fixture to reach.
// PlatformProc writes through it without a null check, so a dialog may be open only between SetUp
// and TearDown.
Heard* g_heard = nullptr;

// The combo box's dropped list: a top-level "ComboLBox" window shown.
HWND DroppedList()
{
    // The callback must convert to a plain function pointer and so captures nothing; the result
    // travels through the LPARAM. It stays null when no list is dropped.
    HWND found = nullptr;
    EnumThreadWindows(
        static_cast<DWORD>(GetCurrentThreadId()),
        [](HWND hwnd, LPARAM out) -> BOOL
        {
            char name[32] = {};
            GetClassNameA(hwnd, name, sizeof name);
            // The visibility test matters because a combo box keeps its list window, hidden, while
            // it is closed.
            if (std::string(name) == "ComboLBox" && IsWindowVisible(hwnd))
            {
                *reinterpret_cast<HWND*>(out) = hwnd;
                // FALSE ends the enumeration at the first match.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Fills the combo box and the tabs when the dialog starts, then counts notifications and ends the
// dialog on OK or Cancel. The value given to EndDialog is what Open returns.
INT_PTR CALLBACK PlatformProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg)
    {
    case WM_INITDIALOG:
    {
        for (const char* kind : {"Broker", "Dealer", "Clearing"})
            SendDlgItemMessageA(dialog, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kind));
        // Selecting by message sends no CBN_SELCHANGE, so comboChanges is still 0 when the first
        // step runs.
        SendDlgItemMessageA(dialog, kCombo, CB_SETCURSEL, 0, 0);
        const char* pages[] = {"General", "Rights"};
        for (int i = 0; i < 2; ++i)
        {
            TCITEMA item{};
            item.mask = TCIF_TEXT;
            // The field is a non-const pointer because the same structure also serves for reading
            // text back; inserting only reads it.
            item.pszText = const_cast<char*>(pages[i]);
            SendDlgItemMessageA(dialog, kTabs, TCM_INSERTITEMA, static_cast<WPARAM>(i),
                                reinterpret_cast<LPARAM>(&item));
        }
        return TRUE;
    }
    case WM_COMMAND:
        // The low word of wParam is the control and the high word its notification, so both are
        // needed to tell an edit's change from its other messages.
        if (LOWORD(wParam) == kEdit && HIWORD(wParam) == EN_CHANGE)
            ++g_heard->editChanges;
        if (LOWORD(wParam) == kCombo && HIWORD(wParam) == CBN_SELCHANGE)
            ++g_heard->comboChanges;
        if (LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED)
        {
            ++g_heard->okClicks;
            char text[64] = {};
            // The text is read here because the edit is gone once DialogBoxParamA has returned.
            GetDlgItemTextA(dialog, kEdit, text, sizeof text);
            g_heard->textAtOk = text;
            EndDialog(dialog, IDOK);
        }
        // The notification code is not tested, so the Cancel button, Escape and a closed window
        // all end the dialog by this one path.
        if (LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

// Gives each test its own Heard. GoogleTest makes a new fixture object for every test, so the
// counts start at 0, but two dialogs opened in one test add to the same record.
class DialogPresenterTest : public PresenterTest
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        g_heard = &heard_;
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the pointer is cleared before the base class tears
        // down.
        g_heard = nullptr;
        PresenterTest::TearDown();
    }
    // Blocks in the dialog's own message loop until EndDialog, which is why the tests hand it to
    // RunWithSteps as a callable instead of calling it first.
    INT_PTR Open() { return DialogBoxParamA(nullptr, MAKEINTRESOURCEA(100), nullptr, PlatformProc, 0); }

    Heard heard_;
};

// Walks through one dialog from start to end, so the steps depend on each other: the text left by
// the typing steps is the text recorded when OK ends the dialog.
TEST_F(DialogPresenterTest, ClicksAndTypingOnThePeersDriveTheDialogAndItsStateIsDrawn)
{
    const INT_PTR result = RunWithSteps(
        [this] { return Open(); },
        {
            [](HWND dialog)
            {
                // Every control has its peer, placed where the model has it.
                auto* edit = PeerAs<QLineEdit>(GetDlgItem(dialog, kEdit));
                // An ASSERT leaves only the step it stands in, which is enough to keep the lines
                // below from using a null peer.
                ASSERT_NE(edit, nullptr);
                ASSERT_NE(PeerAs<QCheckBox>(GetDlgItem(dialog, kCheck)), nullptr);
                ASSERT_NE(PeerAs<QPushButton>(GetDlgItem(dialog, IDOK)), nullptr);
                RECT r{};
                GetWindowRect(GetDlgItem(dialog, kEdit), &r);
                EXPECT_EQ(edit->width(), r.right - r.left);
                EXPECT_EQ(edit->height(), r.bottom - r.top);
                EXPECT_TRUE(PeerOf(dialog)->isVisible());
                // Typing on the peer: a click gives the edit the focus, the
                // keys become the model's characters.
                QTest::mouseClick(edit, Qt::LeftButton);
                QTest::keyClicks(edit, QStringLiteral("Hello"));
            },
            [this](HWND dialog)
            {
                char text[64] = {};
                GetDlgItemTextA(dialog, kEdit, text, sizeof text);
                EXPECT_STREQ(text, "Hello");
                // One EN_CHANGE for each of the five letters; text that arrived as a whole would
                // give 1.
                EXPECT_EQ(heard_.editChanges, 5);
                EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kEdit));
                EXPECT_EQ(PeerAs<QLineEdit>(GetDlgItem(dialog, kEdit))->text(), QStringLiteral("Hello"));
                // Backspace is a key the model's edit acts on.
                QTest::keyClick(PeerOf(GetDlgItem(dialog, kEdit)), Qt::Key_Backspace);
            },
            [this](HWND dialog)
            {
                EXPECT_EQ(PeerAs<QLineEdit>(GetDlgItem(dialog, kEdit))->text(), QStringLiteral("Hell"));
                // The Backspace adds one more change to the five from typing.
                EXPECT_EQ(heard_.editChanges, 6);
                // A change made in the model is drawn by the peer.
                CheckDlgButton(dialog, kCheck, BST_INDETERMINATE);
                // The model was changed without any input on a peer, so the peers are brought up
                // to date before the check box is read.
                Sync();
                EXPECT_EQ(PeerAs<QCheckBox>(GetDlgItem(dialog, kCheck))->checkState(), Qt::PartiallyChecked);
                // A click on the peer cycles the model's three states.
                QTest::mouseClick(PeerOf(GetDlgItem(dialog, kCheck)), Qt::LeftButton);
            },
            [](HWND dialog)
            {
                // The cycle runs unchecked (0), checked (1), indeterminate (2) and back to 0, so a
                // click on the indeterminate box clears it and the next click checks it.
                EXPECT_EQ(IsDlgButtonChecked(dialog, kCheck), static_cast<UINT>(BST_UNCHECKED));
                EXPECT_EQ(PeerAs<QCheckBox>(GetDlgItem(dialog, kCheck))->checkState(), Qt::Unchecked);
                QTest::mouseClick(PeerOf(GetDlgItem(dialog, kCheck)), Qt::LeftButton);
            },
            [](HWND dialog)
            {
                EXPECT_EQ(PeerAs<QCheckBox>(GetDlgItem(dialog, kCheck))->checkState(), Qt::Checked);
                // The tab a person clicks is the model's tab at that place.
                HWND tabs = GetDlgItem(dialog, kTabs);
                RECT second{};
                // The model's rectangle is in the tab control's client coordinates and is used
                // unchanged on the peer, so the click lands on tab 1 only if the peer draws and
                // maps the tabs where the model has them.
                ASSERT_TRUE(TabCtrl_GetItemRect(tabs, 1, &second));
                QTest::mouseClick(PeerOf(tabs), Qt::LeftButton, {},
                                  QPoint((second.left + second.right) / 2, (second.top + second.bottom) / 2));
            },
            [](HWND dialog)
            {
                EXPECT_EQ(TabCtrl_GetCurSel(GetDlgItem(dialog, kTabs)), 1);
                // The combo box drops the model's own list; a click on its
                // second item chooses it.
                QTest::mouseClick(PeerOf(GetDlgItem(dialog, kCombo)), Qt::LeftButton);
            },
            [](HWND dialog)
            {
                HWND combo = GetDlgItem(dialog, kCombo);
                ASSERT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
                // The list is a top-level window of its own and no child of the dialog, so
                // GetDlgItem cannot find it.
                HWND dropped = DroppedList();
                ASSERT_NE(dropped, nullptr);
                auto* list = PeerAs<QListWidget>(dropped);
                ASSERT_NE(list, nullptr);
                EXPECT_TRUE(list->isVisible());
                // Three entries, as added in WM_INITDIALOG; the count is asserted before item(1)
                // is used.
                ASSERT_EQ(list->count(), 3);
                EXPECT_EQ(list->item(1)->text(), QStringLiteral("Dealer"));
                // visualItemRect answers in the viewport's coordinates, so the click goes to the
                // viewport and not to the list widget.
                const QRect item = list->visualItemRect(list->item(1));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
            },
            [this](HWND dialog)
            {
                HWND combo = GetDlgItem(dialog, kCombo);
                // Choosing an item does three things in the model: it selects index 1, closes the
                // list and sends a single CBN_SELCHANGE.
                EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
                EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
                EXPECT_EQ(heard_.comboChanges, 1);
                Shot(dialog, "platform-dialog");
                // OK on the peer: BN_CLICKED in the model ends the dialog.
                QTest::mouseClick(PeerOf(GetDlgItem(dialog, IDOK)), Qt::LeftButton);
            },
        });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(heard_.okClicks, 1);
    // "Hello" less the letter taken by Backspace, as PlatformProc read it before ending the
    // dialog.
    EXPECT_EQ(heard_.textAtOk, "Hell");
}

// Sends keys to the check box's peer while the model's focus is on the edit, and expects the
// characters in the edit.
TEST_F(DialogPresenterTest, KeysGoToTheModelsFocusWhateverPeerQtGaveThemTo)
{
    RunWithSteps([this] { return Open(); }, {[&](HWND dialog)
                                             {
                                                 // Starts from an empty edit, so that the text
                                                 // compared later comes from these keys alone.
                                                 SetDlgItemTextA(dialog, kEdit, "");
                                                 SetFocus(GetDlgItem(dialog, kEdit));
                                                 Sync();
                                                 // Qt's focus left on another peer of the window, as a
                                                 // window Qt activates again restores its own.
                                                 QTest::keyClicks(PeerOf(GetDlgItem(dialog, kCheck)),
                                                                  QStringLiteral("42"));
                                             },
                                             [&](HWND dialog)
                                             {
                                                 char text[64] = {};
                                                 GetDlgItemTextA(dialog, kEdit, text, sizeof text);
                                                 EXPECT_STREQ(text, "42");
                                                 // The keys must not have moved the model's focus to
                                                 // the check box either.
                                                 EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kEdit));
                                                 // No input in this test closes the dialog, so the
                                                 // step ends it; otherwise Open would not return.
                                                 EndDialog(dialog, IDCANCEL);
                                             }});
}

// Compares two pictures of the same peer, one taken with the focus elsewhere and one with the
// focus on it. Any difference passes, so the test does not depend on how a style draws the mark.
TEST_F(DialogPresenterTest, TheControlTheModelFocusesIsDrawnWithTheFocusMark)
{
    // The model moves the focus (Tab, a click, a check that puts it back):
    // a check box or a button holding it is drawn so that a person sees
    // where the keys go, as an edit holding it is.
    RunWithSteps([this] { return Open(); }, {[&](HWND dialog)
                                             {
                                                 for (const int id : {kCheck, static_cast<int>(IDCANCEL)})
                                                 {
                                                     // Names the control's identifier in a failure
                                                     // message, as both controls run through the same
                                                     // lines.
                                                     SCOPED_TRACE(id);
                                                     HWND control = GetDlgItem(dialog, id);
                                                     QWidget* peer = PeerOf(control);
                                                     ASSERT_NE(peer, nullptr);
                                                     // Puts the focus on the edit first, so the reference
                                                     // picture has no mark even in the second round, when
                                                     // the check box held the focus before.
                                                     SetFocus(GetDlgItem(dialog, kEdit));
                                                     Sync();
                                                     const QImage elsewhere = peer->grab().toImage();
                                                     SetFocus(control);
                                                     Sync();
                                                     // Checked before the pictures, so that a focus which
                                                     // never reached Qt is told apart from one that is
                                                     // not drawn.
                                                     ASSERT_TRUE(peer->hasFocus());
                                                     EXPECT_FALSE(peer->grab().toImage() == elsewhere)
                                                         << "the control holding the focus looks as one that does not";
                                                 }
                                                 Shot(dialog, "platform-dialog-focus-on-cancel");
                                                 EndDialog(dialog, IDCANCEL);
                                             }});
}

// Opens the dialog twice, ending it once with Return and once with Escape, both typed on the
// edit's peer and not on a button.
TEST_F(DialogPresenterTest, EnterAndEscapeOnAPeerAreTheDialogsKeys)
{
    EXPECT_EQ(RunWithSteps([this] { return Open(); },
                           {[](HWND dialog) { QTest::keyClick(PeerOf(GetDlgItem(dialog, kEdit)), Qt::Key_Return); }}),
              IDOK);
    // Return arrives as a click on OK. The count is read before the second run because both runs
    // share heard_.
    EXPECT_EQ(heard_.okClicks, 1);
    EXPECT_EQ(RunWithSteps([this] { return Open(); },
                           {[](HWND dialog) { QTest::keyClick(PeerOf(GetDlgItem(dialog, kEdit)), Qt::Key_Escape); }}),
              IDCANCEL);
}

// Closes the Qt window, whose closeEvent ignores the event and posts SC_CLOSE to the model. The
// dialog turns that into an IDCANCEL command, and PlatformProc ends it with the value expected
// here.
TEST_F(DialogPresenterTest, ClosingTheQtWindowAsksTheModelWhichCancelsTheDialog)
{
    EXPECT_EQ(RunWithSteps([this] { return Open(); }, {[](HWND dialog)
                                                       {
                                                           // The peer stays until the model decides.
                                                           PeerOf(dialog)->close();
                                                           // Still a window right after close(), because the
                                                           // request was only posted and the dialog has yet to
                                                           // handle it.
                                                           EXPECT_TRUE(IsWindow(dialog));
                                                       }}),
              IDCANCEL);
    Sync();
}

// Opens a message box without an owner, finds its No button in the model and clicks that button's
// peer. The answer is checked both as the return value and in the log.
TEST_F(DialogPresenterTest, AMessageBoxIsARealWindowAnsweredByItsButtonPeers)
{
    const INT_PTR answer = RunWithSteps(
        []
        {
            return MessageBoxA(nullptr, "The connection is not established.\nTry again?", "Tarvel",
                               MB_YESNO | MB_ICONQUESTION);
        },
        {[](HWND box)
         {
             ASSERT_TRUE(win32ui::IsMessageBoxWindow(box));
             Shot(box, "message-box");
             HWND no = win32ui::testing::FindControlByText(box, "No");
             ASSERT_NE(no, nullptr);
             auto* button = PeerAs<QPushButton>(no);
             ASSERT_NE(button, nullptr);
             // The peer's text keeps the ampersand, which Qt also reads as the mnemonic mark,
             // while the search above names the button without it.
             EXPECT_EQ(button->text(), QStringLiteral("&No"));
             QTest::mouseClick(button, Qt::LeftButton);
         }});
    EXPECT_EQ(answer, IDNO);
    const auto log = win32ui::MessageBoxLog();
    // Exactly one entry, asserted before log[0] is read.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].answer, IDNO);
}

} // namespace
} // namespace qtpresenter::testing
