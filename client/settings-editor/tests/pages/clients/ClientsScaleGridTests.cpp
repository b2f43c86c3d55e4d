// The client's commission scale grid: a bad cell is told once and selected,
// and that selection does not come back to the check.
#include <gtest/gtest.h>

#include "ClientsFixture.h"

namespace scrivel::testing
{
namespace
{

class ClientsScaleGridTest : public ClientsPageTest
{
};

TEST_F(ClientsScaleGridTest, ABadCellIsToldOnceAndSelectedWithoutTheCheckComingBack)
{
    AddClient("ABC").CommissionType = 2;
    Mount();
    Select("ABC");
    vcl::TStringGrid& grid = *page->strGrdClientComisScale;
    struct Case
    {
        const char* name;
        std::vector<std::vector<const char*>> rows;
        const char* message;
        int col, row; // the bad cell
        LANGID language = kRussian;
    };
    const Case cases[] = {
        {"bad percent", {{"1000", "1"}, {"5000", "abc"}}, "Неверное значение процента: abc", 1, 2},
        {"bad percent, 1033", {{"1000", "x"}, {"5000", "1"}}, "Incorrect percentage value: x", 1, 1, kEnglish},
        {"bad amount", {{"1000", "1"}, {"1e999", "2"}}, "Неверное значение суммы: 1e999", 0, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseLanguage(c.language);
        // Put on the first row while every cell is good.
        SetRows(grid, {{"1000", "1"}});
        grid.FocusCell(0, 1);
        SetRows(grid, c.rows);
        ExpectMessageBox(IDOK, "", Cp1251(c.message));
        bool canSelect = true;
        page->strGrdClientComisScaleSelectCell(&grid, 0, 2, canSelect);
        EXPECT_FALSE(canSelect);
        EXPECT_EQ(grid.Col(), c.col);
        EXPECT_EQ(grid.Row(), c.row);
        // The same through the Add button: told once, no row added.
        ExpectMessageBox(IDOK, "", Cp1251(c.message));
        page->bBtnClientComisScaleAdd->Click();
        win32ui::testing::PumpMessages();
        EXPECT_EQ(grid.RowCount(), static_cast<int>(c.rows.size()) + 1);
        EXPECT_EQ(grid.Row(), c.row);
    }
    // Mended, the grid moves on.
    SetRows(grid, {{"1000", "1"}, {"5000", "2"}});
    grid.FocusCell(1, 1);
    bool canSelect = true;
    page->strGrdClientComisScaleSelectCell(&grid, 0, 2, canSelect);
    EXPECT_TRUE(canSelect);
}

} // namespace
} // namespace scrivel::testing
