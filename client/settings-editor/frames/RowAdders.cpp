/*
 * Adds rows to settings grids from a table of kinds: a ROW_ADDER row in RowAdders.def expands into
 * a function with one static TRowKind, which it passes with the caller's TRowAddInput to
 * AddRowOfKind. That engine checks the grid, gets the key and looks for a repeat before it
 * inserts, so every refusal comes ahead of the insertion. The macros have to be defined before the
 * .def is included, because its rows are written with them. Two separate functions at the end
 * title the term grid and fill the base asset grid.
 */
#include "frames/RowAdders.h"

#include <cstdint>
#include <vector>

#include "dialogs/Dialogs.h"
#include "grids/GridUtils.h"
#include "resources/Texts.h"
#include "host/HostServices.h"
#include "grids/GridEditing.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// Negative, so it can't be mistaken for a real count of fixed columns; Finish then keeps the
// grid's own setting.
constexpr int kLeaveFixedCols = -1;

// The new row's finish: fixed title row with the titles, the fixed columns
// (when stated), the cell selected with the editor open.
void Finish(TStringGrid& grid, int col, int row, int fixedCols, const std::vector<AnsiString>& titles)
{
    // A VCL grid needs at least one row that isn't fixed, so a lone row is left unfixed. The
    // column test below follows the same rule: one fixed column in a one-column grid is skipped.
    if (grid.RowCount() > 1)
        grid.SetFixedRows(1);
    if (fixedCols != kLeaveFixedCols && fixedCols < grid.ColCount())
        grid.SetFixedCols(fixedCols);
    int c = 0;
    // Titles fill row 0 from the left, and those beyond the last column are dropped. An empty list
    // leaves the row as it is.
    for (const AnsiString& title : titles)
        if (c < grid.ColCount())
            grid.SetCells(c++, 0, title);
    // Comes last, since changing the fixed rows or columns can move the grid's current cell.
    FocusGridCell(grid, col, row);
}

// Gives the first data row whose column 0 matches, or -1. The search starts at 1 to pass over the
// title row, and SameText ignores case, so "usd" finds "USD".
int FindCode(const TStringGrid& grid, const AnsiString& code)
{
    for (int row = 1; row < grid.RowCount(); ++row)
        if (SameText(grid.Cells(0, row), code))
            return row;
    return -1;
}

// Only the text left after trimming counts, so an answer of blanks becomes empty and AddRowOfKind
// refuses it.
AnsiString AskCode(TextId prompt)
{
    AnsiString code;
    InputSecurityCode(Text(TextId::FramesAddingNewElement), Text(prompt), "", false, code);
    return Trim(code);
}

// The number itself is stored in the object slot, widened to pointer size first. Whoever reads it
// must cast it back and never dereference or free it.
void SetObject(TStringGrid& grid, int col, int row, int value)
{
    grid.SetObjects(col, row, reinterpret_cast<TObject*>(static_cast<std::intptr_t>(value)));
}

// A kind of new row: a row of RowAdders.def.
enum class TRowCheck
{
    ClassColumn,
    Percent,
    Code12,
    CurrencyGrid,
};

struct TRowKind
{
    enum class TKey
    {
        // The one source whose key may be empty: AddRowOfKind accepts whatever the caller passed.
        Given,
        ClassPicker,
        Instrument,
        Currency,
        FirstLimitKind,
    };
    enum class TRepeat
    {
        // No search is made, so the same key can stand in several rows.
        Allowed,
        Selected,
        Told,
    };
    enum class TCellsAt
    {
        // Whether the cells are written before Finish selects the focus cell and opens its editor,
        // or after it.
        BeforeFocus,
        AfterFocus,
    };
    // One cell to write in the new row. SetNewCells tries the sources in order: literal, then
    // textId unless fromCombo is set, then the combo.
    struct TCell
    {
        int col;
        // The text: the literal, else the text of textId, else (fromCombo)
        // the combo's first item.
        const char* literal;
        TextId textId;
        bool fromCombo;
        // The cell's object (-1: none set).
        int object;
    };
    // Where a title's text comes from: Fixed uses the entry's own textId, while Key and Value take
    // the caller's keyTitle and valueTitle and ignore textId.
    enum class TTitle
    {
        Fixed,
        Key,
        Value,
    };
    struct TTitleCell
    {
        TTitle kind;
        TextId textId;
    };

