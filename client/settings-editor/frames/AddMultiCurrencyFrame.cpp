/*
 * Edits a two-level list through two grids: the left one shows the main currencies and the right
 * one the replacements of the record that shown_ and shownIndex_ refer to. Grid row i + 1 stands
 * for list item i, and a grid without a fixed row holds only the placeholder. Typed text stays in
 * the grids until FrameExit has checked both and copied them into the list, so a move to another
 * main currency or an addition runs that check first. The flags checked_, restoring_ and Selecting
 * keep the check from running again during the frame's own focus and selection changes.
 */
#include "frames/AddMultiCurrencyFrame.h"

#include <memory>

#include "dialogs/Dialogs.h"
#include "grids/GridUtils.h"
#include "model/RecordList.h"
#include "model/SectionIo.h"
#include "text/TextUtils.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"
#include "grids/GridEditing.h"

using namespace vcl;

namespace scrivel
{
namespace
{

bool Modified(TShiftState shift)
{
    return (shift & (ssShift | ssAlt | ssCtrl)) != 0;
}

// Key filters judge a key against the text being edited, so the open editor's text goes before the
// cell's.
AnsiString EditorText(const TStringGrid& grid)
{
    if (grid.EditorMode() && grid.InplaceEditor() != nullptr)
        return grid.InplaceEditor()->Text();
    return grid.Cells(grid.Col(), grid.Row());
}

// The grid's rows for count items: the fixed title row over them, or the
// single unfixed row with the placeholder (its other cells empty).
void PrepareRows(TStringGrid& grid, int count, const std::vector<AnsiString>& titles)
{
    grid.SetEditorMode(false);
    // The fixed row is taken away before the row count changes and put back last, because a VCL
    // grid needs more rows than fixed rows. Three items give four rows with one fixed; none gives
    // a single unfixed row. The other methods read FixedRows() == 0 as "no items".
    grid.SetFixedRows(0);
    grid.SetRowCount(count + 1);
    for (int col = 0; col < grid.ColCount(); ++col)
    {
        AnsiString title;
        if (count == 0)
            title = col == 0 ? Text(TextId::AmcNoCurrencies) : AnsiString();
        else if (col < static_cast<int>(titles.size()))
            title = titles[static_cast<std::size_t>(col)];
        grid.SetCells(col, 0, title);
    }
    if (count > 0)
        grid.SetFixedRows(1);
}

// For example, EUR entered under USD but already held by GBP ends the message with "[USD - EUR],
// [GBP - EUR]".
AnsiString DuplicatePairs(const AnsiString& main, const AnsiString& code, const AnsiString& foundMain,
                          const AnsiString& foundCode)
{
    return Text(TextId::DuplicateValue) + "[" + main + " - " + code + "], [" + foundMain + " - " + foundCode + "]";
}

} // namespace

#define FRAME_CLASS TfrmAddMultiCurrency
#define FRAME_ROWS "frames/AddMultiCurrencyFrame.def"
#include "frames/FrameOutline.h"

TfrmAddMultiCurrency::TfrmAddMultiCurrency(TComponent* owner) : TGridFrame(owner)
{
    LoadRows(this);
    BindControls(strGrdCurrencyMain, bBtnCurrencyMainAdd, bBtnCurrencyMainDel);
    // No list is bound yet at this point, so this puts up the placeholder rows and disables the
    // replacement side.
    FillCurrencyDiscontsMain();
}

void TfrmAddMultiCurrency::SetInstanceTag(int tag)
{
    SetTag(tag);
    treeNode_ = tag;
}

void TfrmAddMultiCurrency::FillCurrencyDiscontsMain()
{
    LabelAddMultiCurrency->SetCaption(Text(TextId::AmcCaption));
    // The grids are rebuilt from the list: an earlier check no longer
    // speaks for them.
    checked_ = false;
    // The old pointer may lead into a record that has just been erased or into a list no longer
    // bound, so it is dropped before anything can read it.
    shown_ = nullptr;
    shownIndex_ = -1;
    TStringGrid& grid = *strGrdCurrencyMain;
    const int count = CurrencyList != nullptr ? RecordCount(*CurrencyList) : 0;
    // The selection handler returns at once while Selecting is set, so filling and selecting here
    // starts no check on half-built grids. The replacements are therefore shown by the explicit
    // call that follows.
    WhileSelecting(
        [&]
        {
            PrepareRows(grid, count, {Text(TextId::AmcTitleMain)});
            for (int i = 0; i < count; ++i)
                grid.SetCells(0, i + 1, (*CurrencyList)[static_cast<std::size_t>(i)]->mainCurrency);
            if (count > 0)
                SelectGridCell(grid, 0, 1);
        });
    ShowReplacementsOf(count > 0 ? 0 : -1);
}

// An index outside the list, such as -1, shows no replacements. The pointer leads to the record's
// own rates and survives records being added or removed around it; the index does not, so code
// that shifts the list has to adjust it or show the record anew.
void TfrmAddMultiCurrency::ShowReplacementsOf(int index)
{
    if (CurrencyList != nullptr && index >= 0 && index < RecordCount(*CurrencyList))
    {
        shown_ = &(*CurrencyList)[static_cast<std::size_t>(index)]->rates;
        shownIndex_ = index;
    }
    else
    {
        shown_ = nullptr;
        shownIndex_ = -1;
    }
    FillCurrencyDiscontsAdditional();
}

void TfrmAddMultiCurrency::FillCurrencyDiscontsAdditional()
{
    // The controls depend on there being any main currency at all, not on one being shown.
    const bool enabled = CurrencyList != nullptr && !CurrencyList->empty();
    strGrdCurrencyDisconts->SetEnabled(enabled);
    bBtnCurrencyDiscontAdd->SetEnabled(enabled);
    bBtnCurrencyDiscontDel->SetEnabled(enabled);
    TStringGrid& grid = *strGrdCurrencyDisconts;
    const int count = shown_ != nullptr ? RecordCount(*shown_) : 0;
    PrepareRows(grid, count, {Text(TextId::AmcTitleReplacement), Text(TextId::AmcTitleDiscount)});
    for (int i = 0; i < count; ++i)
    {
        const TCurrencyDiscont& rate = *(*shown_)[static_cast<std::size_t>(i)];
        grid.SetCells(0, i + 1, rate.currency);
        grid.SetCells(1, i + 1, NumberText(rate.rate));
    }
}

void TfrmAddMultiCurrency::RestoreTreeFocus()
{
    // Moving the focus can raise the frame's exit event. While this flag is set FrameExit returns
    // at once, so going back to the page cannot start another check.
    restoring_ = true;
    TformDealerEdit* window = TformDealerEdit::Instance();
    if (window != nullptr && window->treeOptions != nullptr)
    {
        TTreeView& tree = *window->treeOptions;
        // The node is selected through the window first: the editor's window
        // gives the tree the focus there and keeps a scrolled view where the
        // person left it. The tree is focused here only for a window whose
        // selection leaves the focus where it was.
        if (treeNode_ >= 0 && treeNode_ < tree.Items().Count())
            window->SelectOptionNode(tree.Items().Item(treeNode_));
        if (!tree.Focused() && tree.CanFocus())
            tree.SetFocus();
    }
    restoring_ = false;
}

bool TfrmAddMultiCurrency::FindReplacementCurrency(const AnsiString& code, bool skip, int& replacement, int& main) const
{
    // The two reference arguments are both input and output, so the position to pass over is saved
    // before they are reset to -1. With skip, main 1 and replacement 0 on entry, the first
    // replacement of the second main currency is not compared.
    const int skipReplacement = replacement;
    const int skipMain = main;
    replacement = -1;
    main = -1;
    if (CurrencyList == nullptr)
        return false;
    for (int m = 0; m < RecordCount(*CurrencyList); ++m)
    {
        const auto& rates = (*CurrencyList)[static_cast<std::size_t>(m)]->rates;
        for (int r = 0; r < RecordCount(rates); ++r)
        {
            if (skip && m == skipMain && r == skipReplacement)
                continue;
            if (rates[static_cast<std::size_t>(r)]->currency == code)
            {
                replacement = r;
                main = m;
                return true;
            }
        }
    }
    return false;
}

int TfrmAddMultiCurrency::IndexOfMainCurrency(const AnsiString& code) const
{
    if (CurrencyList == nullptr)
        return -1;
    for (int m = 0; m < RecordCount(*CurrencyList); ++m)
        if ((*CurrencyList)[static_cast<std::size_t>(m)]->mainCurrency == code)
            return m;
    return -1;
}

AnsiString TfrmAddMultiCurrency::ShownMainCurrency() const
{
    if (shownIndex_ < 0)
        return {};
    const TStringGrid& grid = *strGrdCurrencyMain;
    // The grid's text is preferred because it may have been edited since the last passed check;
    // the stored name serves when the grid has no such row.
    if (grid.FixedRows() > 0 && shownIndex_ + 1 < grid.RowCount())
        return grid.Cells(0, shownIndex_ + 1);
    return (*CurrencyList)[static_cast<std::size_t>(shownIndex_)]->mainCurrency;
}

// Brings the person to the cell that failed: first the page, then the grid and the cell with its
// editor open, and the message last, so that the cell is already in view behind it. A row below 1
// leaves the grid's selection alone, and an empty message shows nothing.
void TfrmAddMultiCurrency::FailAt(TStringGrid& grid, int col, int row, const AnsiString& message)
{
    RestoreTreeFocus();
    WhileSelecting(
        [&]
        {
            if (grid.CanFocus())
                grid.SetFocus();
            if (row >= 1)
                SelectGridCell(grid, col, row);
            SetGridEditable(grid, false);
            grid.SetEditorMode(true);
        });
    if (!message.empty())
        ShowMessage(message);
}

// Works in two stages: all checks come first, and only when they pass are the grids copied into
// the list, so a failed check changes no record. When the grids were already checked it returns at
// once and the earlier verdict stays in checkPassed_.
void TfrmAddMultiCurrency::FrameExit(TObject*)
{
    // The frame's own selections (a grid's click follows each) check
    // nothing: the grids may be half rebuilt.
    if (checked_ || restoring_ || Selecting)
        return;
    // Set before the checks because FailAt moves the focus and shows a message, which could bring
    // control back here. The pass flag is raised only at the very end, so each early return below
    // counts as a failure.
    checked_ = true;
    checkPassed_ = false;
    TStringGrid& main = *strGrdCurrencyMain;
    TStringGrid& rates = *strGrdCurrencyDisconts;
    const bool rateRows = rates.FixedRows() > 0;
    // The column check is handed its own message text, so FailAt is called with none and the
    // person is not told twice.
    if (rateRows && !CheckGridFloatColumn(rates, 1, Text(TextId::FramesBadParameter), 1e50, -1e50))
    {
        FailAt(rates, rates.Col(), rates.Row(), "");
        return;
    }
    if (main.FixedRows() > 0)
    {
        if (const int row = FindDuplicateInGridColumn(main, 0); row > 0)
        {
            FailAt(main, 0, row, Text(TextId::DuplicateValue) + main.Cells(0, row));
            return;
        }
    }
    if (rateRows)
    {
        // Each row is compared with those above it and then with the other main currencies. With
        // EUR, GBP, EUR in rows 1 to 3, row 3 finds row 1 and is the one reported. Zero can mean
        // "none found" because row 0 is the title.
        for (int row = 1; row < rates.RowCount(); ++row)
        {
            const AnsiString code = rates.Cells(0, row);
            // The grid holds the shown main currency's replacements as
            // typed: an earlier row is compared there, the other main
            // currencies in the list.
            int found = 0;
            for (int earlier = 1; earlier < row && found == 0; ++earlier)
                if (rates.Cells(0, earlier) == code)
                    found = earlier;
            AnsiString foundMain;
            if (found > 0)
                foundMain = ShownMainCurrency();
            else if (CurrencyList != nullptr)
            {
                for (int m = 0; m < RecordCount(*CurrencyList) && foundMain.empty(); ++m)
                {
                    // The stored replacements of the shown main currency may be older than the
                    // grid, so comparing with them would report a code as a duplicate of itself.
                    if (m == shownIndex_)
                        continue;
                    const TCurrencyDiscontList& other = *(*CurrencyList)[static_cast<std::size_t>(m)];
                    for (const auto& rate : other.rates)
                        if (rate->currency == code)
                        {
                            foundMain = other.mainCurrency;
                            break;
                        }
                }
            }
            if (!foundMain.empty())
            {
                FailAt(rates, 0, row, DuplicatePairs(ShownMainCurrency(), code, foundMain, code));
                return;
            }
        }
    }
    if (CurrencyList != nullptr && main.FixedRows() > 0)
    {
        // The smaller of the two counts keeps both the list index and the grid row in range. The
        // change mark is set only when a value differs, so a check without edits does not mark the
        // data as changed.
        const int count = std::min(RecordCount(*CurrencyList), main.RowCount() - 1);
        for (int i = 0; i < count; ++i)
        {
            auto& record = *(*CurrencyList)[static_cast<std::size_t>(i)];
            if (record.mainCurrency != main.Cells(0, i + 1))
                MarkChanged();
            record.mainCurrency = main.Cells(0, i + 1);
        }
    }
    if (shown_ != nullptr && rateRows)
    {
        const int count = std::min(RecordCount(*shown_), rates.RowCount() - 1);
        for (int i = 0; i < count; ++i)
        {
            TCurrencyDiscont& rate = *(*shown_)[static_cast<std::size_t>(i)];
            const AnsiString text = Trim(rates.Cells(1, i + 1));
            // A blank discount is stored as 1, the same value a newly added replacement gets.
            double value = 1;
            if (!text.empty())
                ReadNumber(text, value);
            if (rate.currency != rates.Cells(0, i + 1) || rate.rate != value)
                MarkChanged();
            rate.currency = rates.Cells(0, i + 1);
            rate.rate = value;
        }
    }
    checkPassed_ = true;
}

// Gives the verdict on the grids as they stand. If nothing has reset checked_ since the last
// check, that verdict is returned again without a new message.
bool TfrmAddMultiCurrency::CheckNow()
{
    FrameExit(this);
    return checkPassed_;
}

void TfrmAddMultiCurrency::strGrdCurrencyMainSelectCell(TObject*, int, int row, bool& canSelect)
{
    if (Selecting)
        return;
    // A flag left set would make FrameExit skip the check for this move.
    restoring_ = false;
    // The check has to come before ShowReplacementsOf: it writes the right grid into the record
    // still shown, and afterwards shown_ and that grid belong to the new row. A failed check
    // refuses the move, so the typed text remains.
    FrameExit(strGrdCurrencyMain);
    if (!checkPassed_)
    {
        canSelect = false;
        return;
    }
    ShowReplacementsOf(row - 1);
}

// The handler is called by hand because the selection itself is made under WhileSelecting, where
// the handler does nothing. Without the call the right grid would go on showing the former main
// currency.
void TfrmAddMultiCurrency::SelectMainRow(int row)
{
    bool canSelect = true;
    strGrdCurrencyMainSelectCell(strGrdCurrencyMain, 0, row, canSelect);
    if (canSelect)
        WhileSelecting([&] { SelectGridCell(*strGrdCurrencyMain, 0, row); });
}

void TfrmAddMultiCurrency::strGrdCurrencyDiscontsSetEditText(TObject*, int, int, const AnsiString&)
{
    // An edit makes the last verdict stale, so the next exit or move checks again.
    checked_ = false;
}

void TfrmAddMultiCurrency::strGrdCurrencyEnter(TObject* sender)
{
    SetGridEditable(*static_cast<TStringGrid*>(sender), false);
}

// Passes Enter and Escape from an open cell editor to the grid's key-press handler already at
// key-down. It returns true even if that handler left the key alone, so the caller does not treat
// it as a command.
bool TfrmAddMultiCurrency::KeyDownToKeyPress(TStringGrid& grid, WORD& key)
{
    // The open editor's Enter and Escape belong to the key-press handler.
    if ((key != VK_RETURN && key != VK_ESCAPE) || !grid.EditorMode())
        return false;
    char typed = key == VK_RETURN ? '\r' : '\x1b';
    grid.OnKeyPress(&grid, typed);
    // A handler that used the key sets it to zero. The character message for the same key may
    // still follow, so it is noted for the key-press handler to drop. The flag is set after the
    // call because the handler clears it on entry.
    if (typed == '\0')
    {
        key = 0;
        swallowed_ = true;
    }
    return true;
}

// Serves both grids, and the sender decides whose buttons are clicked. Delete removes a row only
// while no cell editor is open; inside the editor it belongs to the text.
void TfrmAddMultiCurrency::strGrdCurrencyKeyDown(TObject* sender, WORD& key, TShiftState shift)
{
    auto& grid = *static_cast<TStringGrid*>(sender);
    if (KeyDownToKeyPress(grid, key) || Modified(shift))
        return;
    const bool isMain = &grid == strGrdCurrencyMain;
    if (key == VK_INSERT)
    {
        key = 0;
        (isMain ? bBtnCurrencyMainAdd : bBtnCurrencyDiscontAdd)->Click();
    }
    else if (key == VK_DELETE && !grid.EditorMode())
    {
        key = 0;
        (isMain ? bBtnCurrencyMainDel : bBtnCurrencyDiscontDel)->Click();
    }
}

void TfrmAddMultiCurrency::strGrdCurrencyKeyPress(TObject*, char& key)
{
    // The flag lasts for one key press only and is cleared whatever that key is, so a leftover
    // flag cannot swallow a later Enter or Escape.
    const bool swallowed = swallowed_ && (key == '\r' || key == '\x1b');
    swallowed_ = false;
    if (swallowed)
    {
        key = '\0';
        return;
    }
    TStringGrid& grid = *strGrdCurrencyMain;
    // The count is kept to find out afterwards whether the common handler removed a row.
    const int rows = grid.RowCount();
    // A row that Escape takes away takes its main currency with it.
    GridKeyPressCommon(grid, key,
                       [this](TStringGrid&, int row)
                       {
                           if (CurrencyList == nullptr || row < 1 || row > RecordCount(*CurrencyList))
                               return;
                           // The record shown must be let go before it is erased, or shown_ would
                           // point into freed memory. If an earlier record goes, the index moves
                           // down: with index 2 shown, removing row 1 leaves the same record at
                           // index 1.
                           if (shownIndex_ == row - 1)
                           {
                               shown_ = nullptr;
                               shownIndex_ = -1;
                           }
                           else if (shownIndex_ > row - 1)
                               --shownIndex_;
                           CurrencyList->erase(CurrencyList->begin() + (row - 1));
                           MarkChanged();
                       });
    if (grid.RowCount() != rows)
    {
        // The removed row may have been the reason for a failed check, so the verdict is dropped.
        // An empty list needs the placeholder rebuilt, and if the shown record itself went, the
        // replacements of the row now selected take its place.
        checked_ = false;
        if (CurrencyList == nullptr || CurrencyList->empty())
            FillCurrencyDiscontsMain();
        else if (shown_ == nullptr)
            ShowReplacementsOf(grid.Row() - 1);
        return;
    }
    // A key already used up, or one typed with no editor open, needs no filtering.
    if (key != '\0' && grid.EditorMode())
        key = FilterCode12Key(key, EditorText(grid));
}

void TfrmAddMultiCurrency::strGrdCurrencyDiscontsKeyPress(TObject*, char& key)
{
    const bool swallowed = swallowed_ && (key == '\r' || key == '\x1b');
    swallowed_ = false;
    if (swallowed)
    {
        key = '\0';
        return;
    }
    TStringGrid& grid = *strGrdCurrencyDisconts;
    const int rows = grid.RowCount();
    // A row that Escape takes away takes its replacement with it.
    GridKeyPressCommon(grid, key,
                       [this](TStringGrid&, int at)
                       {
                           if (shown_ == nullptr || at < 1 || at > RecordCount(*shown_))
                               return;
                           shown_->erase(shown_->begin() + (at - 1));
                           MarkChanged();
                       });
    if (grid.RowCount() != rows)
    {
        // The row is already gone from the grid, so the right side is refilled only when the
        // placeholder is needed. The remaining rows keep their typed text.
        checked_ = false;
        if (shown_ == nullptr || shown_->empty())
            FillCurrencyDiscontsAdditional();
        return;
    }
    if (key == '\0' || !grid.EditorMode())
        return;
    // The first column takes currency codes and the other one discounts, so each has its own
    // filter.
    key = grid.Col() == 0 ? FilterCode12Key(key, EditorText(grid)) : FilterFloatKeyGrid(key, EditorText(grid));
}

void TfrmAddMultiCurrency::bBtnCurrencyMainAddClick(TObject*)
{
    // The grids are rebuilt from the list further down, which would lose text not yet written
    // back. The check therefore has to pass before the code is asked for.
    if (CurrencyList == nullptr || !CheckNow())
        return;
    AnsiString code;
    InputSecurityCode(Text(TextId::FramesAddingNewElement), Text(TextId::FramesNewCurrencyPrompt), "", false, code);
    if (code.empty())
        return;
    // An existing code is not added again; its row is selected instead.
    if (const int at = IndexOfMainCurrency(code); at >= 0)
    {
        ShowMessage(Text(TextId::DuplicateValue) + code);
        SelectMainRow(at + 1);
        return;
    }
    auto record = std::make_unique<TCurrencyDiscontList>();
    record->mainCurrency = code;
    // New records go to the front, so the new one is index 0 and grid row 1, the row selected at
    // the end.
    CurrencyList->insert(CurrencyList->begin(), std::move(record));
    MarkChanged();
    FillCurrencyDiscontsMain();
    SelectMainRow(1);
}

void TfrmAddMultiCurrency::bBtnCurrencyDiscontAddClick(TObject*)
{
    if (CurrencyList == nullptr)
        return;
    if (shown_ == nullptr)
    {
        ShowMessage(Text(TextId::AmcNoMainCurrency));
        return;
    }
    if (!CheckNow())
        return;
    AnsiString code;
    InputSecurityCode(Text(TextId::FramesAddingNewElement), Text(TextId::FramesNewCurrencyPrompt), "", false, code);
    if (code.empty())
        return;
    int replacement = -1;
    int main = -1;
    // The search covers all main currencies, including the shown one, because a replacement may
    // stand under only one of them.
    if (FindReplacementCurrency(code, false, replacement, main))
    {
        const TCurrencyDiscontList& found = *(*CurrencyList)[static_cast<std::size_t>(main)];
        ShowMessage(DuplicatePairs(ShownMainCurrency(), code, found.mainCurrency,
                                   found.rates[static_cast<std::size_t>(replacement)]->currency));
        SelectMainRow(main + 1);
        // The move to the other main currency can be refused by its check. The replacement's row
        // is selected only if that record is really shown, as otherwise the row number would apply
        // to a different list.
        if (shownIndex_ == main)
            WhileSelecting([&] { SelectGridCell(*strGrdCurrencyDisconts, 0, replacement + 1); });
        return;
    }
    auto rate = std::make_unique<TCurrencyDiscont>();
    rate->currency = code;
    rate->rate = 1;
    shown_->insert(shown_->begin(), std::move(rate));
    MarkChanged();
    checked_ = false;
    // A full refill loses no typed text, because the check before the prompt has already written
    // it into the list.
    FillCurrencyDiscontsAdditional();
}

void TfrmAddMultiCurrency::bBtnCurrencyDiscontDelClick(TObject*)
{
    TStringGrid& grid = *strGrdCurrencyDisconts;
    const int row = grid.Row();
    // With only the placeholder row there is nothing to delete, and the row must match an item
    // before it is used as an index.
    if (shown_ == nullptr || grid.FixedRows() == 0 || row < 1 || row > RecordCount(*shown_))
        return;
    if (ConfirmYesNo(Text(TextId::AmcDeleteCompliance) + ShownMainCurrency() + " - " + grid.Cells(0, row) + "?") !=
        IDYES)
        return;
    shown_->erase(shown_->begin() + (row - 1));
    MarkChanged();
    // The row goes from the grid alone: what the other rows hold as typed
    // stays for the next check.
    if (shown_->empty())
        FillCurrencyDiscontsAdditional();
    else
        DeleteGridRow(grid, row);
    // The remaining rows may hold unchecked text, and the deleted one may have caused an earlier
    // failure.
    checked_ = false;
}

void TfrmAddMultiCurrency::bBtnCurrencyMainDelClick(TObject*)
{
    TStringGrid& grid = *strGrdCurrencyMain;
    const int row = grid.Row();
    if (CurrencyList == nullptr || grid.FixedRows() == 0 || row < 1 || row > RecordCount(*CurrencyList))
        return;
    if (ConfirmYesNo(Text(TextId::AmcDeleteCurrency) + grid.Cells(0, row) + "]") != IDYES)
        return;
    // The list owns the record and its replacements: erasing frees them.
    CurrencyList->erase(CurrencyList->begin() + (row - 1));
    MarkChanged();
    // This has to follow the erase, since shown_ may still point into the freed record until the
    // refill drops it.
    FillCurrencyDiscontsMain();
    if (!CurrencyList->empty())
        SelectMainRow(1);
}

} // namespace scrivel
