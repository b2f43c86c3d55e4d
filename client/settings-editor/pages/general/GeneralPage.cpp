/*
 * Shows the model's general settings in the page's controls and writes each edit back to the
 * model. FillGeneral pushes model values out. Exit, click and key handlers bring them back: text
 * is checked first, a refused value is not stored, and focus returns to its control. Checkboxes
 * are table driven: SwitchClick stores the linked field, then ApplyRule greys, clears or enables
 * whatever depends on it. Grids are read into a temporary list, which replaces the model's list
 * only after every row has passed. The flags filling_, selecting_ and checkingScale_ keep the
 * page's own changes from being handled as the user's. Bind has to supply the model before a fill
 * or a handler that stores values can do anything.
 */
#include "pages/general/GeneralPage.h"

#include "pages/PageGrids.h"
#include "pages/PageMount.h"
#include "pages/PageFrames.h"
#include "pages/SecuritiesFamily.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "dialogs/Dialogs.h"
#include "frames/FrameChecks.h"
#include "frames/Instances.h"
#include "frames/classes/TableClassesOneColumn.h"
#include "grids/EditorWindow.h"
#include "grids/GridEditing.h"
#include "grids/GridUtils.h"
#include "grids/ListHelpers.h"
#include "model/LimitKindModel.h"
#include "model/LimitKinds.h"
#include "model/ListOrderings.h"
#include "model/SectionIo.h"
#include "text/TextUtils.h"

// These four names are parameters of pages/PageParts.h, so they have to be defined above its
// include.
#define PAGE_CLASS TGeneralPage
#define PAGE_ROWS "pages/general/GeneralPage.def"
#define PAGE_HANDLERS "pages/general/GeneralPageHandlers.def"
#define PAGE_FRAMES_BY_NAME "pages/general/GeneralPageFrames.def"
#include "pages/PageParts.h"

using namespace vcl;

