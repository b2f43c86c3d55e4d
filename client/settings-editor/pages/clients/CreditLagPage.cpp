/*
 * Shows the dealer's lending settings and writes edits back into the bound TOptDealer.
 * FillCreditLagPage copies the model into the controls with filling_ set, so change handlers do
 * not answer the loader's own writes. Check boxes and choices reach the model at once, most number
 * edits when they are left. The grids are working copies: leaving one checks its rows, builds a
 * new list aside and replaces the model's list only when every row passes. A refused value stays
 * as typed, and KeepOn or BackToCell record its control in refused_, which makes the loader leave
 * the page alone while the correction lasts.
 */
#include "pages/clients/CreditLagPage.h"

#include "pages/PageKeys.h"
#include "pages/PageGrids.h"
#include <algorithm>
#include <cmath>
#include <set>

#include "dialogs/Dialogs.h"
#include "frames/InstrumentValueFrames.h"
#include "frames/lists/KeyToListFrames.h"
#include "frames/lists/SecurityDiscountsFrame.h"
#include "grids/GridUtils.h"
#include "model/ClassDirectory.h"
#include "model/CodeValidators.h"
#include "model/ListOrderings.h"
#include "model/SectionIo.h"
#include "model/SectionRules.h"
#include "text/TextUtils.h"
#include "pages/PageFrames.h"
#include "pages/PageMount.h"
#include "pages/SecuritiesFamily.h"
#include "pages/VolumePageKeys.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"
#include "host/HostServices.h"
#include "grids/FilteredKey.h"
#include "grids/GridEditing.h"
#include "grids/OptionControls.h"
#include "frames/RowAdders.h"

// The four names have to be defined before PageParts.h is included, which takes the page's class
// and its .def files from them.
#define PAGE_CLASS TCreditLagPage
#define PAGE_ROWS "pages/clients/CreditLagPage.def"
#define PAGE_HANDLERS "pages/clients/CreditLagPageHandlers.def"
#define PAGE_FRAMES_BY_NAME "pages/clients/CreditLagPageFrames.def"
#include "pages/PageParts.h"

using namespace vcl;

