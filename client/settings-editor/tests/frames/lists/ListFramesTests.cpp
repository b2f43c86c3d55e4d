// The board-list frame's editing and keys, the ticket frame's Add and
// Delete, and the pre-trade grid's row checks, keys and lot-mode combo.
#include <gtest/gtest.h>

#include "../FrameFixture.h"
#include "frames/EnumeratedColumnFrames.h"
#include "frames/lists/TagFrames.h"

namespace scrivel::testing
{
namespace
{

// Drives the frames of one shared test form through focus, keys and clicks, then compares grid
// rows, selection and editor state. The macros name the form type and its two definition lists,
// and must stand above the two includes that use them. Cases fill a grid with FillRows, where row
// 0 holds titles and data starts at row 1, then move the selection and pump messages before
// checking. Board-list and pre-trade keys are judged by the click counts in Clicks, while the
// ticket case calls the frame's own handlers. An expected message box is announced before the step
// that raises it.
#define TEST_FORM TListFramesTestForm
#define TEST_FORM_FIELDS "frames/lists/ListFramesTestFormFields.def"
#define TEST_FORM_ROWS "frames/lists/ListFramesTestForm.def"
#include "TestFormDeclare.h"
#include "TestFormDefine.h"

// Counts the clicks of the buttons the main window binds.
struct Clicks : vcl::TObject
{
    // The counts are never reset, so the values a case expects are running totals.
    int adds = 0;
    int deletes = 0;
    void Add(vcl::TObject*) { ++adds; }
    void Delete(vcl::TObject*) { ++deletes; }
    // Replaces both OnClick handlers. The events hold this object's address, so it must outlive
    // every click a case makes.
    void Bind(vcl::TButton& add, vcl::TButton& del)
    {
        add.OnClick = vcl::TNotifyEvent(this, &Clicks::Add);
        del.OnClick = vcl::TNotifyEvent(this, &Clicks::Delete);
    }
};

class ListFramesTest : public FramesFormTest<TListFramesTestForm>
{
protected:
    // Tells whether the grid's option permits editing, not whether an editor is open; EditorMode
    // tells the latter.
    static bool Editing(const vcl::TStringGrid& grid) { return (grid.Options() & vcl::goEditing) != 0; }
};

// ---------------------------------------------------------- board list

TEST_F(ListFramesTest, TheBoardListEditsOnlyOutsideTheBoardColumn)
{
    TfrmUserBoardList& frame = *frames->frmUBL;
    vcl::TStringGrid& grid = *frame.strGrdBoardList;
    struct Case
    {
        const char* name;
        // False leaves the title row alone, so the focus can only go to row 0.
        bool rows;
        int col;
        bool editing;
    };
    const Case cases[] = {
        {"the board column", true, 0, false},
        {"the second column", true, 1, true},
        {"no data rows", false, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Takes the focus away first, so that SetFocus below enters the grid anew in each round.
        Leave();
        FillRows(grid, c.rows ? std::vector<std::vector<std::string>>{{"TQBR", "SBER"}}
                              : std::vector<std::vector<std::string>>{});
        grid.FocusCell(c.col, c.rows ? 1 : 0);
        // Starts from the opposite of the expected option: a case expecting true clears the flag
        // and one expecting false sets it. The check can then pass only if the frame changed the
        // option itself.
        grid.SetOptions(c.editing ? grid.Options() & ~static_cast<vcl::TGridOptions>(vcl::goEditing)
                                  : grid.Options() | vcl::goEditing);
        grid.SetFocus();
        win32ui::testing::PumpMessages();
        EXPECT_EQ(Editing(grid), c.editing);
    }
}

TEST_F(ListFramesTest, TheBoardListsKeysClickTheButtonsAndDeleteStaysInAnEditorBesideABoard)
{
    TfrmUserBoardList& frame = *frames->frmUBL;
    vcl::TStringGrid& grid = *frame.strGrdBoardList;
    Clicks clicks;
    clicks.Bind(*frame.bBtnBoardListAdd, *frame.bBtnBoardListDel);
    // The rows differ in having a board or not, which is what decides who gets Delete while the
    // editor is open.
    FillRows(grid, {{"TQBR", "SBER"}, {"", "GAZP"}});
    grid.FocusCell(1, 1);
    grid.SetFocus();
    win32ui::testing::PumpMessages();
    Press(grid, VK_INSERT);
    EXPECT_EQ(clicks.adds, 1);
    // With the editor open, the row's board keeps Delete in the editor.
    Edit(grid, 1, 1);
    Press(grid, VK_DELETE);
    EXPECT_EQ(clicks.deletes, 0);
    // A row without a board gives Delete to the button.
    grid.SetEditorMode(false);
    // Row 2 has an empty board, so the count goes from 0 to 1 although the editor is open.
    Edit(grid, 1, 2);
    Press(grid, VK_DELETE);
    EXPECT_EQ(clicks.deletes, 1);
    // With the editor closed Delete always clicks.
    grid.SetEditorMode(false);
    // Back on the row with a board: only the closed editor can explain this click.
    grid.FocusCell(1, 1);
    Press(grid, VK_DELETE);
    EXPECT_EQ(clicks.deletes, 2);
}

// ------------------------------------------------------------- tickets

TEST_F(ListFramesTest, TicketAddInsertsTheCodeInItsPlaceAndOpensTheAccountCell)
{
    TfrmTicketJoin& frame = *form->frmAddCommonSecTrdAcc;
    frame.Show();
    vcl::TStringGrid& grid = *frame.strTickets;
    FillRows(grid, {{"GAZP", "A1", "T1"}, {"SBER", "A2", "T2"}});
    // The click runs inside AnswerPrompt because the handler asks for the code in a prompt, which
    // is answered with the typed text.
    auto add = [&](const char* typed) { AnswerPrompt([&] { frame.bBtnAddClick(frame.bBtnAdd); }, typed); };
    // A blank code adds nothing: the title and two tickets still make three rows.
    add("  ");
    EXPECT_EQ(grid.RowCount(), 3);
    // The code is put in upper case and in order, so "lkoh" lands between GAZP and SBER as row 2,
    // with its other two cells empty.
    add("lkoh");
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{"[||]", "GAZP|A1|T1", "LKOH||", "SBER|A2|T2"}));
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_TRUE(grid.EditorMode());
    EXPECT_TRUE(Editing(grid));
    // The first row added to an empty grid makes the title row fixed.
    FillRows(grid, {});
    add("SBER");
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{"[||]", "SBER||"}));
    // Delete asks first.
    grid.SetEditorMode(false);
    // Answering No keeps both rows, the title and SBER; Yes below leaves the title alone.
    ExpectMessageBox(IDNO, "", Cp1251("Вы действительно хотите удалить данную позицию?"));
    frame.bBtnDelClick(frame.bBtnDel);
    EXPECT_EQ(grid.RowCount(), 2);
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данную позицию?"));
    frame.bBtnDelClick(frame.bBtnDel);
    EXPECT_EQ(grid.RowCount(), 1);
}

