/*
 * Fills string grids from lists of settings records, checks or reads back the cells people edit,
 * and moves values between records and some other form controls. The fillers size a grid through
 * PrepareRows, put titles in row 0 and write the data from row 1 on. The column checks take the
 * data rows from the top, stop at the first bad cell, open it through PutOnBadCell and answer
 * false. FirstBadRow also asks TKeptRows::Kept, so checks built on it pass a row that still has
 * the text held for it. The shared state is a chain of live TKeptRows scopes and a counter of row
 * marks, both static; HoldGridRows has to mark and hold the rows before a scope can recognise
 * them.
 */
#include "grids/GridUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

#include "grids/Messages.h"
#include "model/CodeValidators.h"
#include "model/InstrumentSets.h"
#include "model/LimitKinds.h"
#include "model/ListOrderings.h"
#include "model/margin/MarginLists.h"
#include "model/SectionIo.h"
#include "model/SectionRules.h"
#include "resources/Texts.h"
#include "text/DealerEditorUtils.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"

using namespace vcl;

namespace scrivel
{
namespace
{

AnsiString Cell(const TStringGrid& grid, int col, int row)
{
    return grid.Cells(col, row);
}

// The head of the chain of live scopes, linked through outer_ and null while no scope is alive. It
// is returned by reference because the constructor and destructor of TKeptRows assign a new head
// through it.
TKeptRows*& InnermostKeptRows()
{
    static TKeptRows* innermost = nullptr;
    return innermost;
}

// The first data row whose cell (trimmed, empty cells skipped unless asked)
// fails the test; -1 when all pass. A row kept as read is no bad row.
int FirstBadRow(const TStringGrid& grid, int col, bool testEmpty, const std::function<bool(const AnsiString&)>& good)
{
    for (int row = 1; row < grid.RowCount(); ++row)
    {
        const AnsiString text = Trim(Cell(grid, col, row));
        // Kept comes last because it builds the text of the whole row, so that work is done just
        // for rows whose cell has already failed the test.
        if ((testEmpty || !text.empty()) && !good(text) && !TKeptRows::Kept(grid, row))
        {
            return row;
        }
    }
    return -1;
}

// Answers false in every case, so a check can report and return in one statement. The message box
// is modal, so the cell gets the focus and its editor after the box is closed.
bool Fail(TStringGrid& grid, int col, int row, const AnsiString& message)
{
    ShowMessage(message);
    PutOnBadCell(grid, col, row);
    return false;
}

// The test sees the trimmed text, but the message gets the cell as it stands. A cell " 7x " is
// tested as "7x" and reported with its blanks.
bool CheckColumn(TStringGrid& grid, int col, bool testEmpty, const std::function<bool(const AnsiString&)>& good,
                 const std::function<AnsiString(const AnsiString&)>& message)
{
    const int row = FirstBadRow(grid, col, testEmpty, good);
    return row < 0 || Fail(grid, col, row, message(Cell(grid, col, row)));
}

// Stores a small number in the grid's object slot. The pointer is a plain value and must not be
// dereferenced or freed. Number 0 becomes a null pointer, so a stored 0 can't be told from an
// empty slot.
TObject* NumberObject(std::intptr_t number)
{
    return reinterpret_cast<TObject*>(number);
}

// Negative values stand for "not set" and give an empty cell. The bound of -1e-13 lets rounding
// noise count as zero: -1 gives an empty text, while 0 and -1e-14 go to NumberText.
AnsiString NumberOrEmpty(double value)
{
    return value < -1e-13 ? AnsiString() : NumberText(value);
}

// The rows of a refill, the data cells emptied from a column on: a filler
// that writes every data row of the columns before it leaves them to it.
void PrepareRows(TStringGrid& grid, int records, int firstEmptiedCol)
{
    // The title row is unfixed before the resize because a grid needs at least one row that is not
    // fixed, and a refill with no records leaves a single row.
    grid.SetFixedRows(0);
    grid.SetRowCount(records + 1);
    // Objects are cleared along with the texts, since a resized grid keeps what its remaining rows
    // held and an old object in column 0 would pass for the new row's mark. Row 0 is not touched,
    // so old titles stay until the filler writes new ones.
    for (int col = firstEmptiedCol; col < grid.ColCount(); ++col)
    {
        for (int row = 1; row < grid.RowCount(); ++row)
        {
            grid.SetCells(col, row, "");
            grid.SetObjects(col, row, nullptr);
        }
    }
    // With 3 records the grid has 4 rows and row 0 becomes fixed; with none it keeps one unfixed
    // row.
    if (records > 0)
    {
        grid.SetFixedRows(1);
    }
}

} // namespace

// ----------------------------------------------------------- shared steps

AnsiString HeldGridRow(const TStringGrid& grid, int row)
{
    // The texts are taken as they stand, without trimming, and from every column, so the held form
    // covers the whole row and not just the column under test.
    std::vector<AnsiString> cells;
    for (int col = 0; col < grid.ColCount(); ++col)
        cells.push_back(grid.Cells(col, row));
    return HeldGridRow(cells);
}

// Works in two levels: each cell goes through HeldRow alone, then the joined result goes through
// it once more. HoldGridRows and TKeptRows::Kept both depend on this form, so rows held before a
// change of it would no longer be recognised after it.
AnsiString HeldGridRow(const std::vector<AnsiString>& cells)
{
    AnsiString row;
    for (const AnsiString& cell : cells)
        row += HeldRow({cell});
    return HeldRow({row});
}

// The mark is the object of column 0: the address of a record where a filler stored one, or a
// number given by HoldGridRows. It is compared as a value, and null means that the row has no mark
// yet.
const void* GridRowMark(const TStringGrid& grid, int row)
{
    return grid.Objects(0, row);
}

// Replaces the object of column 0, so a record's address stored there is lost. The casts just fit
// the mark into the slot; nothing is written through the pointer here.
void MarkGridRow(TStringGrid& grid, int row, const void* mark)
{
    grid.SetObjects(0, row, static_cast<TObject*>(const_cast<void*>(mark)));
}

// Takes a snapshot of the rows under their marks, for a later TKeptRows scope to compare with. The
// mark travels with the row when objects are moved along, so a row can be recognised at another
// position.
void HoldGridRows(TStringGrid& grid, THeldValues& held)
{
    // Marks of the grids' own are numbers no record's address can be, each
    // given once, so that a row never takes over what another row held.
    static std::uintptr_t lastMark = 0;
    // Starting at FixedRows skips the title row while data rows exist. A grid without data rows
    // has no fixed row, so there the loop reaches row 0 as well.
    for (int row = grid.FixedRows(); row < grid.RowCount(); ++row)
    {
        // A row that carries a record's address or an earlier number keeps it. Two unmarked rows
        // of a first grid get 1 and 2, and the next unmarked row of any grid gets 3, as the
        // counter is shared.
        if (GridRowMark(grid, row) == nullptr)
            MarkGridRow(grid, row, reinterpret_cast<const void*>(++lastMark));
        held.HoldOf(GridRowMark(grid, row), HeldGridRow(grid, row));
    }
}

// Links the scope in front of the chain. outer_ is initialised before the body replaces the head,
// so it still gets the previous scope.
TKeptRows::TKeptRows(const TStringGrid& grid, const THeldValues& rows)
    : grid_(grid), rows_(rows), outer_(InnermostKeptRows())
{
    InnermostKeptRows() = this;
}

// Puts back the head found at construction. Scopes therefore have to end in the reverse order of
// their creation, as local variables do; otherwise the head could point to a scope that is gone.
TKeptRows::~TKeptRows()
{
    InnermostKeptRows() = outer_;
}

// A row counts as kept when it lies below the fixed rows, has a mark, and its present text is the
// one held under that mark. Editing a cell changes the text, and from then on the row is checked
// like any other.
bool TKeptRows::Kept(const TStringGrid& grid, int row)
{
    // The innermost scope of this grid, matched by address, decides alone: if it says no, an outer
    // scope on the same grid is not asked. Scopes of other grids are passed over.
    for (const TKeptRows* scope = InnermostKeptRows(); scope != nullptr; scope = scope->outer_)
        if (&scope->grid_ == &grid)
            return row >= grid.FixedRows() && GridRowMark(grid, row) != nullptr &&
                   scope->rows_.HoldsOf(GridRowMark(grid, row), HeldGridRow(grid, row));
    return false;
}

void PrepareGridRows(TStringGrid& grid, int records)
{
    PrepareRows(grid, records, 0);
}

void SetGridTitles(TStringGrid& grid, std::initializer_list<AnsiString> titles)
{
    int col = 0;
    for (const AnsiString& title : titles)
    {
        // Titles beyond the last column are dropped, so one list can serve grids of different
        // widths: with two columns and three titles the third is ignored.
        if (col < grid.ColCount())
        {
            grid.SetCells(col, 0, title);
        }
        ++col;
    }
}

// Opens the cell's editor for a correction, even if the row is out of range or the grid was
// read-only. The grid stays editable afterwards, as the option is not taken back.
void PutOnBadCell(TStringGrid& grid, int col, int row)
{
    // The upper bound is raised to at least the lower one, because std::clamp has undefined
    // behaviour when its bounds cross. With 4 rows and 1 fixed, row 7 becomes 3 and row 0 becomes
    // 1; in a grid of one unfixed row any row becomes 0.
    const int last = std::max(grid.RowCount() - 1, grid.FixedRows());
    row = std::clamp(row, grid.FixedRows(), last);
    grid.FocusCell(col, row);
    // Scrolls just when the row is out of view. With top row 5 and 3 visible rows, rows 5 to 7
    // stay put and row 8 becomes the top. A visible count of 0 is taken as 1, so the top row
    // itself still counts as seen.
    if (row < grid.TopRow() || row >= grid.TopRow() + std::max(grid.VisibleRowCount(), 1))
    {
        grid.SetTopRow(row);
    }
    // The order matters: a VCL grid shows its cell editor when it is editable and has the focus,
    // so both come before the editor mode.
    grid.SetOptions(grid.Options() | goEditing);
    grid.SetFocus();
    grid.SetEditorMode(true);
}

namespace
{

void SelectFirst(TStringGrid& grid, bool selectFirst)
{
    if (selectFirst)
    {
        // Row 1 is the first data row; a grid with just its title row gets row 0, as there is no
        // row 1 to focus.
        grid.FocusCell(0, grid.RowCount() > 1 ? 1 : 0);
    }
}

// Writes one row per non-null item of the index. With items A, null and B the rows are A and B, so
// a row number says nothing about the position in the index; the row's object leads back to the
// item.
void FillIndexCodes(const TCodeIndex& index, TStringGrid& grid, bool selectFirst, bool globalText)
{
    // The items are gathered first because the row count has to be known before the grid is
    // resized.
    std::vector<TObject*> entries;
    for (int i = 0; i < index.GetCount(); ++i)
    {
        if (index.GetItem(i))
        {
            entries.push_back(index.GetItem(i));
        }
    }
    // Every data row of column 0 is written below.
    PrepareRows(grid, static_cast<int>(entries.size()), 1);
    grid.SetCells(0, 0, Text(TextId::TitleClientCodes));
    // PrepareRows leaves row 0 alone, and HoldGridRows may have put a mark there while the grid
    // had no data rows, so the title cell's object is cleared by hand.
    grid.SetObjects(0, 0, nullptr);
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        const AnsiString code = index.KeyText(entries[i]);
        const int row = static_cast<int>(i) + 1;
        // With globalText the general entry shows a caption instead of its key. Code that needs
        // the real key has to go through the row's object, as the cell's text is then not the key.
        grid.SetCells(0, row, globalText && code == "<GENERAL>" ? Text(TextId::GlobalEntry) : code);
        // The item's address also serves as the row's mark, so HoldGridRows gives such a row no
        // number of its own.
        grid.SetObjects(0, row, entries[i]);
    }
    SelectFirst(grid, selectFirst);
}

} // namespace

