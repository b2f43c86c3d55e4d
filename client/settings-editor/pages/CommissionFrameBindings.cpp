/*
 * Carries commission values from a client or template record into the frames that edit them, and
 * takes the user's edits back. Filling accepts a missing record and then shows an empty frame. The
 * base asset table is read into a separate list that replaces the record's once its rows have
 * passed. The tag routines instead change the record's list at each event and share two flags of
 * the page: one for a memo change not yet taken, one that silences row selection while code
 * refills the grid. Volume-based groups are edited on copies: Fill, then Exit, then Store if Exit
 * returned true.
 */
#include "pages/CommissionFrameBindings.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "dialogs/Dialogs.h"
#include "frames/AddMultiCurrencyFrame.h"
#include "frames/FrameChecks.h"
#include "frames/FrameSetHelpers.h"
#include "frames/InstrumentValueFrames.h"
#include "frames/classes/ClassListFrames.h"
#include "frames/classes/ClassValueFrames.h"
#include "frames/commission/CommissionCurrencyFrames.h"
#include "frames/commission/RepoCommissionFrames.h"
#include "frames/commission/VolumeBasedCommission.h"
#include "frames/lists/TagFrames.h"
#include "grids/EditorWindow.h"
#include "grids/GridEditing.h"
#include "grids/GridUtils.h"
#include "grids/OptionControls.h"
#include "model/CommissionScales.h"
#include "model/SectionIo.h"
#include "model/SectionRules.h"
#include "pages/CommissionTypeGrid.h"
#include "pages/PageGrids.h"
#include "pages/SecuritiesFamily.h"
#include "resources/Texts.h"
#include "text/DealerEditorUtils.h"
#include "text/TextUtils.h"
#include "vcl/SysUtils.h"

using namespace vcl;

