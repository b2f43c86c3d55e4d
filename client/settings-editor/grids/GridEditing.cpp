/*
 * Inserts, deletes, sorts, searches and edits the rows of string grids whose row 0 is the header.
 * Key presses go through GridKeys, which takes a rule for Enter and a list of column filters;
 * grids/GridKeys.def is expanded for the rules, for the filters and for the handler functions that
 * join the two. Handlers move the selection through SelectGridCell, which ends in the grid's
 * OnClick, so a caller's events may run in the middle of a call. DeleteGridRow takes the fixed row
 * and the editing option from a grid left with its header alone, and FocusGridCell gives them back
 * once there are rows again.
 */
#include "grids/GridEditing.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "grids/FilteredKey.h"
#include "grids/GridUtils.h"
#include "grids/KeyFilters.h"
#include "grids/Messages.h"
#include "host/HostServices.h"
#include "model/CodeValidators.h"
#include "resources/Texts.h"
#include "text/DealerEditorUtils.h"
#include "text/KeyChars.h"
#include "text/TextUtils.h"
#include "vcl/Clipbrd.h"
#include "windows.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// The last row answers itself: in a grid of 5 rows, row 3 gives 4 and row 4 gives 4 again.
int NextRow(const TStringGrid& grid)
{
    return grid.Row() < grid.RowCount() - 1 ? grid.Row() + 1 : grid.Row();
}

// The object slot holds a small number cast to a pointer, not an address to follow; an empty slot
// reads as 0.
int ObjectIndex(const TStringGrid& grid, int col, int row)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(grid.Objects(col, row)));
}

// The object goes with the text, since it may carry the index that belongs to it (see
// ObjectIndex).
void CopyRow(TStringGrid& grid, int from, int to)
{
    for (int c = 0; c < grid.ColCount(); ++c)
    {
        grid.SetCells(c, to, grid.Cells(c, from));
        grid.SetObjects(c, to, grid.Objects(c, from));
    }
}

void ClearRow(TStringGrid& grid, int row)
{
    for (int c = 0; c < grid.ColCount(); ++c)
    {
        grid.SetCells(c, row, "");
        grid.SetObjects(c, row, nullptr);
    }
}

// The cell's text, through the open editor so that its events run.
void SetCurrentCellText(TStringGrid& grid, int col, int row, const AnsiString& text)
{
    if (grid.EditorMode() && grid.InplaceEditor() != nullptr && grid.Col() == col && grid.Row() == row)
        grid.InplaceEditor()->SetText(text);
    else
        grid.SetCells(col, row, text);
}

void SetEditing(TStringGrid& grid, bool on)
{
    grid.SetOptions(on ? grid.Options() | goEditing : grid.Options() & ~static_cast<TGridOptions>(goEditing));
}

// A single limit kind: "T" (Latin or Cyrillic, either case) and a whole
// number of 0 or more.
bool LimitKindNumber(const AnsiString& text, long long& number)
{
    // At most 18 digits follow the letter, so the number below can't overflow a long long and
    // needs no check of its own.
    if (text.size() < 2 || text.size() > 19)
        return false;
    // As a plain char the Cyrillic bytes could be negative and would never equal 0xD2 or 0xF2.
    const auto first = static_cast<unsigned char>(text[0]);
    if (first != 'T' && first != 't' && first != 0xD2 && first != 0xF2)
        return false;
    number = 0;
    for (std::size_t i = 1; i < text.size(); ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            return false;
        // For "T12" the number goes 0, 1, 12. After a false answer it may hold a part of the
        // digits, so it counts only with true.
        number = number * 10 + (text[i] - '0');
    }
    return true;
}

// ------------------------------------------------------- key-press shapes

enum TGridEnter
{
    enNextColumn,
    enSameColumn,
    enFirstColumn,
};

enum TGridKeyFilter
{
    // Refuses each key typed into its columns; it does not let them through.
    gfNone,
    gfClientCode12,
    gfUpperCode12,
    gfCodeList,
    gfFloat,
    gfCode12,
    gfUnsignedInteger,
};

// nextRowFrom counts for enNextColumn alone. With 2, Enter goes from column 0 to 1 and from 1 to
// 2, and from column 2 on to column 0 of the next row.
struct TGridKeysRule
{
    TGridEnter enter;
    int nextRowFrom;
};

// Both column bounds are inclusive.
struct TGridKeyFilterRow
{
    int fromCol;
    int toCol;
    TGridKeyFilter filter;
};

// While the editor is open its text is the one being typed, and the cell may lag behind it, so the
// length and number checks need the editor's.
AnsiString EditedText(const TStringGrid& grid)
{
    if (grid.EditorMode() && grid.InplaceEditor() != nullptr)
        return grid.InplaceEditor()->Text();
    return grid.Cells(grid.Col(), grid.Row());
}

