// CDialog: modal runs from a resource template and from memory, the data
// exchange with its refusals, pre-translation in the dialog's own loop, and
// the keys and commands that end a dialog.
#include <afxwin.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "TestIds.h"
#include "win32ui/Input.h"
#include "win32ui/Presenter.h"
#include "win32ui/testing/TestKit.h"

namespace
{

using win32ui::testing::ClickControl;
using win32ui::testing::EndWith;
using win32ui::testing::ExpectMessageBox;
using win32ui::testing::PressKey;
using win32ui::testing::RunModal;

// A form with one control for each kind of exchange. The members start with valid values, so an
// untouched dialog passes its own checks, and the log keeps the order of the calls the tests look
// at.
class CFormDialog : public CDialog
{
public:
    explicit CFormDialog(CWnd* parent = nullptr) : CDialog(IDD_FORM, parent) {}

    int m_count = 7;
    CString m_name = "Ivan";
    int m_flag = BST_INDETERMINATE;
    int m_choice = 1;
    double m_ratio = 0.5;
    int m_radio = 1;
    std::vector<std::string> log;

protected:
    // The items must be in the combo box before the base class runs, because that moves the
    // members into the controls and selects item 1; in an empty list there would be nothing to
    // select.
    BOOL OnInitDialog() override
    {
        for (const char* item : {"zero", "one", "two"})
        {
            SendDlgItemMessage(IDC_CHOICE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        }
        log.push_back("init");
        return CDialog::OnInitDialog();
    }
    // Runs in both directions: into the controls at the start and back into the members on OK or
    // UpdateData(TRUE). Each check directly follows the transfer it belongs to, so a refusal
    // focuses the right control. A refusal also leaves the function at once, and the members
    // further down keep their old values.
    void DoDataExchange(CDataExchange* dx) override
    {
        CDialog::DoDataExchange(dx);
        DDX_Text(dx, IDC_COUNT, m_count);
        DDV_MinMaxInt(dx, m_count, 0, 100);
        DDX_Text(dx, IDC_NAME, m_name);
        DDV_MaxChars(dx, m_name, 10);
        DDX_Check(dx, IDC_FLAG, m_flag);
        DDX_CBIndex(dx, IDC_CHOICE, m_choice);
        DDX_Text(dx, IDC_RATIO, m_ratio);
        // The member is the index within the group that starts at the control named here: 1 is the
        // second button, IDC_RADIO_B.
        DDX_Radio(dx, IDC_RADIO_A, m_radio);
    }
    // Escape and WM_CLOSE both end up here, which the log entry lets the tests prove.
    void OnCancel() override
    {
        log.push_back("cancel");
        CDialog::OnCancel();
    }
    // F3 stops here; all other messages must go on to the base class, or Escape and Enter would no
    // longer end the dialog.
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_F3)
        {
            log.push_back("F3");
            return TRUE;
        }
        return CDialog::PreTranslateMessage(msg);
    }
    afx_msg void OnNameChange() { log.push_back("name changed"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFormDialog, CDialog)
ON_EN_CHANGE(IDC_NAME, OnNameChange)
END_MESSAGE_MAP()

std::string ItemText(HWND dialog, int id)
{
    // Room for 255 characters and the terminator; a longer text is cut off.
    char buffer[256] = {};
    ::GetDlgItemTextA(dialog, id, buffer, sizeof buffer);
    return buffer;
}

class DialogTest : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // The tests compare English message texts and a decimal point, as in "0.5", so each of
        // them starts with an English thread locale.
        SetThreadLocale(MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), SORT_DEFAULT));
    }
};

// The functions given to RunModal are run one after the other while DoModal has the dialog open,
// and the last of them has to end it.
TEST_F(DialogTest, InitDialogMovesTheMembersIntoTheControls)
{
    CFormDialog dialog;
    const INT_PTR result =
        RunModal([&] { return dialog.DoModal(); },
                 {[&](HWND d)
                  {
                      EXPECT_EQ("7", ItemText(d, IDC_COUNT));
                      EXPECT_EQ("Ivan", ItemText(d, IDC_NAME));
                      EXPECT_EQ(static_cast<UINT>(BST_INDETERMINATE), ::IsDlgButtonChecked(d, IDC_FLAG));
                      EXPECT_EQ(1, ::SendDlgItemMessageA(d, IDC_CHOICE, CB_GETCURSEL, 0, 0));
                      EXPECT_EQ("0.5", ItemText(d, IDC_RATIO));
                      // The starting value 1 has to check button B and leave A clear.
                      EXPECT_EQ(static_cast<UINT>(BST_UNCHECKED), ::IsDlgButtonChecked(d, IDC_RADIO_A));
                      EXPECT_EQ(static_cast<UINT>(BST_CHECKED), ::IsDlgButtonChecked(d, IDC_RADIO_B));
                      // DDV_MaxChars limited the edit when the dialog started.
                      EXPECT_EQ(10, ::SendDlgItemMessageA(d, IDC_NAME, EM_GETLIMITTEXT, 0, 0));
                      EXPECT_EQ(dialog.m_hWnd, d);
                      EXPECT_TRUE(::IsWindowVisible(d));
                  },
                  EndWith(IDCANCEL)});
    EXPECT_EQ(IDCANCEL, result);
    // Setting the texts in UpdateData sent no change notices to the map.
    EXPECT_EQ((std::vector<std::string>{"init"}), dialog.log);
    // Once DoModal has returned, the object is no longer attached to a window, though its members
    // can still be read.
    EXPECT_EQ(nullptr, dialog.m_hWnd);
}