    // Run in this order; the first to fail ends the add.
    std::vector<TRowCheck> checks;
    TKey key;
    TRepeat repeat;
    int sortMode;
    std::vector<TCell> cells;
    TCellsAt cellsAt;
    int focusCol;
    int fixedCols;
    std::vector<TTitleCell> titles;
};

// Differs from kLeaveFixedCols because it must be resolved before Finish, which knows only that
// one special value.
constexpr int kFixedByInput = -2;

// What the caller hands a kind.
struct TRowAddInput
{
    AnsiString key = {};
    AnsiString keyTitle = {};
    AnsiString valueTitle = {};
    // Must be set for a kind with a fromCombo cell, since SetNewCells uses it without a null test.
    // Other kinds can leave it null.
    TComboBox* combo = nullptr;
    bool checkClasses = true;
    // Read only when the kind's fixedCols is kFixedByInput.
    bool fixedKey = false;
};

// Runs one check over the rows already in the grid, before the new one exists; false stops the
// add.
bool Checked(TStringGrid& grid, TRowCheck check, const TRowAddInput& input)
{
    switch (check)
    {
    case TRowCheck::ClassColumn:
        // With checkClasses false the check passes without looking at the grid.
        return !input.checkClasses || CheckGridClassColumn(grid, 1, true, false, ClassExists);
    case TRowCheck::Percent:
        return CheckGridPercentColumn(grid, 1, 1e50, -1e50);
    case TRowCheck::Code12:
        return CheckGridCode12Column(grid, 2);
    case TRowCheck::CurrencyGrid:
        return CheckCurrencyGrid(grid);
    }
    return true;
}

// May open a dialog, which is why AddRowOfKind calls it after the checks: nobody is asked for a
// code that a bad existing row would then block.
AnsiString KeyOf(const TRowKind& kind, const TRowAddInput& input)
{
    switch (kind.key)
    {
    case TRowKind::TKey::Given:
        return input.key;
    case TRowKind::TKey::ClassPicker:
        return Trim(SelectClassCode());
    case TRowKind::TKey::Instrument:
        return AskCode(TextId::FramesNewInstrumentPrompt);
    case TRowKind::TKey::Currency:
        return AskCode(TextId::FramesNewCurrencyPrompt);
    case TRowKind::TKey::FirstLimitKind:
        // A constant, so this kind can't be refused for an empty key.
        return "T0";
    }
    return {};
}

// Writes only the columns the kind lists. A combo without items gives an empty text.
void SetNewCells(TStringGrid& grid, int row, const TRowKind& kind, const TRowAddInput& input)
{
    for (const TRowKind::TCell& cell : kind.cells)
    {
        if (cell.literal != nullptr)
            grid.SetCells(cell.col, row, cell.literal);
        else if (!cell.fromCombo)
            grid.SetCells(cell.col, row, Text(cell.textId));
        else
            grid.SetCells(cell.col, row,
                          input.combo->Items().Count() > 0 ? input.combo->Items().Strings(0) : AnsiString());
        // Zero is a real object value and is stored; only a negative one means none.
        if (cell.object >= 0)
            SetObject(grid, cell.col, row, cell.object);
    }
}

