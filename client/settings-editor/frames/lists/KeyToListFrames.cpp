/*
 * Checks what the user enters in three grids and carries it into the bound lists. In the two class
 * frames the grid is the working copy: ApplyGrid checks the key column, ReadClassCells turns the
 * rows into new records, and Replace swaps those in and refills the grid. Rows added or deleted
 * there reach the list only through the next ApplyGrid that passes. In the position price frame
 * the list is the working copy: row n shows record n - 1, so a change to the list's order or
 * length has to be followed by Refill before ItemOfRow is used again.
 */
#include "frames/lists/KeyToListFrames.h"

#include <algorithm>

#include "dialogs/Dialogs.h"
#include "frames/FrameSetHelpers.h"
#include "frames/PanelChecks.h"
#include "frames/RowAdders.h"
#include "grids/GridEditing.h"
#include "grids/GridUtils.h"
#include "grids/ListHelpers.h"
#include "grids/OptionControls.h"
#include "host/HostServices.h"
#include "model/InstrumentSets.h"
#include "model/ListOrderings.h"
#include "model/SectionRules.h"
#include "resources/Texts.h"
#include "text/DealerEditorUtils.h"
#include "text/KeyChars.h"
#include "text/TextUtils.h"

using namespace vcl;

namespace scrivel
{
namespace
{

AnsiString Arg(TextId id, const AnsiString& argument)
{
    return StringReplace(Text(id), "%1", argument, rfReplaceAll);
}

// The rate levels as numbers; texts that are no numbers sort with every
// other.
void SortByLevel(TOwnedList<TBoardTag>& list)
{
    // Numbers are compared as numbers, so level 9 stands before 10, where a comparison of the
    // texts would put "10" first.
    std::stable_sort(list.begin(), list.end(),
                     [](const std::unique_ptr<TBoardTag>& a, const std::unique_ptr<TBoardTag>& b)
                     {
                         int x = 0;
                         int y = 0;
                         return TryStrToInt(a->key, x) && TryStrToInt(b->key, y) && x < y;
                     });
}

void SortByKeyBytes(TOwnedList<TBoardTag>& list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const std::unique_ptr<TBoardTag>& a, const std::unique_ptr<TBoardTag>& b)
                     { return a->key < b->key; });
}

} // namespace

// ------------------------------------------------- list-rebuilding frames

void TKeyToClassesFrame::SetDataAndRefill(TOwnedList<TBoardTag>* list, TTreeNode* node, bool allMarker)
{
    // The list and the flag are stored even when BeginBinding answers that no refill is due, so a
    // later ApplyGrid works on the new list.
    list_ = list;
    AllAllowed = allMarker;
    if (BeginBinding(node))
        Refill();
}

void TKeyToClassesFrame::Refill()
{
    TStringGrid& grid = *Grid();
    WhileSelecting(
        [&]
        {
            grid.SetEditorMode(false);
            FillTwoColumnGrid(grid, list_, false, ListTitle(), KeyTitle());
            // Row n is marked with the address of record n - 1. ShowsOwnKey compares these marks
            // later, so they have to be set anew whenever the records are replaced.
            for (int row = 1; list_ != nullptr && row <= RecordCount(*list_); ++row)
                MarkGridRow(grid, row, &*(*list_)[static_cast<std::size_t>(row - 1)]);
        });
    EnableEditing(list_ != nullptr);
}

