/*
 * Drives the grid editing helpers on a real string grid and reads back cells, selection, editor
 * state, clipboard and beeps. A case fills the grid with a title row and data rows from row 1,
 * calls a helper and compares whole columns joined by commas. The key helpers take the typed
 * character by reference: they leave it, change it, or set it to '\0' when the grid is not to see
 * it. A case that needs the in-place editor opens it first, since Esc and Enter act on the current
 * cell.
 */
#include <memory>
#include <vector>

#include "GridFormFixture.h"
#include "grids/GridEditing.h"
#include "vcl/Clipbrd.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class GridEditingTest : public GridFormTest
{
protected:
    void SetUp() override
    {
        GridFormTest::SetUp();
        // Two cases compare the number of beeps with an exact count, so beeps of an earlier case
        // must not be in the log.
        win32ui::ClearBeepLog();
    }
    // Titles in row 0 and one data row per line of cells ("|" between
    // cells); no data rows leave the grid's one unfixed row.
    void Fill(int cols, const std::vector<std::string>& titles, const std::vector<std::string>& rows)
    {
        // Nothing may be fixed while the counts change: a grid keeps at least one unfixed row, so
        // with a fixed title row the count could not drop to 1. The title row is fixed again at
        // the end, once a data row stands below it.
        grid->SetFixedRows(0);
        grid->SetFixedCols(0);
        grid->SetColCount(cols);
        grid->SetRowCount(static_cast<int>(rows.size()) + 1);
        // Columns without a title are blanked, so that a second Fill in one case shows nothing of
        // the first.
        for (int c = 0; c < cols; ++c)
            grid->SetCells(c, 0, c < static_cast<int>(titles.size()) ? titles[c] : "");
        for (std::size_t r = 0; r < rows.size(); ++r)
        {
            std::size_t start = 0;
            for (int c = 0; c < cols; ++c)
            {
                // For "|y" the bar is at 0, so the first cell is empty and the second starts at 1.
                // With no further bar the rest of the text is taken and start moves to its end,
                // where substr still gives an empty text for the columns left over.
                const std::size_t bar = rows[r].find('|', start);
                grid->SetCells(c, static_cast<int>(r) + 1, rows[r].substr(start, bar - start));
                start = bar == std::string::npos ? rows[r].size() : bar + 1;
            }
        }
        if (!rows.empty())
            grid->SetFixedRows(1);
    }
    // The title row is left out, and an empty cell shows as nothing between commas: ",A,A,B" is
    // four rows, the first of them empty.
    std::string Column(int col) const
    {
        std::string joined;
        for (int r = 1; r < grid->RowCount(); ++r)
            joined += (r > 1 ? "," : "") + grid->Cells(col, r);
        return joined;
    }
    // Passing false is what permits editing; the option must be on before the editor mode is set,
    // or no editor opens. A failed ASSERT leaves only this helper, so the case itself runs on.
    void OpenEditor(int col, int row)
    {
        SetGridEditable(*grid, false);
        grid->FocusCell(col, row);
        grid->SetEditorMode(true);
        ASSERT_TRUE(grid->EditorMode());
    }
};

// As text "T10" comes before "T2", because '1' is less than '2'; mode 1 compares 2, 9 and 10
// instead.
TEST_F(GridEditingTest, InsertingLimitKindsSortsThemByNumberOnlyInMode1)
{
    for (const auto& [mode, order] : {std::pair{1, "T2,T9,T10"}, std::pair{0, "T10,T2,T9"}})
    {
        Fill(2, {"Kind", "Value"}, {});
        int first = 0;
        for (const char* key : {"T2", "T10", "T9"})
        {
            const int row = InsertGridRowSorted(*grid, key, mode);
            // Keeps the row of the first insertion only: into a grid without data rows it must be
            // 1, right under the title.
            first = first == 0 ? row : first;
        }
        EXPECT_EQ(first, 1);
        EXPECT_EQ(Column(0), order) << mode;
        EXPECT_EQ(grid->Cells(0, 0), "Kind");
    }
}

