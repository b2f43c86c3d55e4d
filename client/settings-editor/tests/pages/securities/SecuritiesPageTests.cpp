// The securities page mounted on the tests' form: repeated correlation
// instruments, the minimum-quantity grid's pairs and numbers, the
// interchangeable currencies and the restricted-collateral grid.
#include <gtest/gtest.h>

#include <memory>

#include "PageSteps.h"
#include "frames/EnumeratedColumnFrames.h"
#include "frames/classes/ClassInstrumentFrames.h"
#include "pages/securities/SecuritiesPage.h"
#include "tests/pages/PagesFixture.h"
#include "grids/EditorWindow.h"
#include "host/HostServices.h"
#include "vcl/testing/FormKit.h"

namespace scrivel::testing
{
namespace
{

class SecuritiesPageTest : public PagesTest
{
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        // The class goes into the host's list before the class list is loaded, so that TQBR is
        // there to be found when the page is mounted.
        host->classesEx.push_back(ClassInfoEx(10, "TQBR", "TQBR", "TQBR"));
        std::vector<TDEClassRecord> known;
        LoadClassList(known);
        vcl::TTreeNodes& nodes = TformDealerEdit::Instance()->treeOptions->Items();
        // The page selects its node by index when it refuses a value, so nodes 0 to kNode must
        // exist: the loop ends with kNode + 1 of them.
        while (nodes.Count() <= TSecuritiesPage::kNode)
            nodes.Add(nullptr, "node " + std::to_string(nodes.Count()));
        model->UseCorrelation = true;
        page = MountSecuritiesPage(form->tsOthers, *model);
        ShowOthers();
    }
    TSecuritiesPage* page = nullptr;
};

TEST_F(SecuritiesPageTest, ARepeatedCorrelationInstrumentIsToldAndNothingStored)
{
    struct Case
    {
        std::vector<std::vector<std::string>> rows;
        const char* repeated; // null: stored
        int row;
    };
    // An instrument may stand once in the grid, whichever of the two columns it is in: X repeats
    // down the first column, then within one row, and Y down the second. The row given is the
    // first that holds the instrument, so it is 1 even where row 2 repeats it.
    const Case cases[] = {
        {{{"X", "Y", "OPEN", "", "0", "0"}, {"X", "Z", "OPEN", "", "0", "0"}}, "X", 1},
        {{{"X", "X", "OPEN", "", "0", "0"}}, "X", 1},
        {{{"A", "Y", "OPEN", "", "0", "0"}, {"B", "Y", "OPEN", "", "0", "0"}}, "Y", 1},
        {{{"A", "B", "OPEN", "USD", "1.5", "0"}, {"C", "D", "CLOSE", "", "0", "2"}}, nullptr, 0},
    };
    ASSERT_NE(page->frmAddCorrelation, nullptr);
    vcl::TStringGrid& grid = *page->frmAddCorrelation->strGrdAddCorrelation;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rows.size());
        // A refused case stores nothing, so this fill from the still empty list also clears the
        // rows it left standing.
        page->FillSecuritiesPage();
        SetRows(grid, c.rows);
        if (c.repeated != nullptr)
            ExpectMessageBox(IDOK, "", Cp1251("Инструмент ") + c.repeated + Cp1251(" встречается более одного раза!"));
        Leave(grid);
        if (c.repeated != nullptr)
        {
            EXPECT_TRUE(model->AddCorrelation.empty());
            EXPECT_EQ(grid.Row(), c.row);
            // Column 0 is selected even when the repeat stands in column 1, as in the third case.
            EXPECT_EQ(grid.Col(), 0);
            EXPECT_TRUE(grid.EditorMode());
            ASSERT_FALSE(SelectedNodes().empty());
            EXPECT_EQ(SelectedNodes().back(), TSecuritiesPage::kNode);
            continue;
        }
        ASSERT_EQ(model->AddCorrelation.size(), 2u);
        EXPECT_EQ(model->AddCorrelation[0]->currency, "USD");
        EXPECT_DOUBLE_EQ(model->AddCorrelation[0]->discount, 1.5);
        EXPECT_DOUBLE_EQ(model->AddCorrelation[1]->spread, 2);
    }
}

