/*
 * Shows the derivatives settings of the bound model and takes the user's edits back: switches on
 * click, lists, days and times on exit, firm codes as they are typed. FillDerivativesPage shows
 * everything and ends with the firm grid, whose selected row decides which firm's client codes the
 * embedded frame edits. That frame and changed_ refer to firm entries by address, so they must be
 * released before an entry is freed. While filling_ is set, the switch and firm grid handlers
 * ignore events caused by the page's own filling.
 */
#include "pages/securities/DerivativesPage.h"

#include "pages/PageKeys.h"
#include "pages/PageGrids.h"
#include <algorithm>

#include "dialogs/Dialogs.h"
#include "frames/lists/ClientCodeFrames.h"
#include "frames/InstrumentValueFrames.h"
#include "frames/Instances.h"
#include "frames/lists/TagFrames.h"
#include "grids/GridUtils.h"
#include "model/CodeLists.h"
#include "model/SectionRules.h"
#include "text/TextUtils.h"
#include "pages/PageFrames.h"
#include "pages/PageMount.h"
#include "pages/SecuritiesFamily.h"
#include "grids/EditorWindow.h"
#include "host/HostServices.h"
#include "text/DealerEditorUtils.h"
#include "grids/FilteredKey.h"
#include "grids/GridEditing.h"
#include "grids/OptionControls.h"
#include "frames/RowAdders.h"
#include "text/DealerEditorDefs.h"

using namespace vcl;

