// The REPO commission frames: which value columns a rate type leaves out
// (refused and shaded), the edits of rate cells, stored rate types without
// a combo item, the exit checks of both frames and the lock of the groups
// grid after an error in the scale's rates.
#include <gtest/gtest.h>

#include "../FrameSetFixture.h"
#include "frames/commission/RepoCommissionFrames.h"
#include "model/ListOrderings.h"
#include "text/TextUtils.h"
#include "text/DealerEditorUtils.h"
#include "vcl/GridView.h"

namespace scrivel::testing
{
namespace
{

// Field order matters, as the tables below fill it by position: {1, 0, 15} is type 1, no percent,
// amount 15. Type 0 uses the percent alone, type 1 the amount alone, types 2 and 3 both. A value
// of 0 counts as not set.
struct Rate
{
    int type;
    double percent;
    double amount;
};

// Splits the classes at commas, so "C1,EQBR" gives two entries and "" gives a record without
// classes. The percent goes to value1 and the amount to value2, the two fields the tests later
// read back.
std::unique_ptr<TRepoPerDayRate> PerDayRate(const char* classes, Rate rate)
{
    auto record = NewRepoPerDayRate();
    SplitToStringList(record->classes, classes, ",", true);
    record->rate.rateType = rate.type;
    record->rate.value1 = rate.percent;
    record->rate.value2 = rate.amount;
    return record;
}

struct TermRate
{
    // -1 means that no term is set; the grid shows it as an empty cell.
    int term;
    Rate rate;
};

// Keeps the rates in the order given, so a test can pass terms out of order and see where the
// frame's sorting puts them.
std::unique_ptr<TRepoScaleGroup> ScaleGroup(const char* classes, const std::vector<TermRate>& rates)
{
    auto group = NewRepoScaleGroup();
    SplitToStringList(group->classes, classes, ",", true);
    for (const TermRate& r : rates)
    {
        auto rate = NewRepoScaleRate();
        rate->term = r.term;
        rate->rate.rateType = r.rate.type;
        rate->rate.value1 = r.rate.percent;
        rate->rate.value2 = r.rate.amount;
        group->rates.push_back(std::move(rate));
    }
    return group;
}

// Whether the cell's drawing holds the shading: the button face filled
// one pixel inside the cell.
bool Shaded(const vcl::TStringGrid& grid, int col, int row)
{
    // Reads the recorded drawing steps of the cell instead of pixels. The rectangle must match
    // exactly: for a cell (10, 20, 50, 40) only a fill of (11, 21, 49, 39) counts, and a fill of
    // the whole cell in the same colour does not.
    vcl::GridReader view(grid.Handle());
    const vcl::TRect cell = view.CellRect(col, row);
    const vcl::TRect inner(cell.Left + 1, cell.Top + 1, cell.Right - 1, cell.Bottom - 1);
    for (const vcl::TDrawStep& step : view.CellSteps(col, row))
        if (step.kind == vcl::TDrawStep::Kind::FillRect && step.rect == inner &&
            step.brush == GetSysColor(COLOR_BTNFACE))
            return true;
    return false;
}

class RepoCommissionTest : public FrameSetTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because it provides the form that becomes owner and parent of
        // both frames. As in the VCL, the owner frees them, so the raw pointers are not deleted
        // here.
        FrameSetTest::SetUp();
        perDay = new TfrmRepoPerDayCommission(frames.get());
        perDay->SetParent(frames.get());
        perDay->SetBounds(8, 40, 560, 260);
        scale = new TfrmRepoCommissionScaleByClasses(frames.get());
        scale->SetParent(frames.get());
        scale->SetBounds(8, 310, 668, 260);
        // Over the frames of the shared form: these two only.
        perDay->BringToFront();
        scale->BringToFront();
        win32ui::testing::PumpMessages();
    }
    // The frame may refuse the move, so callers compare Row and Col afterwards. Pumping lets
    // whatever was posted during the move finish before they look.
    void Select(vcl::TStringGrid& g, int col, int row)
    {
        g.FocusCell(col, row);
        win32ui::testing::PumpMessages();
    }
    // Needs the type cell selected first, as the combo is visible only there. A failed ASSERT
    // returns from this helper alone and the calling test goes on.
    void Choose(TRepoRateFrame& frame, int item)
    {
        ASSERT_TRUE(frame.CBoxRateType->Visible());
        frame.CBoxRateType->SetItemIndex(item);
        frame.CBoxRateTypeChange(frame.CBoxRateType);
        win32ui::testing::PumpMessages();
    }
    // Binds the frame, focuses the grid and leaves the frame, expecting
    // the message (none: the check passes).
    template <class Frame, class List>
    void LeaveChecked(Frame& frame, List& list, vcl::TStringGrid& focus, const char* message)
    {
        // Unbound, the frame lets the focus go without a check.
        frame.SetDataAndRefill(nullptr, false, nullptr);
        frame.SetDataAndRefill(nullptr, false, nullptr);
        Leave();
        // Data is bound only once the focus is outside, so SetFocus below enters the frame anew
        // and the next Leave checks this list.
        frame.SetDataAndRefill(&list, false, Node(1));
        focus.SetFocus();
        win32ui::testing::PumpMessages();
        // Cleared after the focus has settled, so the counts below cover only what leaving the
        // frame brings up.
        win32ui::ClearMessageBoxLog();
        SelectedNodes().clear();
        if (message != nullptr)
            ExpectMessageBox(IDOK, "", Cp1251(message));
        Leave();
        EXPECT_EQ(win32ui::MessageBoxLog().size(), message != nullptr ? 1u : 0u);
        // A failed check also selects the frame's node in the tree; a passed one selects none.
        EXPECT_EQ(SelectedNodes().empty(), message == nullptr);
    }