TEST_F(GridEditingTest, AnEqualKeyGoesAfterTheOthersAndAnEmptyOneFirst)
{
    Fill(2, {"Code", "Value"}, {"A|1", "B|2"});
    // The number is a mark on row B and is never followed as a pointer. The new A takes row 2 and
    // B moves to 3, so the mark must be found there and not on the new row.
    grid->SetObjects(1, 2, reinterpret_cast<TObject*>(7));
    EXPECT_EQ(InsertGridRowSorted(*grid, "A", 0), 2);
    EXPECT_EQ(grid->Cells(1, 2), "");
    EXPECT_EQ(grid->Objects(1, 3), reinterpret_cast<TObject*>(7));
    EXPECT_EQ(InsertGridRowSorted(*grid, "", 0), 1);
    EXPECT_EQ(Column(0), ",A,A,B");
    EXPECT_EQ(Column(1), ",1,,2");
    // Mode 2 sorts by the first two cells joined.
    Fill(2, {}, {"A|2", "A|5"});
    // The key holds both cells joined by an underscore, so "A_3" falls between the rows A|2 and
    // A|5.
    EXPECT_EQ(InsertGridRowSorted(*grid, "A_3", 2), 2);
}

TEST_F(GridEditingTest, DeletingTheOnlyDataRowLeavesTheUnfixedTitleRow)
{
    Fill(2, {"Code", "Value"}, {"A|1"});
    SetGridEditable(*grid, false);
    // With the data row gone the title is the grid's only row and cannot stay fixed. Editing goes
    // off with it, otherwise the title itself could be edited.
    DeleteGridRow(*grid, 1);
    EXPECT_EQ(grid->RowCount(), 1);
    EXPECT_EQ(grid->FixedRows(), 0);
    EXPECT_EQ(grid->FixedCols(), 0);
    EXPECT_EQ(grid->Options() & goEditing, 0u);
    EXPECT_EQ(grid->Col(), 0);
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_EQ(grid->Cells(0, 0), "Code");
    // A row grown again is empty.
    EXPECT_EQ(InsertGridRowSorted(*grid, "B", 0), 1);
    EXPECT_EQ(grid->Cells(1, 1), "");
    // Rows that are no data rows are left alone.
    DeleteGridRow(*grid, 0);
    DeleteGridRow(*grid, 5);
    EXPECT_EQ(grid->RowCount(), 2);
}

TEST_F(GridEditingTest, DeletingAMiddleRowMovesTheRestUp)
{
    Fill(2, {}, {"A|1", "B|2", "C|3"});
    DeleteGridRow(*grid, 2);
    EXPECT_EQ(Column(0), "A,C");
    EXPECT_EQ(Column(1), "1,3");
    EXPECT_EQ(grid->FixedRows(), 1);
}

TEST_F(GridEditingTest, SortingByNumberPutsTextsAfterNumbersKeepsTiesAndFollowsARow)
{
    Fill(2, {}, {"abc|x", "10|a", "|y", "2|b", "10|c"});
    // Row 3 is the one with the empty number. Numbers come first, then the text "abc", then the
    // empty cell, so that row ends as row 5, and the two tens keep their order a, c.
    const int followed = SortGridRowsByNumber(*grid, 3);
    EXPECT_EQ(Column(0), "2,10,10,abc,");
    EXPECT_EQ(Column(1), "b,a,c,x,y");
    EXPECT_EQ(followed, 5);
    // Row 0 is no data row to follow, and the answer is then the last row.
    EXPECT_EQ(SortGridRowsByText(*grid, 0), grid->RowCount() - 1);
    Fill(2, {}, {"B|2", "A|9", "B|1"});
    // Ordered by the first cell and, where it is equal, by the second: A|9, B|1, B|2.
    SortGridRowsByTwoCells(*grid, -1);
    EXPECT_EQ(Column(1), "9,1,2");
    Fill(1, {}, {"b", "a", "c"});
    // The mark sits on "b", which moves from row 1 to row 2: the objects have to travel with their
    // texts.
    grid->SetObjects(0, 1, reinterpret_cast<TObject*>(1));
    SwapSortGridRows(*grid);
    EXPECT_EQ(Column(0), "a,b,c");
    EXPECT_EQ(grid->Objects(0, 2), reinterpret_cast<TObject*>(1));
}