namespace scrivel
{

namespace
{

// The option tree's nodes the page's switches give pictures to, and the
// pictures.
enum : int { kGeneralNode = 0, kUsersNode = 5, kClientsNode = 6, kFirstSoftNode = 30, kLastSoftNode = 34 };
// Image indexes, not node numbers: SetNodePicture uses one of the two for both the normal and the
// selected image of a node.
enum : int { kPictureOn = 0, kPictureOff = 2 };

// Default FloatToStr form, used for the plain number edits; the pair grids format their numbers
// with NumberText instead.
AnsiString ShownNumber(double value)
{
    return FloatToStr(value);
}

// The default scale's grid columns.
constexpr int kAmountCol = 0;
// The futures commission grid and the REPO scale also keep their number in column 1, so their
// handlers use kRateCol too. Column 0 is the key in all three grids.
constexpr int kRateCol = 1;

// The first data row whose trimmed key cell repeats an earlier one (empty
// cells are not keys); -1 when none.
int FindRepeatedKey(const TStringGrid& grid, int col)
{
    // Compares each row with all the rows above it, so the result is the later one of a pair. With
    // keys 10, 20, 10 in rows 1 to 3 it returns 3, the row the user is then sent to. Row 0 holds
    // titles and is never compared.
    for (int r = 1; r < grid.RowCount(); ++r)
    {
        const AnsiString key = Trim(grid.Cells(col, r));
        if (key.empty())
            continue;
        for (int earlier = 1; earlier < r; ++earlier)
        {
            if (Trim(grid.Cells(col, earlier)) == key)
                return r;
        }
    }
    return -1;
}

// Without data rows the new row always becomes row 1, whatever the row count was; with three rows
// in all (a title and two of data) it becomes row 3. The caller gives the texts of columns 0 and 1
// only.
void AppendGridRow(TStringGrid& grid, const AnsiString& key, const AnsiString& value)
{
    const int row = HasDataRows(grid) ? grid.RowCount() : 1;
    grid.SetRowCount(row + 1);
    // Set after the row count has grown to at least 2: a string grid needs more rows than it has
    // fixed ones.
    grid.SetFixedRows(1);
    grid.SetCells(0, row, key);
    grid.SetCells(1, row, value);
}

// The grid's first cell current: its first data cell, or the title when
// it has no rows.
void FocusFirstCell(TStringGrid& grid)
{
    grid.FocusCell(0, HasDataRows(grid) ? 1 : 0);
}

// A list of code and value pairs in a two-column grid: the titles over its
// rows, or the text that there are none; cells gives row i's two texts.
void FillPairGrid(TStringGrid& grid, int count, TextId none, TextId codeTitle, TextId valueTitle,
                  const std::function<std::pair<AnsiString, AnsiString>(int i)>& cells)
{
    // The rows are made ready before any cell is written, for an empty list as well, because row 0
    // then carries the text that there are none.
    PrepareGridRows(grid, count);
    if (count == 0)
    {
        grid.SetCells(0, 0, Text(none));
        grid.SetCells(1, 0, "");
    }
    else
    {
        SetGridTitles(grid, {Text(codeTitle), Text(valueTitle)});
    }
    for (int i = 0; i < count; ++i)
    {
        const auto [code, value] = cells(i);
        // Item i goes to row i + 1, below the titles, so item 0 is in row 1.
        grid.SetCells(0, i + 1, code);
        grid.SetCells(1, i + 1, value);
    }
    FocusFirstCell(grid);
}

} // namespace

// Ties a checkbox of the page to the model field it edits and to the rule that follows a change.
// Both are pointers to members, so one table serves whichever page and model objects are in use.
struct TSwitchRow
{
    const char* name;
    TCheckBox* TGeneralPage::*box;
    bool TOptDealer::*field;
    TSwitchRule rule;
};

namespace
{

// The switch table, in the order of its definition rows.
const std::vector<TSwitchRow>& Switches()
{
    // Built on the first call and constant afterwards, which is why FindSwitch can hand out
    // pointers to its rows. The macro turns each definition row into a box, a field and a rule, so
    // a new switch needs a row there and no handler code here.
    static const std::vector<TSwitchRow> rows = {
#define PAGE_SWITCH(box, field, rule) {#box, &TGeneralPage::box, &TOptDealer::field, TSwitchRule::rule},
#include "pages/general/GeneralSwitches.def"
    };
    return rows;
}

// Finds the row by the identity of the control that raised the event. Null means that the sender
// is no switch of this page, and SwitchClick then does nothing.
const TSwitchRow* FindSwitch(const TGeneralPage& page, const TObject* sender)
{
    for (const auto& row : Switches())
    {
        if (page.*row.box == sender)
            return &row;
    }
    return nullptr;
}

} // namespace

// LoadParts has to come first, since everything after it uses the controls and frames it creates.
// Frames may be null and are tested before use; the plain controls are used directly.
TGeneralPage::TGeneralPage(TComponent* owner) : TSettingsPage(owner)
{
    // The components, and the embedded frames each from its instance row.
    LoadParts();
    if (frmClassToLimitKind != nullptr)
        frmClassToLimitKind->OnExit = TNotifyEvent(this, &TGeneralPage::frmClassToLimitKindExit);
    if (frmFutComisOnBase != nullptr)
        frmFutComisOnBase->OnExit = TNotifyEvent(this, &TGeneralPage::frmFutComisOnBaseExit);
    // The voice-trade values have no key in the settings file: they are shown
    // greyed at their session values, so that nothing typed there is lost
    // unseen when the window closes.
    cBoxComisVoiceInCurr->SetItemIndex(0);
    for (TControl* control :
         {static_cast<TControl*>(lblComisExtUserVoiceEquity), static_cast<TControl*>(edtComisExtUserVoiceEquity),
          static_cast<TControl*>(lblComisExtUserVoiceBond), static_cast<TControl*>(edtComisExtUserVoiceBond),
          static_cast<TControl*>(lblComisVoiceInCurr), static_cast<TControl*>(cBoxComisVoiceInCurr)})
        SetControlEnabled(*control, false, true);
    // Used in place of links_.scaleFromPrice when no such box is linked, so the scale settings can
    // always be shown and read through a checkbox. This page is its owner.
    scaleFromPriceStandIn_ = new TCheckBox(this);
    pgCommonOptions->SetActivePage(tsPart1);
    pcBaseComis->SetActivePage(tsBaseComisGeneral);
    pcBoardComises->SetActivePage(tsBoardComisTS);
}

TGeneralPage::~TGeneralPage() = default;

// Keeps a pointer to the model and a copy of the links. The model therefore has to outlive the
// page's use of it, and later changes to the caller's links object are not seen. Nothing is shown
// until FillGeneral runs.
void TGeneralPage::Bind(TOptDealer& model, const TGeneralPageLinks& links)
{
    model_ = &model;
    links_ = links;
}

// ------------------------------------------------------------- navigation

void TGeneralPage::RefuseGridCell(TStringGrid& grid, int col, int row, const AnsiString& message)
{
    // The node is selected before the cell is focused, so that the page with the grid is in front
    // when the focus arrives. An empty message shows no box; callers pass one after a failed
    // column check.
    SelectNodeKeepingEdits(kGeneralNode);
    if (!message.empty())
        ShowMessage(message);
    FocusGridCell(grid, col, row);
}

// Keys are compared in column 0 whatever col says; col only picks the cell of the repeated row
// that gets the focus. True means that the user was told and the caller must not store the rows.
bool TGeneralPage::RefusedRepeatedKey(TStringGrid& grid, int col)
{
    const int repeated = HasDataRows(grid) ? FindRepeatedKey(grid, 0) : -1;
    if (repeated <= 0)
        return false;
    RefuseGridCell(grid, col, repeated, Text(TextId::PageDuplicateValue) + Trim(grid.Cells(0, repeated)));
    return true;
}

// Does nothing when the editing window or its tree does not exist, or when the tree has no node at
// this index. Rules can therefore run before the window is complete.
void TGeneralPage::SetNodePicture(int index, bool on)
{
    TformDealerEdit* window = TformDealerEdit::Instance();
    if (window == nullptr || window->treeOptions == nullptr || index >= window->treeOptions->Items().Count())
        return;
    if (TTreeNode* node = window->treeOptions->Items().Item(index))
    {
        node->SetImageIndex(on ? kPictureOn : kPictureOff);
        node->SetSelectedIndex(on ? kPictureOn : kPictureOff);
    }
}

// ---------------------------------------------------------------- switches

void TGeneralPage::SwitchClick(TObject* sender)
{
    // One handler for the whole switch table. The order matters: ask if needed, store the field,
    // then apply the rule, because most rules read the model and not the box.
    const TSwitchRow* row = FindSwitch(*this, sender);
    if (row == nullptr || model_ == nullptr)
        return;
    TCheckBox& box = *(this->*row->box);
    const TSwitchRule rule = row->rule;
    // The question is only for a real change by the user. Tag 1 marks a box being set by
    // SetBoxFromFill, and a box that already equals the model has nothing to confirm.
    if (rule == TSwitchRule::PositionKeeping && box.Tag() != 1 && box.Checked() != model_->*row->field)
    {
        if (ConfirmYesNo(Text(TextId::PageChangePositionKeeping)) != IDYES)
        {
            // On refusal the model has not been touched yet, so the box is set back from it. If
            // the field is false and the user ticks the box and then declines, the box is cleared
            // again and the rule restores which of the two boxes is enabled.
            SetBoxFromFill(box, model_->*row->field);
            ApplyRule(rule);
            return;
        }
    }
    model_->*row->field = box.Checked();
    ApplyRule(rule);
}

// Tag 1 is held while the box is set, so a click event raised by the change does not ask the
// position-keeping question. The former tag is put back, not zero, so a call made while the tag is
// already 1 leaves it at 1.
void TGeneralPage::SetBoxFromFill(TCheckBox& box, bool checked)
{
    const int tag = box.Tag();
    box.SetTag(1);
    box.SetChecked(checked);
    box.SetTag(tag);
}

// The client grid serves two settings, so it is on if either one is. Turning the client check off
// while the commission scale is in use leaves the grid enabled and its node's picture on.
void TGeneralPage::ApplyClientGrid()
{
    const bool on = model_->CheckClient || model_->UseCommissionScale;
    if (links_.clientGridEnabled)
        links_.clientGridEnabled(on);
    SetNodePicture(kClientsNode, on);
}

// A disabled comment is shown blank, but the model keeps its text, so enabling the edit again
// brings the same comment back.
void TGeneralPage::ApplyRepo2Comment(bool enabled)
{
    edtRepo2Comment->SetText(enabled ? model_->Repo2Comment : AnsiString());
    SetControlEnabled(*edtRepo2Comment, enabled, true);
    SetControlEnabled(*lblRepo2Comment, enabled, true);
}

// Brings the dependents of one switch in line with the model. Greying happens on every call, but
// dependents are cleared only when filling_ is false: showing a model must not change it, while a
// switch turned off by the user takes its dependents with it. model_ must be set; both callers,
// SwitchClick and FillGeneral, check that.
void TGeneralPage::ApplyRule(TSwitchRule rule)
{
    TOptDealer& d = *model_;
    switch (rule)
    {
    case TSwitchRule::None:
        break;
    case TSwitchRule::CheckUser:
        SetNodePicture(kUsersNode, d.CheckUser);
        break;
    case TSwitchRule::ClientGrid:
        ApplyClientGrid();
        break;
    case TSwitchRule::CommissionScale:
        if (!d.UseCommissionScale && !filling_)
            cBoxRoundScaleCommissionOnDayValue->SetChecked(false);
        cBoxRoundScaleCommissionOnDayValue->SetEnabled(d.UseCommissionScale);
        SetControlEnabled(*pnlComisScale, d.UseCommissionScale, true);
        pnlComisScale->SetEnabled(d.UseCommissionScale);
        if (links_.clientScaleEnabled)
            links_.clientScaleEnabled(d.UseCommissionScale);
        // The scale is one half of the client grid's condition, so the grid is worked out again
        // here. That is also why the list of rules in FillGeneral has no ClientGrid entry.
        ApplyClientGrid();
        break;
    case TSwitchRule::CalcUsTrade:
        if (!d.CalcUsTrade)
        {
            if (!filling_)
                cBoxCalcTodayRepo->SetChecked(false);
            // Turning the switch off blanks and greys the comment; turning it on leaves the
            // comment to the REPO rules. In a fill those rules run after this one and set the edit
            // again.
            ApplyRepo2Comment(false);
        }
        cBoxCalcTodayRepo->SetEnabled(d.CalcUsTrade);
        break;
    case TSwitchRule::MinMargin:
        SetControlEnabled(*edtMinMagrin, d.CheckMinMargin, true);
        SetControlEnabled(*lblMinMagrin, d.CheckMinMargin, true);
        break;
    case TSwitchRule::ClientWithSlash:
        if (!d.ExtendedSubClient && !filling_)
        {
            // The field is cleared directly, along with the box, so the model is right even if
            // setting the box raises no event.
            d.AddExtraSlash = false;
            cBoxAddExtraSlash->SetChecked(false);
        }
        cBoxAddExtraSlash->SetEnabled(d.ExtendedSubClient);
        break;
    case TSwitchRule::TradeMarginality:
        if (!d.CheckTradeMarginality && !filling_)
        {
            // Same pattern as for the extra slash: field and box are cleared together, and only
            // for a change made outside a fill.
            d.CheckTradeMarginalityForSubclient = false;
            cBoxCheckTradeMarginalityForSubclient->SetChecked(false);
        }
        cBoxCheckTradeMarginalityForSubclient->SetEnabled(d.CheckTradeMarginality);
        break;
    case TSwitchRule::TodayRepo:
        // The comment is needed by either REPO switch. With CalcTodayRepo off and NotCalcShortRepo
        // on, the comment stays enabled while cBoxNotLockedREPO is cleared and greyed, since that
        // box depends on CalcTodayRepo alone.
        ApplyRepo2Comment(d.CalcTodayRepo || d.NotCalcShortRepo);
        if (!d.CalcTodayRepo && !filling_)
            cBoxNotLockedREPO->SetChecked(false);
        cBoxNotLockedREPO->SetEnabled(d.CalcTodayRepo);
        break;
    case TSwitchRule::ShortRepo:
        ApplyRepo2Comment(d.CalcTodayRepo || d.NotCalcShortRepo);
        if (!(d.CalcTodayRepo || d.NotCalcShortRepo) && !filling_)
            cBoxDoCalcFirstRepo->SetChecked(false);
        cBoxDoCalcFirstRepo->SetEnabled(d.CalcTodayRepo || d.NotCalcShortRepo);
        break;
    case TSwitchRule::NettingForReport:
        SetControlEnabled(*pnlNettingForREPOUsingReports, d.NettingForReport, true);
        pnlNettingForREPOUsingReports->SetEnabled(d.NettingForReport);
        break;
    case TSwitchRule::SoftRestrictions:
        for (int node = kFirstSoftNode; node <= kLastSoftNode; ++node)
            SetNodePicture(node, d.CheckSoftRestrictions);
        if (links_.softRestrictionsEnabled)
            links_.softRestrictionsEnabled(d.CheckSoftRestrictions);
        break;
    case TSwitchRule::TradeCommission:
        // Reads the box and not the model, so the box has to be up to date first. FillGeneral sets
        // all the switches before it applies any rule.
        cBoxShowTotalTradeCommission->SetEnabled(cBoxShowTradeCommission->Checked());
        break;
    case TSwitchRule::BaseLimitKind:
        cBoxRejectOrdersAtNegativeAssetsT0->SetEnabled(d.CheckCommForBaseLimitKind || d.CheckTSCommForBaseLimitKind);
        break;
    case TSwitchRule::PositionKeeping:
    {
        TCheckBox& fx = *cBoxPositionKeepingInCalendarDays;
        TCheckBox& all = *cBoxPositionKeepingInCalendarDaysForAllMarkets;
        // The two boxes exclude each other through their enabled state. If both are ticked or both
        // are clear, both can be used; if only one is ticked, the other is greyed until the ticked
        // one is cleared. Ticking fx alone gives fx enabled and all disabled.
        const bool same = fx.Checked() == all.Checked();
        fx.SetEnabled(same || fx.Checked());
        all.SetEnabled(same || all.Checked());
        break;
    }
    }
}

// ------------------------------------------------------------ key filters

void TGeneralPage::FloatKeyPress(TObject* sender, char& key)
{
    // The filter gets the text typed so far as well as the key, as the answer can depend on both.
    // The result replaces the key; a sender that is no edit leaves the key as it was.
    if (auto* edit = dynamic_cast<TCustomEdit*>(sender))
        key = CheckFloatKey(key, edit->Text());
}

void TGeneralPage::SignedFloatKeyPress(TObject* sender, char& key)
{
    if (auto* edit = dynamic_cast<TCustomEdit*>(sender))
        key = FilterSignedFloatKey(key, edit->Text());
}

void TGeneralPage::DigitKeyPress(TObject* sender, char& key)
{
    // Passes the caret position instead of the text, unlike the two number filters above.
    if (auto* edit = dynamic_cast<TCustomEdit*>(sender))
        key = FilterIntegerKeyNoMinus(key, edit->SelStart(), false);
}

void TGeneralPage::LimitKindKeyPress(TObject*, char& key)
{
    key = FilterLimitKindKey(key);
}

// ------------------------------------------------------------ value edits

bool TGeneralPage::ReadNumberEdit(TEdit& edit, double& value, TextId message)
{
    // Parsed into a local first, so text that is no number leaves value, usually a model field, as
    // it was. Empty text fails as well; handlers that accept an empty edit deal with it before
    // calling.
    double read = 0;
    if (!TryStrToFloat(Trim(edit.Text()), read))
    {
        RefuseAt(edit, Text(message));
        return false;
    }
    value = read;
    return true;
}

void TGeneralPage::edtClientMarketOrderPriceExit(TObject*)
{
    if (model_ != nullptr)
        ReadNumberEdit(*edtClientMarketOrderPrice, model_->ClientMarketOrderPercent, TextId::PageBadMarketOrderPercent);
}

void TGeneralPage::edtMinMagrinExit(TObject*)
{
    if (model_ == nullptr)
        return;
    // An empty edit is the setting not given.
    if (Trim(edtMinMagrin->Text()).empty())
    {
        // FillGeneral shows -1 as an empty edit, so a setting not given stays not given when the
        // page is shown and left again.
        model_->MinMargin = -1;
        return;
    }
    ReadNumberEdit(*edtMinMagrin, model_->MinMargin, TextId::PageBadMinMargin);
}

void TGeneralPage::edtBrokerRefRestrictedSymbolsExit(TObject*)
{
    if (model_ == nullptr)
        return;
    const AnsiString text = Trim(edtBrokerRefRestrictedSymbols->Text());
    if (RefuseUnstorableText(text, *edtBrokerRefRestrictedSymbols))
        return;
    model_->BrokerRefRestrictedSymbols = text;
}

void TGeneralPage::edtRepo2CommentExit(TObject*)
{
    if (model_ == nullptr)
        return;
    // Trimmed before it is cut, so the 20 characters count from the first one that is not blank.
    // Shorter text passes whole. The check below looks at the cut text, which is what would be
    // stored.
    const AnsiString text = Trim(edtRepo2Comment->Text()).substr(0, 20);
    if (RefuseUnstorableText(text, *edtRepo2Comment))
        return;
    model_->Repo2Comment = text;
}

void TGeneralPage::DetailedDebugLogChange(TObject*)
{
    // A fill sets these radio buttons itself; without the filling_ test that would store values
    // the user did not choose.
    if (model_ == nullptr || filling_)
        return;
    if (rbDetailedDebugLog1->Checked())
    {
        model_->DetailedDebugLog = 1;
        edtDetailedDebugLog->SetEnabled(false);
    }
    else if (rbDetailedDebugLog2->Checked())
    {
        model_->DetailedDebugLog = 0;
        edtDetailedDebugLog->SetEnabled(true);
        // The size is taken over together with mode 0, the only mode in which its edit is enabled.
        // Choosing mode 1 leaves the stored size alone.
        model_->DetailedDebugLogSize = edtDetailedDebugLog->Value();
    }
}

void TGeneralPage::edtLimitKindsExit(TObject*)
{
    if (model_ == nullptr)
        return;
    const AnsiString text = Trim(edtLimitKinds->Text());
    if (!IsValidLimitKindList(text, 1000))
    {
        ShowMessage(Text(TextId::PageBadLimitKinds));
        edtLimitKinds->SetFocus();
        return;
    }
    // The order counts: the list is stored in its normal form, SyncLimitKinds then works from the
    // model, the listeners get its result, and last the edit shows what was stored and not what
    // was typed. A refused list stops before any of this.
    model_->LimitKinds = NormalizeLimitKindList(text);
    const AnsiString all = SyncLimitKinds(*model_);
    if (links_.limitKindsChanged)
        links_.limitKindsChanged(all);
    edtLimitKinds->SetText(FormatLimitKindList(model_->LimitKinds));
}

// ----------------------------------------------------------- flood control

void TGeneralPage::pnlFloodControlExit(TObject*)
{
    if (model_ == nullptr || frmGlobalFloodControlOrders == nullptr)
        return;
    TFloodControl record;
    frmGlobalFloodControlOrders->GetData(record);
    // Only a count or none (-1) is a setting: a count that is no number
    // would be written as a key the library cannot read.
    if (record.count < -1)
    {
        ShowMessage(Text(TextId::PageBadFloodCount));
        frmGlobalFloodControlOrders->edtCount->SetFocus();
        return;
    }
    // Count and switch are stored in their own fields as well as in the record. FillGeneral
    // rebuilds the frame from those two fields, so they have to be updated together with the
    // record.
    model_->FloodControl = record.count;
    model_->FloodControlEnabled = record.on;
    model_->FloodControlRecord = record;
}

namespace
{

// A whole positive number, or the empty value; false after the message.
bool ReadPositiveEdit(TEdit& edit, int emptyValue, int& value)
{
    // With emptyValue -1, an empty edit gives -1 and "5" gives 5, while "0", "-3", "abc" and a
    // number too large for an int are refused. On refusal value keeps what it held and the edit
    // has the focus.
    const AnsiString text = Trim(edit.Text());
    if (text.empty())
    {
        value = emptyValue;
        return true;
    }
    int read = 0;
    if (!TryStrToInt(text, read))
    {
        ShowMessage(Text(TextId::PageBadValue) + text);
        edit.SetFocus();
        return false;
    }
    if (read <= 0)
    {
        ShowMessage(Text(TextId::PageOnlyPositive));
        edit.SetFocus();
        return false;
    }
    value = read;
    return true;
}

} // namespace

void TGeneralPage::edtFloodControlOnDuplicateTransactionsQtyExit(TObject*)
{
    // No count is stored as -1. FillGeneral treats a count below 1 as not set and then leaves both
    // edits empty.
    if (model_ != nullptr)
        ReadPositiveEdit(*edtFloodControlOnDuplicateTransactionsQty, -1, model_->FloodControlOnDuplicateTransactions);
}

void TGeneralPage::edtFloodControlOnDuplicateTransactionsIntervalExit(TObject*)
{
    // An empty interval is stored as 1, not as -1: whether the check is set depends on the count
    // alone.
    if (model_ != nullptr)
        ReadPositiveEdit(*edtFloodControlOnDuplicateTransactionsInterval, 1,
                         model_->FloodControlOnDuplicateTransactionsInterval);
}

void TGeneralPage::gBoxFloodControlOnDuplicateTransactionsExit(TObject*)
{
    // The two edits check themselves one by one; this checks the pair once the whole group is
    // left. An interval without a count is reported and the focus goes to the count. Both empty,
    // or a count alone, passes.
    if (Trim(edtFloodControlOnDuplicateTransactionsQty->Text()).empty() &&
        !Trim(edtFloodControlOnDuplicateTransactionsInterval->Text()).empty())
    {
        ShowMessage(Text(TextId::PageNeedTransactionCount));
        edtFloodControlOnDuplicateTransactionsQty->SetFocus();
    }
}

// ------------------------------------------------------------- commission

void TGeneralPage::CommissionEditExit(TObject* sender)
{
    if (model_ == nullptr)
        return;
    // One handler serves five edits: the table gives the field and the message for each. It is
    // built on every call because the edit pointers belong to this page object.
    const struct
    {
        TEdit* edit;
        double TOptDealer::*field;
        TextId message;
    } edits[] = {
        {edtComisTS, &TOptDealer::TS, TextId::PageBadTSCommission},
        {edtComisOrg, &TOptDealer::Org, TextId::PageBadOrgCommission},
        {edtComisClearing, &TOptDealer::Clearing, TextId::PageBadClearingCommission},
        {edtBrokerComisVAT, &TOptDealer::VAT, TextId::PageBadVAT},
        {edtComisBroker, &TOptDealer::Broker, TextId::PageBadBrokerCommission},
    };
    for (const auto& e : edits)
    {
        if (e.edit == sender)
        {
            ReadNumberEdit(*e.edit, model_->*e.field, e.message);
            return;
        }
    }
}

void TGeneralPage::edtComisBrokerRepoExit(TObject*)
{
    if (model_ == nullptr)
        return;
    // An empty edit means no commission here. It is filled with 0 before the read because
    // ReadNumberEdit refuses empty text.
    if (Trim(edtComisBrokerRepo->Text()).empty())
        edtComisBrokerRepo->SetText("0");
    ReadNumberEdit(*edtComisBrokerRepo, model_->RepoBroker, TextId::PageBadRepoBrokerCommission);
}

void TGeneralPage::rGrpRepoComisStyleClick(TObject*)
{
    if (model_ == nullptr)
        return;
    // Index 1 is the scale by term, anything else the single rate. Just one of the two is enabled
    // at a time.
    const bool byScale = rGrpRepoComisStyle->ItemIndex() == 1;
    SetControlEnabled(*pnlRepoBrokerScale, byScale, true);
    pnlRepoBrokerScale->SetEnabled(byScale);
    SetControlEnabled(*edtComisBrokerRepo, !byScale, true);
    SetControlEnabled(*lblComisBrokerRepo, !byScale, true);
    if (byScale)
    {
        // Only the edit is emptied. model_->RepoBroker keeps its number, so going back to the
        // single rate shows it again.
        edtComisBrokerRepo->SetText("");
        return;
    }
    edtComisBrokerRepo->SetText(ShownNumber(model_->RepoBroker));
    if (!filling_)
    {
        // The term decides alone: the scale is dropped at once.
        model_->RepoBrokerRates.clear();
        FillRepoScale();
    }
}

// ---------------------------------------------------------- default scale

void TGeneralPage::strGrdComisScaleEnter(TObject*)
{
    UpdateGridEditOption(*strGrdComisScale);
}

// Keys pressed with Shift, Ctrl or Alt are left to the grid. A key handled here is set to 0 so
// that the grid does not act on it a second time.
void TGeneralPage::strGrdComisScaleKeyDown(TObject*, WORD& key, TShiftState shift)
{
    if (shift != 0)
        return;
    TStringGrid& grid = *strGrdComisScale;
    const int row = grid.Row();
    if (key == VK_RETURN && grid.EditorMode())
    {
        // From the amount to its commission, from the commission to the
        // next row's amount; the last row stays.
        key = 0;
        // The editor is closed before the cell changes, so that the typed text is in the grid when
        // the select handler checks it. From amount row 2, Enter goes to rate row 2, then to
        // amount row 3 if there is one.
        grid.SetEditorMode(false);
        if (grid.Col() == kAmountCol)
            grid.FocusCell(kRateCol, row);
        else if (row + 1 < grid.RowCount())
            grid.FocusCell(kAmountCol, row + 1);
        return;
    }
    if (key == VK_ESCAPE && grid.EditorMode() && row >= 1)
    {
        // Esc on any other cell is the grid's: the cell gets back what it
        // held when the editor opened.
        if (grid.Col() == kAmountCol && Trim(grid.Cells(kAmountCol, row)).empty())
        {
            key = 0;
            grid.SetEditorMode(false);
            DeleteGridRow(grid, row);
        }
        return;
    }
    if (key == VK_INSERT && !grid.EditorMode())
    {
        key = 0;
        bBtnComisScaleAddClick(bBtnComisScaleAdd);
    }
    else if (key == VK_DELETE &&
             !(grid.EditorMode() && grid.Col() == kAmountCol && !Trim(grid.Cells(kAmountCol, grid.Row())).empty()))
    {
        key = 0;
        grid.SetEditorMode(false);
        bBtnComisScaleDelClick(bBtnComisScaleDel);
    }
}

void TGeneralPage::strGrdComisScaleKeyPress(TObject*, char& key)
{
    TStringGrid& grid = *strGrdComisScale;
    // Enter, Esc and Tab also arrive as characters; they pass unfiltered so that the grid can
    // still react to them. Without an open editor there is no text to protect.
    if (!grid.EditorMode() || key == VK_RETURN || key == VK_ESCAPE || key == VK_TAB)
        return;
    if (grid.Col() == kAmountCol)
        key = FilterIntegerKeyNoMinus(key, 0, false);
    else
        key = CheckFloatKey(key, grid.Cells(grid.Col(), grid.Row()));
}

// Runs before the grid leaves its current cell; col and row are the target. A bad value in the
// grid sets canSelect to false, which keeps the user where he is.
void TGeneralPage::strGrdComisScaleSelectCell(TObject*, int col, int row, bool& canSelect)
{
    TStringGrid& grid = *strGrdComisScale;
    if (selecting_ || filling_ || !HasDataRows(grid))
        return;
    // CheckGrid calls, the sort and FocusCell can move the selection and so raise this event
    // again. The flag makes such an inner call return at once.
    selecting_ = true;
    if (!CheckGridPercentColumn(grid, kRateCol, 1e50, -1e50) || !CheckGridAmountColumn(grid, kAmountCol))
    {
        canSelect = false;
    }
    else if (CanLeaveGridRow(grid, canSelect, row))
    {
        // The rows by amount; a row that moved keeps the selection.
        const int left = grid.Row();
        const int moved = SortGridRowsByNumber(grid, left);
        if (moved != left)
        {
            // The grid's own move is cancelled because its target row was chosen before the sort.
            // With amounts 100 and 300 and a new third row of 50, that row moves from 3 to 1; the
            // page then focuses the wanted column in row 1.
            canSelect = false;
            grid.FocusCell(col, moved);
        }
    }
    selecting_ = false;
}

void TGeneralPage::bBtnComisScaleAddClick(TObject*)
{
    // The page moves the grid's cell itself here: no row check on the way.
    const TFlagScope selecting(selecting_);
    TStringGrid& grid = *strGrdComisScale;
    // Existing rows are checked first, so a new row is not added below one that is still wrong.
    // The new row starts with an empty amount, which has to be filled in, and a rate of 0.
    if (!CheckGridPercentColumn(grid, kRateCol, 1e50, -1e50) || !CheckGridAmountColumn(grid, kAmountCol))
        return;
    AppendGridRow(grid, "", "0");
    if (grid.CanFocus())
        grid.SetFocus();
    FocusGridCell(grid, kAmountCol, grid.RowCount() - 1);
}

void TGeneralPage::bBtnComisScaleDelClick(TObject*)
{
    TStringGrid& grid = *strGrdComisScale;
    // Row 0 holds the titles and cannot be deleted; the question is asked only when there is a
    // data row to remove.
    if (!HasDataRows(grid) || grid.Row() < 1)
        return;
    if (ConfirmYesNo(Text(TextId::PageDeleteScaleRow)) != IDYES)
        return;
    DeleteGridRow(grid, grid.Row());
    if (grid.CanFocus())
        grid.SetFocus();
}

void TGeneralPage::pnlComisScaleExit(TObject*)
{
    // A refusal of a bad cell of the scale puts the focus on that cell
    // before it selects the page's node: the tree then takes the focus out
    // of the panel once more. That second leaving belongs to the refusal
    // and checks nothing, or the message would come back without end.
    if (checkingScale_ || model_ == nullptr)
        return;
    const TFlagScope checking(checkingScale_);
    // The page moves the grid's cell itself here: no row check on the way.
    const TFlagScope selecting(selecting_);
    TStringGrid& grid = *strGrdComisScale;
    TCheckBox& fromPrice = links_.scaleFromPrice != nullptr ? *links_.scaleFromPrice : *scaleFromPriceStandIn_;
    // A copy is edited here. Settings and rows reach the model together at the end, so a refusal
    // at any step leaves both as they were.
    TCommissionScaleSettings settings = model_->CommissionScaleSettings;
    if (TEdit* bad = ReadCommissionScaleSettings(settings, *edtComisScaleMinComis, *edtComisScaleMaxComis, nullptr,
                                                 fromPrice, *edtComisScaleTradeComis, *edtComisScaleMinVolume))
    {
        SelectNodeKeepingEdits(kGeneralNode);
        if (bad->CanFocus())
            bad->SetFocus();
        return;
    }
    if (!CheckGridPercentColumn(grid, kRateCol, 1e50, -1e50) || !CheckGridAmountColumn(grid, kAmountCol))
    {
        return RefuseGridCell(grid, grid.Col(), grid.Row(), AnsiString());
    }
    TOwnedList<TCommissionScaleRow> rows;
    for (int r = 1; HasDataRows(grid) && r < grid.RowCount(); ++r)
    {
        const AnsiString amount = Trim(grid.Cells(kAmountCol, r));
        // A row without an amount is dropped without a message; its rate is not looked at.
        if (amount.empty())
            continue;
        auto row = std::make_unique<TCommissionScaleRow>();
        if (!ReadNumber(amount, row->threshold) || !ReadNumber(grid.Cells(kRateCol, r), row->rate))
        {
            // Whichever of the two texts is no number, the focus goes to the amount of that row.
            return RefuseGridCell(grid, kAmountCol, r, Text(TextId::PageIncorrectData));
        }
        rows.push_back(std::move(row));
    }
    if (RefusedRepeatedKey(grid, kAmountCol))
        return;
    model_->CommissionScaleSettings = settings;
    model_->CommissionScale = std::move(rows);
    // Sorted in the model as well, since the last row edited may not have been sorted in the grid.
    // The refill then shows the stored order; false keeps the user on the tab he is on.
    SortCommissionScale(model_->CommissionScale);
    FillGeneral(false);
}

// -------------------------------------------------------------- REPO scale

void TGeneralPage::FillRepoScale()
{
    const auto& rates = model_->RepoBrokerRates;
    FillPairGrid(*strGrdRepoBrokerScale, static_cast<int>(rates.size()), TextId::PageNoTerms,
                 TextId::PageTitleRepoTerm, TextId::PageTitlePercent, [&rates](int i) {
                     // The threshold is stored as a number but is a whole count here, so it is
                     // shown without a fraction. The lambda refers to the model's list and is used
                     // only during this call.
                     return std::pair{IntToStr(static_cast<int>(rates[i]->threshold)), NumberText(rates[i]->rate)};
                 });
}

void TGeneralPage::strGrdRepoBrokerScaleEnter(TObject*)
{
    UpdateGridEditOption(*strGrdRepoBrokerScale);
}

void TGeneralPage::strGrdRepoBrokerScaleKeyDown(TObject*, WORD& key, TShiftState shift)
{
    if (shift != 0)
        return;
    TStringGrid& grid = *strGrdRepoBrokerScale;
    // Empty when no editor is open, so Delete on a merely selected cell counts as a request to
    // remove the row. In an open editor this holds only for an empty cell or "0", the rate a new
    // row starts with; in a cell with "12" Delete edits the text.
    const AnsiString cell = grid.EditorMode() ? Trim(grid.Cells(grid.Col(), grid.Row())) : AnsiString();
    if (key == VK_RETURN && grid.EditorMode())
    {
        // Down one row in the same column; the last row stays.
        key = 0;
        grid.SetEditorMode(false);
        if (grid.Row() + 1 < grid.RowCount())
            grid.FocusCell(grid.Col(), grid.Row() + 1);
        return;
    }
    // Esc is the grid's: the cell gets back what it held when the editor
    // opened.
    if (key == VK_ESCAPE)
        return;
    if (key == VK_INSERT && !grid.EditorMode())
    {
        key = 0;
        bBtnRepoBrokerscaleAddClick(bBtnRepoBrokerscaleAdd);
    }
    else if (key == VK_DELETE && (cell.empty() || cell == "0"))
    {
        key = 0;
        grid.SetEditorMode(false);
        bBtnRepoBrokerscaleDelClick(bBtnRepoBrokerscaleDel);
    }
}

void TGeneralPage::strGrdRepoBrokerScaleKeyPress(TObject*, char& key)
{
    TStringGrid& grid = *strGrdRepoBrokerScale;
    // Only the rate column is filtered while typing. Terms are checked as a column and parsed as
    // whole numbers when the panel is left.
    if (grid.EditorMode() && grid.Col() == kRateCol && key != VK_RETURN && key != VK_ESCAPE && key != VK_TAB)
        key = CheckFloatKey(key, grid.Cells(grid.Col(), grid.Row()));
}

void TGeneralPage::strGrdRepoBrokerScaleSelectCell(TObject*, int, int, bool& canSelect)
{
    TStringGrid& grid = *strGrdRepoBrokerScale;
    if (selecting_ || filling_ || !HasDataRows(grid))
        return;
    // Guards against re-entry as in the default scale's handler, but there is no sorting here:
    // terms are put in order when the panel is left.
    selecting_ = true;
    if (!CheckGridPercentColumn(grid, kRateCol, 1e50, -1e50))
        canSelect = false;
    selecting_ = false;
}

void TGeneralPage::bBtnRepoBrokerscaleAddClick(TObject*)
{
    // The page moves the grid's cell itself here: no row check on the way.
    const TFlagScope selecting(selecting_);
    TStringGrid& grid = *strGrdRepoBrokerScale;
    if (!CheckGridPercentColumn(grid, kRateCol, 1e50, -1e50) || !CheckGridTermColumn(grid, 0))
        return;
    // A grid without rows shows the text that there are no terms in its title row, so the real
    // titles have to be written before the first row is added.
    if (!HasDataRows(grid))
        SetGridTitles(grid, {Text(TextId::PageTitleRepoTerm), Text(TextId::PageTitlePercent)});
    AppendGridRow(grid, "", "0");
    if (grid.CanFocus())
        grid.SetFocus();
    FocusGridCell(grid, 0, grid.RowCount() - 1);
}

void TGeneralPage::bBtnRepoBrokerscaleDelClick(TObject*)
{
    TStringGrid& grid = *strGrdRepoBrokerScale;
    if (!HasDataRows(grid) || grid.Row() < 1)
        return;
    if (ConfirmYesNo(Text(TextId::PageDeleteScaleRow)) != IDYES)
        return;
    DeleteGridRow(grid, grid.Row());
    // Once the last row is gone, the title row says again that there are no terms.
    if (!HasDataRows(grid))
        grid.SetCells(0, 0, Text(TextId::PageNoTerms));
}

void TGeneralPage::pnlRepoBrokerScaleExit(TObject*)
{
    // The page moves the grid's cell itself here: no row check on the way.
    const TFlagScope selecting(selecting_);
    if (model_ == nullptr)
        return;
    TStringGrid& grid = *strGrdRepoBrokerScale;
    if (!CheckGridPercentColumn(grid, kRateCol, 1e50, -1e50) || !CheckGridTermColumn(grid, 0))
    {
        return RefuseGridCell(grid, grid.Col(), grid.Row(), AnsiString());
    }
    TOwnedList<TCommissionScaleRow> rows;
    // An empty grid gives an empty list and not an error. FillGeneral then finds no rates and
    // shows the single-rate style, so leaving the scale without rows switches it off.
    for (int r = 1; HasDataRows(grid) && r < grid.RowCount(); ++r)
    {
        const AnsiString term = Trim(grid.Cells(0, r));
        if (term.empty())
            continue;
        auto row = std::make_unique<TCommissionScaleRow>();
        int days = 0;
        if (!TryStrToInt(term, days) || !ReadNumber(grid.Cells(kRateCol, r), row->rate))
        {
            return RefuseGridCell(grid, 0, r, Text(TextId::PageIncorrectData));
        }
        // Parsed as an int first and then stored in the numeric threshold, so "1.5" is refused
        // while "7" is stored as 7.
        row->threshold = days;
        rows.push_back(std::move(row));
    }
    if (RefusedRepeatedKey(grid, 0))
        return;
    model_->RepoBrokerRates = std::move(rows);
    SortCommissionScale(model_->RepoBrokerRates);
    // Refills with true, so the first tab of the common options becomes active, unlike after the
    // default scale.
    FillGeneral(true);
}

// ------------------------------------------------------------ class frames

void TGeneralPage::frmClassToLimitKindExit(TObject*)
{
    if (model_ == nullptr || frmClassToLimitKind == nullptr)
        return;
    // The check also gets the option tree and the general node. Without a window it gets null for
    // the tree.
    TformDealerEdit* window = TformDealerEdit::Instance();
    LimitKindClassesFrameCheck(*frmClassToLimitKind, model_->ClassToLimitKind,
                               window != nullptr ? window->treeOptions : nullptr, kGeneralNode);
}

void TGeneralPage::FillFuturesCommission()
{
    if (frmFutComisOnBase == nullptr)
        return;
    const auto& list = model_->FuturesComission;
    // Used by the full fill and again after the grid has been stored, when only this grid needs to
    // show the new order.
    FillPairGrid(*frmFutComisOnBase->strGrid, static_cast<int>(list.size()), TextId::PageNoAssets,
                 TextId::PageTitleBaseAsset, TextId::PageTitleAssetCommission,
                 [&list](int i) { return std::pair{list[i]->code, NumberText(list[i]->value)}; });
}

void TGeneralPage::pnlNettingForREPOUsingReportsExit(TObject*)
{
    // TakeClassGrid answers whether the list was taken over; only then is the page shown anew.
    if (model_ == nullptr || frmNettingForREPOUsingReports == nullptr)
        return;
    // A repeated class is shown in its cell and nothing is stored.
    if (TakeClassGrid(*frmNettingForREPOUsingReports->strGrdClasses, model_->NettingForREPOUsingReports,
                      TClassGridRule::C1))
        FillGeneral(false);
}

// The frames of the commission groups edit the model's lists themselves:
// they are bound to them, with the general node as the one a failure
// selects, the board commissions with the groups of instruments Add offers.
void TGeneralPage::FillCommissionFrames()
{
    // The frames receive pointers into the model, so the lists must stay in place while the frames
    // show them. Binding another model calls for a new fill, or the frames would go on editing the
    // old one.
    TOptDealer& d = *model_;
    TTreeNode* node = nullptr;
    if (TformDealerEdit* window = TformDealerEdit::Instance(); window != nullptr && window->treeOptions != nullptr)
        node = window->treeOptions->Items().Item(kGeneralNode);
    if (frmMOEXCommissionClasses1 != nullptr)
        frmMOEXCommissionClasses1->SetDataAndRefill(&d.MOEXCommissionExportClasses, node,
                                                    frmMOEXCommissionClasses1->AllAllowed);
    const std::pair<TFrameClassGroupSideValue*, TOwnedList<TBoardComisEx>*> boards[] = {
        {frmBoardComisTS, &d.BoardCommission},
        {frmBoardComisOrg, &d.OrgCommission},
        {frmBoardComisClearing, &d.ClearingCommission},
    };
    for (const auto& [frame, list] : boards)
    {
        if (frame == nullptr)
            continue;
        // The node is set before the refill, so the frame already has it while it loads its data.
        // It is null when there is no window or tree.
        frame->OptionNode = node;
        frame->SetDataAndRefill(&d.Life, list, &d.GroupsOfInstrumentsAndClasses);
    }
}

void TGeneralPage::frmFutComisOnBaseExit(TObject*)
{
    if (model_ == nullptr || frmFutComisOnBase == nullptr)
        return;
    TStringGrid& grid = *frmFutComisOnBase->strGrid;
    if (!CheckGridPercentColumn(grid, kRateCol, 1e50, -1e50))
    {
        return RefuseGridCell(grid, grid.Col(), grid.Row(), AnsiString());
    }
    TOwnedList<TClassValue> rows;
    for (int r = 1; HasDataRows(grid) && r < grid.RowCount(); ++r)
    {
        const AnsiString code = Trim(grid.Cells(0, r));
        if (code.empty())
            continue;
        auto row = std::make_unique<TClassValue>();
        // Codes are limited to 12 characters after trimming; shorter ones are kept whole. Rows
        // without a code were skipped above.
        row->code = code.substr(0, 12);
        if (!ReadNumber(grid.Cells(kRateCol, r), row->value))
        {
            return RefuseGridCell(grid, kRateCol, r, Text(TextId::PageBadAssetCommission) + grid.Cells(kRateCol, r));
        }
        rows.push_back(std::move(row));
    }
    if (RefusedRepeatedKey(grid, kRateCol))
        return;
    // The list is replaced as a whole once all rows have passed, then sorted by code and shown
    // again in that order.
    model_->FuturesComission = std::move(rows);
    SortByClassCode(model_->FuturesComission);
    FillFuturesCommission();
}

// -------------------------------------------------------------------- fill

void TGeneralPage::FillGeneral(bool reset)
{
    // A fill would overwrite what is typed but not yet stored, so skipRefill_ suppresses it
    // entirely, the tab change included.
    if (model_ == nullptr || skipRefill_)
        return;
    TOptDealer& d = *model_;
    // From here until it is reset, handlers raised by setting controls must not treat the changes
    // as the user's. Otherwise ApplyRule would clear dependent values just because the page is
    // being shown.
    filling_ = true;
    // 1. The switches, then the rules that depend on more than one of them.
    for (const auto& row : Switches())
        SetBoxFromFill(*(this->*row.box), d.*row.field);
    for (TSwitchRule rule :
         {TSwitchRule::CommissionScale, TSwitchRule::CalcUsTrade, TSwitchRule::MinMargin, TSwitchRule::TodayRepo,
          TSwitchRule::ShortRepo, TSwitchRule::NettingForReport, TSwitchRule::ClientWithSlash,
          TSwitchRule::TradeMarginality, TSwitchRule::BaseLimitKind, TSwitchRule::PositionKeeping,
          TSwitchRule::SoftRestrictions, TSwitchRule::TradeCommission, TSwitchRule::CheckUser})
        ApplyRule(rule);
    // A short-sale check in force leaves no common limit: the box is greyed,
    // showing what the file holds (choosing a check clears it).
    cBoxUseOnlyMoneyLimitForOldMargin->SetEnabled(!(d.Restricted || d.Volume));

    // 2. The edits.
    edtClientMarketOrderPrice->SetText(ShownNumber(d.ClientMarketOrderPercent));
    // Only exactly -1 is shown as empty; 0 is a real value and is shown as 0.
    edtMinMagrin->SetText(d.MinMargin == -1 ? AnsiString() : ShownNumber(d.MinMargin));
    edtBrokerRefRestrictedSymbols->SetText(d.BrokerRefRestrictedSymbols);
    // A greyed comment edit was blanked by the REPO rules just above and has to stay blank,
    // although the model may hold a text.
    if (edtRepo2Comment->Enabled())
        edtRepo2Comment->SetText(d.Repo2Comment);
    edtLimitKinds->SetText(FormatLimitKindList(d.LimitKinds));
    // Without a count the stored interval is not shown either: count -1 with interval 1 leaves
    // both edits empty, which gBoxFloodControlOnDuplicateTransactionsExit accepts.
    const bool duplicates = d.FloodControlOnDuplicateTransactions >= 1;
    edtFloodControlOnDuplicateTransactionsQty->SetText(duplicates ? IntToStr(d.FloodControlOnDuplicateTransactions)
                                                                  : AnsiString());
    edtFloodControlOnDuplicateTransactionsInterval->SetText(
        duplicates ? IntToStr(d.FloodControlOnDuplicateTransactionsInterval) : AnsiString());
    if (d.DetailedDebugLog == 1)
    {
        rbDetailedDebugLog1->SetChecked(true);
        edtDetailedDebugLog->SetEnabled(false);
    }
    else
    {
        rbDetailedDebugLog2->SetChecked(true);
        edtDetailedDebugLog->SetValue(d.DetailedDebugLogSize);
        edtDetailedDebugLog->SetEnabled(true);
    }
    if (frmGlobalFloodControlOrders != nullptr)
        frmGlobalFloodControlOrders->SetData(TFloodControl{d.FloodControl, d.FloodControlEnabled});

    // 3. The class grids and the commission groups.
    if (frmClassToLimitKind != nullptr)
        FillLimitKindGrid(d.ClassToLimitKind, *frmClassToLimitKind->strGrid, Text(TextId::PageTitleClasses));
    if (frmNettingForREPOUsingReports != nullptr)
    {
        TStringGrid& netting = *frmNettingForREPOUsingReports->strGrdClasses;
        netting.SetHint(Text(TextId::PageTitleClasses));
        FillHostClassGrid(netting, &d.NettingForREPOUsingReports, Text(TextId::PageTitleClasses));
    }
    if (frmClassesWithACICommission != nullptr)
        frmClassesWithACICommission->FillClassTable(&d.IncludeAccruedInt, false);
    FillCommissionFrames();
    edtComisTS->SetText(ShownNumber(d.TS));
    edtComisOrg->SetText(ShownNumber(d.Org));
    edtComisClearing->SetText(ShownNumber(d.Clearing));
    edtBrokerComisVAT->SetText(ShownNumber(d.VAT));
    edtComisBroker->SetText(ShownNumber(d.Broker));
    FillCommissionScaleGrid(d.CommissionScale, *strGrdComisScale);
    FocusFirstCell(*strGrdComisScale);
    // The page's own box is filled even when a linked one is used for the settings below, so both
    // hold the model's value.
    scaleFromPriceStandIn_->SetChecked(d.CommissionScaleSettings.CommissionScaleFromPrice);
    TCheckBox& fromPrice = links_.scaleFromPrice != nullptr ? *links_.scaleFromPrice : *scaleFromPriceStandIn_;
    ShowCommissionScaleSettings(&d.CommissionScaleSettings, *edtComisScaleMinComis, *edtComisScaleMaxComis, nullptr,
                                fromPrice, *edtComisScaleTradeComis, *edtComisScaleMinVolume);
    FillFuturesCommission();
    FillRepoScale();
    // The style is not a field of its own: it follows from whether there are rates. No rates gives
    // index 0, one or more gives index 1.
    rGrpRepoComisStyle->SetItemIndex(d.RepoBrokerRates.empty() ? 0 : 1);
    // Called directly because setting an index that is already current need not raise a click. It
    // enables the right controls and is the only place in the fill that sets the single-rate edit.
    // filling_ is still true, so the rates are not cleared.
    rGrpRepoComisStyleClick(rGrpRepoComisStyle);
    filling_ = false;

    // 4. The first part of the general options.
    if (reset)
        pgCommonOptions->SetActivePage(tsPart1);
}

// The loader passed to MountPage is a full fill with reset, so the page opens on the first tab of
// the common options.
TGeneralPage* MountGeneralPage(TWinControl* sheet, TOptDealer& model, const TGeneralPageLinks& links)
{
    return MountPage<TGeneralPage>(sheet, [](TGeneralPage& page) { page.FillGeneral(true); }, model, links);
}

} // namespace scrivel