namespace scrivel
{

namespace
{

// The check boxes are stacked in table order from this top, one step apart: the third one stands
// at 652 + 2 * 22 = 696.
constexpr int kSwitchesTop = 652;
constexpr int kSwitchStep = 22;
// Also the length to which the instrument codes of the futures price list are cut.
constexpr int kClientCodeLength = 12;
constexpr int kTagLength = 4;
// Lending types run from 1 to 6 in the model, while combo items and the grid's stored numbers run
// from 0 to 5.
constexpr int kLendingTypes = 6;

// What a check box's click changes beside its own field.
enum class TSwitchEffect
{
    None,
    // The checking mode group is enabled only while the box is on.
    GlobalLimits,
    // The dependent box is enabled by two boxes together, so the click asks both and not only its
    // own state.
    ProhibitShort,
    // Reaches into another page of the same window, when that page exists already.
    Correlation,
    InformClients,
};

// Control and field are pointers to members, so one constant table serves the constructor, the
// loader and the click handler for whichever page and model are current.
struct TCreditSwitch
{
    TCheckBox* TCreditLagPage::*control;
    bool TOptDealer::*field;
    bool fallback;
    TSwitchEffect effect;
};

// The rows come from the .def file, whose order is the order of the boxes on the page. The two
// captions are dropped in this expansion.
const TCreditSwitch kSwitches[] = {
#define CREDIT_SWITCH(control, field, fallback, effect, russian, english)                                              \
    {&TCreditLagPage::control, &TOptDealer::field, fallback, TSwitchEffect::effect},
#include "pages/clients/CreditLagSwitches.def"
};

// Swallows a typed character with a beep. A key that is zero already was taken by someone else and
// makes no sound.
void Refuse(char& key)
{
    if (key != 0)
        MessageBeep(MB_OK);
    key = 0;
}

// TextId::Count is no text of its own here: it marks the item shown as the literal "FX".
void FillItems(TStrings& items, std::initializer_list<TextId> ids)
{
    items.Clear();
    for (TextId id : ids)
        items.Add(id == TextId::Count ? AnsiString("FX") : Text(id));
}

// A VCL control that is hidden or disabled raises an exception on SetFocus, hence the question
// first.
void Focus(TWinControl& control)
{
    if (control.CanFocus())
        control.SetFocus();
}

// A list the file keeps as a comma list: a pasted ";" (the file would end
// the value there) counts as a comma.
AnsiString ListText(AnsiString text)
{
    // For example "A;B" becomes "A,B"; the length does not change.
    std::replace(text.begin(), text.end(), ';', ',');
    return text;
}

// While the in-place editor is open its text is what the user sees, so key rules measure that
// text; otherwise the current cell's.
AnsiString EditorText(const TStringGrid& grid)
{
    return grid.EditorMode() && grid.InplaceEditor() != nullptr ? grid.InplaceEditor()->Text()
                                                                : grid.Cells(grid.Col(), grid.Row());
}

// The first control of the class in the tree under the container.
template <class T>
T* FindChildOfClass(TWinControl& container)
{
    // Depth first: a child is tested before its own children, and the container itself is not
    // tested. Null when the tree holds none.
    for (int i = 0; i < container.ControlCount(); ++i)
    {
        TControl* child = container.Controls(i);
        if (auto* found = dynamic_cast<T*>(child); found != nullptr)
            return found;
        if (auto* inner = dynamic_cast<TWinControl*>(child); inner != nullptr)
            if (T* found = FindChildOfClass<T>(*inner); found != nullptr)
                return found;
    }
    return nullptr;
}

} // namespace

TCreditLagPage::TCreditLagPage(TComponent* owner) : TNodePage(owner)
{
    LoadParts();
    // The frame may be absent, so its events are wired only when it was made; the other code
    // touching it repeats the test or runs from its events.
    if (frmCreditLagFutPrices != nullptr)
    {
        // These handlers take the place of the frame's own, which they call themselves by name.
        frmCreditLagFutPrices->strGrid->OnKeyPress =
            TKeyPressEvent(this, &TCreditLagPage::frmCreditLagFutPricesKeyPress);
        frmCreditLagFutPrices->bBtnAdd->OnClick = TNotifyEvent(this, &TCreditLagPage::frmCreditLagFutPricesAddClick);
        frmCreditLagFutPrices->bBtnDel->OnClick = TNotifyEvent(this, &TCreditLagPage::frmCreditLagFutPricesDelClick);
        frmCreditLagFutPrices->OnExit = TNotifyEvent(this, &TCreditLagPage::frmCreditLagFutPricesExit);
    }
    pcCLWeights->SetActivePage(tsCLWeights);
    int top = kSwitchesTop;
    // Only the vertical place is set here; the loader sets the checked states later.
    for (const TCreditSwitch& row : kSwitches)
    {
        (this->*row.control)->SetTop(top);
        top += kSwitchStep;
    }
    // The item order is the meaning: item 0 stands for lending type 1, and the closing
    // TextId::Count gives "FX" as item 5, lending type 6.
    FillItems(cBoxCreditLagDefault->Items(),
              {TextId::CreditByLimits, TextId::CreditByLeverage, TextId::LendingDefaultOpenPosLimit,
               TextId::CreditByDiscounts, TextId::CreditMdPlus, TextId::Count});
    FillItems(rGrpGLCheckingMode->Items(),
              {TextId::LendingGLOnlyThem, TextId::LendingGLSecurities, TextId::LendingGLTotal});
    FillItems(cBoxGrossLimit->Items(), {TextId::LendingNo, TextId::LendingWithoutRefund, TextId::LendingWithRefund});
    FillItems(cBoxMDPlusDefaultNettingType->Items(), {TextId::LendingHalfNetting, TextId::LendingNetting});
    FillItems(cBoxNegativeMoneyToShort->Items(),
              {TextId::LendingNo, TextId::LendingMoneyOnly, TextId::LendingMoneyWithSecurities});
    FillItems(cBoxLossLimitStyle->Items(), {TextId::LendingLossPercent, TextId::LendingLossFixed});
    // The client grid's type names, lending types 1 to 6 in order.
    TStrings& types = cBoxCreditLagClientType->Items();
    types.Clear();
    // Item index is the type less one, the same number FillClientLagGrid stores with each row.
    for (int type = 1; type <= kLendingTypes; ++type)
        types.Add(CreditTypeName(type));
}

TCreditLagPage::~TCreditLagPage() = default;

// ------------------------------------------------------------- the loader

AnsiString TCreditLagPage::NumberShown(double value, bool emptyBelowZero)
{
    // A negative value may stand for "not set" and is then shown as an empty edit: -1 gives "", 0
    // gives its number. The small margin lets rounding noise such as -1e-14 count as zero.
    return emptyBelowZero && value < -1e-13 ? AnsiString() : NumberText(value);
}

void TCreditLagPage::ShowNumber(TEdit& edit, double value, bool emptyBelowZero)
{
    edit.SetText(NumberShown(value, emptyBelowZero));
}

void TCreditLagPage::FillCreditLagPage()
{
    // Nothing is refilled while a refused value still has the focus, since that would overwrite
    // the text the user is asked to correct.
    if (model_ == nullptr || skipRefill_ || Correcting())
        return;
    // Past the test above the refused control no longer has the focus, so the correction is over
    // and the mark is dropped.
    refused_ = nullptr;
    // Setting texts and states raises change events; with this flag the handlers that test it do
    // not write half-loaded controls back.
    filling_ = true;
    TOptDealer& d = *model_;
    for (const TCreditSwitch& row : kSwitches)
        (this->*row.control)->SetChecked(d.*row.field);
    // The model counts from 1 and the combo from 0: CreditLag 3 selects item 2. A value outside 1
    // to 6 selects nothing instead of a wrong item.
    cBoxCreditLagDefault->SetItemIndex(d.CreditLag >= 1 && d.CreditLag <= kLendingTypes ? d.CreditLag - 1 : -1);
    rGrpGLCheckingMode->SetItemIndex(d.GlobalLimitsCheckingMode);
    cBoxGrossLimit->SetItemIndex(d.GrossLimit);
    cBoxMDPlusDefaultNettingType->SetItemIndex(d.MDPlusDefaultNettingType);
    cBoxNegativeMoneyToShort->SetItemIndex(d.NegativeMoneyToShort);
    // The list is shown only while a mode above 0 is chosen; in mode 0 the edit is empty and
    // disabled.
    edtNegativeMoneyToShortTags->SetText(d.NegativeMoneyToShort > 0 ? d.NegativeMoneyToShortClasses : AnsiString());
    edtNegativeMoneyToShortTags->SetEnabled(d.NegativeMoneyToShort > 0);
    EdtBaseCurrency->SetText(d.BaseCurrency);
    edtPropClientLimitCurrency->SetText(d.PropClientLimitCurrency);
    edtPropClientLimitBoard->SetText(d.PropClientLimitBoard);
    edtClassesWithIgnoreRstrTransfer->SetText(d.ClassesWithIgnoreRstrTransfer);
    edtRestrNoneMarginBuy->SetText(d.ClassesWithIgnoreRstrNMBuy);
    ShowNumber(*edtMaxSecurityAssetPercent, d.MaxSecurityAssetPercent, false);
    edtUseDiscountsType->SetText(IntToStr(d.UseDiscountsType));
    ShowNumber(*edtMinDiscRateLong, d.MinDiscRateLong, false);
    ShowNumber(*edtMinDiscRateShort, d.MinDiscRateShort, false);
    // From here on a negative value is shown as an empty edit; the rates above are shown with
    // their sign.
    ShowNumber(*edtMDPlusMinimumMarginCalculationRate, d.MDPlusMinMarginCalcRate, true);
    ShowNumber(*edtThresMarginCoeff, d.ThresMarginCoeff, true);
    ShowNumber(*edtVolUpScenarios, d.VolatilityChangeScenarios1, true);
    ShowNumber(*edtVolDownScenarios, d.VolatilityChangeScenarios2, true);
    ShowValueWithUnit(d.LossLimitUnit, *edtLossLimitValue, *edtLossLimitCurrency, *cBoxLossLimitStyle, d.LossLimit);
    EnableLossLimitEdit(*lblLossLimitCurrency, *edtLossLimitCurrency, *cBoxLossLimitStyle);
    FillClientLagGrid();
    // Both references point into the bound model. pnlSecurityWeightExit writes through the first,
    // so it does nothing before a fill has run.
    ClientWeightsRef = &d.SecurityWeight;
    ClientDiscountsRef = &d.SecurityDiscounts;
    // The editor is closed before the rows are replaced, so that it does not stay open over a cell
    // with other contents.
    strGrdSecurityWeight->SetEditorMode(false);
    FillSecurityWeightsGrid(*ClientWeightsRef, *strGrdSecurityWeight);
    strGrdSecurityWeight->SetLeftCol(0);
    TTreeNode* node = WindowNode(kNode);
    // The coefficients as the frame's edits name them: long, short, relative.
    if (frmSecurityDiscountsGlobal != nullptr)
        frmSecurityDiscountsGlobal->SetDataAndRefill(ClientDiscountsRef, &d.BaseDiscCoeff1, node, &d.BaseDiscCoeff3,
                                                     &d.BaseDiscCoeff2);
    if (frmMarketRiskRate != nullptr)
        frmMarketRiskRate->SetDataAndRefill(&d.DiscountsTypeByClasses, node, frmMarketRiskRate->AllAllowed);
    FillFutPricesGrid();
    // Has to follow the loop over the check boxes, because it reads their states and not the
    // model.
    ApplyEffects();
    // A fill leaves the data counted as unchanged, so a caller that has just changed the lending
    // types must raise the flag again afterwards.
    ClientLagChanged = false;
    // The callback is optional; calling an empty std::function would throw.
    if (ClearLeverageUseMarks)
        ClearLeverageUseMarks();
    filling_ = false;
}

void TCreditLagPage::ApplyEffects()
{
    // Sets what depends on the boxes from their present states. The Correlation effect is not
    // among these, since the other page reads that switch in its own loader.
    rGrpGLCheckingMode->SetEnabled(cBoxUseGlobalLimits->Checked());
    EnableProhibitShortIfNullOpenBal();
    cBoxConsiderClientsRiskLevelWhenInforming->SetEnabled(cBoxInformClientsAboutShortPos->Checked());
}

void TCreditLagPage::EnableProhibitShortIfNullOpenBal()
{
    // Either box is enough; only with both off is the dependent box disabled.
    cBoxProhibitShortIfNullOpenBal->SetEnabled(cBoxCheckMaxTotalCredit->Checked() || cBoxCheckMaxCredit->Checked());
}

void TCreditLagPage::EnableLibraryCorrelation(bool enabled)
{
    // The securities page is made on its sheet of the same window the first
    // time it is shown; before that its own loader reads the switch.
    TWinControl* top = this;
    // Pages sit on different sheets, so the search has to start from the topmost parent and not
    // from this page.
    while (top->Parent() != nullptr)
        top = top->Parent();
    // Null while the securities page has not been made; there is nothing to enable then.
    if (TCorrelationPanelPage* securities = FindChildOfClass<TCorrelationPanelPage>(*top); securities != nullptr)
        SetControlEnabled(securities->CorrelationPanel(), enabled, true);
}

void TCreditLagPage::KeepOn(TEdit& edit)
{
    // The check may run because the option tree is being clicked: the node
    // goes back to this page's without the tree taking the focus (which
    // would leave the edit again), and the window's showing of the page
    // that follows keeps the edit as typed.
    Focus(edit);
    // Must be set before the node is selected below: the selection may show the page and run its
    // loader, which keeps the typed text only because Correcting() sees this control.
    refused_ = &edit;
    TformDealerEdit* window = TformDealerEdit::Instance();
    // Without the window or its tree there is no node to return to; the focus and the mark are
    // enough then.
    if (window == nullptr || window->treeOptions == nullptr)
        return;
    TTreeNode* node = window->treeOptions->Items().Item(kNode);
    // The node is selected only when another one is, so no needless change of page is started.
    if (node != nullptr && window->treeOptions->Selected() != node)
        window->treeOptions->SetSelected(node);
}

void TCreditLagPage::BackToCell(TStringGrid& grid, int col, int row)
{
    // Counterpart of KeepOn for a grid: the bad cell is made current, and the grid is remembered
    // as the control being corrected.
    PutOnBadCell(grid, col, row);
    refused_ = &grid;
}

bool TCreditLagPage::Correcting() const
{
    if (refused_ == nullptr)
        return false;
    // The mark alone is not enough: once the focus has left the refused control, the correction
    // counts as ended and the loader may run.
    if (refused_->Focused())
        return true;
    // With a cell being edited the focus belongs to the in-place editor and not to the grid, so a
    // grid needs this second test.
    const auto* grid = dynamic_cast<const TStringGrid*>(refused_);
    return grid != nullptr && grid->InplaceEditor() != nullptr && grid->InplaceEditor()->Focused();
}

// ------------------------------------------------------------ check boxes

void TCreditLagPage::CreditSwitchClick(TObject* sender)
{
    if (model_ == nullptr || filling_)
        return;
    // One handler serves the boxes of the table; the sender picks the row, and a sender that is
    // not in the table changes nothing.
    for (const TCreditSwitch& row : kSwitches)
    {
        TCheckBox* box = this->*row.control;
        if (box != sender)
            continue;
        // The field takes the new state for each effect, None included; the switch below adjusts
        // only dependent controls.
        model_->*row.field = box->Checked();
        switch (row.effect)
        {
        case TSwitchEffect::GlobalLimits:
            rGrpGLCheckingMode->SetEnabled(box->Checked());
            break;
        case TSwitchEffect::ProhibitShort:
            EnableProhibitShortIfNullOpenBal();
            break;
        case TSwitchEffect::InformClients:
            cBoxConsiderClientsRiskLevelWhenInforming->SetEnabled(box->Checked());
            break;
        case TSwitchEffect::Correlation:
            EnableLibraryCorrelation(box->Checked());
            break;
        case TSwitchEffect::None:
            break;
        }
        return;
    }
}

// ---------------------------------------------------------------- choices

void TCreditLagPage::cBoxCreditLagDefaultChange(TObject*)
{
    // An item index below 0 means nothing is chosen, as after a file value no item shows; the
    // model then keeps what it has.
    if (model_ == nullptr || filling_ || cBoxCreditLagDefault->ItemIndex() < 0)
        return;
    // Item 0 is type 1, so the first item stores 1 and the sixth stores 6.
    model_->CreditLag = cBoxCreditLagDefault->ItemIndex() + 1;
    FillClientLagGrid();
    ClientLagChanged = true;
}

void TCreditLagPage::rGrpGLCheckingModeClick(TObject*)
{
    // An index of -1 is not written, so a mode read from the file survives until the user really
    // picks another.
    if (model_ != nullptr && !filling_ && rGrpGLCheckingMode->ItemIndex() >= 0)
        model_->GlobalLimitsCheckingMode = rGrpGLCheckingMode->ItemIndex();
}

void TCreditLagPage::cBoxGrossLimitChange(TObject*)
{
    if (model_ != nullptr && !filling_ && cBoxGrossLimit->ItemIndex() >= 0)
        model_->GrossLimit = cBoxGrossLimit->ItemIndex();
}

void TCreditLagPage::cBoxMDPlusDefaultNettingTypeChange(TObject*)
{
    if (model_ != nullptr && !filling_ && cBoxMDPlusDefaultNettingType->ItemIndex() >= 0)
        model_->MDPlusDefaultNettingType = cBoxMDPlusDefaultNettingType->ItemIndex();
}

void TCreditLagPage::cBoxNegativeMoneyToShortChange(TObject*)
{
    if (model_ == nullptr || filling_ || cBoxNegativeMoneyToShort->ItemIndex() < 0)
        return;
    model_->NegativeMoneyToShort = cBoxNegativeMoneyToShort->ItemIndex();
    // Item 0 is "no"; both other items, money only and money with securities, use the list of
    // tags.
    const bool tags = model_->NegativeMoneyToShort > 0;
    // Setting the text raises OnChange in the VCL, so the edit's change handler empties the list
    // in the model as well.
    if (!tags)
        edtNegativeMoneyToShortTags->SetText("");
    edtNegativeMoneyToShortTags->SetEnabled(tags);
}

void TCreditLagPage::edtNegativeMoneyToShortTagsChange(TObject*)
{
    if (model_ != nullptr && !filling_)
        model_->NegativeMoneyToShortClasses = Trim(ListText(edtNegativeMoneyToShortTags->Text()));
}

// ------------------------------------------------------------------ edits

void TCreditLagPage::CodeListKeyPress(TObject*, char& key)
{
    // The settings file ends a value at ";": it cannot be typed.
    RefuseSemicolon(key);
}

void TCreditLagPage::CurrencyKeyPress(TObject* sender, char& key)
{
    // The filter judges the key against the text typed so far; a sender that is no edit is treated
    // as having none.
    const auto* edit = dynamic_cast<const TEdit*>(sender);
    TakeFilteredKey(key, FilterCode12Key(key, edit != nullptr ? edit->Text() : AnsiString()));
}

void TCreditLagPage::FloatKeyPress(TObject* sender, char& key)
{
    const auto* edit = dynamic_cast<const TEdit*>(sender);
    TakeFilteredKey(key, CheckFloatKey(key, edit != nullptr ? edit->Text() : AnsiString()));
}

void TCreditLagPage::EdtBaseCurrencyExit(TObject*)
{
    if (model_ != nullptr)
        model_->BaseCurrency = EdtBaseCurrency->Text();
}

void TCreditLagPage::edtPropClientLimitCurrencyChange(TObject*)
{
    if (model_ != nullptr && !filling_)
        model_->PropClientLimitCurrency = edtPropClientLimitCurrency->Text();
}

void TCreditLagPage::edtPropClientLimitBoardKeyPress(TObject*, char& key)
{
    // A settlement tag: Latin letters (in capitals) and digits, at most 4.
    if (key == kBackspace || key == kEnter)
        return;
    // Small letters are accepted and stored as capitals: "a" arrives in the edit as "A".
    char c = key;
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    const AnsiString text = edtPropClientLimitBoard->Text();
    // A typed character replaces the selection, so selected characters do not count: "ABCD" with
    // one letter selected keeps 3 and still takes another.
    const int kept = static_cast<int>(text.size()) - edtPropClientLimitBoard->SelLength();
    if (!allowed || kept >= kTagLength)
        Refuse(key);
    else
        key = c;
}

void TCreditLagPage::edtPropClientLimitBoardChange(TObject*)
{
    // The cut repeats the length rule for text that did not come through single key presses, such
    // as a pasted one.
    if (model_ != nullptr && !filling_)
        model_->PropClientLimitBoard = edtPropClientLimitBoard->Text().substr(0, kTagLength);
}

void TCreditLagPage::edtClassesWithIgnoreRstrTransferChange(TObject*)
{
    // Only the model gets the normalized list. The edit keeps the text as typed, since this runs
    // at each change and rewriting it would disturb the typing.
    if (model_ != nullptr && !filling_)
        model_->ClassesWithIgnoreRstrTransfer =
            NormalizeSortedList(ListText(edtClassesWithIgnoreRstrTransfer->Text()), false);
}

void TCreditLagPage::edtRestrNoneMarginBuyChange(TObject*)
{
    if (model_ != nullptr && !filling_)
        model_->ClassesWithIgnoreRstrNMBuy = NormalizeSortedList(ListText(edtRestrNoneMarginBuy->Text()), false);
}

void TCreditLagPage::edtMaxSecurityAssetPercentExit(TObject*)
{
    if (model_ == nullptr)
        return;
    double value = 0;
    // On text that is no number the model keeps its value, and the focus returns to the edit with
    // the text as typed.
    if (!ReadNumber(edtMaxSecurityAssetPercent->Text(), value))
    {
        ShowMessage(Text(TextId::LendingBadMaxSecurityShare));
        KeepOn(*edtMaxSecurityAssetPercent);
        return;
    }
    model_->MaxSecurityAssetPercent = value;
    // The accepted number is shown again in the page's own number form.
    ShowNumber(*edtMaxSecurityAssetPercent, value, false);
}

void TCreditLagPage::edtUseDiscountsTypeKeyPress(TObject*, char& key)
{
    // Control characters pass, so the clipboard shortcuts keep working. The cast matters: letters
    // above 127 are negative as a signed char and would otherwise count as control characters.
    if (key != kBackspace && key != kEnter && !(key >= '0' && key <= '9') && static_cast<unsigned char>(key) >= ' ')
        Refuse(key);
}

void TCreditLagPage::edtUseDiscountsTypeExit(TObject*)
{
    if (model_ == nullptr)
        return;
    int value = 0;
    // Pasted text does not go through the key filter, so the whole text is checked here before the
    // model changes.
    if (!ReadNonNegativeInt(Trim(edtUseDiscountsType->Text()), value))
    {
        ShowMessage(Text(TextId::LendingBadDiscountsType));
        KeepOn(*edtUseDiscountsType);
        return;
    }
    model_->UseDiscountsType = value;
    edtUseDiscountsType->SetText(IntToStr(value));
}

void TCreditLagPage::MinDiscRateExit(TObject* sender)
{
    if (model_ == nullptr)
        return;
    // One handler for two edits: any sender other than the short rate's edit is taken as the long
    // rate's. Edit and field are picked by the same test and so stay a pair.
    TEdit& edit = sender == edtMinDiscRateShort ? *edtMinDiscRateShort : *edtMinDiscRateLong;
    double& field = sender == edtMinDiscRateShort ? model_->MinDiscRateShort : model_->MinDiscRateLong;
    double value = 0;
    // The rate is a fraction with both ends allowed: 0.25 and 1 are taken, 25 is refused.
    if (!ReadNumber(edit.Text(), value) || value < 0 || value > 1)
    {
        ShowMessage(Text(TextId::LendingBadMinDiscRate));
        KeepOn(edit);
        return;
    }
    field = value;
    ShowNumber(edit, value, false);
}

void TCreditLagPage::edtMDPlusMinimumMarginCalculationRateKeyPress(TObject*, char& key)
{
    TEdit& edit = *edtMDPlusMinimumMarginCalculationRate;
    TakeFilteredKey(key, FilterEditNumberKey(key, edit.Text(), edit.SelStart(), edit.SelLength(), 2, false, false));
}

void TCreditLagPage::edtMDPlusMinimumMarginCalculationRateExit(TObject*)
{
    // A rate the file gave, passed through, asks nothing and stays as read.
    if (model_ == nullptr ||
        ShowsHeld(*edtMDPlusMinimumMarginCalculationRate, NumberShown(model_->MDPlusMinMarginCalcRate, true)))
        return;
    // Starts from the held value; the model is written only when the check accepts the edit.
    double value = model_->MDPlusMinMarginCalcRate;
    if (CheckRateEdit(*edtMDPlusMinimumMarginCalculationRate, true, value))
        model_->MDPlusMinMarginCalcRate = value;
    else
        KeepOn(*edtMDPlusMinimumMarginCalculationRate);
}

void TCreditLagPage::RangedEditExit(TObject* sender)
{
    if (model_ == nullptr)
        return;
    // One edit with the field it fills and the bounds for what is typed. The pointers lead into
    // the bound model, so the rows are built at each call and not kept as a constant table.
    struct TRanged
    {
        TEdit* edit;
        double* field;
        double lower, upper;
    };
    const TRanged rows[] = {{edtThresMarginCoeff, &model_->ThresMarginCoeff, 10, 100},
                            {edtVolUpScenarios, &model_->VolatilityChangeScenarios1, 0, 1000},
                            {edtVolDownScenarios, &model_->VolatilityChangeScenarios2, 0, 100}};
    for (const TRanged& row : rows)
    {
        if (row.edit != sender)
            continue;
        // A value the file gave beyond the range, passed through, stays as read.
        if (ShowsHeld(*row.edit, NumberShown(*row.field, true)))
            return;
        double value = 0;
        if (ReadRangedFloatEdit(*row.edit, value, -1, 100, row.lower, row.upper))
            *row.field = value;
        else
            KeepOn(*row.edit);
        // The sender matches one row at most, so the search ends here whether the value was taken
        // or refused.
        return;
    }
}

// ------------------------------------------------------------- loss limit

void TCreditLagPage::edtLossLimitValueKeyPress(TObject*, char& key)
{
    TEdit& edit = *edtLossLimitValue;
    TakeFilteredKey(key, FilterEditNumberKey(key, edit.Text(), edit.SelStart(), edit.SelLength(), 2, false, false));
}

void TCreditLagPage::cBoxLossLimitStyleChange(TObject*)
{
    // Changes only the look of the currency part. Value and unit are stored together when the
    // panel is left.
    EnableLossLimitEdit(*lblLossLimitCurrency, *edtLossLimitCurrency, *cBoxLossLimitStyle);
}

void TCreditLagPage::pnlLossLimitExit(TObject*)
{
    if (model_ == nullptr)
        return;
    const AnsiString text = Trim(edtLossLimitValue->Text());
    // An emptied value is stored as -1 with no unit, and the loss style and currency are not
    // looked at.
    if (text.empty())
    {
        model_->LossLimit = -1;
        model_->LossLimitUnit.clear();
        return;
    }
    double value = 0;
    if (!ReadNumber(text, value))
    {
        ShowMessage(Text(TextId::LendingBadLossLimit));
        KeepOn(*edtLossLimitValue);
        return;
    }
    // The unit follows the style: item 1, the fixed amount, needs a currency, and any other choice
    // stores "%".
    AnsiString unit = "%";
    if (cBoxLossLimitStyle->ItemIndex() == 1)
    {
        unit = Trim(edtLossLimitCurrency->Text());
        // A fixed amount without a currency is refused before anything is written, so the model
        // keeps its former value and unit as a pair.
        if (unit.empty())
        {
            ShowMessage(Text(TextId::LendingNoCurrency));
            KeepOn(*edtLossLimitCurrency);
            return;
        }
        edtLossLimitCurrency->SetText(unit);
    }
    // Value and unit are written together only after both have passed: 5 with the fixed style and
    // "USD" stores 5 and "USD", with the percent style 5 and "%".
    model_->LossLimit = value;
    model_->LossLimitUnit = unit;
    edtLossLimitValue->SetText(NumberText(value));
}

// ---------------------------------------------------- client lending types

void TCreditLagPage::FillClientLagGrid()
{
    TStringGrid& grid = *strGrdClientLag;
    grid.SetEditorMode(false);
    cBoxCreditLagClientType->SetVisible(false);
    // Tells the combo's handlers that it no longer belongs to a cell, so a late change or exit
    // event does not write into the refilled rows.
    comboShown_ = false;
    const auto& list = model_->ClientLag;
    PrepareGridRows(grid, static_cast<int>(list.size()));
    grid.SetLeftCol(0);
    SetGridTitles(grid, {Text(TextId::TitleClientCode), Text(TextId::TitleLendingType)});
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        // Row 0 holds the titles, so list entry i stands in row i + 1.
        const int row = static_cast<int>(i) + 1;
        grid.SetCells(0, row, list[i]->code.str());
        grid.SetCells(1, row, CreditTypeName(list[i]->value));
        // The cell's object slot carries a plain number, the type less one, and must not be used
        // as a pointer. A value of 2.6 is rounded to 3 and stored as 2. The clamp keeps an absurd
        // file value within what lround can return.
        const long type = std::lround(std::clamp(list[i]->value, -1e9, 1e9));
        grid.SetObjects(1, row, reinterpret_cast<TObject*>(static_cast<std::intptr_t>(type - 1)));
    }
    grid.FocusCell(0, list.empty() ? 0 : 1);
    heldLagRows_.Clear();
    // Taken last, when the cells are final: pnlClientLagExit compares against this record to tell
    // rows the user left alone from changed ones.
    HoldGridRows(grid, heldLagRows_);
}