TEST_F(GridEditingTest, CopyingTheWholeGridGivesTabbedLinesAsTextAndUnicode)
{
    Fill(2, {"a", "b"}, {"c|d"});
    CopyGridToClipboard(*grid, false);
    // Cells are parted by a tab and each line ends in CR LF, the last one too; the title row is
    // copied like the others.
    EXPECT_EQ(Clipboard()->AsText(), "a\tb\r\nc\td\r\n");
    EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
    EXPECT_TRUE(Clipboard()->HasFormat(CF_UNICODETEXT));
    // Cyrillic text reaches the Unicode form converted.
    Fill(1, {Cp1251("Ж")}, {});
    CopyGridToClipboard(*grid, true);
    // The Unicode form is read through the Windows clipboard itself. The memory belongs to the
    // clipboard, so it is unlocked after reading but not freed.
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE unicode = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(unicode, nullptr);
    const auto* wide = static_cast<const WCHAR*>(GlobalLock(unicode));
    EXPECT_EQ(wide[0], 0x0416);
    GlobalUnlock(unicode);
    CloseClipboard();
}

TEST_F(GridEditingTest, PastingTakesTheClipboardIntoTheCurrentCellWithTheSystemsSeparator)
{
    win32ui::SetRegionalSetting("sDecimal", ",");
    Fill(2, {}, {"A|"});
    grid->FocusCell(1, 1);
    // The text is 303 characters long and the cell keeps 254 of them. With true the point also
    // becomes the system's comma; with false, below, "2.5" goes in as it is although the separator
    // is still the comma.
    Clipboard()->SetAsText("1.5" + std::string(300, '0'));
    PasteNumberFromClipboard(*grid, true);
    EXPECT_EQ(grid->Cells(1, 1).substr(0, 3), "1,5");
    EXPECT_EQ(grid->Cells(1, 1).size(), 254u);
    Clipboard()->SetAsText("2.5");
    PasteNumberFromClipboard(*grid, false);
    EXPECT_EQ(grid->Cells(1, 1), "2.5");
}

TEST_F(GridEditingTest, RepeatsInAColumnInPairsAndAcrossColumns)
{
    Fill(2, {}, {"A|x", "|y", "B|A", "|z"});
    // Empty cells count as repeats: rows 2 and 4 are both empty, and the later one is answered.
    EXPECT_EQ(FindDuplicateInGridColumn(*grid, 0), 4);
    EXPECT_EQ(FindDuplicateInGridColumn(*grid, 1), -1);
    EXPECT_EQ(FindInGridColumn(*grid, 1, "A"), 3);
    EXPECT_EQ(FindInGridColumn(*grid, 1, "a"), -1);
    int col = 0;
    // "A" stands in row 1 of column 0 and in row 3 of column 1. The answer is the place in the
    // column named first, so swapping the columns gives row 3 and column 1. Without a shared value
    // both the row and the column are -1.
    EXPECT_EQ(FindValueInBothColumns(*grid, 0, 1, col), 1);
    EXPECT_EQ(col, 0);
    EXPECT_EQ(FindValueInBothColumns(*grid, 1, 0, col), 3);
    EXPECT_EQ(col, 1);
    Fill(2, {}, {"A|x", "B|y"});
    EXPECT_EQ(FindValueInBothColumns(*grid, 1, 0, col), -1);
    EXPECT_EQ(col, -1);
    Fill(2, {}, {"A|1", "B|1", "A|1"});
    // The pair search answers the first row of the pair, here 1, where the column search answers
    // the later one.
    EXPECT_EQ(FindDuplicatePairInGrid(*grid, 0, 1), 1);
    // Texts alike in their first 250 characters are not a repeat.
    const std::string common(250, 'q');
    Fill(1, {}, {common + "1", common + "2", common + "1"});
    EXPECT_EQ(FindDuplicateInGridColumn(*grid, 0), 3);
    Fill(1, {}, {common + "1", common + "2"});
    EXPECT_EQ(FindDuplicateInGridColumn(*grid, 0), -1);
}

