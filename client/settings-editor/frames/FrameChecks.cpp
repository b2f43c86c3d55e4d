/*
 * Checks what was typed into a frame's grid and turns it into the caller's record list. Each
 * public check takes the same course: test the columns, read the rows into a temporary list, look
 * for repeats, and then replace the list, sort it and refill the grid from it. A failure at any
 * step returns false with the caller's list untouched, the page brought to the front and the
 * grid's editor open. ReadRows serves the limit-kind grids and ReadClassValueRows the class-value
 * grids; both report through TakeTo.
 */
#include "frames/FrameChecks.h"

#include "dialogs/Dialogs.h"
#include "grids/GridUtils.h"
#include "model/LimitKinds.h"
#include "model/ListOrderings.h"
#include "model/RecordList.h"
#include "model/SectionRules.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"
#include "host/HostServices.h"
#include "text/DealerEditorUtils.h"
#include "grids/GridEditing.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// Where a failing column check left the user: the page in front, the grid
// focused with its editor open.
bool KeepOnPage(TGridFrame& frame, TTreeView* tree, int nodeIndex)
{
    // The page comes to the front before the focus is tried, since a grid on a hidden page cannot
    // take it. The result is false every time, so that a caller can return this call directly as
    // its own failure.
    SelectTreeNodeAt(tree, nodeIndex);
    TStringGrid& grid = *frame.Grid();
    if (grid.CanFocus())
        grid.SetFocus();
    grid.SetEditorMode(true);
    return false;
}

// For failures found while reading rows, where nothing has been reported yet: it shows the message
// and picks the cell itself. After a column check that has already done both, KeepOnPage alone is
// enough.
bool TakeTo(TGridFrame& frame, int col, int row, const AnsiString& message, TTreeView* tree, int nodeIndex)
{
    ShowMessage(message);
    frame.Selecting = true;
    frame.Grid()->FocusCell(col, row);
    frame.Selecting = false;
    return KeepOnPage(frame, tree, nodeIndex);
}

// The row's limit kind when it is one whole number of 0 or more.
bool OneLimitKind(const AnsiString& cell, int& kind)
{
    const AnsiString normal = NormalizeLimitKindList(cell);
    // A comma left after normalising means more than one kind. TryStrToInt must run before the
    // comparison because it fills kind; on a false result kind may have been overwritten and must
    // not be used.
    return !normal.empty() && normal.find(',') == AnsiString::npos && TryStrToInt(normal, kind) && kind >= 0;
}

// A row counts as unfinished, and is passed over without a message, when its kind is blank or "T"
// or when one of columns 1 to lastListCol is blank. With lastListCol 0 the loop does not run and
// the kind alone decides.
bool Skipped(const TStringGrid& grid, int row, int lastListCol)
{
    const AnsiString kind = Trim(grid.Cells(0, row));
    if (kind.empty() || kind == "T")
        return true;
    for (int col = 1; col <= lastListCol; ++col)
        if (Trim(grid.Cells(col, row)).empty())
            return true;
    return false;
}

// Column 0 on leaving the frame: a cell holding "T" alone is a row whose
// kind was never typed, which the reading drops, not a bad kind.
bool CheckLimitKindColumn(TLimitKindFrame& frame)
{
    TStringGrid& grid = *frame.strGrid;
    for (int row = 1; row < grid.RowCount(); ++row)
    {
        const AnsiString cell = Trim(grid.Cells(0, row));
        if (cell.empty() || cell == "T" || IsValidLimitKindList(cell, 1000))
            continue;
        // Reports and selects the cell but does not bring the page forward; the callers do that by
        // returning KeepOnPage.
        ShowMessage(Text(TextId::BadLimitKind) + grid.Cells(0, row));
        frame.Selecting = true;
        grid.FocusCell(0, row);
        frame.Selecting = false;
        return false;
    }
    return true;
}

// Tells ReadRows which columns a row must have filled and which checks apply to it.
enum class TRowsForm
{
    Classes,
    Instruments,
    SettleCodes,
};