// ------------------------------------------------------------ pre-trade

TEST_F(ListFramesTest, APreTradeRowIsLeftOnlyWhenItsCellsPass)
{
    TfrmPreTrade& frame = *frames->frmUserPreTrade;
    vcl::TStringGrid& grid = *frame.strGrid;
    struct Case
    {
        std::vector<std::string> row;
        const char* message; // null: passes
    };
    // An empty amount and currency pass. The refused client and currency have 13 characters each
    // and the refused tag has five, while "12a" fails as a number.
    const Case cases[] = {
        {{"CLIENT1", "TAG1", "1.5", "RUB"}, nullptr},
        {{"CLIENT1", "TAG1", "", ""}, nullptr},
        {{"CLIENT1234567", "TAG1", "1", "RUB"}, "Слишком длинная строка: CLIENT1234567"},
        {{"CLIENT1", "TAG12", "1", "RUB"}, "Слишком длинная строка: TAG12"},
        {{"CLIENT1", "TAG1", "12a", "RUB"}, "Неверное значение суммы: 12a"},
        {{"CLIENT1", "TAG1", "1", "CURRENCY12345"}, "Слишком длинная строка: CURRENCY12345"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.row[0] + "|" + c.row[1] + "|" + c.row[2] + "|" + c.row[3]);
        std::vector<std::string> first = c.row;
        // Adds the fifth cell, the lot mode, which no case here varies.
        first.push_back("");
        FillRows(grid, {first, {"CLIENT2", "T", "0", "", ""}});
        // Selecting is true only during the setup move; the move under test runs with it false.
        frame.Selecting = true;
        grid.FocusCell(1, 1);
        frame.Selecting = false;
        if (c.message != nullptr)
            ExpectMessageBox(IDOK, "", Cp1251(c.message));
        grid.FocusCell(1, 2);
        // A refused row keeps the selection on row 1, and a passed one lets it reach row 2.
        EXPECT_EQ(grid.Row(), c.message == nullptr ? 2 : 1);
    }
}

TEST_F(ListFramesTest, ThePreTradeLotModeIsChosenInTheComboOverItsCell)
{
    TfrmPreTrade& frame = *frames->frmUserPreTrade;
    vcl::TStringGrid& grid = *frame.strGrid;
    FillRows(grid, {{"CLIENT1", "TAG1", "1", "RUB", ""}});
    // The cell carries an integer beside its text, and the combo takes its item from that integer:
    // 1 selects item 1.
    SetCellInteger(grid, 4, 1, 1);
    grid.SetFocus();
    grid.FocusCell(4, 1);
    ASSERT_TRUE(frame.cBoxPriceType->Visible());
    EXPECT_EQ(frame.cBoxPriceType->ItemIndex(), 1);
    // Choosing an item writes both the text and the integer back to the cell and hides the combo.
    frame.cBoxPriceType->SetItemIndex(0);
    EXPECT_EQ(grid.Cells(4, 1), Cp1251("в лотах"));
    EXPECT_EQ(CellInteger(grid, 4, 1), 0);
    EXPECT_FALSE(frame.cBoxPriceType->Visible());
    // Pressing the keys: Delete stays in an editor whose tag is set.
    Clicks clicks;
    clicks.Bind(*frame.bBtnAdd, *frame.bBtnDel);
    Edit(grid, 1, 1);
    Press(grid, VK_DELETE);
    EXPECT_EQ(clicks.deletes, 0);
    // A tag of "0" counts as not set, so Delete reaches the button even with the editor open. The
    // editor is closed and reopened to start from the changed cell.
    grid.SetCells(1, 1, "0");
    grid.SetEditorMode(false);
    Edit(grid, 1, 1);
    Press(grid, VK_DELETE);
    EXPECT_EQ(clicks.deletes, 1);
    grid.SetEditorMode(false);
    Press(grid, VK_INSERT);
    EXPECT_EQ(clicks.adds, 1);
}

} // namespace
} // namespace scrivel::testing