    TfrmRepoPerDayCommission* perDay = nullptr;
    TfrmRepoCommissionScaleByClasses* scale = nullptr;
    // The frames edit these lists in place, so tests compare stored values here with what the
    // grids show.
    TRepoPerDayRateList rates;
    TRepoScaleGroupList groups;
};

TEST_F(RepoCommissionTest, ThePerDayExitCheckNeedsTheValuesItsTypeUsesAndKnownDistinctClasses)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, Rate>> records;
        const char* message; // null: passes
        // The cell selected after a failed check. Row 0 holds the titles, so row 1 is the first
        // record; both numbers go unread when the check passes.
        int col;
        int row;
    };
    // Rows count after sorting by class list. In the "sorted first" case the order becomes
    // "C1,EQBR", "C2", "EQBR", so the repeated EQBR is reported in row 3, though it was stored
    // first. A list starting with "<ALL>" passes with ZZ behind it, while "C1,ZZ" fails.
    const Case cases[] = {
        {"a per-trade rate without a percent", {{"C1", {1, 0, 15}}}, nullptr, 0, 0},
        {"a percent rate without an amount", {{"C1", {0, 0.5, 0}}}, nullptr, 0, 0},
        {"a percent rate without a percent", {{"C1", {0, 0, 15}}}, "% от суммы РЕПО не может быть пустым", 2, 1},
        {"a maximum rate without an amount", {{"C1", {2, 0.5, 0}}}, "за сделку не может быть пустым", 3, 1},
        {"a type without an item needs both", {{"C1", {7, 0.5, 0}}}, "за сделку не может быть пустым", 3, 1},
        {"a negative stored percent", {{"C1", {3, -2, 1}}}, "Неверное значение: -2", 2, 1},
        {"an unknown class", {{"C1,ZZ", {0, 1, 0}}}, "Недопустимый класс: ZZ", 0, 1},
        {"all classes before an unknown one", {{"<ALL>,ZZ", {0, 1, 0}}}, nullptr, 0, 0},
        {"no class", {{"", {0, 1, 0}}}, "Не задан список классов", 0, 1},
        {"a class in two rows, sorted first",
         {{"EQBR", {0, 1, 0}}, {"C2", {1, 0, 3}}, {"C1,EQBR", {0, 2, 0}}},
         "Дублирование класса: EQBR",
         0,
         3},
        {"all classes in two rows", {{"<ALL>", {0, 1, 0}}, {"<ALL>", {1, 0, 2}}}, "Дублирование класса: <ALL>", 0, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        rates.clear();
        for (const auto& [classes, rate] : c.records)
            rates.push_back(PerDayRate(classes, rate));
        LeaveChecked(*perDay, rates, *perDay->strGrdRates, c.message);
        if (c.message != nullptr)
        {
            EXPECT_EQ(perDay->strGrdRates->Row(), c.row);
            EXPECT_EQ(perDay->strGrdRates->Col(), c.col);
        }
        // A failed check reports and selects, but drops no record.
        EXPECT_EQ(rates.size(), c.records.size());
    }
    // The rates were sorted by their class lists.
    EXPECT_EQ(Rows(*perDay->strGrdRates)[1].substr(0, 5), "<ALL>");
}

