/*
 * Shows the price-limit settings in grids, combos and check boxes and brings the user's edits back
 * to the model. FillPriceLimitPage loads the controls for the variant SoftMode answers and keeps
 * filling_ raised meanwhile, so that the change handlers store nothing. A successful collect of a
 * correspondence grid or of the reference prices replaces the model's list and then fills the page
 * again. Filling also records the rows in heldBoards_ and heldReferenceRows_; a row that still
 * equals its record is taken over as read, while an edited one has to pass the checks.
 */
#include "pages/limits/PriceLimitPage.h"

#include "pages/PageKeys.h"
#include "pages/PageGrids.h"
#include <algorithm>
#include <set>

#include "dialogs/Dialogs.h"
#include "frames/classes/ClassInstrumentFrames.h"
#include "frames/EnumeratedColumnFrames.h"
#include "frames/InstrumentValueFrames.h"
#include "grids/GridUtils.h"
#include "model/ListOrderings.h"
#include "model/SectionIo.h"
#include "model/SectionRules.h"
#include "text/TextUtils.h"
#include "pages/PageFrames.h"
#include "pages/PageMount.h"
#include "pages/PriceLimitGrid.h"
#include "pages/SecuritiesFamily.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"
#include "host/HostServices.h"
#include "grids/FilteredKey.h"
#include "grids/GridEditing.h"
#include "grids/OptionControls.h"
#include "pages/Services.h"

// PageParts.h takes the page class and its lists of rows, handlers and frames from these names, so
// they have to be defined above its include.
#define PAGE_CLASS TPriceLimitPage
#define PAGE_ROWS "pages/limits/PriceLimitPage.def"
#define PAGE_HANDLERS "pages/limits/PriceLimitPageHandlers.def"
#define PAGE_FRAMES_BY_NAME "pages/limits/PriceLimitPageFrames.def"
#include "pages/PageParts.h"

using namespace vcl;

