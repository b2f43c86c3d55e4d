/*
 * Shows and edits two lists of trading accounts with the securities of each, one on each half of
 * the page. Each event handler first asks HalfOf for the half of the control that fired, then
 * works on that half's grid, memo, list and changed flag alone. Grid row n stands for list record
 * n - 1, so whatever reorders or removes records has to refill the grid before a row number is
 * used again. Keys and memo edits set the changed flag; the next cell selection or the panel's
 * exit clears it and shows the stored record again.
 */
#include "pages/securities/SecurityOnTrdAccPage.h"

#include "pages/PageKeys.h"
#include "pages/PageGrids.h"
#include <algorithm>

#include "dialogs/Dialogs.h"
#include "model/SectionRules.h"
#include "text/TextUtils.h"
#include "pages/PageMount.h"
#include "pages/SecuritiesFamily.h"
#include "pages/VolumePageKeys.h"
#include "resources/Texts.h"
#include "text/DealerEditorUtils.h"
#include "grids/GridEditing.h"

// These names have to be defined before PageParts.h is included below, since they are set for that
// include.
#define PAGE_CLASS TSecurityOnTrdAccPage
#define PAGE_ROWS "pages/securities/SecurityOnTrdAccPage.def"
#define PAGE_HANDLERS "pages/securities/SecurityOnTrdAccPageHandlers.def"
#include "pages/PageParts.h"

using namespace vcl;

namespace scrivel
{

namespace
{

// The longest account code in characters. Typing and adding both cut to it; an over-long typed
// code shows its stored form once the grid is refilled on exit.
constexpr int kAccountLength = 12;

bool AccountKey(char key)
{
    return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') || key == '*' ||
           key == '+' || key == '-' || key == '_';
}

// Compares by character code, so case counts: "B1" comes before "a1". The sort is stable, so
// records with equal codes keep their order and a repeated account does not swap places at each
// load.
void SortByAccount(TOwnedList<TSecurityTrdAcc>& list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b)
                     { return CompareStr(AnsiString(a->code), AnsiString(b->code)) < 0; });
}

} // namespace

// The fixed row is dropped before the row count changes, because a grid must have more rows than
// fixed rows: an empty list leaves one row, which cannot be fixed. FixedRows of 0 then marks the
// placeholder, and RecordOf and TrdAccPanelExit rely on that. The selection is kept where
// possible: on row 5 with three accounts left it becomes min(5, 3) = 3, and an empty list gives
// row 0.
void FillTrdAccGrid(TStringGrid& grid, const TOwnedList<TSecurityTrdAcc>& list)
{
    const int count = static_cast<int>(list.size());
    const int col = grid.Col();
    const int row = std::min(grid.Row(), count);
    grid.SetEditorMode(false);
    grid.SetFixedRows(0);
    grid.SetRowCount(count + 1);
    grid.SetFixedRows(count > 0 ? 1 : 0);
    grid.SetCells(0, 0, Text(count > 0 ? TextId::TitleTradingAccount : TextId::NoAccounts));
    for (int i = 0; i < count; ++i)
        grid.SetCells(0, i + 1, list[static_cast<std::size_t>(i)]->code);
    grid.FocusCell(col, count > 0 ? std::max(row, 1) : 0);
}

TSecurityOnTrdAccPage::TSecurityOnTrdAccPage(TComponent* owner) : TNodePage(owner)
{
    LoadParts();
}

// A sender that is not one of the five restricted controls gets the allowed half, so a new control
// of the restricted half has to be added to this test. The list pointer is null until a model is
// bound, and the handlers that use it directly test for that.
TSecurityOnTrdAccPage::THalf TSecurityOnTrdAccPage::HalfOf(TObject* sender)
{
    const bool restricted = sender == pnlSecProhOnTrdAcc || sender == strGrdSecProhOnTrdAcc ||
                            sender == memSecProhOnTrdAcc || sender == bBtnSecProhOnTrdAccAdd ||
                            sender == bBtnSecProhOnTrdAccDel;
    if (restricted)
        return {pnlSecProhOnTrdAcc,     strGrdSecProhOnTrdAcc,
                memSecProhOnTrdAcc,     bBtnSecProhOnTrdAccAdd,
                bBtnSecProhOnTrdAccDel, model_ != nullptr ? &model_->SecurityProhibitedTrdAcc : nullptr,
                &SecProhOnTrdAccChanged};
    return {pnlSecOnTrdAcc,     strGrdSecOnTrdAcc,  memSecOnTrdAcc,
            bBtnSecOnTrdAccAdd, bBtnSecOnTrdAccDel, model_ != nullptr ? &model_->SecurityAllowedTrdAcc : nullptr,
            &SecOnTrdAccChanged};
}