TEST_F(RepoCommissionTest, TheScaleExitCheckReportsClassesTermsAndStoredValues)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, std::vector<TermRate>>> groups;
        const char* message; // null: passes
        int group;           // the groups grid's row
        int col;             // the rates grid's cell, col -1: not looked at
        int row;
        // Expected RatesError: true for a faulty term or value in the rates, false for class
        // errors and for a group without rates.
        bool locked;
    };
    // Rates are sorted by term before the row is reported: terms 30, 7, 30 become 7, 30, 30 and
    // the repeat is in row 3. For C2, terms 5 and 3 swap, so the bad percent of term 3 is in row
    // 1. A percent of -0.00001 is refused as negative, yet -1e-10 is treated as 0 and reported as
    // empty.
    const Case cases[] = {
        {"valid groups", {{"<ALL>", {{1, {1, 0, 5}}}}, {"C1", {{30, {0, 0.1, 0}}}}}, nullptr, 0, -1, 0, false},
        {"all classes in two groups",
         {{"<ALL>", {{1, {0, 1, 0}}}}, {"<ALL>,C1", {{1, {0, 1, 0}}}}},
         "Дублирование класса: <ALL>",
         2,
         -1,
         0,
         false},
        {"a class in two groups, case ignored",
         {{"C1", {{1, {0, 1, 0}}}}, {"EQBR,c1", {{1, {0, 1, 0}}}}},
         "Дублирование класса: C1",
         2,
         -1,
         0,
         false},
        {"two rates of one term",
         {{"C1", {{30, {0, 1, 0}}, {7, {1, 0, 2}}, {30, {1, 0, 3}}}}},
         "Дублирование срока РЕПО",
         1,
         0,
         3,
         true},
        {"a negative stored percent",
         {{"C1", {{1, {0, 1, 0}}}}, {"C2", {{5, {0, 1, 0}}, {3, {0, -0.00001, 0}}}}},
         "Допускаются только неотрицательные значения!",
         2,
         2,
         1,
         true},
        {"a stored percent of 0", {{"C1", {{1, {0, 0, 5}}}}}, "% от суммы РЕПО не может быть пустым", 1, 2, 1, true},
        {"a percent just below 0 counts as not set",
         {{"C1", {{1, {0, -1e-10, 5}}}}},
         "% от суммы РЕПО не может быть пустым",
         1,
         2,
         1,
         true},
        {"a sum rate without an amount", {{"C1", {{1, {3, 1, 0}}}}}, "за сделку не может быть пустым", 1, 3, 1, true},
        {"a term not set", {{"C1", {{-1, {0, 1, 0}}}}}, "Срок РЕПО не может быть пустым", 1, 0, 1, true},
        {"a group without rates", {{"C1", {}}}, "Не задан срок репо", 1, -1, 0, false},
        {"an unknown class", {{"C1,ZZ", {{1, {0, 1, 0}}}}}, "Недопустимый класс: ZZ", 1, -1, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        groups.clear();
        for (const auto& [classes, list] : c.groups)
            groups.push_back(ScaleGroup(classes, list));
        // Focus sits in the groups grid, so faulty rates must be found by the exit check of the
        // whole frame and not by leaving the rates panel.
        LeaveChecked(*scale, groups, *scale->strGrdGroups, c.message);
        if (c.message != nullptr)
        {
            EXPECT_EQ(scale->strGrdGroups->Row(), c.group);
        }
        if (c.col >= 0)
        {
            EXPECT_EQ(scale->strGrdRates->Row(), c.row);
            EXPECT_EQ(scale->strGrdRates->Col(), c.col);
        }
        // The cases share one frame, so a lock must not outlive its case: the group without rates
        // follows a locked case and expects false.
        EXPECT_EQ(scale->RatesError, c.locked);
        EXPECT_EQ(groups.size(), c.groups.size());
    }
}

