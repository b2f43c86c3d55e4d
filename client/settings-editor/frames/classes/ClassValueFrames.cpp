/*
 * Edits a table of classes with a value and, in some members, a currency, entirely inside the
 * grid: Fill copies the records into rows and nothing here writes back to them. What the members
 * do differently (columns, Enter path, add routine, fill routine, delete question) is read from
 * their rows of ClassValueColumns.def. Fill must run before keys are typed or rows added, as it
 * sets the number kind and the title these use. Leaving a row checks the columns and then sorts
 * the rows, so a row's position is not stable across a move.
 */
#include "frames/classes/ClassValueFrames.h"

#include <map>
#include <stdexcept>
#include <string>

#include "dialogs/Dialogs.h"
#include "text/TextUtils.h"
#include "resources/Texts.h"
#include "grids/FilteredKey.h"
#include "grids/GridEditing.h"
#include "text/KeyChars.h"
#include "frames/RowAdders.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// While the editor is open its text is the one being typed, so the key filters must judge that and
// not the cell.
AnsiString CurrentText(const TStringGrid& grid)
{
    if (grid.EditorMode() && grid.InplaceEditor() != nullptr)
        return grid.InplaceEditor()->Text();
    return grid.Cells(grid.Col(), grid.Row());
}

// With no editor open the key is judged as if typed at the end of the cell's text: a cell with
// "125" gives 3.
int Caret(const TStringGrid& grid)
{
    if (grid.EditorMode() && grid.InplaceEditor() != nullptr)
        return grid.InplaceEditor()->SelStart();
    return static_cast<int>(grid.Cells(grid.Col(), grid.Row()).size());
}

} // namespace

// Keeps the list's order and copies the fields, so later grid edits do not reach the records.
std::vector<TClassOrInstrumentRow> ClassValueRows(const TOwnedList<TClassValueLine>& list)
{
    std::vector<TClassOrInstrumentRow> rows;
    rows.reserve(list.size());
    for (const auto& line : list)
        rows.push_back({line->classes.str(), line->value, line->code.str()});
    return rows;
}

// ------------------------------------------------------------ the rows

std::vector<TTableColumn> ClassValueColumns(const char* spec)
{
    using enum TClassValueField;
    // The names a column spec may use, mapped to the field numbers kept in the parsed columns.
    static const std::map<std::string, int> fields = {
        {"class", int(Class)},
        {"value", int(Value)},
        {"currency", int(Currency)},
    };
    return ParseColumns(spec, fields);
}

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. A class name without a row throws std::out_of_range.
const TClassValueMember& ClassValueMember(const char* className)
{
    using TMember = TClassValueMember;
    static const std::map<std::string, TClassValueMember> members = {
#define CLASS_VALUE_MEMBER(cls, deleteQuestion, enter, adder, fill, columns)                                           \
    {#cls,                                                                                                             \
     {TextId::deleteQuestion, TMember::TEnter::enter, TMember::TAdder::adder, TMember::TFill::fill,                    \
      ClassValueColumns(columns)}},
#include "frames/classes/ClassValueColumns.def"
    };
    return members.at(className);
}

// ------------------------------------------------------------ the family

// The grid and buttons of the family with their handlers, every member's.
VCL_PUBLISH_BEGIN(TClassValueFrame)
VCL_FIELD(strClasses)
VCL_FIELD(bBtnClassCodeAdd)
VCL_FIELD(bBtnClassCodeDel)
VCL_HANDLER_LIST
VCL_HANDLER(strClassesEnter)
VCL_HANDLER(strClassesKeyDown)
VCL_HANDLER(strClassesKeyPress)
VCL_HANDLER(strClassesSelectCell)
VCL_HANDLER(bBtnClassCodeAddClick)
VCL_HANDLER(bBtnClassCodeDelClick)
VCL_HANDLER(bBtnClassCodeAddEnter)
VCL_PUBLISH_END()

TClassValueFrame::TClassValueFrame(TComponent* owner, const TClassValueMember& member)
    : TGridFrame(owner), member_(member)
{
    // Checked before the layout is called, as a null function pointer cannot be.
    if (member_.layout == nullptr)
        throw std::invalid_argument("a class-and-value row without its layout");
    LoadFrame(member_.layout(), Published());
    Bind();
}