// ---------------------------------------------------------------- fillers

void FillClientCodesGrid(const TCodeIndex& index, TStringGrid& grid, bool selectFirst)
{
    FillIndexCodes(index, grid, selectFirst, false);
}

void FillClientCodesWithGlobalGrid(const TCodeIndex& index, TStringGrid& grid, bool selectFirst)
{
    FillIndexCodes(index, grid, selectFirst, true);
}

void FillClientsGrid(const TOwnedList<TClassValue>& list, TStringGrid& grid, double value)
{
    std::vector<const TClassValue*> shown;
    for (const auto& record : list)
    {
        // The given value is the one to leave out: a client is shown when its value differs from
        // it by more than 1e-13. Rows therefore don't match list positions, and no object is
        // stored to lead back to the record.
        if (std::fabs(record->value - value) > 1e-13)
        {
            shown.push_back(record.get());
        }
    }
    PrepareGridRows(grid, static_cast<int>(shown.size()));
    grid.SetCells(0, 0, Text(TextId::TitleClients));
    for (std::size_t i = 0; i < shown.size(); ++i)
    {
        grid.SetCells(0, static_cast<int>(i) + 1, shown[i]->code);
    }
}

void FillClientCreditTypeGrid(const TOwnedList<TClassValue>& list, TStringGrid& grid)
{
    PrepareGridRows(grid, static_cast<int>(list.size()));
    SetGridTitles(grid, {Text(TextId::TitleClientCode), Text(TextId::TitleLendingType)});
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const int row = static_cast<int>(i) + 1;
        grid.SetCells(0, row, list[i]->code);
        grid.SetCells(1, row, CreditTypeName(list[i]->value));
        // The object holds the type counted from zero: value 3 is stored as 2, and value 1 as 0,
        // which is a null pointer. The clamp to a billion either way keeps the rounded number
        // within a 32-bit long, beyond which the result of lround is not defined.
        grid.SetObjects(1, row, NumberObject(std::lround(std::clamp(list[i]->value, -1e9, 1e9)) - 1));
    }
}

void FillSecurityWeightsGrid(const TOwnedList<TSecurityWeight>& list, TStringGrid& grid)
{
    PrepareGridRows(grid, static_cast<int>(list.size()));
    SetGridTitles(grid, {Text(TextId::TitleSecurity), "Long", "Short", Text(TextId::TitleVolumeLong),
                         Text(TextId::TitleVolumeShort), Text(TextId::TitleDiscountDeviation)});
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const TSecurityWeight& w = *list[i];
        const int row = static_cast<int>(i) + 1;
        grid.SetCells(0, row, w.code);
        grid.SetCells(1, row, NumberText(w.longWeight));
        grid.SetCells(2, row, NumberText(w.shortWeight));
        // A volume below zero means "not set" and leaves the cell empty, as does the deviation in
        // column 5; ReadSecurityWeightRow turns an empty cell of these three back into -1. The two
        // weights above are written whatever their sign.
        grid.SetCells(3, row, w.longVolume < -1e-13 ? AnsiString() : FloatToStrGrouped(w.longVolume));
        grid.SetCells(4, row, w.shortVolume < -1e-13 ? AnsiString() : FloatToStrGrouped(w.shortVolume));
        grid.SetCells(5, row, NumberOrEmpty(w.discountDeviation));
    }
}

// Writes into the rows the grid already has and neither resizes it nor sets titles, so the caller
// prepares it first. The loop ends at the shorter of the two: 5 records in a grid of 4 rows fill
// rows 1 to 3.
void FillCodeGridRows(const TOwnedList<TAllowedSecurity>& list, TStringGrid& grid, bool withSecondCode)
{
    for (std::size_t i = 0; i < list.size() && static_cast<int>(i) + 1 < grid.RowCount(); ++i)
    {
        grid.SetCells(0, static_cast<int>(i) + 1, list[i]->classCode);
        if (withSecondCode)
        {
            grid.SetCells(1, static_cast<int>(i) + 1, list[i]->trdAcc);
        }
    }
}

void SetClassTrdAccTitles(TStringGrid& grid, bool classes)
{
    PrepareGridRows(grid, 0);
    grid.SetCells(0, 0, Text(classes ? TextId::TitleClass : TextId::TitleTradingAccount));
    grid.FocusCell(0, 0);
}

void FillClassTrdAccGrid(const TOwnedList<TAllowedSecurity>& list, TStringGrid& grid, bool classes)
{
    if (list.empty())
    {
        SetClassTrdAccTitles(grid, classes);
        // Has to follow SetClassTrdAccTitles, which writes the ordinary title into the same cell;
        // the "none" text then replaces it.
        grid.SetCells(0, 0, Text(classes ? TextId::NoClasses : TextId::NoAccounts));
        return;
    }
    PrepareGridRows(grid, static_cast<int>(list.size()));
    grid.SetCells(0, 0, Text(classes ? TextId::TitleClass : TextId::TitleTradingAccount));
    FillCodeGridRows(list, grid, false);
}