char ApplyGridFilter(TGridKeyFilter filter, const TStringGrid& grid, char key)
{
    const AnsiString text = EditedText(grid);
    switch (filter)
    {
    case gfNone:
        return '\0';
    case gfClientCode12:
        key = FilterClientCodeKey(key, ClientCodeDelimiter());
        // The limit of 12 stops characters above the space only, so Backspace still works in a
        // full cell. The cast makes bytes from 0x80 up count as characters instead of negative
        // values.
        return static_cast<unsigned char>(key) > ' ' && text.size() >= 12 ? '\0' : key;
    case gfUpperCode12:
        key = FilterUpperCodeKey(key, true);
        return static_cast<unsigned char>(key) > ' ' && text.size() >= 12 ? '\0' : key;
    case gfCodeList:
        return FilterCodeListKey(key, true);
    case gfFloat:
        return CheckFloatKey(key, text);
    case gfCode12:
        return FilterCode12Key(key, text);
    case gfUnsignedInteger:
    {
        // Without an open editor there is no caret, and the key is judged as the first character.
        const int caret = grid.EditorMode() && grid.InplaceEditor() != nullptr ? grid.InplaceEditor()->SelStart() : 0;
        return FilterIntegerKeyNoMinus(key, caret, false);
    }
    }
    return key;
}

// Enter and Esc of an open editor, then the column's filter on a data row.
void GridKeys(const TGridKeysRule& rule, const std::vector<TGridKeyFilterRow>& filters, TStringGrid& grid, char& key,
              const TGridRowCallback& beforeDelete)
{
    // Read before the editor is closed, so that the move after Enter starts from the cell that was
    // edited.
    const int row = grid.Row();
    const int col = grid.Col();
    if (grid.EditorMode())
    {
        if (key == kEnter)
        {
            key = '\0';
            grid.SetEditorMode(false);
            switch (rule.enter)
            {
            case enNextColumn:
                // A column past the grid's last one is no danger here, since SelectGridCell clamps
                // it.
                if (col < rule.nextRowFrom)
                    SelectGridCell(grid, col + 1, row);
                else
                    SelectGridCell(grid, 0, NextRow(grid));
                break;
            case enSameColumn:
                SelectGridCell(grid, col, NextRow(grid));
                break;
            case enFirstColumn:
                SelectGridCell(grid, 0, NextRow(grid));
                break;
            }
            return;
        }
        // Esc on a row with its key is the grid's: the cell gets back what
        // it held when the editor opened.
        if (key == kEscape && row >= 1 && Trim(grid.Cells(0, row)).empty())
        {
            // A row whose key cell is still blank is taken away whole instead of being left
            // without a key.
            key = '\0';
            grid.SetEditorMode(false);
            // The callback runs while the row still stands in the grid, so it can read the cells
            // and the row number it is given.
            if (beforeDelete)
                beforeDelete(grid, row);
            DeleteGridRow(grid, row);
            return;
        }
    }
    // Enter with no editor open, and Esc on a row that has its key, pass to the grid unchanged;
    // the header row is not filtered.
    if (key == '\0' || key == kEnter || key == kEscape || row < 1)
        return;
    for (const TGridKeyFilterRow& f : filters)
    {
        if (col < f.fromCol || col > f.toCol)
            continue;
        key = ApplyGridFilter(f.filter, grid, key);
        if (key == '\0')
            MessageBeep(MB_OK);
        // The first range that holds the column decides, and later ones are not tried. A column in
        // no range takes any key.
        return;
    }
}

// One constant k<name> for each rule row; the handler of the same name, generated further down,
// picks it up.
#define SCRIVEL_GRID_KEYS(name, enter, nextRowFrom) const TGridKeysRule k##name{enter, nextRowFrom};
#include "grids/GridKeys.def"

struct TNamedGridKeyFilter
{
    const char* helper;
    TGridKeyFilterRow row;
};

// The handler's name is stored as text for FiltersOf to match. The rows keep the order of the
// .def, which settles which of two overlapping ranges wins.
const TNamedGridKeyFilter kGridKeyFilters[] = {
#define SCRIVEL_GRID_KEY_FILTER(name, fromCol, toCol, filter) {#name, {fromCol, toCol, filter}},
#include "grids/GridKeys.def"
};

std::vector<TGridKeyFilterRow> FiltersOf(const char* helper)
{
    std::vector<TGridKeyFilterRow> rows;
    for (const TNamedGridKeyFilter& f : kGridKeyFilters)
        if (AnsiString(f.helper) == helper)
            rows.push_back(f.row);
    return rows;
}