void TCreditLagPage::strGrdClientLagEnter(TObject*)
{
    SetGridEditable(*strGrdClientLag, !HasDataRows(*strGrdClientLag));
}

void TCreditLagPage::strGrdClientLagKeyDown(TObject* sender, WORD& key, TShiftState)
{
    // The cell editor takes Enter and Escape as keys down: they go to the
    // grid's own rules.
    TakeEditedGridKeyDown(*strGrdClientLag, key, *bBtnClientLagAdd, *bBtnClientLagDel,
                          [&](char& c) { strGrdClientLagKeyPress(sender, c); });
}

void TCreditLagPage::strGrdClientLagKeyPress(TObject*, char& key)
{
    TStringGrid& grid = *strGrdClientLag;
    if (key == '\t')
        return;
    // Enter goes on to the next cell. The key is zeroed first, so that the grid does not act on it
    // as well.
    if (key == kEnter && grid.EditorMode())
    {
        key = 0;
        MoveToNextScaleCell(grid);
        return;
    }
    // Escape on an emptied cell drops its row at once, without the question bBtnClientLagDelClick
    // asks.
    if (key == kEscape && grid.EditorMode() && grid.Row() >= 1 && Trim(EditorText(grid)).empty())
    {
        key = 0;
        grid.SetEditorMode(false);
        DeleteGridRow(grid, grid.Row());
        return;
    }
    // Below this only characters typed into the code column are left; the type column is filled
    // from the combo.
    if (!grid.EditorMode() || grid.Col() != 0 || key == kEnter || key == kEscape)
        return;
    const char filtered = FilterClientCodeKey(key);
    // The length limit applies to visible characters only: with 12 characters in the cell a 13th
    // is refused, while Backspace still gets through.
    if (filtered == 0 ||
        (static_cast<unsigned char>(filtered) > ' ' && static_cast<int>(EditorText(grid).size()) >= kClientCodeLength))
        Refuse(key);
    else
        key = filtered;
}