TEST_F(RepoCommissionTest, AfterARatesErrorAnotherGroupIsRefusedUntilTheRatesPanelIsLeft)
{
    // Type 0 needs a percent, so the second rate, with term 10 and percent 0, is the incomplete
    // one.
    groups.push_back(ScaleGroup("C1", {{5, {0, 1, 0}}, {10, {0, 0, 0}}}));
    groups.push_back(ScaleGroup("C2", {{1, {1, 0, 4}}}));
    scale->SetDataAndRefill(&groups, false, Node(1));
    vcl::TStringGrid& groupsGrid = *scale->strGrdGroups;
    vcl::TStringGrid& ratesGrid = *scale->strGrdRates;
    ASSERT_EQ(Rows(ratesGrid).size(), 3u);
    // The rate of term 10 lacks its percent: leaving the rates panel for
    // the groups grid reports it and keeps the user in the rates.
    Select(ratesGrid, 0, 2);
    ratesGrid.SetFocus();
    win32ui::testing::PumpMessages();
    ExpectMessageBox(IDOK, "", Cp1251("% от суммы РЕПО не может быть пустым"));
    // The attempt to focus the groups grid is what triggers the check of the rates panel.
    groupsGrid.SetFocus();
    win32ui::testing::PumpMessages();
    EXPECT_TRUE(scale->RatesError);
    EXPECT_EQ(ratesGrid.Row(), 2);
    // The user stood in column 0; the frame moves to the empty percent cell and opens its editor.
    // The focus is then on the editor's own window, not on the grid's.
    EXPECT_EQ(ratesGrid.Col(), 2);
    ASSERT_TRUE(ratesGrid.EditorMode());
    EXPECT_EQ(GetFocus(), ratesGrid.InplaceEditor()->Handle());

    // While RatesError is set the groups grid refuses the move, so the rates shown are still those
    // of C1, beginning with term 5.
    Select(groupsGrid, 0, 2);
    EXPECT_EQ(groupsGrid.Row(), 1);
    EXPECT_EQ(ratesGrid.Cells(0, 1), "5");

    // Mended and left, the panel lets the groups move again.
    Put(ratesGrid, 2, 2, "0.25");
    EXPECT_DOUBLE_EQ(groups[0]->rates[1]->rate.value1, 0.25);
    groupsGrid.SetFocus();
    win32ui::testing::PumpMessages();
    EXPECT_FALSE(scale->RatesError);
    Select(groupsGrid, 0, 2);
    EXPECT_EQ(groupsGrid.Row(), 2);
    // The rates grid follows the group. The empty third field is the percent, which type 1 leaves
    // out.
    EXPECT_EQ(Rows(ratesGrid).back(), "1|" + Cp1251("за сделку") + "||4");
}