// The 0 is a filler: enFirstColumn never reads nextRowFrom.
const TGridKeysRule kCommonKeys{enFirstColumn, 0};

} // namespace

void TakeFilteredKey(char& key, char filtered)
{
    // A key that was NUL already has been dealt with elsewhere and makes no sound.
    if (filtered == '\0' && key != '\0')
        MessageBeep(MB_OK);
    key = filtered;
}

// ---------------------------------------------------------- cell selection

void SelectGridCell(TStringGrid& grid, int col, int row)
{
    if (grid.ColCount() <= 0 || grid.RowCount() <= 0)
        return;
    // Callers rely on this clamping: they may pass a row or column one past an edge, and the
    // selection stays at the edge and out of the fixed rows.
    row = std::max(std::min(row, grid.RowCount() - 1), grid.FixedRows());
    col = std::max(std::min(col, grid.ColCount() - 1), 0);
    // Scrolls no further than needed. With top row 1 and 5 visible rows, row 8 lies below row 5,
    // so the top becomes 8 - 5 + 1 = 4 and row 8 is the last one shown.
    const int visible = std::max(grid.VisibleRowCount(), 1);
    if (row < grid.TopRow())
        grid.SetTopRow(row);
    else if (row > grid.TopRow() + visible - 1)
        grid.SetTopRow(row - visible + 1);
    // Moving the focus may run handlers that destroy the grid, so the token is asked before the
    // grid is used again. OnClick is called by hand, and only when the cell was taken.
    auto alive = grid.AliveToken();
    if (grid.FocusCell(col, row) && *alive)
        grid.OnClick(&grid);
}

int CompareGridKeys(const AnsiString& a, const AnsiString& b, int mode)
{
    long long na = 0;
    long long nb = 0;
    // Mode 1 puts "T2" before "T10", which a text comparison would turn round. It needs both keys
    // to be limit kinds; else they compare as text. "T1" and "T01" are equal here.
    if (mode == 1 && LimitKindNumber(a, na) && LimitKindNumber(b, nb))
        return na < nb ? -1 : na > nb ? 1 : 0;
    return AnsiCompareStr(a, b);
}

int InsertGridRowSorted(TStringGrid& grid, const AnsiString& key, int mode)
{
    // An unknown mode sorts as plain text.
    if (mode < 0 || mode > 2)
        mode = 0;
    // With no greater key below the header the new row goes to the end. Only a greater key stops
    // the search, so a new key lands after the rows equal to it.
    int at = grid.RowCount();
    for (int r = 1; r < grid.RowCount(); ++r)
    {
        // In mode 2 the rows are compared as "first_second", so key has to come in that form too;
        // it is written whole into column 0 below.
        const AnsiString rowKey = mode == 2 ? grid.Cells(0, r) + "_" + grid.Cells(1, r) : grid.Cells(0, r);
        if (CompareGridKeys(rowKey, key, mode) > 0)
        {
            at = r;
            break;
        }
    }
    const int fixed = grid.FixedRows();
    // Fixed rows must stay fewer than the rows. A grid with 1 row that is fixed drops to 0 here,
    // grows to 2 rows, and gets its fixed row back at the end.
    if (fixed >= grid.RowCount())
        grid.SetFixedRows(grid.RowCount() - 1);
    const int last = grid.RowCount() - 1;
    grid.SetRowCount(grid.RowCount() + 1);
    // From the bottom up, so that no row is overwritten before it is copied. With at 2 and last 4
    // the copies are 4 to 5, 3 to 4, 2 to 3; at the end of the grid nothing is copied.
    for (int r = last; r >= at; --r)
        CopyRow(grid, r, r + 1);
    // The row still holds what was just copied down from it.
    ClearRow(grid, at);
    grid.SetCells(0, at, key);
    if (grid.FixedRows() != fixed && fixed < grid.RowCount())
        grid.SetFixedRows(fixed);
    return at;
}

void DeleteGridRow(TStringGrid& grid, int row)
{
    // The header can't be deleted, and a row out of range changes nothing.
    if (row <= 0 || row >= grid.RowCount())
        return;
    // From the top down here, each row taking the content of the next, which is then free to be
    // overwritten.
    for (int r = row; r < grid.RowCount() - 1; ++r)
        CopyRow(grid, r + 1, r);
    const int last = grid.RowCount() - 1;
    // The last row is now a double of the one above it; it is emptied so that its texts and
    // objects don't outlive the row.
    ClearRow(grid, last);
    // The last data row is gone. The editor closes first, and the fixed rows go to 0 before the
    // row count falls to 1, as they must stay below it. Editing goes off so that nobody types into
    // the header.
    if (last <= 1)
    {
        grid.SetEditorMode(false);
        grid.SetFixedRows(0);
        grid.SetFixedCols(0);
        grid.SetRowCount(1);
        SetEditing(grid, false);
        grid.FocusCell(0, 0);
        return;
    }
    grid.SetRowCount(last);
}