void TCreditLagPage::strGrdClientLagSelectCell(TObject*, int col, int row, bool& canSelect)
{
    // A move refused already, the title row and an empty list leave the editing state as it is.
    if (!canSelect || row < 1 || !HasDataRows(*strGrdClientLag))
        return;
    TStringGrid& grid = *strGrdClientLag;
    // The type is chosen in a combo laid over the cell; the code column is closed to typing when
    // it is selected.
    if (col == 1)
    {
        SetGridEditable(grid, true);
        SetGridPriceTypeCombo(grid, *cBoxCreditLagClientType, col, row);
        // Copied from the combo itself, since the helper may leave it hidden; the change and exit
        // handlers act only while this is true.
        comboShown_ = cBoxCreditLagClientType->Visible();
    }
    else
    {
        SetGridEditable(grid, false);
    }
}

void TCreditLagPage::cBoxCreditLagClientTypeChange(TObject*)
{
    if (!comboShown_)
        return;
    TStringGrid& grid = *strGrdClientLag;
    const int item = cBoxCreditLagClientType->ItemIndex();
    if (item >= 0 && grid.Row() >= 1)
    {
        // Text and stored number are written together: the text is what the user sees, the number
        // is what pnlClientLagExit reads for a changed row.
        grid.SetCells(1, grid.Row(), cBoxCreditLagClientType->Items().Strings(item));
        grid.SetObjects(1, grid.Row(), reinterpret_cast<TObject*>(static_cast<std::intptr_t>(item)));
    }
    // Cleared before the combo is hidden: hiding a focused control raises its exit event, which
    // then finds nothing left to do.
    comboShown_ = false;
    cBoxCreditLagClientType->SetVisible(false);
    Focus(grid);
}

