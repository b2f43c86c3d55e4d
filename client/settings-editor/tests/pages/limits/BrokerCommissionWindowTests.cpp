// The broker commission page on the editing window itself: the library W1
// read from the case's lines, the page reached through its node, the file
// the host was handed read back by the editor's reader.
#include <gtest/gtest.h>

#include "VolumePagesFixture.h"
#include "model/CommissionScales.h"
#include "pages/general/GeneralPage.h"
#include "pages/limits/BrokerCommissionPage.h"

namespace scrivel::testing
{
namespace
{

class BrokerCommissionWindow : public VolumePagesTest
{
protected:
    static TBrokerCommissionPage& Page(TformDealerEditor& w) { return PageOn<TBrokerCommissionPage>(w.tabBrokerComis); }

    static void SelectClass(TBrokerCommissionPage& page, const std::string& code)
    {
        vcl::TListView& view = *page.lvBrokerComisAllClasses;
        for (int i = 0; i < view.Count(); ++i)
            if (view.Items(i)->Caption() == code)
            {
                view.SetItemIndex(i);
                page.ClassSubjectClick(&view);
                return;
            }
        ADD_FAILURE() << "no class " << code;
    }
};

TEST_F(BrokerCommissionWindow, AClassGivenAGroupWithItsScaleReachesTheSavedFile)
{
    Library({"[GENERAL]", "TurnoverAccountingClasses=TQBR"});
    ASSERT_TRUE(Session(
        [&](TformDealerEditor& w)
        {
            w.SelectNode(TBrokerCommissionPage::kNode);
            EXPECT_EQ(w.pageOptions->ActivePage(), w.tabBrokerComis);
            TBrokerCommissionPage& page = Page(w);
            EXPECT_EQ(page.edtTurnoverAccountingClasses->Text(), "TQBR");
            EXPECT_EQ(page.cBoxBCTarifPlan->ItemIndex(), 0);
            page.bBtnBrokerComisClassGroupAdd->Click();
            ASSERT_NE(page.CurrentGroup(), nullptr);
            SelectClass(page, "TQBR");
            page.rGrpBrokerComisClassType->SetItemIndex(2);
            EXPECT_EQ(page.cBoxBrokercomisSelectGroup->Text(), Cp1251("Группа 01"));
            SetRows(*page.strGrdClassComisDetail, {{"1000", "0.05"}, {"0", "0.1"}});
            Focus(*page.strGrdClassComisDetail);
            PutAndLeave(w, *page.edtClassComisDetailMaxComis, "500");
            const TBoardCommissionGroup* group = FindBoardGroupOfClass(w.OptDealer()->CommissionScaleBoards, "TQBR");
            ASSERT_NE(group, nullptr);
            EXPECT_EQ(group->rows.size(), 2u);
        }));
    EXPECT_TRUE(Messages().empty());
    const auto back = ReadBack();
    const TBoardCommissionGroup* group = FindBoardGroupOfClass(back->CommissionScaleBoards, "TQBR");
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->isDefault);
    ASSERT_EQ(group->rows.size(), 2u);
    EXPECT_DOUBLE_EQ(group->rows[0]->threshold, 0);
    EXPECT_DOUBLE_EQ(group->rows[1]->rate, 0.05);
    EXPECT_DOUBLE_EQ(group->settings.MaxValue, 500);
}

TEST_F(BrokerCommissionWindow, AGroupWhoseScaleLacksItsZeroStepIsShownWhenTheWholeFormCheckRefusesIt)
{
    Library({"[CommissionScaleBoards]", "SPBFUT= ", "EQBR= ", "TQBR= ", "[bdEQBR_CommissionScale]", "0=0.2",
             "[bdTQBR_CommissionScale]", "1000=0.1"});
    ExpectMessageBox(IDOK, "", Cp1251("Группа 02 отсутствует начальное значение"));
    bool looked = false;
    // The check of this window, not the test window's stand-in for it; the
    // session cancelled.
    EXPECT_FALSE(Session(
        [&](TformDealerEditor& w)
        {
            w.SelectNode(0);
            EXPECT_FALSE(RunWholeFormCheck(w));
            looked = true;
            EXPECT_EQ(w.pageOptions->ActivePage(), w.tabBrokerComis);
            TBrokerCommissionPage& page = Page(w);
            ASSERT_GE(page.lbBrokerComisClassGroup->ItemIndex(), 0);
            EXPECT_EQ(page.lbBrokerComisClassGroup->Items().Strings(page.lbBrokerComisClassGroup->ItemIndex()),
                      Cp1251("Группа 02"));
            ASSERT_NE(page.CurrentGroup(), nullptr);
            EXPECT_EQ(page.CurrentGroup()->classes.Strings(0), "TQBR");
            EXPECT_EQ(page.strGrdClassComisDetail->Cells(0, 1), "1000");
            EXPECT_TRUE(page.pnlClassComisListDetail->Enabled());
        },
        false));
    EXPECT_TRUE(looked);
}

// The window wider than a screen of 1366, its pages scrolled right as far
// as the scale's grid stays in view, the person at OK: the check that refuses the library's scale shows
// the scale's grid, in view there, and leaves the pages' view where the
// person had it, so that the next click lands where it was aimed.
TEST_F(BrokerCommissionWindow, ARefusedScaleLeavesTheScrolledViewWhereThePersonHadIt)
{
    win32ui::SetScreen(RECT{0, 0, 1366, 768}, RECT{0, 0, 1366, 740});
    Library({"[GENERAL]", "UseCommissionScale=1", "[CommissionScale]", "97=0"});
    ExpectMessageBox(IDOK, "", Cp1251("отсутствует начальное значение"));
    bool looked = false;
    EXPECT_FALSE(Session(
        [&](TformDealerEditor& w)
        {
            w.SelectNode(0);
            vcl::TControlScrollBar& bar = w.sBoxPages->HorzScrollBar();
            ASSERT_TRUE(bar.IsScrollBarVisible()) << "the window is cut down to the screen";
            RECT at{};
            GetWindowRect(PageOn<TGeneralPage>(w.pageOptions->ActivePage()).strGrdComisScale->Handle(), &at);
            MapWindowPoints(HWND_DESKTOP, w.sBoxPages->Handle(), reinterpret_cast<POINT*>(&at), 2);
            bar.SetPosition(at.left);
            const int scrolled = bar.Position();
            ASSERT_GT(scrolled, 0);
            Focus(*w.bBtnOK);
            EXPECT_FALSE(RunWholeFormCheck(w));
            looked = true;
            EXPECT_EQ(bar.Position(), scrolled);
            vcl::TStringGrid& scale = *PageOn<TGeneralPage>(w.pageOptions->ActivePage()).strGrdComisScale;
            EXPECT_TRUE(scale.Focused());
            // The grid the focus went to is in the view left.
            RECT grid{};
            GetWindowRect(scale.Handle(), &grid);
            MapWindowPoints(HWND_DESKTOP, w.sBoxPages->Handle(), reinterpret_cast<POINT*>(&grid), 2);
            RECT view{};
            GetClientRect(w.sBoxPages->Handle(), &view);
            EXPECT_GE(grid.left, 0);
            EXPECT_LE(grid.right, view.right);
        },
        false));
    EXPECT_TRUE(looked);
}

} // namespace
} // namespace scrivel::testing
