// A client's or template's allowed securities beside their memo: storing
// and re-sorting the list into the grid (the entry completed first), the
// row change and leaving with and without a pending edit, and dropping
// blank rows.
#include <gtest/gtest.h>

#include "../FrameFixture.h"
#include "../GridFrameFixture.h"
#include "RecordLists.h"
#include "model/ClientIndex.h"
#include "model/RecordList.h"
#include "frames/ListMemoHelpers.h"

namespace scrivel::testing
{
namespace
{

// The storing and refilling functions are called directly with the grid, the memo and the records,
// instead of through the frame's own events. Each case therefore sets the pending-edit flag itself
// and sees how the functions change it.
class AllowedSecuritiesGridTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        form->frmAllowedSecur->Show();
    }
    // The list owns the record. The returned pointer is for following or comparing it, and is dead
    // once the record has been dropped from the list.
    TAllowedSecurity* Add(const char* code, const char* instruments)
    {
        auto* record = new TAllowedSecurity();
        record->classCode = code;
        record->list = instruments;
        AddRecord(list, record);
        return record;
    }
    // Reads the list, not the grid, so a case can tell sorted records from a grid that was merely
    // redrawn.
    std::string Codes() const
    {
        return ListedText(list, [](const TAllowedSecurity& r) -> std::string { return r.classCode; });
    }
    // follow is the record whose row becomes current after sorting, or null for none. kind picks
    // the wording: 1 for classes, 0 for trading accounts.
    void Store(const TAllowedSecurity* follow, int kind)
    {
        StoreAllowedSecurity(general, scale, follow, &entry, *grid, list, false, kind);
    }

    TFastDEClientGeneral general{101};
    TFastDEClientComisScale scale{101};
    // Starts without settings objects of its own. A non-null general afterwards is the sign that
    // storing ran and completed the entry.
    TDEClientCompositeItem entry{"K1"};
    TAllowedSecurityList list;
    FormControl<&TFrameTestForm::frmAllowedSecur, &TfrmClassesWithSecurs::strGrdClasses> grid{form};
    FormControl<&TFrameTestForm::frmAllowedSecur, &TfrmClassesWithSecurs::memSecurs> memo{form};
};

// The title row depends both on the kind and on whether there are records, hence the four
// combinations. The entry is shared by all of them, so it is completed once and must still match
// the indexes after the last.
TEST_F(AllowedSecuritiesGridTest, StoringCompletesTheEntrySortsAndNamesTheKindInTheTitle)
{
    struct Case
    {
        int kind;
        bool records;
        const char* title;
    };
    const Case cases[] = {
        {1, true, "[Класс]"},
        {0, true, "[Торговый счёт]"},
        {1, false, "(<нет классов>)"},
        {0, false, "(<нет счетов>)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        list.clear();
        const TAllowedSecurity* follow = nullptr;
        if (c.records)
        {
            Add("EQBR", "X1");
            // Sorting turns EQBR, C2, C1 into C1, C2, EQBR. With the title in row 0, the followed
            // C2 belongs in row 2.
            follow = Add("C2", "X2");
            Add("C1", "X3");
        }
        Store(follow, c.kind);
        const std::vector<std::string> rows = Rows(*grid);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0], Cp1251(c.title));
        if (c.records)
        {
            EXPECT_EQ(Codes(), "C1 C2 EQBR");
            EXPECT_EQ(rows, (std::vector<std::string>{Cp1251(c.title), "C1", "C2", "EQBR"}));
            EXPECT_EQ(grid->Row(), 2);
            EXPECT_EQ(grid->Col(), 0);
        }
        else
        {
            EXPECT_EQ(rows.size(), 1u);
        }
    }
    // The entry got settings objects of its own, kept in the indexes.
    ASSERT_NE(entry.general, nullptr);
    // Compares pointers: the index must hold the very object the entry refers to, not another one
    // with the same code.
    EXPECT_EQ(general.FindByCode("K1"), entry.general);
    ASSERT_NE(entry.commissionScale, nullptr);
    EXPECT_EQ(scale.FindByCode("K1"), entry.commissionScale);
}

// Storing re-sorts the list while the grid is in the middle of a row change. The row number the
// grid asked for may then belong to another record, so the function selects the right row itself
// and turns down the grid's own move.
TEST_F(AllowedSecuritiesGridTest, EnteringARowWithAPendingEditStoresAndSortsAndRefusesTheGridsOwnMove)
{
    Add("C1", "b, a, A");
    Add("EQBR", "<all>");
    Store(nullptr, 1);
    grid->FocusCell(0, 1);
    // An edit of the current record's class makes it sort after the other.
    list[0]->classCode = "ZZ";
    bool changed = true;
    bool canSelect = true;
    // Row 1 is ZZ on the way in. Sorting gives EQBR, ZZ, so its record moves to row 2; letting the
    // grid go on to row 1 would land on EQBR with the memo showing ZZ's instruments.
    AllowedSecuritiesGridSelect(*grid, *memo, &entry, changed, general, scale, false, 1, list, canSelect, 1);
    EXPECT_FALSE(changed);
    EXPECT_FALSE(canSelect);
    EXPECT_EQ(Codes(), "EQBR ZZ");
    EXPECT_EQ(Rows(*grid), (std::vector<std::string>{Cp1251("[Класс]"), "EQBR", "ZZ"}));
    // The record of the entered row is followed to its new place.
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_TRUE(memo->Enabled());
    // The stored "b, a, A" is shown sorted, with the repeat that differs just in case dropped.
    EXPECT_EQ(memo->Text(), "a, b");
    EXPECT_NE(entry.general, nullptr);
}