// Text and object change places together, so an index kept in the object stays with its row.
void SwapGridRows(TStringGrid& grid, int a, int b)
{
    for (int c = 0; c < grid.ColCount(); ++c)
    {
        const AnsiString text = grid.Cells(c, a);
        TObject* object = grid.Objects(c, a);
        grid.SetCells(c, a, grid.Cells(c, b));
        grid.SetObjects(c, a, grid.Objects(c, b));
        grid.SetCells(c, b, text);
        grid.SetObjects(c, b, object);
    }
}

void SwapSortGridRows(TStringGrid& grid)
{
    // After the pass for i, row i has the smallest key of the rows from i on. Equal keys aren't
    // exchanged with each other, but exchanges with other rows may change their order.
    for (int i = 1; i < grid.RowCount() - 1; ++i)
        for (int j = i + 1; j < grid.RowCount(); ++j)
            if (CompareStr(grid.Cells(0, i), grid.Cells(0, j)) > 0)
                SwapGridRows(grid, i, j);
}

// ------------------------------------------------------------------ sorts

int SortGridRows(TStringGrid& grid, int follow, const TGridRowCompare& compare)
{
    std::vector<TGridRowRecord> records;
    for (int r = 1; r < grid.RowCount(); ++r)
    {
        TGridRowRecord record;
        record.row = r;
        // At least 4 cells, so that CompareRowsByFourCells can read its four in a narrower grid
        // too; the extra ones are empty and compare equal.
        record.cells.resize(static_cast<std::size_t>(std::max(4, grid.ColCount())));
        for (int c = 0; c < grid.ColCount(); ++c)
            record.cells[static_cast<std::size_t>(c)] = grid.Cells(c, r);
        records.push_back(std::move(record));
    }
    // -1 follows the selected row. Only the answer tells where the row went; the selection itself
    // is not moved.
    const int followed = follow == -1 ? grid.Row() : follow;
    // Stable, so rows that compare equal keep their order.
    std::stable_sort(records.begin(), records.end(),
                     [&compare](const TGridRowRecord& a, const TGridRowRecord& b) { return compare(a, b) < 0; });
    // The answer when no data row is followed, as with 0: the last row.
    int result = grid.RowCount() - 1;
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        const int row = static_cast<int>(i) + 1;
        // Only the texts are written back; the cell objects stay at their places, unlike in
        // SwapGridRows. With keys 3, 1, 2 and row 1 followed, the order becomes 1, 2, 3 and the
        // answer is 3.
        for (int c = 0; c < grid.ColCount(); ++c)
            grid.SetCells(c, row, records[i].cells[static_cast<std::size_t>(c)]);
        if (followed >= 1 && records[i].row == followed)
            result = row;
    }
    return result;
}

int CompareRowsByNumber(const TGridRowRecord& a, const TGridRowRecord& b)
{
    auto number = [](const AnsiString& text)
    {
        double value = 0;
        // Text that is no number counts as 1e100, so it sorts after ordinary numbers, and such
        // rows stay in their order among themselves.
        return TryStrToFloat(text, value) ? value : 1e100;
    };
    const double x = number(a.cells[0]);
    const double y = number(b.cells[0]);
    return x < y ? -1 : x > y ? 1 : 0;
}

int CompareRowsByText(const TGridRowRecord& a, const TGridRowRecord& b)
{
    return CompareStr(a.cells[0], b.cells[0]);
}

int CompareRowsByTwoCells(const TGridRowRecord& a, const TGridRowRecord& b)
{
    const int first = CompareStr(a.cells[0], b.cells[0]);
    return first != 0 ? first : CompareStr(a.cells[1], b.cells[1]);
}

int CompareRowsByFourCells(const TGridRowRecord& a, const TGridRowRecord& b)
{
    for (int c = 0; c < 4; ++c)
        if (const int order = CompareStr(a.cells[c], b.cells[c]); order != 0)
            return order;
    return 0;
}

int SortGridRowsByNumber(TStringGrid& grid, int follow)
{
    return SortGridRows(grid, follow, &CompareRowsByNumber);
}

int SortGridRowsByText(TStringGrid& grid, int follow)
{
    return SortGridRows(grid, follow, &CompareRowsByText);
}

int SortGridRowsByTwoCells(TStringGrid& grid, int follow)
{
    return SortGridRows(grid, follow, &CompareRowsByTwoCells);
}