namespace scrivel
{

namespace
{

// Lengths are in characters, the column width in pixels. The importer length limits typing, while
// the instrument and currency lengths cut the text when the reference prices are collected.
constexpr int kImporterLength = 12;
constexpr int kExporterLength = 100;
constexpr int kInstrumentLength = 20;
constexpr int kCurrencyLength = 12;
constexpr int kImporterColWidth = 170;

// The middle-price choices: every kind for the class combos, without the
// theoretical price for the per-security ones (Tag 1).
void FillMiddleCombo(TComboBox& combo)
{
    // The order of the items is part of the stored format: for the class combos the item index
    // itself is the stored kind, so weighted is 0 and bid/offer is 6. Reordering the list would
    // change the meaning of settings already saved.
    TStrings& items = combo.Items();
    items.Clear();
    for (TextId id : {TextId::PriceMiddleWeighted, TextId::PriceMiddleLast, TextId::PriceMiddleOpen,
                      TextId::PriceMiddleMarket, TextId::PriceMiddleClose, TextId::PriceMiddleTheoretical,
                      TextId::PriceMiddleBidOffer})
    {
        // Leaving this item out moves bid/offer from item 6 to item 5, so the index of a
        // per-security combo is not its kind and has to go through the mapping in both directions.
        if (combo.Tag() == 1 && id == TextId::PriceMiddleTheoretical)
            continue;
        items.Add(Text(id));
    }
}

// The kind a per-security combo's item stands for: the mapping is made
// here once, the model holds and writes the kind itself.
int SecurityComboKind(const TComboBox& combo)
{
    // With nothing selected the answer is -1, which is kept apart from the mapping because it is
    // no item.
    return combo.ItemIndex() < 0 ? -1 : ComboIndexToPriceType(combo.ItemIndex());
}

// Swallows the key. A key that is already 0 was dealt with before, so it makes no second beep.
void Refuse(char& key)
{
    if (key != 0)
        MessageBeep(MB_OK);
    key = 0;
}

// The text the user sees in the current cell: that of the open editor if there is one, otherwise
// that of the cell. The length check in BoardGridKeyPress needs the text as it stands while
// typing.
AnsiString EditorText(const TStringGrid& grid)
{
    return grid.EditorMode() && grid.InplaceEditor() != nullptr ? grid.InplaceEditor()->Text()
                                                                : grid.Cells(grid.Col(), grid.Row());
}

// A correspondence grid's rows as the page filled them: each row, and its
// exporters in the row of its importer.
void HoldBoardRows(const TStringGrid& grid, THeldValues& held)
{
    // Row 0 holds the titles, so data starts at 1. Both cells are trimmed just as CollectBoards
    // trims them; otherwise an untouched row would not match its record there.
    for (int r = 1; HasDataRows(grid) && r < grid.RowCount(); ++r)
    {
        const AnsiString importer = Trim(grid.Cells(0, r));
        const AnsiString exporters = Trim(grid.Cells(1, r));
        held.Hold(HeldRow({importer, exporters}));
        held.HoldItemsOf(importer, exporters);
    }
}

} // namespace

// Creates the controls, then wires the four limit grids and the reference prices to the page. No
// model is bound yet, so nothing is loaded here; the combos only get their items.
TPriceLimitPage::TPriceLimitPage(TComponent* owner) : TSettingsPage(owner)
{
    LoadParts();
    // The columns are frame, sub-page, whether the rows are classes and whether the limits are for
    // credit orders. ListOf picks the model list from the last two, so a wrong flag would edit
    // another list.
    const TLimitGrid grids[] = {{frmMiddlePricePriceLimit, tsPriceLimit, true, false},
                                {frmMiddlePriceSecPriceLimit, tsPriceLimit, false, false},
                                {frmMiddlePriceCreditPriceLimit, tsCreditPriceLimit, true, true},
                                {frmMiddlePriceCreditSecPriceLimit, tsCreditPriceLimit, false, true}};
    for (const TLimitGrid& grid : grids)
    {
        // A grid whose frame is absent never enters limitGrids_, which is why the loops over that
        // list use the frame without a null check.
        if (grid.frame == nullptr)
            continue;
        limitGrids_.push_back(grid);
        // The page's handlers take the buttons over: they check and ask first, and then call the
        // frame's own click method themselves.
        grid.frame->bBtnAdd->OnClick = TNotifyEvent(this, &TPriceLimitPage::MiddlePriceAddClick);
        grid.frame->bBtnDel->OnClick = TNotifyEvent(this, &TPriceLimitPage::MiddlePriceDelClick);
        grid.frame->OnExit = TNotifyEvent(this, &TPriceLimitPage::MiddlePriceExit);
    }
    if (frmReferencePrice != nullptr)
        frmReferencePrice->OnExit = TNotifyEvent(this, &TPriceLimitPage::frmReferencePriceExit);
    // The items have to exist before the first fill, which selects one of them by index.
    for (TComboBox* combo : {rGrpMiddle, rGrpSecMiddle, rGrpCreditMiddle, rGrpCreditSecMiddle})
        FillMiddleCombo(*combo);
    // The exporters are lists: their column takes the rest of the width.
    for (TStringGrid* grid : {strGrdCheckPriceBoard, strGrdSecLotBoard})
    {
        grid->SetColWidths(0, kImporterColWidth);
        grid->SetColWidths(1, grid->ClientWidth() - kImporterColWidth - 4);
    }
    pcPriceLimit->SetActivePage(tsPriceLimit);
}

TPriceLimitPage::~TPriceLimitPage() = default;

// The result is 0 or 1 whatever the source answers, so it can index the settings that have two
// variants. SoftModeSource, when set, goes before the window; with neither of them the hard
// variant is edited.
int TPriceLimitPage::SoftMode() const
{
    if (SoftModeSource)
        return SoftModeSource() == 1 ? 1 : 0;
    const TformDealerEdit* window = TformDealerEdit::Instance();
    return window != nullptr && window->PriceLimitSoftMode() == 1 ? 1 : 0;
}

// ------------------------------------------------------------- the loader

void TPriceLimitPage::FillPriceLimitPage()
{
    // Without a model there is nothing to show, and while skipRefill_ is set the controls keep
    // what the user has typed.
    if (model_ == nullptr || skipRefill_)
        return;
    // Setting an index or a check mark can fire the same handlers as a click. They test this flag,
    // so a fill does not write values back into the model.
    filling_ = true;
    const int i = SoftMode();
    const bool hard = i == 0;
    // Class combos take the stored kind as the item index. The per-security ones go through
    // SetPriceTypeComboIndex, because their list lacks one item.
    rGrpMiddle->SetItemIndex(model_->GetPriceLimit_MIDDLE(i, 0));
    SetPriceTypeComboIndex(*rGrpSecMiddle, model_->GetSecPriceLimit_MIDDLE(i, 0));
    rGrpCreditMiddle->SetItemIndex(model_->CreditPriceLimit_MIDDLE);
    SetPriceTypeComboIndex(*rGrpCreditSecMiddle, model_->CreditSecPriceLimit_MIDDLE);
    cBoxSecPricePrior->SetChecked(model_->SecPricePrior);

    TformDealerEdit* window = TformDealerEdit::Instance();
    // Answers null when there is no editing window or it has no tree, so the page can also be
    // filled without one.
    const auto treeNode = [window](int index) -> TTreeNode* {
        return window != nullptr && window->treeOptions != nullptr ? window->treeOptions->Items().Item(index) : nullptr;
    };
    TTreeNode* node = treeNode(OwnNode());
    // The credit grids are filled in the soft variant too, although their sheet is then hidden;
    // ListOf gives them the same list in both variants.
    for (const TLimitGrid& grid : limitGrids_)
    {
        FillPriceLimitGrid(*grid.frame->strGrid, ListOf(grid), grid.classRows);
        grid.frame->FillPriceTypes();
        grid.frame->ClassKeys = grid.classRows;
        grid.frame->OptionNode = node;
    }
    // The hard variant's own settings are shown filled in either variant:
    // the soft one only hides them, and a control left as the constructor
    // made it (an empty grid) would stand for settings it never showed.
    TTreeNode* hardNode = treeNode(kHardNode);
    FillCheckPriceBoardGrid();
    FillSecLotBoardGrid();
    if (frmReferencePrice != nullptr)
    {
        frmReferencePrice->OptionNode = hardNode;
        frmReferencePrice->Fill(&model_->ReferencePrice);
        // The rows are recorded from the grid after the frame has filled it, so the record has the
        // text exactly as shown, which CollectReferencePrices later compares with.
        heldReferenceRows_.Clear();
        HoldGridRows(*frmReferencePrice->strGrid, heldReferenceRows_);
    }
    if (frmPriceLimitByTime != nullptr)
    {
        frmPriceLimitByTime->OptionNode = hardNode;
        // The frame is given pointers into the model, so the model has to outlive the frame's use
        // of them.
        frmPriceLimitByTime->SetData(&model_->Life, &model_->PriceLimitByTime);
        frmPriceLimitByTime->Refill();
        ReselectCurrentCell(*frmPriceLimitByTime->strGrdClasses);
    }
    ShowMaxStopPriceLimit();
    cBoxCheckBuySellForPriceLimit->SetChecked(model_->CheckBuySellForPriceLimit);
    cBoxDoNotUsePrevPriceOnCenterPriceAbsence->SetChecked(model_->DoNotUsePrevPriceOnCenterPriceAbsence);
    ShowVariant(hard);
    filling_ = false;
}

void TPriceLimitPage::ShowVariant(bool hard)
{
    // A sub-page that is hidden must not stay the active one, so in the soft variant the general
    // sheet is brought forward whenever another was open.
    tsCreditPriceLimit->SetTabVisible(hard);
    tsPriceLimitByTime->SetTabVisible(hard);
    if (!hard && pcPriceLimit->ActivePage() != tsPriceLimit)
        pcPriceLimit->SetActivePage(tsPriceLimit);
    // The casts are needed because a braced list in a range loop must have one element type, and
    // these controls are of different classes.
    for (TControl* control : {static_cast<TControl*>(cBoxSecPricePrior), static_cast<TControl*>(pnlCheckPriceBoard),
                              static_cast<TControl*>(pnlSecLotBoard), static_cast<TControl*>(lblMaxStopPriceLimit),
                              static_cast<TControl*>(edtMaxStopPriceLimit),
                              static_cast<TControl*>(cBoxCheckBuySellForPriceLimit),
                              static_cast<TControl*>(cBoxDoNotUsePrevPriceOnCenterPriceAbsence)})
        control->SetVisible(hard);
}

void TPriceLimitPage::ShowMaxStopPriceLimit()
{
    // The model holds -1 for "no limit set", shown as an empty field; edtMaxStopPriceLimitExit
    // turns the empty field back into -1. The comparison leaves room for rounding: -1 gives a
    // difference of 0 and shows nothing, while 0 gives 1 and is shown as a number.
    const double value = model_->MaxStopPriceLimit;
    edtMaxStopPriceLimit->SetText(std::abs(value + 1) < 1e-13 ? AnsiString() : NumberText(value));
}

// A grid that cannot take the focus, for example on a hidden sheet, only gets its current cell
// moved. The row is then kept inside the data: with one fixed row and four rows in all, row 9
// becomes 3. The inner max keeps the upper bound from falling below the lower one in a grid with
// titles only, where std::clamp would be undefined.
void TPriceLimitPage::BackToCell(TStringGrid& grid, int col, int row)
{
    if (grid.CanFocus())
        PutOnBadCell(grid, col, row);
    else
        grid.FocusCell(col, std::clamp(row, grid.FixedRows(), std::max(grid.RowCount() - 1, grid.FixedRows())));
}

// ------------------------------------------------------ centre-price combos

void TPriceLimitPage::rGrpMiddleChange(TObject*)
{
    // Stored under the variant in force at this moment. The item index is the kind here, without
    // mapping.
    if (model_ != nullptr && !filling_)
        model_->SetPriceLimit_MIDDLE(SoftMode(), rGrpMiddle->ItemIndex());
}

void TPriceLimitPage::rGrpSecMiddleChange(TObject*)
{
    // The kind, not the item: the setter's own mapping would add one again.
    if (model_ != nullptr && !filling_)
        model_->SecPriceLimit_MIDDLE.Set(SoftMode(), SecurityComboKind(*rGrpSecMiddle));
}

void TPriceLimitPage::rGrpCreditMiddleChange(TObject*)
{
    // The credit settings have no soft twin, so no variant index is used.
    if (model_ != nullptr && !filling_)
        model_->CreditPriceLimit_MIDDLE = rGrpCreditMiddle->ItemIndex();
}

void TPriceLimitPage::rGrpCreditSecMiddleChange(TObject*)
{
    if (model_ != nullptr && !filling_)
        model_->CreditSecPriceLimit_MIDDLE = SecurityComboKind(*rGrpCreditSecMiddle);
}

void TPriceLimitPage::cBoxSecPricePriorClick(TObject*)
{
    if (model_ != nullptr && !filling_)
        model_->SecPricePrior = cBoxSecPricePrior->Checked();
}

// ------------------------------------------------------ price-limit grids

const TPriceLimitPage::TLimitGrid* TPriceLimitPage::LimitGridOf(const TObject* sender) const
{
    // Finds the grid by its frame or by either of its two buttons, since the exit event comes from
    // the frame and the clicks from the buttons. The pointer leads into limitGrids_, which is not
    // changed after the constructor, so it stays valid.
    for (const TLimitGrid& grid : limitGrids_)
        if (sender == grid.frame || sender == grid.frame->bBtnAdd || sender == grid.frame->bBtnDel)
            return &grid;
    return nullptr;
}

// The variant matters for the general lists alone: a general class grid in the soft variant gets
// GetPriceLimit(1), a credit class grid gets CreditPriceLimit in either one. The list is looked up
// again at each use, so a change of variant needs no rewiring.
TPriceLimitList* TPriceLimitPage::ListOf(const TLimitGrid& grid) const
{
    if (model_ == nullptr)
        return nullptr;
    if (grid.credit)
        return grid.classRows ? &model_->CreditPriceLimit : &model_->CreditSecPriceLimit;
    const int i = SoftMode();
    return grid.classRows ? model_->GetPriceLimit(i) : model_->GetSecPriceLimit(i);
}

void TPriceLimitPage::MiddlePriceAddClick(TObject* sender)
{
    // The limits already in the grid have to read as numbers before a new row is asked for;
    // otherwise the click ends here.
    const TLimitGrid* grid = LimitGridOf(sender);
    if (grid == nullptr || !CheckGridPercentColumn(*grid->frame->strGrid, 1, 1e50, -1e50))
        return;
    AnsiString code;
    // A class is chosen from the known ones, a security code is typed in. An empty result, a
    // cancelled dialog included, adds nothing.
    if (grid->classRows)
        code = SelectClassCode();
    else
        InputClassOrSecurityCode(Text(TextId::PriceAddElement), Text(TextId::PriceEnterSecurity), "", code);
    code = Trim(code);
    if (code.empty())
        return;
    // The frame's add method has no parameter for the code, so it is handed over in KeyToAdd,
    // which must be set before the call.
    grid->frame->KeyToAdd = code;
    grid->frame->bBtnAddClick(sender);
}

void TPriceLimitPage::MiddlePriceDelClick(TObject* sender)
{
    // Row 0 is the title row, so a selection there or a grid without data deletes nothing and asks
    // nothing.
    const TLimitGrid* grid = LimitGridOf(sender);
    if (grid == nullptr || !HasDataRows(*grid->frame->strGrid) || grid->frame->strGrid->Row() < 1)
        return;
    if (ConfirmYesNo(Text(grid->classRows ? TextId::PriceDeleteClass : TextId::PriceDeleteSecurity)) == IDYES)
        grid->frame->bBtnDelClick(sender);
}

void TPriceLimitPage::MiddlePriceExit(TObject* sender)
{
    const TLimitGrid* grid = LimitGridOf(sender);
    if (grid == nullptr)
        return;
    TPriceLimitList* list = ListOf(*grid);
    if (list == nullptr)
        return;
    // The collecting function is shared and knows no page, so it gets what it needs from here: the
    // node of the current variant and a way to fill this page again.
    TPriceLimitCollectHooks hooks;
    hooks.failureNode = OwnNode();
    hooks.reload = [this] { FillPriceLimitPage(); };
    CollectPriceLimitGrid(*grid->frame->strGrid, grid->sheet, *list, grid->classRows, hooks);
}

// ---------------------------------------------------- correspondence grids

void TPriceLimitPage::SetBoardTitles(TStringGrid& grid, bool secLot)
{
    grid.SetLeftCol(0);
    grid.SetCells(0, 0, Text(secLot ? TextId::PriceParamImporter : TextId::PriceImporter));
    grid.SetCells(1, 0, Text(secLot ? TextId::PriceParamExporter : TextId::PriceExporter));
}

void TPriceLimitPage::FillCheckPriceBoardGrid()
{
    // The cell editor is closed before the rows are replaced, so it does not stay open over a cell
    // that now belongs to another row.
    TStringGrid& grid = *strGrdCheckPriceBoard;
    grid.SetEditorMode(false);
    const TStringList& lines = model_->CheckPriceBoard;
    PrepareGridRows(grid, lines.Count());
    SetBoardTitles(grid, false);
    for (int i = 0; i < lines.Count(); ++i)
    {
        const AnsiString& line = lines.Strings(i);
        // Only the first equals sign splits the line: "A=B,C" gives importer A and exporters
        // "B,C". A line without one becomes an importer with no exporters, since substr up to npos
        // takes the whole line.
        const std::size_t equals = line.find('=');
        grid.SetCells(0, i + 1, Trim(line.substr(0, equals)));
        grid.SetCells(1, i + 1,
                      equals == AnsiString::npos ? AnsiString()
                                                 : Trim(line.substr(equals + 1)).substr(0, kExporterLength));
    }
    // The record is made from the filled grid and not from the lines, so CollectBoards compares
    // one displayed text with another.
    heldBoards_[0].HoldFrom(&lines, [&grid](THeldValues& held) { HoldBoardRows(grid, held); });
}

void TPriceLimitPage::FillSecLotBoardGrid()
{
    TStringGrid& grid = *strGrdSecLotBoard;
    grid.SetEditorMode(false);
    // Here importer and exporters are separate fields, so nothing is split. The record goes to
    // slot 1, the slot CollectBoards reads when secLot is true.
    const auto& items = model_->SecLotBoard;
    PrepareGridRows(grid, static_cast<int>(items.size()));
    SetBoardTitles(grid, true);
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        grid.SetCells(0, static_cast<int>(i) + 1, items[i]->key);
        grid.SetCells(1, static_cast<int>(i) + 1, items[i]->value);
    }
    heldBoards_[1].HoldFrom(&items, [&grid](THeldValues& held) { HoldBoardRows(grid, held); });
}

