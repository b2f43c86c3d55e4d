/*
 * Edits a list of keys, each with its own strings: the grid shows the keys and the memo shows the
 * strings of the selected one, joined by commas. SetDataAndRefill binds the list, whose records
 * stay owned by it, and Refill redraws the grid and selects a row. The memo is stored when focus
 * leaves it. Leaving the frame checks the keys for repeats and unknown names, and sorts the list
 * if they pass. There is no title row, so a grid row is also the index in the list.
 */
#include "frames/lists/StringToStringListFrame.h"

#include <memory>

#include "dialogs/Dialogs.h"
#include "frames/PanelChecks.h"
#include "text/DealerEditorDefs.h"
#include "model/ListOrderings.h"
#include "model/RecordList.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"
#include "host/HostServices.h"
#include "text/DealerEditorUtils.h"
#include "grids/GridEditing.h"

using namespace vcl;

namespace scrivel
{
#define FRAME_CLASS TframeStringToStringList
#define FRAME_ROWS "frames/lists/StringToStringListFrame.def"
#include "frames/FrameOutline.h"

TframeStringToStringList::TframeStringToStringList(TComponent* owner) : TGridFrame(owner)
{
    LoadRows(this);
    BindControls(sGrid, bBtnAdd, bBtnDel);
    // No list is bound yet, so this shows the placeholder row and disables the grid and the memo.
    Refill(-1);
}

void TframeStringToStringList::SetDataAndRefill(TStringToStringLists* list,
                                                const TOwnedList<TDEGroupsOfInstrumentsItem>* groups)
{
    list_ = list;
    groups_ = groups;
    Refill(-1);
}

void TframeStringToStringList::Refill()
{
    Refill(-1);
}

// Redraws the keys and selects the given row. A row outside the list, such as the -1 passed by the
// other callers, falls back to the first.
void TframeStringToStringList::Refill(int row)
{
    TStringGrid& grid = *sGrid;
    const int count = list_ != nullptr ? RecordCount(*list_) : 0;
    WhileSelecting(
        [&]
        {
            grid.SetFixedRows(0);
            // An empty list still gets one row, which holds the placeholder text.
            grid.SetRowCount(count > 0 ? count : 1);
            if (count == 0)
                grid.SetCells(0, 0, Text(TextId::FramesNoClasses));
            for (int i = 0; i < count; ++i)
                grid.SetCells(0, i, (*list_)[static_cast<std::size_t>(i)]->key);
        });
    grid.SetEnabled(count > 0);
    memText->SetEnabled(count > 0);
    if (count == 0)
    {
        memText->Clear();
        return;
    }
    if (row < 0 || row >= count)
        row = 0;
    WhileSelecting([&] { SelectGridCell(grid, 0, row); });
    ShowValues(row);
}

// Null for an empty list even at row 0, so the placeholder is never taken for an entry.
TDEStringToStringList* TframeStringToStringList::EntryAt(int row) const
{
    if (list_ == nullptr || row < 0 || row >= RecordCount(*list_))
        return nullptr;
    return (*list_)[static_cast<std::size_t>(row)].get();
}

void TframeStringToStringList::ShowValues(int row)
{
    const TDEStringToStringList* entry = EntryAt(row);
    if (entry == nullptr)
        return;
    memText->Clear();
    memText->SetText(JoinStringsWith(entry->values, ", "));
}

void TframeStringToStringList::sGridSelectCell(TObject*, int, int row, bool&)
{
    // Uses the row passed in, because a VCL grid raises this event before its own Row changes.
    ShowValues(row);
}

void TframeStringToStringList::memTextExit(TObject*)
{
    TDEStringToStringList* entry = EntryAt(sGrid->Row());
    if (entry == nullptr)
        return;
    // The old content is kept as one string and compared after the parse, so retyping the same
    // values with other spacing marks no change.
    const AnsiString before = JoinStringsWith(entry->values, ",");
    SetupStrings(entry->values, TStringsRule::Sorted);
    CommaTextToStrings(memText->Text(), entry->values, false);
    if (JoinStringsWith(entry->values, ",") != before)
        MarkChanged();
    memText->SetText(JoinStringsWith(entry->values, ", "));
}

void TframeStringToStringList::bBtnAddClick(TObject*)
{
    if (list_ == nullptr)
        return;
    // Stands in when no groups are bound, so the dialog still gets a valid list. It is static and
    // stays empty.
    static const TOwnedList<TDEGroupsOfInstrumentsItem> noGroups;
    const AnsiString key = AskClassOrGroup(groups_ != nullptr ? *groups_ : noGroups);
    if (key.empty())
        return;
    for (int row = 0; row < RecordCount(*list_); ++row)
    {
        // A key that exists already, in either case, is selected instead of being added again.
        if (SameText((*list_)[static_cast<std::size_t>(row)]->key, key))
        {
            WhileSelecting([&] { SelectGridCell(*sGrid, 0, row); });
            ShowValues(row);
            return;
        }
    }
    auto entry = std::make_unique<TDEStringToStringList>();
    entry->key = key;
    SetupStrings(entry->values, TStringsRule::Sorted);
    AddRecord(*list_, std::move(entry));
    MarkChanged();
    Refill(RecordCount(*list_) - 1);
}

void TframeStringToStringList::bBtnDelClick(TObject*)
{
    const int row = sGrid->Row();
    const TDEStringToStringList* entry = EntryAt(row);
    if (entry == nullptr)
        return;
    if (ConfirmYesNo(StringReplace(Text(TextId::SslDeleteQuestion), "%1", entry->key, rfReplaceAll)) != IDYES)
        return;
    // The list owns the entry: erasing frees it.
    list_->erase(list_->begin() + row);
    MarkChanged();
    // Deleting row 2 of three entries selects row 1. Deleting the only entry gives -1, and Refill
    // then shows the placeholder.
    Refill(std::min(row, RecordCount(*list_) - 1));
    if (bBtnDel->CanFocus())
        bBtnDel->SetFocus();
}

// The entry at fault is selected and its strings shown before the message opens, so the user sees
// what it refers to.
void TframeStringToStringList::Report(int row, const AnsiString& message)
{
    TStringGrid& grid = *sGrid;
    if (grid.CanFocus())
        grid.SetFocus();
    WhileSelecting([&] { SelectGridCell(grid, 0, row); });
    ShowValues(row);
    ShowMessage(message);
}

// Repeated keys are looked for first, then unknown ones, and the first fault ends the method with
// the list unsorted. For the keys A, B, a the entry at index 2 is reported, since case is ignored.
void TframeStringToStringList::FrameExit(TObject*)
{
    if (list_ == nullptr || list_->empty())
        return;
    const int count = RecordCount(*list_);
    for (int second = 1; second < count; ++second)
    {
        const AnsiString& key = (*list_)[static_cast<std::size_t>(second)]->key;
        for (int first = 0; first < second; ++first)
        {
            if (SameText((*list_)[static_cast<std::size_t>(first)]->key, key))
            {
                Report(second, StringReplace(Text(TextId::SslKeyRepeated), "%1", key, rfReplaceAll));
                return;
            }
        }
    }
    TformDealerEdit* window = TformDealerEdit::Instance();
    for (int row = 0; row < count; ++row)
    {
        const AnsiString& key = (*list_)[static_cast<std::size_t>(row)]->key;
        // A key must be a class or a group. Without an editor window groups cannot be looked up,
        // so just classes are accepted.
        if (!ClassExists(key) && (window == nullptr || !window->GroupOfInstrumentsExists(key)))
        {
            Report(row, StringReplace(Text(TextId::FramesUnknownClassOrGroup), "%1", key, rfReplaceAll));
            return;
        }
    }
    // The entry is remembered by address, since its row may change in the sort. With no entry
    // selected the loop finds nothing and row 0 is used.
    const TDEStringToStringList* current = EntryAt(sGrid->Row());
    SortStringToStringList(*list_);
    // The entry that was selected stays selected in its new place.
    int row = 0;
    for (int i = 0; i < count; ++i)
        if ((*list_)[static_cast<std::size_t>(i)].get() == current)
            row = i;
    Refill(row);
}

} // namespace scrivel