int SortGridRowsByFourCells(TStringGrid& grid, int follow)
{
    return SortGridRows(grid, follow, &CompareRowsByFourCells);
}

// ------------------------------------------------------ widths, clipboard

void FitGridColumnWidths(TStringGrid& grid, int col)
{
    // A negative col stands for all columns, so only the upper bound is refused.
    if (col >= grid.ColCount())
        return;
    TCanvas& canvas = grid.Canvas();
    // The measuring uses the canvas's font, which has to be the grid's for the widths to fit its
    // texts.
    canvas.Font().Assign(grid.Font());
    const int first = col < 0 ? 0 : col;
    const int last = col < 0 ? grid.ColCount() - 1 : col;
    for (int c = first; c <= last; ++c)
    {
        grid.SetColWidths(c, grid.WidestColumnText(c, canvas) + 5);
    }
}

void CopyGridToClipboard(TStringGrid& grid, bool selectionOnly)
{
    int left = 0;
    int right = grid.ColCount() - 1;
    int top = 0;
    int bottom = grid.RowCount() - 1;
    if (selectionOnly)
    {
        const TGridRect s = grid.Selection();
        // Each edge that lies outside the grid is replaced by the grid's own. With 5 columns, a
        // selection from 2 to -1 becomes 2 to 4. If the edges are still crossed, the full range is
        // taken.
        auto within = [](int v, int count) { return v >= 0 && v < count; };
        left = within(s.Left, grid.ColCount()) ? s.Left : 0;
        right = within(s.Right, grid.ColCount()) ? s.Right : grid.ColCount() - 1;
        if (left > right)
        {
            left = 0;
            right = grid.ColCount() - 1;
        }
        top = within(s.Top, grid.RowCount()) ? s.Top : 0;
        bottom = within(s.Bottom, grid.RowCount()) ? s.Bottom : grid.RowCount() - 1;
        if (top > bottom)
        {
            top = 0;
            bottom = grid.RowCount() - 1;
        }
    }
    AnsiString text;
    for (int r = top; r <= bottom; ++r)
    {
        for (int c = left; c <= right; ++c)
        {
            // Tabs stand between cells only, while the line end follows each row, the last one
            // included.
            if (c > left)
                text += '\t';
            text += grid.Cells(c, r);
        }
        text += "\r\n";
    }
    Clipboard()->SetAsText(text);
}

void PasteNumberFromClipboard(TStringGrid& grid, bool normaliseSeparator)
{
    AnsiString text = Clipboard()->AsText().substr(0, 254);
    if (normaliseSeparator)
    {
        // Comma and point both become the separator in force, so "1,5" and "1.5" paste as the same
        // number.
        const char separator = FormatSettings().DecimalSeparator;
        for (char& c : text)
            if (c == ',' || c == '.')
                c = separator;
    }
    SetCurrentCellText(grid, grid.Col(), grid.Row(), text);
}

// --------------------------------------------------------------- searches

int FindInGridColumn(const TStringGrid& grid, int col, const AnsiString& text)
{
    for (int r = 1; r < grid.RowCount(); ++r)
        if (grid.Cells(col, r) == text)
            return r;
    return -1;
}

int FindDuplicateInGridColumn(const TStringGrid& grid, int col)
{
    // The hash takes the first 250 characters only, but the entries in a bucket are compared in
    // full, so long texts with a common start are still told apart.
    constexpr std::uint32_t kBuckets = 100000;
    // Each text with whether only kept rows have shown it so far.
    std::unordered_map<std::uint32_t, std::vector<std::pair<AnsiString, bool>>> seen;
    for (int r = 1; r < grid.RowCount(); ++r)
    {
        const AnsiString text = grid.Cells(col, r);
        const bool kept = TKeptRows::Kept(grid, r);
        auto& bucket = seen[StringHashIndex(text.substr(0, 250), kBuckets)];
        const auto earlier =
            std::find_if(bucket.begin(), bucket.end(), [&text](const auto& entry) { return entry.first == text; });
        if (earlier == bucket.end())
        {
            bucket.emplace_back(text, kept);
            continue;
        }
        // The flag stays true while all rows with this text are kept ones, and such repeats are
        // let pass. Kept, kept, not kept answers the third row; not kept, then kept answers the
        // second.
        earlier->second = earlier->second && kept;
        if (!earlier->second)
            return r;
    }
    return -1;
}

int FindDuplicatePairInGrid(const TStringGrid& grid, int colA, int colB)
{
    auto pair = [&grid, colA, colB](int r) { return grid.Cells(colA, r) + "@" + grid.Cells(colB, r); };
    // Since i rises from 1, the answer is the upper row of a pair, where FindDuplicateInGridColumn
    // answers the lower.
    for (int i = 1; i < grid.RowCount(); ++i)
        for (int j = 1; j < grid.RowCount(); ++j)
            if (i != j && pair(i) == pair(j))
                return i;
    return -1;
}

