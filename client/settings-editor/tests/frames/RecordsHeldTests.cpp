// What a frame holds for the lists it shows is kept by the record each list
// belongs to: a record freed and another made in the same block of memory,
// its list at the old list's address, is another record. The records here
// are made in storage of the case's own, so that the second one stands
// exactly where the first did, as an allocator may place it.
#include <new>

#include "../grids/GridFormFixture.h"
#include "frames/RecordsHeld.h"
#include "grids/GridUtils.h"

namespace scrivel::testing
{
namespace
{

class RecordsHeldTest : public GridFormTest
{
protected:
    void SetUp() override
    {
        GridFormTest::SetUp();
        grid->SetColCount(2);
    }
    // The grid showing one data row of the two texts.
    void Show(const char* code, const char* value)
    {
        grid->SetRowCount(2);
        grid->SetFixedRows(1);
        grid->SetCells(0, 1, code);
        grid->SetCells(1, 1, value);
        MarkGridRow(*grid, 1, nullptr);
    }
    // The frame binds the owner's list, the grid filled with the row.
    void Bind(const TRecordLife* owner, const char* code, const char* value)
    {
        keeper.Leave(grid, owner, list, held);
        Show(code, value);
        keeper.HoldFrom(grid, held, [&](THeldValues& fresh) { fresh.Hold(value); });
    }
    // A record in place: made where the one before it stood.
    TRecordLife* MakeRecord() { return new (storage) TRecordLife; }
    static void FreeRecord(TRecordLife* record) { record->~TRecordLife(); }

    alignas(TRecordLife) unsigned char storage[sizeof(TRecordLife)];
    // The list of each record made in the storage: the same address.
    int listPlace = 0;
    const void* list = &listPlace;
    TRecordLife other;
    int otherListPlace = 0;
    TRecordsHeld keeper;
    THeldValues held;
};

TEST_F(RecordsHeldTest, ARecordMadeWhereAFreedOneStoodHoldsOnlyItsOwnValues)
{
    // Bound as the frame shows it and bound again from it: the values of
    // the first binding stay, so that a value typed and refused is never
    // held by the rebinding.
    TRecordLife* first = MakeRecord();
    Bind(first, "USD", "-1");
    ASSERT_TRUE(held.Holds("-1"));
    Bind(first, "USD", "5");
    EXPECT_TRUE(held.Holds("-1"));
    EXPECT_FALSE(held.Holds("5"));
    // Freed; another record, its list at the same address, bound.
    FreeRecord(first);
    TRecordLife* second = MakeRecord();
    Bind(second, "USD", "7");
    EXPECT_FALSE(held.Holds("-1")) << "the freed record's value given to the new one";
    EXPECT_TRUE(held.Holds("7")) << "the new record's values not held";
    FreeRecord(second);
}

TEST_F(RecordsHeldTest, AListKeptForALaterShowingGoesWithItsRecord)
{
    // Shown, left for another record's list, shown again as its row showed:
    // what it held comes back, not what the fresh hold would take.
    TRecordLife* first = MakeRecord();
    Bind(first, "USD", "-1");
    keeper.Leave(grid, &other, &otherListPlace, held);
    Show("EUR", "2");
    keeper.HoldFrom(grid, held, [](THeldValues& fresh) { fresh.Hold("2"); });
    EXPECT_EQ(keeper.KeptLists(), 1);
    keeper.Leave(grid, first, list, held);
    Show("USD", "-1");
    keeper.HoldFrom(grid, held, [](THeldValues& fresh) { fresh.Hold("fresh"); });
    EXPECT_TRUE(held.Holds("-1"));
    EXPECT_FALSE(held.Holds("fresh"));
    // Left again and freed: another record in its place, its row showing
    // as the freed one's did, gets nothing kept for the freed one.
    keeper.Leave(grid, &other, &otherListPlace, held);
    Show("EUR", "2");
    keeper.HoldFrom(grid, held, [](THeldValues& fresh) { fresh.Hold("2"); });
    FreeRecord(first);
    TRecordLife* second = MakeRecord();
    keeper.Leave(grid, second, list, held);
    // What was kept of the freed record went; the other record's stays.
    EXPECT_EQ(keeper.KeptLists(), 1);
    Show("USD", "-1");
    keeper.HoldFrom(grid, held, [](THeldValues& fresh) { fresh.Hold("fresh"); });
    EXPECT_TRUE(held.Holds("fresh"));
    FreeRecord(second);
}

} // namespace
} // namespace scrivel::testing
