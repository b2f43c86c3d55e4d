/*
 * Runs one page in two modes, hard (0) and soft (1), asking a callback for the mode each time it
 * is needed. The constructor places the frames, finds them by name and attaches handlers and
 * guards. Bind must come before the fill, which hands each frame its part of the model, picks the
 * turnover and settlement-currency sections by mode and hides what belongs to hard mode. Key
 * handlers filter typing, and exit handlers store the page's own edits or refuse them with a
 * message.
 */
#include "pages/limits/OrdersVolumePage.h"

#include <memory>

#include "dialogs/Dialogs.h"
#include "frames/classes/ClassInstrumentFrames.h"
#include "frames/Instances.h"
#include "frames/InstrumentValueFrames.h"
#include "frames/restrictions/RestrictionFrames.h"
#include "frames/lists/TableWith3Cols.h"
#include "grids/GridUtils.h"
#include "grids/ListHelpers.h"
#include "frames/PanelChecks.h"
#include "pages/PageGrids.h"
#include "text/DealerEditorDefs.h"
#include "model/RecordList.h"
#include "model/SectionIo.h"
#include "model/SectionRules.h"
#include "text/TextUtils.h"
#include "pages/PageFrames.h"
#include "pages/PageMount.h"
#include "pages/SecuritiesFamily.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"
#include "host/HostServices.h"
#include "grids/GridEditing.h"

#define PAGE_CLASS TOrdersVolumePage
#define PAGE_ROWS "pages/limits/OrdersVolumePage.def"
#define PAGE_HANDLERS "pages/limits/OrdersVolumePageHandlers.def"
#define PAGE_FRAMES "pages/limits/OrdersVolumePageFrames.def"
#include "pages/PageParts.h"

using namespace vcl;