TEST_F(GridEditingTest, SearchingAColumnIgnoresCaseAndStaysInTheGrid)
{
    Fill(1, {Cp1251("Код")}, {"a1", Cp1251("КОД2"), "b"});
    // The start row itself is not tried: from row 0 the title "Код" is passed over for "КОД2" in
    // row 2, and from row 2 upwards the title is the answer.
    EXPECT_EQ(SearchGridColumn(*grid, 0, Cp1251("код"), 0, 3, false, true), 2);
    EXPECT_EQ(SearchGridColumn(*grid, 0, Cp1251("код"), 2, 0, false, false), 0);
    // With the sixth argument true, a cell that holds the text within a longer one in another case
    // is no longer a match.
    EXPECT_EQ(SearchGridColumn(*grid, 0, Cp1251("код"), 0, 3, true, true), -1);
    EXPECT_EQ(SearchGridColumn(*grid, 5, "a", 0, 3, false, true), -1);
    EXPECT_EQ(SearchGridColumn(*grid, 0, "a", 3, 3, false, true), -1);
}

TEST_F(GridEditingTest, EscOnANewBlankRowRemovesItAndOnAKeyedRowLeavesTheCellToTheGrid)
{
    Fill(2, {"Code", "Value"}, {"A|5", "|"});
    std::vector<int> removed;
    OpenEditor(1, 2);
    char key = 27;
    // Row 2 has no key, so Esc takes the whole row away, hands its number to the callback once and
    // clears the key, leaving nothing for the grid to undo.
    GridKeyPressCommon(*grid, key, [&](TStringGrid&, int row) { removed.push_back(row); });
    EXPECT_EQ(key, '\0');
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(removed, std::vector<int>{2});
    // The grid gives the cell back what it held: the helper takes nothing
    // from it and leaves the key.
    for (const auto helper : {+[](TStringGrid&g, char&k) { GridKeyPressCommon(g, k, {}); },
                              +[](TStringGrid&g, char&k) { ValueGridKeyPress(g, k); }})
    {
        OpenEditor(1, 1);
        // The text reaches the cell at once, so the point is expected in the cell as well;
        // bringing back the old "5" is left to the grid, which gets the key unchanged.
        grid->InplaceEditor()->SetText(".");
        key = 27;
        helper(*grid, key);
        EXPECT_EQ(key, 27);
        EXPECT_EQ(grid->Cells(1, 1), ".");
        EXPECT_TRUE(grid->EditorMode());
    }
}

TEST_F(GridEditingTest, EnterClosesTheEditorAndMovesDownButNotPastTheLastRow)
{
    Fill(2, {}, {"A|1", "B|2"});
    OpenEditor(1, 1);
    char key = 13;
    // From column 1 of row 1 the common helper goes to the first column of the next row.
    GridKeyPressCommon(*grid, key, {});
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 0);
    // Row 2 is the last one, so the selection stays where it is, column included.
    OpenEditor(1, 2);
    key = 13;
    ValueGridKeyPress(*grid, key);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 1);
}