TEST_F(SecuritiesPageTest, TheRepeatedInstrumentMessageOfTheEnglishBuild)
{
    // No fill follows the change of language: the message's text is picked when the grid is
    // checked.
    UseLanguage(kEnglish);
    vcl::TStringGrid& grid = *page->frmAddCorrelation->strGrdAddCorrelation;
    SetRows(grid, {{"X", "X", "OPEN", "", "0", "0"}});
    ExpectMessageBox(IDOK, "", "This security has been encountered more than once X!");
    Leave(grid);
    EXPECT_TRUE(model->AddCorrelation.empty());
}

TEST_F(SecuritiesPageTest, MinimumQuantitiesTakeAClassTwiceOnlyWithDifferentLists)
{
    struct Case
    {
        std::vector<std::vector<std::string>> rows;
        const char* message;
        int col, row;
        std::size_t stored;
    };
    // A pair of class and instruments must be unique, not the class alone: TQBR with SBER and TQBR
    // with GAZP are both stored. The last case is refused, and its count of 2 is what the second
    // case stored, since a refused leave keeps the model's list as it was.
    const Case cases[] = {
        {{{"TQBR", "SBER", "10", "", "x1"}}, "Неверное значение количества x1", 4, 1, 0},
        {{{"TQBR", "SBER", "10", "", ""}, {"TQBR", "GAZP", "5", "60", "3"}}, nullptr, 0, 0, 2},
        {{{"TQBR", "SBER", "10", "", ""}, {"TQBR", "SBER", "5", "", ""}}, "Повторение значения: TQBR", 0, 1, 2},
    };
    vcl::TStringGrid& grid = *page->strGrdMinOrderQuantityInSetTime;
    EXPECT_EQ(Rows(grid)[0], Cp1251("(Класс|Инструменты|Количество в заявке|Интервал|Количество заявок)"));
    EXPECT_EQ(grid.LeftCol(), 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rows.size());
        SetRows(grid, c.rows);
        if (c.message != nullptr)
            ExpectMessageBox(IDOK, "", Cp1251(c.message));
        Leave(grid);
        EXPECT_EQ(model->MinOrderQuantityInSetTime.size(), c.stored);
        if (c.message != nullptr)
        {
            EXPECT_EQ(grid.Col(), c.col);
            EXPECT_EQ(grid.Row(), c.row);
            EXPECT_TRUE(grid.EditorMode());
        }
    }
    // The first case's rows were stored with empty cells as -1.
    ASSERT_EQ(model->MinOrderQuantityInSetTime.size(), 2u);
    // The two records are those of the second case, with an empty interval and one of 60: -1 + 60
    // = 59. Taking the sum keeps the check free of the order in which the rows are stored.
    EXPECT_EQ(model->MinOrderQuantityInSetTime[0]->interval + model->MinOrderQuantityInSetTime[1]->interval, 59);
}

TEST_F(SecuritiesPageTest, LeavingAMinimumQuantityRowSortsTheRowsAndFollowsTheTarget)
{
    vcl::TStringGrid& grid = *page->strGrdMinOrderQuantityInSetTime;
    SetRows(grid, {{"TQBR", "SBER", "1", "60", "7"}, {"EQBR", "GAZP", "2", "", "8"}, {"C1", "X", "3", "30", "9"}});
    // Gives the grid a known row to leave, so that the next FocusCell is a change of row; that
    // change sorts the rows.
    grid.FocusCell(0, 1);
    // The third row (C1) is sorted first: the selection follows it there,
    // and every cell of a row moves with it, the orders' count too.
    grid.FocusCell(0, 3);
    EXPECT_EQ(Rows(grid)[1], "C1|X|3|30|9");
    EXPECT_EQ(Rows(grid)[2], "EQBR|GAZP|2||8");
    EXPECT_EQ(Rows(grid)[3], "TQBR|SBER|1|60|7");
    // The target was row 3, but C1 now stands in row 1, and the selection is judged by the record,
    // not by the old number.
    EXPECT_EQ(grid.Row(), 1);
}