TEST_F(DialogTest, ParseFailureKeepsTheDialogOpenWithTheControlFocused)
{
    CFormDialog dialog;
    HWND boxOwner = nullptr;
    HWND dialogWindow = nullptr;
    const INT_PTR result =
        RunModal([&] { return dialog.DoModal(); },
                 {[&](HWND d)
                  {
                      ::SetDlgItemTextA(d, IDC_COUNT, "12x");
                      // The answer has to be prepared before the click, because the box appears
                      // while OK is being handled.
                      ExpectMessageBox(IDOK, "", "whole number");
                  },
                  ClickControl(IDOK),
                  [&](HWND d)
                  {
                      EXPECT_TRUE(::IsWindow(d));
                      EXPECT_TRUE(::IsWindowVisible(d));
                      // The refusal puts the focus on the offending control and selects its whole
                      // text, here the three characters of "12x", so the user can type over it.
                      EXPECT_EQ(::GetDlgItem(d, IDC_COUNT), ::GetFocus());
                      // Preset to values other than the expected 0 and 3, so a message that filled
                      // in nothing would be noticed.
                      DWORD start = 1, end = 0;
                      ::SendDlgItemMessageA(d, IDC_COUNT, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                            reinterpret_cast<LPARAM>(&end));
                      EXPECT_EQ(0u, start);
                      EXPECT_EQ(3u, end);
                      const auto boxes = win32ui::MessageBoxLog();
                      // Guards the access to boxes[0]. A failing assertion leaves only this
                      // function, not the whole test.
                      ASSERT_EQ(1u, boxes.size());
                      // Kept for the comparison after the loop, when the dialog's window no longer
                      // exists.
                      boxOwner = boxes[0].owner;
                      dialogWindow = d;
                      EXPECT_EQ(static_cast<UINT>(MB_ICONEXCLAMATION), boxes[0].type & MB_ICONMASK);
                      ::SetDlgItemTextA(d, IDC_COUNT, " 42 ");
                      ::SetDlgItemTextA(d, IDC_NAME, "\xCF\xE5\xF2\xF0");
                      ::CheckDlgButton(d, IDC_FLAG, BST_CHECKED);
                      ::SendDlgItemMessageA(d, IDC_CHOICE, CB_SETCURSEL, 2, 0);
                      ::SetDlgItemTextA(d, IDC_RATIO, "2.25");
                      ::CheckRadioButton(d, IDC_RADIO_A, IDC_RADIO_C, IDC_RADIO_C);
                  },
                  ClickControl(IDOK)});
    EXPECT_EQ(IDOK, result);
    // Without a main window the box belongs to the dialog the user works in.
    EXPECT_EQ(dialogWindow, boxOwner);
    // The blanks around " 42 " are skipped, while the "x" of "12x" was not.
    EXPECT_EQ(42, dialog.m_count);
    EXPECT_STREQ("\xCF\xE5\xF2\xF0", dialog.m_name);
    EXPECT_EQ(BST_CHECKED, dialog.m_flag);
    EXPECT_EQ(2, dialog.m_choice);
    EXPECT_EQ(2.25, dialog.m_ratio);
    // Button C is the third of its group, hence index 2.
    EXPECT_EQ(2, dialog.m_radio);
    // The name typed in the dialog did reach the map.
    EXPECT_NE(dialog.log.end(), std::find(dialog.log.begin(), dialog.log.end(), "name changed"));
}

// One text typed into one control. messagePart must be set when accepted is false, because the
// test then expects a box containing it.
struct ExchangeCase
{
    int control;
    const char* typed;
    bool accepted;
    const char* messagePart; // the refusal's text
};