int FindValueInBothColumns(const TStringGrid& grid, int colA, int colB, int& outCol)
{
    for (int i = 1; i < grid.RowCount(); ++i)
        for (int j = 1; j < grid.RowCount(); ++j)
            if (grid.Cells(colA, i) == grid.Cells(colB, j))
            {
                outCol = colA;
                return i;
            }
    outCol = -1;
    return -1;
}

bool CheckGridUniqueKeys(TStringGrid& grid)
{
    const char delimiter = QueryCharDelimiter();
    for (int r = 1; r < grid.RowCount(); ++r)
    {
        for (int c = 0; c < 2; ++c)
        {
            if (!CheckClientCode(Trim(grid.Cells(c, r)), delimiter))
            {
                FocusGridCell(grid, c, r);
                return false;
            }
        }
    }
    // Runs only when the codes of both columns have passed. Each column is checked by itself, so
    // one value may stand once in each of them.
    for (int c = 0; c < 2; ++c)
    {
        const int row = FindDuplicateInGridColumn(grid, c);
        if (row >= 0)
        {
            ShowMessage(Text(TextId::DuplicateValue) + grid.Cells(c, row));
            FocusGridCell(grid, c, row);
            return false;
        }
    }
    return true;
}

bool CanLeaveGridRow(const TStringGrid& grid, bool canSelect, int row)
{
    if (!canSelect || row < 1)
        return false;
    if (row != grid.Row())
        return true;
    // For the current row itself the answer is true only on the last row, right of the key column.
    // With 4 rows, row 3 passes from column 1 but not from column 0.
    return row == grid.RowCount() - 1 && grid.Col() > 0;
}

int SearchGridColumn(const TStringGrid& grid, int col, const AnsiString& text, int start, int bound,
                     bool caseSensitive, bool forward)
{
    if (col < 0 || col >= grid.ColCount())
        return -1;
    // The start row itself is left out, so a repeated search moves on from its last find.
    const int first = forward ? start + 1 : start - 1;
    const int rows = grid.RowCount();
    // bound is included and the search doesn't wrap. Backward from 5 to bound 2 looks at rows 4, 3
    // and 2; a bound on the wrong side of the first row finds nothing.
    if (first < 0 || first >= rows || bound < 0 || bound >= rows || (forward ? first > bound : first < bound))
        return -1;
    const int step = forward ? 1 : -1;
    for (int r = first; forward ? r <= bound : r >= bound; r += step)
        if (TextContainsText(grid.Cells(col, r), text, caseSensitive))
            return r;
    return -1;
}

// ---------------------------------------------------------- editing state

void SetGridEditable(TStringGrid& grid, bool readOnly)
{
    SetEditing(grid, false);
    // A grid with only its header stays closed to editing, whatever readOnly says.
    if (!readOnly && grid.RowCount() > 1)
        SetEditing(grid, true);
}

void UpdateGridEditOption(TStringGrid& grid)
{
    SetEditing(grid, grid.RowCount() > 1);
}

void FocusGridCell(TStringGrid& grid, int col, int row)
{
    // The fixed header comes back before the selection moves, so that SelectGridCell keeps off row
    // 0. A negative row means the last one.
    if (grid.RowCount() > 1)
        grid.SetFixedRows(1);
    SelectGridCell(grid, col, row < 0 ? grid.RowCount() - 1 : row);
    if (grid.CanFocus())
        grid.SetFocus();
    // The editor opens only in a grid with the editing option, so the option goes first.
    SetEditing(grid, true);
    grid.SetEditorMode(true);
}

void CommitGridEdit(TStringGrid& grid, TObject* sender)
{
    if (grid.Row() >= 1 && grid.EditorMode())
    {
        // Plays an Enter to the grid's own handler, so the cell closes with the same steps as from
        // the keyboard, a move of the selection among them. What the handler leaves in key is
        // dropped.
        char key = kEnter;
        grid.OnKeyPress(sender, key);
    }
}

void DeleteSelectedGridRow(TStringGrid& grid, TWinControl* button, const TGridCallback& mayDelete,
                           const TGridRowCallback& beforeDelete)
{
    const int row = grid.Row();
    if (row < 1 || row >= grid.RowCount())
        return;
    // No callback means the deletion is allowed. The question comes before the focus or the grid
    // is touched, so a refusal leaves both as they were.
    if (mayDelete && !mayDelete(grid))
        return;
    if (grid.CanFocus())
        grid.SetFocus();
    if (beforeDelete)
        beforeDelete(grid, row);
    DeleteGridRow(grid, row);
    // The focus goes to the button and back, so the grid loses and regains it after the row has
    // gone.
    if (button != nullptr && button->CanFocus())
    {
        button->SetFocus();
        if (grid.CanFocus())
            grid.SetFocus();
    }
}

