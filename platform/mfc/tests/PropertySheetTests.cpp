// Property sheets: pages made when first shown, the PSN_ steps in their
// order, a page that refuses to be left, Apply and Cancel.
#include <afxdlgs.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestIds.h"
#include "win32ui/Input.h"
#include "win32ui/testing/TestKit.h"

namespace
{

using win32ui::testing::ClickControl;
using win32ui::testing::ExpectMessageBox;
using win32ui::testing::RunModal;

using Log = std::vector<std::string>;

// A page with a number field that notes each step in the shared log. The log is not owned and must
// outlive the page.
class CPageOne : public CPropertyPage
{
public:
    // No caption id is passed, so the tab text comes from the dialog template; the test below
    // expects "General".
    explicit CPageOne(Log* log) : CPropertyPage(IDD_PAGE_ONE), m_log(log) {}
    int m_value = 3;

protected:
    // Runs in both directions: it puts m_value into the field when the page is made and reads it
    // back when the page is left. Text that is not a number brings up a message box and makes the
    // exchange fail.
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, IDC_PAGE_VALUE, m_value); }
    BOOL OnSetActive() override
    {
        m_log->push_back("one active");
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override
    {
        // Logged before the base call, which runs the data exchange and may refuse, so a refused
        // attempt to leave the page shows in the log as well.
        m_log->push_back("one kill");
        return CPropertyPage::OnKillActive();
    }
    BOOL OnApply() override
    {
        m_log->push_back("one apply");
        return CPropertyPage::OnApply();
    }
    void OnReset() override { m_log->push_back("one reset"); }
    // Marks the page as modified, which enables the sheet's Apply button.
    afx_msg void OnValueChange() { SetModified(); }
    DECLARE_MESSAGE_MAP()

private:
    Log* m_log;
};

// EN_CHANGE also comes when a test sets the field with SetDlgItemTextA, so no typing has to be
// simulated.
BEGIN_MESSAGE_MAP(CPageOne, CPropertyPage)
ON_EN_CHANGE(IDC_PAGE_VALUE, OnValueChange)
END_MESSAGE_MAP()

class CPageTwo : public CPropertyPage
{
public:
    // The second argument is a string id for the tab's caption, used in place of the template's
    // own; the test expects "More".
    explicit CPageTwo(Log* log) : CPropertyPage(IDD_PAGE_TWO, IDS_PAGE_TWO), m_log(log) {}
    int m_flag = 0;
    bool refuseActivation = false;

protected:
    void DoDataExchange(CDataExchange* dx) override { DDX_Check(dx, IDC_PAGE_FLAG, m_flag); }
    BOOL OnSetActive() override
    {
        m_log->push_back("two active");
        // Returning FALSE tells the sheet not to show this page. The base class is then not
        // called, but the attempt is already in the log.
        return refuseActivation ? FALSE : CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override
    {
        m_log->push_back("two kill");
        return CPropertyPage::OnKillActive();
    }
    BOOL OnApply() override
    {
        m_log->push_back("two apply");
        return CPropertyPage::OnApply();
    }
    void OnReset() override { m_log->push_back("two reset"); }

private:
    Log* m_log;
};

// A click on the centre of a tab of the sheet's tab control.
void ClickTab(HWND sheet, int index)
{
    HWND tab = ::GetDlgItem(sheet, AFX_IDC_TAB_CONTROL);
    RECT item = {};
    TabCtrl_GetItemRect(tab, index, &item);
    // The item rectangle is in the tab control's own coordinates, so the click goes to that window
    // and not to the sheet. A tab from 10 to 50 is clicked at x = 30.
    win32ui::input::ClickAt(tab, POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
}

// Asks the sheet window by message, so the tests can compare its answer with what the C++ objects
// hold.
HWND CurrentPage(HWND sheet)
{
    return reinterpret_cast<HWND>(::SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

// The order of the members matters. The log comes before the pages that point to it, and the sheet
// comes after the pages it lists, so destruction in reverse order leaves no pointer to a dead
// object.
class PropertySheetTest : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // Captions and texts are loaded for the thread's language, and the tests compare them with
        // the English ones.
        SetThreadLocale(MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), SORT_DEFAULT));
        // The order of adding gives the indexes: page one is 0 and page two is 1.
        sheet.AddPage(&one);
        sheet.AddPage(&two);
    }

    Log log;
    CPageOne one{&log};
    CPageTwo two{&log};
    CPropertySheet sheet{"Settings"};
};

