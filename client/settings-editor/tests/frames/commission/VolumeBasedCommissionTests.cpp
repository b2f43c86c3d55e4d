// The volume-based commission: the class cells, the rate cells and their
// combos, the greyed fee cell, and the checks and merge when the frame is
// left.
#include <gtest/gtest.h>

#include "../GridFrameFixture.h"
#include "CommissionFramesFixture.h"
#include "RecordLists.h"
#include "model/ListOrderings.h"
#include "vcl/GridView.h"

namespace scrivel::testing
{
namespace
{

// The record the lists the cases bind belong to.
const TRecordLife testOwner;

// One line of a rate table as the cases write it. Side and type are plain ints here, so a table
// reads as bare numbers: {100, 1, 0, 2, 0} is volume 100, buying, percent of volume, 2 percent, no
// fee.
struct Rate
{
    double volume;
    // 0 shows as "Не задано" and counts for both directions, 1 is buying, 2 is selling.
    int side;
    // 0 is percent of volume, which takes no fee; 1 is the maximum of the percent and the fee per
    // order, the type that uses the fee field.
    int type;
    double percent;
    double fee;
};

// Builds one entry with its classes and rates in the order given. Nothing is sorted or checked
// here, so a case can bind a list that is out of order or breaks a rule and watch what the frame
// makes of it.
std::unique_ptr<TVolumeCommissionGroup> Entry(std::initializer_list<const char*> classes,
                                              std::initializer_list<Rate> rates)
{
    auto entry = std::make_unique<TVolumeCommissionGroup>();
    for (const char* c : classes)
        entry->classes.Add(c);
    for (const Rate& r : rates)
    {
        auto rate = std::make_unique<TVolumeCommissionRow>();
        rate->threshold = r.volume;
        // The row stores side and type in one byte, hence the casts; the values used here are 0 to
        // 2.
        rate->side = static_cast<std::uint8_t>(r.side);
        rate->type = static_cast<std::uint8_t>(r.type);
        rate->value = r.percent;
        rate->value2 = r.fee;
        entry->rows.push_back(std::move(rate));
    }
    return entry;
}

// Gives the list as short text in its stored order, so one comparison covers order, merging and
// rate counts: "[C1,C2]2 [EQBR]1" is a merged entry with two rates followed by an entry with one.
// The rates' values are not in it and need a check of their own.
std::string Listed(const TVolumeCommissionList& list)
{
    return ListedText(list,
                      [](const TVolumeCommissionGroup& e) -> std::string
                      { return std::string("[") + JoinedList(e.classes, ",") + "]" + std::to_string(e.rows.size()); });
}

class VolumeCommissionTest : public CommissionFramesTest
{
protected:
    // Hands the frame the address of the list, so edits made in the grids land in the list, and a
    // case can also change the list behind the frame's back after binding.
    void Bind(bool readOnly = false)
    {
        // A refused leave sets this flag, so it is cleared first; otherwise the state of one
        // refusal would be carried into the next binding.
        frame->SkipRefill = false;
        frame->SetDataAndRefill(&testOwner, &list, readOnly, Node(1));
    }

