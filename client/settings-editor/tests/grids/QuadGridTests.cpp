#include <memory>

#include "GridFormFixture.h"
#include "grids/QuadGrid.h"
#include "vcl/Grids.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class QuadGridTest : public GridFormTest
{
protected:
    void SetUp() override
    {
        GridFormTest::SetUp();
        grid->SetFixedCols(0);
        grid->SetColCount(4);
    }
    void Titles()
    {
        const char* titles[] = {"Old code", "Old account", "New code", "New account"};
        for (int c = 0; c < 4; ++c)
            grid->SetCells(c, 0, titles[c]);
    }
};

TEST_F(QuadGridTest, TheItemsShowInFourColumnsAndReadBackTrimmed)
{
    const TQuadList items = {{" C1 ", "ACC1", "C2", ""}, {"C3", "", "C4", "ACC4"}};
    FillQuadGrid(*grid, items, false, 1);
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->Cells(0, 1), " C1 ");
    EXPECT_EQ(grid->Cells(3, 2), "ACC4");
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 0);
    TQuadList read;
    ReadQuadGrid(*grid, read, true);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].key1, "C1");
    EXPECT_EQ(read[0].key2, "ACC1");
    EXPECT_EQ(read[1].value2, "ACC4");
    FillQuadGrid(*grid, items, true, 1);
    EXPECT_EQ(grid->Cells(0, 1), "C1");
    // No items: one unfixed row, the fixed rows asked for not possible.
    FillQuadGrid(*grid, {}, true, 1);
    EXPECT_EQ(grid->RowCount(), 1);
    EXPECT_EQ(grid->FixedRows(), 0);
    ReadQuadGrid(*grid, read, true);
    EXPECT_TRUE(read.empty());
}

TEST_F(QuadGridTest, AKeyPairEqualToAnotherRowsValuePairIsARepeat)
{
    Titles();
    FillQuadGrid(*grid, {{"C1", "A1", "C2", "A2"}, {"C3", "", "C4", ""}}, true, 1);
    Titles();
    EXPECT_TRUE(CheckQuadGridDuplicates(*grid, "Exists: "));
    for (const LANGID language : {kRussian, kEnglish})
    {
        UseLanguage(language);
        FillQuadGrid(*grid, {{"C1", "A1", "C2", "A2"}, {"C2", "A2", "C5", ""}, {"C6", "", "C1", "A1"}}, true, 1);
        Titles();
        ExpectMessageBox(IDOK, "", "Exists: \rC2,A2\rC1,A1");
        EXPECT_FALSE(CheckQuadGridDuplicates(*grid, "Exists: "));
        EXPECT_EQ(grid->Row(), 2);
        EXPECT_TRUE(grid->EditorMode());
    }
}

TEST_F(QuadGridTest, MoreThanTenRepeatsAreCutWithAnEllipsis)
{
    TQuadList items;
    for (int i = 0; i < 12; ++i)
        items.push_back({"K" + std::to_string(i), "", "K" + std::to_string(i), ""});
    FillQuadGrid(*grid, items, true, 1);
    Titles();
    ExpectMessageBox(IDOK, "", "K9\r...");
    EXPECT_FALSE(CheckQuadGridDuplicates(*grid, "Repeats:"));
    EXPECT_EQ(win32ui::MessageBoxLog().at(0).text.find("K10"), std::string::npos);
}

} // namespace
} // namespace scrivel::testing
