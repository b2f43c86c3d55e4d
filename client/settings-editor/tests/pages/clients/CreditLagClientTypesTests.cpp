// The margin-lending page's client lending types (the type chosen in the
// combo dropped over the cell, the keys of the code cell, a type from the
// file no item shows) and the keys of the futures limiting prices.
#include <gtest/gtest.h>

#include "frames/InstrumentValueFrames.h"
#include "pages/clients/CreditLagPage.h"
#include "pages/PricePagesFixture.h"
#include "win32ui/Input.h"

using vcl::TStringGrid;

namespace scrivel::testing
{
namespace
{

class CreditLagClientTypes : public CreditLagTest
{
protected:
    void Client(const char* code, double type)
    {
        auto row = std::make_unique<TClientValue>();
        row->code = code;
        row->value = type;
        model->ClientLag.push_back(std::move(row));
    }
    TStringGrid& Grid() { return *page->strGrdClientLag; }
    void Press(WORD key)
    {
        win32ui::input::PressKey(Grid().InplaceEditor()->Handle(), key);
        win32ui::testing::PumpMessages();
    }
};

TEST_F(CreditLagClientTypes, TheTypeIsChosenInTheComboOverTheCell)
{
    Client("C1", 2);
    Client("C2", 5);
    Mount();
    EXPECT_EQ(Rows(Grid()), (std::vector<std::string>{Cp1251("[Код клиента|Тип кредитования]"),
                                                      "C1|" + Cp1251("По плечу"), "C2|" + Cp1251("МД+")}));
    vcl::TComboBox& combo = *page->cBoxCreditLagClientType;
    EXPECT_EQ(combo.Items().Count(), 6);
    EXPECT_EQ(combo.Items().Strings(2), Cp1251("Лимит на откр. поз."));
    EXPECT_FALSE(combo.Visible());
    Enter(Grid());
    // A click on the type cell.
    const vcl::TRect cell = Grid().CellRect(1, 2);
    win32ui::input::ClickAt(Grid().Handle(), POINT{(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2});
    win32ui::testing::PumpMessages();
    EXPECT_EQ(Grid().Col(), 1);
    EXPECT_EQ(Grid().Row(), 2);
    // The combo lies over the cell (inside its lines) and shows its type;
    // the cell itself cannot be edited.
    ASSERT_TRUE(combo.Visible());
    EXPECT_EQ(combo.ItemIndex(), 4);
    EXPECT_NEAR(combo.Left(), Grid().Left() + cell.Left, 2);
    EXPECT_NEAR(combo.Top(), Grid().Top() + cell.Top, 2);
    // The focus is the combo's (its edit part).
    EXPECT_TRUE(GetFocus() == combo.Handle() || IsChild(combo.Handle(), GetFocus())) << (void*)GetFocus();
    EXPECT_FALSE(Grid().EditorMode());
    combo.SetItemIndex(5);
    win32ui::testing::PumpMessages();
    EXPECT_FALSE(combo.Visible());
    EXPECT_EQ(Grid().Cells(1, 2), "FX");
    EXPECT_TRUE(Grid().Focused());
    // Nothing is taken before the panel is left.
    EXPECT_DOUBLE_EQ(model->ClientLag[1]->value, 5);
    FocusOther();
    ASSERT_EQ(model->ClientLag.size(), 2u);
    EXPECT_DOUBLE_EQ(model->ClientLag[1]->value, 6);
    EXPECT_EQ(SectionOf(*model, "ClientLag"), "C1=2|C2=6");
    const auto back = ReadBack(*model);
    ASSERT_EQ(back->ClientLag.size(), 2u);
    EXPECT_DOUBLE_EQ(back->ClientLag[1]->value, 6);
}

TEST_F(CreditLagClientTypes, TheCodeCellTakesAClientCodeAndMovesOnWithEnter)
{
    Client("C1", 2);
    Mount();
    Enter(Grid());
    // The code cell is edited in place: ";" and blanks are refused, at most
    // 12 characters.
    win32ui::ClearBeepLog();
    Grid().SetCells(0, 1, "");
    TypeInCell(Grid(), 0, 1, "AB;C DEFGHIJKLMN");
    EXPECT_EQ(Grid().InplaceEditor()->Text(), "ABCDEFGHIJKL");
    EXPECT_EQ(win32ui::BeepLog().size(), 4u);
    // Enter goes on to the type of the same row.
    Press(VK_RETURN);
    EXPECT_EQ(Grid().Col(), 1);
    EXPECT_EQ(Grid().Row(), 1);
    EXPECT_TRUE(page->cBoxCreditLagClientType->Visible());
    page->cBoxCreditLagClientType->SetItemIndex(0);
    FocusOther();
    ASSERT_EQ(model->ClientLag.size(), 1u);
    EXPECT_EQ(model->ClientLag[0]->code.str(), "ABCDEFGHIJKL");
    EXPECT_DOUBLE_EQ(model->ClientLag[0]->value, 1);
    // Escape on a row whose code is emptied removes the row.
    Enter(Grid());
    Grid().SetCells(0, 1, "");
    TypeInCell(Grid(), 0, 1, "");
    Press(VK_ESCAPE);
    EXPECT_EQ(Grid().RowCount(), 1);
    FocusOther();
    EXPECT_TRUE(model->ClientLag.empty());
}

TEST_F(CreditLagClientTypes, ATypeNoItemShowsIsKeptUntilChosen)
{
    Client("C1", 9);
    Client("C2", 2);
    Mount();
    EXPECT_EQ(Grid().Cells(1, 1), "?");
    Enter(Grid());
    Grid().FocusCell(0, 2);
    FocusOther();
    ASSERT_EQ(model->ClientLag.size(), 2u);
    EXPECT_DOUBLE_EQ(model->ClientLag[0]->value, 9);
    // Chosen, the row is taken with the others.
    Enter(Grid());
    Grid().FocusCell(1, 1);
    win32ui::testing::PumpMessages();
    page->cBoxCreditLagClientType->SetItemIndex(3);
    FocusOther();
    EXPECT_DOUBLE_EQ(model->ClientLag[0]->value, 4);
}

TEST_F(CreditLagClientTypes, TheFuturesPriceCellsFilterWhatIsTyped)
{
    MountWithFuturesPrice("SIH7", 3);
    TStringGrid& grid = *page->frmCreditLagFutPrices->strGrid;
    Enter(grid);
    // The price: digits and one separator, at most 4 decimals, no minus.
    grid.SetCells(1, 1, "");
    win32ui::ClearBeepLog();
    TypeInCell(grid, 1, 1, "-12.345678");
    EXPECT_EQ(grid.InplaceEditor()->Text(), "12.3456");
    EXPECT_FALSE(win32ui::BeepLog().empty());
    grid.SetEditorMode(false);
    // The instrument: "*" passes, letters are upper-cased, ";" and "," are
    // refused.
    grid.SetCells(0, 1, "");
    TypeInCell(grid, 0, 1, "ri;,*");
    EXPECT_EQ(grid.InplaceEditor()->Text(), "RI*");
    grid.SetEditorMode(false);
    FocusOther();
    ASSERT_EQ(model->FutRiskLimitingPrice.size(), 1u);
    EXPECT_EQ(model->FutRiskLimitingPrice[0]->code, "RI*");
    EXPECT_DOUBLE_EQ(model->FutRiskLimitingPrice[0]->value, 12.3456);
}

TEST_F(CreditLagClientTypes, TheEnglishBuildNamesTheTypes)
{
    UseLanguage(kEnglish);
    Client("C1", 3);
    Mount();
    EXPECT_EQ(Rows(Grid()), (std::vector<std::string>{"[Client code|Lending type]", "C1|Open pos. limit"}));
    EXPECT_EQ(page->cBoxCreditLagDefault->Items().Strings(2), "Open position limit");
    EXPECT_EQ(page->lblClientLag1->Caption(), "Lending");
}

} // namespace
} // namespace scrivel::testing