void SetCommissionScaleTitles(TStringGrid& grid)
{
    PrepareGridRows(grid, 0);
    SetGridTitles(grid, {Text(TextId::TitleScaleFrom), Text(TextId::TitleScaleRate)});
    grid.FocusCell(0, 0);
}

void FillCommissionScaleGrid(const TOwnedList<TCommissionScaleRow>& rows, TStringGrid& grid)
{
    PrepareGridRows(grid, static_cast<int>(rows.size()));
    SetGridTitles(grid, {Text(TextId::TitleScaleFrom), Text(TextId::TitleScaleRate)});
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        grid.SetCells(0, static_cast<int>(i) + 1, NumberText(rows[i]->threshold));
        grid.SetCells(1, static_cast<int>(i) + 1, NumberText(rows[i]->rate));
    }
}

void FillTagsGrid(const TOwnedList<TBoardTag>& list, TStringGrid& grid, bool selectCell)
{
    PrepareGridRows(grid, static_cast<int>(list.size()));
    grid.SetCells(0, 0, Text(TextId::TitleTags));
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        grid.SetCells(0, static_cast<int>(i) + 1, list[i]->key);
    }
    SelectFirst(grid, selectCell);
}

void FillCommonTickerGrid(const TOwnedList<TThreeCodes>& list, TStringGrid& grid, bool selectCell)
{
    PrepareGridRows(grid, static_cast<int>(list.size()));
    SetGridTitles(grid,
                  {Text(TextId::TitleInstrument), Text(TextId::TitleTradingAccount), Text(TextId::TitleCommonTicker)});
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const int row = static_cast<int>(i) + 1;
        // The cells show at most the first 12 characters of a code, the length
        // CheckGridCode12Column accepts. A longer code is whole in the record alone, so reading
        // the cell back would shorten it.
        grid.SetCells(0, row, list[i]->first.substr(0, 12));
        grid.SetCells(1, row, list[i]->second.substr(0, 12));
        grid.SetCells(2, row, list[i]->third.substr(0, 12));
    }
    SelectFirst(grid, selectCell);
}

void FillSubBrokersGrid(const TOwnedList<TSubBrokerData>& list, TStringGrid& grid)
{
    PrepareGridRows(grid, static_cast<int>(list.size()));
    grid.SetCells(0, 0, Text(TextId::TitleSubBrokers));
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        grid.SetCells(0, static_cast<int>(i) + 1, list[i]->code.str());
    }
}

// The kind picks the record that describes an entry: 0 the general one, 1 the margin, 2 the
// restriction. When the entry lacks that record, or for another kind, the row shows the entry's
// own code and an empty description.
void FillTemplatesGrid(const TFastDEClientComposite& index, const TOwnedList<TDEClientMargin>* margins,
                       TStringGrid& grid, bool selectFirst, int kind)
{
    std::vector<TDEClientCompositeItem*> entries;
    for (int i = 0; i < index.GetCount(); ++i)
    {
        if (index.Items(i))
        {
            entries.push_back(index.Items(i));
        }
    }
    PrepareGridRows(grid, static_cast<int>(entries.size()));
    SetGridTitles(grid, {Text(TextId::TitleCode), Text(TextId::TitleDescription)});
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        const TDEClientCompositeItem& entry = *entries[i];
        AnsiString code = entry.code;
        AnsiString description;
        if (kind == 0 && entry.general)
        {
            description = entry.general->TemplateDescription;
        }
        else if (kind == 1 && entry.margin)
        {
            code = entry.margin->Code.str();
            // The description comes from the given margins by position, not by code, so that list
            // has to follow the order of the non-null entries. Without the list, or past its end,
            // the entry's own margin is used.
            const TDEClientMargin* described = margins && i < margins->size() ? (*margins)[i].get() : entry.margin;
            description = described->BaseSettings().TemplateDescription;
        }
        else if (kind == 2 && entry.restriction)
        {
            code = entry.restriction->Code.str();
            description = entry.restriction->TemplateDescription;
        }
        const int row = static_cast<int>(i) + 1;
        grid.SetCells(0, row, code);
        grid.SetCells(1, row, description);
        // Both columns carry the entry, so a handler can reach it from whichever cell is current.
        // In column 0 it is the row's mark as well.
        grid.SetObjects(0, row, entries[i]);
        grid.SetObjects(1, row, entries[i]);
    }
    SelectFirst(grid, selectFirst);
}

void FillClientTagGrid(const TOwnedList<TPretradeClientTag>& list, TStringGrid& grid, const TPretradeClientTag* current)
{
    PrepareGridRows(grid, static_cast<int>(list.size()));
    SetGridTitles(grid, {Text(TextId::TitleClientCode), Text(TextId::TitleTag), Text(TextId::TitleTagVolume),
                         Text(TextId::TitleCurrency), Text(TextId::TitleMeasure)});
    // Row 1 is the fallback when the current record is null or not in the list; an empty list
    // leaves just the title row, row 0.
    int at = list.empty() ? 0 : 1;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const TPretradeClientTag& tag = *list[i];
        const int row = static_cast<int>(i) + 1;
        grid.SetCells(0, row, tag.client.str());
        grid.SetCells(1, row, tag.tag.str());
        grid.SetCells(2, row, NumberText(tag.amount));
        grid.SetCells(3, row, tag.currency.str());
        grid.SetCells(4, row, QuantityUnitCaption(tag.quantityUnit));
        grid.SetObjects(4, row, NumberObject(tag.quantityUnit ? 1 : 0));
        // The current record is found by address, so it must be an element of this very list; an
        // equal copy is not matched.
        if (&tag == current)
        {
            at = row;
        }
    }
    // With data the focus goes to column 1, the tag, and not to the client code; in an empty grid
    // it goes to the title cell.
    grid.FocusCell(list.empty() ? 0 : 1, at);
}

void FillFloodControlGrid(const TOwnedList<TPretradeFloodControl>& list, TStringGrid& grid,
                          const TPretradeFloodControl* current)
{
    PrepareGridRows(grid, static_cast<int>(list.size()));
    SetGridTitles(grid, {Text(TextId::TitleClientCode), Text(TextId::TitleOrdersCount), Text(TextId::TitleCheckPeriod),
                         Text(TextId::TitleBlockPeriod), Text(TextId::TitleProgram)});
    int at = list.empty() ? 0 : 1;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const TPretradeFloodControl& flood = *list[i];
        const int row = static_cast<int>(i) + 1;
        grid.SetCells(0, row, flood.client.str());
        grid.SetCells(1, row, IntToStr(flood.transactions));
        grid.SetCells(2, row, IntToStr(flood.checkInterval));
        grid.SetCells(3, row, IntToStr(flood.blockInterval));
        grid.SetCells(4, row, ControlModeCaption(flood.program));
        grid.SetObjects(4, row, NumberObject(flood.program ? 1 : 0));
        // Matched by address as in FillClientTagGrid, so a copy of the record leaves the focus on
        // row 1.
        if (&flood == current)
        {
            at = row;
        }
    }
    grid.FocusCell(0, at);
}

void SetClientTagTitles(TStringGrid& grid)
{
    PrepareGridRows(grid, 0);
    SetGridTitles(grid, {Text(TextId::TitleClientCode), Text(TextId::TitleTag), Text(TextId::TitleTagValue),
                         Text(TextId::TitleCurrency), Text(TextId::TitleMeasure)});
    grid.FocusCell(0, 0);
}

void SetFloodControlTitles(TStringGrid& grid)
{
    PrepareGridRows(grid, 0);
    SetGridTitles(grid, {Text(TextId::TitleClientCode), Text(TextId::TitleOrdersCount), Text(TextId::TitleCheckPeriod),
                         Text(TextId::TitleBlockPeriod), Text(TextId::TitleProgram)});
    grid.FocusCell(0, 0);
}