namespace scrivel
{

namespace
{

// Tags and base assets: the codes the saved keys take.
constexpr std::size_t kCodeLength = 12;

void Enable(TWinControl& control, bool enabled)
{
    SetControlEnabled(control, enabled, true);
    control.SetEnabled(enabled);
}

// Null when no editor window exists; callers hand the result on together with the node to select
// on a fault.
TTreeView* WindowTree()
{
    TformDealerEdit* window = TformDealerEdit::Instance();
    return window != nullptr ? window->treeOptions : nullptr;
}

// Deep copy: every row is duplicated into an object of its own, so a rate changed in the copy does
// not reach the source. Members are copied one by one, so a member added to the group needs a line
// here, or it is lost both on the way into the frame and on the way back.
std::unique_ptr<TVolumeCommissionGroup> CopyGroup(const TVolumeCommissionGroup& group)
{
    auto copy = std::make_unique<TVolumeCommissionGroup>();
    copy->classes.Assign(group.classes);
    copy->readSection = group.readSection;
    for (const auto& rate : group.rows)
        copy->rows.push_back(std::make_unique<TVolumeCommissionRow>(*rate));
    return copy;
}

} // namespace

void FillCommissionFrameSet(const TCommissionFrameSet& set, TDEClient* record, bool editable, TTreeNode* node,
                            bool multiCurrency)
{
    const bool enabled = record != nullptr && editable;
    if (TfrmAddMultiCurrency* frame = set.multiCurrency)
    {
        // The frame is given the address of the record's own list, so it must be filled again,
        // with another record or null, before this record is destroyed. The address is set first
        // because the fill call takes no argument.
        frame->CurrencyList = enabled ? &record->Currencies : nullptr;
        frame->FillCurrencyDiscontsMain();
        Enable(*frame, enabled && multiCurrency);
    }
    if (TFrameClassesTableWithAllRadioButton* frame = set.withoutTSCommission)
    {
        frame->FillClassTable(record != nullptr ? &record->MutableLists().ClassesWithoutTSCommission : nullptr, false);
        Enable(*frame, enabled);
    }
    if (TfrmTableSecurityAndValue* frame = set.baseAsset)
    {
        FillBaseAssetCommission(*frame, record != nullptr ? &record->FuturesComission : nullptr);
        Enable(*frame, enabled);
    }
    if (TfrmCommissionWriteOffCurrency* frame = set.writeOffCurrency)
    {
        if (record != nullptr)
            frame->SetDataAndRefill(&record->CommissionWriteOffCurrency, node);
        else
            frame->ClearForm(false);
        Enable(*frame, enabled);
    }
    if (TfrmRepoPerDayCommission* frame = set.repoPerDay)
    {
        // The two REPO frames take the lock as a read-only argument instead of going through
        // Enable, which is why editable is negated here.
        if (record != nullptr)
            frame->SetDataAndRefill(&record->MutableDealLists().RepoPerDayCommission, !editable, node);
        else
            frame->ClearForm(false);
    }
    if (TfrmRepoCommissionScaleByClasses* frame = set.repoScale)
    {
        if (record != nullptr)
            frame->SetDataAndRefill(&record->MutableDealLists().RepoScale, !editable, node);
        else
            frame->ClearForm(false);
    }
}

// ------------------------------------------ least order quantity, volume

void FillLeastOrderFrames(TfrmTableClassAndValue* quantity, TfrmTableClassValueAndCurr* volume,
                          const TDEClient* record, bool editable)
{
    const bool enabled = record != nullptr && editable;
    if (quantity != nullptr)
    {
        Enable(*quantity, enabled);
        quantity->Fill(record != nullptr ? &record->MinOrderQuantity : nullptr, 2,
                       Text(record != nullptr ? TextId::ClientsMinQuantityTitle : TextId::ClientsNoClientValueTitle));
    }
    if (volume != nullptr)
    {
        Enable(*volume, enabled);
        volume->Fill(record != nullptr ? &record->OrderMinValue : nullptr, 0,
                     Text(record != nullptr ? TextId::ClientsMinVolumeTitle : TextId::ClientsNoClientValueTitle));
    }
}

// The sender decides which table is checked, so leaving one frame does not touch the other's list.
// A null sender would equal a null frame, hence the second test before the frame is dereferenced.
void LeastOrderFrameExit(TObject* sender, TfrmTableClassAndValue* quantity, TfrmTableClassValueAndCurr* volume,
                         TDEClient& record, int node)
{
    // A class in two rows would give one key twice in the saved section.
    if (sender == quantity && quantity != nullptr)
        ClassValueFrameCheck(*quantity, record.MinOrderQuantity, WindowTree(), node, true, 2);
    else if (sender == volume && volume != nullptr)
        ClassValueCurrFrameCheck(*volume, record.OrderMinValue, WindowTree(), node, true);
}

// ------------------------------------------------- currency positions

namespace
{

// One class a line: the sorted text's ", " becomes a line break.
AnsiString CurrBoardsText(const TStringList& list)
{
    return StringReplace(SortedUniqueCommaText(list), ", ", "\r\n", rfReplaceAll);
}

} // namespace

void ShowCurrBoards(TMemo& memo, const TStringList* list)
{
    // Cleared before the test, so that a null list leaves the memo empty rather than showing the
    // previous record's classes.
    memo.Lines().Clear();
    if (list != nullptr)
        memo.SetText(CurrBoardsText(*list));
}

// The memo is compared with the text the list would produce, not with the list itself. A list read
// as B, A, B is shown as A and B on two lines; if those lines are unchanged, the record keeps B,
// A, B.
void StoreCurrBoards(const TMemo& memo, TStringList& list)
{
    // The classes the file gave, passed through, stay as read: a class it
    // gave twice or out of order is not the person's change.
    if (ShowsHeld(memo, CurrBoardsText(list)))
        return;
    list.Clear();
    CommaTextToStrings(NormalizeList(memo.Text(), false), list, false);
}

// ------------------------------------------ commission by base asset

void FillBaseAssetCommission(TfrmTableSecurityAndValue& frame, const TOwnedList<TClassValueLine>* list)
{
    TStringGrid& grid = *frame.strGrid;
    // A shared empty list takes the place of null, so the code below has one path for "no record"
    // and "no rows".
    static const TOwnedList<TClassValueLine> none;
    const TOwnedList<TClassValueLine>& rows = list != nullptr ? *list : none;
    // The cell editor is closed before the rows are rebuilt, so it does not stay open over a cell
    // that now belongs to another asset.
    grid.SetEditorMode(false);
    PrepareGridRows(grid, static_cast<int>(rows.size()));
    if (rows.empty())
        SetGridTitles(grid, {Text(TextId::PageNoAssets), ""});
    else
        SetGridTitles(grid, {Text(TextId::PageTitleBaseAsset), Text(TextId::PageTitleAssetCommission)});
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        grid.SetCells(0, static_cast<int>(i) + 1, rows[i]->classes.str());
        grid.SetCells(1, static_cast<int>(i) + 1, NumberText(rows[i]->value));
    }
}