TEST_F(RepoCommissionTest, TheColumnATypeLeavesOutIsShadedRefusedAndFollowsTheChosenType)
{
    rates.push_back(PerDayRate("C1", {0, 0.5, 0}));
    rates.push_back(PerDayRate("C2", {1, 0, 12}));
    rates.push_back(PerDayRate("EQBR", {2, 0.1, 3}));
    perDay->SetDataAndRefill(&rates, false, Node(1));
    vcl::TStringGrid& grid = *perDay->strGrdRates;
    perDay->strGrdRates->SetFocus();
    win32ui::testing::PumpMessages();
    const struct
    {
        int row;
        bool percentShaded;
        // Column 2 is the percent and column 3 the amount. Row 1 has type 0, row 2 type 1 and row
        // 3 type 2, which uses both and so has no shading.
        bool amountShaded;
    } shading[] = {{1, false, true}, {2, true, false}, {3, false, false}};
    for (const auto& s : shading)
    {
        SCOPED_TRACE(s.row);
        EXPECT_EQ(Shaded(grid, 2, s.row), s.percentShaded);
        EXPECT_EQ(Shaded(grid, 3, s.row), s.amountShaded);
        EXPECT_FALSE(Shaded(grid, 1, s.row));
    }
    // The title row is never shaded.
    EXPECT_FALSE(Shaded(grid, 3, 0));

    // The left-out cells cannot be entered.
    Select(grid, 0, 2);
    // Row 2 has type 1. Its percent cell refuses the move and the selection stays in column 0,
    // while the amount cell can be entered.
    Select(grid, 2, 2);
    EXPECT_EQ(grid.Col(), 0);
    Select(grid, 3, 2);
    EXPECT_EQ(grid.Col(), 3);

    // Type 2 to type 0: the amount cell empties and is shaded, the stored
    // amount stays.
    Select(grid, 1, 3);
    Choose(*perDay, 0);
    EXPECT_EQ(rates[2]->rate.rateType, 0);
    EXPECT_EQ(grid.Cells(1, 3), Cp1251("% от суммы РЕПО"));
    EXPECT_EQ(grid.Cells(3, 3), "");
    EXPECT_DOUBLE_EQ(rates[2]->rate.value2, 3);
    EXPECT_TRUE(Shaded(grid, 3, 3));
    // The combo goes away after a choice, so the type cell has to be selected again before the
    // next one.
    EXPECT_FALSE(perDay->CBoxRateType->Visible());
    // Type 1 empties the percent.
    Select(grid, 1, 3);
    Choose(*perDay, 1);
    EXPECT_EQ(grid.Cells(2, 3), "");
    EXPECT_DOUBLE_EQ(rates[2]->rate.value1, 0.1);
    EXPECT_TRUE(Shaded(grid, 2, 3));
    // The amount is in use again under type 1, so its shading is gone.
    EXPECT_FALSE(Shaded(grid, 3, 3));
}

TEST_F(RepoCommissionTest, AStoredTypeWithoutAnItemShowsItsNumberAndIsKeptUntilChosen)
{
    groups.push_back(ScaleGroup("C1", {{30, {9, 1, 2}}}));
    scale->SetDataAndRefill(&groups, false, Node(1));
    vcl::TStringGrid& grid = *scale->strGrdRates;
    // Type 9 has no text, so the number itself is shown, and both values stay visible since
    // neither is left out.
    EXPECT_EQ(Rows(grid).back(), "30|9|1|2");
    grid.SetFocus();
    win32ui::testing::PumpMessages();
    Select(grid, 1, 1);
    ASSERT_TRUE(scale->CBoxRateType->Visible());
    // With no item for type 9 the combo falls back to item 0. That is display only: the stored
    // type must not become 0 just because the combo was placed.
    EXPECT_EQ(scale->CBoxRateType->ItemIndex(), 0);
    EXPECT_EQ(groups[0]->rates[0]->rate.rateType, 9);
    // Leaving the combo without a choice keeps the stored type.
    grid.SetFocus();
    win32ui::testing::PumpMessages();
    EXPECT_FALSE(scale->CBoxRateType->Visible());
    EXPECT_EQ(groups[0]->rates[0]->rate.rateType, 9);
    EXPECT_EQ(grid.Cells(1, 1), "9");
    Select(grid, 1, 1);
    Choose(*scale, 3);
    EXPECT_EQ(groups[0]->rates[0]->rate.rateType, 3);
    EXPECT_EQ(grid.Cells(1, 1), Cp1251("сумма(%;за сделку)"));
}