// Needs a bound list, which the ApplyGrid methods check first. After a failure built may hold the
// rows read so far, and the caller drops it. The keys are copied from the grid as they stand, so a
// frame that rewrites its key cells has to do so before this call.
bool TKeyToClassesFrame::ReadClassCells(TOwnedList<TBoardTag>& built)
{
    TStringGrid& grid = *Grid();
    const THeldValues held = HeldTags(*list_);
    // Every class of the rows above, case ignored.
    TStringList seen;
    // Find works on a sorted list only, hence the sorting here and for the entries below.
    seen.SetSorted(true);
    seen.SetDuplicates(dupIgnore);
    for (int row = 1; row < grid.RowCount(); ++row)
    {
        const AnsiString cell = grid.Cells(1, row);
        const AnsiString upper = Trim(UpperCase(cell));
        TStringList entries;
        // A class repeated inside one cell is not an error: "B,A,B" gives the two entries A and B.
        entries.SetSorted(true);
        entries.SetDuplicates(dupIgnore);
        // The marker counts only when it is the whole cell, with blanks around it and letter case
        // ignored. Next to other codes it is treated as one more class code.
        if (AllAllowed && upper == kAll)
        {
            entries.Add(kAll);
        }
        else
        {
            TStringList parts;
            SplitToStringList(parts, cell, ",", true);
            // A cell of commas alone names no class, as an empty one; a row
            // the list holds as it stands (the file gave it) is kept.
            if (parts.Count() == 0 && !held.Holds(HeldRow({grid.Cells(0, row), cell})))
            {
                ReportAtCell(Text(TextId::FramesNoClassList), 1, row);
                return false;
            }
            if (const AnsiString unknown = FindUnknownClass(cell, false, held, grid.Cells(0, row)); !unknown.empty())
            {
                ReportAtCell(Text(TextId::FramesInvalidClassCode) + unknown, 1, row);
                return false;
            }
            for (int i = 0; i < parts.Count(); ++i)
                entries.Add(parts.Strings(i));
        }
        // The entries are compared with the rows above before they join them, so the later row
        // gets the report: with "A,B" in row 1 and "B,C" in row 2, B is reported in row 2. The
        // all-marker is compared like any other entry, so two rows of it clash, while one beside a
        // row with named classes does not.
        for (int i = 0; i < entries.Count(); ++i)
        {
            int at = 0;
            if (seen.Find(entries.Strings(i), at))
            {
                ReportAtCell(Arg(TextId::FramesClassDuplicated, entries.Strings(i)), 1, row);
                return false;
            }
        }
        for (int i = 0; i < entries.Count(); ++i)
            seen.Add(entries.Strings(i));
        auto tag = std::make_unique<TBoardTag>();
        tag->key = grid.Cells(0, row);
        tag->value = TakenTagClasses(held, tag->key, cell, entries);
        built.push_back(std::move(tag));
    }
    return true;
}

void TKeyToClassesFrame::Replace(TOwnedList<TBoardTag>& built, bool byNumber)
{
    if (byNumber)
        SortByLevel(built);
    else
        SortByKeyBytes(built);
    *list_ = std::move(built);
    // The assignment has destroyed the old records, and the marks in the grid still hold their
    // addresses. Refilling sets new marks and shows the sorted order. The list object itself stays
    // the same, so the owner's pointer to it remains valid.
    Refill();
}

void TKeyToClassesFrame::AddKeyRow(const AnsiString& key, const AnsiString& duplicated)
{
    if (SelectListedKey(key, duplicated))
        return;
    TStringGrid& grid = *Grid();
    // The row is added to the grid alone. Its class cell starts without classes, and ApplyGrid
    // refuses the row until some are entered.
    WhileSelecting(
        [&]
        {
            grid.SetEditorMode(false);
            AddKeyValueGridRow(grid, key, KeyTitle(), Text(TextId::FramesTitleClassList));
        });
    MarkChanged();
}

bool TKeyToClassesFrame::ShowsOwnKey(int row) const
{
    const TStringGrid& grid = *Grid();
    if (list_ == nullptr || row < 1 || row >= grid.RowCount())
        return false;
    // The mark is only compared, never followed: the record it names may
    // have left the list.
    const void* mark = GridRowMark(grid, row);
    // A row without a mark skips the loop and gets false. The search by address also gives false
    // for a mark whose record is gone, without reading that record.
    for (int i = 0; mark != nullptr && i < RecordCount(*list_); ++i)
    {
        const auto& record = *(*list_)[static_cast<std::size_t>(i)];
        // Blanks around the key do not matter, but any other edit of the cell ends the exemption,
        // and the key must then pass the normal check.
        if (&record == mark)
            return Trim(record.key) == Trim(grid.Cells(0, row));
    }
    return false;
}

// ------------------------------------------------------ market-risk rates

#define FRAME_CLASS TFrameDiscountsTypeByClasses
// The same .def is included in the class body as its fields, so a control is added or renamed
// there for both uses.
#define FRAME_ROWS "frames/lists/DiscountsTypeByClasses.def"
#include "frames/FrameOutline.h"