// A sender that is not one of the four controls named here is taken for the other grid. A new
// control of the main trading modes therefore has to be added to this test, or its events would
// act on the wrong list.
TPriceLimitPage::TBoardGrid TPriceLimitPage::BoardOf(const TObject* sender) const
{
    const bool secLot = sender == pnlSecLotBoard || sender == strGrdSecLotBoard || sender == bBtnSecLotBoardAdd ||
                        sender == bBtnSecLotBoardDel;
    if (secLot)
        return {strGrdSecLotBoard, bBtnSecLotBoardAdd, bBtnSecLotBoardDel, true};
    return {strGrdCheckPriceBoard, bBtnCheckPriceBoardAdd, bBtnCheckPriceBoardDel, false};
}

void TPriceLimitPage::BoardGridKeyPress(TObject* sender, char& key)
{
    if (key == '\t')
        return;
    const TBoardGrid board = BoardOf(sender);
    TStringGrid& grid = *board.grid;
    // The shared handler runs first and may use the key up, leaving 0. Enter and Escape also pass
    // unfiltered, and without an open editor there is no text to protect.
    GridKeyPressCommon(grid, key, {});
    if (key == 0 || key == kEnter || key == kEscape || !grid.EditorMode())
        return;
    if (grid.Col() == 0)
    {
        // In this grid an importer comes from the class dialog of the add button and cannot be
        // typed.
        if (!board.secLot)
        {
            Refuse(key);
            return;
        }
        const char filtered = FilterUpperCodeKey(key, true);
        // At 12 characters a further printable key is dropped, while Backspace, code 8, is below
        // the space and still works. The cast matters: where char is signed, a letter above 127
        // would be negative and slip past the limit.
        const bool full = static_cast<unsigned char>(filtered) >= ' ' && EditorText(grid).size() >= kImporterLength;
        TakeFilteredKey(key, full ? '\0' : filtered);
        return;
    }
    TakeFilteredKey(key, FilterCodeListKey(key, true));
}