void FillMinClientAssetsGrid(TStringGrid& grid, const TOwnedList<TMinClientAssets>& list)
{
    PrepareGridRows(grid, static_cast<int>(list.size()));
    SetGridTitles(grid, {Text(TextId::TitleClientCodes), Text(TextId::TitleValue)});
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const int row = static_cast<int>(i) + 1;
        grid.SetCells(0, row, list[i]->code);
        grid.SetCells(1, row, NumberText(list[i]->value));
        // The stored address leads from the row to its record and marks the row for HoldGridRows.
        // It is valid as long as the list owns that record, so the grid has to be refilled after
        // records are removed.
        grid.SetObjects(0, row, list[i].get());
    }
}

void FillFirmCodeGrid(const std::vector<AnsiString>& firms, const AnsiString* current, const AnsiString& mainFirm,
                      TStringGrid& grid)
{
    PrepareGridRows(grid, static_cast<int>(firms.size()));
    grid.SetCells(0, 0, Text(TextId::TitleFirmCode));
    // The wanted firm is compared by text. When it occurs more than once the last row wins, since
    // the loop goes on to the end: for A, B, A and wanted A the focus goes to row 3. If it is
    // missing, row 1 stays chosen.
    const AnsiString wanted = current ? *current : mainFirm;
    int at = firms.empty() ? 0 : 1;
    for (std::size_t i = 0; i < firms.size(); ++i)
    {
        grid.SetCells(0, static_cast<int>(i) + 1, firms[i]);
        if (firms[i] == wanted)
        {
            at = static_cast<int>(i) + 1;
        }
    }
    grid.FocusCell(0, at);
}

void FillTwoColumnGridByKind(const std::vector<TClientToString>& list, TStringGrid& grid, int kind)
{
    PrepareGridRows(grid, static_cast<int>(list.size()));
    // Kinds other than 1 to 3 set no titles, and as PrepareGridRows leaves row 0 alone, the grid
    // keeps those it had.
    switch (kind)
    {
    case 1:
        SetGridTitles(grid, {Text(TextId::TitleClientCode), Text(TextId::TitleFutTrdAcc)});
        break;
    case 2:
        SetGridTitles(grid, {Text(TextId::TitleInfoLimit), Text(TextId::TitleGlobalLimit)});
        break;
    case 3:
        SetGridTitles(grid, {Text(TextId::TitleTrdAccPrefix), Text(TextId::TitleBasicTrdAcc)});
        break;
    default:
        break;
    }
    // A copy is sorted, so the caller's list keeps its order and row r need not be item r - 1 of
    // it. The sort is stable: rows with equal codes stay in list order.
    std::vector<TClientToString> rows = list;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TClientToString& a, const TClientToString& b)
                     { return CompareBytes(a.code, b.code) < 0; });
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        grid.SetCells(0, static_cast<int>(i) + 1, rows[i].code);
        grid.SetCells(1, static_cast<int>(i) + 1, rows[i].text);
    }
}

// A null list is treated like an empty one. Mind the order of the title parameters: third column,
// second, then first.
void FillClassOrInstrumentGrid(TStringGrid& grid, const std::vector<TClassOrInstrumentRow>* list, bool noFixedColumn,
                               const AnsiString& thirdTitle, const AnsiString& secondTitle,
                               const AnsiString& firstTitle, bool hideNegative)
{
    const int records = list ? static_cast<int>(list->size()) : 0;
    PrepareGridRows(grid, records);
    // Fixed columns are dropped for the refill and come back below when there are records, so an
    // empty grid ends without any.
    grid.SetFixedCols(0);
    SetGridTitles(grid, {firstTitle, secondTitle, thirdTitle});
    if (!records)
    {
        // The first title also picks the text of an empty grid: the classes and instruments titles
        // each have their own, and any other title is replaced by an empty cell.
        if (firstTitle == Text(TextId::TitleClasses))
        {
            grid.SetCells(0, 0, Text(TextId::NoClasses));
        }
        else if (firstTitle == Text(TextId::TitleInstruments))
        {
            grid.SetCells(0, 0, Text(TextId::NoInstruments));
        }
        else
        {
            grid.SetCells(0, 0, "");
        }
        return;
    }
    // A one-column grid gets no fixed column, because at least one column has to stay unfixed.
    if (!noFixedColumn && grid.ColCount() > 1)
    {
        grid.SetFixedCols(1);
    }
    for (int i = 0; i < records; ++i)
    {
        const TClassOrInstrumentRow& r = (*list)[static_cast<std::size_t>(i)];
        grid.SetCells(0, i + 1, r.code);
        // With hideNegative a value of -1 gives an empty cell; without it the number itself is
        // shown.
        grid.SetCells(1, i + 1, hideNegative && r.value < -1e-13 ? AnsiString() : NumberText(r.value));
        if (grid.ColCount() > 2)
        {
            grid.SetCells(2, i + 1, r.secondCode);
        }
    }
}

void FillClassValueFrame(TClassGridFrame& frame, const std::vector<TClassOrInstrumentRow>* list, int type,
                         const AnsiString& valueTitle)
{
    frame.valueTitle = valueTitle;
    FillClassOrInstrumentGrid(*frame.grid, list, false, Text(TextId::TitleCurrency), valueTitle,
                              Text(TextId::TitleClasses), type == 2);
}

void FillClassValueCurrFrame(TClassGridFrame& frame, const std::vector<TClassOrInstrumentRow>* list, int type,
                             const AnsiString& firstTitle)
{
    FillClassOrInstrumentGrid(*frame.grid, list, false, Text(TextId::TitleCurrency), Text(TextId::TitleVolume),
                              firstTitle, type == 2);
    // Needed because the filler above picks its empty text by the first title, and this caller may
    // pass a title it doesn't know; here an empty list reads "no classes" under any title.
    if (!list || list->empty())
    {
        frame.grid->SetCells(0, 0, Text(TextId::NoClasses));
    }
}

namespace
{

// Classes joined with ",", no fixed column; "<no classes>" when empty.
template <class Row, class Cells>
void FillClassListRows(TStringGrid& grid, const TOwnedList<Row>& list, std::initializer_list<AnsiString> titles,
                       Cells cells)
{
    // The shared part of the frame fillers below: it sizes the grid and writes titles and column
    // 0, while the callback gets the record and its row number and writes the columns from 1 on.
    // An empty list makes no callback.
    PrepareGridRows(grid, static_cast<int>(list.size()));
    grid.SetFixedCols(0);
    SetGridTitles(grid, titles);
    if (list.empty())
    {
        grid.SetCells(0, 0, Text(TextId::NoClasses));
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const int row = static_cast<int>(i) + 1;
        grid.SetCells(0, row, JoinedList(list[i]->classes, ","));
        cells(*list[i], row);
    }
}

} // namespace

void FillOrderMaxValueFrame(TClassGridFrame& frame, const TOwnedList<TClassListRow>& list, int)
{
    TStringGrid& grid = *frame.grid;
    FillClassListRows(grid, list, {Text(TextId::TitleClasses), Text(TextId::TitleVolume), Text(TextId::TitleCurrency)},
                      [&grid](const TClassListRow& r, int row)
                      {
                          grid.SetCells(1, row, NumberOrEmpty(r.value));
                          grid.SetCells(2, row, r.text);
                      });
}

void FillClassSecListWithValueFrame(TClassGridFrame& frame, const TOwnedList<TClassListRow>& list)
{
    TStringGrid& grid = *frame.grid;
    FillClassListRows(grid, list,
                      {Text(TextId::TitleClasses), Text(TextId::TitleQuantity), Text(TextId::TitleInterval)},
                      [&grid](const TClassListRow& r, int row)
                      {
                          grid.SetCells(1, row, NumberOrEmpty(r.value));
                          grid.SetCells(2, row, r.text);
                      });
}

void FillPriceLimitByTimeFrame(TClassGridFrame& frame, const TOwnedList<TPriceLimitByTimeRow>& list)
{
    TStringGrid& grid = *frame.grid;
    FillClassListRows(grid, list,
                      {Text(TextId::TitleClasses), Text(TextId::TitleDeviation), Text(TextId::TitlePriceCenter),
                       Text(TextId::TitleRejectOrder)},
                      [&grid](const TPriceLimitByTimeRow& r, int row)
                      {
                          grid.SetCells(1, row, NumberOrEmpty(r.deviation));
                          grid.SetCells(2, row, MiddlePriceTypeCaption(r.middle));
                          grid.SetCells(3, row, Text(r.reject ? TextId::RejectYes : TextId::RejectNo));
                      });
}