// Appends one record for each finished row and lets the lists callback copy the row's other
// columns into it. On failure built keeps the rows read so far, so callers pass a temporary list
// and drop it.
template <class Record>
bool ReadRows(TLimitKindFrame& frame, TRowsForm form, TOwnedList<Record>& built, const AnsiString& allowedKinds,
              bool skipAllowed, TTreeView* tree, int nodeIndex,
              const std::function<void(Record&, const TStringGrid&, int)>& lists)
{
    TStringGrid& grid = *frame.strGrid;
    // The last column that must not be blank: 2 for settle codes, 1 for classes, 0 for
    // instruments. An instrument row with an empty column 1 is therefore read, not skipped.
    const int lastListCol = form == TRowsForm::SettleCodes ? 2 : form == TRowsForm::Classes ? 1 : 0;
    for (int row = 1; row < grid.RowCount(); ++row)
    {
        if (Skipped(grid, row, lastListCol))
            continue;
        int kind = -1;
        bool allowed = OneLimitKind(grid.Cells(0, row), kind);
        // The list of allowed kinds matters for instruments alone, and there only when skipAllowed
        // is false. With allowed kinds "0,1", a row of kind 2 sends the user back to column 0.
        if (allowed && form == TRowsForm::Instruments && !skipAllowed)
            allowed = IsInCommaList(IntToStr(kind), allowedKinds);
        if (!allowed)
            return TakeTo(frame, 0, row, Text(TextId::BadLimitKind) + grid.Cells(0, row), tree, nodeIndex);
        // Cut to the same 2000 characters as in the callers' callbacks, so that the classes
        // checked are the classes stored. Change the length in all these places together.
        const AnsiString classes = grid.Cells(1, row).substr(0, 2000);
        if (form != TRowsForm::Instruments)
        {
            const AnsiString unknown = FindUnknownClass(classes, false);
            if (!unknown.empty())
                return TakeTo(frame, 1, row, StringReplace(Text(TextId::FramesClassUnknown), "%1", unknown,
                                                          rfReplaceAll),
                              tree, nodeIndex);
        }
        auto record = std::make_unique<Record>();
        record->limitKind = kind;
        lists(*record, grid, row);
        built.push_back(std::move(record));
    }
    return true;
}

// The class-value rows of the grid: rows whose class is blank are skipped;
// the class must be the host's, the value a number (an empty one is not
// set where negative values show empty); the currency, where there is a
// column for it, its first 12 characters. False when a row failed (the
// user is taken to its value).
bool ReadClassValueRows(TClassValueFrame& frame, bool emptyIsNotSet, bool currency, TOwnedList<TClassValueLine>& built,
                        TTreeView* tree, int nodeIndex)
{
    TStringGrid& grid = *frame.strClasses;
    for (int row = 1; row < grid.RowCount(); ++row)
    {
        // The code is trimmed and cut to 20 characters before the lookup, so the host is asked
        // about exactly the text the record will hold.
        const AnsiString code = Trim(grid.Cells(0, row)).substr(0, 20);
        if (code.empty())
            continue;
        if (!ClassExists(code))
            return TakeTo(frame, 1, row,
                          StringReplace(Text(TextId::ClassValueCodeMissing), "%1", grid.Cells(0, row), rfReplaceAll),
                          tree, nodeIndex);
        const AnsiString text = Trim(grid.Cells(1, row));
        // The -1 survives only for an empty cell with emptyIsNotSet, where parsing is skipped and
        // -1 is stored as "not set". Without that flag an empty cell goes to the parser, fails
        // there and is reported.
        double value = -1;
        if (!(text.empty() && emptyIsNotSet) && !TryStrToFloat(text, value))
            return TakeTo(frame, 1, row, Text(TextId::BadPercent) + grid.Cells(1, row), tree, nodeIndex);
        auto record = std::make_unique<TClassValueLine>();
        record->classes = code;
        record->value = value;
        // A grid with two columns has no currency cell to read, so the column count is tested even
        // when the caller asks for the currency.
        if (currency && grid.ColCount() > 2)
            record->code = Trim(grid.Cells(2, row)).substr(0, 12);
        built.push_back(std::move(record));
    }
    return true;
}

