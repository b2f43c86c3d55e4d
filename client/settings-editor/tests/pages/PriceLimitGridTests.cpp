// The price-limit grids: what the filler shows of a list, and what a
// collection takes back or refuses.
#include <gtest/gtest.h>

#include "PriceLimitRows.h"
#include "PricesFixture.h"
#include "frames/GridFrame.h"
#include "pages/PriceLimitGrid.h"

namespace scrivel::testing
{
namespace
{

class PriceLimitGridTest : public PricesTest
{
protected:
    static TPriceLimitRow Row(const char* code, double value, int middle) { return PriceLimitRow(code, value, middle); }
    static std::vector<std::string> Dump(const TPriceLimitList& list)
    {
        std::vector<std::string> rows;
        for (const TPriceLimitRow& row : list)
            rows.push_back(row.code.str() + "=" + std::to_string(row.value).substr(0, 4) + "/" +
                           std::to_string(row.middle));
        return rows;
    }
};

TEST_F(PriceLimitGridTest, AnEmptyListShowsItsPlaceholderAndRowsShowTitlesAndKinds)
{
    vcl::TStringGrid& grid = *form->grdLimits;
    FillPriceLimitGrid(grid, nullptr, true);
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("(<нет классов>||)")}));
    const TPriceLimitList empty;
    FillPriceLimitGrid(grid, &empty, false);
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("(<нет инструментов>||)")}));

    const TPriceLimitList list{Row("EQBR", 2.5, -1), Row("TQBR", 10, 6), Row("SMAL", 0.125, 9)};
    FillPriceLimitGrid(grid, &list, true);
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("[Класс|Отклонение от цены, %|Тип отклонения]"),
                                                    Cp1251("EQBR|2.5|по умолч."), Cp1251("TQBR|10|спрос/предл."),
                                                    Cp1251("SMAL|0.125|неизвест.")}));
    EXPECT_EQ(CellInteger(grid, 2, 1), 0);
    EXPECT_EQ(CellInteger(grid, 2, 2), 7);

    // A refill to fewer rows leaves nothing of the longer list behind.
    const TPriceLimitList one{Row("SBER", 1, 0)};
    FillPriceLimitGrid(grid, &one, false);
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("[Инструмент|Отклонение от цены, %|Тип отклонения]"),
                                                    Cp1251("SBER|1|ср.-взвеш.")}));

    UseLanguage(kEnglish);
    FillPriceLimitGrid(grid, &empty, false);
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{"(<no security>||)"}));
    FillPriceLimitGrid(grid, &one, false);
    EXPECT_EQ(Rows(grid).front(), "[Security|Price deviation, %|Deviation type]");
}

TEST_F(PriceLimitGridTest, ATwoColumnGridHasNoKindAndCollectsTheDefault)
{
    vcl::TStringGrid& grid = *form->grdLimits;
    grid.SetColCount(2);
    const TPriceLimitList list{Row("TQBR", 3, 4)};
    FillPriceLimitGrid(grid, &list, true);
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("[Класс|Отклонение от цены, %]"), "TQBR|3"}));
    TPriceLimitList target;
    EXPECT_TRUE(CollectPriceLimitGrid(grid, nullptr, target, true));
    EXPECT_EQ(Dump(target), (std::vector<std::string>{"TQBR=3.00/-1"}));
}

struct CollectCase
{
    const char* name;
    bool classRows;
    std::vector<std::vector<std::string>> rows;
    // The message shown (Russian build), empty: the list is taken.
    const char* message;
    // The cell the user is put back on.
    int col, row;
    std::vector<std::string> taken;
};