// Works in two stages: rows are gathered and checked first, and the model is replaced only when
// nothing was refused. A false answer therefore leaves the stored list untouched, with the user
// back on the faulty cell.
bool TPriceLimitPage::CollectBoards(TStringGrid& grid, bool secLot)
{
    if (model_ == nullptr)
        return false;
    struct TRow
    {
        AnsiString importer, exporters;
    };
    // The boards as the page was filled from the settings: a list the file
    // gave (empty, or with a class the host does not know) stays as read in
    // its row.
    const THeldValues& held = heldBoards_[secLot ? 1 : 0];
    std::vector<TRow> rows;
    int bad = -1;
    for (int r = 1; HasDataRows(grid) && r < grid.RowCount(); ++r)
    {
        const AnsiString importer = Trim(grid.Cells(0, r));
        // A row without an importer is left out silently and is not an error.
        if (importer.empty())
            continue;
        const AnsiString exporters = Trim(grid.Cells(1, r));
        // An unchanged row is accepted as it is. An edited one needs at least one exporter and no
        // unknown class, but the record is passed along with the importer so that classes the row
        // already held can be recognised.
        if (!held.Holds(HeldRow({importer, exporters})) &&
            (exporters.empty() || !FindUnknownClass(exporters, false, held, importer).empty()))
        {
            // The first faulty row is the one reported: with rows 2 and 5 refused, the user is
            // sent to 2. Data rows start at 1, so -1 safely means none.
            if (bad < 0)
                bad = r;
            continue;
        }
        rows.push_back({importer, exporters});
    }
    if (bad > 0)
    {
        SelectNodeKeepingEdits(OwnNode());
        ShowMessage(StringReplace(Text(TextId::PriceInvalidBoard), "%1", grid.Cells(1, bad), rfReplaceAll));
        BackToCell(grid, 1, bad);
        return false;
    }
    if (HasDataRows(grid))
    {
        // Importers must be unique, and unchanged rows are not exempt from this.
        const int repeated = FindDuplicateInGridColumn(grid, 0);
        if (repeated > 0)
        {
            SelectNodeKeepingEdits(OwnNode());
            ShowMessage(Text(TextId::DuplicateValue) + grid.Cells(0, repeated));
            BackToCell(grid, 0, repeated);
            return false;
        }
    }
    if (secLot)
    {
        model_->SecLotBoard.clear();
        for (const TRow& row : rows)
        {
            auto item = std::make_unique<TSecLotBoardItem>();
            item->key = row.importer;
            item->value = row.exporters;
            model_->SecLotBoard.push_back(std::move(item));
        }
    }
    else
    {
        model_->CheckPriceBoard.Clear();
        // Joined with the same equals sign that FillCheckPriceBoardGrid splits at.
        for (const TRow& row : rows)
            model_->CheckPriceBoard.Add(row.importer + "=" + row.exporters);
    }
    // The refill shows what was stored, without the rows that were left out.
    FillPriceLimitPage();
    return true;
}