TFrameDiscountsTypeByClasses::TFrameDiscountsTypeByClasses(TComponent* owner) : TKeyToClassesFrame(owner)
{
    LoadRows(this);
    BindControls(strGrdCommissionCurrency, bBtnCommissionCurrencyAdd, bBtnCommissionCurrencyDel);
    // Delete stays in an open editor while the row's level is not empty.
    SetKeyRules({TInsertKey::Always, TDeleteKey::UnlessEditorHoldsText, 0, ""});
    strGrdCommissionCurrency->SetColWidths(1, 300);
    // No list is bound yet, so this writes the titles and leaves editing disabled.
    Refill();
}

AnsiString TFrameDiscountsTypeByClasses::KeyTitle() const
{
    return Text(TextId::KeyListRiskRateTitle);
}

AnsiString TFrameDiscountsTypeByClasses::ListTitle() const
{
    return Text(TextId::FramesTitleClassList);
}

// Hides the base method, which is not virtual: a call through a TKeyToClassesFrame pointer runs
// the base version, which sets no caption and refills without a list too.
void TFrameDiscountsTypeByClasses::SetDataAndRefill(TOwnedList<TBoardTag>* list, TTreeNode* node, bool allMarker)
{
    lblRiskRateCaption->SetCaption(Text(TextId::KeyListRiskRateCaption));
    list_ = list;
    AllAllowed = allMarker;
    // BeginBinding runs even when the list is null. Rows left in the grid then have no effect,
    // because ApplyGrid and the buttons stop at a null list_.
    if (BeginBinding(node) && list_ != nullptr)
        Refill();
}

// The steps depend on their order: the level cells are checked and rewritten first, then compared
// with each other, then read into the new list together with the classes. The bound list is
// touched only by Replace at the end.
bool TFrameDiscountsTypeByClasses::ApplyGrid()
{
    if (list_ == nullptr)
        return true;
    TStringGrid& grid = *strGrdCommissionCurrency;
    // Every rate cell that is no integer is told, each with its own
    // message, before the list may change.
    bool failed = false;
    for (int row = 1; row < grid.RowCount(); ++row)
    {
        const AnsiString cell = grid.Cells(0, row);
        // A level the row's record holds (the file gave it) stays as read.
        if (ShowsOwnKey(row))
            continue;
        int level = 0;
        if (!TryStrToInt(cell, level))
        {
            ReportAtCell(Text(TextId::InvalidValue) + cell, 0, row);
            failed = true;
            continue;
        }
        // Both ends are allowed: 0 and 255 pass, 256 is refused. Unlike a text that is no number,
        // a level out of range ends the check at once, so the rows below it are not looked at.
        if (level < 0 || level > 255)
        {
            ReportAtCell(Format("%s %s (%s %d %s %d)!", Text(TextId::RangedIntegerInvalid), cell,
                                Text(TextId::RangedIntegerRange), 0, Text(TextId::RangedIntegerTo), 255),
                         0, row);
            return false;
        }
        // The plain form is written back so that "007" and "7" look alike to the duplicate check
        // below, and so that ReadClassCells copies the plain form as the key.
        grid.SetCells(0, row, IntToStr(level));
    }
    if (failed)
        return false;
    // Rows that kept the key of their record were skipped above but are compared here, so a level
    // that came in twice is still reported.
    if (const int repeated = FindDuplicateInGridColumn(grid, 0); repeated >= 1)
    {
        ReportAtCell(Arg(TextId::KeyListRiskRateDuplicated, grid.Cells(0, repeated)), 0, repeated);
        return false;
    }
    TOwnedList<TBoardTag> built;
    if (!ReadClassCells(built))
        return false;
    Replace(built, true);
    return true;
}

void TFrameDiscountsTypeByClasses::strGrdCommissionCurrencyKeyPress(TObject*, char& key)
{
    if (SwallowedByKeyDown(key))
        return;
    if (strGrdCommissionCurrency->Col() == 0)
        key = FilterIntegerKeyMinus(key, 0, false);
    else
        key = FilterCodeListKey(key, true);
}

// Both columns may be typed into here, so the column does not matter. With the title row alone the
// option is left as it was.
void TFrameDiscountsTypeByClasses::strGrdCommissionCurrencySelectCell(TObject*, int, int, bool&)
{
    if (strGrdCommissionCurrency->RowCount() > 1)
        SetGridOption(*strGrdCommissionCurrency, goEditing, true);
}

