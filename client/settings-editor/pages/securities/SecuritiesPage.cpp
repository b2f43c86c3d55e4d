/*
 * Shows the instrument-related lists of the settings model in grids and frames, and writes them
 * back when a panel or frame is left. Bind gives the page its model and FillSecuritiesPage draws
 * everything from it. Key handlers and the add and delete buttons change grid cells only, while
 * the exit handlers check the rows, build a new list and replace the model's list once the checks
 * have passed. A refusal goes through Failed or RefuseSheetGrid, which bring the page back and put
 * the focus on the grid. The flag sorting_ keeps the cell-selection handlers from re-entering
 * themselves.
 */
#include "pages/securities/SecuritiesPage.h"

#include "pages/CorrelationGrid.h"
#include "pages/PageKeys.h"
#include "pages/PageGrids.h"
#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "dialogs/Dialogs.h"
#include "frames/classes/ClassInstrumentFrames.h"
#include "frames/classes/ClassesWithSecuritiesFrames.h"
#include "frames/EnumeratedColumnFrames.h"
#include "frames/lists/GroupsOfInstriments.h"
#include "frames/InstrumentValueFrames.h"
#include "frames/Instances.h"
#include "frames/lists/KeyToListFrames.h"
#include "frames/lists/LimitKindFrames.h"
#include "frames/lists/SetsOfInstruments.h"
#include "grids/GridUtils.h"
#include "grids/ListHelpers.h"
#include "model/SectionIo.h"
#include "model/SectionRules.h"
#include "text/SectionText.h"
#include "text/TextUtils.h"
#include "pages/PageFrames.h"
#include "pages/PageMount.h"
#include "pages/VolumePageKeys.h"
#include "grids/EditorWindow.h"
#include "host/HostServices.h"
#include "frames/FrameChecks.h"
#include "grids/GridEditing.h"
#include "frames/RowAdders.h"
#include "pages/Services.h"

// These four names have to be defined above the include of PageParts.h, since a header sees only
// the macros defined before it.
#define PAGE_CLASS TSecuritiesPage
#define PAGE_ROWS "pages/securities/SecuritiesPage.def"
#define PAGE_HANDLERS "pages/securities/SecuritiesPageHandlers.def"
#define PAGE_FRAMES_BY_NAME "pages/securities/SecuritiesPageFrames.def"
#include "pages/PageParts.h"

using namespace vcl;