TEST_F(PropertySheetTest, PagesRunTheirStepsAndOkAppliesEveryPageMade)
{
    // DoModal does not return until the sheet closes, so the checks are passed as steps that run
    // in turn while it is open, each given the sheet's window.
    const INT_PTR result = RunModal([&] { return sheet.DoModal(); },
                                    {[&](HWND s)
                                     {
                                         EXPECT_EQ(&sheet, CWnd::FromHandlePermanent(s));
                                         char caption[32] = {};
                                         ::GetWindowTextA(s, caption, sizeof caption);
                                         EXPECT_STREQ("Settings", caption);
                                         CTabCtrl* tab = sheet.GetTabControl();
                                         ASSERT_NE(nullptr, tab);
                                         EXPECT_EQ(2, tab->GetItemCount());
                                         char text[32] = {};
                                         TCITEMA item = {};
                                         // The mask asks for the text; the caller supplies the
                                         // buffer and its size, and the same structure serves both
                                         // tabs.
                                         item.mask = TCIF_TEXT;
                                         item.pszText = text;
                                         item.cchTextMax = sizeof text;
                                         tab->GetItem(0, &item);
                                         EXPECT_STREQ("General", text);
                                         tab->GetItem(1, &item);
                                         EXPECT_STREQ("More", text);
                                         EXPECT_EQ(0, sheet.GetActiveIndex());
                                         EXPECT_EQ(one.m_hWnd, CurrentPage(s));
                                         // The second page is made only when it is first shown.
                                         EXPECT_EQ(nullptr, two.m_hWnd);
                                         char value[16] = {};
                                         ::GetDlgItemTextA(one.m_hWnd, IDC_PAGE_VALUE, value, sizeof value);
                                         EXPECT_STREQ("3", value);
                                         // A page is a child window of the sheet without a title
                                         // bar, so its caption appears on the tab alone.
                                         EXPECT_EQ(s, ::GetParent(one.m_hWnd));
                                         EXPECT_NE(0, ::GetWindowLongA(one.m_hWnd, GWL_STYLE) & WS_CHILD);
                                         EXPECT_EQ(0, ::GetWindowLongA(one.m_hWnd, GWL_STYLE) & WS_CAPTION);
                                         ::SetDlgItemTextA(one.m_hWnd, IDC_PAGE_VALUE, "41");
                                     },
                                     [&](HWND s) { ClickTab(s, 1); },
                                     [&](HWND s)
                                     {
                                         EXPECT_EQ(1, sheet.GetActiveIndex());
                                         EXPECT_EQ(two.m_hWnd, CurrentPage(s));
                                         EXPECT_FALSE(::IsWindowVisible(one.m_hWnd));
                                         EXPECT_TRUE(::IsWindowVisible(two.m_hWnd));
                                         ::CheckDlgButton(two.m_hWnd, IDC_PAGE_FLAG, BST_CHECKED);
                                     },
                                     ClickControl(IDOK)});
    EXPECT_EQ(IDOK, result);
    // The value went from the field into m_value when the page was left, before OK was clicked.
    EXPECT_EQ(41, one.m_value);
    EXPECT_EQ(1, two.m_flag);
    // The tab click takes leave of page one and then activates page two. OK asks just the page on
    // show whether it can be left, and then applies both pages in the order they were added.
    EXPECT_EQ((Log{"one active", "one kill", "two active", "two kill", "one apply", "two apply"}), log);
    // The windows are gone once DoModal returns, but the page objects and their values remain and
    // can be read.
    EXPECT_EQ(nullptr, one.m_hWnd);
    EXPECT_EQ(nullptr, two.m_hWnd);
}