void ReadRTSClientCodesGrid(TOwnedList<TRTSClientCode>& list, const TStringGrid& grid)
{
    // The list owns its records, so clearing it destroys them; pointers kept elsewhere, such as
    // grid or combo objects, are invalid from here on. Blank rows are read too and give records
    // with empty texts.
    list.clear();
    for (int row = 1; row < grid.RowCount(); ++row)
    {
        list.push_back(std::make_unique<TRTSClientCode>(Trim(grid.Cells(0, row)), Trim(grid.Cells(1, row))));
    }
}

void FillCodeListGrid(TStringGrid& grid, const TStrings& codes, const AnsiString& title)
{
    // The position is saved before the refill, which may move it, and restored if that cell still
    // exists. From row 5, a refill with 3 codes gives 4 rows, so the focus is left where the
    // resize put it.
    const int col = grid.Col();
    const int row = grid.Row();
    PrepareGridRows(grid, codes.Count());
    grid.SetCells(0, 0, title);
    for (int i = 0; i < codes.Count(); ++i)
    {
        grid.SetCells(0, i + 1, codes.Strings(i));
    }
    if (row < grid.RowCount() && col < grid.ColCount())
    {
        grid.FocusCell(col, row);
    }
}

void SetCorrelationTitles(TStringGrid& grid)
{
    SetGridTitles(grid, {Text(TextId::TitleInstrument1), Text(TextId::TitleInstrument2), Text(TextId::TitleProgram),
                         Text(TextId::TitleCurrency), Text(TextId::TitleDiscount), "Spread HC"});
}

void FillOpenCloseGrid(const TOwnedList<TCorrelationItem>& list, TStringGrid& grid)
{
    PrepareGridRows(grid, static_cast<int>(list.size()));
    SetCorrelationTitles(grid);
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const TCorrelationItem& item = *list[i];
        const int row = static_cast<int>(i) + 1;
        grid.SetCells(0, row, item.first);
        grid.SetCells(1, row, item.second);
        grid.SetCells(2, row, item.mode == 1 ? "OPEN" : "CLOSE");
        // The text knows two states, OPEN for mode 1 and CLOSE for the rest, while the object
        // keeps the mode number itself.
        grid.SetObjects(2, row, NumberObject(item.mode));
        grid.SetCells(3, row, item.currency);
        // Anything not above zero, a negative "not set" included, shows as "0" in this grid
        // instead of an empty cell.
        grid.SetCells(4, row, item.discount > 0 ? NumberText(item.discount) : AnsiString("0"));
        grid.SetCells(5, row, item.spread > 0 ? NumberText(item.spread) : AnsiString("0"));
    }
}

void ShowAllOrListInMemo(const AnsiString& text, TRadioGroup& group, TMemo& memo)
{
    // The text is normalised before the comparison, so the test relies on the form
    // NormalizeSortedList gives it. Item 0 of the group means all, with the memo emptied and
    // disabled; item 1 means the list shown in the memo.
    const AnsiString list = NormalizeSortedList(text, true);
    if (list == "<ALL>")
    {
        group.SetItemIndex(0);
        memo.Clear();
        memo.SetEnabled(false);
        return;
    }
    group.SetItemIndex(1);
    memo.SetText(list);
    memo.SetEnabled(true);
}

void FillLimitKindCombo(TComboBox& combo, const AnsiString& current, const AnsiString& fileList)
{
    combo.Items().Clear();
    TStringList items;
    CommaItems(fileList, items);
    // The first kind is preselected when the current one isn't found, and -1 means no selection
    // when the file lists no kinds.
    int selected = items.Count() ? 0 : -1;
    for (int i = 0; i < items.Count(); ++i)
    {
        combo.Items().Add("T" + items.Strings(i));
        // The current kind may come with or without its "T". For the list "0,2,5" both "T2" and
        // "2" select index 1. The loop has no early end, so of repeated kinds the last is
        // selected.
        if ("T" + items.Strings(i) == current || items.Strings(i) == current)
        {
            selected = i;
        }
    }
    combo.SetItemIndex(selected);
}

void FillLimitKindGrid(const TOwnedList<TLimitKindClasses>& list, TStringGrid& grid, const AnsiString& secondTitle)
{
    PrepareGridRows(grid, static_cast<int>(list.size()));
    SetGridTitles(grid, {Text(TextId::TitleLimitKind), secondTitle});
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        // The kind is shown as "T" and its number, so kind 2 reads "T2". CompareGridKeys can order
        // this form by number in its mode 1, where plain text order would put T10 before T2.
        grid.SetCells(0, static_cast<int>(i) + 1, "T" + IntToStr(list[i]->limitKind));
        grid.SetCells(1, static_cast<int>(i) + 1, JoinedList(list[i]->classes, ", "));
    }
}

void FillLimitKindClassesGrid(const TOwnedList<TLimitKindSettleCodes>& list, TStringGrid& grid)
{
    PrepareGridRows(grid, static_cast<int>(list.size()));
    SetGridTitles(grid, {Text(TextId::TitleLimitKind), Text(TextId::TitleClasses), Text(TextId::TitleSettleCodes)});
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const int row = static_cast<int>(i) + 1;
        grid.SetCells(0, row, "T" + IntToStr(list[i]->limitKind));
        grid.SetCells(1, row, JoinedList(list[i]->classes, ", "));
        grid.SetCells(2, row, JoinedList(list[i]->settleCodes, ", "));
    }
}

// ----------------------------------------------------------------- checks

bool CheckGridFloatColumn(TStringGrid& grid, int col, const AnsiString& message, double upper, double lower)
{
    // Empty cells pass, as the flag false leaves them untested. Both bounds are inclusive, and
    // upper comes before lower in the parameters. The message is joined to the cell without a
    // blank, so it has to end in its own separator.
    return CheckColumn(
        grid, col, false,
        [&](const AnsiString& text)
        {
            double value = 0;
            return ReadNumber(text, value) && value >= lower && value <= upper;
        },
        [&](const AnsiString& cell) { return message + cell; });
}

bool CheckGridPercentColumn(TStringGrid& grid, int col, double upper, double lower)
{
    return CheckGridFloatColumn(grid, col, Text(TextId::BadPercent), upper, lower);
}

bool CheckGridAmountColumn(TStringGrid& grid, int col)
{
    return CheckGridFloatColumn(grid, col, Text(TextId::BadAmount), 1e50, -1e50);
}

bool CheckGridIntColumn(TStringGrid& grid, int col, const AnsiString& message)
{
    // Unlike the float check, this one puts a blank between message and cell, so the message
    // should not end in one.
    return CheckColumn(
        grid, col, false,
        [](const AnsiString& text)
        {
            int value = 0;
            return ReadInt(text, value);
        },
        [&](const AnsiString& cell) { return message + " " + cell; });
}

bool CheckGridInt64Column(TStringGrid& grid, int col, const AnsiString& message)
{
    return CheckColumn(
        grid, col, false,
        [](const AnsiString& text)
        {
            std::int64_t value = 0;
            return ReadInt64(text, value);
        },
        [&](const AnsiString& cell) { return message + " " + cell; });
}

bool CheckGridTermColumn(TStringGrid& grid, int col)
{
    // The term's message ends in a blank of its own: the text, a blank and
    // the cell.
    AnsiString message = Text(TextId::BadTerm);
    if (!message.empty() && message.back() == ' ')
    {
        message.pop_back();
    }
    return CheckGridIntColumn(grid, col, message);
}

// Accepts any number ReadNumber can read, with no range; CheckGridAmountColumn is the variant with
// bounds.
bool CheckGridValueColumn(TStringGrid& grid, int col)
{
    return CheckColumn(
        grid, col, false,
        [](const AnsiString& text)
        {
            double value = 0;
            return ReadNumber(text, value);
        },
        [](const AnsiString& cell) { return Text(TextId::BadMagnitude) + cell; });
}

AnsiString UnknownClassInListText(const AnsiString& code, const AnsiString& list)
{
    return Text(TextId::InvalidClassInList) + " \"" + code + "\" " + Text(TextId::InTheList) + list;
}