void TCreditLagPage::cBoxCreditLagClientTypeExit(TObject*)
{
    // The focus has gone on already: the combo is hidden and the focus left
    // where it went (taken back to the grid, it lost a click on OK). Only an
    // item chosen other than the cell's is written: a type the file gave
    // that no item shows stays as read.
    if (!comboShown_)
        return;
    TStringGrid& grid = *strGrdClientLag;
    const int item = cBoxCreditLagClientType->ItemIndex();
    // A file value of 2.4 is stored as index 1. Passing through the combo with item 1 still chosen
    // equals that number, so the row is left alone and keeps 2.4.
    if (item >= 0 && grid.Row() >= 1 &&
        item != static_cast<int>(reinterpret_cast<std::intptr_t>(grid.Objects(1, grid.Row()))))
    {
        grid.SetCells(1, grid.Row(), cBoxCreditLagClientType->Items().Strings(item));
        grid.SetObjects(1, grid.Row(), reinterpret_cast<TObject*>(static_cast<std::intptr_t>(item)));
    }
    comboShown_ = false;
    cBoxCreditLagClientType->SetVisible(false);
}

void TCreditLagPage::bBtnClientLagAddClick(TObject*)
{
    // Adds to the grid only. The model takes the new row when the panel is left, and a repeated
    // code is found there.
    if (model_ == nullptr)
        return;
    AnsiString code;
    InputClientCode(Text(TextId::PriceAddElement), Text(TextId::FramesNewClientPrompt), "", QueryCharDelimiter(), code);
    code = Trim(code);
    if (code.empty())
        return;
    TStringGrid& grid = *strGrdClientLag;
    grid.SetEditorMode(false);
    const int row = InsertGridRowSorted(grid, code, 0);
    // The new client starts with a type other than the page's default: 2 when the default is 1,
    // otherwise 1.
    const int type = model_->CreditLag == 1 ? 2 : 1;
    grid.SetCells(1, row, CreditTypeName(type));
    // The slot holds the type less one, as in FillClientLagGrid.
    grid.SetObjects(1, row, reinterpret_cast<TObject*>(static_cast<std::intptr_t>(type - 1)));
    SetGridTitles(grid, {Text(TextId::TitleClientCode), Text(TextId::TitleLendingType)});
    FocusGridCell(grid, 0, row);
}