void TClassValueFrame::Bind()
{
    BindControls(strClasses, bBtnClassCodeAdd, bBtnClassCodeDel);
    // Delete stays in an open editor while the row's class is set.
    SetKeyRules({TInsertKey::Always, TDeleteKey::UnlessEditorHoldsText, 0, ""});
}

void TClassValueFrame::strClassesEnter(TObject*)
{
    EnterGrid();
}

void TClassValueFrame::bBtnClassCodeAddEnter(TObject*)
{
    EnterGrid();
}

void TClassValueFrame::strClassesKeyDown(TObject*, WORD& key, TShiftState shift)
{
    GridKeyDown(key, shift);
}

void TClassValueFrame::Fill(const TOwnedList<TClassValueLine>* list, int type, const AnsiString& title)
{
    const bool values = member_.fill == TClassValueMember::TFill::Value;
    // What type means depends on the fill routine. Type 2 gives whole numbers and sets
    // EmptyNegative with the Value fill, but with the currency fill it leaves both off; type 1
    // gives whole numbers in both.
    IntegerValues = values ? type == 1 || type == 2 : type == 1;
    SortByText = true;
    EmptyNegative = values && type == 2;
    ValueTitle = title;
    // A missing list and an empty one both give no rows, but the fill routines can tell them
    // apart: they get null for the first and a pointer to an empty vector for the second.
    const std::vector<TClassOrInstrumentRow> rows = list ? ClassValueRows(*list) : std::vector<TClassOrInstrumentRow>();
    TClassGridFrame frame{strClasses, ""};
    WhileSelecting(
        [&]
        {
            if (values)
                FillClassValueFrame(frame, list ? &rows : nullptr, type, title);
            else
                FillClassValueCurrFrame(frame, list ? &rows : nullptr, type, Text(TextId::TitleClass));
        });
}

char TClassValueFrame::FilterValueKey(char key) const
{
    if (IntegerValues)
        return FilterIntegerKeyNoMinus(key, Caret(*strClasses), false);
    return FilterFloatKeyGrid(key, CurrentText(*strClasses));
}

// A column marked FrameNumberKey has no filter of its own, because whether its numbers are whole
// is known only from the last Fill. A column outside the member's table lets the key through
// unchanged.
char TClassValueFrame::FilterKey(char key)
{
    const TTableColumn* column = ColumnAt(member_.columns, strClasses->Col());
    if (column == nullptr)
        return key;
    if (column->filter == FrameNumberKey)
        return FilterValueKey(key);
    return FilterColumnKey(*column, key, CurrentText(*strClasses), Caret(*strClasses));
}

void TClassValueFrame::MoveOnEnter()
{
    TStringGrid& grid = *strClasses;
    const int last = grid.RowCount() - 1;
    // On the last row next is that same row, so Enter never leaves the grid or adds a row.
    const int next = grid.Row() < last ? grid.Row() + 1 : grid.Row();
    // Goes through the columns and then to the first unfixed cell of the next row. With three
    // columns, one of them fixed, Enter in column 1 goes to column 2, and from there to column 1
    // of the row below.
    if (member_.enter == TClassValueMember::TEnter::Across)
    {
        if (grid.Col() < static_cast<int>(member_.columns.size()) - 1)
            SelectGridCell(grid, grid.Col() + 1, grid.Row());
        else
            SelectGridCell(grid, grid.FixedCols(), next);
        return;
    }
    // With the class column fixed, Enter goes straight down column 1. Otherwise it alternates:
    // from class to value, then to the class of the next row.
    if (grid.FixedCols() > 0)
        SelectGridCell(grid, 1, next);
    else if (grid.Col() == 1)
        SelectGridCell(grid, 0, next);
    else
        SelectGridCell(grid, 1, grid.Row());
}

