// The window model as a whole under the class library: a dialog from a
// resource template with an edit, a three-state check box, a combo box with
// item data, a tab control and OK/Cancel, driven the way a person drives it
// (typed, clicked, Enter) and read back by id.
#include <afxwin.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestIds.h"
#include "win32ui/Input.h"
#include "win32ui/testing/TestKit.h"

namespace
{

using win32ui::testing::ClickControl;
using win32ui::testing::PressKey;
using win32ui::testing::RunModal;
using win32ui::testing::TypeInto;

// The buffer starts zeroed, so a missing control yields an empty string. Text beyond 255
// characters is cut off.
std::string ItemText(HWND dialog, int id)
{
    char buffer[256] = {};
    ::GetDlgItemTextA(dialog, id, buffer, sizeof buffer);
    return buffer;
}

// OnInitDialog fills the controls and OnOK copies their state into the public members, because the
// controls are gone once DoModal returns. The counters can be read while the dialog is still open.
class CPlatformDialog : public CDialog
{
public:
    CPlatformDialog() : CDialog(IDD_PLATFORM) {}

    int editChanges = 0;
    int tabChanging = 0;
    int tabChanged = 0;
    bool okReached = false;
    // What OnOK read back by id.
    std::string text;
    UINT check = 0;
    // Starts at -1, which is no valid index, so a selection of 0 can be told from one that was not
    // read. The same holds for tabSelection.
    LRESULT comboSelection = -1;
    LRESULT comboData = 0;
    LRESULT tabSelection = -1;

protected:
    BOOL OnInitDialog() override
    {
        const struct
        {
            const char* text;
            LPARAM data;
        } kinds[] = {{"Broker", 1001}, {"Dealer", 1002}, {"Clearing", 1003}};
        for (const auto& kind : kinds)
        {
            // CB_ADDSTRING returns the position the text was given, and the data is attached to
            // that position. The test expects 1002 at index 1, so the combo must keep insertion
            // order: sorted, "Clearing" would stand there.
            const LRESULT at = SendDlgItemMessage(IDC_PLATFORM_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kind.text));
            SendDlgItemMessage(IDC_PLATFORM_COMBO, CB_SETITEMDATA, static_cast<WPARAM>(at), kind.data);
        }
        const char* pages[] = {"General", "Rights"};
        for (int i = 0; i < 2; ++i)
        {
            TCITEMA item{};
            // The mask names the fields that are filled in; a field without its flag is ignored.
            item.mask = TCIF_TEXT | TCIF_PARAM;
            item.pszText = const_cast<char*>(pages[i]);
            item.lParam = 50 + i;
            SendDlgItemMessage(IDC_PLATFORM_TABS, TCM_INSERTITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        }
        return CDialog::OnInitDialog();
    }
    // Everything is read before CDialog::OnOK, which ends the dialog. The combo's data is fetched
    // with the selection read just before it, so those two lines depend on their order.
    void OnOK() override
    {
        okReached = true;
        HWND d = m_hWnd;
        text = ItemText(d, IDC_PLATFORM_EDIT);
        check = ::IsDlgButtonChecked(d, IDC_PLATFORM_CHECK);
        comboSelection = ::SendDlgItemMessageA(d, IDC_PLATFORM_COMBO, CB_GETCURSEL, 0, 0);
        comboData = ::SendDlgItemMessageA(d, IDC_PLATFORM_COMBO, CB_GETITEMDATA, static_cast<WPARAM>(comboSelection), 0);
        tabSelection = ::SendDlgItemMessageA(d, IDC_PLATFORM_TABS, TCM_GETCURSEL, 0, 0);
        CDialog::OnOK();
    }
    afx_msg void OnEditChange() { ++editChanges; }
    afx_msg void OnTabChanging(NMHDR*, LRESULT* result)
    {
        ++tabChanging;
        *result = TRUE; // the page may not be left
    }
    // Sent after a change of tab has happened. OnTabChanging refuses each change, so this count
    // must stay 0.
    afx_msg void OnTabChanged(NMHDR*, LRESULT* result)
    {
        ++tabChanged;
        *result = 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPlatformDialog, CDialog)
ON_EN_CHANGE(IDC_PLATFORM_EDIT, OnEditChange)
ON_NOTIFY(TCN_SELCHANGING, IDC_PLATFORM_TABS, OnTabChanging)
ON_NOTIFY(TCN_SELCHANGE, IDC_PLATFORM_TABS, OnTabChanged)
END_MESSAGE_MAP()

class PlatformDialogTest : public win32ui::testing::ModelTest
{
};

TEST_F(PlatformDialogTest, APersonTypesUndoesClicksAndPressesEnter)
{
    CPlatformDialog dialog;
    // Builds a step for the list below. The state is captured by value because the step runs after
    // this call has returned; inside another step it is called at once, as in checkIs(state)(d).
    auto checkIs = [](UINT state) {
        return [state](HWND d) { EXPECT_EQ(state, ::IsDlgButtonChecked(d, IDC_PLATFORM_CHECK)); };
    };
    // DoModal does not return until the dialog closes, so the actions are handed over as a list of
    // steps to be run meanwhile, in order. A click or key is a step of its own, and its effect is
    // checked in a later one.
    const INT_PTR result = RunModal(
        [&] { return dialog.DoModal(); },
        {
            [&](HWND d)
            {
                EXPECT_EQ(3, ::SendDlgItemMessageA(d, IDC_PLATFORM_COMBO, CB_GETCOUNT, 0, 0));
                EXPECT_EQ(2, ::SendDlgItemMessageA(d, IDC_PLATFORM_TABS, TCM_GETITEMCOUNT, 0, 0));
                EXPECT_EQ(0, dialog.editChanges);
            },
            TypeInto(IDC_PLATFORM_EDIT, "abc"),
            [&](HWND d)
            {
                EXPECT_EQ("abc", ItemText(d, IDC_PLATFORM_EDIT));
                EXPECT_EQ(3, dialog.editChanges); // once per typed change
                EXPECT_TRUE(::SendDlgItemMessageA(d, IDC_PLATFORM_EDIT, EM_CANUNDO, 0, 0));
                ::SendDlgItemMessageA(d, IDC_PLATFORM_EDIT, EM_UNDO, 0, 0);
                EXPECT_EQ("", ItemText(d, IDC_PLATFORM_EDIT));
                // One undo takes back all three typed letters and counts as a single change, 3 + 1
                // = 4. Setting the text by code notifies as well, which makes 5.
                EXPECT_EQ(4, dialog.editChanges);
                // Text set by code empties the undo buffer.
                ::SetDlgItemTextA(d, IDC_PLATFORM_EDIT, "Ivanov");
                EXPECT_FALSE(::SendDlgItemMessageA(d, IDC_PLATFORM_EDIT, EM_CANUNDO, 0, 0));
                EXPECT_EQ(5, dialog.editChanges);
                checkIs(BST_UNCHECKED)(d);
            },
            ClickControl(IDC_PLATFORM_CHECK),
            checkIs(BST_CHECKED),
            ClickControl(IDC_PLATFORM_CHECK),
            checkIs(BST_INDETERMINATE),
            ClickControl(IDC_PLATFORM_CHECK),
            checkIs(BST_UNCHECKED),
            ClickControl(IDC_PLATFORM_CHECK),
            [&](HWND d)
            {
                // The fourth click: the box goes from unchecked to checked, indeterminate,
                // unchecked and then checked again.
                checkIs(BST_CHECKED)(d);
                // A click on the second tab is refused by the dialog.
                HWND tabs = ::GetDlgItem(d, IDC_PLATFORM_TABS);
                RECT r{};
                // Asks the control where tab 1 lies, so the click hits its centre whatever the
                // font or tab width.
                ASSERT_TRUE(::SendMessageA(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r)));
                win32ui::input::ClickAt(tabs, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
            },
            [&](HWND d)
            {
                // The dialog was asked once and refused, so no change was reported and the first
                // tab is still selected.
                EXPECT_EQ(1, dialog.tabChanging);
                EXPECT_EQ(0, dialog.tabChanged);
                EXPECT_EQ(0, ::SendDlgItemMessageA(d, IDC_PLATFORM_TABS, TCM_GETCURSEL, 0, 0));
                // The combo's choice by keys: Down moves from none to the first, again to the second.
                ::SetFocus(::GetDlgItem(d, IDC_PLATFORM_COMBO));
            },
            PressKey(VK_DOWN),
            PressKey(VK_DOWN),
            PressKey(VK_RETURN),
        });
    // Enter was pressed with the focus in the combo box and still has to reach the default button,
    // which runs OnOK.
    EXPECT_EQ(IDOK, result);
    EXPECT_TRUE(dialog.okReached);
    EXPECT_EQ("Ivanov", dialog.text);
    EXPECT_EQ(static_cast<UINT>(BST_CHECKED), dialog.check);
    // The two Down keys moved the selection from none to 0 and then to 1, the "Dealer" entry with
    // data 1002.
    EXPECT_EQ(1, dialog.comboSelection);
    EXPECT_EQ(1002, dialog.comboData);
    EXPECT_EQ(0, dialog.tabSelection);
}

} // namespace