void TFrameDiscountsTypeByClasses::bBtnCommissionCurrencyAddClick(TObject*)
{
    // The order of the tests matters: ApplyGrid may rewrite the list and the grid, so it runs only
    // when a list is bound and the frame is not read-only. It also takes in the pending edits, so
    // the new row is added to a grid that matches the list.
    if (list_ == nullptr || ReadOnly || !ApplyGrid())
        return;
    AnsiString level;
    InputRangedInteger(Text(TextId::FramesAddingNewElement), Text(TextId::KeyListNewRiskRatePrompt), 0, 255, level);
    level = Trim(level);
    // An empty answer adds nothing; the prompt's text is the only sign of this that is looked at.
    if (level.empty())
        return;
    // The prompt may give the number as typed ("007"): the row holds it
    // plain, as the check writes it back.
    int number = 0;
    if (TryStrToInt(level, number))
        level = IntToStr(number);
    AddKeyRow(level, Arg(TextId::KeyListRiskRateDuplicated, level));
}

void TFrameDiscountsTypeByClasses::bBtnCommissionCurrencyDelClick(TObject*)
{
    // This changes the grid only. The record leaves the list when ApplyGrid next passes.
    if (list_ != nullptr && DeleteKeyRowAsked(Text(TextId::KeyListDeleteRiskRate), "?"))
        MarkChanged();
}

void TFrameDiscountsTypeByClasses::FrameExit(TObject*)
{
    // The result is not used: a failed check has shown its message and leaves the list as it was,
    // but does not hold the user in the frame.
    ApplyGrid();
}

// ---------------------------------------------- exchange commission classes

#define FRAME_CLASS TfrmMOEXCommissionClasses
#define FRAME_ROWS "frames/lists/MOEXCommissionClasses.def"
#include "frames/FrameOutline.h"

TfrmMOEXCommissionClasses::TfrmMOEXCommissionClasses(TComponent* owner) : TKeyToClassesFrame(owner)
{
    LoadRows(this);
    BindControls(strGrdClasses, bBtnAdd, bBtnDel, {TInsertKey::EditorClosed, TDeleteKey::EditorClosed, -1, ""});
    strGrdClasses->SetColWidths(1, 300);
    Refill();
}

AnsiString TfrmMOEXCommissionClasses::KeyTitle() const
{
    return Text(TextId::KeyListExchangeClassTitle);
}

AnsiString TfrmMOEXCommissionClasses::ListTitle() const
{
    return Text(TextId::FramesTitleClasses);
}

// The class cells are read before the keys are checked, so a fault in a class cell is reported
// first. This order works because the key cells are not rewritten here: the keys already copied
// into built are the same texts the checks below look at. If a key check fails, built is dropped.
bool TfrmMOEXCommissionClasses::ApplyGrid()
{
    if (list_ == nullptr)
        return true;
    TOwnedList<TBoardTag> built;
    if (!ReadClassCells(built))
        return false;
    TStringGrid& grid = *strGrdClasses;
    // Every unknown exchange class is told, each with its own message; one
    // the row's record holds (the file gave it) stays as read.
    bool failed = false;
    for (int row = 1; row < grid.RowCount(); ++row)
    {
        const AnsiString code = grid.Cells(0, row);
        // An unknown code passes only in the row that was filled with it; the same code in another
        // row is reported.
        if (!ClassExists(code) && !ShowsOwnKey(row))
        {
            ReportAtCell(Text(TextId::FramesInvalidClassCode) + code, 0, row);
            failed = true;
        }
    }
    if (failed)
        return false;
    if (const int repeated = FindDuplicateInGridColumn(grid, 0); repeated >= 1)
    {
        ReportAtCell(Arg(TextId::KeyListExchangeClassDuplicated, grid.Cells(0, repeated)), 0, repeated);
        return false;
    }
    // The keys are codes, so they are sorted as text and not as numbers.
    Replace(built, false);
    return true;
}

void TfrmMOEXCommissionClasses::strGrdClassesKeyDown(TObject*, WORD& key, TShiftState shift)
{
    GridKeyDown(key, shift);
}

void TfrmMOEXCommissionClasses::strGrdClassesKeyPress(TObject*, char& key)
{
    if (SwallowedByKeyDown(key))
        return;
    // Only the class column takes typed text, so the key column needs no filter.
    if (strGrdClasses->EditorMode() && strGrdClasses->Col() == 1)
        key = FilterCodeListKey(key, true);
}

void TfrmMOEXCommissionClasses::strGrdClassesSelectCell(TObject*, int col, int, bool&)
{
    // The exchange class comes from the class picker, never typed.
    SetGridOption(*strGrdClasses, goEditing, col != 0 && strGrdClasses->RowCount() > 1);
}