bool CheckGridClassColumn(TStringGrid& grid, int col, bool noSort, bool allAllowed, const TClassCheck& check)
{
    // Adapts a check that needs just the class code to the per-row form by dropping the row's key.
    // The reference to check is good because the adapter is used during this call alone.
    return CheckGridClassColumnByRow(grid, col, noSort, allAllowed,
                                     [&check](const AnsiString&, const AnsiString& code) { return check(code); });
}

// Unless noSort is set, the rows are first sorted by column 0, and they stay sorted whether or not
// the check passes. Row numbers the caller took before the call may then mean other rows.
bool CheckGridClassColumnByRow(TStringGrid& grid, int col, bool noSort, bool allAllowed, const TRowClassCheck& check)
{
    // More than two rows means at least two data rows; with fewer there is nothing to sort.
    if (!noSort && grid.RowCount() > 2)
    {
        // All texts and objects are copied out before anything is written back, since writing in
        // place would overwrite rows still to be moved. Objects move with their texts, so each row
        // keeps its mark and its link to a record.
        std::vector<std::vector<AnsiString>> rows;
        std::vector<std::vector<TObject*>> objects;
        for (int row = 1; row < grid.RowCount(); ++row)
        {
            rows.push_back(grid.RowTexts(row));
            objects.emplace_back();
            for (int c = 0; c < grid.ColCount(); ++c)
            {
                objects.back().push_back(grid.Objects(c, row));
            }
        }
        // Positions are sorted instead of the rows, so that texts and objects follow one order.
        // Keys B, A give the order 1, 0: row 1 takes the second copy and row 2 the first. Rows
        // with equal keys keep their order.
        std::vector<std::size_t> order(rows.size());
        for (std::size_t i = 0; i < order.size(); ++i)
        {
            order[i] = i;
        }
        std::stable_sort(order.begin(), order.end(),
                         [&rows](std::size_t a, std::size_t b) { return AnsiCompareStr(rows[a][0], rows[b][0]) < 0; });
        for (std::size_t i = 0; i < order.size(); ++i)
        {
            for (int c = 0; c < grid.ColCount(); ++c)
            {
                grid.SetCells(c, static_cast<int>(i) + 1, rows[order[i]][static_cast<std::size_t>(c)]);
                grid.SetObjects(c, static_cast<int>(i) + 1, objects[order[i]][static_cast<std::size_t>(c)]);
            }
        }
    }
    for (int row = 1; row < grid.RowCount(); ++row)
    {
        const AnsiString cell = Trim(Cell(grid, col, row));
        // The all-classes word is accepted as the whole cell, in any letter case; inside a list it
        // goes through the check like any other item.
        if (cell.empty() || (allAllowed && SameNoCase(cell, "<ALL>")))
        {
            continue;
        }
        TStringList classes;
        CommaItems(cell, classes);
        const AnsiString key = Cell(grid, 0, row);
        // Ties the row's key from column 0 to the check, so the same class can be known in one row
        // and unknown in another.
        const TClassCheck ofRow = [&check, &key](const AnsiString& code) { return check(key, code); };
        // The unknown classes are removed from the local list, not from the grid, and come back as
        // one text that gives the names to report.
        const AnsiString unknown = RemoveUnknownClasses(classes, &ofRow);
        if (!unknown.empty())
        {
            // Just the first unknown class is named: "X,Y" gives "X". With a single name find
            // answers npos, and substr then takes the whole text.
            const AnsiString first = unknown.substr(0, unknown.find(','));
            return Fail(grid, col, row, UnknownClassInListText(first, Cell(grid, col, row)));
        }
    }
    return true;
}

bool CheckGridTextColumn(TStringGrid& grid, int col, int maximumLength, bool required)
{
    for (int row = 1; row < grid.RowCount(); ++row)
    {
        const AnsiString cell = Cell(grid, col, row);
        const AnsiString text = Trim(cell);
        if (text.empty())
        {
            if (required)
            {
                return Fail(grid, col, row, Text(TextId::NoValueEntered));
            }
            continue;
        }
        // The length counts the trimmed text and the maximum is inclusive: with 12, a code of 12
        // characters between blanks passes and one of 13 fails.
        if (static_cast<int>(text.size()) > maximumLength)
        {
            return Fail(grid, col, row, Text(TextId::TooLongLine) + cell);
        }
    }
    return true;
}

bool CheckGridCode12Column(TStringGrid& grid, int col)
{
    return CheckGridTextColumn(grid, col, 12, false);
}

bool CheckGridCode12ColumnB(TStringGrid& grid, int col)
{
    return CheckGridTextColumn(grid, col, 12, false);
}

bool CheckGridCode4Column(TStringGrid& grid, int col)
{
    return CheckGridTextColumn(grid, col, 4, false);
}

bool CheckGridLimitKindColumn(TStringGrid& grid, int col)
{
    return CheckColumn(
        grid, col, false, [](const AnsiString& text) { return IsValidLimitKindList(text, 1000); },
        [](const AnsiString& cell) { return Text(TextId::BadLimitKind) + cell; });
}

bool CheckGridNotEmptyColumn(TStringGrid& grid, int col)
{
    // The flag true is what makes this check work: it sends empty cells to the test, which the
    // other column checks skip.
    return CheckColumn(
        grid, col, true, [](const AnsiString& text) { return !text.empty(); },
        [](const AnsiString&) { return Text(TextId::OnlyNonEmpty); });
}

// Looks for items repeated within a cell or across the rows of the column. It answers the row of
// the first repeat, the later of the two places, or -1. The rows "A,B" and "C,A,B" give row 2 and
// the text "A,B".
int FindRepeatedListEntry(const TStringGrid& grid, int col, bool stopAtFirst, AnsiString& text)
{
    std::set<AnsiString> seen;
    std::set<AnsiString> repeats;
    int found = -1;
    for (int row = 1; row < grid.RowCount(); ++row)
    {
        TStringList items;
        CommaItems(Cell(grid, col, row), items);
        for (int i = 0; i < items.Count(); ++i)
        {
            if (!seen.insert(items.Strings(i)).second)
            {
                repeats.insert(items.Strings(i));
                if (found < 0)
                {
                    found = row;
                }
            }
        }
        // The stop comes after the whole row has been read, so the text can name several repeats
        // from that row.
        if (stopAtFirst && found >= 0)
        {
            break;
        }
    }
    // The caller's text is replaced just when there is a repeat; otherwise it keeps what it held.
    // The set puts the names in sorted order, each of them once.
    if (!repeats.empty())
    {
        text.clear();
        for (const AnsiString& item : repeats)
        {
            text += (text.empty() ? "" : ",") + item;
        }
    }
    return found;
}

// The search starts at row 0, so the title row can match and an answer of 0 is a hit. Callers have
// to test for a negative answer, which also covers a null grid and a column out of range.
int FindGridRowText(const TStringGrid* grid, int col, const AnsiString& text)
{
    if (!grid || col < 0 || col >= grid->ColCount())
    {
        return -1;
    }
    for (int row = 0; row < grid->RowCount(); ++row)
    {
        if (SameNoCase(grid->Cells(col, row), text))
        {
            return row;
        }
    }
    return -1;
}

bool FindGridDuplicate(const TStringGrid& grid, int row, const AnsiString& text)
{
    for (int other = 1; other < grid.RowCount(); ++other)
    {
        // The row itself is left out, so an unchanged key doesn't clash with itself. The
        // comparison is exact: letter case and blanks count.
        if (other != row && grid.Cells(0, other) == text)
        {
            return true;
        }
    }
    return false;
}

bool CheckMinClientAssetsGrid(TStringGrid& grid, char delimiter)
{
    for (int row = 1; row < grid.RowCount(); ++row)
    {
        if (!CheckClientCode(Cell(grid, 0, row), delimiter))
        {
            PutOnBadCell(grid, 0, row);
            return false;
        }
        double value = 0;
        // Blanks are removed before the number is read, so digits typed in groups, as in "1 000",
        // are read as 1000.
        if (!ReadNumber(RemoveBlanks(Cell(grid, 1, row)), value))
        {
            PutOnBadCell(grid, 1, row);
            return false;
        }
    }
    return true;
}