void TPriceLimitPage::BoardGridEnter(TObject* sender)
{
    const TBoardGrid board = BoardOf(sender);
    SetGridEditable(*board.grid, !HasDataRows(*board.grid));
}

void TPriceLimitPage::BoardGridKeyDown(TObject* sender, WORD& key, TShiftState)
{
    const TBoardGrid board = BoardOf(sender);
    TakeInsertDeleteKey(*board.grid, key, *board.add, *board.del);
}

void TPriceLimitPage::BoardAddClick(TObject* sender)
{
    const TBoardGrid board = BoardOf(sender);
    // An empty code means that no class was chosen, and the grid stays as it is.
    const AnsiString code = Trim(SelectClassCode());
    if (code.empty())
        return;
    TStringGrid& grid = *board.grid;
    grid.SetEditorMode(false);
    // The insertion answers the row where the code landed in sorted order, and the following steps
    // use that row. The focus goes to the exporters because CollectBoards refuses a new row that
    // has none.
    const int row = InsertGridRowSorted(grid, code, 0);
    grid.SetCells(1, row, "");
    SetBoardTitles(grid, board.secLot);
    FocusGridCell(grid, 1, row);
}

void TPriceLimitPage::BoardDelClick(TObject* sender)
{
    const TBoardGrid board = BoardOf(sender);
    if (!HasDataRows(*board.grid) || board.grid->Row() < 1)
        return;
    if (!ConfirmDeleteMatch())
        return;
    // This must come before the deletion: the importer is read from the selected row, which
    // afterwards would be another one or none.
    heldBoards_[board.secLot ? 1 : 0].ForgetRow(Trim(board.grid->Cells(0, board.grid->Row())));
    DeleteSelectedGridRow(*board.grid, board.del, {}, {});
}