void TfrmMOEXCommissionClasses::bBtnAddClick(TObject*)
{
    if (list_ == nullptr || ReadOnly || !ApplyGrid())
        return;
    const AnsiString code = Trim(SelectClassCode());
    if (code.empty())
        return;
    // The chosen code is not checked against the known classes here; the next ApplyGrid does that
    // for the whole column.
    AddKeyRow(code, Arg(TextId::KeyListExchangeClassDuplicated, code));
}

void TfrmMOEXCommissionClasses::bBtnDelClick(TObject*)
{
    if (list_ != nullptr && DeleteKeyRowAsked(Text(TextId::KeyListDeleteExchangeClass), ")"))
        MarkChanged();
}

void TfrmMOEXCommissionClasses::FrameExit(TObject*)
{
    ApplyGrid();
}

// ------------------------------------------------ position price currency

#define FRAME_CLASS TFrmPositionPriceCurrency
#define FRAME_ROWS "frames/lists/PositionPriceCurrency.def"
#include "frames/FrameOutline.h"

TFrmPositionPriceCurrency::TFrmPositionPriceCurrency(TComponent* owner) : TGridFrame(owner)
{
    LoadRows(this);
    BindControls(strGrdInstruments, bBtnInstrumentsAdd, bBtnInstrumentsDel,
                 {TInsertKey::EditorClosed, TDeleteKey::EditorClosed, -1, ""});
    strGrdInstruments->SetColWidths(1, 300);
    ClearForm(false);
}

void TFrmPositionPriceCurrency::SetDataAndRefill(TPositionPriceCurrencyList* list, TTreeNode* node)
{
    list_ = list;
    OptionNode = node;
    // When the refill is skipped, the rows on screen must already match the new list, since
    // ItemOfRow finds records by position alone.
    if (!Selecting)
        Refill();
    Selecting = false;
}

void TFrmPositionPriceCurrency::ClearForm(bool enabled)
{
    TStringGrid& grid = *strGrdInstruments;
    WhileSelecting(
        [&]
        {
            grid.SetEditorMode(false);
            // A string grid needs fewer fixed rows than rows, so the fixed row is given up before
            // the count drops to the title row alone.
            grid.SetFixedRows(0);
            grid.SetRowCount(1);
            grid.SetCells(0, 0, Text(TextId::FramesTitleCurrency));
            grid.SetCells(1, 0, Text(TextId::FramesTitleInstruments));
        });
    EnableEditing(enabled);
}

void TFrmPositionPriceCurrency::Refill()
{
    TStringGrid& grid = *strGrdInstruments;
    // A negative answer means there is nothing to fill. It has to be handled before the list is
    // dereferenced below.
    if (StartListRefill(list_) < 0)
        return;
    FillListRows(grid, *list_,
                 [&](const TDEPositionPriceCurrencyItem& item, int row)
                 {
                     grid.SetCells(0, row, item.currency);
                     grid.SetCells(1, row, JoinStrings(item.instruments, true));
                 });
}

// Row 1 is record 0. The title row, a row past the end and an unbound list all give null, so
// callers use this as their test for a data row.
TDEPositionPriceCurrencyItem* TFrmPositionPriceCurrency::ItemOfRow(int row) const
{
    if (list_ == nullptr || row < 1 || row > static_cast<int>(list_->size()))
        return nullptr;
    return (*list_)[static_cast<std::size_t>(row - 1)].get();
}

void TFrmPositionPriceCurrency::SelectAndEdit(int col, int row)
{
    OpenGridCell(*strGrdInstruments, col, row);
}

// Returns false in every case, so that a check can report and fail in one statement.
bool TFrmPositionPriceCurrency::Fail(const AnsiString& message, int col, int row)
{
    ShowMessageOnce(message);
    SelectAndEdit(col, row);
    return false;
}