namespace scrivel
{

namespace
{

// What a minimum quantity holds: its class with its instruments.
AnsiString HeldQuantity(const TMinOrderQuantityInSetTime& item)
{
    // The order class, then instrument is part of the comparison: QuantityClassCheck builds its
    // HeldRow from the grid cells in the same order, and the two must stay alike for a row to
    // match its record.
    return HeldRow({AnsiString(item.classCode), item.security});
}

} // namespace

// The two-column grids of interchangeable instruments and currencies: one
// shape, each with its own texts and rules.
struct TSecuritiesPage::KeyValueGrid
{
    // Pointers to members rather than to controls, so that one static table serves whichever page
    // instance applies them with this->*.
    TStringGrid* TSecuritiesPage::*grid;
    TPanel* TSecuritiesPage::*panel;
    TBitBtn* TSecuritiesPage::*add;
    TBitBtn* TSecuritiesPage::*del;
    // Likewise a pointer to a member of the model, applied to model_ at the time of use, so the
    // table stays right after another Bind.
    TOwnedList<TBoardTag> TOptDealer::*list;
    TextId keyTitle;
    TextId valueTitle;
    TextId prompt;
    TextId question;
    // Chooses between the two rule sets: the input dialog, the key filter, the way the value is
    // normalised and the sheet shown on a refusal.
    bool currency;
};

namespace
{

// The initialisers are positional, so each row must follow the field order of KeyValueGrid. Two
// neighbouring texts or two buttons swapped by mistake would still compile.
const TSecuritiesPage::KeyValueGrid* KeyValueGrids()
{
    using P = TSecuritiesPage;
    static const P::KeyValueGrid grids[] = {
        {&P::strGrdReplaceableInstruments, &P::pnlReplaceableInstruments, &P::bBtnReplaceableInstrumentsAdd,
         &P::bBtnReplaceableInstrumentsDel, &TOptDealer::ReplaceableInstruments, TextId::SecTitleMain,
         TextId::SecTitleAnalog, TextId::FramesNewSecurityPrompt, TextId::FramesDeleteInstrument, false},
        {&P::strGrdSubstitutableCurrencies, &P::pnlSubstitutableCurrencies, &P::bBtnSubstitutableCurrenciesAdd,
         &P::bBtnSubstitutableCurrenciesDel, &TOptDealer::SubstitutableCurrencies, TextId::SecTitleMainCurrency,
         TextId::SecTitleReplaceable, TextId::FramesNewCurrencyPrompt, TextId::SecDeleteCurrency, true},
    };
    return grids;
}

// Must equal the number of rows in the table above. FillSecuritiesPage and KeyValueOf both loop up
// to it, so a row added without raising it would be neither filled nor found by its controls.
constexpr int kKeyValueGrids = 2;

} // namespace

// Prepares the parts and connects the exits of three frames by hand. A frame may be absent, so
// each is tested for null here, as it is later wherever it is used. No model is known yet, and
// nothing is filled.
TSecuritiesPage::TSecuritiesPage(TComponent* owner) : TNodePage(owner)
{
    // The frame classes must be known before their instances are made.
    RegisterFrameClasses();
    // The frame pointers tested below are expected to be set by this call, so the exits can be
    // connected only after it.
    LoadParts();
    if (frmSecurityToLimitKind != nullptr)
        frmSecurityToLimitKind->OnExit = TNotifyEvent(this, &TSecuritiesPage::frmSecurityToLimitKindExit);
    if (frmMarketToLimitOrderPricePercent != nullptr)
        frmMarketToLimitOrderPricePercent->OnExit =
            TNotifyEvent(this, &TSecuritiesPage::frmMarketToLimitOrderPricePercentExit);
    if (frmTranoutTag != nullptr)
        frmTranoutTag->OnExit = TNotifyEvent(this, &TSecuritiesPage::frmTranoutTagExit);
    // The binding object exists only together with its frame. Later code therefore tests
    // withoutCurrencyRisk_ itself and not the frame.
    if (frmInstrumentsWithoutCurrencyRisk != nullptr)
        withoutCurrencyRisk_ = std::make_unique<TSecuritiesFamilyBinding>(*frmInstrumentsWithoutCurrencyRisk,
                                                                          TextId::FramesDeleteClass, -1);
    pcSecursCommon->SetActivePage(tsMinOrderQuantityInSetTime);
}

TSecuritiesPage::~TSecuritiesPage() = default;

// Answers false when the frame is absent, as nothing could have been edited then.
bool TSecuritiesPage::InstrumentsWithoutCurrencyRiskChanged() const
{
    return withoutCurrencyRisk_ != nullptr && withoutCurrencyRisk_->Changed();
}

// Keeps the address, not a copy, so the model has to outlive the page or be replaced by another
// Bind. Nothing is redrawn here: the controls show the new model only after FillSecuritiesPage.
void TSecuritiesPage::Bind(TOptDealer& model)
{
    model_ = &model;
    if (withoutCurrencyRisk_ != nullptr)
        withoutCurrencyRisk_->Bind(model.InstrumentsWithoutCurrencyRisk);
}

// Redraws every part from the model, so cells typed but not yet stored are lost. The exit handlers
// call it only after their own list is in the model.
void TSecuritiesPage::FillSecuritiesPage()
{
    // A refusal selects the page's node again: what is being corrected
    // stays as typed.
    if (model_ == nullptr || skipRefill_)
        return;
    // 1. Correlations.
    SetControlEnabled(*pnlAddCorrelation, model_->UseCorrelation, true);
    if (frmAddCorrelation != nullptr)
        FillOpenCloseGrid(model_->AddCorrelation, *frmAddCorrelation->strGrdAddCorrelation);
    // 2. Instruments bound to limit kinds.
    if (frmSecurityToLimitKind != nullptr)
        FillLimitKindGrid(model_->SecurityToLimitKind, *frmSecurityToLimitKind->strGrid,
                          Text(TextId::TitleInstruments));
    // 3. Minimum quantities.
    FillMinOrderQuantityGrid(*strGrdMinOrderQuantityInSetTime, &model_->MinOrderQuantityInSetTime);
    // Notes for each record, under its address, the class and instrument it came with.
    // QuantityClassCheck uses this to accept a row whose class is no longer known, as long as the
    // row still shows that pair.
    heldQuantities_.HoldFrom(&model_->MinOrderQuantityInSetTime,
                             [this](THeldValues& held)
                             {
                                 for (const auto& item : model_->MinOrderQuantityInSetTime)
                                     held.HoldOf(item.get(), HeldQuantity(*item));
                             });
    strGrdMinOrderQuantityInSetTime->SetLeftCol(0);
    // 4. Restricted share in collateral.
    FillStringsGrid(*strGrdRestrictSecuritiesPropotionInCollateral, &model_->RestrictSecuritiesPropotionInCollateral,
                    Text(TextId::TitleInstruments));
    // 5. Interchangeable instruments and currencies.
    for (int i = 0; i < kKeyValueGrids; ++i)
    {
        // Both grids are filled by the same call. Note that the value title goes in before the key
        // title.
        const KeyValueGrid& g = KeyValueGrids()[i];
        FillTwoColumnGrid(*(this->*g.grid), &(model_->*g.list), false, Text(g.valueTitle), Text(g.keyTitle));
    }
    // 6. Flood control by instrument.
    if (frmFloodControlByInstrument != nullptr)
    {
        frmFloodControlByInstrument->SetData(&model_->Life, &model_->FloodControlByInstrument, true);
        frmFloodControlByInstrument->Refill();
        ReselectCurrentCell(*frmFloodControlByInstrument->strGrdClasses);
    }
    // 7. Market-to-limit shifts and non-trading order tags.
    if (frmMarketToLimitOrderPricePercent != nullptr)
        frmMarketToLimitOrderPricePercent->Fill(&model_->MarketToLimitOrderPricePercent);
    if (frmTranoutTag != nullptr)
        frmTranoutTag->Fill(&model_->TranoutTag);
    // 8. Sets of instruments.
    if (frmGlobalSetsOfInstruments != nullptr)
        frmGlobalSetsOfInstruments->SetDataAndRefill(&model_->Life, &model_->SetOfInstruments, false,
                                                     WindowNode(TSecuritiesPage::kNode));
    cbUseSetsForNonTemplateClients->SetChecked(model_->UseSetsForNonTemplateClients);
    // 9. Instruments without currency risk.
    if (withoutCurrencyRisk_ != nullptr)
        withoutCurrencyRisk_->Fill();
    // 10. Acquisition price currency and groups of instruments.
    if (frmGlobalPositionPriceCurrency != nullptr)
        frmGlobalPositionPriceCurrency->SetDataAndRefill(&model_->PositionPriceCurrency, WindowNode(TSecuritiesPage::kNode));
    if (frmGroupsOfInstrimentsGlobal != nullptr)
    {
        // The callback gets its own copy of the model pointer and does not capture the page. After
        // another Bind it goes on using the old model until the next fill hands over a new
        // callback.
        TOptDealer* model = model_;
        frmGroupsOfInstrimentsGlobal->SetDataAndRefill(
            Text(TextId::GridsChoiceGroup), &model_->Life, &model_->GroupsOfInstrumentsAndClasses, false,
            [model](const AnsiString& group, const std::optional<AnsiString>& newName, AnsiString& message)
            { return PropagateGroupChange(model, group, newName, message); });
    }
    cBoxFillPosPriceCurrForSecExclBonds->SetChecked(model_->FillPosPriceCurrForSecExclBonds);
    cBoxFillPosPriceCurrForBonds->SetChecked(model_->FillPosPriceCurrForBonds);
}

// Brings the person back to a faulty cell. The node and the tab come first, because a grid on a
// hidden sheet cannot take the focus. With a null sheet the active tab stays as it is.
void TSecuritiesPage::Failed(TStringGrid& grid, int col, int row, TTabSheet* sheet)
{
    // Selecting the node can ask for a refill. The skipRefill_ test in FillSecuritiesPage is what
    // keeps the typed cells alive through it.
    SelectOwnNode();
    if (sheet != nullptr)
        pcSecursCommon->SetActivePage(sheet);
    FocusGridCell(grid, col, row);
}

// -------------------------------------------------------- correlations

void TSecuritiesPage::ReportRepeatedInstrument(const AnsiString& code, int row)
{
    // The message is shown even without the correlation frame; only the return to the cell needs
    // the grid.
    ShowMessage(Text(TextId::SecRepeatedInstrumentStart) + code + Text(TextId::SecRepeatedInstrumentEnd));
    if (frmAddCorrelation != nullptr)
        Failed(*frmAddCorrelation->strGrdAddCorrelation, 0, row, nullptr);
}

void TSecuritiesPage::pnlAddCorrelationExit(TObject*)
{
    // Stores the correlations in stages: percents, repeated codes, reading the rows, then repeated
    // values of the first column. The first stage that fails ends the store with the model
    // untouched.
    if (model_ == nullptr || frmAddCorrelation == nullptr)
        return;
    TStringGrid& grid = *frmAddCorrelation->strGrdAddCorrelation;
    grid.SetEditorMode(false);
    // No message follows here, unlike at the later stages: the check is given the way back to the
    // page's node as a callback and deals with its own refusal.
    if (!CorrelationPercentsGood(grid, [this] { SelectOwnNode(); }))
        return;
    AnsiString code;
    int row = 0;
    if (RepeatedCorrelationCode(grid, code, row))
        return ReportRepeatedInstrument(code, row);
    // A separate list, so a fault in a late row cannot leave the model with half of the rows.
    TOwnedList<TCorrelationItem> taken;
    if (!ReadCorrelationRows(grid, taken, row))
    {
        ShowMessage(Text(TextId::PageIncorrectData));
        Failed(grid, 0, row, nullptr);
        return;
    }
    // Row 0 is the title row and data starts at row 1, so only a result above 0 names a repeated
    // row.
    const int repeated = FindDuplicateInGridColumn(grid, 0);
    if (repeated > 0)
    {
        ShowMessage(Text(TextId::DuplicateValue) + Trim(grid.Cells(0, repeated)));
        Failed(grid, 0, repeated, nullptr);
        return;
    }
    // The last point at which anything could refuse has passed. The refill below then shows the
    // rows as they were stored.
    model_->AddCorrelation = std::move(taken);
    frmAddCorrelation->cBoxAddCorrEdit->SetVisible(false);
    FillSecuritiesPage();
}

// ------------------------------------------------------ grids in common

void TSecuritiesPage::GridEnter(TObject* sender)
{
    auto* grid = dynamic_cast<TStringGrid*>(sender);
    if (grid == nullptr)
        return;
    // The minimum-quantity grid is entered read-only, so that moving through it does not open a
    // cell for typing. The other grids get their edit option worked out from their content.
    if (grid == strGrdMinOrderQuantityInSetTime)
        SetGridEditable(*grid, false);
    else
        UpdateGridEditOption(*grid);
}

// Turns Insert and Delete into clicks on the buttons of the grid that sent the key, so the
// keyboard goes through the same questions and checks as the mouse. A grid without buttons in this
// list leaves the key alone.
void TSecuritiesPage::GridKeyDown(TObject* sender, WORD& key, TShiftState shift)
{
    auto* grid = dynamic_cast<TStringGrid*>(sender);
    if (grid == nullptr)
        return;
    TBitBtn* add = nullptr;
    TBitBtn* del = nullptr;
    if (grid == strGrdRestrictSecuritiesPropotionInCollateral)
    {
        add = bBtnRestrictSecuritiesPropotionInCollateralAdd;
        del = bBtnRestrictSecuritiesPropotionInCollateralDel;
    }
    else if (grid == strGrdMinOrderQuantityInSetTime)
    {
        add = bBtnMinOrderQuantityInSetTimeAdd;
        del = bBtnMinOrderQuantityInSetTimeDel;
    }
    else if (const KeyValueGrid* g = KeyValueOf(grid))
    {
        add = this->*g->add;
        del = this->*g->del;
    }
    if (add == nullptr)
        return;
    if (key == VK_INSERT)
    {
        // Zero marks the key as used; otherwise the grid or its editor would act on it as well. It
        // is cleared before the click, which may open a dialog.
        key = 0;
        add->Click();
        return;
    }
    if (key != VK_DELETE)
        return;
    // Delete has two meanings. In the quantity grid Shift+Delete is left to the grid and plain
    // Delete removes the row. In the others, Delete belongs to the editor while a cell is open on
    // a row with a key; with "ABC" in the first cell it erases text, with that cell blank it
    // removes the row.
    if (grid == strGrdMinOrderQuantityInSetTime)
    {
        if ((shift & ssShift) != 0)
            return;
    }
    else if (grid->EditorMode() && !Trim(grid->Cells(0, grid->Row())).empty())
        return;
    key = 0;
    del->Click();
}

// ------------------------------------------------ restricted collateral

void TSecuritiesPage::strGrdRestrictSecuritiesPropotionInCollateralKeyPress(TObject*, char& key)
{
    TStringGrid& grid = *strGrdRestrictSecuritiesPropotionInCollateral;
    if (RefuseSemicolon(key))
        return;
    GridKeyPressCommon(grid, key, {});
    // Only printable keys typed into the open first column are filtered below. The cast matters
    // where char is signed: letters from 0x80 up would be negative there and pass for control
    // keys.
    if (key == 0 || !grid.EditorMode() || grid.Col() != 0 || static_cast<unsigned char>(key) < ' ')
        return;
    const char taken = FilterTrdAccKey(key);
    // Twelve characters is the limit: with 12 already in the editor, the next printable key is
    // swallowed with a beep.
    if (taken == 0 || EditedText(grid).size() >= 12)
    {
        key = 0;
        MessageBeep(0);
        return;
    }
    key = taken;
}

// Puts the new code into the grid only; the model gets it when the panel is left. A blank answer
// from the dialog adds nothing.
void TSecuritiesPage::bBtnRestrictSecuritiesPropotionInCollateralAddClick(TObject*)
{
    AnsiString code;
    InputSecurityCode(Text(TextId::FramesAddingNewElement), Text(TextId::FramesNewInstrumentPrompt), "", true, code);
    code = Trim(code);
    if (code.empty())
        return;
    TStringGrid& grid = *strGrdRestrictSecuritiesPropotionInCollateral;
    // Without data rows the grid may still have an empty row below the title, so the search is
    // made only when HasDataRows says there is something to find.
    if (HasDataRows(grid) && FindInGridColumn(grid, 0, code) > 0)
    {
        ShowMessage(Text(TextId::SecValueAlreadyListed));
        return;
    }
    // The editor is closed before the insertion, as rows shift and an open editor would be
    // standing over another row's cell.
    grid.SetEditorMode(false);
    const int row = InsertGridRowSorted(grid, code, 0);
    FocusGridCell(grid, 0, row);
}

void TSecuritiesPage::bBtnRestrictSecuritiesPropotionInCollateralDelClick(TObject*)
{
    TStringGrid& grid = *strGrdRestrictSecuritiesPropotionInCollateral;
    if (!HasDataRows(grid) || grid.Row() < 1)
        return;
    DeleteCurrentRowAsked(grid, Text(TextId::SecDeleteInstrumentData));
}

// Collects the trimmed codes first and touches the model only when all are distinct. Blank rows
// are skipped without a message; " AB" and "AB" count as the same code, and the later of the two
// rows is the one reported.
void TSecuritiesPage::pnlRestrictSecuritiesPropotionInCollateralExit(TObject*)
{
    if (model_ == nullptr)
        return;
    TStringGrid& grid = *strGrdRestrictSecuritiesPropotionInCollateral;
    std::vector<AnsiString> values;
    for (int r = 1; HasDataRows(grid) && r < grid.RowCount(); ++r)
    {
        const AnsiString value = Trim(grid.Cells(0, r));
        if (value.empty())
            continue;
        if (std::find(values.begin(), values.end(), value) != values.end())
        {
            ShowMessage(Text(TextId::DuplicateValue) + value);
            Failed(grid, 0, r, nullptr);
            return;
        }
        values.push_back(value);
    }
    // Cleared only now, after the loop can no longer refuse. With no data rows the loop does not
    // run and the stored list becomes empty.
    model_->RestrictSecuritiesPropotionInCollateral.Clear();
    for (const AnsiString& value : values)
        model_->RestrictSecuritiesPropotionInCollateral.Add(value);
    FillSecuritiesPage();
}

// ------------------------------------------------- minimum quantities

void TSecuritiesPage::strGrdMinOrderQuantityInSetTimeKeyPress(TObject*, char& key)
{
    if (RefuseSemicolon(key))
        return;
    GridKeyPressCommon(*strGrdMinOrderQuantityInSetTime, key, {});
}

// A row left is checked as the panel's store checks it, its fault told on
// its cell at once; leaving a row sorts the rows by their first four cells,
// and when the row to be selected moved, its new place is selected instead.
void TSecuritiesPage::strGrdMinOrderQuantityInSetTimeSelectCell(TObject*, int col, int row, bool& canSelect)
{
    TStringGrid& grid = *strGrdMinOrderQuantityInSetTime;
    // The handler moves the selection itself further down, which calls it again. With the flag up
    // that inner call returns at once and leaves canSelect as it was.
    if (sorting_ || !canSelect)
        return;
    // A move within the same row is not checked, so a person can fill the cells of a new row one
    // after another.
    if (row != grid.Row() && DataRowCurrent(grid))
    {
        // The flag covers closing the editor and checking the row: a selection made by either must
        // not start a second check.
        const TFlagScope checking(sorting_);
        grid.SetEditorMode(false);
        if (!CheckMinOrderQuantityRow(grid, grid.Row(), true, QuantityClassCheck()))
        {
            canSelect = false;
            return;
        }
    }
    if (!CanLeaveGridRow(grid, canSelect, row))
        return;
    sorting_ = true;
    grid.SetEditorMode(false);
    // Sorting can shift the row that was clicked. Say row 1 of A, B, C, D is retyped to Z and the
    // person clicks C in row 3: the order becomes B, C, D, Z, moved is 2, the selection of row 3
    // is refused and row 2 gets the focus.
    const int moved = SortGridRowsByFourCells(grid, row);
    if (moved != row && moved >= 1)
    {
        canSelect = false;
        grid.FocusCell(col, moved);
    }
    sorting_ = false;
}

// Builds the test of a row's class shared by the row check, the add button and the store. A class
// passes if it exists, or if the row still shows the class and instrument of its record. A record
// OLD/ABC thus passes after class OLD is gone, but fails once ABC is retyped to XYZ. The result
// captures the page and must not outlive it.
TGridRowClassCheck TSecuritiesPage::QuantityClassCheck() const
{
    return [this](int row, const AnsiString& code)
    {
        const TStringGrid& grid = *strGrdMinOrderQuantityInSetTime;
        return ClassExists(code) ||
               heldQuantities_.HoldsOf(GridRowMark(grid, row), HeldRow({code, grid.Cells(1, row)}));
    };
}

// A new row is allowed only when the whole grid passes its check, so unfinished rows cannot pile
// up. The row gets its class from the selection dialog, and the person goes on at the instrument
// cell.
void TSecuritiesPage::bBtnMinOrderQuantityInSetTimeAddClick(TObject*)
{
    TStringGrid& grid = *strGrdMinOrderQuantityInSetTime;
    if (model_ == nullptr || !CheckMinOrderQuantityGrid(grid, true, QuantityClassCheck()))
        return;
    const AnsiString code = Trim(SelectClassCode());
    if (code.empty())
        return;
    grid.SetEditorMode(false);
    const int row = InsertGridRowSorted(grid, code, 2);
    // Columns 1 to 4 (instrument, quantity, interval, count) are blanked so that the inserted row
    // starts with nothing but its class.
    for (int c = 1; c <= 4; ++c)
        grid.SetCells(c, row, "");
    FocusGridCell(grid, 1, row);
}

void TSecuritiesPage::bBtnMinOrderQuantityInSetTimeDelClick(TObject*)
{
    TStringGrid& grid = *strGrdMinOrderQuantityInSetTime;
    if (!HasDataRows(grid) || grid.Row() < 1)
        return;
    // What the row's record held goes with the row, however the person
    // retyped its cells before: the row's mark names the record it showed.
    const void* shown = GridRowMark(grid, grid.Row());
    // The mark was read above because after the deletion the current row is a different one. If
    // the question is declined, the record keeps what it holds.
    if (!DeleteCurrentRowAsked(grid, Text(TextId::ServiceDeleteMatch)))
        return;
    heldQuantities_.Forget(shown);
    SetGridEditable(grid, false);
}

// Replaces the quantity records by new ones made from the rows. Because what a record holds is
// kept by its address, it has to be carried over from the old records to the new, which fixes the
// order of the steps after the duplicate check.
void TSecuritiesPage::pnlMinOrderQuantityInSetTimeExit(TObject*)
{
    if (model_ == nullptr)
        return;
    TStringGrid& grid = *strGrdMinOrderQuantityInSetTime;
    grid.SetEditorMode(false);
    if (!CheckMinOrderQuantityGrid(grid, true, QuantityClassCheck()))
    {
        Failed(grid, grid.Col(), grid.Row(), tsMinOrderQuantityInSetTime);
        return;
    }
    TOwnedList<TMinOrderQuantityInSetTime> taken;
    // The rows that still show what their record held: the record made from
    // the row holds it on.
    std::vector<const TMinOrderQuantityInSetTime*> stillHeld;
    for (int r = 1; HasDataRows(grid) && r < grid.RowCount(); ++r)
    {
        const AnsiString cls = Trim(grid.Cells(0, r));
        if (cls.empty())
            continue;
        auto item = std::make_unique<TMinOrderQuantityInSetTime>();
        // The class code is cut to 20 characters before the record is compared and stored.
        item->classCode = cls.substr(0, 20);
        item->security = grid.Cells(1, r);
        // The array lines up with the columns: column 2 fills quantity, 3 interval and 4 count,
        // hence the index c - 2.
        int* fields[] = {&item->quantity, &item->interval, &item->count};
        // The check above read every number; an interval or count left out
        // is -1.
        for (int c = 2; c <= 4; ++c)
            if (!ReadNonNegativeInt(grid.Cells(c, r), *fields[c - 2]))
                *fields[c - 2] = -1;
        // Asked with the mark of the row, which still names the old record, but with the content
        // of the new one. Only a row that shows the old pair unchanged passes.
        if (heldQuantities_.HoldsOf(GridRowMark(grid, r), HeldQuantity(*item)))
            stillHeld.push_back(item.get());
        taken.push_back(std::move(item));
    }
    // The pair is what must be unique: AAA with X and AAA with Y may stand together, AAA with X
    // twice may not. Nothing held has been changed yet, so a refusal here leaves everything as it
    // was.
    const int repeated = FindDuplicatePairInGrid(grid, 0, 1);
    if (repeated > 0)
    {
        ShowMessage(Text(TextId::DuplicateValue) + Trim(grid.Cells(0, repeated)));
        Failed(grid, 0, repeated, tsMinOrderQuantityInSetTime);
        return;
    }
    // The records the rows showed go: a record made later where one of them
    // stood in memory holds nothing.
    for (const auto& item : model_->MinOrderQuantityInSetTime)
        heldQuantities_.Forget(item.get());
    // The assignment destroys the old records, so their addresses had to be forgotten first. The
    // pointers in stillHeld stay good, as moving the list passes on ownership of the new records
    // without moving the records themselves.
    model_->MinOrderQuantityInSetTime = std::move(taken);
    for (const TMinOrderQuantityInSetTime* item : stillHeld)
        heldQuantities_.HoldOf(item, HeldQuantity(*item));
    // The row marks still name destroyed records at this point. The refill ties the rows to the
    // new ones, which later HoldsOf calls depend on.
    FillMinOrderQuantityGrid(grid, &model_->MinOrderQuantityInSetTime);
    grid.SetLeftCol(0);
}

// ------------------------------------- interchangeable instruments, currencies

const TSecuritiesPage::KeyValueGrid* TSecuritiesPage::KeyValueOf(TObject* control) const
{
    // Finds the table row by comparing the sender with the grid, panel and both buttons of each
    // entry. This lets one set of handlers serve both grids; a null result means the sender
    // belongs to neither.
    for (int i = 0; i < kKeyValueGrids; ++i)
    {
        const KeyValueGrid& g = KeyValueGrids()[i];
        if (control == this->*g.grid || control == this->*g.panel || control == this->*g.add ||
            control == this->*g.del)
            return &g;
    }
    return nullptr;
}

void TSecuritiesPage::KeyValueGridKeyPress(TObject* sender, char& key)
{
    // Handles Enter and Esc first, then filters printable keys by length and by the rules of the
    // column. A key set to zero goes no further.
    const KeyValueGrid* g = KeyValueOf(sender);
    if (g == nullptr || RefuseSemicolon(key))
        return;
    TStringGrid& grid = *(this->*g->grid);
    if (key == '\r' && grid.EditorMode())
    {
        key = 0;
        grid.SetEditorMode(false);
        // Enter closes the editor and goes one row down in the same column. On the last row it
        // stays: with 5 rows and row 4 current, the smaller of 5 and 4 is 4.
        grid.FocusCell(grid.Col(), std::min(grid.Row() + 1, grid.RowCount() - 1));
        return;
    }
    if (key == kEscape && grid.EditorMode() && grid.Row() >= 1)
    {
        // On a row with its key Esc is the grid's: the cell gets back what
        // it held when the editor opened.
        if (Trim(grid.Cells(0, grid.Row())).empty())
        {
            key = 0;
            (this->*g->del)->Click();
        }
        return;
    }
    if (!grid.EditorMode() || static_cast<unsigned char>(key) < ' ')
        return;
    // The key replaces what is selected in the editor: a person who selects
    // the cell's text and types over it types into what is left.
    const AnsiString text = EditedText(grid);
    const vcl::TInplaceEdit* editor = grid.InplaceEditor();
    const int caret = editor != nullptr ? editor->SelStart() : static_cast<int>(text.size());
    const int selected = editor != nullptr ? editor->SelLength() : 0;
    // Counts the length that remains once the selection is replaced: 12 characters with 3 selected
    // leave 9, so the key is taken; with none selected it is refused. The inner minimum keeps the
    // unsigned subtraction from wrapping around. The second column has no such limit.
    if (grid.Col() == 0 && text.size() - std::min<std::size_t>(selected, text.size()) >= 12)
    {
        key = 0;
        MessageBeep(0);
        return;
    }
    // The currency filter is given the whole text, the caret and the selection, as it judges the
    // key by its place in the list; the instrument filter gets just the key and the column.
    const char taken = g->currency ? FilterCurrencyListKey(key, text, caret, selected, grid.Col() == 0)
                                   : FilterInstrumentKey(key, grid.Col() == 0, false, false);
    if (taken == 0)
        MessageBeep(0);
    key = taken;
}

// Another cell only while every main code is at most 12 characters long.
void TSecuritiesPage::KeyValueGridSelectCell(TObject* sender, int, int row, bool& canSelect)
{
    const KeyValueGrid* g = KeyValueOf(sender);
    if (g == nullptr || sorting_)
        return;
    TStringGrid& grid = *(this->*g->grid);
    // Moves along the same row are free, so a key that is too long can still be corrected in
    // place.
    if (row == grid.Row() || !HasDataRows(grid))
        return;
    // Raised so that a selection made during the check returns at the test above and does not
    // check the column a second time.
    sorting_ = true;
    canSelect = CheckGridTextColumn(grid, 0, 12, false);
    sorting_ = false;
}

// Serves both add buttons. The sender picks the grid, the dialog and the texts, and the new row
// stays in the grid until KeyValuePanelExit stores it.
void TSecuritiesPage::KeyValueAddClick(TObject* sender)
{
    const KeyValueGrid* g = KeyValueOf(sender);
    if (g == nullptr)
        return;
    AnsiString code;
    if (g->currency)
        // The replaceable currencies read "<ALL>" as a code of their own.
        InputCurrencyCode(Text(TextId::FramesAddingNewElement), Text(g->prompt), "", true, code);
    else
        InputSecurityCode(Text(TextId::FramesAddingNewElement), Text(g->prompt), "", true, code);
    code = Trim(code);
    if (code.empty())
        return;
    AddKeyValueGridRow(*(this->*g->grid), code, Text(g->keyTitle), Text(g->valueTitle));
}

void TSecuritiesPage::KeyValueDelClick(TObject* sender)
{
    const KeyValueGrid* g = KeyValueOf(sender);
    if (g == nullptr)
        return;
    TStringGrid& grid = *(this->*g->grid);
    // Row 0 holds the titles and cannot be deleted.
    if (!HasDataRows(grid) || grid.Row() < 1)
        return;
    DeleteCurrentRowAsked(grid, Text(g->question));
}

// Stores either two-column grid. A row with a blank key is dropped together with its value, while
// a key without a value stops the store at that row's second cell. The model's list is replaced
// only after all rows and the duplicate check have passed.
void TSecuritiesPage::KeyValuePanelExit(TObject* sender)
{
    const KeyValueGrid* g = KeyValueOf(sender);
    if (g == nullptr || model_ == nullptr)
        return;
    TStringGrid& grid = *(this->*g->grid);
    TTabSheet* sheet = g->currency ? tsSubstitutableCurrencies : tsReplaceableInstruments;
    grid.SetEditorMode(false);
    TOwnedList<TBoardTag> taken;
    for (int r = 1; HasDataRows(grid) && r < grid.RowCount(); ++r)
    {
        const AnsiString key = Trim(grid.Cells(0, r));
        if (key.empty())
            continue;
        auto item = std::make_unique<TBoardTag>();
        item->key = key;
        // A pasted ";" would end the line in the file: it is read as ",".
        AnsiString value = grid.Cells(1, r);
        std::replace(value.begin(), value.end(), ';', ',');
        if (g->currency)
        {
            // The dealer library reads the codes as written: "<all>" is one
            // code here, as the list read it, and "usd" another currency
            // than "USD".
            item->value = NormalizeCodeList(value, false);
            if (item->value.empty())
            {
                ShowMessage(Text(TextId::OnlyNonEmpty));
                Failed(grid, 1, r, sheet);
                return;
            }
        }
        else
        {
            item->value = Trim(value);
            if (item->value.empty())
            {
                ShowMessage(Text(TextId::SecNoAnalog));
                Failed(grid, 1, r, sheet);
                return;
            }
        }
        taken.push_back(std::move(item));
    }
    // Made on the grid and not on the collected list, since the row number is needed to lead the
    // person back to the repeated key.
    const int repeated = FindDuplicateInGridColumn(grid, 0);
    if (HasDataRows(grid) && repeated > 0)
    {
        ShowMessage(Text(TextId::DuplicateValue) + Trim(grid.Cells(0, repeated)));
        Failed(grid, 0, repeated, sheet);
        return;
    }
    // Orders the records by key whatever the order of the rows, and the refill below then shows
    // them in that order.
    std::stable_sort(taken.begin(), taken.end(), [](const auto& a, const auto& b) { return a->key < b->key; });
    model_->*g->list = std::move(taken);
    FillSecuritiesPage();
}

// ------------------------------------------------------------- flags

void TSecuritiesPage::cbUseSetsForNonTemplateClientsClick(TObject*)
{
    // Stored on the click, as no exit handler of this page writes the flag.
    if (model_ != nullptr)
        model_->UseSetsForNonTemplateClients = cbUseSetsForNonTemplateClients->Checked();
}

void TSecuritiesPage::FillPosPriceCurrClick(TObject* sender)
{
    if (model_ == nullptr)
        return;
    // Only the box that was clicked is stored. In the VCL setting Checked also raises a click, so
    // while FillSecuritiesPage sets the first box, storing both here would overwrite the second
    // flag with a box not yet filled.
    if (sender == cBoxFillPosPriceCurrForSecExclBonds)
        model_->FillPosPriceCurrForSecExclBonds = cBoxFillPosPriceCurrForSecExclBonds->Checked();
    else if (sender == cBoxFillPosPriceCurrForBonds)
        model_->FillPosPriceCurrForBonds = cBoxFillPosPriceCurrForBonds->Checked();
}

// ------------------------------------------------------------- frames

void TSecuritiesPage::frmSecurityToLimitKindExit(TObject*)
{
    if (model_ == nullptr || frmSecurityToLimitKind == nullptr)
        return;
    // There may be no editing window; the frame check then gets a null tree.
    TformDealerEdit* window = TformDealerEdit::Instance();
    LimitKindInstrumentsFrameCheck(*frmSecurityToLimitKind, model_->SecurityToLimitKind, model_->LimitKinds,
                                   model_->PositionKeepingInCalendarDaysForAllMarkets,
                                   window != nullptr ? window->treeOptions : nullptr, kNode);
}

void TSecuritiesPage::frmMarketToLimitOrderPricePercentExit(TObject*)
{
    if (model_ != nullptr && frmMarketToLimitOrderPricePercent != nullptr)
        StoreMarketToLimitPercents(*frmMarketToLimitOrderPricePercent->strGrid, *tsMarketToLimitOrderPricePercent,
                                   model_->MarketToLimitOrderPricePercent);
}

void TSecuritiesPage::frmTranoutTagExit(TObject*)
{
    if (model_ != nullptr && frmTranoutTag != nullptr)
        StoreTranoutTags(*frmTranoutTag->strGrid, *tsTranoutTag, model_->TranoutTag);
}

// Returns to the grid after a failed frame check and opens the current cell for editing. Unlike
// Failed it does not choose a cell, so the caller or the check must have selected it before. The
// constant false lets a store method refuse and return in one statement.
bool TSecuritiesPage::RefuseSheetGrid(TStringGrid& grid, TTabSheet& sheet)
{
    SelectOwnNode();
    pcSecursCommon->SetActivePage(&sheet);
    // In the VCL, SetFocus on a control that is hidden or disabled raises an exception, hence the
    // test.
    if (grid.CanFocus())
        grid.SetFocus();
    grid.SetEditorMode(true);
    return false;
}

bool TSecuritiesPage::RefuseRepeatedCode(TStringGrid& grid, TTabSheet& sheet, int repeated)
{
    ShowMessage(Text(TextId::DuplicateValue) + Trim(grid.Cells(0, repeated)));
    // Has to precede RefuseSheetGrid, which opens the editor on whichever cell is current.
    grid.FocusCell(0, repeated);
    return RefuseSheetGrid(grid, sheet);
}

// Checks the grid column by column, builds a new list and exchanges it for the old one; true means
// stored. The refill near the end reads the model, so list has to be the model's own list, as the
// exit handler passes it.
bool TSecuritiesPage::StoreMarketToLimitPercents(TStringGrid& grid, TTabSheet& sheet,
                                                 TOwnedList<TMarketToLimitOrderPricePercent>& list)
{
    auto fail = [&] { return RefuseSheetGrid(grid, sheet); };
    grid.SetEditorMode(false);
    if (!HasDataRows(grid))
    {
        // An empty grid is a valid state and empties the list. No refill is needed, as the grid
        // already shows nothing.
        list.clear();
        return true;
    }
    if (!CheckGridNotEmptyColumn(grid, 0))
        return fail();
    if (const int repeated = FindDuplicateInGridColumn(grid, 0); repeated > 0)
        return RefuseRepeatedCode(grid, sheet, repeated);
    // Both percent columns must lie between -1e50 and 1e50; the upper bound is passed first.
    for (const int col : {1, 2})
    {
        if (!CheckGridFloatColumn(grid, col, Text(TextId::FramesBadParameter), 1e50, -1e50))
            return fail();
    }
    auto taken = std::make_unique<TOwnedList<TMarketToLimitOrderPricePercent>>();
    for (int r = 1; r < grid.RowCount(); ++r)
    {
        const AnsiString instrument = Trim(grid.Cells(0, r));
        if (instrument.empty())
            continue;
        auto item = std::make_unique<TMarketToLimitOrderPricePercent>();
        item->instrument = instrument.substr(0, 20);
        double* fields[] = {&item->percent1, &item->percent2};
        for (int c = 1; c <= 2; ++c)
        {
            const AnsiString cell = Trim(grid.Cells(c, r));
            // A blank percent is kept as -1.0, so a typed -1 and an empty cell are the same once
            // stored.
            if (cell.empty())
                *fields[c - 1] = -1.0;
            else if (!TryStrToFloat(cell, *fields[c - 1]))
            {
                ShowMessage(Text(TextId::InvalidValue) + grid.Cells(c, r));
                grid.FocusCell(c, r);
                return fail();
            }
        }
        taken->push_back(std::move(item));
    }
    // Resorting and refilling can move the selection, so its row number is kept and restored
    // afterwards. It is the position that returns, not the record: after sorting another
    // instrument may stand there.
    const int row = grid.Row();
    TakeOverList(list, taken);
    if (frmMarketToLimitOrderPricePercent != nullptr)
        frmMarketToLimitOrderPricePercent->ResortTable(list);
    FillSecuritiesPage();
    // The grid can come back shorter than it was, in which case the old row number no longer
    // exists.
    if (row < grid.RowCount())
        grid.FocusCell(grid.Col(), row);
    return true;
}

// Works like StoreMarketToLimitPercents, for rows of code, tag and currency. Code and tag must be
// filled in, and a repeated code is reported before the currency column is looked at, so with both
// faults present the person sees the repeated code first.
bool TSecuritiesPage::StoreTranoutTags(TStringGrid& grid, TTabSheet& sheet, TOwnedList<TTranoutTag>& list)
{
    auto fail = [&] { return RefuseSheetGrid(grid, sheet); };
    grid.SetEditorMode(false);
    if (!HasDataRows(grid))
    {
        list.clear();
        return true;
    }
    if (!CheckGridNotEmptyColumn(grid, 0) || !CheckGridNotEmptyColumn(grid, 1) || !CheckGridCode4Column(grid, 1))
        return fail();
    if (const int repeated = FindDuplicateInGridColumn(grid, 0); repeated > 0)
        return RefuseRepeatedCode(grid, sheet, repeated);
    if (!CheckGridCode12Column(grid, 2))
        return fail();
    auto taken = std::make_unique<TOwnedList<TTranoutTag>>();
    for (int r = 1; r < grid.RowCount(); ++r)
    {
        const AnsiString code = Trim(grid.Cells(0, r));
        if (code.empty())
            continue;
        auto item = std::make_unique<TTranoutTag>();
        // The cells are cut to 12, 4 and 12 characters as they enter the record, after the checks
        // above have passed.
        item->code = code.substr(0, 12);
        item->tag = Trim(grid.Cells(1, r)).substr(0, 4);
        item->currency = Trim(grid.Cells(2, r)).substr(0, 12);
        taken->push_back(std::move(item));
    }
    const int row = grid.Row();
    // From here on list holds the new records; the frame is resorted from it before the whole page
    // is filled again.
    TakeOverList(list, taken);
    if (frmTranoutTag != nullptr)
        frmTranoutTag->ResortTable(list);
    FillSecuritiesPage();
    if (row < grid.RowCount())
        grid.FocusCell(grid.Col(), row);
    return true;
}

TSecuritiesPage* MountSecuritiesPage(TWinControl* sheet, TOptDealer& model)
{
    // The fill method is passed along with the model because it does nothing on an unbound page:
    // it returns at once while model_ is null, so the binding has to come before the fill.
    return MountPage<TSecuritiesPage>(sheet, &TSecuritiesPage::FillSecuritiesPage, model);
}

} // namespace scrivel