TEST_F(GridEditingTest, ShapedGridsMoveAlongTheRowAndFilterTheirColumns)
{
    Fill(10, {}, {"SBER|1|2|3|4|5|6|RUB|a|b", "GAZP|||||||||"});
    struct Move
    {
        int col;
        int toCol;
        int toRow;
    };
    // Enter steps to the right up to column 6 and from there to column 0 of the next row. Column 8
    // lies beyond that and goes to the next row too.
    for (const Move& m : {Move{0, 1, 1}, Move{5, 6, 1}, Move{6, 0, 2}, Move{8, 0, 2}})
    {
        OpenEditor(m.col, 1);
        char key = 13;
        SecurityDiscountsGridKeyPress(*grid, key);
        EXPECT_EQ(grid->Col(), m.toCol) << m.col;
        EXPECT_EQ(grid->Row(), m.toRow) << m.col;
    }
    // This shape wraps one column earlier: column 5 already leads to the next row.
    OpenEditor(5, 1);
    char key = 13;
    SecurityGridKeyPress(*grid, key);
    EXPECT_EQ(grid->Col(), 0);
    EXPECT_EQ(grid->Row(), 2);

    // A number column takes digits and one separator, a code column at
    // most 12 characters; a refused key beeps.
    win32ui::SetRegionalSetting("sDecimal", ".");
    grid->SetCells(1, 2, "1.5");
    OpenEditor(1, 2);
    key = 'x';
    SecurityGridKeyPress(*grid, key);
    EXPECT_EQ(key, '\0');
    key = '7';
    SecurityGridKeyPress(*grid, key);
    EXPECT_EQ(key, '7');
    grid->SetEditorMode(false);
    // The code is 12 characters long, so 'M' would be the thirteenth and is refused, while
    // Backspace must pass in a full cell.
    grid->SetCells(0, 2, "ABCDEFGHIJKL");
    OpenEditor(0, 2);
    key = 'M';
    SecurityGridKeyPress(*grid, key);
    EXPECT_EQ(key, '\0');
    key = 8;
    SecurityGridKeyPress(*grid, key);
    EXPECT_EQ(key, 8);
    // One beep for 'x' in the number column and one for 'M' in the full code.
    EXPECT_EQ(win32ui::BeepLog().size(), 2u);
    // The class and type columns of the commission grid take no keys.
    OpenEditor(1, 1);
    key = 'a';
    ClassCommissionGridKeyPress(*grid, key);
    EXPECT_EQ(key, '\0');
}

TEST_F(GridEditingTest, EachShapeFiltersItsOwnColumns)
{
    using Helper = void (*)(TStringGrid&, char&, const TGridRowCallback&);
    struct Case
    {
        const char* name;
        Helper helper;
        int col;
        char typed;
        char kept;
    };
    // A kept value of '\0' means refused. Some columns change the key instead: letters are raised
    // to capitals, and a point in the list column becomes a comma.
    const Case cases[] = {
        {"code list, code", &CodeListGridKeyPress, 0, 'a', 'A'},
        {"code list, code", &CodeListGridKeyPress, 0, '-', '\0'},
        {"code list, list", &CodeListGridKeyPress, 1, '.', ','},
        {"code list, list", &CodeListGridKeyPress, 1, 'b', 'B'},
        {"value, key", &ValueGridKeyPress, 0, '-', '-'},
        {"value, number", &ValueGridKeyPress, 1, '-', '\0'},
        {"integers, code", &IntegerColumnsGridKeyPress, 0, 'x', 'x'},
        {"integers, count", &IntegerColumnsGridKeyPress, 3, '-', '\0'},
        {"integers, count", &IntegerColumnsGridKeyPress, 3, '5', '5'},
        {"pre-trade, tag", &PreTradeGridKeyPress, 1, 'x', 'x'},
        {"pre-trade, amount", &PreTradeGridKeyPress, 2, 'x', '\0'},
        {"commission, amount", &ClassCommissionGridKeyPress, 3, '7', '7'},
        {"discounts, currency", &SecurityDiscountsGridKeyPress, 7, 'r', 'R'},
        {"discounts, flag", &SecurityDiscountsGridKeyPress, 8, '?', '?'},
    };
    win32ui::SetRegionalSetting("sDecimal", ".");
    Fill(10, {}, {"A|||||||||"});
    std::size_t refused = 0;
    for (const Case& c : cases)
    {
        grid->FocusCell(c.col, 1);
        char key = c.typed;
        c.helper(*grid, key, {});
        EXPECT_EQ(key, c.kept) << c.name << " " << c.typed;
        // Four keys of the table are refused and each must beep once; a key that is changed or let
        // through must not beep.
        refused += c.kept == '\0' ? 1 : 0;
    }
    EXPECT_EQ(win32ui::BeepLog().size(), refused);
    // The title row is no data row: nothing is filtered there.
    Fill(2, {}, {});
    char key = 'x';
    ValueGridKeyPress(*grid, key);
    EXPECT_EQ(key, 'x');
}