bool TFrmPositionPriceCurrency::CheckRepeatedInstruments(int index)
{
    if (list_ == nullptr)
        return true;
    const int count = static_cast<int>(list_->size());
    TStringList seen;
    // Instruments that differ only in letter case count as different here, unlike the class codes
    // of the other two frames. The setting is made before anything is added, because the sorted
    // order and Find depend on it.
    seen.SetCaseSensitive(true);
    seen.SetSorted(true);
    seen.SetDuplicates(dupIgnore);
    // Takes the instruments of all other records and looks up those of this one. With "A,B" in
    // record 0 and "B" in record 1, index 0 reports B in row 1 and index 1 reports it in row 2. An
    // instrument repeated inside one record is not reported.
    if (index >= 0 && index < count)
    {
        for (int i = 0; i < count; ++i)
            if (i != index)
                seen.AddStrings((*list_)[static_cast<std::size_t>(i)]->instruments);
        const TStringList& own = (*list_)[static_cast<std::size_t>(index)]->instruments;
        for (int k = 0; k < own.Count(); ++k)
        {
            int at = 0;
            if (seen.Find(own.Strings(k), at))
                return Fail(Arg(TextId::KeyListInstrumentDuplicated, own.Strings(k)), 1, index + 1);
        }
        return true;
    }
    // An index past the end has no record to check and passes; only a negative index goes on to
    // the whole list.
    if (index >= 0)
        return true;
    for (int i = 0; i < count; ++i)
    {
        const TStringList& instruments = (*list_)[static_cast<std::size_t>(i)]->instruments;
        for (int k = 0; k < instruments.Count(); ++k)
        {
            int at = 0;
            if (seen.Find(instruments.Strings(k), at))
                return Fail(Arg(TextId::KeyListInstrumentDuplicated, instruments.Strings(k)), 1, i + 1);
        }
        // Added only after the record's own check, so a repeat inside one record does not count as
        // a clash.
        seen.AddStrings(instruments);
    }
    return true;
}

bool TFrmPositionPriceCurrency::CheckAll()
{
    if (list_ == nullptr)
        return true;
    for (std::size_t i = 0; i < list_->size(); ++i)
        if ((*list_)[i]->instruments.Count() == 0)
            return Fail(Text(TextId::FrameSetNoInstrumentList), 1, static_cast<int>(i) + 1);
    // The current row is checked before the whole list so that a clash is shown where the user is
    // working. If row 1 has just been given an instrument of row 2, this reports row 1, while the
    // pass over the whole list would report row 2.
    if (ItemOfRow(strGrdInstruments->Row()) != nullptr && !CheckRepeatedInstruments(strGrdInstruments->Row() - 1))
        return false;
    if (!CheckRepeatedInstruments(-1))
        return false;
    TStringGrid& grid = *strGrdInstruments;
    // Currencies are compared through the grid's cells, so the rows have to show the list as it is
    // at this point.
    if (const int repeated = FindDuplicateInGridColumn(grid, 0); repeated >= 1)
        return Fail(Arg(TextId::FramesCurrencyDuplicated, grid.Cells(0, repeated)), 0, repeated);
    return true;
}

void TFrmPositionPriceCurrency::CheckOnClick()
{
    if (list_ != nullptr && ItemOfRow(strGrdInstruments->Row()) != nullptr)
        CheckAll();
}

void TFrmPositionPriceCurrency::GroupBoxInstrumentsClick(TObject*)
{
    CheckOnClick();
}

void TFrmPositionPriceCurrency::FrameClick(TObject*)
{
    CheckOnClick();
}

void TFrmPositionPriceCurrency::strGrdInstrumentsClick(TObject*)
{
    if (strGrdInstruments->Col() == 0)
        strGrdInstruments->SetEditorMode(false);
}

void TFrmPositionPriceCurrency::strGrdInstrumentsKeyPress(TObject*, char& key)
{
    if (SwallowedByKeyDown(key))
        return;
    TStringGrid& grid = *strGrdInstruments;
    if (grid.Col() == 0)
    {
        // Currencies come from the prompt, never typed into the cell.
        key = '\0';
        grid.SetEditorMode(false);
        return;
    }
    // Backspace and Enter are editing keys, not part of a code, so they go past the filter.
    if (key == kBackspace || key == kEnter)
        return;
    key = FilterInstrumentKey(key, false, false, false);
}