// The engine: the checks, the key, its place, the cells and the finish.
bool AddRowOfKind(TStringGrid& grid, const TRowKind& kind, const TRowAddInput& input)
{
    for (const TRowCheck check : kind.checks)
        if (!Checked(grid, check, input))
            return false;
    const AnsiString key = KeyOf(kind, input);
    // An empty key from a picker or input box means no choice was made, so the add ends quietly
    // before the grid is touched.
    if (kind.key != TRowKind::TKey::Given && key.empty())
        return false;
    // Looks in column 0 only. Selected moves the user to column 1 of the existing row, while Told
    // names the key in a message; both answer false.
    if (kind.repeat != TRowKind::TRepeat::Allowed)
        if (const int existing = FindCode(grid, key); existing >= 1)
        {
            if (kind.repeat == TRowKind::TRepeat::Selected)
                SelectGridCell(grid, 1, existing);
            else
                ShowMessage(StringReplace(Text(TextId::FramesCurrencyExists), "%1", key, rfReplaceAll));
            return false;
        }
    // The returned index addresses the new row in every step below, so nothing may insert or
    // delete rows between here and the end.
    const int row = InsertGridRowSorted(grid, key, kind.sortMode);
    if (kind.cellsAt == TRowKind::TCellsAt::BeforeFocus)
        SetNewCells(grid, row, kind, input);
    // Built on each call, because Key and Value titles depend on the input.
    std::vector<AnsiString> titles;
    for (const TRowKind::TTitleCell& title : kind.titles)
        titles.push_back(title.kind == TRowKind::TTitle::Fixed ? Text(title.textId)
                         : title.kind == TRowKind::TTitle::Key ? input.keyTitle
                                                               : input.valueTitle);
    // For kFixedByInput, fixedKey true gives 1 and false gives -1, which Finish leaves alone. Any
    // other value passes through, so a kind with 0 does clear the fixed columns.
    const int fixedCols = kind.fixedCols == kFixedByInput ? (input.fixedKey ? 1 : kLeaveFixedCols) : kind.fixedCols;
    Finish(grid, kind.focusCol, row, fixedCols, titles);
    // The same cells as above, written once the row is already focused; each kind takes exactly
    // one of the two paths.
    if (kind.cellsAt == TRowKind::TCellsAt::AfterFocus)
        SetNewCells(grid, row, kind, input);
    return true;
}

} // namespace

// Braces don't shield commas from the preprocessor, so a list is wrapped in a variadic macro to
// pass as one ROW_ADDER argument. Empty parentheses give an empty vector.
#define ADD_CHECKS(...)                                                                                                \
    std::vector<TRowCheck>                                                                                             \
    {                                                                                                                  \
        __VA_ARGS__                                                                                                    \
    }
#define ADD_CELLS(...)                                                                                                 \
    std::vector<TRowKind::TCell>                                                                                       \
    {                                                                                                                  \
        __VA_ARGS__                                                                                                    \
    }
// A literal text with object -1, so SetNewCells sets no object.
#define CELL(col, text)                                                                                                \
    TRowKind::TCell                                                                                                    \
    {                                                                                                                  \
        col, text, TextId(), false, -1                                                                                 \
    }
// Stores the id instead of the text, so the text is looked up at each add and not fixed when the
// static kind is built.
#define TEXT_CELL(col, id, object)                                                                                     \
    TRowKind::TCell                                                                                                    \
    {                                                                                                                  \
        col, nullptr, TextId::id, false, object                                                                        \
    }
#define COMBO_CELL(col, object)                                                                                        \
    TRowKind::TCell                                                                                                    \
    {                                                                                                                  \
        col, nullptr, TextId(), true, object                                                                           \
    }
#define ADD_TITLES(...)                                                                                                \
    std::vector<TRowKind::TTitleCell>                                                                                  \
    {                                                                                                                  \
        __VA_ARGS__                                                                                                    \
    }
#define TITLE(id)                                                                                                      \
    TRowKind::TTitleCell                                                                                               \
    {                                                                                                                  \
        TRowKind::TTitle::Fixed, TextId::id                                                                            \
    }
#define KEY_TITLE                                                                                                      \
    TRowKind::TTitleCell                                                                                               \
    {                                                                                                                  \
        TRowKind::TTitle::Key, TextId()                                                                                \
    }
#define VALUE_TITLE                                                                                                    \
    TRowKind::TTitleCell                                                                                               \
    {                                                                                                                  \
        TRowKind::TTitle::Value, TextId()                                                                              \
    }