// Every refusal runs reselect first and focuses the faulty cell last, so the focus is set after
// whatever reselect has moved. The caller must not go on as if the values were stored when this
// returns false.
bool StoreBaseAssetCommission(TfrmTableSecurityAndValue& frame, TOwnedList<TClassValueLine>& list,
                              const std::function<void()>& reselect)
{
    TStringGrid& grid = *frame.strGrid;
    grid.SetEditorMode(false);
    if (HasDataRows(grid) && !CheckGridPercentColumn(grid, 1, 1e50, -1e50))
    {
        reselect();
        FocusGridCell(grid, grid.Col(), grid.Row());
        return false;
    }
    // Rows collect here and not in the list, so a fault in the third row does not leave the first
    // two half stored.
    TOwnedList<TClassValueLine> rows;
    std::vector<AnsiString> codes;
    for (int r = 1; HasDataRows(grid) && r < grid.RowCount(); ++r)
    {
        // Codes are compared after the cut: ABCDEFGHIJKLM and ABCDEFGHIJKLN both become
        // ABCDEFGHIJKL, and the second is refused as a duplicate.
        const AnsiString code = Cut(Trim(grid.Cells(0, r)), kCodeLength);
        // A row without a code is left out together with its value; this is how clearing a code
        // removes the entry.
        if (code.empty())
            continue;
        auto row = std::make_unique<TClassValueLine>();
        row->classes = code;
        if (!ParseNumber(grid.Cells(1, r), row->value))
        {
            reselect();
            ShowMessage(Text(TextId::PageBadAssetCommission) + grid.Cells(1, r));
            FocusGridCell(grid, 1, r);
            return false;
        }
        // The comparison is exact, so codes that differ in case count as two assets.
        if (std::find(codes.begin(), codes.end(), code) != codes.end())
        {
            reselect();
            ShowMessage(Text(TextId::PageDuplicateValue) + code);
            FocusGridCell(grid, 0, r);
            return false;
        }
        codes.push_back(code);
        rows.push_back(std::move(row));
    }
    // Sorted only after the loop, because until then r has to match the grid's rows for the
    // messages and the focus.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return CompareStr(a->classes.str(), b->classes.str()) < 0; });
    list = std::move(rows);
    // The grid still holds the text as typed; refilling brings it in line with the list: sorted,
    // codes cut, rows without a code gone.
    FillBaseAssetCommission(frame, &list);
    return true;
}

// ----------------------------------------------------- tags of classes

void FillTagFrame(const TTagFrameContext& x)
{
    static const TOwnedList<TCodeList> none;
    TfrmTagWithMemo& tags = x.frame;
    FillTagRows(*tags.strGrdTagBoards, x.shown != nullptr ? *x.shown : none);
    // The rows must be in place first, as the memo shows the classes of the grid's current row.
    ShowTagClasses(x, tags.strGrdTagBoards->Row());
    const bool enabled = x.shown != nullptr && x.editable;
    Enable(tags, enabled);
    // Set last because it is narrower than the frame's state and overrides what ShowTagClasses
    // chose: without a tag row the memo's text would belong to nothing.
    tags.memParam->SetEnabled(enabled && HasDataRows(*tags.strGrdTagBoards));
}

void ShowTagClasses(const TTagFrameContext& x, int row)
{
    TMemo& memo = *x.frame.memParam;
    // Grid row 0 is the title, so row r shows item r - 1: with three tags, rows 1 to 3 are valid
    // and row 4 is not.
    if (x.shown == nullptr || row < 1 || row - 1 >= static_cast<int>(x.shown->size()))
    {
        memo.Lines().Clear();
        memo.SetEnabled(false);
        return;
    }
    AnsiString line;
    const TStringList& classes = (*x.shown)[row - 1]->list;
    for (int i = 0; i < classes.Count(); ++i)
        line += (i ? "," : "") + classes.Strings(i);
    memo.SetText(line);
    memo.SetEnabled(x.editable);
}