TEST_F(GridEditingTest, ACodeGridDropsWhatIsNoLetterOrDigitAndEscOnABlankCodeClicksDelete)
{
    Fill(1, {"Code"}, {"A", ""});
    auto* button = new TButton(form.get());
    button->SetParent(form.get());
    int clicks = 0;
    struct Counter : TObject
    {
        int* clicks;
        void Clicked(TObject*) { ++*clicks; }
    } counter;
    counter.clicks = &clicks;
    button->OnClick = TNotifyEvent(&counter, &Counter::Clicked);
    // Letters keep their case here, unlike in the code list, and Backspace passes although it is
    // neither letter nor digit.
    for (const auto& [typed, kept] : {std::pair{'-', '\0'}, std::pair{',', '\0'}, std::pair{'a', 'a'},
                                      std::pair{'7', '7'}, std::pair{char(8), char(8)}})
    {
        char key = typed;
        CodeGridKeyPress(*grid, button, key);
        EXPECT_EQ(key, kept) << typed;
    }
    // Row 2 holds a blank code. The helper does not delete the row itself but clicks the button it
    // was given, so the button's handler decides what happens.
    OpenEditor(0, 2);
    char key = 27;
    CodeGridKeyPress(*grid, button, key);
    EXPECT_EQ(clicks, 1);
    // Enter moves down also with the editor closed.
    grid->SetEditorMode(false);
    grid->FocusCell(0, 1);
    key = 13;
    CodeGridKeyPress(*grid, button, key);
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(GridEditingTest, EditingFollowsTheDataRowsAndTheFocusedCellOpensItsEditor)
{
    Fill(2, {}, {});
    UpdateGridEditOption(*grid);
    EXPECT_EQ(grid->Options() & goEditing, 0u);
    Fill(2, {}, {"A|1", "B|2"});
    SetGridEditable(*grid, true);
    EXPECT_EQ(grid->Options() & goEditing, 0u);
    UpdateGridEditOption(*grid);
    EXPECT_NE(grid->Options() & goEditing, 0u);
    // A row of -1 stands for the last row, here 2.
    FocusGridCell(*grid, 1, -1);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_TRUE(grid->EditorMode());
    // Leaving needs both the flag and a data row: false refuses it for row 1, and row 0 is refused
    // even with true.
    EXPECT_TRUE(CanLeaveGridRow(*grid, true, 1));
    EXPECT_TRUE(CanLeaveGridRow(*grid, true, 2));
    EXPECT_FALSE(CanLeaveGridRow(*grid, false, 1));
    EXPECT_FALSE(CanLeaveGridRow(*grid, true, 0));
}

TEST_F(GridEditingTest, DeletingTheSelectedRowAsksFirst)
{
    Fill(1, {}, {"A", "B"});
    grid->FocusCell(0, 1);
    // The question is answered with no, so the title and both rows remain; an empty callback and a
    // null control are accepted.
    DeleteSelectedGridRow(*grid, nullptr, [](TStringGrid&) { return false; }, {});
    EXPECT_EQ(grid->RowCount(), 3);
    int before = 0;
    DeleteSelectedGridRow(
        *grid, nullptr, [](TStringGrid&) { return true; }, [&](TStringGrid&, int row) { before = row; });
    EXPECT_EQ(before, 1);
    EXPECT_EQ(Column(0), "B");
}

TEST_F(GridEditingTest, ColumnWidthsFitTheWidestTextAndAColumnBeyondTheLastChangesNothing)
{
    Fill(2, {"ab", "x"}, {"abcdefghij|y"});
    // Two odd widths show which columns a call touches. Column 2 does not exist and changes
    // neither, 0 fits the first alone, and -1 reaches the second as well.
    grid->SetColWidths(0, 33);
    grid->SetColWidths(1, 44);
    FitGridColumnWidths(*grid, 2);
    EXPECT_EQ(grid->ColWidths(0), 33);
    FitGridColumnWidths(*grid, 0);
    EXPECT_EQ(grid->ColWidths(0), grid->Canvas().TextWidth("abcdefghij") + 5);
    EXPECT_EQ(grid->ColWidths(1), 44);
    FitGridColumnWidths(*grid, -1);
    EXPECT_EQ(grid->ColWidths(1), grid->Canvas().TextWidth("x") + 5);
}

TEST_F(GridEditingTest, AComboOverACellTakesItsPlaceAndArrowsLeaveIt)
{
    Fill(3, {}, {"A|B|C", "D|E|F"});
    auto* combo = new TComboBox(form.get());
    combo->SetParent(form.get());
    combo->Items().Add("OPEN");
    combo->Items().Add("CLOSE");
    combo->Hide();
    // With 1 as the cell's object the combo opens on item 0, "OPEN".
    grid->SetObjects(1, 1, reinterpret_cast<TObject*>(1));
    ShowOpenCloseComboAtGridCell(*grid, *combo, 1, 1);
    const TRect cell = grid->CellRect(1, 1);
    // The cell's rectangle is counted from the grid's corner while the combo lies on the form, so
    // the grid's own position is added.
    EXPECT_EQ(combo->Left(), grid->Left() + cell.Left + 1);
    EXPECT_EQ(combo->Width(), cell.Width() + 1);
    EXPECT_TRUE(combo->Visible());
    EXPECT_EQ(combo->ItemIndex(), 0);
    grid->FocusCell(1, 1);
    WORD key = VK_DOWN;
    GridComboKeyDown(*grid, *combo, key);
    // The key is cleared so that the combo does not also move its own selection; it hides, and the
    // grid goes down a row.
    EXPECT_EQ(key, 0);
    EXPECT_FALSE(combo->Visible());
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(GridEditingTest, AFormFitsItsVisibleControlsAndLabelsTheirCaptions)
{
    TForm dialog(nullptr);
    auto* label = new TLabel(&dialog);
    label->SetParent(&dialog);
    label->SetBounds(200, 150, 1, 1);
    label->SetCaption("abcd");
    auto* hidden = new TEdit(&dialog);
    hidden->SetParent(&dialog);
    // Were it counted, this hidden edit would stretch the form to 10 + 500 + 5 = 515; the expected
    // size comes from the label alone.
    hidden->SetBounds(10, 10, 500, 500);
    hidden->Hide();
    FitFormToControls(dialog, 5, false);
    EXPECT_EQ(label->Width(), dialog.Canvas().TextWidth("abcd"));
    EXPECT_EQ(label->Height(), dialog.Canvas().TextHeight("abcd"));
    EXPECT_EQ(dialog.ClientWidth(), 200 + label->Width() + 5);
    EXPECT_EQ(dialog.ClientHeight(), 150 + label->Height() + 5);
}

TEST_F(GridEditingTest, StretchingScalesTheColumnsToTheGridsWidth)
{
    Fill(2, {}, {});
    // The widths stand 1 to 3, so after stretching they take a quarter and three quarters of the
    // client width less 3 pixels, each rounded by itself.
    grid->SetColWidths(0, 100);
    grid->SetColWidths(1, 300);
    StretchGridColumns(*grid);
    const int width = grid->ClientWidth() - 3;
    EXPECT_EQ(grid->ColWidths(0), static_cast<int>(Round(width / 4.0)));
    EXPECT_EQ(grid->ColWidths(1), static_cast<int>(Round(width * 3 / 4.0)));
}

} // namespace
} // namespace scrivel::testing