// ROW_ADDER pastes FIXED_ onto the row's fixedCols word, so Leave becomes FIXED_Leave and then -1.
// A new word in the .def needs its own define here.
#define FIXED_Leave kLeaveFixedCols
#define FIXED_ByInput kFixedByInput
#define FIXED_0 0
#define FIXED_1 1
// A row gives its parameters in parentheses, which turn this name into a macro call. The comma
// after grid appears only when there are some: () adds nothing, (int x) adds ", int x".
#define ROW_ADDER_PARAMETERS(...) __VA_OPT__(, ) __VA_ARGS__
#define ROW_ADDER_TAKEN(...) TRowAddInput __VA_ARGS__
// The kind is static, built on the first call and shared by later ones, so it must not depend on
// the arguments; those travel in the TRowAddInput made from taken. The using enum lets a row name
// its checks bare.
#define ROW_ADDER(function, parameters, taken, checks, key, repeat, sortMode, cells, cellsAt, focusCol, fixedCols,     \
                  titles)                                                                                              \
    bool function(TStringGrid& grid ROW_ADDER_PARAMETERS parameters)                                                   \
    {                                                                                                                  \
        using enum TRowCheck;                                                                                          \
        static const TRowKind kind{checks,                                                                             \
                                   TRowKind::TKey::key,                                                                \
                                   TRowKind::TRepeat::repeat,                                                          \
                                   sortMode,                                                                           \
                                   cells,                                                                              \
                                   TRowKind::TCellsAt::cellsAt,                                                        \
                                   focusCol,                                                                           \
                                   FIXED_##fixedCols,                                                                  \
                                   titles};                                                                            \
        return AddRowOfKind(grid, kind, ROW_ADDER_TAKEN taken);                                                        \
    }
#include "frames/RowAdders.def"
#undef ROW_ADDER_PARAMETERS
#undef ROW_ADDER_TAKEN
#undef ADD_CHECKS
#undef ADD_CELLS
#undef CELL
#undef TEXT_CELL
#undef COMBO_CELL
#undef ADD_TITLES
#undef TITLE
#undef KEY_TITLE
#undef VALUE_TITLE
#undef FIXED_Leave
#undef FIXED_ByInput
#undef FIXED_0
#undef FIXED_1

// Call it after the row count is set, as the count picks the title: with one row there are no
// terms and column 0 shows the placeholder.
void SetTermGridTitles(TStringGrid& grid)
{
    if (grid.RowCount() > 1)
    {
        grid.SetFixedRows(1);
        grid.SetFixedCols(0);
        grid.SetCells(0, 0, Text(TextId::FramesTitleRepoPeriod));
    }
    else
        grid.SetCells(0, 0, Text(TextId::FramesNoTerms));
    grid.SetCells(1, 0, "%");
}

// Replaces the whole content, sizing the grid to the pairs plus a title row.
void FillBaseAssetGrid(TStringGrid& grid, const std::vector<std::pair<AnsiString, AnsiString>>* pairs)
{
    // The editor is closed first so that it isn't open on a cell while the rows change under it.
    grid.SetEditorMode(false);
    // Unfixing the title row lets the count fall to 1, which a grid with a fixed row wouldn't
    // allow.
    grid.SetFixedRows(0);
    grid.SetCells(0, 0, Text(TextId::FramesTitleBaseAssetLong));
    grid.SetCells(1, 0, Text(TextId::FramesTitleSpotAsset));
    if (pairs == nullptr || pairs->empty())
    {
        grid.SetRowCount(1);
        return;
    }
    // Three pairs give four rows: pair 0 goes to row 1 and pair 2 to row 3.
    grid.SetRowCount(static_cast<int>(pairs->size()) + 1);
    for (std::size_t i = 0; i < pairs->size(); ++i)
    {
        grid.SetCells(0, static_cast<int>(i) + 1, (*pairs)[i].first);
        grid.SetCells(1, static_cast<int>(i) + 1, (*pairs)[i].second);
    }
    // Fixed again only here, where at least one data row exists; the empty case returns earlier
    // with no fixed row.
    grid.SetFixedRows(1);
}

} // namespace scrivel