bool CheckOptionOrderRestrictions(TStringGrid& grid)
{
    for (int row = 1; row < grid.RowCount(); ++row)
    {
        if (!CheckInstrumentCode(Cell(grid, 0, row)))
        {
            PutOnBadCell(grid, 0, row);
            return false;
        }
        if (!CheckDateText(Trim(Cell(grid, 1, row)), true))
        {
            PutOnBadCell(grid, 1, row);
            return false;
        }
        const AnsiString deviation = RemoveBlanks(Cell(grid, 2, row));
        double value = 0;
        // An empty deviation passes. The sign is tested after ReadNumber has succeeded, as value
        // is not set by the cell before that.
        if (!deviation.empty() && !(ReadNumber(deviation, value) && value >= 0))
        {
            PutOnBadCell(grid, 2, row);
            return false;
        }
        // The two terms are optional as well: an empty cell passes, and a filled one must be a
        // whole number that is not negative.
        for (const int col : {3, 4})
        {
            const AnsiString term = Trim(Cell(grid, col, row));
            int days = 0;
            if (!term.empty() && !ReadNonNegativeInt(term, days))
            {
                PutOnBadCell(grid, col, row);
                return false;
            }
        }
    }
    return true;
}

bool CheckMinOrderQuantityRow(TStringGrid& grid, int row, bool showMessages, const TGridRowClassCheck& check)
{
    const AnsiString cls = Trim(Cell(grid, 0, row));
    // A row without a class is passed over entirely, even if its other columns are filled.
    if (cls.empty())
    {
        return true;
    }
    // Holds the column of the first error, with -1 for none. It also ends the loop below, so a row
    // with an unknown class and a bad quantity reports the class, in column 0.
    int bad = -1;
    AnsiString message;
    TStringList classes;
    CommaItems(cls, classes);
    const TClassCheck ofRow = [&check, row](const AnsiString& code) { return check(row, code); };
    if (!RemoveUnknownClasses(classes, &ofRow).empty())
    {
        bad = 0;
        message = Text(TextId::InvalidClass) + Cell(grid, 0, row);
    }
    for (int col = 2; bad < 0 && col <= 4; ++col)
    {
        // The quantity is required; the interval and the count may be left out.
        const AnsiString cell = Trim(Cell(grid, col, row));
        int number = 0;
        if ((col == 2 || !cell.empty()) && !ReadNonNegativeInt(cell, number))
        {
            bad = col;
            message = Text(TextId::SecBadQuantity) + Cell(grid, col, row);
        }
    }
    if (bad < 0)
    {
        return true;
    }
    // Turning messages off silences the box alone; the bad cell is still opened and the answer is
    // still false.
    if (showMessages)
    {
        ShowMessage(message);
    }
    PutOnBadCell(grid, bad, row);
    return false;
}

bool CheckMinOrderQuantityGrid(TStringGrid& grid, bool showMessages, const TGridRowClassCheck& check)
{
    // Stops at the first bad row, so one call shows at most one message and leaves the editor on
    // that row.
    for (int row = 1; row < grid.RowCount(); ++row)
    {
        if (!CheckMinOrderQuantityRow(grid, row, showMessages, check))
        {
            return false;
        }
    }
    return true;
}

bool CheckCurrencyGrid(TStringGrid& grid)
{
    for (int row = 1; row < grid.RowCount(); ++row)
    {
        if (!CheckCurrencyCode(Cell(grid, 0, row)))
        {
            PutOnBadCell(grid, 0, row);
            return false;
        }
    }
    return true;
}

// ------------------------------------------------------ control utilities

namespace
{

bool IsContainer(const TControl& control)
{
    return dynamic_cast<const TPanel*>(&control) || dynamic_cast<const TGroupBox*>(&control) ||
           dynamic_cast<const TFrame*>(&control) || dynamic_cast<const TPageControl*>(&control) ||
           dynamic_cast<const TTabSheet*>(&control);
}

// These controls get their enabled state from SetControlEnabled even when the caller asks for
// colours alone.
bool AlwaysTakesState(const TControl& control)
{
    return dynamic_cast<const TMemo*>(&control) || dynamic_cast<const TStringGrid*>(&control) ||
           dynamic_cast<const TListBox*>(&control) || dynamic_cast<const TListView*>(&control) ||
           dynamic_cast<const TDateTimePicker*>(&control);
}

} // namespace

// For a container the children are set one after the other, at any depth, and the container's own
// state and font stay as they are. Without setState most other controls change just their colours.
void SetControlEnabled(TControl& control, bool enabled, bool setState)
{
    // A radio group is handled as one control, although it can count as a group box, so its own
    // buttons are not visited one by one.
    if (IsContainer(control) && !dynamic_cast<const TRadioGroup*>(&control))
    {
        const auto& container = static_cast<const TWinControl&>(control);
        for (int i = 0; i < container.ControlCount(); ++i)
        {
            SetControlEnabled(*container.Controls(i), enabled, setState);
        }
        return;
    }
    control.Font().SetColor(enabled ? clWindowText : clGrayText);
    if (dynamic_cast<const TCustomEdit*>(&control))
    {
        control.SetColor(enabled ? clWindow : clBtnFace);
    }
    if (AlwaysTakesState(control))
    {
        control.SetEnabled(enabled);
        if (auto* memo = dynamic_cast<TMemo*>(&control))
        {
            // The memo's read-only flag follows the enabled state here, so enabling a memo through
            // this function also makes it writable.
            memo->SetReadOnly(!enabled);
        }
    }
    else if (setState)
    {
        control.SetEnabled(enabled);
    }
}

void ShowTextInMemo(const AnsiString& text, TMemo& memo)
{
    memo.SetEnabled(true);
    memo.Lines().Clear();
    memo.Lines().Add(text);
}

void ShowClientTypeControls(const TClientTypeControls& c, bool readOnly, int type)
{
    // A negative type means that no type is chosen. The amounts are emptied, and as it matches
    // none of the types below, the controls tied to a type are disabled too.
    if (type < 0)
    {
        for (TControl* field : {c.brokerEdit, c.tradeEdit, c.lotEdit, c.oneSecEdit, c.extra})
        {
            if (field)
            {
                field->SetText("");
            }
        }
    }
    const bool editable = !readOnly;
    // Labels are passed with false and so just turn grey, while fields are really disabled. Null
    // pointers are allowed, as a form may lack some of the controls.
    const auto pair = [editable](TControl* label, TControl* field, bool active)
    {
        if (label)
        {
            SetControlEnabled(*label, editable && active, false);
        }
        if (field)
        {
            SetControlEnabled(*field, editable && active, true);
        }
    };
    // A field is active for the types that use it: type 4 opens both the broker and the trade
    // field, type 7 the trade and the one-security field. Pairs given true depend on readOnly
    // alone.
    pair(c.brokerLabel, c.brokerEdit, type == 1 || type == 4 || type == 8);
    pair(c.tradeLabel, c.tradeEdit, type == 3 || type == 4 || type == 7);
    pair(c.lotLabel, c.lotEdit, type == 6);
    pair(c.oneSecLabel, c.oneSecEdit, type == 5 || type == 7);
    pair(c.planLabel, c.planCombo, type == 2);
    pair(nullptr, c.scalePanel, type == 2);
    pair(nullptr, c.byClassPanel, true);
    pair(c.repoLabel, c.repoEdit, true);
    pair(c.maxValueLabel, c.maxValueEdit, true);
    pair(nullptr, c.ignoreUserCommission, true);
    pair(c.otherLabel, c.otherEdit, true);
}

// ----------------------------------------------------- panels and rows

void SetCheckBoxTriState(TCheckBox& box, int value)
{
    // A value other than -1, 0 and 1 matches no branch and leaves the box as it was.
    if (value == -1)
    {
        // A box shown grey is a three-state box: the window takes the grey
        // state only with that style.
        if (!box.AllowGrayed())
        {
            box.SetAllowGrayed(true);
        }
        box.SetState(cbGrayed);
    }
    else if (value == 1)
    {
        box.SetState(cbChecked);
    }
    else if (value == 0)
    {
        box.SetState(cbUnchecked);
    }
}