void TPriceLimitPage::BoardPanelExit(TObject* sender)
{
    const TBoardGrid board = BoardOf(sender);
    // The result is not needed, since CollectBoards has already shown the message and moved the
    // user on a refusal.
    CollectBoards(*board.grid, board.secLot);
}

// ------------------------------------------------- stop orders and flags

void TPriceLimitPage::edtMaxStopPriceLimitKeyPress(TObject*, char& key)
{
    TakeFilteredKey(key, CheckFloatKey(key, edtMaxStopPriceLimit->Text()));
}

void TPriceLimitPage::edtMaxStopPriceLimitExit(TObject*)
{
    if (model_ == nullptr)
        return;
    const AnsiString text = Trim(edtMaxStopPriceLimit->Text());
    if (text.empty())
    {
        model_->MaxStopPriceLimit = -1;
        return;
    }
    double value = 0;
    // Text that is not a number is refused and the model keeps its previous value.
    if (!ReadNumber(text, value))
    {
        RefuseAt(*edtMaxStopPriceLimit, Text(TextId::PriceBadMaxStop));
        return;
    }
    model_->MaxStopPriceLimit = value;
}

void TPriceLimitPage::cBoxCheckBuySellForPriceLimitClick(TObject*)
{
    if (model_ != nullptr && !filling_)
        model_->CheckBuySellForPriceLimit = cBoxCheckBuySellForPriceLimit->Checked();
}

