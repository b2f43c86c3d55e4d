#include "pages/general/OtherOptionsPage.h"

#include "pages/PageKeys.h"
#include "pages/PageGrids.h"
#include "pages/PageFrames.h"
#include "pages/PageMount.h"
#include "pages/SettleTagGrid.h"

#include <algorithm>
#include <vector>

#include "dialogs/Dialogs.h"
#include "frames/Instances.h"
#include "grids/GridUtils.h"
#include "grids/ListHelpers.h"
#include "frames/PanelChecks.h"
#include "model/CodeLists.h"
#include "model/SectionIo.h"
#include "model/SectionRules.h"
#include "text/TextUtils.h"
#include "grids/EditorWindow.h"
#include "host/HostServices.h"
#include "text/DealerEditorUtils.h"
#include "grids/GridEditing.h"
#include "frames/RowAdders.h"

#define PAGE_CLASS TOtherOptionsPage
#define PAGE_ROWS "pages/general/OtherOptionsPage.def"
#define PAGE_HANDLERS "pages/general/OtherOptionsPageHandlers.def"
#define PAGE_FRAMES_BY_NAME "pages/general/OtherOptionsPageFrames.def"
#include "pages/PageParts.h"
#include "text/DealerEditorDefs.h"

using namespace vcl;

namespace scrivel
{

namespace
{

constexpr int kTagLength = 12;
constexpr int kPriceClassLength = 12;
constexpr int kPriceSecurityLength = 20;

// The row a deletion leaves selected: the one above, the last when the
// first or second row went.
int RowAfterDeletion(int deleted, int remaining)
{
    if (remaining <= 0)
        return 0;
    return deleted <= 2 ? remaining : deleted - 1;
}

} // namespace

TOtherOptionsPage::TOtherOptionsPage(TComponent* owner) : TNodePage(owner)
{
    // The components, and the embedded frames each from its instance row.
    LoadParts();
    if (frmCrossTradeRetry != nullptr)
        crossTradeRetry_ =
            std::make_unique<TSecuritiesFamilyBinding>(*frmCrossTradeRetry, TextId::FramesDeleteClass, -1);
}

TOtherOptionsPage::~TOtherOptionsPage() = default;

void TOtherOptionsPage::Bind(TOptDealer& model)
{
    model_ = &model;
    if (crossTradeRetry_ != nullptr)
        crossTradeRetry_->Bind(model.CrossTradeRetrySection);
}

void TOtherOptionsPage::FillOthers()
{
    // A refusal selects the page's node again: what is being corrected
    // stays as typed.
    if (model_ == nullptr || skipRefill_)
        return;
    FillBoardTags();
    for (TMemo* memo :
         {memIgnoreCheckClients, memGlobalProhibedTrdAcc, memProhibitOrdersClient, memProhibitOrdersIgnoreClasses})
        memo->SetText(ShownList(memo, *CommaListField(memo)));
    ApplyManagerRule();
    memClientsPifProhibited->SetText(JoinStringsWith(model_->ClientsPifProhibited, ", "));
    if (crossTradeRetry_ != nullptr)
        crossTradeRetry_->Fill();
    FillOrderPriceClasses(model_->OrderPriceFor.empty() ? 0 : 1);
    orderPricesChanged_ = false;
    // The frame of settle codes without limiting binds itself to its list
    // once the editor holds its class; its place stays empty until then.
    memTrdAccsWithCashSettlementOnly->SetText(JoinStringsWith(model_->TrdAccsWithCashSettlementOnly, ", "));
}

// ------------------------------------------------------------------ memos

AnsiString* TOtherOptionsPage::CommaListField(const TObject* sender) const
{
    if (sender == memIgnoreCheckClients)
        return &model_->IgnoreChecksClients;
    if (sender == memGlobalProhibedTrdAcc)
        return &model_->GlobalProhibedTrdAcc;
    if (sender == memProhibitOrdersClient)
        return &model_->ProhibitOrdersClients;
    if (sender == memProhibitOrdersIgnoreClasses)
        return &model_->IgnoreClasses;
    return nullptr;
}

AnsiString TOtherOptionsPage::ShownList(const TObject* sender, const AnsiString& list) const
{
    return sender == memProhibitOrdersIgnoreClasses ? NormalizeSortedList(list, true) : NormalizeCodeList(list, true);
}

void TOtherOptionsPage::CommaListMemoExit(TObject* sender)
{
    auto* memo = dynamic_cast<TMemo*>(sender);
    AnsiString* field = model_ != nullptr ? CommaListField(sender) : nullptr;
    if (memo == nullptr || field == nullptr)
        return;
    // The list the file gave, passed through, stays as read: an item it
    // gave twice or out of order is not the person's change.
    if (ShowsHeld(*memo, ShownList(sender, *field)))
        return;
    if (RefuseUnstorableText(memo->Text(), *memo))
        return;
    *field = ShownList(sender, memo->Text());
    memo->SetText(*field);
    if (memo == memProhibitOrdersClient)
        ApplyManagerRule();
}

void TOtherOptionsPage::ApplyManagerRule()
{
    cBoxProhibitManagerCanClosePos->SetChecked(model_->ManagerCanClosePos);
    cBoxProhibitManagerCanClosePos->SetEnabled(!Trim(model_->ProhibitOrdersClients).empty());
}

void TOtherOptionsPage::cBoxProhibitManagerCanClosePosClick(TObject*)
{
    if (model_ != nullptr)
        model_->ManagerCanClosePos = cBoxProhibitManagerCanClosePos->Checked();
}

void TOtherOptionsPage::memClientsPifProhibitedExit(TObject*)
{
    if (model_ == nullptr || RefuseUnstorableText(memClientsPifProhibited->Text(), *memClientsPifProhibited))
        return;
    TStringList items;
    SplitTextToStrings(memClientsPifProhibited->Text(), items, true, ',');
    model_->ClientsPifProhibited.Clear();
    for (int i = 0; i < items.Count(); ++i)
    {
        if (!Trim(items.Strings(i)).empty())
            model_->ClientsPifProhibited.Add(items.Strings(i));
    }
    CleanCodeListLines(model_->ClientsPifProhibited);
}

void TOtherOptionsPage::memTrdAccsWithCashSettlementOnlyExit(TObject*)
{
    if (model_ == nullptr ||
        RefuseUnstorableText(memTrdAccsWithCashSettlementOnly->Text(), *memTrdAccsWithCashSettlementOnly))
        return;
    model_->TrdAccsWithCashSettlementOnly.Clear();
    CommaTextToStrings(memTrdAccsWithCashSettlementOnly->Text(), model_->TrdAccsWithCashSettlementOnly, false);
    memTrdAccsWithCashSettlementOnly->SetText(JoinStringsWith(model_->TrdAccsWithCashSettlementOnly, ", "));
}

// ------------------------------------------------------------- board tags

void TOtherOptionsPage::FillBoardTags()
{
    // Filling moves the selection; the class check is for what is typed.
    const TSelectCellEvent saved = strGrdBoardTag->OnSelectCell;
    strGrdBoardTag->OnSelectCell = nullptr;
    FillTwoColumnGrid(*strGrdBoardTag, &model_->BoardTag, true, Text(TextId::FramesTitleClassList),
                      Text(TextId::FramesTitleSettleTag));
    strGrdBoardTag->OnSelectCell = saved;
}

bool TOtherOptionsPage::CheckBoardTags()
{
    if (model_ == nullptr || checkingTags_)
        return false;
    const TFlagScope checking(checkingTags_);
    // The check selects the page's node on a refusal; the row refused is
    // to stay in the grid as typed.
    const TFlagScope keeping(skipRefill_);
    return CheckBoardTagPanel(*strGrdBoardTag, WindowNode(TOtherOptionsPage::kNode), model_->BoardTag);
}

void TOtherOptionsPage::pnlBoardTagExit(TObject*)
{
    CheckBoardTags();
}

void TOtherOptionsPage::strGrdBoardTagEnter(TObject*)
{
    SetGridEditable(*strGrdBoardTag, !HasDataRows(*strGrdBoardTag));
}

void TOtherOptionsPage::strGrdBoardTagKeyDown(TObject* sender, WORD& key, TShiftState)
{
    TStringGrid& grid = *strGrdBoardTag;
    if (RouteEditorKeyToKeyPress(grid, key, [&](char& c) { strGrdBoardTagKeyPress(sender, c); }))
        return;
    // Delete edits a code being typed.
    if (key == VK_DELETE && grid.EditorMode() && grid.Col() == 0 && !Trim(EditedText(grid)).empty())
        return;
    ClickInsertDeleteKey(key, *bBtnBoardTagAdd, *bBtnBoardTagDel);
}

void TOtherOptionsPage::strGrdBoardTagKeyPress(TObject*, char& key)
{
    TStringGrid& grid = *strGrdBoardTag;
    if (TakeSettleTagKey(grid, key))
        return;
    if (grid.Col() == 0)
    {
        key = FilterUpperCodeKey(key, true);
        if (key != 0 && !PassingControlKey(key) && static_cast<int>(EditedText(grid).size()) >= kTagLength)
            key = 0;
    }
    else
        key = FilterCodeListKey(key, true);
}

void TOtherOptionsPage::strGrdBoardTagSelectCell(TObject*, int, int, bool& canSelect)
{
    // The check puts the selection on the bad cell itself.
    if (model_ != nullptr)
        CheckSettleTagMove(*strGrdBoardTag, HeldTags(model_->BoardTag), checkingTags_, canSelect);
}

void TOtherOptionsPage::bBtnBoardTagAddClick(TObject*)
{
    if (!CheckBoardTags())
        return;
    if (strGrdBoardTag->EditorMode())
        return;
    AskSettleTagRow(*strGrdBoardTag);
}

void TOtherOptionsPage::bBtnBoardTagDelClick(TObject*)
{
    DeleteSettleTagRow(*strGrdBoardTag);
}

// ----------------------------------------------------------- order prices

void TOtherOptionsPage::FillOrderPriceClasses(int select)
{
    TStringGrid& grid = *strGrdPriceOrderFor;
    const TSelectCellEvent saved = grid.OnSelectCell;
    grid.OnSelectCell = nullptr;
    const int count = static_cast<int>(model_->OrderPriceFor.size());
    grid.SetRowCount(count + 1);
    grid.SetFixedRows(count > 0 ? 1 : 0);
    grid.SetCells(0, 0, Text(count > 0 ? TextId::TitleClass : TextId::NoClasses));
    for (int i = 0; i < count; ++i)
        grid.SetCells(0, i + 1, model_->OrderPriceFor[static_cast<std::size_t>(i)]->classCode);
    const int row = count == 0 ? 0 : std::clamp(select, 1, count);
    grid.FocusCell(0, row);
    grid.OnSelectCell = saved;
    ShowOrderPriceClass(row);
}

void TOtherOptionsPage::ShowOrderPriceClass(int row)
{
    TStringGrid& grid = *strGrdOrderPriceForSecurs;
    const int count = static_cast<int>(model_->OrderPriceFor.size());
    std::vector<TClassOrInstrumentRow> rows;
    priceClass_ = row >= 1 && row <= count ? row - 1 : -1;
    if (priceClass_ >= 0)
    {
        for (const auto& price : model_->OrderPriceFor[static_cast<std::size_t>(priceClass_)]->rows)
            rows.push_back(TClassOrInstrumentRow{price->security, price->value, ""});
    }
    FillClassOrInstrumentGrid(grid, &rows, true, "", Text(TextId::FramesTitlePrice), Text(TextId::TitleInstruments),
                              false);
    SetControlEnabled(*pnlOrderPriceForSecurs, priceClass_ >= 0, false);
}

void TOtherOptionsPage::strGrdPriceOrderForSelectCell(TObject*, int, int row, bool& canSelect)
{
    if (canSelect && model_ != nullptr)
        ShowOrderPriceClass(row);
}

void TOtherOptionsPage::strGrdPriceOrderForKeyPress(TObject*, char& key)
{
    TStringGrid& grid = *strGrdPriceOrderFor;
    if (key == kEnter && grid.EditorMode())
    {
        key = 0;
        grid.SetEditorMode(false);
        if (grid.Row() + 1 < grid.RowCount())
            grid.SetRow(grid.Row() + 1);
        return;
    }
    if (key == kEscape)
    {
        if (DataRowCurrent(grid) && Trim(EditedText(grid)).empty())
        {
            key = 0;
            bBtnPriceOrderForDel->Click();
        }
        return;
    }
    if (LetterOrDigit(key))
    {
        orderPricesChanged_ = true;
        return;
    }
    if (!PassingControlKey(key))
        key = 0;
}

void TOtherOptionsPage::bBtnPriceOrderForAddClick(TObject*)
{
    if (model_ == nullptr)
        return;
    const AnsiString code = Trim(SelectClassCode());
    if (code.empty())
        return;
    auto entry = std::make_unique<TOrderPriceFor>();
    entry->classCode = code.substr(0, kPriceClassLength);
    model_->OrderPriceFor.push_back(std::move(entry));
    orderPricesChanged_ = true;
    FillOrderPriceClasses(static_cast<int>(model_->OrderPriceFor.size()));
    strGrdPriceOrderFor->SetCells(0, 0, Text(TextId::FramesTitleClasses));
    if (strGrdPriceOrderFor->CanFocus())
        strGrdPriceOrderFor->SetFocus();
    strGrdPriceOrderFor->SetEditorMode(false);
}

void TOtherOptionsPage::bBtnPriceOrderForDelClick(TObject*)
{
    TStringGrid& grid = *strGrdPriceOrderFor;
    if (model_ == nullptr || !DataRowCurrent(grid) || grid.Row() > static_cast<int>(model_->OrderPriceFor.size()))
        return;
    if (ConfirmYesNo(Text(TextId::FramesDeleteClass)) != IDYES)
        return;
    const int row = grid.Row();
    model_->OrderPriceFor.erase(model_->OrderPriceFor.begin() + (row - 1));
    orderPricesChanged_ = true;
    FillOrderPriceClasses(RowAfterDeletion(row, static_cast<int>(model_->OrderPriceFor.size())));
}

void TOtherOptionsPage::pnlOrderPriceForExit(TObject*)
{
    // As for the prices: the refusal focuses the grid before it selects the
    // node, and the leaving that follows checks nothing.
    if (model_ == nullptr || checkingPriceClass_ || priceClass_ < 0 ||
        priceClass_ >= static_cast<int>(model_->OrderPriceFor.size()) ||
        !model_->OrderPriceFor[static_cast<std::size_t>(priceClass_)]->rows.empty())
        return;
    const TFlagScope guard(checkingPriceClass_);
    TStringGrid& instruments = *strGrdOrderPriceForSecurs;
    RefuseAt(instruments, Text(TextId::OthersNoInstrumentList));
    SelectOwnNode();
    // The node's selection took the focus to the tree: it goes back to
    // the instruments, where the person is to add one.
    if (instruments.CanFocus())
        instruments.SetFocus();
}

void TOtherOptionsPage::pnlOrderPriceForSecursExit(TObject*)
{
    // A bad value found by the column check has its cell focused before
    // the page's node is selected: the tree taking the focus then leaves the
    // panel once more. That leaving belongs to the refusal and checks
    // nothing, or the message would come back without end.
    if (model_ == nullptr || checkingPrices_ || priceClass_ < 0 ||
        priceClass_ >= static_cast<int>(model_->OrderPriceFor.size()))
        return;
    const TFlagScope guard(checkingPrices_);
    TStringGrid& grid = *strGrdOrderPriceForSecurs;
    if (HasDataRows(grid) && !CheckGridValueColumn(grid, 1))
    {
        SelectOwnNode();
        FocusGridCell(grid, 1, grid.Row());
        return;
    }
    TOwnedList<TOrderPriceRow> rows;
    for (int r = 1; HasDataRows(grid) && r < grid.RowCount(); ++r)
    {
        const AnsiString code = Trim(grid.Cells(0, r)).substr(0, kPriceSecurityLength);
        if (code.empty())
            continue;
        double value = 0;
        if (!ReadNumber(Trim(grid.Cells(1, r)), value))
        {
            ShowMessage(Text(TextId::OthersBadPrice) + grid.Cells(1, r));
            SelectOwnNode();
            FocusGridCell(grid, 1, r);
            return;
        }
        for (const auto& earlier : rows)
        {
            if (earlier->security == code)
            {
                ShowMessage(Text(TextId::DuplicateValue) + code);
                SelectOwnNode();
                FocusGridCell(grid, 0, r);
                return;
            }
        }
        auto row = std::make_unique<TOrderPriceRow>();
        row->security = code;
        row->value = value;
        rows.push_back(std::move(row));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->security < b->security; });
    model_->OrderPriceFor[static_cast<std::size_t>(priceClass_)]->rows = std::move(rows);
    ShowOrderPriceClass(priceClass_ + 1);
}