void TCreditLagPage::bBtnClientLagDelClick(TObject*)
{
    TStringGrid& grid = *strGrdClientLag;
    if (!HasDataRows(grid) || grid.Row() < 1)
        return;
    // Only the grid's row goes here; the model follows in pnlClientLagExit.
    if (ConfirmYesNo(Text(TextId::LendingDeleteClient)) == IDYES)
        DeleteSelectedGridRow(grid, bBtnClientLagDel, {}, {});
}

void TCreditLagPage::pnlClientLagExit(TObject*)
{
    if (model_ == nullptr)
        return;
    TStringGrid& grid = *strGrdClientLag;
    grid.SetEditorMode(false);
    // The new list is built aside, so each early return below leaves the model's list untouched.
    TOwnedList<TClientValue> rows;
    std::set<AnsiString> seen;
    // A row as the page filled it keeps the value the file gave (a lending
    // type between the items among them).
    const TKeptRows kept(grid, heldLagRows_);
    // RowCount alone does not show an empty list, because a grid with a fixed title row keeps at
    // least one row below it.
    for (int r = 1; HasDataRows(grid) && r < grid.RowCount(); ++r)
    {
        // The code is cut before it is compared, so codes that differ only after the 12th
        // character count as the same.
        const AnsiString code = Trim(grid.Cells(0, r)).substr(0, kClientCodeLength);
        if (code.empty())
            continue;
        const TClientValue* held = nullptr;
        // Looks up the model's entry for a row still as the page filled it; a row changed since
        // then finds none and is read from the cells.
        for (const auto& lag : model_->ClientLag)
            if (TKeptRows::Kept(grid, r) && lag->code.str() == code)
                held = lag.get();
        // The whole entry is copied, so a value such as 2.5 stays 2.5, where the stored number
        // would give 3. A code seen before falls through to the duplicate check below.
        if (held != nullptr && seen.insert(code).second)
        {
            rows.push_back(std::make_unique<TClientValue>(*held));
            continue;
        }
        // Turns the stored index back into a type: 0 becomes 1.
        const int type = static_cast<int>(reinterpret_cast<std::intptr_t>(grid.Objects(1, r))) + 1;
        // A type no item shows came from the file: nothing is taken.
        if (type < 1 || type > kLendingTypes)
            return;
        if (!seen.insert(code).second)
        {
            // The page's node is selected before the message, so the user is back on this page
            // when the duplicate is named.
            SelectOwnNode();
            ShowMessage(Text(TextId::DuplicateValue) + code);
            BackToCell(grid, 0, r);
            return;
        }
        auto item = std::make_unique<TClientValue>();
        item->code = code;
        item->value = type;
        rows.push_back(std::move(item));
    }
    // The model's list is kept in code order whatever the order of the grid rows.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a->code.view() < b->code.view(); });
    model_->ClientLag = std::move(rows);
    ClientLagChanged = true;
    // The reload shows the rows in their sorted order and records them anew as the untouched
    // state.
    FillCreditLagPage();
    // The loader clears the flag on its way out, so it has to be raised again after the refill.
    ClientLagChanged = true;
}