    TVolumeCommissionList list;
    FormControl<&TCommissionFramesTestForm::frmVolumeBasedCommission> frame{frames};
    FormControl<&TCommissionFramesTestForm::frmVolumeBasedCommission, &TfrmVolumeBasedCommission::strGrdClasses>
        classes{frames};
    FormControl<&TCommissionFramesTestForm::frmVolumeBasedCommission, &TfrmVolumeBasedCommission::strGrdCommissionRates>
        rates{frames};
};

// The entries are bound as C2, C1, the reverse of sorted order. A leave that passes after a change
// puts C1 first, while a refused one leaves C2 first, so the order of the list tells which path
// ran.
TEST_F(VolumeCommissionTest, EveryTableNeedsARateForVolumeZeroWhenTheFrameIsLeft)
{
    struct Case
    {
        const char* name;
        std::vector<Rate> rates;
        // Cases that leave this out get a table with a zero rate for both directions, so a refusal
        // can come from the second entry alone.
        bool passes;
        // The table the first entry is bound with (held as read).
        std::vector<Rate> first = {{0, 0, 0, 1, 0}};
    };
    // The rule works per direction. {0, side 1} with {5, side 2} fails because selling has no rate
    // at zero; {0, side 2} with {0, side 1} passes, as does a single {0, side 0}, which covers
    // both. In the second case both tables lack a zero rate, yet the refusal must land on the
    // other entry, because the first was bound that way.
    const Case cases[] = {
        {"a first rate at volume 10", {{10, 0, 0, 1, 0}}, false},
        {"the table bound without a zero rate in the other entry", {{10, 0, 0, 1, 0}}, false, {{10, 0, 0, 1, 0}}},
        {"zero for buying alone", {{0, 1, 0, 1, 0}, {5, 2, 0, 1, 0}}, false},
        {"zero for buying and selling", {{0, 2, 0, 1, 0}, {0, 1, 0, 2, 0}}, true},
        {"zero for no side", {{0, 0, 0, 1, 0}, {100, 1, 0, 2, 0}}, true},
        {"no rates", {}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        list.clear();
        list.push_back(Entry({"C2"}, {}));
        // Moving the row out of the temporary entry is sound because that entry lives until the
        // end of the full expression; the list then owns the row.
        for (const Rate& r : c.first)
            list.front()->rows.push_back(std::move(Entry({}, {r})->rows.front()));
        // C1 is bound without rates, so whatever is added after binding differs from the table as
        // read. The case with no rates adds nothing and so leaves with an unchanged list.
        list.push_back(Entry({"C1"}, {}));
        Bind();
        // The rates the person gives the table: a table bound as it stands
        // is kept as read.
        for (const Rate& r : c.rates)
            list.back()->rows.push_back(std::move(Entry({}, {r})->rows.front()));
        // Emptied so that the checks below see just the nodes chosen by this leave, not those left
        // from the previous case.
        SelectedNodes().clear();
        // Row 1 holds C2. Ending on row 2 after a refusal therefore proves that the frame moved to
        // the entry at fault.
        Select(*classes, 0, 1);
        if (!c.passes)
            ExpectMessageBox(IDOK, "", Cp1251("Не задана ставка для нулевого значения объема"));
        Leave();
        if (c.passes)
        {
            // Sorted by the first class once the person gave rates; a list
            // left as bound stays in its order.
            EXPECT_EQ(JoinedList(list.front()->classes, ","), c.rates.empty() ? "C2" : "C1");
            EXPECT_TRUE(SelectedNodes().empty());
        }
        else
        {
            // The refusal comes with the list still unsorted and with the rates as given, so
            // nothing the person entered is lost.
            EXPECT_EQ(Listed(list), "[C2]1 [C1]" + std::to_string(c.rates.size()));
            EXPECT_EQ(classes->Row(), 2);
            EXPECT_EQ(SelectedNodes(), std::vector<int>{1});
            EXPECT_TRUE(frame->SkipRefill);
        }
        // An empty list passes on the way to the next case, whose list is
        // bound afresh.
        list.clear();
        Bind();
        Leave();
        // Takes the list away from the frame before the next case clears and refills it.
        frame->SetDataAndRefill(&testOwner, nullptr, false, Node(1));
    }
}

// The two tables list their rates in opposite order, 0 then 100 and 100 then 0, so the comparison
// must not depend on the order of rows. The merged entry takes the classes of both, and the list
// ends sorted by first class.
TEST_F(VolumeCommissionTest, EntriesWithEqualTablesBecomeOneEntry)
{
    list.push_back(Entry({"EQBR"}, {{0, 0, 0, 2, 0}}));
    list.push_back(Entry({"C2"}, {{0, 0, 1, 1, 5}, {100, 0, 0, 0.6, 0}}));
    list.push_back(Entry({"C1"}, {{100, 0, 0, 0.5, 0}, {0, 0, 1, 1, 5}}));
    Bind();
    // The person gives C2 the table of C1.
    Select(*classes, 0, 2);
    // Column 3 is the percent, and row 2 of C2's table is the rate from volume 100. Changing 0.6
    // to 0.5 removes the one difference from C1's table.
    Put(*rates, 3, 2, "0.5");
    // Moves to EQBR, so neither of the entries about to be merged is the current one when the
    // frame is left.
    Select(*classes, 0, 1);
    Leave();
    EXPECT_EQ(Listed(list), "[C1,C2]2 [EQBR]1");
    EXPECT_EQ(Rows(*classes), (std::vector<std::string>{Cp1251("[Классы/Группы]"), "C1, C2", "EQBR"}));
    // The volume and the fee show two decimals and the percent just the digits it needs. The fee
    // cell of the second rate is empty because its type takes no fee.
    EXPECT_EQ(Rows(*rates),
              (std::vector<std::string>{Cp1251("[Объем|Направление|Тип комиссии|% от объема|За поручение]"),
                                        Cp1251("0.00|Не задано|Max (%;за поручение)|1|5.00"),
                                        Cp1251("100.00|Не задано|% от объема|0.5|")}));
}

// Nothing is edited between binding and leaving, yet the leave is refused: a repeated class is
// reported even in a list as read, unlike a table without a zero rate. The second entry is bound
// as C2, C1 and reads C1,C2 afterwards, so its classes are sorted despite the refusal.
TEST_F(VolumeCommissionTest, AClassInTwoEntriesSelectsTheSecondEntry)
{
    list.push_back(Entry({"C1"}, {{0, 0, 0, 1, 0}}));
    list.push_back(Entry({"C2", "C1"}, {{0, 0, 0, 2, 0}}));
    Bind();
    Select(*classes, 0, 1);
    ExpectMessageBox(IDOK, "", Cp1251("Дублирование класса: C1"));
    Leave();
    EXPECT_EQ(classes->Row(), 2);
    EXPECT_EQ(Listed(list), "[C1]1 [C1,C2]1");
    EXPECT_EQ(SelectedNodes(), std::vector<int>{1});
}

// The cell is checked when its row is left. A good text is rewritten and the move to row 2 goes
// through; a bad one keeps the person on row 1 with the typed text still in the editor.
TEST_F(VolumeCommissionTest, ATypedClassListIsRewrittenSortedOrItsUnknownNameReported)
{
    list.push_back(Entry({"C1"}, {{0, 0, 0, 1, 0}}));
    list.push_back(Entry({"C2"}, {{0, 0, 0, 2, 0}}));
    Bind();
    struct Case
    {
        const char* typed;
        const char* message; // empty: passes
        const char* shown;   // the cell afterwards
    };
    // The order of the cases matters: the refused ones expect the list to hold what the first one
    // stored. In the first, the blank piece is dropped, "eqbr" counts as a repeat of EQBR whatever
    // its case, and the rest is sorted, giving "EQBR, G1". A text of separators alone counts as no
    // classes.
    const Case cases[] = {
        {"G1, EQBR,, eqbr ", "", "EQBR, G1"},
        {"C1, ZZ", "Наименование ZZ не обнаружено в справочнике классов и настройке \"Группы инструментов и классов\"",
         "C1, ZZ"},
        {" , ", "Не задан список классов", " , "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        // Also brings the selection back to row 1, which the first case left for row 2.
        Put(*classes, 0, 1, c.typed);
        ExpectRefusal(c.message);
        Select(*classes, 0, 2);
        if (*c.message != '\0')
        {
            EXPECT_EQ(classes->Row(), 1);
            EXPECT_EQ(EditorText(*classes), c.shown);
            // A refused text does not reach the entry, which keeps the classes from the first
            // case.
            EXPECT_EQ(JoinedList(list.front()->classes, ","), "EQBR,G1");
        }
        else
        {
            EXPECT_EQ(classes->Row(), 2);
            EXPECT_EQ(classes->Cells(0, 1), c.shown);
            EXPECT_EQ(JoinedList(list.front()->classes, ","), "EQBR,G1");
        }
    }
}

// Follows one rate from the type that uses a fee to the one that doesn't, then changes its side.
// The cell text, the stored row and the drawing steps are each checked, since a grey cell can't be
// told from the cell text.
TEST_F(VolumeCommissionTest, PercentOfVolumeEmptiesTheFeeAndGreysItsCell)
{
    list.push_back(Entry({"C1"}, {{0, 0, 1, 1, 5}}));
    Bind();
    Select(*classes, 0, 1);
    // Selecting a cell in the type column brings up the combo over it, set to the rate's stored
    // type.
    Select(*rates, 2, 1);
    vcl::TComboBox& type = *frame->CBoxType;
    ASSERT_TRUE(type.Visible());
    EXPECT_EQ(type.ItemIndex(), 1);
    // The fee is selectable while the type takes one.
    vcl::GridReader view(rates->Handle());
    // Two steps is the count for an ordinary cell, and the same count is used below to show that
    // the percent cell is not greyed.
    EXPECT_EQ(view.CellSteps(4, 1).size(), 2u);

    type.SetItemIndex(0);
    // The checks below hold once the messages of the choice have been handled: the combo hides,
    // the focus returns to the grid and the fee of 5 is gone.
    win32ui::testing::PumpMessages();
    EXPECT_FALSE(type.Visible());
    EXPECT_EQ(GetFocus(), rates->Handle());
    EXPECT_EQ(Rows(*rates)[1], Cp1251("0.00|Не задано|% от объема|1|"));
    EXPECT_EQ(list.front()->rows.front()->type, 0);

    Select(*rates, 4, 1);
    // The fee cell now refuses the selection, so the grid stays in column 2, where the combo was.
    EXPECT_EQ(rates->Col(), 2);
    const std::vector<vcl::TDrawStep> steps = view.CellSteps(4, 1);
    ASSERT_FALSE(steps.empty());
    // The last step has to be the fill, over the whole cell and in the button face colour, because
    // a later step would draw over it.
    EXPECT_EQ(steps.back().kind, vcl::TDrawStep::Kind::FillRect);
    EXPECT_EQ(steps.back().brush, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(steps.back().rect, view.CellRect(4, 1));
    // The other cells of the row draw as usual.
    EXPECT_EQ(view.CellSteps(3, 1).size(), 2u);

    // Side through its combo; left for another control, the focus stays
    // where it went.
    Select(*rates, 1, 1);
    vcl::TComboBox& side = *frame->CBoxSide;
    ASSERT_TRUE(side.Visible());
    side.SetItemIndex(2);
    win32ui::testing::PumpMessages();
    // The rate is now for selling alone, which leaves volume zero without a rate for buying. That
    // is why the leave below is refused.
    EXPECT_EQ(list.front()->rows.front()->side, 2);
    Select(*rates, 1, 1);
    ASSERT_TRUE(side.Visible());
    ExpectMessageBox(IDOK, "", Cp1251("Не задана ставка для нулевого значения объема"));
    Leave();
    // The combo must go even though the leave is refused, or it would stay floating over the grid.
    EXPECT_FALSE(side.Visible());
}

// Runs as one sequence on the same entry: a volume is typed, spoiled and put back to zero, then a
// second zero rate is added, blocks the way out twice and is deleted. Each step needs the state
// left by the one before.
TEST_F(VolumeCommissionTest, RateCellsTakeNonNegativeNumbersAndRepeatsAreRefused)
{
    list.push_back(Entry({"C1"}, {{0, 0, 0, 1, 0}}));
    // Gives the class grid a second row, needed to try leaving the entry.
    list.push_back(Entry({"C2"}, {{0, 0, 0, 1, 0}}));
    Bind();
    Select(*classes, 0, 1);
    // Typed cells are stored cut to two decimals; a text that is no
    // number changes nothing and is reported when the cell is left.
    Put(*rates, 0, 1, "");
    // The minus is dropped and the third decimal cut off, so "-12.345" becomes 12.34.
    Type(*rates, "-12.345");
    EXPECT_EQ(EditorText(*rates), "12.34");
    EXPECT_EQ(list.front()->rows.front()->threshold, 12.34);
    // Set directly on the editor, past the handling of typed keys, to get a text that is no number
    // into the cell.
    rates->InplaceEditor()->SetText("abc");
    win32ui::testing::PumpMessages();
    EXPECT_EQ(list.front()->rows.front()->threshold, 12.34);
    ExpectMessageBox(IDOK, "", Cp1251("Недопустимое значение объема: abc"));
    Select(*rates, 3, 1);
    EXPECT_EQ(rates->Col(), 0);
    // Back to volume zero, so that the new rate added next repeats it.
    rates->InplaceEditor()->SetText("0");
    win32ui::testing::PumpMessages();

    frame->bBtnRatesAddClick(frame->bBtnRatesAdd);
    EXPECT_EQ(list.front()->rows.size(), 2u);
    EXPECT_EQ(rates->Row(), 2);
    EXPECT_TRUE(rates->EditorMode());
    // The second zero rate repeats the first: neither the rates panel nor
    // the entry can be left.
    ExpectMessageBox(IDOK, "", Cp1251("Дублирование значений объема и направления"));
    classes->SetFocus();
    win32ui::testing::PumpMessages();
    // While a cell is being edited the focus may sit in the editor inside the grid, so the grid or
    // a child of it will do.
    EXPECT_TRUE(GetFocus() == rates->Handle() || IsChild(rates->Handle(), GetFocus()));
    EXPECT_EQ(rates->Row(), 2);
    // Every refused attempt shows its own box, so the message is expected again for the move to
    // another class row.
    ExpectMessageBox(IDOK, "", Cp1251("Дублирование значений объема и направления"));
    classes->FocusCell(0, 2);
    win32ui::testing::PumpMessages();
    EXPECT_EQ(classes->Row(), 1);
    EXPECT_EQ(rates->Row(), 2);

    ExpectMessageBox(IDYES, "",
                     Cp1251("Вы действительно хотите удалить данный элемент? (Объем=0.00, Направление=Не задано)"));
    frame->bBtnRatesDelClick(frame->bBtnRatesDel);
    EXPECT_EQ(list.front()->rows.size(), 1u);
    // With the repeat deleted, the same move that was refused above goes through.
    Select(*classes, 0, 2);
    EXPECT_EQ(classes->Row(), 2);
}

// Read-only still lets the person look around: selecting C2 shows its rates. Typed keys change
// neither grid, and leaving keeps the list as bound.
TEST_F(VolumeCommissionTest, ReadOnlyDropsEveryKeyAndDisablesTheButtons)
{
    list.push_back(Entry({"C1"}, {{0, 0, 0, 1, 0}}));
    list.push_back(Entry({"C2"}, {{0, 0, 0, 2, 0}, {10, 0, 0, 3, 0}}));
    Bind(true);
    for (vcl::TBitBtn* button :
         {frame->bBtnClassesAdd, frame->bBtnClassesDel, frame->bBtnRatesAdd, frame->bBtnRatesDel})
        EXPECT_FALSE(button->Enabled());
    Select(*classes, 0, 2);
    // The title row and the two rates of C2.
    EXPECT_EQ(rates->RowCount(), 3);
    Type(*classes, "X");
    Select(*rates, 3, 1);
    Type(*rates, "9");
    EXPECT_EQ(classes->Cells(0, 2), "C2");
    EXPECT_EQ(rates->Cells(3, 1), "2");
    Leave();
    EXPECT_EQ(Listed(list), "[C1]1 [C2]2");
}

// With no entries the class grid shows a single row of text and is disabled, and rates can't be
// added as there is no entry to take them.
TEST_F(VolumeCommissionTest, AnEmptyListShowsNoClassesAndAddOpensTheNewEntry)
{
    Bind();
    EXPECT_EQ(Rows(*classes), std::vector<std::string>{Cp1251("(<нет классов>)")});
    EXPECT_FALSE(classes->Enabled());
    EXPECT_FALSE(frame->bBtnRatesAdd->Enabled());
    frame->bBtnClassesAddClick(frame->bBtnClassesAdd);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(classes->EditorMode());
    EXPECT_EQ(classes->Row(), 1);
    // A second Add goes back to the entry still without classes.
    frame->bBtnClassesAddClick(frame->bBtnClassesAdd);
    EXPECT_EQ(list.size(), 1u);
    Type(*classes, "C1");
    // The first entry has a class but no rates, and that is enough for Add to append another; just
    // an entry without classes holds it back.
    frame->bBtnClassesAddClick(frame->bBtnClassesAdd);
    EXPECT_EQ(Listed(list), "[C1]0 []0");
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный элемент? ("));
    frame->bBtnClassesDelClick(frame->bBtnClassesDel);
    // The delete takes the current entry, the new one without classes, and leaves C1 in place.
    EXPECT_EQ(Listed(list), "[C1]0");
}

} // namespace
} // namespace scrivel::testing