TEST_F(RepoCommissionTest, TypedCellsAreStoredAndARowIsCheckedWhenLeft)
{
    rates.push_back(PerDayRate("C1", {0, 0.5, 0}));
    rates.push_back(PerDayRate("C2", {3, 1, 2}));
    perDay->SetDataAndRefill(&rates, false, Node(1));
    vcl::TStringGrid& grid = *perDay->strGrdRates;
    const struct
    {
        int col;
        const char* text;
        double percent;
        // The steps build on each other from percent 1 and amount 2. A blank clears a value to 0,
        // "abc" changes nothing, and the last step empties the percent, which type 3 needs; the
        // refusal below relies on that.
        double amount;
    } edits[] = {{2, "1.25", 1.25, 2}, {3, " ", 1.25, 0}, {3, "abc", 1.25, 0}, {3, "7", 1.25, 7}, {2, "", 0, 7}};
    for (const auto& e : edits)
    {
        SCOPED_TRACE(e.text);
        Put(grid, e.col, 2, e.text);
        EXPECT_DOUBLE_EQ(rates[1]->rate.value1, e.percent);
        EXPECT_DOUBLE_EQ(rates[1]->rate.value2, e.amount);
    }
    // The row of the empty percent is not left.
    ExpectMessageBox(IDOK, "", Cp1251("% от суммы РЕПО не может быть пустым"));
    // The move to row 1 is refused, and the selection goes to the empty percent in column 2, not
    // to the cell last asked for.
    Select(grid, 0, 1);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 2);
    // Classes are split at commas, upper-cased as typed.
    Put(grid, 2, 2, "3");
    Edit(grid, 0, 2);
    grid.InplaceEditor()->SetText("");
    // Typed key by key into an emptied editor, so the key handling does the upper-casing. The
    // classes come out as "C1, EQBR", sorted and not in typing order.
    Type(grid, "eqbr, c1");
    EXPECT_EQ(JoinStrings(rates[1]->classes, true), "C1, EQBR");
    // Add is refused while the current row fails, and appends otherwise.
    Put(grid, 2, 2, "");
    ExpectMessageBox(IDOK, "", Cp1251("% от суммы РЕПО не может быть пустым"));
    perDay->bBtnAdd->Click();
    win32ui::testing::PumpMessages();
    EXPECT_EQ(rates.size(), 2u);
    // Refilling the percent completes the row, so the same Add now goes through.
    Put(grid, 2, 2, "3");
    perDay->bBtnAdd->Click();
    win32ui::testing::PumpMessages();
    ASSERT_EQ(rates.size(), 3u);
    // A new record starts with no classes, type 0 and both values empty, with its editor open for
    // typing.
    EXPECT_EQ(Rows(grid).back(), "|" + Cp1251("% от суммы РЕПО") + "||");
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_TRUE(grid.EditorMode());
}