void ShowCommissionScaleSettings(const TCommissionScaleSettings* settings, TEdit& minimum, TEdit& maximum,
                                 TCheckBox* repoTerm, TCheckBox& fromPrice, TEdit& trade, TEdit& turnover)
{
    // Null settings and values not above the floor give an empty field. The first three fields use
    // a floor just below zero, so 0 is shown; the trade commission uses one just above it, so 0
    // leaves its field empty.
    const auto show = [](TEdit& edit, const TCommissionScaleSettings* s, double value, double floor)
    { edit.SetText(s && value > floor ? NumberText(value) : AnsiString()); };
    // The null test is repeated in the arguments because they are evaluated before the helper
    // could look at the pointer.
    show(minimum, settings, settings ? settings->MinValue : -1, -1e-13);
    show(maximum, settings, settings ? settings->MaxValue : -1, -1e-13);
    show(turnover, settings, settings ? settings->MinVolume : -1, -1e-13);
    show(trade, settings, settings ? settings->TradeCommission : -1, 1e-13);
    fromPrice.SetChecked(settings && settings->CommissionScaleFromPrice);
    if (repoTerm)
    {
        repoTerm->SetChecked(settings && settings->ConsiderRepoTerm);
    }
}

TEdit* ReadCommissionScaleSettings(TCommissionScaleSettings& settings, TEdit& minimum, TEdit& maximum,
                                   TCheckBox* repoTerm, TCheckBox& fromPrice, TEdit& trade, TEdit& turnover)
{
    const struct
    {
        TEdit* edit;
        double* target;
        TextId message;
    } fields[] = {{&minimum, &settings.MinValue, TextId::BadMinCommission},
                  {&maximum, &settings.MaxValue, TextId::BadMaxCommission},
                  {&turnover, &settings.MinVolume, TextId::BadMinTurnover},
                  {&trade, &settings.TradeCommission, TextId::BadTradeCommission}};
    // The fields are stored one by one as they pass, so an error in the third leaves the first two
    // already changed and the flags unread. The answer is the edit to correct, or null on success.
    // An empty field is stored as -1, which ShowCommissionScaleSettings shows as empty again.
    for (const auto& field : fields)
    {
        const AnsiString text = Trim(field.edit->Text());
        double value = -1;
        if (!text.empty() && !ReadNumber(text, value))
        {
            ShowMessage(Text(field.message));
            return field.edit;
        }
        *field.target = text.empty() ? -1 : value;
    }
    // The from-price flag is the box's: leaving the panel keeps a ticked
    // flag instead of clearing it.
    settings.CommissionScaleFromPrice = fromPrice.Checked();
    // When the form has no such box, the flag is stored as false, whatever it was before.
    settings.ConsiderRepoTerm = repoTerm && repoTerm->Checked();
    return nullptr;
}

void FillBrokerCommissionCombo(TComboBox& combo, const TOwnedList<TTariffPlan>& plans, const TTariffPlan* current)
{
    combo.Items().Clear();
    // The default entry takes item 0 with a null object, so plan i sits at item i + 1. A null
    // current plan, or one not in the list, leaves the default selected.
    combo.Items().AddObject(Text(TextId::ByDefault), nullptr);
    int selected = 0;
    for (std::size_t i = 0; i < plans.size(); ++i)
    {
        // The combo keeps bare addresses of plans the list owns, so it has to be filled again
        // after plans are removed.
        combo.Items().AddObject(plans[i]->name, plans[i].get());
        if (plans[i].get() == current)
        {
            selected = static_cast<int>(i) + 1;
        }
    }
    combo.SetItemIndex(selected);
}

// Throws EInvalidArgument at the first bad cell, in column order. Fields read before it are
// already overwritten, so a caller that needs all or nothing should read into a copy.
void ReadSecurityWeightRow(const TStringGrid& grid, int row, TSecurityWeight& weight)
{
    const auto number = [&grid, row](int col, TextId message, bool optional, bool percent) -> double
    {
        const AnsiString text = RemoveBlanks(grid.Cells(col, row));
        double value = 0;
        if (optional && text.empty())
        {
            return -1;
        }
        // Optional cells refuse negative numbers, since -1 is their mark for empty. The percent
        // limit sits a little above 100, so 100 passes despite rounding and 101 fails.
        if (!ReadNumber(text, value) || (optional && value < 0) || (percent && value >= 100.0000000000001))
        {
            throw EInvalidArgument(Text(message));
        }
        return value;
    };
    weight.code = Trim(grid.Cells(0, row)).substr(0, 20);
    weight.longWeight = number(1, TextId::IntolerableValue, false, false);
    weight.shortWeight = number(2, TextId::IntolerableValue, false, false);
    weight.longVolume = number(3, TextId::IntolerableLongAssets, true, false);
    weight.shortVolume = number(4, TextId::IntolerableShortAssets, true, false);
    weight.discountDeviation = number(5, TextId::IntolerableDeviation, true, true);
    // Weights are read as not optional, so a negative number gets through the reader and is
    // replaced here by the neutral 1: -0.5 becomes 1, while 0 stays 0.
    if (weight.longWeight < 0)
    {
        weight.longWeight = 1;
    }
    if (weight.shortWeight < 0)
    {
        weight.shortWeight = 1;
    }
}

void ReadSecurityDiscountRow(const TStringGrid& grid, const TComboBox& comboA, const TComboBox& comboB,
                             TSecurityDiscounts& discount, int row)
{
    // An empty cell gives -1 for "not set" and a typed negative number is refused, so a negative
    // field can only come from an empty cell.
    const auto number = [&grid, row](int col, TextId message) -> double
    {
        const AnsiString text = RemoveBlanks(grid.Cells(col, row));
        double value = 0;
        if (text.empty())
        {
            return -1;
        }
        if (!ReadNumber(text, value) || value < 0)
        {
            throw EInvalidArgument(Text(message));
        }
        return value;
    };
    discount.code = Trim(grid.Cells(0, row));
    discount.DLong = number(1, TextId::BadDLong);
    discount.DShort = number(2, TextId::BadDShort);
    discount.DMinLong = number(3, TextId::BadDMinLong);
    discount.DMinShort = number(4, TextId::BadDMinShort);
    discount.KLong = number(5, TextId::BadKLong);
    discount.KShort = number(6, TextId::BadKShort);
    // The limit of 1 holds for DLong and DMinLong; the short discounts and the coefficients have
    // no upper bound. An unset -1 passes.
    if (discount.DLong > 1)
    {
        throw EInvalidArgument(Text(TextId::DLongAboveOne));
    }
    if (discount.DMinLong > 1)
    {
        throw EInvalidArgument(Text(TextId::DMinLongAboveOne));
    }
    discount.text = grid.Cells(7, row);
    // The casts are there because Items is not a const method; the lists are just searched.
    const auto& itemsA = const_cast<TComboBox&>(comboA).Items();
    const auto& itemsB = const_cast<TComboBox&>(comboB).Items();
    // A text the combo doesn't list gives -1 from IndexOf and is stored as 0, the first item.
    discount.flagA = std::max(itemsA.IndexOf(grid.Cells(8, row)), 0);
    discount.flagB = std::max(itemsB.IndexOf(grid.Cells(9, row)), 0);
}

void ShowValueWithUnit(const AnsiString& unit, TEdit& valueEdit, TEdit& unitEdit, TComboBox& unitCombo, double value)
{
    // A value that is not set and a missing unit are treated alike: both fields are emptied and
    // the combo goes to item 0. Item 0 also stands for percent, which leaves the unit field empty,
    // and item 1 for a unit written out.
    if (value <= -1e-13 || unit.empty())
    {
        valueEdit.SetText("");
        unitEdit.SetText("");
        unitCombo.SetItemIndex(0);
    }
    else if (unit == "%")
    {
        valueEdit.SetText(NumberText(value));
        unitEdit.SetText("");
        unitCombo.SetItemIndex(0);
    }
    else
    {
        valueEdit.SetText(NumberText(value));
        unitEdit.SetText(unit);
        unitCombo.SetItemIndex(1);
    }
    // A VCL combo doesn't raise OnChange when code sets its item, so the handler is called by
    // hand. It comes last so that it finds the fields already filled.
    if (unitCombo.OnChange)
    {
        unitCombo.OnChange(&unitCombo);
    }
}

void EnableLossLimitEdit(TControl& label, TEdit& edit, const TComboBox& unitCombo)
{
    // Item 1 is the choice ShowValueWithUnit makes for a written-out unit; with any other item the
    // edit is disabled and emptied, so no old unit stays behind.
    const bool amount = unitCombo.ItemIndex() == 1;
    label.SetEnabled(amount);
    edit.SetEnabled(amount);
    if (!amount)
    {
        edit.SetText("");
    }
}

} // namespace scrivel