void TOtherOptionsPage::strGrdOrderPriceForSecursKeyDown(TObject* sender, WORD& key, TShiftState)
{
    TStringGrid& grid = *strGrdOrderPriceForSecurs;
    if (RouteEditorKeyToKeyPress(grid, key, [&](char& c) { strGrdOrderPriceForSecursKeyPress(sender, c); }))
        return;
    // Delete edits the text of a row that holds both its cells.
    if (key == VK_DELETE && grid.EditorMode() && DataRowCurrent(grid) && !Trim(grid.Cells(0, grid.Row())).empty() &&
        !Trim(grid.Cells(1, grid.Row())).empty())
        return;
    ClickInsertDeleteKey(key, *bBtnPriceOrderForSecursAdd, *bBtnPriceOrderForSecursDel);
}

void TOtherOptionsPage::strGrdOrderPriceForSecursKeyPress(TObject*, char& key)
{
    GridKeyPressCommon(*strGrdOrderPriceForSecurs, key, {});
}

void TOtherOptionsPage::bBtnPriceOrderForSecursAddClick(TObject*)
{
    if (priceClass_ < 0)
        return;
    const AnsiString code = AskNewSecurityCode(Text(TextId::FramesNewSecurityPrompt));
    if (code.empty())
        return;
    TStringGrid& grid = *strGrdOrderPriceForSecurs;
    const int row = InsertGridRowSorted(grid, code, 0);
    grid.SetCells(0, 0, Text(TextId::TitleInstruments));
    grid.SetCells(1, 0, Text(TextId::FramesTitlePrice));
    grid.SetCells(1, row, "0");
    FocusGridCell(grid, 1, row);
}

void TOtherOptionsPage::bBtnPriceOrderForSecursDelClick(TObject*)
{
    TStringGrid& grid = *strGrdOrderPriceForSecurs;
    if (!DataRowCurrent(grid))
        return;
    DeleteCurrentRowAsked(grid, Text(TextId::OthersDeleteSecurity));
}

TOtherOptionsPage* MountOtherOptionsPage(TWinControl* sheet, TOptDealer& model)
{
    return MountPage<TOtherOptionsPage>(sheet, &TOtherOptionsPage::FillOthers, model);
}

} // namespace scrivel
