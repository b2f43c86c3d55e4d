// The allowed securities page's option-order restrictions: a row deleted by
// the Delete button or key after its question, the list taken over when
// the panel is left; what the settings file keeps.
#include "../limits/VolumePagesFixture.h"
#include "pages/securities/AllowedSecurityPage.h"

namespace scrivel::testing
{
namespace
{

class OptionOrdersDelete : public VolumePagesTest
{
protected:
    static std::vector<std::string> Codes(const TOwnedList<TRestrictOptionOrders>& list)
    {
        return KeysOf(list, &TRestrictOptionOrders::code);
    }
};

TEST_F(OptionOrdersDelete, ARowGoesAfterAYesAndTheListWhenThePanelIsLeft)
{
    const std::string question = Cp1251("Вы действительно хотите удалить данное соответствие?");
    Library({"[GENERAL]", "[RestrictOptionOrders]", "BR=,,3,", "RI=,,1,", "SI=,,2,"});
    ASSERT_TRUE(Session(
        [&](TformDealerEditor& w)
        {
            w.SelectNode(TAllowedSecurityPage::kHardNode);
            auto& page = PageOn<TAllowedSecurityPage>(w.tabAllowedSecurity);
            page.pcASSecurities->SetActivePage(page.tsASSBySecurities);
            vcl::TStringGrid& grid = *page.strGrdRestrictOptionOrders;
            // The editor open on the row's term: Delete is the editor's.
            ASSERT_TRUE(OpenEditorOn(grid, 3, 2));
            Press(grid, VK_DELETE);
            EXPECT_EQ(grid.RowCount(), 4);
            grid.SetEditorMode(false);
            grid.SetCells(3, 2, "1");
            grid.FocusCell(0, 2);
            // No keeps the row, Yes takes it from the grid.
            ExpectMessageBox(IDNO, "", question);
            Press(grid, VK_DELETE);
            EXPECT_EQ(grid.RowCount(), 4);
            ExpectMessageBox(IDYES, "", question);
            page.bBtnRestrictOptionOrdersDel->Click();
            win32ui::testing::PumpMessages();
            ASSERT_EQ(grid.RowCount(), 3);
            EXPECT_EQ(grid.Cells(0, 1), "BR");
            EXPECT_EQ(grid.Cells(0, 2), "SI");
            EXPECT_EQ(Codes(w.OptDealer()->RestrictOptionOrders), (std::vector<std::string>{"BR", "RI", "SI"}));
            Away(w);
            EXPECT_EQ(Codes(w.OptDealer()->RestrictOptionOrders), (std::vector<std::string>{"BR", "SI"}));
            // Every row deleted: the title row alone, no question after.
            Focus(grid);
            for (int left = 2; left > 0; --left)
            {
                ExpectMessageBox(IDYES, "", question);
                page.bBtnRestrictOptionOrdersDel->Click();
                win32ui::testing::PumpMessages();
                EXPECT_EQ(grid.RowCount(), left);
            }
            page.bBtnRestrictOptionOrdersDel->Click();
            Focus(grid);
            Press(grid, VK_DELETE);
            Away(w);
            EXPECT_TRUE(w.OptDealer()->RestrictOptionOrders.empty());
        }));
    EXPECT_EQ(Messages(), (std::vector<std::string>(4, question)));
    EXPECT_EQ(host->saved["W1"].find("[RestrictOptionOrders]"), std::string::npos) << host->saved["W1"];
    EXPECT_TRUE(ReadBack()->RestrictOptionOrders.empty());
}

} // namespace
} // namespace scrivel::testing
