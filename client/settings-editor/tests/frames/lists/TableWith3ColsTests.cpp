// The three-column frame: rows written through cell by cell, new rows at
// the end, deletion selecting the row above, the owner's check holding the
// selection, Add and the sort on exit.
#include <gtest/gtest.h>

#include "../FrameFixture.h"
#include "../GridFrameFixture.h"
#include "frames/lists/TableWith3Cols.h"
#include "model/RecordList.h"
#include "win32ui/Input.h"

namespace scrivel::testing
{

#define TEST_FORM TStep2TestForm
#define TEST_FORM_FIELDS "frames/lists/Step2TestFormFields.def"
#define TEST_FORM_ROWS "frames/lists/Step2TestForm.def"
#include "TestFormDeclare.h"
#include "TestFormDefine.h"

namespace
{

// The record the lists the cases bind belong to.
const TRecordLife testOwner;

class TableWith3ColsTest : public GridFrameTest<FramesFormTest<TStep2TestForm>, &TStep2TestForm::frmCounterpartyLimits,
                                                &TfrmTableWith3Cols::sGrid>
{
protected:
    void Bind(std::vector<TThreeStringsStruct> rows, TThreeColsCheck check = {})
    {
        for (const TThreeStringsStruct& row : rows)
            AddRecord(list, new TThreeStringsStruct(row));
        frame->SetDataAndRefill(&testOwner, &list, {"Firm", "Limit", "Kind"}, std::move(check));
    }
    std::vector<std::string> Items() const
    {
        std::vector<std::string> items;
        for (const auto& item : list)
            items.push_back(item->first + "|" + item->second + "|" + item->third);
        return items;
    }

    TOwnedList<TThreeStringsStruct> list;
};

TEST_F(TableWith3ColsTest, TheInstanceCarriesItsCaption)
{
    EXPECT_EQ(frame->lblCaption->Caption(), Cp1251("Заголовок"));
    ApplyFrameInstance(*frame, *FindFrameInstance("frmCounterpartyLimits"));
    EXPECT_EQ(frame->lblCaption->Caption(), Cp1251("Лимиты на контрагентов"));
}

TEST_F(TableWith3ColsTest, AnEmptyListShowsTheTitlesUnfixedAndAddOpensRowOne)
{
    Bind({});
    EXPECT_EQ(Rows(*grid), (std::vector<std::string>{"(Firm|Limit|Kind)"}));
    ClickOn(*frame->bBtnAdd);
    EXPECT_EQ(Rows(*grid), (std::vector<std::string>{"[Firm|Limit|Kind]", "||"}));
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 0);
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_EQ(Items(), (std::vector<std::string>{"||"}));
}

TEST_F(TableWith3ColsTest, TypedTextsGoIntoTheRecordWithTheirBlanksAndTheListIsSortedOnExit)
{
    Bind({{"B", "1", "x"}});
    ClickOn(*frame->bBtnAdd);
    Type(*grid, " a ");
    EXPECT_EQ(Items(), (std::vector<std::string>{"B|1|x", " a ||"}));
    Leave();
    EXPECT_EQ(Items(), (std::vector<std::string>{" a ||", "B|1|x"}));
    EXPECT_EQ(Rows(*grid), (std::vector<std::string>{"[Firm|Limit|Kind]", " a ||", "B|1|x"}));
}

TEST_F(TableWith3ColsTest, DeletingSelectsTheRowAbove)
{
    struct Case
    {
        int row;
        int selected;
    };
    for (const Case c : {Case{3, 2}, Case{1, 1}, Case{5, 4}})
    {
        list.clear();
        Bind({{"A", "", ""}, {"B", "", ""}, {"C", "", ""}, {"D", "", ""}, {"E", "", ""}});
        frame->Selecting = true;
        grid->FocusCell(0, c.row);
        frame->Selecting = false;
        ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный элемент?"));
        frame->bBtnDelClick(nullptr);
        win32ui::testing::PumpMessages();
        EXPECT_EQ(RecordCount(list), 4) << c.row;
        EXPECT_EQ(grid->RowCount(), 5) << c.row;
        EXPECT_EQ(grid->Row(), c.selected) << c.row;
        EXPECT_EQ(grid->Tag(), 0);
    }
    EXPECT_EQ(Items(), (std::vector<std::string>{"A||", "B||", "C||", "D||"}));
}

TEST_F(TableWith3ColsTest, AnsweringNoKeepsTheRow)
{
    Bind({{"A", "", ""}, {"B", "", ""}});
    frame->Selecting = true;
    grid->FocusCell(0, 2);
    frame->Selecting = false;
    ExpectMessageBox(IDNO);
    frame->bBtnDelClick(nullptr);
    EXPECT_EQ(RecordCount(list), 2);
}

TEST_F(TableWith3ColsTest, ARejectingCheckHoldsTheRowBlocksAddAndLeavesTheListUnsorted)
{
    int checks = 0;
    Bind({{"A", "", ""}, {"C", "", ""}}, [&](vcl::TStringGrid&) { return ++checks < 0; });
    (*list[1]).first = "0";
    grid->SetCells(0, 2, "0");
    frame->Selecting = true;
    grid->FocusCell(0, 1);
    frame->Selecting = false;
    EXPECT_FALSE(grid->FocusCell(0, 2));
    EXPECT_EQ(grid->Row(), 1);
    ClickOn(*frame->bBtnAdd);
    EXPECT_EQ(RecordCount(list), 2);
    frame->FrameExit(nullptr);
    EXPECT_EQ(Items(), (std::vector<std::string>{"A||", "0||"}));
    EXPECT_GE(checks, 3);
}

TEST_F(TableWith3ColsTest, TheTitleRowCannotBeSelectedAndNoListMeansNoMove)
{
    Bind({{"A", "", ""}, {"B", "", ""}});
    frame->Selecting = true;
    grid->FocusCell(0, 1);
    frame->Selecting = false;
    bool canSelect = true;
    frame->sGridSelectCell(nullptr, 0, 0, canSelect);
    EXPECT_FALSE(canSelect);
    canSelect = true;
    frame->sGridSelectCell(nullptr, 1, 2, canSelect);
    EXPECT_TRUE(canSelect);
    frame->SetDataAndRefill(&testOwner, nullptr, {"T1", "T2", "T3"}, {});
    EXPECT_EQ(Rows(*grid), (std::vector<std::string>{"(T1|T2|T3)"}));
    frame->bBtnAddClick(nullptr);
    EXPECT_EQ(grid->RowCount(), 1);
}

TEST_F(TableWith3ColsTest, AddItemSortsAndOpensTheSecondColumnOfTheNewRow)
{
    Bind({{"A", "1", ""}, {"C", "3", ""}});
    frame->AddItem({"b", "2", "z"});
    EXPECT_EQ(Items(), (std::vector<std::string>{"A|1|", "b|2|z", "C|3|"}));
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_TRUE(grid->EditorMode());
}

} // namespace
} // namespace scrivel::testing