const CollectCase kCollectCases[] = {
    {"rows sorted, blank codes skipped",
     true,
     {{"TQBR", "1.5"}, {"  ", "7"}, {"EQBR", "-2"}},
     "",
     0,
     0,
     {"EQBR=-2.0/1", "TQBR=1.50/-1"}},
    {"security codes unchecked and cut",
     false,
     {{"XXXXXXXXXXXXXXXXXXXXYYY", "1"}},
     "",
     0,
     0,
     {"XXXXXXXXXXXXXXXXXXXX=1.00/-1"}},
    {"unknown class", true, {{"TQBR", "1"}, {"XXXX", "2"}}, "Кода XXXX не существует", 0, 2, {}},
    {"deviation no number", true, {{"TQBR", "1"}, {"EQBR", "abc"}}, "Неверное значение процента: abc", 1, 2, {}},
    {"deviation out of range", false, {{"SBER", "1e60"}}, "Неверное значение процента: 1e60", 1, 1, {}},
    {"repeated code", false, {{"SBER", "1"}, {"SBER ", "2"}}, "Повторение значения: SBER", 0, 2, {}},
};

TEST_F(PriceLimitGridTest, ACollectionTakesTheRowsOrRefusesWithTheFirstFault)
{
    vcl::TStringGrid& grid = *form->grdLimits;
    for (const CollectCase& c : kCollectCases)
    {
        SCOPED_TRACE(c.name);
        win32ui::ClearMessageBoxLog();
        SelectedNodes().clear();
        SetRows(grid, c.rows);
        // The kind travels as the cell's integer: row 3's (when any) is
        // "последняя" (1).
        if (grid.RowCount() > 3)
            SetCellInteger(grid, 2, 3, 2);
        const std::vector<std::string> typed = Rows(grid);
        TPriceLimitList list{Row("OLD", 5, 0)};
        int reloads = 0;
        TPriceLimitCollectHooks hooks;
        hooks.reload = [&] { ++reloads; };
        ExpectRefusal(c.message);
        const bool taken = CollectPriceLimitGrid(grid, form->tsPrices, list, c.classRows, hooks);
        if (*c.message)
        {
            EXPECT_FALSE(taken);
            EXPECT_EQ(Dump(list), (std::vector<std::string>{"OLD=5.00/0"}));
            EXPECT_EQ(Rows(grid), typed);
            EXPECT_EQ(grid.Col(), c.col);
            EXPECT_EQ(grid.Row(), c.row);
            EXPECT_TRUE(grid.EditorMode());
            EXPECT_EQ(SelectedNodes(), (std::vector<int>{19}));
            EXPECT_EQ(reloads, 0);
            EXPECT_EQ(Messages().size(), 1u);
        }
        else
        {
            EXPECT_TRUE(taken);
            EXPECT_EQ(Dump(list), c.taken);
            EXPECT_EQ(reloads, 1);
            EXPECT_TRUE(Messages().empty());
        }
    }
}

TEST_F(PriceLimitGridTest, AFailureSelectsTheGivenNodeAndASuccessKeepsTheSelectedRow)
{
    vcl::TStringGrid& grid = *form->grdLimits;
    SetRows(grid, {{"TQBR", "1"}, {"ZZZZ", "1"}});
    TPriceLimitList list;
    TPriceLimitCollectHooks hooks;
    hooks.failureNode = 31;
    ExpectMessageBox(IDOK, "", Cp1251("Кода ZZZZ не существует"));
    EXPECT_FALSE(CollectPriceLimitGrid(grid, nullptr, list, true, hooks));
    EXPECT_EQ(SelectedNodes(), (std::vector<int>{31}));

    UseLanguage(kEnglish);
    ExpectMessageBox(IDOK, "", "Code ZZZZ does not exist");
    EXPECT_FALSE(CollectPriceLimitGrid(grid, nullptr, list, true, hooks));
    UseLanguage(kRussian);

    // The page refills the grid from the new list; the row stays selected.
    grid.SetCells(0, 2, "SMAL");
    grid.FocusCell(1, 2);
    hooks.reload = [&] { FillPriceLimitGrid(grid, &list, true); };
    EXPECT_TRUE(CollectPriceLimitGrid(grid, nullptr, list, true, hooks));
    EXPECT_EQ(Rows(grid)[2], Cp1251("TQBR|1|по умолч."));
    EXPECT_EQ(grid.Row(), 2);
}

} // namespace
} // namespace scrivel::testing
