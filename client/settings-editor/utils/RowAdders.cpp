/*
 * Adds rows to the settings grids and titles them. An adder first runs its checks on the cells
 * already there, then asks for a code where it needs one, inserts the row and fills its starting
 * values; most then go through Finish, which sets the fixed areas and titles and puts the focus on
 * the cell to edit. No state is kept here: the grid holds everything, with row 0 for titles and,
 * in most grids, column 0 for the key. The last two functions only title or refill a grid.
 */
#include "utils/RowAdders.h"

#include <initializer_list>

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

// Differs from 0, which takes the fixed columns away.
constexpr int kLeaveFixedCols = -1;

// The new row's finish: fixed title row with the titles, the fixed columns
// (when stated), the cell selected with the editor open.
void Finish(TStringGrid& grid, int col, int row, int fixedCols, std::initializer_list<AnsiString> titles)
{
    // A grid must keep at least one row and one column that are not fixed, hence both size tests.
    if (grid.RowCount() > 1)
        grid.SetFixedRows(1);
    if (fixedCols != kLeaveFixedCols && fixedCols < grid.ColCount())
        grid.SetFixedCols(fixedCols);
    int c = 0;
    for (const AnsiString& title : titles)
        if (c < grid.ColCount())
            grid.SetCells(c++, 0, title);
    FocusGridCell(grid, col, row);
}

// Starts below the title row and ignores case. As a found row is at least 1, callers test the
// answer with >= 1.
int FindCode(const TStringGrid& grid, const AnsiString& code)
{
    for (int row = 1; row < grid.RowCount(); ++row)
        if (SameText(grid.Cells(0, row), code))
            return row;
    return -1;
}

AnsiString AskInstrument(TextId prompt)
{
    AnsiString code;
    InputSecurityCode(Text(TextId::FramesAddingNewElement), Text(prompt), "", false, code);
    // Trimmed so that an answer of blanks counts as empty for the caller.
    return Trim(code);
}

void SetObject(TStringGrid& grid, int col, int row, int value)
{
    // The number itself is kept in the pointer slot. It points at nothing, so it must be cast back
    // to an integer and never followed or freed.
    grid.SetObjects(col, row, reinterpret_cast<TObject*>(static_cast<std::intptr_t>(value)));
}

} // namespace

bool AddSecurityDiscountRow(TStringGrid& grid, const AnsiString& key)
{
    const int row = InsertGridRowSorted(grid, key, 0);
    Finish(grid, 1, row, kLeaveFixedCols,
           {Text(TextId::TitleSecurity), Text(TextId::FramesTitleLong), Text(TextId::FramesTitleShort),
            Text(TextId::TitleVolumeLong), Text(TextId::TitleVolumeShort),
            Text(TextId::FramesTitleDiscountDeviation)});
    // Both the long and the short column start at "1".
    grid.SetCells(1, row, "1");
    grid.SetCells(2, row, "1");
    return true;
}

bool AddKeyValueGridRow(TStringGrid& grid, const AnsiString& key, const AnsiString& keyTitle,
                        const AnsiString& valueTitle)
{
    const int row = InsertGridRowSorted(grid, key, 0);
    Finish(grid, 1, row, kLeaveFixedCols, {keyTitle, valueTitle});
    return true;
}

bool AddPriceDeviationRow(TStringGrid& grid, const AnsiString& key, bool classKey)
{
    const int row = InsertGridRowSorted(grid, key, 0);
    grid.SetCells(1, row, "0");
    // The third column, the deviation type, is titled only in grids that have it.
    if (grid.ColCount() > 2)
        Finish(grid, 1, row, kLeaveFixedCols,
               {Text(classKey ? TextId::TitleClass : TextId::FramesTitleInstrument),
                Text(TextId::FramesTitlePriceDeviation), Text(TextId::FramesTitleDeviationType)});
    else
        Finish(grid, 1, row, kLeaveFixedCols,
               {Text(classKey ? TextId::TitleClass : TextId::FramesTitleInstrument),
                Text(TextId::FramesTitlePriceDeviation)});
    return true;
}

bool AddClassValueRow(TStringGrid& grid, const AnsiString& valueTitle, bool fixedColumn)
{
    // The values already in column 1 are checked before the picker opens, so a bad one is dealt
    // with before a new row comes in. Bounds of 1e50 either way let practically any number pass.
    if (!CheckGridPercentColumn(grid, 1, 1e50, -1e50))
        return false;
    const AnsiString code = Trim(SelectClassCode());
    if (code.empty())
        return false;
    // A second row for the same class is not made: the selection moves to the value of the row
    // found, and false tells the caller that nothing was added.
    if (const int existing = FindCode(grid, code); existing >= 1)
    {
        SelectGridCell(grid, 1, existing);
        return false;
    }
    const int row = InsertGridRowSorted(grid, code, 0);
    grid.SetCells(1, row, "0");
    Finish(grid, 1, row, fixedColumn ? 1 : kLeaveFixedCols, {Text(TextId::TitleClass), valueTitle});
    return true;
}

bool AddClassVolumeCurrencyRow(TStringGrid& grid, bool fixedColumn)
{
    // The currency column is checked only when the values in column 1 have passed.
    if (!CheckGridPercentColumn(grid, 1, 1e50, -1e50) || !CheckGridCode12Column(grid, 2))
        return false;
    const AnsiString code = Trim(SelectClassCode());
    if (code.empty())
        return false;
    const int row = InsertGridRowSorted(grid, code, 0);
    // Only the volume gets a starting value; the currency cell in column 2 is not written here.
    grid.SetCells(1, row, "0");
    Finish(grid, 1, row, fixedColumn ? 1 : kLeaveFixedCols,
           {Text(TextId::TitleClass), Text(TextId::TitleVolume), Text(TextId::TitleCurrency)});
    return true;
}