TEST_F(SecuritiesPageTest, InterchangeableCurrenciesNeedANonEmptyList)
{
    page->pcSecursCommon->SetActivePage(page->tsSubstitutableCurrencies);
    vcl::TStringGrid& grid = *page->strGrdSubstitutableCurrencies;
    // Nothing remains once the list is split at commas and blanks are cut, so it counts as empty
    // although the cell holds text.
    SetRows(grid, {{"USD", ", ,,"}});
    ExpectMessageBox(IDOK, "", Cp1251("Допускаются только непустые значения!"));
    Leave(grid);
    EXPECT_TRUE(model->SubstitutableCurrencies.empty());
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    // A main code longer than 12 characters keeps the selection on it.
    SetRows(grid, {{"USD", "EUR"}, {"ABCDEFGHIJKLM", "EUR"}});
    grid.SetEditorMode(false);
    ExpectMessageBox(IDOK, "", Cp1251("Слишком длинная строка: ABCDEFGHIJKLM"));
    // Goes to whichever of the two rows is not selected, so that a change of row, and with it the
    // check, takes place in either case. The code has 13 characters.
    grid.FocusCell(0, grid.Row() == 1 ? 2 : 1);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 0);
    // A pasted ";" is read as a comma, the list normalised.
    SetRows(grid, {{"USD", "EUR;cny, EUR"}});
    Leave(grid);
    ASSERT_EQ(model->SubstitutableCurrencies.size(), 1u);
    EXPECT_EQ(model->SubstitutableCurrencies[0]->value.find(';'), AnsiString::npos);
    EXPECT_NE(model->SubstitutableCurrencies[0]->value.find("EUR"), AnsiString::npos);
}

TEST_F(SecuritiesPageTest, AnInstrumentAlreadyInTheCollateralGridIsRefusedBeforeARowIsInserted)
{
    model->RestrictSecuritiesPropotionInCollateral.Add("SBER");
    page->FillSecuritiesPage();
    vcl::TStringGrid& grid = *page->strGrdRestrictSecuritiesPropotionInCollateral;
    ASSERT_EQ(grid.RowCount(), 2);
    ExpectMessageBox(IDOK, "", Cp1251("Такое значение уже имеется в таблице!"));
    ClickModal(*page->bBtnRestrictSecuritiesPropotionInCollateralAdd, {TypeInto("edtValue", "SBER"), Click("btnOk")});
    win32ui::testing::PumpMessages();
    EXPECT_EQ(grid.RowCount(), 2);
    // A new one is inserted and stored when the panel is left.
    ClickModal(*page->bBtnRestrictSecuritiesPropotionInCollateralAdd, {TypeInto("edtValue", "GAZP"), Click("btnOk")});
    Leave(grid);
    EXPECT_EQ(Lines(model->RestrictSecuritiesPropotionInCollateral), "GAZP|SBER");
}

// A fill with a new list shows the row the frame's grid stands on: the
// instruments of the row before would be shown over it otherwise, and an
// edit of them written into it.
TEST_F(SecuritiesPageTest, TheFloodControlFrameShowsItsCurrentRowAfterEachFill)
{
    ASSERT_NE(page->frmFloodControlByInstrument, nullptr);
    TfrmClassSecListWithValue& frame = *page->frmFloodControlByInstrument;
    // Interval and quantity are the same for the records, so a wrong row would show in the
    // instruments alone.
    auto row = [](const char* cls, const char* instruments)
    {
        auto record = std::make_unique<TOrderQuantityLimit>();
        record->classes.Add(cls);
        record->instruments.SetCommaText(instruments);
        record->interval = 10;
        record->quantity = 5;
        return record;
    };
    model->FloodControlByInstrument.push_back(row("TQBR", "GAZP,SBER"));
    page->FillSecuritiesPage();
    EXPECT_EQ(frame.memSecurs->Text(), "GAZP, SBER");
    EXPECT_TRUE(frame.memSecurs->Enabled());

    model->FloodControlByInstrument.clear();
    // One row again, so the grid stands where it stood: a memo refreshed by a change of row alone
    // would keep GAZP and SBER.
    model->FloodControlByInstrument.push_back(row("TQBR", "LKOH"));
    page->FillSecuritiesPage();
    EXPECT_EQ(frame.memSecurs->Text(), "LKOH");

    model->FloodControlByInstrument.clear();
    page->FillSecuritiesPage();
    EXPECT_EQ(frame.memSecurs->Text(), "");
    // With no row there is no record to write to, so the memo is emptied and disabled.
    EXPECT_FALSE(frame.memSecurs->Enabled());
}

} // namespace
} // namespace scrivel::testing