TEST_F(DialogTest, TypedValuesAreParsedOrRefused)
{
    // A number can fail in two ways: 2147483648 is one more than an int holds and is refused as
    // not being a number, while 150 is read correctly and then fails the range. The name is
    // accepted with exactly ten characters and refused with eleven.
    const ExchangeCase cases[] = {
        {IDC_COUNT, "12", true, nullptr},
        {IDC_COUNT, "\t-0 ", true, nullptr},
        {IDC_COUNT, "+7", true, nullptr},
        {IDC_COUNT, "", false, "whole number"},
        {IDC_COUNT, "1 2", false, "whole number"},
        {IDC_COUNT, "0x10", false, "whole number"},
        {IDC_COUNT, "2147483648", false, "whole number"},
        {IDC_COUNT, "150", false, "from 0 to 100"},
        {IDC_COUNT, "-3", false, "from 0 to 100"},
        {IDC_NAME, "0123456789", true, nullptr},
        {IDC_NAME, "0123456789A", false, "at most 10"},
        {IDC_RATIO, "1e3", true, nullptr},
        {IDC_RATIO, ".5", true, nullptr},
        {IDC_RATIO, "inf", false, "a number"},
        {IDC_RATIO, "1,5", false, "a number"},
    };
    for (const ExchangeCase& c : cases)
    {
        // A new dialog for each case, so the other controls hold their valid starting values and
        // only the typed text can be refused.
        CFormDialog dialog;
        // A modeless dialog is enough, since UpdateData is called directly and needs no message
        // loop. Creating it already fills the controls from the members.
        ASSERT_TRUE(dialog.Create(IDD_FORM));
        ::SetDlgItemTextA(dialog.m_hWnd, c.control, c.typed);
        if (!c.accepted)
        {
            // Prepared for refusals only; an accepted value must get by without a box.
            ExpectMessageBox(IDOK, "", c.messagePart);
        }
        EXPECT_EQ(c.accepted ? TRUE : FALSE, dialog.UpdateData(TRUE)) << c.typed;
        if (!c.accepted)
        {
            EXPECT_EQ(::GetDlgItem(dialog.m_hWnd, c.control), ::GetFocus()) << c.typed;
        }
        // A prepared answer still pending would mean that the expected box never appeared.
        EXPECT_EQ(0u, win32ui::testing::PendingMessageBoxAnswers()) << c.typed;
        dialog.DestroyWindow();
    }
}

// F3 is only logged and does not end the dialog, so the loop goes on to Escape, which cancels it.
TEST_F(DialogTest, PreTranslateMessageSeesTheKeysOfTheModalLoop)
{
    CFormDialog dialog;
    const INT_PTR result = RunModal([&] { return dialog.DoModal(); }, {PressKey(VK_F3), PressKey(VK_ESCAPE)});
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ((std::vector<std::string>{"init", "F3", "cancel"}), dialog.log);
}

// The keyboard takes the same way as a click on OK: the controls are read back and checked, and 99
// is just within the limit of 100.
TEST_F(DialogTest, EnterPressesTheDefaultButton)
{
    CFormDialog dialog;
    const INT_PTR result = RunModal([&] { return dialog.DoModal(); },
                                    {[](HWND d) { ::SetDlgItemTextA(d, IDC_COUNT, "99"); }, PressKey(VK_RETURN)});
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(99, dialog.m_count);
}

// The close message does not destroy the window directly but goes through OnCancel, so a derived
// class can rely on that one function.
TEST_F(DialogTest, CloseCancels)
{
    CFormDialog dialog;
    const INT_PTR result =
        RunModal([&] { return dialog.DoModal(); }, {[](HWND d) { ::PostMessageA(d, WM_CLOSE, 0, 0); }});
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ("cancel", dialog.log.back());
}