bool AddBaseAssetRow(TStringGrid& grid, const AnsiString& valueTitle)
{
    if (!CheckGridPercentColumn(grid, 1, 1e50, -1e50))
        return false;
    const AnsiString code = AskInstrument(TextId::FramesNewInstrumentPrompt);
    if (code.empty())
        return false;
    const int row = InsertGridRowSorted(grid, code, 0);
    grid.SetCells(1, row, "0");
    // With no fixed columns the asset code in column 0 can be selected and edited like the value.
    Finish(grid, 1, row, 0, {Text(TextId::FramesTitleBaseAsset), valueTitle});
    return true;
}

// Starts the row on the first type of the box, or an empty text when the box has none, and selects
// the amount in column 2.
bool AddClassCommissionRow(TStringGrid& grid, const AnsiString& classCode, TComboBox& commissionTypes)
{
    const int row = InsertGridRowSorted(grid, classCode, 0);
    grid.SetCells(1, row, commissionTypes.Items().Count() > 0 ? commissionTypes.Items().Strings(0) : AnsiString());
    // The 0 goes with the type's text and is the place of that first item in the box.
    SetObject(grid, 1, row, 0);
    grid.SetCells(2, row, "0");
    Finish(grid, 2, row, 1,
           {Text(TextId::TitleClass), Text(TextId::FramesTitleCommissionType), Text(TextId::FramesTitleAmount)});
    return true;
}

// Works without Finish, so the grid's titles and fixed areas stay as they are.
bool AddMultiCurrencyRow(TStringGrid& grid)
{
    if (!CheckCurrencyGrid(grid))
        return false;
    AnsiString code;
    InputSecurityCode(Text(TextId::FramesAddingNewElement), Text(TextId::FramesNewCurrencyPrompt), "", false, code);
    code = Trim(code);
    if (code.empty())
        return false;
    // Case is ignored: "usd" is refused when "USD" is listed, and the message names the code as
    // typed.
    if (FindCode(grid, code) >= 1)
    {
        ShowMessage(StringReplace(Text(TextId::FramesCurrencyExists), "%1", code, rfReplaceAll));
        return false;
    }
    const int row = InsertGridRowSorted(grid, code, 0);
    grid.SetCells(1, row, "1");
    FocusGridCell(grid, 1, row);
    return true;
}

bool AddLimitKindRow(TStringGrid& grid, const AnsiString& valueTitle, bool checkClasses)
{
    // Column 1 is checked as a list of classes only when the caller says it holds classes;
    // otherwise the row is added without a check.
    if (checkClasses && !CheckGridClassColumn(grid, 1, true, false, ClassExists))
        return false;
    const int row = InsertGridRowSorted(grid, "T0", 1);
    // The cell selected is the kind itself, so that "T0" can be changed at once; column 0 must not
    // be fixed for that.
    Finish(grid, 0, row, 0, {Text(TextId::TitleLimitKind), valueTitle});
    return true;
}

bool AddLimitKindClassesSettleCodesRow(TStringGrid& grid)
{
    if (!CheckGridClassColumn(grid, 1, true, false, ClassExists))
        return false;
    const int row = InsertGridRowSorted(grid, "T0", 1);
    Finish(grid, 0, row, 0,
           {Text(TextId::TitleLimitKind), Text(TextId::TitleClasses), Text(TextId::TitleSettleCodes)});
    return true;
}

// The three numbers in columns 1 to 3 start at "0". Column 4 carries its state twice, as a text
// and as the number 1 in the object slot, and the two are set together.
bool AddFloodControlClientRow(TStringGrid& grid, const AnsiString& clientCode)
{
    const int row = InsertGridRowSorted(grid, clientCode, 0);
    for (int col = 1; col <= 3; ++col)
        grid.SetCells(col, row, "0");
    grid.SetCells(4, row, Text(TextId::FramesControl));
    SetObject(grid, 4, row, 1);
    Finish(grid, 1, row, 0,
           {Text(TextId::TitleClientCode), Text(TextId::FramesTitleOrdersCount), Text(TextId::FramesTitleCheckPeriod),
            Text(TextId::FramesTitleBlockPeriod), Text(TextId::FramesTitleProgram)});
    return true;
}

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

void FillBaseAssetGrid(TStringGrid& grid, const std::vector<std::pair<AnsiString, AnsiString>>* pairs)
{
    // The editor is closed before the cells under it are replaced.
    grid.SetEditorMode(false);
    // Fixed rows must stay fewer than the rows, so none are fixed while the count may drop to 1;
    // the title row is fixed again at the end, and only when pairs follow it.
    grid.SetFixedRows(0);
    grid.SetCells(0, 0, Text(TextId::FramesTitleBaseAssetLong));
    grid.SetCells(1, 0, Text(TextId::FramesTitleSpotAsset));
    if (pairs == nullptr || pairs->empty())
    {
        grid.SetRowCount(1);
        return;
    }
    // One row more than there are pairs, for the titles: three pairs make four rows, and pair 0
    // goes to row 1.
    grid.SetRowCount(static_cast<int>(pairs->size()) + 1);
    for (std::size_t i = 0; i < pairs->size(); ++i)
    {
        grid.SetCells(0, static_cast<int>(i) + 1, (*pairs)[i].first);
        grid.SetCells(1, static_cast<int>(i) + 1, (*pairs)[i].second);
    }
    grid.SetFixedRows(1);
}

} // namespace scrivel