TEST_F(RepoCommissionTest, GroupsAreAddedDeletedAndLeftOnlyWithKnownDistinctClasses)
{
    groups.push_back(ScaleGroup("C1", {{1, {0, 1, 0}}}));
    groups.push_back(ScaleGroup("C1,C2", {{2, {1, 0, 3}}}));
    scale->SetDataAndRefill(&groups, false, Node(1));
    vcl::TStringGrid& grid = *scale->strGrdGroups;
    // The class held twice is reported, nothing added.
    ExpectMessageBox(IDOK, "", Cp1251("Дублирование класса: C1"));
    // Add first checks the groups already there. Both hold C1, and the second of them, in row 2,
    // is selected.
    scale->bBtnGroupsAdd->Click();
    win32ui::testing::PumpMessages();
    EXPECT_EQ(groups.size(), 2u);
    EXPECT_EQ(grid.Row(), 2);

    Put(grid, 0, 2, "C2");
    scale->bBtnGroupsAdd->Click();
    win32ui::testing::PumpMessages();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_TRUE(grid.EditorMode());
    // A new group has no rates, so the rates grid holds only its title row.
    EXPECT_EQ(scale->strGrdRates->RowCount(), 1);
    // With the new group's cell still empty, Add only returns to it.
    scale->bBtnGroupsAdd->Click();
    win32ui::testing::PumpMessages();
    EXPECT_EQ(groups.size(), 3u);

    // An unknown class keeps the row.
    Put(grid, 0, 3, "ZZ");
    ExpectMessageBox(IDOK, "", Cp1251("Недопустимый класс: ZZ"));
    Select(grid, 0, 1);
    EXPECT_EQ(grid.Row(), 3);
    // Names after "<ALL>" are not looked up, so the ZZ refused a moment ago no longer holds the
    // row.
    Put(grid, 0, 3, "<ALL>,ZZ");
    Select(grid, 0, 1);
    EXPECT_EQ(grid.Row(), 1);
    // Group C1 is current again, and its single rate is back in the rates grid.
    EXPECT_EQ(Rows(*scale->strGrdRates).back(), "1|" + Cp1251("% от суммы РЕПО") + "|1|");

    // Delete asks with the group's text; No keeps it.
    Select(grid, 0, 2);
    // The text in brackets is the class list of the selected group, here C2 in row 2.
    ExpectMessageBox(IDNO, "", Cp1251("Вы действительно хотите удалить данный элемент? (C2)"));
    scale->bBtnGroupsDel->Click();
    win32ui::testing::PumpMessages();
    EXPECT_EQ(groups.size(), 3u);
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный элемент? (C2)"));
    scale->bBtnGroupsDel->Click();
    win32ui::testing::PumpMessages();
    ASSERT_EQ(groups.size(), 2u);
    // The last group moves up to index 1 and row 2 stays selected. The list is not sorted at this
    // point, or "<ALL>" would stand before C1.
    EXPECT_EQ(JoinStrings(groups[1]->classes, true), "<ALL>, ZZ");
    EXPECT_EQ(grid.Row(), 2);
}

TEST_F(RepoCommissionTest, RatesAreAddedOnlyAfterACompleteRowAndSortedByTermWhenThePanelIsLeft)
{
    groups.push_back(ScaleGroup("C1", {{30, {0, 1, 0}}}));
    scale->SetDataAndRefill(&groups, false, Node(1));
    vcl::TStringGrid& grid = *scale->strGrdRates;
    // The only rate is complete, so Add appends one of type 0 with an empty term.
    scale->bBtnRatesAdd->Click();
    win32ui::testing::PumpMessages();
    ASSERT_EQ(groups[0]->rates.size(), 2u);
    EXPECT_EQ(Rows(grid).back(), "|" + Cp1251("% от суммы РЕПО") + "||");
    // The new rate lacks its term: no third one.
    ExpectMessageBox(IDOK, "", Cp1251("Срок РЕПО не может быть пустым"));
    scale->bBtnRatesAdd->Click();
    win32ui::testing::PumpMessages();
    EXPECT_EQ(groups[0]->rates.size(), 2u);
    const struct
    {
        const char* text;
        // Applied in turn to the new rate: "x" leaves the 12 typed before it, a blank resets the
        // term to -1, and "7" makes it valid again, which the exit from the panel below depends
        // on.
        int term;
    } terms[] = {{"12", 12}, {"x", 12}, {" ", -1}, {"7", 7}};
    for (const auto& t : terms)
    {
        SCOPED_TRACE(t.text);
        Put(grid, 0, 2, t.text);
        EXPECT_EQ(groups[0]->rates[1]->term, t.term);
    }
    // Term 7 with a percent of 0.5 completes the row, so the panel can be left without a message.
    Put(grid, 2, 2, "0.5");
    scale->strGrdGroups->SetFocus();
    win32ui::testing::PumpMessages();
    EXPECT_FALSE(scale->RatesError);
    // Leaving the panel sorted the rates: the added term 7 now comes before the older 30.
    EXPECT_EQ(groups[0]->rates[0]->term, 7);
    EXPECT_EQ(Rows(grid)[1], "7|" + Cp1251("% от суммы РЕПО") + "|0.5|");

    // Two rates of one term lock the groups grid when the panel is left.
    Put(grid, 0, 2, "7");
    // Row 2 held term 30 after the sorting, so typing 7 there repeats the term of row 1.
    ExpectMessageBox(IDOK, "", Cp1251("Дублирование срока РЕПО"));
    scale->strGrdGroups->SetFocus();
    win32ui::testing::PumpMessages();
    EXPECT_TRUE(scale->RatesError);
    EXPECT_EQ(grid.Row(), 2);
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный элемент?"));
    // Deleting a rate works while the groups grid is locked, so removing the repeated term is one
    // way out of the error.
    scale->bBtnRatesDel->Click();
    win32ui::testing::PumpMessages();
    EXPECT_EQ(groups[0]->rates.size(), 1u);
}