void TPriceLimitPage::cBoxDoNotUsePrevPriceOnCenterPriceAbsenceClick(TObject*)
{
    if (model_ != nullptr && !filling_)
        model_->DoNotUsePrevPriceOnCenterPriceAbsence = cBoxDoNotUsePrevPriceOnCenterPriceAbsence->Checked();
}

// ------------------------------------------------------- reference prices

void TPriceLimitPage::frmReferencePriceExit(TObject*)
{
    CollectReferencePrices();
}

bool TPriceLimitPage::CollectReferencePrices()
{
    if (model_ == nullptr || frmReferencePrice == nullptr)
        return false;
    TStringGrid& grid = *frmReferencePrice->strGrid;
    // A grid without data rows means that the user removed the prices, which is a valid state, so
    // the list is emptied and the answer is true.
    if (!HasDataRows(grid))
    {
        model_->ReferencePrice.clear();
        return true;
    }
    // A price the file gave (one not set among them) stays as read.
    const TKeptRows kept(grid, heldReferenceRows_);
    // The common way out of a refusal: it opens the sheet that holds this grid, then puts the user
    // on the cell. It answers false so that callers can return it directly. A null message means
    // that the check itself has already spoken.
    const auto fail = [&](int col, int row, const AnsiString* message)
    {
        SelectNodeKeepingEdits(OwnNode());
        pcPriceLimit->SetActivePage(tsPriceLimitByTime);
        if (message != nullptr)
            ShowMessage(*message);
        BackToCell(grid, col, row);
        return false;
    };
    if (!CheckGridNotEmptyColumn(grid, 0))
        return fail(0, grid.Row(), nullptr);
    if (const int repeated = FindDuplicateInGridColumn(grid, 0); repeated > 0)
    {
        const AnsiString message = Text(TextId::DuplicateValue) + grid.Cells(0, repeated);
        return fail(0, repeated, &message);
    }
    if (!CheckGridFloatColumn(grid, 1, Text(TextId::FramesBadParameter), 1e50, -1e50))
        return fail(1, grid.Row(), nullptr);
    // The new list is built apart, so a refusal halfway through the rows leaves the model's list
    // whole.
    TOwnedList<TReferencePrice> prices;
    for (int r = 1; r < grid.RowCount(); ++r)
    {
        const AnsiString instrument = Trim(grid.Cells(0, r));
        if (instrument.empty())
            continue;
        auto price = std::make_unique<TReferencePrice>();
        // Cut before the search below, which compares it with the stored instrument.
        price->instrument = instrument.substr(0, kInstrumentLength);
        if (TKeptRows::Kept(grid, r))
        {
            // The row shows what the page filled it with: its price as held.
            for (const auto& held : model_->ReferencePrice)
                if (held->instrument == price->instrument)
                    *price = *held;
            prices.push_back(std::move(price));
            continue;
        }
        if (!ReadNumber(grid.Cells(1, r), price->price))
        {
            const AnsiString message = Text(TextId::InvalidValue) + grid.Cells(1, r);
            return fail(1, r, &message);
        }
        price->kind = Trim(grid.Cells(2, r)).substr(0, kCurrencyLength);
        prices.push_back(std::move(price));
    }
    // The selected row is remembered because the refill rebuilds the grid. The old list is
    // replaced only after the loop, which still copies unchanged prices from it.
    const int selected = grid.Row();
    model_->ReferencePrice = std::move(prices);
    frmReferencePrice->ResortTable(model_->ReferencePrice);
    FillPriceLimitPage();
    // Rows without an instrument were dropped, so the grid may be shorter now: a selection on row
    // 5 of a grid that has four rows left, titles included, moves to 3.
    if (HasDataRows(grid))
        grid.FocusCell(grid.Col(), std::clamp(selected, 1, grid.RowCount() - 1));
    return true;
}

TPriceLimitPage* MountPriceLimitPage(TWinControl* sheet, TOptDealer& model)
{
    return MountPage<TPriceLimitPage>(sheet, &TPriceLimitPage::FillPriceLimitPage, model);
}

} // namespace scrivel
