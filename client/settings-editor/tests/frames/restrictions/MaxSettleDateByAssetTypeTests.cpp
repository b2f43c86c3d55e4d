// The operation restrictions by instrument type and settlement term: the
// new row, the exit checks of class lists, terms and overlapping rows.
#include <tuple>

#include <gtest/gtest.h>

#include "tests/frames/GridFrameFixture.h"
#include "tests/frames/FrameSetFixture.h"
#include "text/TextUtils.h"

namespace scrivel::testing
{
namespace
{

// The record the lists the cases bind belong to.
const TRecordLife testOwner;

class SettleDateTest : public GridFrameTest<FrameSetTest, &TFrameSetTestForm::frmMaxSettleDateByAssetTypeGlobal,
                                            &TfrmMaxSettleDateByAssetType::strGrdData>
{
protected:
    TMaxSettleDateList list;
};

TEST_F(SettleDateTest, ANewRowShowsItsDefaultsAndAStoredTypeWithoutAnItemItsNumber)
{
    list.push_back(SettleDateRestriction("C1", 11, 1, 0));
    frame->SetDataAndRefill(&testOwner, &list, false, Node(1));
    EXPECT_EQ(Rows(*grid).back(), "C1|11|" + Cp1251("Покупка") + "|");
    list[0]->assetType = 1;
    frame->SetDataAndRefill(&testOwner, &list, false, Node(1));
    frame->bBtnAdd->Click();
    win32ui::testing::PumpMessages();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(Rows(*grid).back(), "|NOTSPECIFIED|" + Cp1251("Не задано") + "|");
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_TRUE(grid->EditorMode());
}

TEST_F(SettleDateTest, TheExitCheckRefusesEmptyListsNegativeTermsAndOverlappingRows)
{
    struct Case
    {
        const char* name;
        std::vector<std::tuple<const char*, int, int, int>> records;
        const char* message; // null: passes
        int col;
        int row;
    };
    const Case cases[] = {
        {"a shared class, type and side",
         {{"C1,C2", 1, 1, 5}, {"EQBR", 1, 1, 5}, {"C2", 1, 1, 3}},
         "Дублируются строки со следующими параметрами: \rКласс = C2, Тип инструмента = SPOT, Направление = Покупка",
         0,
         3},
        {"other sides", {{"C1", 1, 1, 5}, {"C1", 1, 2, 5}}, nullptr, 0, 0},
        {"all classes beside a class", {{"<ALL>", 1, 1, 5}, {"C1", 1, 1, 5}}, nullptr, 0, 0},
        {"only commas", {{",,", 1, 1, 5}}, "Не задан список классов", 0, 1},
        {"a negative term", {{"C1", 1, 1, -2}}, "Допускаются только неотрицательные значения!", 3, 1},
        {"an unknown class", {{"C1,ZZ", 1, 1, 2}}, "Имеется недопустимый класс \"ZZ\" в перечне: C1, ZZ", 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The records the person gives the list bound empty: records bound as
        // they stand are kept as read.
        list.clear();
        frame->SetDataAndRefill(&testOwner, &list, false, Node(1));
        frame->SetDataAndRefill(&testOwner, &list, false, Node(1));
        for (const auto& [classes, type, side, days] : c.records)
            list.push_back(SettleDateRestriction(classes, type, side, days));
        frame->Refill();
        LeaveExpecting(*grid, c.message);
        if (c.message != nullptr)
        {
            EXPECT_EQ(grid->Row(), c.row);
            EXPECT_EQ(grid->Col(), c.col);
        }
        frame->SetDataAndRefill(&testOwner, nullptr, false, nullptr);
        frame->SetDataAndRefill(&testOwner, nullptr, false, nullptr);
        Leave();
    }
}

TEST_F(SettleDateTest, AValueTheFileGaveInARowPassesThereAndInNoOtherRow)
{
    struct Case
    {
        const char* name;
        // The record the list holds as bound (the file's), then the record
        // the person adds.
        std::tuple<const char*, int, int, int> held, added;
        bool deleteHeld; // the held record deleted before the other is added
        const char* message;
        int col, row;
    };
    const Case cases[] = {
        {"a class the host does not know",
         {"C1,ZZ", 1, 1, 5},
         {"ZZ", 1, 2, 5},
         false,
         "Имеется недопустимый класс \"ZZ\" в перечне: ZZ",
         0,
         2},
        {"a negative term",
         {"C1", 1, 1, -2},
         {"C2", 1, 1, -2},
         false,
         "Допускаются только неотрицательные значения!",
         3,
         2},
        {"a copy of the row as read",
         {"C1", 1, 1, 5},
         {"C1", 1, 1, 5},
         false,
         "Дублируются строки со следующими параметрами: \rКласс = C1, Тип инструмента = SPOT, Направление = Покупка",
         0,
         2},
        {"a negative term of a deleted row",
         {"C1", 1, 1, -2},
         {"C1", 1, 1, -2},
         true,
         "Допускаются только неотрицательные значения!",
         3,
         1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        list.clear();
        const auto& [classes, type, side, days] = c.held;
        list.push_back(SettleDateRestriction(classes, type, side, days));
        frame->SetDataAndRefill(&testOwner, &list, false, Node(1));
        // As read the row passes.
        LeaveExpecting(*grid, nullptr);
        if (c.deleteHeld)
        {
            Select(*grid, 0, 1);
            win32ui::testing::ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный элемент?"));
            frame->bBtnDel->Click();
            win32ui::testing::PumpMessages();
            ASSERT_TRUE(list.empty());
        }
        const auto& [addedClasses, addedType, addedSide, addedDays] = c.added;
        list.push_back(SettleDateRestriction(addedClasses, addedType, addedSide, addedDays));
        frame->Refill();
        LeaveExpecting(*grid, c.message);
        EXPECT_EQ(grid->Row(), c.row);
        EXPECT_EQ(grid->Col(), c.col);
        frame->SetDataAndRefill(&testOwner, nullptr, false, nullptr);
        Leave();
    }
}

} // namespace
} // namespace scrivel::testing
