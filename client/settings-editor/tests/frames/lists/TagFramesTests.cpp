// The code-pair and ticket frames keep their rows sorted and filter their
// keys.
#include <gtest/gtest.h>

#include "../FrameFixture.h"

namespace scrivel::testing
{
namespace
{

class TagFramesTest : public FrameTest
{
};

TEST_F(TagFramesTest, LeavingTheLastRowResortsThePairsAndSelectsTheMovedPair)
{
    vcl::TStringGrid& grid = *form->frmInfoGlobals->strClientCodes;
    FillRows(grid, {{"B1", "X"}, {"C1", "Y"}, {"A1", "Z"}});
    grid.SetFocus();
    form->frmInfoGlobals->Selecting = true;
    grid.FocusCell(1, 3);
    form->frmInfoGlobals->Selecting = false;
    // Moving up from the last row's second column: the pair A1 goes first,
    // the target row's pair (C1) now stands in row 3.
    Press(grid, VK_UP);
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{"[|]", "A1|Z", "B1|X", "C1|Y"}));
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.Col(), 1);
}

TEST_F(TagFramesTest, TheTicketGridDropsTheComma)
{
    vcl::TStringGrid& grid = *form->frmAddCommonSecTrdAcc->strTickets;
    form->frmAddCommonSecTrdAcc->Show();
    FillRows(grid, {{"SBER", "", ""}});
    Edit(grid, 1, 1);
    Type(grid, "A,B");
    EXPECT_EQ(EditorText(grid), "AB");
}

} // namespace
} // namespace scrivel::testing