// A modal dialog keeps the user out of its owner by disabling it, and has to enable it again by
// the time DoModal returns.
TEST_F(DialogTest, OwnerIsDisabledWhileTheDialogRuns)
{
    CWnd owner;
    ASSERT_TRUE(
        owner.CreateEx(0, nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    CFormDialog dialog(&owner);
    RunModal([&] { return dialog.DoModal(); }, {[&](HWND d)
                                                {
                                                    EXPECT_FALSE(owner.IsWindowEnabled());
                                                    EXPECT_EQ(owner.m_hWnd, ::GetWindow(d, GW_OWNER));
                                                },
                                                EndWith(IDOK)});
    EXPECT_TRUE(owner.IsWindowEnabled());
    // Destroyed while the object still exists, as owner is a local variable attached to that
    // window.
    owner.DestroyWindow();
}

TEST_F(DialogTest, DialogControlsAndDefaultButton)
{
    CFormDialog dialog;
    RunModal([&] { return dialog.DoModal(); },
             {[&](HWND d)
              {
                  // The answer packs two values: the button's id in the low word and DC_HASDEFID
                  // in the high word, which says that there is a default button.
                  EXPECT_EQ(static_cast<DWORD>(MAKELONG(IDOK, DC_HASDEFID)), dialog.GetDefID());
                  dialog.SetDefID(IDCANCEL);
                  EXPECT_EQ(static_cast<DWORD>(MAKELONG(IDCANCEL, DC_HASDEFID)), dialog.GetDefID());
                  dialog.GotoDlgCtrl(dialog.GetDlgItem(IDC_NAME));
                  EXPECT_EQ(::GetDlgItem(d, IDC_NAME), ::GetFocus());
                  // The tab order leads from the name to the check box, and PrevDlgCtrl takes the
                  // same step back.
                  dialog.NextDlgCtrl();
                  EXPECT_EQ(::GetDlgItem(d, IDC_FLAG), ::GetFocus());
                  dialog.PrevDlgCtrl();
                  EXPECT_EQ(::GetDlgItem(d, IDC_NAME), ::GetFocus());
              },
              EndWith(IDCANCEL)});
}

// The layout a program builds in memory: no controls, no font.
struct EmptyTemplate
{
    DLGTEMPLATE header;
    // Menu, window class and title have to follow the header directly, in this order. A single
    // zero word stands for no menu, the standard dialog class and an empty title.
    WORD menu;
    WORD windowClass;
    WORD title;
};

TEST_F(DialogTest, InMemoryTemplate)
{
    EmptyTemplate tpl = {};
    tpl.header.style = 0x80C80084;
    tpl.header.cx = 100;
    tpl.header.cy = 100;
    CDialog dialog;
    // The template is a local variable of the test, so it is still there when DoModal creates the
    // window from it.
    ASSERT_TRUE(dialog.InitModalIndirect(&tpl.header));
    const INT_PTR result = RunModal([&] { return dialog.DoModal(); }, {[](HWND d)
                                                                       {
                                                                           CRect client;
                                                                           ::GetClientRect(d, &client);
                                                                           // The template gives its size in dialog units, which
                                                                           // depend on the font. Converting 100 units with the
                                                                           // same dialog yields the pixel width to expect
                                                                           // without writing down a fixed number.
                                                                           RECT dlu = {0, 0, 100, 100};
                                                                           ::MapDialogRect(d, &dlu);
                                                                           EXPECT_EQ(dlu.right, client.Width());
                                                                       },
                                                                       EndWith(5)});
    // The result is whatever value the dialog was ended with, not just IDOK or IDCANCEL.
    EXPECT_EQ(5, result);
}

TEST_F(DialogTest, MissingTemplateAnswersMinusOne)
{
    // No template has this id, so no window is created and no loop starts; the call can therefore
    // stand without RunModal.
    CDialog dialog(4711);
    EXPECT_EQ(-1, dialog.DoModal());
    EXPECT_EQ(nullptr, dialog.m_hWnd);
}

// Ends itself while its window is still being set up, before DoModal has come to its message loop.
class CEndsAtOnceDialog : public CDialog
{
public:
    CEndsAtOnceDialog() : CDialog(IDD_FORM) {}

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // The result has to be remembered until DoModal returns, as no loop is running yet that
        // could be ended.
        EndDialog(8);
        return TRUE;
    }
};

TEST_F(DialogTest, EndDialogDuringInitEndsWithoutALoop)
{
    CEndsAtOnceDialog dialog;
    // The list is empty because the dialog is over before a step could run on it.
    EXPECT_EQ(8, RunModal([&] { return dialog.DoModal(); }, {}));
    EXPECT_EQ(nullptr, dialog.m_hWnd);
}

// A modeless dialog that deletes itself when its window goes.
class CSelfDeletingDialog : public CDialog
{
public:
    // Takes no template here; the id is given to Create instead. The flag belongs to the caller
    // and has to outlive the dialog.
    explicit CSelfDeletingDialog(bool* gone) : m_gone(gone) {}

protected:
    // The window is gone by now, so nothing refers to the object through it any more. The flag is
    // set first because m_gone is a member and cannot be used after the delete.
    void PostNcDestroy() override
    {
        *m_gone = true;
        delete this;
    }

private:
    bool* m_gone;
};

TEST_F(DialogTest, ModelessDialogEndsInPostNcDestroy)
{
    bool gone = false;
    // Must come from new, since the object deletes itself.
    CSelfDeletingDialog* dialog = new CSelfDeletingDialog(&gone);
    ASSERT_TRUE(dialog->Create(IDD_FORM));
    // Copied out of the object, because the pointer is dead after the window is destroyed, while
    // the last check still needs the handle.
    HWND hwnd = dialog->m_hWnd;
    EXPECT_TRUE(::IsWindow(hwnd));
    EXPECT_EQ(dialog, CWnd::FromHandlePermanent(hwnd));
    ::DestroyWindow(hwnd);
    EXPECT_TRUE(gone);
    // The handle must have left the map, or a lookup would return a pointer to the deleted object.
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hwnd));
}

} // namespace