TSecurityTrdAcc* TSecurityOnTrdAccPage::RecordOf(const THalf& half, int row)
{
    // Row 1 is record 0. The FixedRows test keeps the placeholder title from being taken for an
    // account. The pointer returned is only borrowed and ends with the record's place in the list.
    if (half.list == nullptr || row < 1 || row > static_cast<int>(half.list->size()) || half.grid->FixedRows() == 0)
        return nullptr;
    return (*half.list)[static_cast<std::size_t>(row - 1)].get();
}

void TSecurityOnTrdAccPage::ShowRow(const THalf& half, int row)
{
    TSecurityTrdAcc* record = RecordOf(half, row);
    half.memo->Lines().Clear();
    if (record == nullptr)
    {
        half.memo->SetEnabled(false);
        return;
    }
    half.memo->SetEnabled(true);
    // The text is sorted and freed of repeats for display only; the record keeps its accounts as
    // they are. TrdAccMemoExit compares with this same text to tell whether the person changed
    // anything.
    half.memo->SetText(SortedUniqueCommaText(record->accounts));
}

void TSecurityOnTrdAccPage::FillSecurityOnTrdAccPage()
{
    if (model_ == nullptr)
        return;
    for (TObject* side : {static_cast<TObject*>(pnlSecOnTrdAcc), static_cast<TObject*>(pnlSecProhOnTrdAcc)})
    {
        const THalf half = HalfOf(side);
        // Sorting comes before filling, because the grid rows are matched to the records by
        // position.
        SortByAccount(*half.list);
        FillTrdAccGrid(*half.grid, *half.list);
        ShowRow(half, half.grid->Row());
        *half.changed = false;
    }
}

void TSecurityOnTrdAccPage::TrdAccGridEnter(TObject* sender)
{
    UpdateGridEditOption(*HalfOf(sender).grid);
}

void TSecurityOnTrdAccPage::TrdAccGridKeyDown(TObject* sender, WORD& key, TShiftState)
{
    const THalf half = HalfOf(sender);
    if (RouteEditorKeyToKeyPress(*half.grid, key, [&](char& c) { TrdAccGridKeyPress(sender, c); }))
        return;
    if (key == VK_INSERT)
    {
        key = 0;
        half.add->Click();
    }
    else if (key == VK_DELETE && !half.grid->EditorMode())
    {
        // Delete removes the account only while the cell editor is closed; in an open editor it
        // belongs to the text. Zeroing the key keeps the grid from acting on it as well.
        key = 0;
        half.del->Click();
    }
}

void TSecurityOnTrdAccPage::TrdAccGridKeyPress(TObject* sender, char& key)
{
    const THalf half = HalfOf(sender);
    TStringGrid& grid = *half.grid;
    if (TakeRowKey(grid, key, *half.del))
        return;
    if (AccountKey(key))
    {
        *half.changed = true;
        return;
    }
    if (!PassingControlKey(key))
    {
        key = 0;
        MessageBeep(MB_OK);
    }
}

void TSecurityOnTrdAccPage::TrdAccGridSetEditText(TObject* sender, int, int row, const AnsiString& value)
{
    // The list is not sorted again while a code is typed, so the row and its record stay matched.
    // The title row has no record and is ignored.
    if (TSecurityTrdAcc* record = RecordOf(HalfOf(sender), row))
        record->code = value.substr(0, kAccountLength);
}

// With an edit pending in row 2, a click on row 4 is refused, row 2 is shown again and the flag is
// cleared; a second click on row 4 then goes through.
void TSecurityOnTrdAccPage::TrdAccGridSelectCell(TObject* sender, int, int row, bool& canSelect)
{
    const THalf half = HalfOf(sender);
    if (half.list == nullptr)
        return;
    // The first move after an edit is refused: the edited row is shown
    // again as it is now stored.
    if (*half.changed)
    {
        *half.changed = false;
        canSelect = false;
        ShowRow(half, half.grid->Row());
        return;
    }
    if (canSelect && RecordOf(half, row) != nullptr)
    {
        ShowRow(half, row);
        return;
    }
    half.memo->Lines().Clear();
    half.memo->SetEnabled(false);
}

void TSecurityOnTrdAccPage::TrdAccGridExit(TObject* sender)
{
    const THalf half = HalfOf(sender);
    if (half.list == nullptr)
        return;
    // A code of spaces alone counts as blank. Removing records shifts those after them, so the
    // grid is refilled at once to match rows and records again.
    half.list->erase(std::remove_if(half.list->begin(), half.list->end(),
                                    [](const auto& r) { return Trim(AnsiString(r->code)).empty(); }),
                     half.list->end());
    FillTrdAccGrid(*half.grid, *half.list);
}