void TFrmPositionPriceCurrency::strGrdInstrumentsSelectCell(TObject*, int col, int row, bool& canSelect)
{
    // A selection made by the frame itself, as during a refill, must not start a check or open an
    // editor.
    if (Selecting)
        return;
    if (row < 1 || col < 0 || list_ == nullptr)
    {
        canSelect = false;
        return;
    }
    TStringGrid& grid = *strGrdInstruments;
    // Leaving an open cell is the moment its edit gets checked. On failure the move is refused,
    // because Fail has already selected and opened the cell at fault. With the editor closed the
    // move goes through unchecked.
    if (grid.EditorMode() && !CheckAll())
    {
        canSelect = false;
        return;
    }
    if (col == 0)
    {
        grid.SetEditorMode(false);
        SetGridOption(grid, goEditing, false);
    }
    else
    {
        // The grid shows an editor only while goEditing is set, so the option comes before the
        // editor mode.
        SetGridOption(grid, goEditing, true);
        grid.SetEditorMode(true);
    }
}

void TFrmPositionPriceCurrency::strGrdInstrumentsSetEditText(TObject*, int col, int row, const AnsiString& value)
{
    TDEPositionPriceCurrencyItem* item = ItemOfRow(row);
    if (item == nullptr || col != 1)
        return;
    // The record is rebuilt from the cell's whole text on each change, so "A,B" leaves exactly A
    // and B. Nothing is checked here: half-typed or repeated codes stay in the record until
    // CheckAll looks at them, and an emptied cell leaves a record without instruments, which
    // CheckAll reports.
    TStringList parts;
    SplitToStringList(parts, value, ",", true);
    item->instruments.Clear();
    for (int i = 0; i < parts.Count(); ++i)
        item->instruments.Add(parts.Strings(i));
    MarkChanged();
}

void TFrmPositionPriceCurrency::bBtnInstrumentsAddClick(TObject*)
{
    if (list_ == nullptr || ReadOnly || !CheckAll())
        return;
    const AnsiString code = AskNewCurrencyCode();
    if (code.empty())
        return;
    TStringGrid& grid = *strGrdInstruments;
    for (int row = 1; row < grid.RowCount(); ++row)
    {
        // Letter case is ignored, so "usd" is refused when USD is listed, and the row that has it
        // is selected.
        if (SameText(grid.Cells(0, row), code))
        {
            ShowMessage(Arg(TextId::FramesCurrencyDuplicated, code));
            WhileSelecting([&] { SelectGridCell(grid, 0, row); });
            return;
        }
    }
    std::unique_ptr<TDEPositionPriceCurrencyItem> item = NewPositionPriceCurrencyItem(code);
    // Sorting moves the owning pointers but not the records, so this address still identifies the
    // new record afterwards and gives its row.
    const TDEPositionPriceCurrencyItem* added = item.get();
    list_->push_back(std::move(item));
    SortPositionPriceCurrencyItems(*list_);
    Refill();
    int row = grid.RowCount() - 1;
    for (std::size_t i = 0; i < list_->size(); ++i)
        if ((*list_)[i].get() == added)
            row = static_cast<int>(i) + 1;
    SelectAndEdit(1, row);
    MarkChanged();
}

void TFrmPositionPriceCurrency::bBtnInstrumentsDelClick(TObject*)
{
    TStringGrid& grid = *strGrdInstruments;
    const int row = grid.Row();
    if (ItemOfRow(row) == nullptr)
        return;
    if (ConfirmYesNo(Text(TextId::FrameSetGroupDeleteQuestion) + (*list_)[static_cast<std::size_t>(row - 1)]->currency +
                     ")") != IDYES)
        return;
    // Erasing destroys the record and moves the later ones up by one. The refill has to follow at
    // once, or the rows below would stand for the wrong records.
    list_->erase(list_->begin() + (row - 1));
    Refill();
    // The deleted row may have been the last one. With three records, deleting row 3 leaves rows 0
    // to 2, and row 2 is selected.
    WhileSelecting([&] { SelectGridCell(grid, grid.Col(), std::min(row, grid.RowCount() - 1)); });
    MarkChanged();
}

void TFrmPositionPriceCurrency::FrameExit(TObject*)
{
    // The edits are already in the records, so a failure here only reports; it neither takes them
    // back nor stops the user from leaving.
    CheckAll();
}

void RegisterKeyToListFrameClasses()
{
    // Each frame is registered under its class name as text, so renaming a class means changing
    // both.
    RegisterComponentClass<TFrameDiscountsTypeByClasses>("TFrameDiscountsTypeByClasses");
    RegisterComponentClass<TfrmMOEXCommissionClasses>("TfrmMOEXCommissionClasses");
    RegisterComponentClass<TFrmPositionPriceCurrency>("TFrmPositionPriceCurrency");
}

} // namespace scrivel