// The sense is the reverse of the other checks: true means a repeat was found and reported. Row 0
// is the header, so a result below 1 means no repeat.
bool ClassValueRepeated(TClassValueFrame& frame, TTreeView* tree, int nodeIndex)
{
    TStringGrid& grid = *frame.strClasses;
    const int repeated = FindDuplicateInGridColumn(grid, 0);
    if (repeated < 1)
        return false;
    TakeTo(frame, 1, repeated, Text(TextId::DuplicateValue) + grid.Cells(0, repeated), tree, nodeIndex);
    return true;
}

void SortClassValueLines(TOwnedList<TClassValueLine>& list)
{
    // CompareStr is case-sensitive and goes by character codes, so "B" sorts before "a".
    SortRecords(list, [](const TClassValueLine* a, const TClassValueLine* b)
                { return CompareStr(a->classes.str(), b->classes.str()); });
}

} // namespace

// With checkRepeats false the same class may stand in several rows, and each becomes a record of
// its own.
bool ClassValueFrameCheck(TfrmTableClassAndValue& frame, TOwnedList<TClassValueLine>& list, TTreeView* tree,
                          int nodeIndex, bool checkRepeats, int fillMode)
{
    TStringGrid& grid = *frame.strClasses;
    if (!CheckGridPercentColumn(grid, 1, 1e50, -1e50))
        return KeepOnPage(frame, tree, nodeIndex);
    TOwnedList<TClassValueLine> built;
    if (!ReadClassValueRows(frame, frame.EmptyNegative, false, built, tree, nodeIndex))
        return false;
    if (checkRepeats && ClassValueRepeated(frame, tree, nodeIndex))
        return false;
    // The caller's list is replaced only here, after the last check that can fail.
    list = std::move(built);
    SortClassValueLines(list);
    // The grid is rebuilt from the sorted list, so skipped rows vanish and codes appear as they
    // were stored.
    const std::vector<TClassOrInstrumentRow> rows = ClassValueRows(list);
    // The earlier value is put back instead of false, so a caller that had already set Selecting
    // keeps it set.
    const bool was = frame.Selecting;
    frame.Selecting = true;
    FillClassOrInstrumentGrid(grid, &rows, false, Text(TextId::TitleCurrency), frame.ValueTitle,
                              Text(TextId::TitleClasses), fillMode == 2);
    frame.Selecting = was;
    return true;
}

bool ClassValueCurrFrameCheck(TfrmTableClassValueAndCurr& frame, TOwnedList<TClassValueLine>& list, TTreeView* tree,
                              int nodeIndex, bool checkRepeats)
{
    TStringGrid& grid = *frame.strClasses;
    if (!CheckGridPercentColumn(grid, 1, 1e50, -1e50))
        return KeepOnPage(frame, tree, nodeIndex);
    TOwnedList<TClassValueLine> built;
    // Here an empty value is an error, not "not set", and the currency is read from column 2.
    if (!ReadClassValueRows(frame, false, true, built, tree, nodeIndex))
        return false;
    if (checkRepeats && ClassValueRepeated(frame, tree, nodeIndex))
        return false;
    list = std::move(built);
    SortClassValueLines(list);
    // Refilled as the fill titles it: the value title stays the frame's.
    frame.Fill(&list, frame.IntegerValues ? 1 : 0, frame.ValueTitle);
    return true;
}