void TClassValueFrame::strClassesKeyPress(TObject*, char& key)
{
    TStringGrid& grid = *strClasses;
    if (SwallowedByKeyDown(key) || key == '\t')
        return;
    if (grid.Row() < 1)
        return;
    if (key == kEnter)
    {
        // Without an open editor Enter is left to the grid.
        if (!grid.EditorMode())
            return;
        // The key is consumed and the editor closed before the move. The move is not wrapped in
        // WhileSelecting, so a select event it raises still checks the columns and sorts the rows.
        key = '\0';
        grid.SetEditorMode(false);
        MoveOnEnter();
        return;
    }
    if (key == kEscape)
    {
        // On a row with its class Esc is the grid's: the cell gets back what
        // it held when the editor opened.
        if (grid.EditorMode() && Trim(grid.Cells(0, grid.Row())).empty())
        {
            key = '\0';
            grid.SetEditorMode(false);
            WhileSelecting([&] { DeleteGridRow(grid, grid.Row()); });
        }
        return;
    }
    // A value cell takes only what reads as its number, typed into the
    // open editor or opening it.
    TakeFilteredKey(key, FilterKey(key));
}

bool TClassValueFrame::CheckColumns()
{
    return CheckTableColumns(*strClasses, member_.columns);
}

void TClassValueFrame::strClassesSelectCell(TObject*, int col, int row, bool& canSelect)
{
    if (!canSelect || Selecting)
        return;
    TStringGrid& grid = *strClasses;
    // A failed check refuses the move, so the user stays on the row until its cells are accepted.
    if (!PassesSelecting([&] { return CheckColumns(); }))
    {
        canSelect = false;
        return;
    }
    if (row < 1)
        return;
    // The event comes before the move, so grid.Row() and grid.Col() are still the cell being left.
    // Moves within a row do not sort, except out of column 1 of the last row: with four rows,
    // going from column 1 to 0 on row 3 sorts, from 0 to 1 does not.
    if (row == grid.Row() && !(row == grid.RowCount() - 1 && grid.Col() == 1))
        return;
    // The rows stand sorted once the selection leaves one; the target cell
    // follows its row to where the sort put it.
    const int moved = SortByText ? SortGridRowsByText(grid, row) : SortGridRowsByNumber(grid, row);
    // The grid would go to the old row number, which now holds another row. If the target was row
    // 5 and the sort put it at 4, the grid's own move is refused and row 4 is selected in its
    // place, without a second check or sort.
    if (moved != row)
    {
        canSelect = false;
        WhileSelecting([&] { SelectGridCell(grid, col, moved); });
    }
}

// The value column's title comes from the last Fill; the adder with a currency does not need it.
bool TClassValueFrame::AddRow()
{
    if (member_.adder == TClassValueMember::TAdder::ClassVolumeCurrency)
        return AddClassVolumeCurrencyRow(*strClasses, false);
    return AddClassValueRow(*strClasses, ValueTitle, false);
}

void TClassValueFrame::bBtnClassCodeAddClick(TObject*)
{
    AddUnlessReadOnly([&] { AddRow(); });
}

void TClassValueFrame::bBtnClassCodeDelClick(TObject*)
{
    if (!DeleteRowAsked(Text(member_.deleteQuestion)))
        return;
    TStringGrid& grid = *strClasses;
    // Only the title row is left: it becomes the placeholder, and the other column titles are
    // cleared.
    if (grid.RowCount() <= 1)
    {
        grid.SetCells(0, 0, Text(TextId::NoClasses));
        for (int col = 1; col < grid.ColCount(); ++col)
            grid.SetCells(col, 0, "");
        return;
    }
    grid.SetFixedRows(1);
    // Fixing the class column keeps it from being edited and makes MoveOnEnter use its
    // fixed-column path. It needs a second column, since a grid must keep one that is not fixed.
    if (grid.ColCount() > 1)
        grid.SetFixedCols(1);
}

// ------------------------------------------------------------ the members

#define FRAME_CLASS TfrmTableClassAndValue
#define FRAME_ROWS "frames/classes/TableClassAndValue.def"
#define FRAME_OWN_TABLE
#include "frames/FrameOutline.h"

#define FRAME_CLASS TfrmTableClassValueAndCurr
#define FRAME_ROWS "frames/classes/TableClassValueAndCurr.def"
#define FRAME_OWN_TABLE
#include "frames/FrameOutline.h"

// Reads the same rows as ClassValueMember a second time, now for one constructor each. The class
// name passed as text is spelled exactly like the key in that table, so a new member needs its row
// there.
#define CLASS_VALUE_MEMBER(cls, ...)                                                                                   \
    cls::cls(TComponent* owner) : TClassValueFrame(owner, this, #cls)                                                  \
    {                                                                                                                  \
    }
#include "frames/classes/ClassValueColumns.def"

} // namespace scrivel