// -------------------------------------------------------- security weights

void TCreditLagPage::strGrdSecurityWeightEnter(TObject*)
{
    UpdateGridEditOption(*strGrdSecurityWeight);
}

void TCreditLagPage::strGrdSecurityWeightKeyDown(TObject* sender, WORD& key, TShiftState shift)
{
    TStringGrid& grid = *strGrdSecurityWeight;
    // Keys the open cell editor would take for itself go to the key press rules first; a key
    // handled there ends the matter.
    if (RouteEditorKeyToKeyPress(grid, key, [&](char& c) { strGrdSecurityWeightKeyPress(sender, c); }))
        return;
    // The key is a virtual key code, so this is Ctrl with the V key. It is swallowed even when no
    // data row is current, which keeps the editor from pasting unchecked text.
    if (key == 'V' && (shift & ssCtrl) != 0)
    {
        if (DataRowCurrent(grid))
            PasteNumberFromClipboard(grid, true);
        key = 0;
    }
    else
        TakeInsertDeleteKey(grid, key, *bBtnSecurityWeightAdd, *bBtnSecurityWeightDel);
}

void TCreditLagPage::strGrdSecurityWeightKeyPress(TObject*, char& key)
{
    SecurityGridKeyPress(*strGrdSecurityWeight, key);
}

void TCreditLagPage::bBtnSecurityWeightAddClick(TObject*)
{
    const AnsiString code = AskNewSecurityCode(Text(TextId::FramesNewSecurityPrompt));
    if (code.empty())
        return;
    // The open editor is closed before a row is put in. The new row lives in the grid only until
    // pnlSecurityWeightExit collects it.
    strGrdSecurityWeight->SetEditorMode(false);
    AddSecurityDiscountRow(*strGrdSecurityWeight, code);
}

void TCreditLagPage::bBtnSecurityWeightDelClick(TObject*)
{
    TStringGrid& grid = *strGrdSecurityWeight;
    if (!DataRowCurrent(grid))
        return;
    DeleteCurrentRowAsked(grid, Text(TextId::LendingDeleteSecurity));
}

void TCreditLagPage::pnlSecurityWeightExit(TObject*)
{
    // The target list is known only after the loader has set the reference.
    if (model_ == nullptr || ClientWeightsRef == nullptr)
        return;
    TStringGrid& grid = *strGrdSecurityWeight;
    grid.SetEditorMode(false);
    TOwnedList<TSecurityWeight> rows;
    std::set<AnsiString> seen;
    for (int r = 1; HasDataRows(grid) && r < grid.RowCount(); ++r)
    {
        const AnsiString code = Trim(grid.Cells(0, r));
        if (code.empty())
            continue;
        auto weight = std::make_unique<TSecurityWeight>();
        // The row reader reports a bad number by throwing. It is turned into a message naming the
        // security, and the rows read so far are dropped with the model unchanged.
        try
        {
            ReadSecurityWeightRow(grid, r, *weight);
        }
        catch (const EInvalidArgument& error)
        {
            SelectOwnNode();
            ShowMessage(Text(TextId::DiscBadValues) + code + Text(TextId::DiscError) + error.Message());
            BackToCell(grid, 1, r);
            return;
        }
        // Duplicates are judged by the code the row reader stored, not by the cell's text.
        if (!seen.insert(weight->code).second)
        {
            SelectOwnNode();
            ShowMessage(Text(TextId::DuplicateValue) + weight->code);
            BackToCell(grid, 0, r);
            return;
        }
        rows.push_back(std::move(weight));
    }
    *ClientWeightsRef = std::move(rows);
    // Sorted in the model first, so that the refill below shows the rows in their final order.
    SortSecurityWeights(*ClientWeightsRef);
    FillCreditLagPage();
}