namespace
{

// The limit-kind list of a frame whose column 1 holds classes (checked
// against the known ones) or instruments (by the allowed kinds), refilled
// under that column's title.
bool LimitKindListFrameCheck(TfrmLimitKindAndClasses& frame, TOwnedList<TLimitKindClasses>& list, TRowsForm form,
                             const AnsiString& allowedKinds, bool skipAllowed, TTreeView* tree, int nodeIndex)
{
    TStringGrid& grid = *frame.strGrid;
    const bool classes = form == TRowsForm::Classes;
    // The class test on column 1 applies to the Classes form alone; instruments are not looked up.
    // Both tests have reported their failure by the time KeepOnPage runs.
    if (!CheckLimitKindColumn(frame) || (classes && !CheckGridClassColumn(grid, 1, true, false, ClassExists)))
        return KeepOnPage(frame, tree, nodeIndex);
    TOwnedList<TLimitKindClasses> built;
    if (!ReadRows<TLimitKindClasses>(frame, form, built, allowedKinds, skipAllowed, tree, nodeIndex,
                                     [](TLimitKindClasses& r, const TStringGrid& g, int row)
                                     { CommaTextToStrings(g.Cells(1, row).substr(0, 2000), r.classes, false); }))
        return false;
    // The search runs over the cells of column 0 in the grid, before the refill changes the row
    // numbers, so the row found is the one the user sees.
    if (const int repeated = FindDuplicateInGridColumn(grid, 0); repeated >= 1)
        return TakeTo(frame, 0, repeated, Text(TextId::DuplicateValue) + grid.Cells(0, repeated), tree, nodeIndex);
    list = std::move(built);
    SortLimitKindClasses(list);
    FillLimitKindGrid(list, grid, Text(classes ? TextId::TitleClasses : TextId::TitleInstruments));
    return true;
}

} // namespace

bool LimitKindClassesFrameCheck(TfrmLimitKindAndClasses& frame, TOwnedList<TLimitKindClasses>& list, TTreeView* tree,
                                int nodeIndex)
{
    // The empty kind list and the true have no effect for this form: ReadRows consults them for
    // instruments only.
    return LimitKindListFrameCheck(frame, list, TRowsForm::Classes, "", true, tree, nodeIndex);
}

bool LimitKindClassesSettleCodesFrameCheck(TfrmLimitKindAndClassesAndSettleCodes& frame,
                                           TOwnedList<TLimitKindSettleCodes>& list, TTreeView* tree, int nodeIndex)
{
    TStringGrid& grid = *frame.strGrid;
    if (!CheckLimitKindColumn(frame) || !CheckGridClassColumn(grid, 1, true, false, ClassExists))
        return KeepOnPage(frame, tree, nodeIndex);
    TOwnedList<TLimitKindSettleCodes> built;
    if (!ReadRows<TLimitKindSettleCodes>(
            frame, TRowsForm::SettleCodes, built, "", true, tree, nodeIndex,
            [](TLimitKindSettleCodes& r, const TStringGrid& g, int row)
            {
                CommaTextToStrings(g.Cells(1, row).substr(0, 2000), r.classes, false);
                CommaTextToStrings(g.Cells(2, row).substr(0, 2000), r.settleCodes, false);
            }))
        return false;
    // Repeats are judged by kind and classes together. Kind 1 with class A and kind 1 with class B
    // may both stand; kind 1 with class A twice is refused.
    if (const int repeated = FindDuplicatePairInGrid(grid, 0, 1); repeated >= 1)
        return TakeTo(frame, 0, repeated,
                      Text(TextId::DuplicateValue) + grid.Cells(0, repeated) + ", " + grid.Cells(1, repeated), tree,
                      nodeIndex);
    list = std::move(built);
    SortLimitKindClassesSettleCodes(list);
    FillLimitKindClassesGrid(list, grid);
    return true;
}

bool LimitKindInstrumentsFrameCheck(TfrmLimitKindAndClasses& frame, TOwnedList<TLimitKindClasses>& list,
                                    const AnsiString& allowedKinds, bool skipAllowed, TTreeView* tree, int nodeIndex)
{
    // With skipAllowed true, allowedKinds is ignored and a single whole number of 0 or more is
    // enough for the kind.
    return LimitKindListFrameCheck(frame, list, TRowsForm::Instruments, allowedKinds, skipAllowed, tree, nodeIndex);
}

} // namespace scrivel