void TSecurityOnTrdAccPage::TrdAccMemoKeyPress(TObject*, char& key)
{
    RefuseSemicolon(key);
}

void TSecurityOnTrdAccPage::TrdAccMemoExit(TObject* sender)
{
    const THalf half = HalfOf(sender);
    *half.changed = true;
    TSecurityTrdAcc* record = RecordOf(half, half.grid->Row());
    // The accounts the file gave, passed through, stay as read: one it gave
    // twice or out of order is not the person's change.
    if (record == nullptr || ShowsHeld(*half.memo, SortedUniqueCommaText(record->accounts)))
        return;
    // A pasted ";" separates securities, as "," does: the file cannot hold
    // it in a value.
    const AnsiString text = NormalizeList(StringReplace(half.memo->Text(), ";", ",", rfReplaceAll), false);
    record->accounts.Clear();
    SplitToStringList(record->accounts, text, ",", true);
}

void TSecurityOnTrdAccPage::TrdAccAddClick(TObject* sender)
{
    const THalf half = HalfOf(sender);
    if (half.list == nullptr)
        return;
    AnsiString account;
    InputTradingAccount(Text(TextId::FramesAddingNewElement), Text(TextId::RepoNewTradingAccountPrompt), "", account);
    account = Trim(account);
    if (account.empty())
        return;
    auto record = std::make_unique<TSecurityTrdAcc>();
    record->code = account.substr(0, kAccountLength);
    // The sort moves the owning pointers, not the records, so this address still finds the new
    // record afterwards. Adding "B" to "A" and "C" finds it at index 1, which is row 2.
    TSecurityTrdAcc* added = record.get();
    half.list->push_back(std::move(record));
    SortByAccount(*half.list);
    half.memo->SetEnabled(true);
    half.memo->Lines().Clear();
    FillSecurityOnTrdAccPage();
    int row = 1;
    for (std::size_t i = 0; i < half.list->size(); ++i)
        if ((*half.list)[i].get() == added)
            row = static_cast<int>(i) + 1;
    half.grid->FocusCell(0, row);
    ShowRow(half, row);
    if (half.memo->CanFocus())
        half.memo->SetFocus();
    *half.changed = true;
}

void TSecurityOnTrdAccPage::TrdAccDelClick(TObject* sender)
{
    const THalf half = HalfOf(sender);
    TStringGrid& grid = *half.grid;
    const int row = grid.Row();
    if (RecordOf(half, row) == nullptr || !DataRowCurrent(grid))
        return;
    if (ConfirmYesNo(Text(TextId::RepoDeleteTradingAccount)) != IDYES)
        return;
    half.list->erase(half.list->begin() + (row - 1));
    const int count = static_cast<int>(half.list->size());
    grid.SetEditorMode(false);
    FillTrdAccGrid(grid, *half.list);
    // Selects the row above the deleted one: row 4 of 6 gives min(3, 5) = 3, rows 1 and 2 give 1,
    // and an emptied list gives the title row 0.
    const int next = count == 0 ? 0 : (row <= 2 ? 1 : std::min(row - 1, count));
    // The flag is lowered around the move, since TrdAccGridSelectCell refuses a move while it is
    // set.
    const bool was = *half.changed;
    *half.changed = false;
    grid.FocusCell(0, next);
    *half.changed = was;
    ShowRow(half, next);
    if (half.del->CanFocus())
        half.del->SetFocus();
    if (grid.CanFocus())
        grid.SetFocus();
    *half.changed = true;
}

void TSecurityOnTrdAccPage::TrdAccPanelExit(TObject* sender)
{
    const THalf half = HalfOf(sender);
    if (half.list == nullptr)
        return;
    if (*half.changed)
    {
        *half.changed = false;
        TSecurityTrdAcc* record = RecordOf(half, half.grid->Row());
        half.memo->Lines().Clear();
        half.memo->SetEnabled(record != nullptr);
        if (record != nullptr)
            half.memo->SetText(JoinStrings(record->accounts, true));
    }
    TStringGrid& grid = *half.grid;
    // Without a fixed title the grid holds only the placeholder, so there are no codes to compare.
    if (grid.FixedRows() == 0)
        return;
    const int repeated = FindDuplicateInGridColumn(grid, 0);
    if (repeated < 1)
        return;
    ShowMessage(Text(TextId::DuplicateValue) + grid.Cells(0, repeated));
    FocusGridCell(grid, 0, repeated);
    SelectWindowNode(kNode);
}

TSecurityOnTrdAccPage* MountSecurityOnTrdAccPage(TWinControl* sheet, TOptDealer& model)
{
    return MountPage<TSecurityOnTrdAccPage>(sheet, &TSecurityOnTrdAccPage::FillSecurityOnTrdAccPage, model);
}

} // namespace scrivel