void TagFrameGridExit(const TTagFrameContext& x)
{
    if (x.shown == nullptr || !x.editable)
        return;
    TStringGrid& grid = *x.frame.strGrdTagBoards;
    grid.SetEditorMode(false);
    TOwnedList<TCodeList>& list = *x.shown;
    const int row = grid.Row();
    // Only the address is used later. erase_if may destroy this very item when its code is blank;
    // then no element matches below and no row is focused.
    const TCodeList* selected = row >= 1 && row - 1 < static_cast<int>(list.size()) ? list[row - 1].get() : nullptr;
    erase_if(list, [](const auto& item) { return Trim(item->code).empty(); });
    // Refilling and focusing can raise the grid's selection event; with this flag up
    // TagFrameSelectCell ignores it. That is also why the memo is refreshed by hand after the flag
    // is lowered.
    x.filling = true;
    FillTagRows(grid, list);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == selected)
            grid.FocusCell(0, static_cast<int>(i) + 1);
    x.filling = false;
    ShowTagClasses(x, grid.Row());
}

void TagFrameKeyPress(const TTagFrameContext& x, char& key)
{
    CodeGridKeyPress(*x.frame.strGrdTagBoards, x.frame.bBtnTagBoardsDel, key);
}

// The record follows the typing, with no separate store step. A code that is blank for the moment
// stays in the list, so rows and items keep matching, until TagFrameGridExit removes it. The list
// is not sorted again here, for the same reason.
void TagFrameSetEditText(const TTagFrameContext& x, int row, const AnsiString& value)
{
    if (x.shown != nullptr && x.editable && row >= 1 && row - 1 < static_cast<int>(x.shown->size()))
        (*x.shown)[row - 1]->code = Cut(Trim(value), kCodeLength);
}

void TagFrameSelectCell(const TTagFrameContext& x, int row, bool& canSelect)
{
    // Runs before the changed test, so a selection made by code neither uses up the flag nor is
    // refused.
    if (x.filling)
        return;
    if (x.changed)
    {
        // The memo's change is taken first; the row stays this once.
        x.changed = false;
        // The move is refused and the memo is shown again from the list, now in its normalized
        // form. With the flag lowered, the next attempt to select a row goes through.
        canSelect = false;
        ShowTagClasses(x, x.frame.strGrdTagBoards->Row());
        return;
    }
    ShowTagClasses(x, row);
}

void TagFrameAdd(const TTagFrameContext& x)
{
    if (x.shown == nullptr || !x.editable)
        return;
    // InsertSettleTag refills the grid and focuses the new row. It also empties the memo itself,
    // so no ShowTagClasses call is needed afterwards.
    x.filling = true;
    AddSettleTag(*x.shown, *x.frame.strGrdTagBoards, true, static_cast<int>(kCodeLength), x.changed,
                 *x.frame.memParam);
    x.filling = false;
}

void TagFrameDelete(const TTagFrameContext& x)
{
    if (x.shown == nullptr || !x.editable)
        return;
    x.filling = true;
    const bool deleted = DeleteSettleTag(*x.shown, *x.frame.strGrdTagBoards, x.changed, nullptr);
    x.filling = false;
    if (deleted)
    {
        // DeleteSettleTag raises this flag on success. The memo is reloaded right here, so leaving
        // the flag up would refuse the user's next row selection for nothing.
        x.changed = false;
        ShowTagClasses(x, x.frame.strGrdTagBoards->Row());
    }
}

void TagFrameMemoExit(const TTagFrameContext& x)
{
    if (x.shown == nullptr || !x.editable)
        return;
    const int row = x.frame.strGrdTagBoards->Row();
    if (row < 1 || row - 1 >= static_cast<int>(x.shown->size()))
        return;
    // Raised on each exit from the memo with a valid row, whether or not the text differs;
    // TagFrameSelectCell lowers it.
    x.changed = true;
    TStringList& classes = (*x.shown)[row - 1]->list;
    classes.Clear();
    AnsiString text = x.frame.memParam->Text();
    // Both halves of a line break turn into commas, so A and B on two lines reach NormalizeList as
    // "A,,B", with an empty item between them.
    std::replace(text.begin(), text.end(), '\r', ',');
    std::replace(text.begin(), text.end(), '\n', ',');
    CommaTextToStrings(NormalizeList(text, false), classes, false);
}

// ------------------------------------------ volume-based commission