TEST_F(RepoCommissionTest, AReadOnlyPerDayFrameMovesFreelyAndChangesNothing)
{
    // A type 1 rate with amount 0 would fail the exit check of an editable frame, so the silence
    // on leaving shows that a read-only one skips it.
    rates.push_back(PerDayRate("C1", {1, 0, 0}));
    perDay->SetDataAndRefill(&rates, true, Node(1));
    vcl::TStringGrid& grid = *perDay->strGrdRates;
    EXPECT_FALSE(perDay->bBtnAdd->Enabled());
    EXPECT_FALSE(perDay->bBtnDel->Enabled());
    grid.SetFocus();
    win32ui::testing::PumpMessages();
    win32ui::ClearMessageBoxLog();
    // The left-out column is reachable, no combo is placed, keys are dropped.
    Select(grid, 2, 1);
    // Type 1 leaves the percent out, and in an editable frame this move would be refused.
    EXPECT_EQ(grid.Col(), 2);
    Select(grid, 1, 1);
    EXPECT_FALSE(perDay->CBoxRateType->Visible());
    char key = '5';
    perDay->strGrdRatesKeyPress(&grid, key);
    // The key is passed by reference, and setting it to '\0' drops it, as is usual in the VCL.
    EXPECT_EQ(key, '\0');
    perDay->bBtnAdd->Click();
    Leave();
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
    EXPECT_EQ(rates.size(), 1u);
    EXPECT_DOUBLE_EQ(rates[0]->rate.value2, 0);
}

TEST_F(RepoCommissionTest, AReadOnlyScaleSortsOnExitAndChecksNothing)
{
    // Both groups would be refused if editable: one has a rate without term or percent, the other
    // no rates. C2 comes first so that sorting has something to change.
    groups.push_back(ScaleGroup("C2", {{-1, {0, 0, 0}}}));
    groups.push_back(ScaleGroup("C1", {}));
    scale->SetDataAndRefill(&groups, true, Node(1));
    EXPECT_FALSE(scale->bBtnGroupsAdd->Enabled());
    EXPECT_FALSE(scale->bBtnRatesDel->Enabled());
    scale->strGrdGroups->SetFocus();
    win32ui::testing::PumpMessages();
    win32ui::ClearMessageBoxLog();
    Leave();
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
    // Sorting on exit takes place even when read-only, so C1 is now first in the stored list
    // itself.
    EXPECT_EQ(JoinStrings(groups[0]->classes, true), "C1");
    // A group without rates shows the rates grid's titles, disabled.
    EXPECT_EQ(scale->strGrdRates->RowCount(), 1);
    EXPECT_FALSE(scale->strGrdRates->Enabled());
}

} // namespace
} // namespace scrivel::testing