// -------------------------------------------------------------- key press

void GridKeyPressCommon(TStringGrid& grid, char& key, const TGridRowCallback& beforeDelete)
{
    GridKeys(kCommonKeys, {}, grid, key, beforeDelete);
}

// Makes one handler per rule row. #name finds its filters and k##name its rule; the filter list is
// collected at the first call and kept for later ones.
#define SCRIVEL_GRID_KEYS(name, enter, nextRowFrom)                                                                    \
    void name(TStringGrid& grid, char& key, const TGridRowCallback& beforeDelete)                                      \
    {                                                                                                                  \
        static const std::vector<TGridKeyFilterRow> filters = FiltersOf(#name);                                        \
        GridKeys(k##name, filters, grid, key, beforeDelete);                                                           \
    }
#include "grids/GridKeys.def"

void CodeGridKeyPress(TStringGrid& grid, TButton* deleteButton, char& key)
{
    if (key == kEnter)
    {
        key = '\0';
        // Unlike GridKeys, Enter is taken here whether or not an editor is open, and it stays in
        // the column.
        grid.SetEditorMode(false);
        SelectGridCell(grid, grid.Col(), NextRow(grid));
        return;
    }
    if (key == kEscape)
    {
        // The row is deleted through the button's Click, so whatever the button does on a deletion
        // happens here too. In other cases Esc goes on to the grid.
        if (grid.EditorMode() && grid.Row() >= 1 && Trim(grid.Cells(0, grid.Row())).empty() && deleteButton != nullptr)
        {
            key = '\0';
            deleteButton->Click();
        }
        return;
    }
    const bool code = (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') || (key >= '0' && key <= '9');
    if (!code && key != '\0' && key != kBackspace)
    {
        key = '\0';
        MessageBeep(MB_OK);
    }
}

// ------------------------------------------------------------ combo boxes

void PlaceControlOverGridCell(TStringGrid& grid, TControl& control, int col, int row)
{
    // The cell's rectangle counts from the grid's corner, so the grid's position is added; the
    // control must share the grid's parent. Grid at 10, cell from 50 to 120: left edge 61, width
    // 71.
    const TRect cell = grid.CellRect(col, row);
    control.SetBounds(grid.Left() + cell.Left + 1, grid.Top() + cell.Top + 1, cell.Right - cell.Left + 1,
                      cell.Bottom - cell.Top + 1);
}

void ShowComboInGridCell(TComboBox& combo, TStringGrid& grid, int col, int row, int itemIndex)
{
    // A combo already showing is left alone, so a second call neither moves it nor resets the item
    // chosen in it.
    if (combo.Visible())
        return;
    PlaceControlOverGridCell(grid, combo, col, row);
    combo.SetItemIndex(itemIndex < combo.Items().Count() ? itemIndex : 0);
    combo.Show();
    combo.BringToFront();
    if (combo.CanFocus())
        combo.SetFocus();
}

void ShowComboAtGridCell(TStringGrid& grid, TComboBox& combo, int col, int row, int itemIndex)
{
    PlaceControlOverGridCell(grid, combo, col, row);
    combo.SetItemIndex(itemIndex);
    combo.Show();
    if (combo.CanFocus())
        combo.SetFocus();
}

void SetGridPriceTypeCombo(TStringGrid& grid, TComboBox& combo, int col, int row)
{
    int index = ObjectIndex(grid, col, row);
    // With Tag 1, indices above 5 are one lower in the combo: 7 selects item 6, while 5 stays 5.
    if (combo.Tag() == 1 && index > 5)
        --index;
    ShowComboAtGridCell(grid, combo, col, row, index);
}

void ShowOpenCloseComboAtGridCell(TStringGrid& grid, TComboBox& combo, int col, int row)
{
    // Only a stored 1 selects item 0; other values, an empty cell's 0 included, select item 1.
    ShowComboAtGridCell(grid, combo, col, row, ObjectIndex(grid, col, row) == 1 ? 0 : 1);
}

void HideGridCombos(TStringGrid& grid)
{
    TWinControl* parent = grid.Parent();
    if (parent == nullptr)
        return;
    bool hidden = false;
    // Takes in all visible combo boxes placed directly on the grid's parent, whichever grid they
    // serve.
    for (int i = 0; i < parent->ControlCount(); ++i)
    {
        if (auto* combo = dynamic_cast<TComboBox*>(parent->Controls(i)); combo != nullptr && combo->Visible())
        {
            combo->Hide();
            hidden = true;
        }
    }
    // Selecting runs OnClick. With the check, a click handler that calls this function again finds
    // nothing left to hide and the calls end.
    if (hidden)
        SelectGridCell(grid, grid.Col(), grid.Row());
}

void ComboChangeToGridCell(TStringGrid& grid, TComboBox& combo)
{
    const AnsiString text = combo.Text();
    // The cell is noted before the events run, as a handler might move the selection.
    const int col = grid.Col();
    const int row = grid.Row();
    grid.SetCells(col, row, text);
    // Setting a cell from code doesn't raise the edit event, so it is raised here, as if the text
    // had been typed.
    grid.OnSetEditText(&grid, col, row, text);
    // The focus goes to the grid before the combo hides; hiding a focused control would send it
    // elsewhere.
    if (grid.CanFocus())
        grid.SetFocus();
    combo.Hide();
}

void GridComboKeyDown(TStringGrid& grid, TComboBox& combo, WORD& key)
{
    // While the list is down the arrows belong to it and move through its items.
    if ((key != VK_LEFT && key != VK_UP && key != VK_RIGHT && key != VK_DOWN) || combo.DroppedDown())
        return;
    combo.Hide();
    if (grid.CanFocus())
        grid.SetFocus();
    // One cell in the arrow's direction; at the grid's edge SelectGridCell keeps the selection
    // inside. The key is then cleared so that the combo doesn't change its item as well.
    const int col = grid.Col() + (key == VK_LEFT ? -1 : key == VK_RIGHT ? 1 : 0);
    const int row = grid.Row() + (key == VK_UP ? -1 : key == VK_DOWN ? 1 : 0);
    SelectGridCell(grid, col, row);
    key = 0;
}

void GridComboKeyPress(TComboBox& combo, char& key)
{
    if (key != kEnter)
        return;
    combo.SetDroppedDown(!combo.DroppedDown());
    key = '\0';
}

// ------------------------------------------------------------- form sizes

void FitFormToControls(TCustomForm& form, int margin, bool stretchGrids)
{
    // Comes first, because a label's new size may change the edges measured below.
    RefreshControlSizes(form, stretchGrids);
    int right = 10;
    int bottom = 10;
    for (int i = 0; i < form.ControlCount(); ++i)
    {
        const TControl* c = form.Controls(i);
        if (!c->Visible())
            continue;
        // Takes the furthest edges, never under 10. A control at 200 with width 80 and a margin of
        // 8 gives a client width of 288.
        right = std::max(right, c->Left() + c->Width());
        bottom = std::max(bottom, c->Top() + c->Height());
    }
    form.SetClientWidth(right + margin);
    form.SetClientHeight(bottom + margin);
}

void RefreshControlSizes(TControl& control, bool stretchGrids)
{
    if (auto* label = dynamic_cast<TLabel*>(&control))
    {
        // A label sizes itself to its caption in its font, as the class
        // library's labels do by default.
        TCanvas canvas;
        canvas.Font().Assign(label->Font());
        const AnsiString caption = label->Caption();
        label->SetBounds(label->Left(), label->Top(), canvas.TextWidth(caption), canvas.TextHeight(caption));
    }
    else if (auto* grid = dynamic_cast<TStringGrid*>(&control); grid != nullptr && stretchGrids)
    {
        StretchGridColumns(*grid);
    }
    // Not an else branch: a control's own step comes first, then its children at any depth, hidden
    // ones included.
    if (auto* container = dynamic_cast<TWinControl*>(&control))
        for (int i = 0; i < container->ControlCount(); ++i)
            RefreshControlSizes(*container->Controls(i), stretchGrids);
}

void StretchGridColumns(TStringGrid& grid)
{
    const int width = grid.ClientWidth();
    int sum = 0;
    for (int c = 0; c < grid.ColCount(); ++c)
        sum += grid.ColWidths(c);
    // Below 4 the width to share out, less its 3 pixels, would be zero or negative, and a sum of 0
    // can't be divided by.
    if (width < 4 || sum <= 0)
        return;
    std::vector<int> widths;
    // Each column keeps its share: with a client width of 603, columns of 100 and 200 become 200
    // and 400. All are worked out before the first is set, so the shares come from the old widths.
    for (int c = 0; c < grid.ColCount(); ++c)
        widths.push_back(static_cast<int>(Round(static_cast<double>(width - 3) * grid.ColWidths(c) / sum)));
    for (int c = 0; c < grid.ColCount(); ++c)
        grid.SetColWidths(c, widths[static_cast<std::size_t>(c)]);
}

} // namespace scrivel
