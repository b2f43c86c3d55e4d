// The board-commission frame (records changed cell by cell, checked when
// the frame is left) and the commission-type grid of the main window's
// commission by class (its combo and its refused moves).
#include <gtest/gtest.h>

#include "../GridFrameFixture.h"
#include "CommissionFramesFixture.h"
#include "RecordLists.h"
#include "frames/Instances.h"

namespace scrivel::testing
{
namespace
{

// The record the lists the cases bind belong to.
const TRecordLife testOwner;

// A board commission of a class or group, its side and its value.
using Board = std::tuple<const char*, int, double>;

// Makes a list whose records take the tuple's parts in order: code, side, value. Sides are 0 for
// not set, 1 for buying and 2 for selling, and a value of -1 means that no percentage is set.
TOwnedList<TBoardComisEx> Boards(std::initializer_list<Board> rows)
{
    return RecordsOf<TBoardComisEx>(rows, &TBoardComisEx::code, &TBoardComisEx::side, &TBoardComisEx::value);
}

// Gives the list as one line in list order, such as "C1/2=1" for C1, selling, 1 percent.
std::string Listed(const TOwnedList<TBoardComisEx>& list)
{
    return ListedText(list,
                      [](const TBoardComisEx& r) -> std::string
                      { return r.code + "/" + std::to_string(r.side) + "=" + vcl::FloatToStr(r.value); });
}

// Compares window handles exactly, so it is false while a child of the control, such as an open
// cell editor, holds the focus.
bool HasFocus(vcl::TWinControl& control)
{
    return GetFocus() == control.Handle();
}

// The frame under test changes the bound records while cells are edited and checks them when the
// focus leaves. A test therefore looks at the list for the edits, and at the focus and the
// selected row for the outcome of the check.
class BoardComisTest : public GridFrameTest<CommissionFramesTest, &TCommissionFramesTestForm::frmBoardComisTS,
                                            &TFrameClassGroupSideValue::strGrdClasses>
{
protected:
    void Bind(TOwnedList<TBoardComisEx>& list)
    {
        frame->SkipRefill = false;
        frame->SetDataAndRefill(&testOwner, &list, &groups);
    }

    TOwnedList<TDEGroupsOfInstrumentsItem> groups;
};

// The check walks the rows from the top and puts the person on the first one that fails. For a
// repeat that is the later row: C1 buying in rows 1 and 2 is reported at row 2.
TEST_F(BoardComisTest, LeavingTheFrameChecksEveryRowInListOrder)
{
    struct Case
    {
        const char* name;
        std::vector<Board> rows;
        const char* message; // empty: passes
        int row;
    };
    const Case cases[] = {
        {"one class on both sides", {{"C1", 1, 1}, {"C1", 2, 2}}, "", 0},
        {"the same class and side",
         {{"C1", 1, 1}, {"C1", 1, 2}},
         "Дублируются строки со следующими параметрами: Класс/Группа = C1, Направление = Покупка",
         2},
        {"codes differing in case are one key",
         {{"C1", 1, 1}, {"c1", 1, 2}},
         "Дублируются строки со следующими параметрами: Класс/Группа = c1, Направление = Покупка",
         2},
        {"a group of instruments", {{"G1", 0, 1}}, "", 0},
        {"neither class nor group",
         {{"C1", 0, 1}, {"ZZ", 0, 1}},
         "Наименование ZZ не обнаружено в справочнике классов и настройке \"Группы инструментов и классов\"",
         2},
        {"a row without a percentage", {{"C1", 0, -1}}, "Неверное значение процента: ", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TOwnedList<TBoardComisEx> list;
        // The records are pushed into the list and not made together with it. A pushed ZZ is
        // refused here, while in the next test ZZ passes in a list taken whole from Boards.
        for (const Board& b : c.rows)
            list.push_back(std::move(Boards({b}).front()));
        Bind(list);
        // Puts the focus into the grid, since a frame that was never entered cannot be left.
        Select(*grid, 0, 1);
        const bool fails = *c.message != '\0';
        if (fails)
            ExpectMessageBox(IDOK, "", Cp1251(c.message));
        Leave();
        if (fails)
        {
            // Back on the failing row, in the frame.
            EXPECT_EQ(grid->Row(), c.row);
            EXPECT_EQ(grid->Col(), 0);
            EXPECT_TRUE(HasFocus(*grid));
        }
        else
        {
            // A passed check must not hold the focus: it ends in the outside control that Leave
            // went for.
            EXPECT_TRUE(HasFocus(*frames->edtAway));
        }
        // Nothing is written on exit: the records hold what was typed.
        EXPECT_EQ(list.size(), c.rows.size());
    }
}

// The leniency belongs to the record and not to its text. In the first case ZZ stays accepted in
// row 1, while the same code in a second record is refused in row 2. In the last case a record
// with the very same values is refused once the held one is deleted.
TEST_F(BoardComisTest, AClassOrValueTheFileGaveInARecordPassesThereAndInNoOtherRecord)
{
    struct Case
    {
        const char* name;
        Board file;          // the record as the file gave it
        bool deleteHeld;     // the held record deleted before the other is added
        Board added;         // the other record
        const char* refusal; // of the other record
        int row;             // where the refusal puts the person
    };
    const char* unknown = "Наименование ZZ не обнаружено в справочнике классов и настройке \"Группы инструментов и "
                          "классов\"";
    const Case cases[] = {
        {"another side of the class", {"ZZ", 1, 0.2}, false, {"ZZ", 2, 0.3}, unknown, 2},
        {"the record deleted and added anew", {"ZZ", 1, 0.2}, true, {"ZZ", 2, 0.3}, unknown, 1},
        {"a percentage not set, the record deleted and added anew as it was",
         {"C1", 1, -1},
         true,
         {"C1", 1, -1},
         "Неверное значение процента: ",
         1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TOwnedList<TBoardComisEx> list = Boards({c.file});
        Bind(list);
        Select(*grid, 0, 1);
        // As read the record passes.
        Leave();
        EXPECT_TRUE(HasFocus(*frames->edtAway));
        if (c.deleteHeld)
        {
            Select(*grid, 0, 1);
            ExpectMessageBox(IDYES, "",
                             Cp1251("Вы действительно хотите удалить данный класс? (") + std::get<0>(c.file) + ")");
            frame->bBtnDel->Click();
            win32ui::testing::PumpMessages();
            // Makes sure that the held record is gone, or else the refusal below could not be
            // blamed on the new one.
            ASSERT_TRUE(list.empty());
        }
        list.push_back(std::move(Boards({c.added}).front()));
        // The record was added behind the frame's back, so the rows are rebuilt before a cell is
        // selected.
        frame->Refill();
        Select(*grid, 0, 1);
        ExpectMessageBox(IDOK, "", Cp1251(c.refusal));
        Leave();
        EXPECT_EQ(grid->Row(), c.row);
        EXPECT_TRUE(HasFocus(*grid));
        // The list ends with this round of the loop, so the frame is unbound first and keeps no
        // pointer to it.
        frame->SetDataAndRefill(&testOwner, nullptr, &groups);
    }
}

TEST_F(BoardComisTest, AnEmptyListShowsNoClassesAndAddStillWorks)
{
    TOwnedList<TBoardComisEx> list;
    Bind(list);
    EXPECT_EQ(Rows(*grid), std::vector<std::string>{Cp1251("(<нет классов>|Направление|Комиссия, %)")});
    // There is no row to stand on, so the grid is off, while Add has to stay on as the way out of
    // this state.
    EXPECT_FALSE(grid->Enabled());
    EXPECT_TRUE(frame->bBtnAdd->Enabled());

    host->classChoice = "C2";
    RunModal(
        [&]
        {
            // The handler opens the class-or-group question, so it runs inside RunModal, and
            // btnChoice0 answers with a class. The picker then gives C2.
            frame->bBtnAddClick(frame->bBtnAdd);
            return INT_PTR(0);
        },
        {Click("btnChoice0")});
    // A new record starts with no side and no percentage. The -1 is shown as an empty cell and
    // would be refused on leaving, which is why the editor opens on column 2.
    EXPECT_EQ(Listed(list), "C2/0=-1");
    EXPECT_EQ(Rows(*grid),
              (std::vector<std::string>{Cp1251("[Класс/Группа|Направление|Комиссия, %]"), Cp1251("C2|Не задано|")}));
    EXPECT_TRUE(grid->Enabled());
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_TRUE(grid->EditorMode());
    // The typed percentage reaches the record; a text that is no number
    // stores not set.
    grid->InplaceEditor()->SetText("0.5");
    win32ui::testing::PumpMessages();
    EXPECT_EQ(Listed(list), "C2/0=0.5");
    // Each change of the text goes to the record at once, so a bad text replaces the 0.5 by not
    // set and does not keep the old value.
    grid->InplaceEditor()->SetText("x");
    win32ui::testing::PumpMessages();
    EXPECT_EQ(Listed(list), "C2/0=-1");
}

TEST_F(BoardComisTest, MinusAddsAndFullStopDeletesWhileTheEditorIsClosed)
{
    auto list = Boards({{"C1", 0, 1}, {"EQBR", 2, 3}});
    Bind(list);
    Select(*grid, 0, 2);
    ASSERT_FALSE(grid->EditorMode());
    ExpectMessageBox(IDNO, "", Cp1251("Вы действительно хотите удалить данный класс? (EQBR)"));
    // Answered with No, the question leaves both records, so the same key can ask again about the
    // same row.
    Type(*grid, ".");
    EXPECT_EQ(list.size(), 2u);
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный класс? (EQBR)"));
    Type(*grid, ".");
    EXPECT_EQ(Listed(list), "C1/0=1");
    // The last row has gone, so the selection moves up to the one that is left.
    EXPECT_EQ(grid->Row(), 1);

    host->classChoice = "C1";
    // The minus key opens the same question as the Add button, so the key press itself has to
    // happen inside RunModal.
    RunModal(
        [&]
        {
            Select(*grid, 0, 1);
            Type(*grid, "-");
            return INT_PTR(0);
        },
        {Click("btnChoice0")});
    // Sorted by code, then side; the new row selected on its percentage.
    EXPECT_EQ(Listed(list), "C1/0=1 C1/0=-1");
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 2);
    // In the open editor the same keys are typed.
    Type(*grid, "-.");
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(BoardComisTest, TheSideComboWritesTheSideAndGivesTheFocusBack)
{
    auto list = Boards({{"C1", 0, 1}});
    Bind(list);
    // Column 1 holds the side. Selecting it shows the combo in place of the cell editor, with the
    // item that matches the record's side.
    Select(*grid, 1, 1);
    vcl::TComboBox& combo = *frame->CBoxSide;
    ASSERT_TRUE(combo.Visible());
    EXPECT_EQ(combo.ItemIndex(), 0);
    EXPECT_FALSE(grid->EditorMode());
    // The item's index is the stored side, so item 2 becomes side 2 in the record and "Продажа" in
    // the cell.
    combo.SetItemIndex(2);
    win32ui::testing::PumpMessages();
    EXPECT_EQ(Listed(list), "C1/2=1");
    EXPECT_EQ(grid->Cells(1, 1), Cp1251("Продажа"));
    EXPECT_FALSE(combo.Visible());
    EXPECT_TRUE(HasFocus(*grid));

    // Leaving the open combo for a control outside: the combo goes and the
    // focus stays where the person put it.
    Select(*grid, 1, 1);
    ASSERT_TRUE(combo.Visible());
    // The combo closes here because the focus went elsewhere and not because of a choice, so it
    // must not pull the focus back to the grid.
    Leave();
    EXPECT_FALSE(combo.Visible());
    EXPECT_FALSE(frame->ComboShown);
    EXPECT_TRUE(HasFocus(*frames->edtAway));
}

// Prepares twenty filled rows, more than the grid can show at once, so that moves beyond the
// visible part can be tried.
class ComisTypeTest : public GridFrameTest<CommissionFramesTest, &TCommissionFramesTestForm::frmGlobalComisTypeOnClass,
                                           &TfrmComisTypeOnClass::strGrdComisTypeOnClasses>
{
protected:
    void SetUp() override
    {
        GridFrameTest::SetUp();
        // The title and twenty classes. The count goes before the fixed row, because a grid needs
        // more rows than it has fixed ones.
        grid->SetRowCount(21);
        grid->SetFixedRows(1);
        for (int row = 1; row < 21; ++row)
        {
            grid->SetCells(0, row, "C" + std::to_string(row));
            grid->SetCells(1, row, frame->cBoxComisTypeOnClass->Items().Strings(0));
            grid->SetCells(2, row, "1");
            grid->SetCells(3, row, "2");
        }
        // Row 2 stores type 3 while its text is still that of item 0. The two differ on purpose:
        // the combo shows which of them it reads.
        SetCellInteger(*grid, 1, 2, 3);
    }
};

TEST_F(ComisTypeTest, AMoveOutsideTheVisiblePartIsRefusedUnlessTheGridsTagIsSet)
{
    // The moves below prove something only if row 20 is out of sight from the top, so this is
    // checked first.
    ASSERT_LT(grid->VisibleRowCount(), 19);
    Select(*grid, 2, 1);
    Select(*grid, 2, 20);
    EXPECT_EQ(grid->Row(), 1);
    // Row 2 is visible, so an ordinary move goes through.
    Select(*grid, 3, 2);
    EXPECT_EQ(grid->Row(), 2);

    // A value that is no number keeps the selection too.
    grid->SetCells(2, 2, "x");
    // The bad text stands in the row being left, so the target row does not matter: the move to a
    // good and visible row 1 is refused as well.
    ExpectMessageBox(IDOK, "", Cp1251("Неверное значение процента: x"));
    Select(*grid, 3, 1);
    EXPECT_EQ(grid->Row(), 2);

    // The same jump to row 20 that was refused above now passes.
    grid->SetTag(1);
    Select(*grid, 2, 20);
    EXPECT_EQ(grid->Row(), 20);
}

TEST_F(ComisTypeTest, TheTypeComboShowsTheCellsTypeAndStoresTheChoice)
{
    Select(*grid, 1, 2);
    vcl::TComboBox& combo = *frame->cBoxComisTypeOnClass;
    ASSERT_TRUE(combo.Visible());
    // The combo follows the stored 3 and not the cell's text, which belongs to item 0.
    EXPECT_EQ(combo.ItemIndex(), 3);
    // Editing is off while the combo covers the cell, so the type cannot be typed. Selecting
    // column 2 at the end turns it on again.
    EXPECT_EQ(grid->Options() & vcl::goEditing, 0);
    combo.SetItemIndex(1);
    win32ui::testing::PumpMessages();
    // A choice has to change both the text and the stored number, or the next opening of the combo
    // would show the old type.
    EXPECT_EQ(grid->Cells(1, 2), Cp1251("За сделку"));
    EXPECT_EQ(CellInteger(*grid, 1, 2), 1);
    EXPECT_FALSE(combo.Visible());
    EXPECT_TRUE(HasFocus(*grid));

    // Left for another control, the combo keeps the choice without taking
    // the focus back.
    Select(*grid, 1, 2);
    ASSERT_TRUE(combo.Visible());
    Leave();
    EXPECT_FALSE(combo.Visible());
    EXPECT_TRUE(HasFocus(*frames->edtAway));
    EXPECT_EQ(CellInteger(*grid, 1, 2), 1);

    Select(*grid, 2, 3);
    EXPECT_NE(grid->Options() & vcl::goEditing, 0);
}

// Builds each instance by its name, as the placements share one class and differ in the number of
// types, the tag and the caption.
TEST_F(ComisTypeTest, InstancesTakeTheirTypesCaptionsAndTag)
{
    struct Case
    {
        const char* name;
        int types;
        const char* lastType;
        int tag;
        const char* caption;
    };
    const Case cases[] = {
        {"frmGlobalComisTypeOnClass", 7, "Фикс. с мин. знач.", 0, "Комиссия по классам и инструментам"},
        {"frmClientComisTypeOnClass", 6, "Max(сдел., штуку)", 0, "Комиссия по классам и инструментам"},
        {"frmVoiceCommByClasses", 3, "Max(%;за поручение)", 1, "Комиссия за сделки с голоса по классам и инструментам"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TFrameInstance* row = FindFrameInstance(c.name);
        ASSERT_NE(row, nullptr);
        std::unique_ptr<TGridFrame> made(CreateFrameInstance(*row, frames.get()));
        // The factory returns the common base, so the cast also proves that the row's name leads
        // to the right class.
        auto* types = dynamic_cast<TfrmComisTypeOnClass*>(made.get());
        ASSERT_NE(types, nullptr);
        EXPECT_EQ(types->cBoxComisTypeOnClass->Items().Count(), c.types);
        // The last item is compared as well as the count, because a list of the right length could
        // still hold the wrong types.
        EXPECT_EQ(types->cBoxComisTypeOnClass->Items().Strings(c.types - 1), Cp1251(c.lastType));
        EXPECT_EQ(types->strGrdComisTypeOnClasses->Tag(), c.tag);
        EXPECT_EQ(types->lblCaption->Caption(), Cp1251(c.caption));
        // Columns are 120 wide where the tag is 1 and 100 elsewhere, so the tag governs the layout
        // as well as the moves.
        EXPECT_EQ(types->strGrdComisTypeOnClasses->DefaultColWidth(), c.tag == 1 ? 120 : 100);
    }
    const TFrameInstance* board = FindFrameInstance("frmBoardComisClearing");
    ASSERT_NE(board, nullptr);
    std::unique_ptr<TGridFrame> made(CreateFrameInstance(*board, frames.get()));
    // The same factory has to give another class for a board row, here with a caption of its own.
    auto* clearing = dynamic_cast<TFrameClassGroupSideValue*>(made.get());
    ASSERT_NE(clearing, nullptr);
    EXPECT_EQ(clearing->lblCaption->Caption(), Cp1251("Клиринговая комиссия"));
}

} // namespace
} // namespace scrivel::testing