namespace scrivel
{

namespace
{

// The switches are kept in one list that is expanded several times: here as check box rows, below
// as pairs with model fields, and again as published fields. A line added there reaches all of
// these together.
const FormRow kDerivativesPageRows[] = {
#include "pages/securities/DerivativesPage.def"
#define DERIVATIVES_SWITCH(box, field, left, top, width, captionRu, captionEn)                                        \
    VCL_ROW(TCheckBox, box, Self, left, top, width, 20, captionRu, captionEn, "", "OnClick=SwitchClick")
#include "pages/securities/DerivativesSwitches.def"
};

// Ties a check box to its flag in the model through member pointers, so one loop can show the
// switches and one handler can store them.
struct TSwitchRow
{
    TCheckBox* TDerivativesPage::*box;
    bool TOptDealer::*field;
};

const TSwitchRow kSwitches[] = {
#define DERIVATIVES_SWITCH(box, field, left, top, width, captionRu, captionEn)                                        \
    {&TDerivativesPage::box, &TOptDealer::field},
#include "pages/securities/DerivativesSwitches.def"
};

// Firm codes, whether typed, pasted or entered in the prompt, are cut to this length before they
// are stored.
constexpr int kFirmCodeLength = 12;

// Whether the text is an integer the days field can hold: digits only.
bool ReadDays(const AnsiString& text, int& days)
{
    // Nine digits at most, so the largest value, 999999999, fits a 32-bit int and std::stoi cannot
    // throw. An empty text, "-5" and "12a" all fail, and days is then left untouched.
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    days = std::stoi(text);
    return true;
}

} // namespace

VCL_PUBLISH_BEGIN(TDerivativesPage)
#define DERIVATIVES_SWITCH(box, field, left, top, width, captionRu, captionEn) VCL_FIELD(box)
#include "pages/securities/DerivativesSwitches.def"
#include "pages/PageRowsAsPublished.h"
#include "pages/securities/DerivativesPage.def"
#include "pages/PageRowsEnd.h"
VCL_HANDLER_LIST
#include "pages/PageHandlersAsPublished.h"
#include "pages/securities/DerivativesPageHandlers.def"
#include "pages/PageHandlersEnd.h"
VCL_PUBLISH_END()

TDerivativesPage::TDerivativesPage(TComponent* owner) : TNodePage(owner)
{
    // The frame classes must be known before their instances are made.
    RegisterFrameClasses();
    LoadFrame(Definition("DerivativesPage.def", kDerivativesPageRows), Published());
    // The frame list is expanded twice: here as the places, and below as the body of the callback
    // that receives each frame with its name.
    static const TPageFramePlace places[] = {
#include "pages/PageFramesAsPlaces.h"
#include "pages/securities/DerivativesPageFrames.def"
    };
    PlacePageFrames(*this, places,
                    [this](const AnsiString& name, TGridFrame* frame)
                    {
#include "pages/PageFramesAsTaken.h"
#include "pages/securities/DerivativesPageFrames.def"
                    });
    // Both frames share one exit handler, which tells them apart by its sender.
    for (TfrmClassesWithVarMarginCalc* frame : {frameClassesWithVarMarginCalc, frmClWithVarMarginCalcOnSettlePrice})
    {
        if (frame != nullptr)
            frame->OnExit = TNotifyEvent(this, &TDerivativesPage::VarMarginFrameExit);
    }
    if (TfrmTableSecurityAndValue* assets = frmDerivativesBaseAssets)
    {
        // The base assets take the page's own rules: a base-asset code, a
        // spot asset in the second column, the repeats caught on leaving.
        assets->bBtnAdd->OnClick = TNotifyEvent(this, &TDerivativesPage::BaseAssetAddClick);
        assets->bBtnDel->OnClick = TNotifyEvent(this, &TDerivativesPage::BaseAssetDelClick);
        assets->strGrid->OnKeyPress = TKeyPressEvent(this, &TDerivativesPage::BaseAssetKeyPress);
        assets->strGrid->OnSelectCell = TSelectCellEvent(this, &TDerivativesPage::BaseAssetSelectCell);
        assets->OnExit = TNotifyEvent(this, &TDerivativesPage::BaseAssetFrameExit);
    }
}

TDerivativesPage::~TDerivativesPage() = default;

// Drops what still refers to the entries of an earlier model: the change flags keyed by firm
// address, the current codes and the frame's data. It shows nothing itself, so a fill has to
// follow.
void TDerivativesPage::Bind(TOptDealer& model)
{
    model_ = &model;
    changed_.clear();
    CurrentFutClientCodes = nullptr;
    if (frmRTSClientCodes != nullptr)
        frmRTSClientCodes->SetDataAndRefill(nullptr, nullptr, nullptr, nullptr);
}

bool TDerivativesPage::FirmCodesChanged(const TFutFirmEntry* firm) const
{
    // Looked up with find, so asking about a firm never adds a flag for it. A firm without a flag,
    // or a null one, counts as unchanged.
    const auto it = changed_.find(firm);
    return it != changed_.end() && it->second;
}

// The firm passed in is the entry to select afterwards; null leaves the choice to FillFirmGrid.
void TDerivativesPage::FillDerivativesPage(const TFutFirmEntry* firm)
{
    if (model_ == nullptr)
        return;
    // Keeps SwitchClick from treating the boxes set below as clicks of the user.
    filling_ = true;
    for (const TSwitchRow& row : kSwitches)
        (this->*row.box)->SetChecked(model_->*row.field);
    edtDaysToExpiry->SetText(IntToStr(model_->DaysToExpiry));
    SetControlEnabled(*edtDaysToExpiry, model_->ControlExpiry, true);
    const std::pair<TfrmClassesWithVarMarginCalc*, TStringList*> varMargin[] = {
        {frameClassesWithVarMarginCalc, &model_->ClassesWithVarMarginCalc},
        {frmClWithVarMarginCalcOnSettlePrice, &model_->ClassesWithVarMarginCalcOnSettlePrice},
    };
    for (const auto& [frame, list] : varMargin)
    {
        if (frame == nullptr)
            continue;
        frame->mmClassesWithVarMarginCalc->SetText(JoinStringsWith(*list, ", "));
        SetControlEnabled(*frame, model_->CalcVarMargin, true);
    }
    // Two independent bits of one number: 1 ticks the plus box, 2 the minus box, 3 both.
    cBoxPortfolioValueModePlus->SetChecked((model_->PortfolioValueMode & 1) != 0);
    cBoxPortfolioValueModeMinus->SetChecked((model_->PortfolioValueMode & 2) != 0);
    // Sorted for display only; the model's text keeps its order. ClassListMemoExit builds the same
    // sorted text to tell whether the user changed anything.
    memZeroCollateralAllowedClasses->SetText(SortedCommaText(model_->ZeroCollateralAllowedClasses));
    memSpotClasses->SetText(SortedCommaText(model_->SpotClasses));
    memReversePerevorotGO->SetText(SortedCommaText(model_->ReservePerevorotGO));
    ShowOptionalTime(*rGrpClearingTimeAuto, *rGrpClearingTimeSchedule, *edtClearingTime, model_->ClearingTime);
    ShowOptionalTime(*rGrpPromClearingTimeAuto, *rGrpPromClearingTimeSchedule, *edtPromClearingTime,
                     model_->PromClearingTime);
    FillBaseAssets();
    // The flag is not counted: FillFirmGrid sets and clears it on its own, so that call comes
    // last, after the controls that need the guard.
    filling_ = false;
    FillFirmGrid(firm);
}

// ------------------------------------------------------------ switches

void TDerivativesPage::SwitchClick(TObject* sender)
{
    if (model_ == nullptr || filling_)
        return;
    // The sender is matched against the switch table, so a new switch needs code here only if
    // other controls depend on it, as with the two boxes below.
    for (const TSwitchRow& row : kSwitches)
    {
        TCheckBox* box = this->*row.box;
        if (box != sender)
            continue;
        model_->*row.field = box->Checked();
        if (box == cBoxCalcVarMargin)
        {
            for (TfrmClassesWithVarMarginCalc* frame :
                 {frameClassesWithVarMarginCalc, frmClWithVarMarginCalcOnSettlePrice})
            {
                if (frame != nullptr)
                    SetControlEnabled(*frame, box->Checked(), true);
            }
        }
        else if (box == cBoxControlExpiry)
            SetControlEnabled(*edtDaysToExpiry, box->Checked(), true);
        return;
    }
}

void TDerivativesPage::VarMarginFrameExit(TObject* sender)
{
    if (model_ == nullptr)
        return;
    auto* frame = dynamic_cast<TfrmClassesWithVarMarginCalc*>(sender);
    if (frame == nullptr)
        return;
    TMemo& memo = *frame->mmClassesWithVarMarginCalc;
    // A refused text returns before the list is touched, so the stored classes stay.
    if (RefuseUnstorableText(memo.Text(), memo))
        return;
    TStringList& list = frame == frameClassesWithVarMarginCalc ? model_->ClassesWithVarMarginCalc
                                                               : model_->ClassesWithVarMarginCalcOnSettlePrice;
    // Split into a separate list first, then trimmed with the blank items dropped: "A, ,B" is
    // stored as A and B.
    TStringList items;
    SplitTextToStrings(memo.Text(), items, true, ',');
    list.Clear();
    for (int i = 0; i < items.Count(); ++i)
    {
        const AnsiString item = Trim(items.Strings(i));
        if (!item.empty())
            list.Add(item);
    }
}

void TDerivativesPage::ClassListMemoExit(TObject* sender)
{
    auto* memo = dynamic_cast<TMemo*>(sender);
    if (memo == nullptr || model_ == nullptr)
        return;
    // Any memo other than the first two falls through to ReservePerevorotGO, so another memo given
    // this handler needs its own branch here.
    AnsiString TOptDealer::*field = memo == memZeroCollateralAllowedClasses ? &TOptDealer::ZeroCollateralAllowedClasses
                                    : memo == memSpotClasses                ? &TOptDealer::SpotClasses
                                                                            : &TOptDealer::ReservePerevorotGO;
    // A list the memo still shows as the page filled it stays as the file
    // gave it (its order, repeats, blanks and case).
    if (ShowsHeld(*memo, SortedCommaText(model_->*field)))
        return;
    if (RefuseUnstorableText(memo->Text(), *memo))
        return;
    model_->*field = SortedCommaText(memo->Text());
}

// ------------------------------------------------------- days to expiry

void TDerivativesPage::edtDaysToExpiryKeyPress(TObject*, char& key)
{
    // Filters typed keys only; text that arrives another way is checked by ReadDays on leaving.
    TakeFilteredKey(key, FilterEditNumberKey(key, edtDaysToExpiry->Text(), edtDaysToExpiry->SelStart(),
                                             edtDaysToExpiry->SelLength(), 0, false, false));
}

void TDerivativesPage::edtDaysToExpiryExit(TObject*)
{
    if (model_ == nullptr)
        return;
    const AnsiString text = Trim(edtDaysToExpiry->Text());
    // An emptied field means zero, and the 0 is shown so that the screen matches the model.
    if (text.empty())
    {
        model_->DaysToExpiry = 0;
        edtDaysToExpiry->SetText("0");
        return;
    }
    int days = 0;
    // A refused text leaves the stored number of days as it was.
    if (!ReadDays(text, days))
    {
        RefuseAt(*edtDaysToExpiry, Text(TextId::DerivDaysToExpiryFormat));
        return;
    }
    model_->DaysToExpiry = days;
}

// ------------------------------------------------------- clearing times

void TDerivativesPage::ClearingTimeRadioClick(TObject* sender)
{
    // The radio buttons of both time groups share this handler; a sender outside the first pair is
    // taken as one of the second.
    if (sender == rGrpClearingTimeAuto || sender == rGrpClearingTimeSchedule)
        EnableEditByRadio(*rGrpClearingTimeAuto, *rGrpClearingTimeSchedule, *edtClearingTime);
    else
        EnableEditByRadio(*rGrpPromClearingTimeAuto, *rGrpPromClearingTimeSchedule, *edtPromClearingTime);
}

void TDerivativesPage::gBoxClearingTimeExit(TObject* sender)
{
    if (model_ == nullptr)
        return;
    // Only a local is passed to be read into, and it reaches the model only when ReadOptionalTime
    // returns true, so a failed read keeps the stored time.
    TDateTime time = 0;
    if (sender == gBoxClearingTime)
    {
        if (ReadOptionalTime(*rGrpClearingTimeAuto, *rGrpClearingTimeSchedule, *edtClearingTime, time))
            model_->ClearingTime = time;
    }
    else if (ReadOptionalTime(*rGrpPromClearingTimeAuto, *rGrpPromClearingTimeSchedule, *edtPromClearingTime, time))
        model_->PromClearingTime = time;
}

void TDerivativesPage::gBoxColibriCalcMarginExit(TObject*)
{
    if (model_ == nullptr)
        return;
    // Clears the two bits owned by the boxes and keeps the rest: a stored 6 with only plus ticked
    // becomes 4, then 5.
    int mode = model_->PortfolioValueMode & ~3;
    if (cBoxPortfolioValueModePlus->Checked())
        mode |= 1;
    if (cBoxPortfolioValueModeMinus->Checked())
        mode |= 2;
    model_->PortfolioValueMode = mode;
}

// ------------------------------------------------------------ the firms

TFutFirmEntry* TDerivativesPage::FirmOfRow(int row) const
{
    // Grid row 0 is the title, so row r stands for entry r - 1. The title row, a grid without
    // firms and a row past the last firm all give null, which callers use as "no firm here".
    if (model_ == nullptr || row < 1 || strRTSFirmCodes->FixedRows() < 1 ||
        row > static_cast<int>(model_->ChangeFutClientCodesSection.size()))
        return nullptr;
    return model_->ChangeFutClientCodesSection[row - 1].get();
}

void TDerivativesPage::FillFirmGrid(const TFutFirmEntry* firm)
{
    TStringGrid& grid = *strRTSFirmCodes;
    const auto& firms = model_->ChangeFutClientCodesSection;
    filling_ = true;
    grid.SetEditorMode(false);
    // The title row stops being fixed before the count falls to 1, since a grid cannot have all
    // its rows fixed. With two firms the grid gets three rows, the first one fixed.
    if (firms.empty())
        grid.SetFixedRows(0);
    grid.SetRowCount(static_cast<int>(firms.size()) + 1);
    grid.SetFixedRows(firms.empty() ? 0 : 1);
    if (firms.empty())
        SetGridEditable(grid, true);
    grid.SetCells(0, 0, Text(TextId::DerivFirmCodeTitle));
    int selected = -1;
    // The main firm is asked for only when the caller named no entry.
    const AnsiString mainFirm = firm == nullptr ? QueryMainFortsID() : AnsiString();
    for (std::size_t i = 0; i < firms.size(); ++i)
    {
        grid.SetCells(0, static_cast<int>(i) + 1, firms[i]->code);
        // The first match wins, by address for a given entry and by code for the main firm. With
        // firms AA and BB and main firm BB, row 2 is selected; an empty main code matches nothing,
        // and the first firm is taken instead.
        if (selected < 0 && (firm != nullptr ? firms[i].get() == firm : !mainFirm.empty() && firms[i]->code == mainFirm))
            selected = static_cast<int>(i) + 1;
    }
    if (selected < 0)
        selected = firms.empty() ? 0 : 1;
    // Done while filling_ is still set, so the select handler ignores the move; the client codes
    // are then bound once, by the explicit call below.
    grid.FocusCell(0, selected);
    filling_ = false;
    BindFirmRow(selected);
}

void TDerivativesPage::BindFirmRow(int row)
{
    TFutFirmEntry* firm = FirmOfRow(row);
    if (frmRTSClientCodes != nullptr)
    {
        // The frame is given addresses inside the entry and the address of its change flag, which
        // is created as false when the firm is first shown. changed_ must therefore keep a flag in
        // place while other firms are added, and both must outlive the binding.
        if (firm == nullptr)
            frmRTSClientCodes->SetDataAndRefill(nullptr, nullptr, nullptr, nullptr);
        else
            frmRTSClientCodes->SetDataAndRefill(&firm->Life, &firm->codes, WindowNode(TDerivativesPage::kNode),
                                                &changed_[firm]);
    }
    CurrentFutClientCodes = firm != nullptr ? &firm->codes : nullptr;
    pnlRTSClientCodes->SetEnabled(firm != nullptr);
    if (firm == nullptr && frmRTSClientCodes != nullptr)
        frmRTSClientCodes->ClearForm(false);
}

void TDerivativesPage::strRTSFirmCodesEnter(TObject*)
{
    UpdateGridEditOption(*strRTSFirmCodes);
}

void TDerivativesPage::strRTSFirmCodesKeyDown(TObject* sender, WORD& key, TShiftState)
{
    // The lambda sends a character through the key-press handler, so it meets the same filter as a
    // typed one.
    TakeEditedGridKeyDownWhileTyping(*strRTSFirmCodes, key, *bBtnRTSFirmCodeAdd, *bBtnRTSFirmCodeDel,
                                     [&](char& c) { strRTSFirmCodesKeyPress(sender, c); });
}

void TDerivativesPage::strRTSFirmCodesKeyPress(TObject*, char& key)
{
    TStringGrid& grid = *strRTSFirmCodes;
    if (key == '\r')
    {
        // The key is consumed here and the cursor moves down instead, stopping at the last row: in
        // a grid of four rows, Enter on row 3 stays on row 3.
        key = 0;
        grid.SetEditorMode(false);
        grid.FocusCell(grid.Col(), std::min(grid.Row() + 1, grid.RowCount() - 1));
        return;
    }
    if (key == kEscape)
    {
        // Escape in a cell the user has emptied offers to delete that firm, through the button and
        // its question. In other cases the key is passed on unchanged.
        if (grid.EditorMode() && FirmOfRow(grid.Row()) != nullptr && Trim(EditedText(grid)).empty())
        {
            key = 0;
            bBtnRTSFirmCodeDel->Click();
        }
        return;
    }
    const bool latin = (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
    const bool digit = key >= '0' && key <= '9';
    if (latin || digit || PassingControlKey(key))
        return;
    key = 0;
    MessageBeep(0);
}

void TDerivativesPage::strRTSFirmCodesSetEditText(TObject*, int, int row, const AnsiString& value)
{
    if (filling_)
        return;
    // The code is stored at each change without sorting the firms again, so row r keeps matching
    // entry r - 1 while the user types.
    if (TFutFirmEntry* firm = FirmOfRow(row))
    {
        // A pasted text may carry what typing refuses: only the code's own
        // characters are kept.
        AnsiString code;
        for (char c : Trim(value))
        {
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
                code += c;
        }
        // The limit applies to the characters kept, not to the raw text: "ab-12 c" is stored as
        // "ab12c", well within it.
        firm->code = code.substr(0, kFirmCodeLength);
    }
}

void TDerivativesPage::strRTSFirmCodesSelectCell(TObject*, int, int row, bool&)
{
    // The grid's own row is still the old one at this point, so the new row comes from the
    // parameter. A move within the same row needs no new binding.
    if (filling_ || row == strRTSFirmCodes->Row())
        return;
    BindFirmRow(row);
}

void TDerivativesPage::bBtnRTSFirmCodeAddClick(TObject*)
{
    if (model_ == nullptr)
        return;
    AnsiString code;
    InputClientCode(Text(TextId::FramesAddingNewElement), Text(TextId::DerivNewFirmPrompt), "", QueryCharDelimiter(),
                    code);
    // Cut before the duplicate check, so a longer code is compared in the form it would be stored
    // in.
    code = Trim(code).substr(0, kFirmCodeLength);
    if (code.empty())
        return;
    TStringGrid& grid = *strRTSFirmCodes;
    // Without a fixed row there are no firms to compare with.
    if (grid.FixedRows() > 0 && FindGridDuplicate(grid, 0, code))
    {
        ShowMessage(Text(TextId::DerivFirmExistsStart) + code + Text(TextId::DerivFirmExistsEnd));
        return;
    }
    auto entry = NewFutFirmEntry(code);
    // Taken before the move below empties the smart pointer. Sorting rearranges the owners, not
    // the entries, so the address still finds the new firm wherever it lands.
    const TFutFirmEntry* added = entry.get();
    model_->ChangeFutClientCodesSection.push_back(std::move(entry));
    SortRTSFirmCodes(model_->ChangeFutClientCodesSection);
    FillDerivativesPage(added);
}

void TDerivativesPage::bBtnRTSFirmCodeDelClick(TObject*)
{
    if (model_ == nullptr)
        return;
    TStringGrid& grid = *strRTSFirmCodes;
    const int row = grid.Row();
    TFutFirmEntry* firm = FirmOfRow(row);
    if (firm == nullptr)
        return;
    if (ConfirmYesNo(Text(TextId::DerivDeleteFirm)) != IDYES)
        return;
    // The frame lets go of the codes before they are freed.
    if (frmRTSClientCodes != nullptr)
        frmRTSClientCodes->SetDataAndRefill(nullptr, nullptr, nullptr, nullptr);
    CurrentFutClientCodes = nullptr;
    auto& firms = model_->ChangeFutClientCodesSection;
    // The flag goes together with its firm; otherwise a later entry allocated at the same address
    // would inherit it.
    changed_.erase(firm);
    firms.erase(firms.begin() + (row - 1));
    SortRTSFirmCodes(firms);
    const TFutFirmEntry* next = nullptr;
    // Selects the firm above the deleted one: after deleting row 3, entry 1 is taken, which is
    // shown on row 2. Deleting row 1 or 2 selects the first firm.
    if (!firms.empty())
        next = firms[row >= 2 ? row - 2 : 0].get();
    FillDerivativesPage(next);
    if (grid.CanFocus())
        grid.SetFocus();
    // With no firm left there is nothing to edit; entering the grid above
    // must not switch editing back on.
    if (firms.empty())
        SetGridEditable(grid, true);
}

// ------------------------------------------------------- the base assets

void TDerivativesPage::FillBaseAssets()
{
    if (frmDerivativesBaseAssets == nullptr)
        return;
    TStringGrid& grid = *frmDerivativesBaseAssets->strGrid;
    grid.SetEditorMode(false);
    grid.SetRowCount(1);
    grid.SetFixedRows(0);
    grid.SetCells(0, 0, Text(TextId::FramesTitleBaseAssetLong));
    grid.SetCells(1, 0, Text(TextId::FramesTitleSpotAsset));
    // The pairs are copies, so edits in the grid do not reach the model until BaseAssetFrameExit
    // stores them.
    std::vector<std::pair<AnsiString, AnsiString>> pairs;
    for (const auto& item : model_->DerivativesBaseAssets)
        pairs.emplace_back(item->key, item->value);
    FillBaseAssetGrid(grid, &pairs);
}

void TDerivativesPage::BaseAssetAddClick(TObject*)
{
    if (frmDerivativesBaseAssets == nullptr)
        return;
    const AnsiString code = AskNewSecurityCode(Text(TextId::DerivNewBaseAssetPrompt));
    if (code.empty())
        return;
    TStringGrid& grid = *frmDerivativesBaseAssets->strGrid;
    grid.SetEditorMode(false);
    const bool hadRows = grid.FixedRows() > 0;
    // A grid with only its title puts the new asset on row 1. One with three rows puts it on row 3
    // and grows to four.
    const int row = hadRows ? grid.RowCount() : 1;
    grid.SetRowCount(row + 1);
    grid.SetFixedRows(1);
    grid.SetCells(0, row, code);
    grid.SetCells(1, row, "");
    // The cursor goes to the spot asset, which is still blank and has to be filled before the
    // frame's exit will store the list.
    FocusGridCell(grid, 1, row);
}

void TDerivativesPage::BaseAssetDelClick(TObject*)
{
    if (frmDerivativesBaseAssets == nullptr)
        return;
    TStringGrid& grid = *frmDerivativesBaseAssets->strGrid;
    const int row = grid.Row();
    if (grid.FixedRows() < 1 || row < 1 || row >= grid.RowCount())
        return;
    const AnsiString question = Text(TextId::DerivDeleteBaseAsset) + grid.Cells(0, 0) + " = " + grid.Cells(0, row) +
                                ", " + grid.Cells(1, 0) + " = " + grid.Cells(1, row) + ") ?";
    if (ConfirmYesNo(question) != IDYES)
        return;
    grid.SetEditorMode(false);
    // The rows below move up by one, overwriting the deleted pair, and the spare last row is then
    // cut off. The model is not changed until the frame is left.
    for (int r = row; r + 1 < grid.RowCount(); ++r)
    {
        grid.SetCells(0, r, grid.Cells(0, r + 1));
        grid.SetCells(1, r, grid.Cells(1, r + 1));
    }
    // Two rows or fewer means the deleted asset was the last one, so the grid goes back to a lone
    // title row that is not fixed, which the other methods read as "no assets".
    if (grid.RowCount() <= 2)
    {
        grid.SetFixedRows(0);
        grid.SetRowCount(1);
        SetGridEditable(grid, true);
    }
    else
        grid.SetRowCount(grid.RowCount() - 1);
}

void TDerivativesPage::BaseAssetKeyPress(TObject*, char& key)
{
    if (frmDerivativesBaseAssets == nullptr || key == 0)
        return;
    TStringGrid& grid = *frmDerivativesBaseAssets->strGrid;
    // Small letters are accepted in both columns, but in the spot asset column they turn into
    // capitals: 'b' becomes 'B' there and stays 'b' in the first.
    if (key >= 'a' && key <= 'z')
    {
        if (grid.Col() == 1)
            key = static_cast<char>(key - 'a' + 'A');
        return;
    }
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || key == '_' || key == 8 || key == '\r')
        return;
    key = 0;
    MessageBeep(0);
}

void TDerivativesPage::BaseAssetSelectCell(TObject*, int, int, bool&)
{
}

void TDerivativesPage::BaseAssetFrameExit(TObject*)
{
    if (model_ == nullptr || frmDerivativesBaseAssets == nullptr)
        return;
    TStringGrid& grid = *frmDerivativesBaseAssets->strGrid;
    // No fixed row means the user has removed every asset, so the stored list is emptied without
    // further checks.
    if (grid.FixedRows() < 1)
    {
        model_->DerivativesBaseAssets.clear();
        return;
    }
    const int repeated = FindDuplicateInGridColumn(grid, 0);
    if (repeated > 0)
    {
        ShowMessage(Text(TextId::DuplicateValue) + Trim(grid.Cells(0, repeated)));
        // The page's node is selected before the focus moves, because the user may have been
        // leaving for another page.
        SelectWindowNode(kNode);
        FocusGridCell(grid, 0, repeated);
        return;
    }
    if (!CheckGridNotEmptyColumn(grid, 1))
    {
        SelectWindowNode(kNode);
        if (grid.CanFocus())
            grid.SetFocus();
        grid.SetEditorMode(true);
        return;
    }
    // Reached only when both checks pass, so a refused grid leaves the stored pairs alone. The
    // items are made anew, so pointers to the earlier ones do not survive this.
    model_->DerivativesBaseAssets.clear();
    for (int r = 1; r < grid.RowCount(); ++r)
    {
        auto item = std::make_unique<TTwoStringsItem>();
        item->key = Trim(grid.Cells(0, r));
        item->value = Trim(grid.Cells(1, r));
        model_->DerivativesBaseAssets.push_back(std::move(item));
    }
}

TDerivativesPage* MountDerivativesPage(TWinControl* sheet, TOptDealer& model)
{
    // A lambda is needed because the loader has a firm parameter: its default applies in a direct
    // call but is not carried by a member pointer.
    return MountPage<TDerivativesPage>(sheet, [](TDerivativesPage& page) { page.FillDerivativesPage(); }, model);
}

} // namespace scrivel