TEST_F(PropertySheetTest, APageThatRefusesToBeLeftKeepsItsTab)
{
    RunModal([&] { return sheet.DoModal(); }, {[&](HWND)
                                               {
                                                   ::SetDlgItemTextA(one.m_hWnd, IDC_PAGE_VALUE, "many");
                                                   // The message box is announced before the click in
                                                   // the next step, because that click is what makes
                                                   // the bad number bring it up.
                                                   ExpectMessageBox(IDOK, "", "whole number");
                                               },
                                               [&](HWND s) { ClickTab(s, 1); },
                                               [&](HWND s)
                                               {
                                                   EXPECT_EQ(0, sheet.GetActiveIndex());
                                                   // The tab control's own selection must also be back
                                                   // at 0, or the tab marked as chosen would not match
                                                   // the page on show.
                                                   EXPECT_EQ(0,
                                                             TabCtrl_GetCurSel(::GetDlgItem(s, AFX_IDC_TAB_CONTROL)));
                                                   EXPECT_EQ(nullptr, two.m_hWnd);
                                                   // The failed exchange puts the focus in the field
                                                   // that has to be corrected.
                                                   EXPECT_EQ(::GetDlgItem(one.m_hWnd, IDC_PAGE_VALUE), ::GetFocus());
                                                   ::SetDlgItemTextA(one.m_hWnd, IDC_PAGE_VALUE, "5");
                                                   // With a valid number in the field the same page can
                                                   // be left, and the second page is made now.
                                                   EXPECT_TRUE(sheet.SetActivePage(1));
                                                   EXPECT_EQ(two.m_hWnd, CurrentPage(s));
                                               },
                                               ClickControl(IDCANCEL)});
    // The first "one kill" is the refused tab click and the second is the SetActivePage call.
    // Cancel adds no kill step, just a reset for both pages made.
    EXPECT_EQ((Log{"one active", "one kill", "one kill", "two active", "one reset", "two reset"}), log);
    // Cancel does not undo a value that was already stored when the page was left.
    EXPECT_EQ(5, one.m_value);
}

TEST_F(PropertySheetTest, ApplyRunsOnlyOnceChangesWereMade)
{
    RunModal([&] { return sheet.DoModal(); }, {[&](HWND s)
                                               {
                                                   HWND apply = ::GetDlgItem(s, ID_APPLY_NOW);
                                                   ASSERT_NE(nullptr, apply);
                                                   EXPECT_FALSE(::IsWindowEnabled(apply));
                                                   ::SetDlgItemTextA(one.m_hWnd, IDC_PAGE_VALUE, "8");
                                                   // The page's change notice made it modified.
                                                   EXPECT_TRUE(::IsWindowEnabled(apply));
                                               },
                                               ClickControl(ID_APPLY_NOW),
                                               [&](HWND s)
                                               {
                                                   // A successful Apply clears the modified state, so
                                                   // the button is disabled again while the sheet stays
                                                   // open.
                                                   EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(s, ID_APPLY_NOW)));
                                                   EXPECT_EQ(8, one.m_value);
                                                   EXPECT_TRUE(::IsWindow(s));
                                               },
                                               ClickControl(IDCANCEL)});
    // Apply first runs the kill step, which stores the field in m_value. Page two was never shown,
    // so it has no window and gets no steps.
    EXPECT_EQ((Log{"one active", "one kill", "one apply", "one reset"}), log);
}

TEST_F(PropertySheetTest, APageThatRefusesActivationIsNotShown)
{
    two.refuseActivation = true;
    RunModal([&] { return sheet.DoModal(); }, {[&](HWND s)
                                               {
                                                   // SetActivePage reports the refusal as FALSE, and
                                                   // the sheet stays on page one.
                                                   EXPECT_FALSE(sheet.SetActivePage(1));
                                                   EXPECT_EQ(0, sheet.GetActiveIndex());
                                                   EXPECT_EQ(one.m_hWnd, CurrentPage(s));
                                               },
                                               ClickControl(IDOK)});
}

TEST_F(PropertySheetTest, StartPageAndNoApplyButton)
{
    // The sheet is built from m_psh, so the flag must be set before DoModal.
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    // No window exists yet, so this call chooses the page the sheet will start on.
    EXPECT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(&two, sheet.GetActivePage());
    RunModal([&] { return sheet.DoModal(); }, {[&](HWND s)
                                               {
                                                   EXPECT_EQ(nullptr, ::GetDlgItem(s, ID_APPLY_NOW));
                                                   EXPECT_EQ(two.m_hWnd, CurrentPage(s));
                                                   EXPECT_EQ(nullptr, one.m_hWnd);
                                               },
                                               [&](HWND s) { ::PostMessageA(s, WM_CLOSE, 0, 0); }});
    // Closing the window counts as Cancel: the page made gets a reset, with no kill or apply. Page
    // one was never made and is absent.
    EXPECT_EQ((Log{"two active", "two reset"}), log);
}

TEST_F(PropertySheetTest, SheetWithoutPagesDoesNotRun)
{
    CPropertySheet empty("Empty");
    // Called without RunModal, because no window should open that a step would have to close; -1
    // is the result for failure.
    EXPECT_EQ(-1, empty.DoModal());
}

} // namespace