namespace scrivel
{

namespace
{

// A frame the loader binds: its node kept; false (the flag cleared) when
// the frame's own failed check asked that its grid stay as the user left
// it while the window shows the page again.
bool TakeBinding(TGridFrame& frame, TTreeNode* node)
{
    // The node is set even when the refill is skipped, so the frame still follows the current
    // mode.
    frame.OptionNode = node;
    if (frame.SkipRefill)
    {
        // The request holds for one fill only; clearing it lets the next one load the model again.
        frame.SkipRefill = false;
        return false;
    }
    return true;
}

AnsiString ValueText(double value)
{
    return FloatToStr(value);
}

} // namespace

TOrdersVolumePage::TOrdersVolumePage(TComponent* owner) : TNodePage(owner)
{
    // The frame classes are known before the first page makes its frames.
    RegisterFrameClasses();
    LoadParts();
    // The callback collects the frames by name as they are placed. The FrameNamed lookups below
    // read that map, so they must come after this call.
    PlacePageFrames(*this, kPageFramePlaces,
                    [this](const AnsiString& name, TGridFrame* frame) { frames_[name] = frame; });
    // A frame that is absent or of another class gives null here, and likewise for the lookups
    // below, which is why later code tests these pointers before use.
    frmOrderMaxValue = dynamic_cast<TfrmOrderMaxValue*>(FrameNamed("frmOrderMaxValue"));
    frmRestOrdVolumeByAvgTurnover =
        dynamic_cast<TfrmTableClassTwoValuesAndClass*>(FrameNamed("frmRestOrdVolumeByAvgTurnover"));
    frmGlobalRestrictMaximumOrderValueForSettlementCurrency =
        dynamic_cast<TfrmRestrictMaximumOrderValueForSettlementCurrency*>(
            FrameNamed("frmGlobalRestrictMaximumOrderValueForSettlementCurrency"));
    frmMaxPositionLimit = dynamic_cast<TfrmMaxPositionLimit*>(FrameNamed("frmMaxPositionLimit"));
    frmCounterpartyLimits = dynamic_cast<TfrmTableWith3Cols*>(FrameNamed("frmCounterpartyLimits"));
    frmNonCompBidShareRestriction = dynamic_cast<TfrmTableWith3Cols*>(FrameNamed("frmNonCompBidShareRestriction"));

    if (auto* f = frmGlobalRestrictMaximumOrderValueForSettlementCurrency)
    {
        // The frame stands beside the class limits: its four columns share
        // the width left there.
        TStringGrid& grid = *f->strGrdRestrictions;
        grid.SetWidth(f->Width());
        // The division is whole: a width of 430 gives (430 - 24) / 4 = 101 for each column, and
        // the remainder of 2 stays unused.
        grid.SetDefaultColWidth((f->Width() - 24) / grid.ColCount());
        f->lblRestrictMaximumOrderValueForSettlementCurrency->SetWidth(f->Width());
    }
    if (frmMaxPositionLimit != nullptr)
        frmMaxPositionLimit->OnExit = TNotifyEvent(this, &TOrdersVolumePage::frmMaxPositionLimitExit);
    if (auto* f = frmNonCompBidShareRestriction)
    {
        // The class is chosen through Add, never typed; rows may be left
        // freely (the check runs before each Add and when the frame is left).
        f->bBtnAdd->OnClick = TNotifyEvent(this, &TOrdersVolumePage::frmNonCompBidShareRestrictionbBtnAddClick);
        f->sGrid->OnKeyPress = TKeyPressEvent(this, &TOrdersVolumePage::frmNonCompBidShareRestrictionsGridKeyPress);
        f->sGrid->OnSelectCell = nullptr;
    }

    // No ";" reaches the file from any control of the page.
    for (TWinControl* control :
         {static_cast<TWinControl*>(edtOrderMaxValue), static_cast<TWinControl*>(edtOrderMaxValueCurr),
          static_cast<TWinControl*>(edtRestOrdVolumeByAvgTurnoverBasePeriod),
          static_cast<TWinControl*>(memNonCompBidShareRestriction)})
        guards_.Guard(*control);
    for (const auto& [name, frame] : frames_)
    {
        // Not every frame has a grid, and frames of the class-and-instrument kind carry a memo
        // that needs its own guard.
        if (frame->Grid() != nullptr)
            guards_.Guard(*frame->Grid());
        if (auto* f = dynamic_cast<TClassInstrumentFrame*>(frame))
            guards_.Guard(*f->memSecurs);
    }

    // Both positions are read once, before any fill. The fill moves the turnover panel in soft
    // mode, so reading them later could take the moved place for the original one.
    orderMaxValueLeft_ = pnlOrderMaxValue->Left();
    restOrdVolumeLeft_ = pnlRestOrdVolumeByAvgTurnover->Left();
    pcVolumeRestrictions->SetActivePage(tsVolumeRestrictions);
}

TOrdersVolumePage::~TOrdersVolumePage() = default;

// Gives null for an unknown name and, unlike operator[], adds no entry to the map.
TGridFrame* TOrdersVolumePage::FrameNamed(const std::string& name) const
{
    const auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

// The callback is kept rather than its answer, so a later change of mode is seen without binding
// again.
void TOrdersVolumePage::Bind(TOptDealer& model, std::function<int()> softMode)
{
    model_ = &model;
    softMode_ = std::move(softMode);
}

// Only an answer of 1 means soft. A missing callback, or an answer such as 2, counts as hard, so
// the result is 0 or 1 and can select a section of the model.
int TOrdersVolumePage::SoftMode() const
{
    return softMode_ && softMode_() == 1 ? 1 : 0;
}

TTreeNode* TOrdersVolumePage::ModeNode() const
{
    return WindowNode(SoftMode() == 1 ? kSoftNode : kNode);
}

// Selects the tree node of the current mode, so a refused entry in soft mode leads back to the
// soft node and not to the hard one.
void TOrdersVolumePage::SelectModeNode()
{
    SelectNodeKeepingEdits(SoftMode() == 1 ? kSoftNode : kNode);
}

// ------------------------------------------------------------------ fill

void TOrdersVolumePage::FillOrdersVolumePage()
{
    if (model_ == nullptr || skipRefill_)
        return;
    TOptDealer& d = *model_;
    const int mode = SoftMode();
    const bool hard = mode == 0;
    TTreeNode* node = ModeNode();

    // 1. The firm-wide maximum order value, shown whenever set (0 too).
    const bool set = d.OrderMaxValueSet();
    // An unset value is shown as a blank edit, which agrees with the exit handler, where blank
    // means no limit.
    edtOrderMaxValue->SetText(set ? ValueText(d.OrderMaxValue) : AnsiString());
    edtOrderMaxValueCurr->SetText(set ? AnsiString(d.OrderMaxValueCurrency) : AnsiString());
    // The edits are filled in both modes but seen in hard mode only.
    for (TControl* control : {static_cast<TControl*>(Label145), static_cast<TControl*>(edtOrderMaxValue),
                              static_cast<TControl*>(Label315), static_cast<TControl*>(edtOrderMaxValueCurr)})
        control->SetVisible(hard);

    // 2. The order value limits by class, with their periods.
    if (frmOrderMaxValue != nullptr && TakeBinding(*frmOrderMaxValue, node))
    {
        // The section is handed over before the refill so that the rows come from this model, and
        // the current cell is selected again once they are there.
        frmOrderMaxValue->SetData(&d.Life, &d.OrderMaxValueSection, true);
        frmOrderMaxValue->Refill();
        ReselectCurrentCell(*frmOrderMaxValue->strGrdClasses);
    }
    pnlOrderMaxValue->SetVisible(hard);

    // 3. The turnover restriction of the mode and its base period.
    const int basePeriod = d.GetBasePeriod(mode, 0);
    // A period of 30 shows as "30", while 0 and negative ones show as blank; the exit handler
    // turns blank back into 0.
    edtRestOrdVolumeByAvgTurnoverBasePeriod->SetText(basePeriod >= 1 ? IntToStr(basePeriod) : AnsiString());
    if (frmRestOrdVolumeByAvgTurnover != nullptr && TakeBinding(*frmRestOrdVolumeByAvgTurnover, node))
    {
        // The same frame serves both modes: the mode picks which turnover section it works on.
        frmRestOrdVolumeByAvgTurnover->SetData(&d.Life, d.RestOrdVolumeByAvgTurnover.Ref(mode, nullptr));
        frmRestOrdVolumeByAvgTurnover->Refill();
        ReselectCurrentCell(*frmRestOrdVolumeByAvgTurnover->strClasses);
    }

    // 4. The position limits.
    if (frmMaxPositionLimit != nullptr)
    {
        if (TakeBinding(*frmMaxPositionLimit, node))
        {
            frmMaxPositionLimit->Fill(&d.MaxPositionLimit);
            ReselectCurrentCell(*frmMaxPositionLimit->strGrid);
        }
        // Visibility is set outside the binding test, so it follows the mode even when the frame
        // kept its rows.
        frmMaxPositionLimit->SetVisible(hard);
    }

    // 5. The counterparty limits and the non-competitive bid share.
    if (frmCounterpartyLimits != nullptr && TakeBinding(*frmCounterpartyLimits, node))
        frmCounterpartyLimits->SetDataAndRefill(
            &d.Life, &d.CounterpartyLimits,
            {Text(TextId::TitleFirmCode), Text(TextId::VolumeCounterpartyTitleLimit), Text(TextId::TitleCurrency)},
            CheckCounterpartyLimitsGrid);
    if (frmNonCompBidShareRestriction != nullptr && TakeBinding(*frmNonCompBidShareRestriction, node))
        frmNonCompBidShareRestriction->SetDataAndRefill(
            &d.Life, &d.NonCompBidShareRestriction,
            {Text(TextId::TitleClass), Text(TextId::FramesTitleInstruments), Text(TextId::GridsTitleLimitPercent)},
            CheckClassInstrumentShareGrid);
    memNonCompBidShareRestriction->SetText(d.NonCompBidShareRestrictionText);

    // 6. The second sheet holds hard settings only.
    ShowTabSheet(*tsOtherRestrictions, hard);

    // 7. The maximum order value by settlement currency of the mode.
    if (auto* f = frmGlobalRestrictMaximumOrderValueForSettlementCurrency)
    {
        // This frame takes its node together with its data, so TakeBinding is not used. The skip
        // request is again cleared after one fill.
        if (f->SkipRefill)
            f->SkipRefill = false;
        else
            f->SetDataAndRefill(&d.Life, d.RestrictMaxValueForSettlementCurrency.Ref(mode, nullptr), node);
    }

    // 8. The soft mode moves the turnover restriction to the left edge.
    if (hard)
    {
        // An earlier soft fill may have moved the panel, so hard mode puts it back explicitly.
        pnlRestOrdVolumeByAvgTurnover->SetLeft(restOrdVolumeLeft_);
        pcVolumeRestrictions->SetActivePage(tsVolumeRestrictions);
    }
    else
    {
        // The order value panel is hidden in soft mode, which frees its place. If that panel stood
        // at 8, the turnover panel goes to 4.
        pnlRestOrdVolumeByAvgTurnover->SetLeft(orderMaxValueLeft_ - 4);
        pcVolumeRestrictions->SetActivePage(tsVolumeRestrictions);
    }
}

// ---------------------------------------------- firm-wide maximum value

void TOrdersVolumePage::edtOrderMaxValueKeyPress(TObject*, char& key)
{
    // The filter also gets the text already in the edit, as whether a key fits a number can depend
    // on what stands there.
    TakeFilteredKey(key, CheckFloatKey(key, edtOrderMaxValue->Text()));
}

void TOrdersVolumePage::edtOrderMaxValueExit(TObject*)
{
    if (model_ == nullptr)
        return;
    // A blank edit sets no limit (-1).
    double value = -1.0;
    // When the text does not read as a number, the model keeps its former value.
    if (!EditNumber(*edtOrderMaxValue, -1.0, value))
        RefuseAt(*edtOrderMaxValue, Text(TextId::VolumeBadOrderMaxValue));
    else
        model_->OrderMaxValue = value;
}

void TOrdersVolumePage::edtOrderMaxValueCurrKeyPress(TObject*, char& key)
{
    TakeFilteredKey(key, FilterCode12Key(key, edtOrderMaxValueCurr->Text()));
}

void TOrdersVolumePage::edtOrderMaxValueCurrExit(TObject*)
{
    if (model_ == nullptr)
        return;
    // Trimming comes before the cut, so leading spaces do not use up any of the 12 characters.
    model_->OrderMaxValueCurrency = Trim(edtOrderMaxValueCurr->Text()).substr(0, 12);
}

// ------------------------------------------------------------ base period

void TOrdersVolumePage::edtRestOrdVolumeByAvgTurnoverBasePeriodKeyPress(TObject*, char& key)
{
    TEdit& edit = *edtRestOrdVolumeByAvgTurnoverBasePeriod;
    // A whole number of days: no separator either.
    if (key == ',' || key == '.')
    {
        TakeFilteredKey(key, '\0');
        return;
    }
    // The caret and selection go along with the text, because a typed key replaces the selected
    // part.
    TakeFilteredKey(key, FilterEditNumberKey(key, edit.Text(), edit.SelStart(), edit.SelLength(), 0, false, false));
}

void TOrdersVolumePage::edtRestOrdVolumeByAvgTurnoverBasePeriodExit(TObject*)
{
    if (model_ == nullptr)
        return;
    TEdit& edit = *edtRestOrdVolumeByAvgTurnoverBasePeriod;
    const int mode = SoftMode();
    const AnsiString text = Trim(edit.Text());
    // Clearing the edit is a valid entry that removes the period, so it must be handled before the
    // conversion, which would refuse empty text.
    if (text.empty())
    {
        model_->SetBasePeriod(mode, 0);
        return;
    }
    int value = 0;
    // Text such as "12a" is refused, and the period stored before stays.
    if (!TryStrToInt(text, value))
    {
        RefuseAt(edit, Text(TextId::VolumeBadBasePeriod));
        return;
    }
    // A period below 1 means none: it is stored, and the user told.
    model_->SetBasePeriod(mode, value);
    // The refusal comes after the store, so an entry of 0 is already in the model when the message
    // appears, and the next fill shows the edit blank.
    if (value < 1)
    {
        RefuseAt(edit, Text(TextId::VolumeBasePeriodNotPositive));
    }
}

// --------------------------------------------------------- position limits

void TOrdersVolumePage::frmMaxPositionLimitExit(TObject*)
{
    if (model_ == nullptr || frmMaxPositionLimit == nullptr)
        return;
    // The mode is asked when the callback runs, so it selects the node that is current at that
    // moment.
    TakeMaxPositionLimits(*frmMaxPositionLimit, model_->MaxPositionLimit, [this] { SelectModeNode(); });
}

// ------------------------------------------------- non-competitive bids

void TOrdersVolumePage::frmNonCompBidShareRestrictionbBtnAddClick(TObject*)
{
    if (frmNonCompBidShareRestriction == nullptr || model_ == nullptr)
        return;
    // The rows are checked before the class dialog opens, so the user is not asked for a class
    // that could not be added yet.
    if (!CheckClassInstrumentShareGrid(*frmNonCompBidShareRestriction->sGrid))
        return;
    const AnsiString code = Trim(SelectClassCode());
    // No class chosen means no row.
    if (code.empty())
        return;
    // Only the class is filled in; instruments and limit start blank for the user to type.
    frmNonCompBidShareRestriction->AddItem({code, "", ""});
}

void TOrdersVolumePage::frmNonCompBidShareRestrictionsGridKeyPress(TObject*, char& key)
{
    if (frmNonCompBidShareRestriction == nullptr)
        return;
    TStringGrid& grid = *frmNonCompBidShareRestriction->sGrid;
    // The column rules apply to typing in a cell; with the editor closed the key passes unchanged.
    if (!grid.EditorMode())
        return;
    switch (grid.Col())
    {
    // The key is dropped and the editor closed, so the class in this column cannot be typed over.
    case 0:
        key = 0;
        grid.SetEditorMode(false);
        return;
    // Control characters such as Backspace (8) skip the filter. The cast matters where char is
    // signed: a letter with code 0xC0 would be -64, fall below the space and pass unfiltered.
    case 1:
        // A list of instruments: the codes' characters and the comma.
        if (static_cast<unsigned char>(key) >= ' ')
            TakeFilteredKey(key, FilterInstrumentKey(key, false, false, false));
        return;
    case 2:
        // The number check is made against the text of the cell being edited.
        TakeFilteredKey(key, CheckFloatKey(key, grid.Cells(grid.Col(), grid.Row())));
        return;
    default:
        return;
    }
}

void TOrdersVolumePage::memNonCompBidShareRestrictionExit(TObject*)
{
    // Semicolons become commas before the list is normalized, so "A;B" is read as two entries. The
    // memo keeps the typed form until the next fill.
    if (model_ != nullptr)
        model_->NonCompBidShareRestrictionText =
            NormalizeSortedList(SemicolonsAsCommas(memNonCompBidShareRestriction->Text()), true);
}

// The callback follows the model in the call to MountPage, the same order in which Bind takes the
// two.
TOrdersVolumePage* MountOrdersVolumePage(TWinControl* sheet, TOptDealer& model, std::function<int()> softMode)
{
    return MountPage<TOrdersVolumePage>(sheet, &TOrdersVolumePage::FillOrdersVolumePage, model, std::move(softMode));
}

} // namespace scrivel