TTagFrameBinding::TTagFrameBinding(TfrmTagWithMemo& frame, std::function<TTagFrameContext()> context)
    : context_(std::move(context))
{
    // Each handler stores the address of this binding, so it must live as long as the frame can
    // raise events. The context is asked for anew at each event, so a change of record needs no
    // new binding.
    frame.strGrdTagBoards->OnExit = TNotifyEvent(this, &TTagFrameBinding::Notify<&TagFrameGridExit>);
    frame.strGrdTagBoards->OnKeyPress = TKeyPressEvent(this, &TTagFrameBinding::GridKeyPress);
    frame.strGrdTagBoards->OnSetEditText = TSetEditEvent(this, &TTagFrameBinding::GridSetEditText);
    frame.strGrdTagBoards->OnSelectCell = TSelectCellEvent(this, &TTagFrameBinding::GridSelectCell);
    frame.bBtnTagBoardsAdd->OnClick = TNotifyEvent(this, &TTagFrameBinding::Notify<&TagFrameAdd>);
    frame.bBtnTagBoardsDel->OnClick = TNotifyEvent(this, &TTagFrameBinding::Notify<&TagFrameDelete>);
    frame.memParam->OnExit = TNotifyEvent(this, &TTagFrameBinding::Notify<&TagFrameMemoExit>);
}

void TTagFrameBinding::GridKeyPress(TObject*, char& key)
{
    TagFrameKeyPress(context_(), key);
}

void TTagFrameBinding::GridSetEditText(TObject*, int, int row, const AnsiString& value)
{
    TagFrameSetEditText(context_(), row, value);
}

void TTagFrameBinding::GridSelectCell(TObject*, int, int row, bool& canSelect)
{
    TagFrameSelectCell(context_(), row, canSelect);
}

TVolumeCommissionBinding::TVolumeCommissionBinding(TfrmVolumeBasedCommission& frame) : frame_(frame)
{
}

// Defined here because the header only forward-declares the group type, and the owned list needs
// the full type to delete its items.
TVolumeCommissionBinding::~TVolumeCommissionBinding() = default;

void TVolumeCommissionBinding::Fill(TFastDEClientVolumeBasedComm* index, const AnsiString& code, bool readOnly,
                                    TTreeNode* node)
{
    // Drops the copies of the code shown before; edits not yet stored are lost, so Store has to
    // come before the next Fill.
    groups_.clear();
    // Without an index the code is blanked too, which makes a later Store do nothing.
    code_ = index != nullptr ? code : AnsiString();
    if (code_.empty())
    {
        frame_.ClearForm(false);
        return;
    }
    // Looking up a code adds an entry for it even when the frame is read-only.
    const TCodeRowsEntry& groups = *index->FindOrAdd(code_);
    for (int i = 0; i < groups.rows.Count(); ++i)
        groups_.push_back(CopyGroup(*VolumeGroupAt(groups, i)));
    // The copy is the entry's: what the frame holds goes with the entry.
    frame_.SetDataAndRefill(&groups.Life, &groups_, readOnly, node);
}

bool TVolumeCommissionBinding::Exit(TObject* sender)
{
    frame_.FrameExit(sender);
    // A fault takes the user back into the frame: nothing is stored then.
    return FocusLeft(frame_);
}

void TVolumeCommissionBinding::Store(TFastDEClientVolumeBasedComm& index)
{
    if (code_.empty())
        return;
    // The entry is looked up again by code, so no pointer into the index has to stay valid between
    // Fill and Store.
    TCodeRowsEntry& groups = *index.FindOrAdd(code_);
    // The old rows go first, so groups deleted in the frame vanish from the entry as well. Fresh
    // copies are handed over and release gives them to the entry, while groups_ stays with the
    // frame for further editing.
    groups.ClearRows();
    for (const auto& group : groups_)
        groups.rows.Add(CopyGroup(*group).release());
}

void TakeCommissionNumberEdit(const TObject* sender, std::span<const TCommissionNumberEdit> edits,
                              bool (*read)(const TEdit& edit, double& value),
                              const std::function<void(double TDEClient::*field, double value)>& store)
{
    for (const TCommissionNumberEdit& e : edits)
    {
        // Edits are matched by address and the first match ends the search, so each edit should
        // have one row in the table.
        if (e.edit != sender)
            continue;
        // Only a starting value: store runs after a successful read, so a refused text leaves the
        // record's field as it was.
        double value = -1;
        if (!read(*e.edit, value))
        {
            RefuseAt(*e.edit, Text(e.message));
            return;
        }
        store(e.field, value);
        return;
    }
}

} // namespace scrivel