TEST_F(AllowedSecuritiesGridTest, EnteringARowWithoutAnEditShowsItsInstrumentsOrEmptiesTheMemo)
{
    Add("C1", "X2,x1");
    Add("C2", "");
    Store(nullptr, 1);
    struct Case
    {
        const char* name;
        int row;
        bool canSelect;
        const char* memo;
        bool enabled;
    };
    // "X2,x1" comes out as "x1, X2", so the sorting ignores case; by character codes the capital X
    // would come first. A record without instruments leaves the memo empty but enabled, so that
    // some can be typed, while the title row and a refused move disable it.
    const Case cases[] = {
        {"a data row", 1, true, "x1, X2", true},
        {"a refused move", 1, false, "", false},
        {"the title row", 0, true, "", false},
        {"a record without instruments", 2, true, "", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        memo->SetText("old");
        // The memo starts with stale text and the opposite state, so a case can't pass on what the
        // memo already was.
        memo->SetEnabled(!c.enabled);
        bool changed = false;
        bool canSelect = c.canSelect;
        AllowedSecuritiesGridSelect(*grid, *memo, &entry, changed, general, scale, false, c.row, list, canSelect, 1);
        // Without a pending edit the answer passed in is left as it is, both for an allowed move
        // and for a refused one.
        EXPECT_EQ(canSelect, c.canSelect);
        EXPECT_EQ(memo->Text(), c.memo);
        EXPECT_EQ(memo->Enabled(), c.enabled);
    }
    EXPECT_EQ(Codes(), "C1 C2");
}

// Three exits in a row: with nothing pending, with an edit that moves the current record, and with
// the list emptied.
TEST_F(AllowedSecuritiesGridTest, LeavingStoresOnlyAPendingEdit)
{
    Add("C2", "X1");
    Add("C1", "Y2,Y1");
    // Not changed: the list is left as it stands.
    bool changed = false;
    AllowedSecuritiesGridExit(*grid, *memo, changed, &entry, general, scale, false, list, 0);
    // The records were added out of order and stay so, and the entry isn't completed either:
    // without an edit, leaving does no storing at all.
    EXPECT_EQ(Codes(), "C2 C1");
    EXPECT_EQ(entry.general, nullptr);
    Store(nullptr, 0);
    grid->FocusCell(0, 2);
    // Storing has sorted the list to C1, C2, so index 1 is C2, the record in the focused row 2.
    // Renamed to A0 it sorts first, and the current row must follow it to row 1, with its
    // instruments X1 in the memo.
    list[1]->classCode = "A0";
    changed = true;
    AllowedSecuritiesGridExit(*grid, *memo, changed, &entry, general, scale, false, list, 0);
    EXPECT_FALSE(changed);
    EXPECT_EQ(Codes(), "A0 C1");
    EXPECT_EQ(Rows(*grid), (std::vector<std::string>{Cp1251("[Торговый счёт]"), "A0", "C1"}));
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(memo->Text(), "X1");
    EXPECT_TRUE(memo->Enabled());
    // The last record gone: no data row, the memo off.
    list.clear();
    changed = true;
    AllowedSecuritiesGridExit(*grid, *memo, changed, &entry, general, scale, false, list, 0);
    EXPECT_EQ(Rows(*grid), std::vector<std::string>{Cp1251("(<нет счетов>)")});
    EXPECT_FALSE(memo->Enabled());
    EXPECT_EQ(memo->Text(), "");
}

// A blank code may be empty or consist of spaces. Dropping such rows shifts those below, so the
// current row has to be found again by its record and not by its number.
TEST_F(AllowedSecuritiesGridTest, RefillingDropsBlankRowsAndKeepsTheCurrentRecordAndColumn)
{
    Add("C1", "X");
    Add("  ", "Y");
    TAllowedSecurity* kept = Add("EQBR", "Z");
    // A second column is needed to show that the current column is kept; with one column it would
    // be 0 in any case.
    grid->SetColCount(2);
    Store(nullptr, 1);
    // Column 1, row 3: EQBR, below the title and two other records. Once the blank one is dropped
    // it is in row 2.
    grid->FocusCell(1, 3);
    RefillAllowedSecuritiesGrid(*grid, &entry, list, general, scale, false);
    EXPECT_EQ(Codes(), "C1 EQBR");
    ASSERT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->Cells(0, 2), "EQBR");
    // The record is the same object, not a copy made while refilling.
    EXPECT_EQ(list[1].get(), kept);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_NE(entry.general, nullptr);
    // The current record itself blank: row 1.
    list[0]->classCode = "";
    grid->FocusCell(0, 1);
    RefillAllowedSecuritiesGrid(*grid, &entry, list, general, scale, false);
    EXPECT_EQ(Codes(), "EQBR");
    EXPECT_EQ(grid->Row(), 1);
}

} // namespace
} // namespace scrivel::testing