// ------------------------------------------------- futures limiting prices

void TCreditLagPage::SetFutPriceTitles()
{
    // The frame must exist: the callers are its own event handlers and FillFutPricesGrid, which
    // tests for it first.
    TStringGrid& grid = *frmCreditLagFutPrices->strGrid;
    grid.SetCells(0, 0, Text(TextId::FramesTitleInstrument));
    grid.SetCells(1, 0, Text(TextId::LendingLimitingPrice));
}

void TCreditLagPage::FillFutPricesGrid()
{
    // The loader calls this whether or not the frame was made.
    if (frmCreditLagFutPrices == nullptr)
        return;
    TStringGrid& grid = *frmCreditLagFutPrices->strGrid;
    grid.SetEditorMode(false);
    const auto& list = model_->FutRiskLimitingPrice;
    PrepareGridRows(grid, static_cast<int>(list.size()));
    grid.SetLeftCol(0);
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        grid.SetCells(0, static_cast<int>(i) + 1, list[i]->code);
        grid.SetCells(1, static_cast<int>(i) + 1, NumberText(list[i]->value));
    }
    SetFutPriceTitles();
}

void TCreditLagPage::frmCreditLagFutPricesKeyPress(TObject* sender, char& key)
{
    TStringGrid& grid = *frmCreditLagFutPrices->strGrid;
    // The frame's own rules come first; a key they have zeroed is finished and must not be
    // filtered again.
    frmCreditLagFutPrices->strGridKeyPress(sender, key);
    if (key == 0 || key == kEnter || key == kEscape || key == '\t' || grid.Row() < 1 || !grid.EditorMode())
        return;
    TInplaceEdit* editor = grid.InplaceEditor();
    const AnsiString text = EditorText(grid);
    // The price column takes number characters, judged at the caret and the selection; without an
    // editor the caret counts as being at the end. In the code column "*" passes unfiltered, while
    // other characters go through the instrument filter.
    if (grid.Col() == 1)
        TakeFilteredKey(key, FilterNumberKey(key, text,
                                             editor != nullptr ? editor->SelStart() : static_cast<int>(text.size()),
                                             editor != nullptr ? editor->SelLength() : 0, 4, false, false));
    else if (key != '*')
        TakeFilteredKey(key, FilterInstrumentKey(key, true, true, false));
}

void TCreditLagPage::frmCreditLagFutPricesAddClick(TObject* sender)
{
    frmCreditLagFutPrices->bBtnAddClick(sender);
    // Set after the frame's handler, so that this page's titles stand whatever the frame wrote to
    // the title row.
    SetFutPriceTitles();
}

void TCreditLagPage::frmCreditLagFutPricesDelClick(TObject* sender)
{
    frmCreditLagFutPrices->bBtnDelClick(sender);
    SetFutPriceTitles();
}

void TCreditLagPage::frmCreditLagFutPricesExit(TObject*)
{
    if (model_ == nullptr || frmCreditLagFutPrices == nullptr)
        return;
    TStringGrid& grid = *frmCreditLagFutPrices->strGrid;
    // With no data rows the list is emptied directly, and the checks below can rely on at least
    // one row.
    if (!HasDataRows(grid))
    {
        model_->FutRiskLimitingPrice.clear();
        return;
    }
    if (!CheckGridPercentColumn(grid, 1, 1e50, -1e50))
    {
        SelectOwnNode();
        // Returns to the cell that is current after the failed check.
        BackToCell(grid, grid.Col(), grid.Row());
        return;
    }
    TOwnedList<TClassValue> rows;
    for (int r = 1; r < grid.RowCount(); ++r)
    {
        const AnsiString code = Trim(grid.Cells(0, r));
        if (code.empty())
            continue;
        auto row = std::make_unique<TClassValue>();
        // Cut to 12 characters here and in the duplicate pass below alike, so both see the same
        // code.
        row->code = code.substr(0, kClientCodeLength);
        // The text must read as a number for each row with a code; rows without one were skipped
        // above and are not stored.
        if (!ReadNumber(grid.Cells(1, r), row->value))
        {
            SelectOwnNode();
            ShowMessage(Text(TextId::InvalidValue) + grid.Cells(1, r));
            BackToCell(grid, 1, r);
            return;
        }
        rows.push_back(std::move(row));
    }
    // A second pass, so bad numbers are reported before repeated codes. "ABCDEFGHIJKLM" and
    // "ABCDEFGHIJKLN" both become "ABCDEFGHIJKL" and are refused as duplicates.
    std::set<AnsiString> seen;
    for (int r = 1; r < grid.RowCount(); ++r)
    {
        const AnsiString code = Trim(grid.Cells(0, r)).substr(0, kClientCodeLength);
        if (!code.empty() && !seen.insert(code).second)
        {
            SelectOwnNode();
            ShowMessage(Text(TextId::DuplicateValue) + code);
            BackToCell(grid, 0, r);
            return;
        }
    }
    // Reached only when both passes have accepted the rows; until here the model still has its
    // former list.
    model_->FutRiskLimitingPrice = std::move(rows);
    SortByClassCode(model_->FutRiskLimitingPrice);
    // Refills this grid alone, unlike the other two lists, whose exit reloads the whole page.
    FillFutPricesGrid();
}

TCreditLagPage* MountCreditLagPage(TWinControl* sheet, TOptDealer& model)
{
    // The loader is handed over as a member pointer, so the shared mounting code can fill this
    // page without knowing its loader's name.
    return MountPage<TCreditLagPage>(sheet, &TCreditLagPage::FillCreditLagPage, model);
}

} // namespace scrivel
