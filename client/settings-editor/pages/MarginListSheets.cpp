/*
 * Shows the lists of one margin record in the frames of a page and takes the edits back as each
 * control is left. Show fills the frames and Enable then sets what may be edited; a frame the page
 * lacks is null and skipped. The correlation, weight and T0 handlers read their grid into a local
 * list, check it and only then replace the record's, so a fault leaves the record as it was. The
 * two tag sheets instead write into the record while the user types, share one set of handlers and
 * rely on the host's Filling flag to tell refills from clicks.
 */
#include "pages/MarginListSheets.h"

#include "pages/PageKeys.h"

#include <algorithm>

#include "dialogs/Dialogs.h"
#include "dialogs/SmallDialogs.h"
#include "frames/classes/ClassesWithSecuritiesFrames.h"
#include "frames/EnumeratedColumnFrames.h"
#include "frames/lists/KeyToListFrames.h"
#include "frames/lists/LimitKindFrames.h"
#include "frames/lists/SecurityDiscountsFrame.h"
#include "frames/classes/TableClassesOneColumn.h"
#include "frames/lists/TagFrames.h"
#include "grids/GridUtils.h"
#include "grids/ListHelpers.h"
#include "frames/PanelChecks.h"
#include "model/ListOrderings.h"
#include "model/SectionRules.h"
#include "text/TextUtils.h"
#include "frames/FrameSetHelpers.h"
#include "pages/CommissionTypeGrid.h"
#include "pages/CorrelationGrid.h"
#include "pages/PageGrids.h"
#include "pages/SecuritiesFamily.h"
#include "pages/SettleTagGrid.h"
#include "pages/VolumePageKeys.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"
#include "host/HostServices.h"
#include "text/DealerEditorUtils.h"
#include "frames/FrameChecks.h"
#include "grids/GridEditing.h"
#include "grids/OptionControls.h"
#include "frames/RowAdders.h"

using namespace vcl;

namespace scrivel
{

namespace
{

constexpr int kCodeLength = 12;


} // namespace

// A tag-with-memo frame, the record's list it edits and its changed flag:
// a memo edit makes the next row change only refresh the memo.
struct TMarginListSheets::TTagMemoSheet
{
    TfrmTagWithMemo* frame = nullptr;
    // A pointer to member: applied to the lists of whichever record is current, it lets the same
    // handlers serve both sheets without holding on to a record.
    TOwnedList<TCodeList> TMarginRecordLists::*list = nullptr;
    bool usesCommonTrdAcc = false;
    bool changed = false;
};

// The included file is a list of MARGIN_LIST_EVENT entries, each expanded here into one
// assignment; decltype takes the event's own type, so key, cell and plain notifications need no
// separate macros. An entry whose control is null is skipped. The kind argument is not used in
// this expansion.
void TMarginListSheets::BindListEvents()
{
#define MARGIN_LIST_EVENT(control, event, kind, handler)                                                               \
    if (c_.control != nullptr)                                                                                         \
        c_.control->event = decltype(c_.control->event)(this, &TMarginListSheets::handler);
#include "pages/MarginListEvents.def"
#undef MARGIN_LIST_EVENT
}

TMarginListSheets::TMarginListSheets(const TMarginListControls& controls, TMarginListsHost& host)
    : c_(controls), host_(host), tagSheets_(new TTagMemoSheet[2])
{
    // The loops over tagSheets_ run to 2, the size allocated above; a further sheet needs both
    // changed. A sheet whose frame is null stays in the array and is passed over.
    tagSheets_[0].frame = c_.secToBoard;
    tagSheets_[0].list = &TMarginRecordLists::secToBoard;
    tagSheets_[1].frame = c_.commonTrdAcc;
    tagSheets_[1].list = &TMarginRecordLists::addCommonTrdAcc;
    tagSheets_[1].usesCommonTrdAcc = true;
    for (int i = 0; i < 2; ++i)
        if (TfrmTagWithMemo* tags = tagSheets_[i].frame)
        {
            // The sheets under the tabs are lower than the frames are
            // drawn: their lists give up the difference, the buttons stay
            // below them.
            const int height = tags->Height();
            // For a frame 200 high the grid gets 166, the buttons start at 172 and the memo gets
            // 197.
            tags->strGrdTagBoards->SetHeight(height - 34);
            tags->bBtnTagBoardsAdd->SetTop(height - 28);
            tags->bBtnTagBoardsDel->SetTop(height - 28);
            tags->memParam->SetHeight(height - 3);
            tags->strGrdTagBoards->OnKeyPress = TKeyPressEvent(this, &TMarginListSheets::TagMemoGridKeyPress);
            tags->strGrdTagBoards->OnSetEditText = TSetEditEvent(this, &TMarginListSheets::TagMemoGridSetEditText);
            tags->strGrdTagBoards->OnSelectCell = TSelectCellEvent(this, &TMarginListSheets::TagMemoGridSelectCell);
            tags->strGrdTagBoards->OnExit = TNotifyEvent(this, &TMarginListSheets::TagMemoGridExit);
            tags->bBtnTagBoardsAdd->OnClick = TNotifyEvent(this, &TMarginListSheets::TagMemoAddClick);
            tags->bBtnTagBoardsDel->OnClick = TNotifyEvent(this, &TMarginListSheets::TagMemoDelClick);
            tags->memParam->OnExit = TNotifyEvent(this, &TMarginListSheets::TagMemoMemoExit);
            tags->memParam->OnKeyPress = TKeyPressEvent(this, &TMarginListSheets::TagMemoTextKeyPress);
        }
    BindListEvents();
    if (TfrmClassesWithAllSecurs* f = c_.noCurrencyRisk)
    {
        const int height = f->Height();
        f->strGrdClasses->SetHeight(height - 34);
        f->bBtnClassAdd->SetTop(height - 28);
        f->bBtnClassDel->SetTop(height - 28);
        f->memSecurs->SetHeight(height - 3 - f->memSecurs->Top());
        // Made only when the page has the frame, so the other methods test this pointer before
        // using it.
        noCurrencyRisk_ = std::make_unique<TSecuritiesFamilyBinding>(*f, TextId::KeyListDeleteExchangeClass, -1);
        noCurrencyRisk_->SetCodesFromAddOnly(true);
        noCurrencyRisk_->SetQuestionNamesClass(true);
    }
    if (TFrameDiscountsTypeByClasses* r = c_.marketRisk)
    {
        r->lblRiskRateCaption->SetWidth(r->Width());
        r->strGrdCommissionCurrency->SetWidth(r->Width());
    }
    if (TStringGrid* grid = c_.weights)
    {
        // The weights' titles need more room than a code's number.
        for (int col = 1; col < 5; ++col)
            grid->SetColWidths(col, 56);
        grid->SetColWidths(0, 62);
        grid->SetColWidths(5, 80);
    }
}

// Defaulted here, below the definition of TTagMemoSheet: destroying objects of that type needs the
// complete type.
TMarginListSheets::~TMarginListSheets() = default;

TTreeView* TMarginListSheets::Tree() const
{
    TformDealerEdit* window = TformDealerEdit::Instance();
    return window != nullptr ? window->treeOptions : nullptr;
}

// Null while the editor window does not exist; the node is looked up anew at each call rather than
// kept.
TTreeNode* TMarginListSheets::PageNode() const
{
    TTreeView* tree = Tree();
    return tree != nullptr ? tree->Items().Item(host_.Node()) : nullptr;
}

void TMarginListSheets::SelectNodeAgain() const
{
    // Only the node: a check runs while the focus is arriving at the tree,
    // and clicking the node would move the focus there again.
    TTreeView* tree = Tree();
    if (tree == nullptr)
        return;
    if (TTreeNode* node = tree->Items().Item(host_.Node()); node != nullptr && tree->Selected() != node)
        tree->SetSelected(node);
}

// The order matters: the message is answered first, then the page's node is selected, and the cell
// takes the focus last so that nothing after it moves the focus away. Callers return its void
// result to leave their own check at once.
void TMarginListSheets::ReportAtCell(TStringGrid& grid, int col, int row, const AnsiString& message)
{
    ShowMessage(message);
    SelectNodeAgain();
    FocusGridCell(grid, col, row);
}

// ------------------------------------------------------------ board tags

void TMarginListSheets::FillBoardTags(TDEClientMargin* m)
{
    // Filling moves the selection; the class check is for what is typed.
    TStringGrid& grid = *c_.boardTags;
    const TSelectCellEvent saved = grid.OnSelectCell;
    grid.OnSelectCell = nullptr;
    FillTwoColumnGrid(grid, m != nullptr ? &m->MutableLists().tags : nullptr, true, Text(TextId::FramesTitleClassList),
                      Text(TextId::FramesTitleSettleTag));
    grid.OnSelectCell = saved;
}

void TMarginListSheets::BoardTagExit(TObject*)
{
    StoreBoardTags();
}

// True means the caller may go on. With no margin being edited there is nothing to check, and a
// call arriving while a check runs on a margin passes, so the message and focus moves of that
// check do not start a second one. Only a call with no margin during a check answers false.
bool TMarginListSheets::StoreBoardTags()
{
    TDEClientMargin* m = host_.EditedMargin();
    if (m == nullptr || checkingTags_)
        return m != nullptr || !checkingTags_;
    checkingTags_ = true;
    const bool passed = CheckBoardTagPanel(*c_.boardTags, PageNode(), m->MutableLists().tags);
    checkingTags_ = false;
    return passed;
}

void TMarginListSheets::BoardTagEnter(TObject*)
{
    UpdateGridEditOption(*c_.boardTags);
}

void TMarginListSheets::BoardTagKeyDown(TObject* sender, WORD& key, TShiftState)
{
    TStringGrid& grid = *c_.boardTags;
    // A key the editor routing takes ends here; only the rest can act as the add and delete
    // buttons.
    if (RouteEditorKeyToKeyPress(grid, key, [&](char& k) { BoardTagKeyPress(sender, k); }))
        return;
    TakeInsertDeleteKey(grid, key, *c_.boardTagAdd, *c_.boardTagDel);
}

void TMarginListSheets::BoardTagKeyPress(TObject*, char& key)
{
    TStringGrid& grid = *c_.boardTags;
    if (TakeSettleTagKey(grid, key))
        return;
    // Kept so that the beep below sounds only for a key refused here, not for one that arrived as
    // 0.
    const char typed = key;
    if (grid.Col() == 0)
    {
        // The underscore goes round the filter but not round the length limit.
        key = typed == '_' ? typed : FilterUpperCodeKey(typed, true);
        // With 12 characters in the cell a further letter is refused, while control keys such as
        // Backspace still pass, so a full code can be corrected.
        if (key != 0 && !PassingControlKey(key) && EditedText(grid).size() >= static_cast<std::size_t>(kCodeLength))
            key = 0;
    }
    else
        key = FilterCodeListKey(typed, true);
    if (key == 0 && typed != 0)
        MessageBeep(MB_OK);
}

void TMarginListSheets::BoardTagSelectCell(TObject*, int, int, bool& canSelect)
{
    // The check puts the selection on the bad cell itself.
    if (TDEClientMargin* m = host_.EditedMargin())
        CheckSettleTagMove(*c_.boardTags, HeldTags(m->MutableLists().tags), checkingTags_, canSelect);
}

void TMarginListSheets::BoardTagAdd(TObject*)
{
    // A new row is asked for only when the present ones have passed and no cell is still open for
    // typing.
    if (!StoreBoardTags() || c_.boardTags->EditorMode())
        return;
    AskSettleTagRow(*c_.boardTags);
}

void TMarginListSheets::BoardTagDelete(TObject*)
{
    DeleteSettleTagRow(*c_.boardTags);
}

// ----------------------------------------------------------- correlation

void TMarginListSheets::CorrelationExit(TObject*)
{
    // The checks run in a fixed order: percents, an instrument named twice, the rows as records,
    // then repeats in the first column. Each returns on a fault, so the record's list is replaced
    // only after the last.
    TDEClientMargin* m = host_.EditedMargin();
    if (m == nullptr || c_.correlation == nullptr)
        return;
    TStringGrid& grid = *c_.correlation->strGrdAddCorrelation;
    // Closing the cell editor first brings the text still being typed into the cells the checks
    // read.
    grid.SetEditorMode(false);
    if (!CorrelationPercentsGood(grid, [this] { SelectNodeAgain(); }))
        return;
    AnsiString code;
    int row = 0;
    if (RepeatedCorrelationCode(grid, code, row))
        return ReportAtCell(grid, 0, row, WithArgument(Text(TextId::LevRepeatedInstrument), code));
    TOwnedList<TCorrelationItem> taken;
    if (!ReadCorrelationRows(grid, taken, row))
        return ReportAtCell(grid, 0, row, Text(TextId::LevIncorrectData));
    // Catches what the search above lets through: (A, B) followed by (A, blank) passes there
    // because the later row has no second instrument, and the blank one is also skipped when the
    // rows are read. Row 0 holds the titles, so a result above 0 is a real row.
    const int twice = FindDuplicateInGridColumn(grid, 0);
    if (twice > 0)
        return ReportAtCell(grid, 0, twice, Text(TextId::PageDuplicateValue) + Trim(grid.Cells(0, twice)));
    // The old records are replaced as a whole; rows lacking either instrument are not among the
    // new ones.
    m->MutableLists().correlations = std::move(taken);
    c_.correlation->cBoxAddCorrEdit->SetVisible(false);
    host_.ReloadAfterList();
}

// ------------------------------------------------------ security weights

void TMarginListSheets::WeightsEnter(TObject*)
{
    UpdateGridEditOption(*c_.weights);
}

void TMarginListSheets::WeightsKeyDown(TObject* sender, WORD& key, TShiftState shift)
{
    TStringGrid& grid = *c_.weights;
    if (RouteEditorKeyToKeyPress(grid, key, [&](char& k) { WeightsKeyPress(sender, k); }))
        return;
    if (key == 'V' && (shift & ssCtrl) != 0)
    {
        // Cleared so that the edit does not paste the raw clipboard text as well; only the number
        // paste runs.
        key = 0;
        PasteNumberFromClipboard(grid, true);
    }
    else
        TakeInsertDeleteKey(grid, key, *c_.weightAdd, *c_.weightDel);
}

void TMarginListSheets::WeightsKeyPress(TObject*, char& key)
{
    // A ";" would cut the record's line in the file, so it is turned away before the grid's own
    // key rules see it.
    RefuseSemicolon(key);
    SecurityGridKeyPress(*c_.weights, key);
}

void TMarginListSheets::WeightAdd(TObject*)
{
    const AnsiString code = AskNewSecurityCode(Text(TextId::FramesNewSecurityPrompt));
    // An empty answer adds no row.
    if (!code.empty())
        AddSecurityDiscountRow(*c_.weights, code);
}

void TMarginListSheets::WeightDelete(TObject*)
{
    TStringGrid& grid = *c_.weights;
    // The question is asked only when a data row is current, so the lone row of an empty grid
    // cannot be deleted.
    if (!DataRowCurrent(grid) || ConfirmYesNo(Text(TextId::OthersDeleteSecurity)) != IDYES)
        return;
    // Closed before the rows shift, so that the open cell's text does not end up in the row that
    // moves up.
    grid.SetEditorMode(false);
    DeleteGridRow(grid, grid.Row());
}

void TMarginListSheets::WeightsExit(TObject*)
{
    TDEClientMargin* m = host_.EditedMargin();
    if (m == nullptr)
        return;
    TStringGrid& grid = *c_.weights;
    grid.SetEditorMode(false);
    TOwnedList<TSecurityWeight> taken;
    // 1 leaves the loop below empty when the grid has no data rows.
    const int rows = HasDataRows(grid) ? grid.RowCount() : 1;
    for (int r = 1; r < rows; ++r)
    {
        // A row without a code is dropped whatever its other cells hold; its values are not even
        // read.
        if (Trim(grid.Cells(0, r)).empty())
            continue;
        auto weight = std::make_unique<TSecurityWeight>();
        try
        {
            ReadSecurityWeightRow(grid, r, *weight);
        }
        catch (const EInvalidArgument& e)
        {
            // The first value column is opened whichever value was bad; the exception's text says
            // what is wrong.
            return ReportAtCell(grid, 1, r,
                                Text(TextId::DiscBadValues) + Trim(grid.Cells(0, r)) + Text(TextId::DiscError) +
                                    e.Message());
        }
        taken.push_back(std::move(weight));
    }
    // Runs after all rows have been read, so a bad value is reported before a repeated code.
    const int twice = FindDuplicateInGridColumn(grid, 0);
    if (twice > 0)
        return ReportAtCell(grid, 0, twice, Text(TextId::PageDuplicateValue) + Trim(grid.Cells(0, twice)));
    // Sorted before it is stored; the reload after that lets the page show the record's new order.
    SortSecurityWeights(taken);
    m->MutableLists().weights = std::move(taken);
    host_.ReloadAfterList();
}

// ------------------------------------------------- limit-kind bindings

void TMarginListSheets::ClassToLimitKindExit(TObject*)
{
    // The frame's check gets the record's own list, not a copy, along with the tree and node of
    // this page.
    if (TDEClientMargin* m = host_.EditedMargin(); m != nullptr && c_.classToLimitKind != nullptr)
        LimitKindClassesFrameCheck(*c_.classToLimitKind, m->MutableLists().classToLimitKind, Tree(), host_.Node());
}

void TMarginListSheets::SecurityToLimitKindExit(TObject*)
{
    if (TDEClientMargin* m = host_.EditedMargin(); m != nullptr && c_.securityToLimitKind != nullptr)
        LimitKindInstrumentsFrameCheck(*c_.securityToLimitKind, m->MutableLists().securityToLimitKind,
                                       host_.InstrumentLimitKinds(*m),
                                       host_.Model().PositionKeepingInCalendarDaysForAllMarkets, Tree(), host_.Node());
}

void TMarginListSheets::SettleCodeToLimitKindExit(TObject*)
{
    if (TDEClientMargin* m = host_.EditedMargin(); m != nullptr && c_.settleCodeToLimitKind != nullptr)
        LimitKindClassesSettleCodesFrameCheck(*c_.settleCodeToLimitKind, m->MutableLists().settleCodeToLimitKind,
                                              Tree(), host_.Node());
}

// ------------------------------------------------- showing the record's lists

void TMarginListSheets::Show(TDEClientMargin* m)
{
    static const TDEClientMargin empty;
    const TDEClientMargin& shown = m != nullptr ? *m : empty;
    if (c_.boardTags != nullptr)
        FillBoardTags(m);
    if (c_.correlation != nullptr)
    {
        // The combo box belongs to one cell of the grid; left visible, it would stay over rows
        // that are being replaced.
        c_.correlation->cBoxAddCorrEdit->SetVisible(false);
        FillOpenCloseGrid(shown.Lists().correlations, *c_.correlation->strGrdAddCorrelation);
    }
    if (c_.classToLimitKind != nullptr)
        FillLimitKindGrid(shown.Lists().classToLimitKind, *c_.classToLimitKind->strGrid,
                          Text(TextId::PageTitleClasses));
    if (c_.securityToLimitKind != nullptr)
        FillLimitKindGrid(shown.Lists().securityToLimitKind, *c_.securityToLimitKind->strGrid,
                          Text(TextId::TitleInstruments));
    if (c_.settleCodeToLimitKind != nullptr)
        FillLimitKindClassesGrid(shown.Lists().settleCodeToLimitKind, *c_.settleCodeToLimitKind->strGrid);
    if (c_.mainMarginClasses != nullptr)
        c_.mainMarginClasses->SetText(shown.BaseSettings().MainMarginClasses);
    // The T0 frame works on this copy, and its edits reach the record only through T0ClassesExit.
    // The next two frames get the record's own lists.
    t0Classes_.Clear();
    for (int i = 0; i < shown.Lists().ClassesWithT0WritingOff.Count(); ++i)
        t0Classes_.Add(shown.Lists().ClassesWithT0WritingOff.Strings(i));
    if (c_.t0Classes != nullptr)
        c_.t0Classes->SetDataAndRefill(nullptr, &t0Classes_);
    // Lists for those two frames to hold when there is no record. They are emptied each time, as a
    // frame may have put entries into them since.
    noNegRepoClasses_.Clear();
    noAccDebtClasses_.Clear();
    if (c_.negRepoClasses != nullptr)
        c_.negRepoClasses->SetDataAndRefill(nullptr, m != nullptr ? &m->MutableLists().NegRepoSecPartAccountClasses
                                                                  : &noNegRepoClasses_);
    if (c_.accDebtClasses != nullptr)
        c_.accDebtClasses->SetDataAndRefill(nullptr, m != nullptr ? &m->MutableLists().AddLockedBoardsClasses
                                                                  : &noAccDebtClasses_);
    if (c_.weights != nullptr)
    {
        FillSecurityWeightsGrid(shown.Lists().weights, *c_.weights);
        c_.weights->SetLeftCol(0);
    }
    // Fills the grids of tags; the memos get their text and state when Enable runs, so Enable
    // belongs after this.
    FillTagMemoSheets(m);
}

void TMarginListSheets::Enable(bool editable, TDEClientMargin* m)
{
    const bool base = host_.LimitKind() == 0;
    // Lists of the base section can be edited when limit kind 0 is shown, or under any kind if the
    // page does not grey them. With greyBaseOnlyLists set and limit kind 2, this is false even for
    // an editable record.
    const bool baseLists = editable && m != nullptr && (base || !c_.greyBaseOnlyLists);
    EnableByUse(editable, m);
    ShowDiscountFrames(m, editable);
    // Without the flag these frames are left as they are: this method then neither enables nor
    // disables them.
    if (c_.greyBaseOnlyLists)
    {
        for (TWinControl* frame : std::initializer_list<TWinControl*>{c_.classToLimitKind, c_.securityToLimitKind,
                                                                     c_.settleCodeToLimitKind, c_.negRepoClasses,
                                                                     c_.accDebtClasses, c_.mainMarginClasses})
            if (frame != nullptr)
                SetControlEnabled(*frame, baseLists, true);
    }
    // This frame follows baseLists whether or not the page greys the others. With no record it is
    // unbound, so it keeps no hold on a list whose record is gone.
    if (noCurrencyRisk_ != nullptr)
    {
        SetControlEnabled(*c_.noCurrencyRisk, baseLists, true);
        // Shown after enabling: an empty list keeps its memo and radio group off.
        if (m != nullptr)
        {
            noCurrencyRisk_->Bind(m->MutableLists().instrumentsWithoutCurrencyRisk);
            noCurrencyRisk_->Fill();
        }
        else
            noCurrencyRisk_->Unbind();
    }
}

// The part of Enable that hangs on the record's two use settings, correlation here and common
// accounts in the tag sheets; each counts as on only when it equals 1.
void TMarginListSheets::EnableByUse(bool editable, const TDEClientMargin* m)
{
    if (c_.correlationPanel != nullptr)
        SetControlEnabled(*c_.correlationPanel, editable && m != nullptr && m->UseCorrelation == 1, true);
    EnableTagMemoSheets(editable, m);
}

void TMarginListSheets::ShowDiscountFrames(TDEClientMargin* m, bool editable)
{
    if (TTFrameSecurityDiscounts* d = c_.discounts)
    {
        // The frame receives addresses inside the record, so it has to be given new ones, or null
        // as below, before that record goes away.
        if (m != nullptr)
            d->SetDataAndRefill(&m->MutableLists().discounts, &m->BaseDiscCoeff1, PageNode(), &m->BaseDiscCoeff3,
                                &m->BaseDiscCoeff2);
        else
        {
            // The data is detached before the form is cleared, so clearing has no record to write
            // to.
            d->SetDataAndRefill(nullptr, nullptr, PageNode(), nullptr, nullptr);
            d->ClearForm(false);
        }
        SetControlEnabled(*d, editable && m != nullptr, true);
    }
    if (TFrameDiscountsTypeByClasses* r = c_.marketRisk)
    {
        // The market-risk levels exist only in the base section.
        const bool base = host_.LimitKind() == 0;
        // Under another limit kind the frame gets no list, is cleared and is disabled, just as
        // with no record.
        r->SetDataAndRefill(m != nullptr && base ? &m->MutableLists().discountsTypeByClasses : nullptr, PageNode(),
                            r->AllAllowed);
        if (m == nullptr || !base)
            r->ClearForm(false);
        SetControlEnabled(*r, editable && m != nullptr && base, true);
    }
}

// Forgets pending memo edits, so the next click on another tag moves there at once instead of only
// refreshing the memo.
void TMarginListSheets::ClearTagMemoChanges()
{
    tagSheets_[0].changed = false;
    tagSheets_[1].changed = false;
}

bool TMarginListSheets::NoCurrencyRiskChanged() const
{
    return noCurrencyRisk_ != nullptr && noCurrencyRisk_->Changed();
}

// --------------------------------------------------- one-column class lists

void TMarginListSheets::T0ClassesExit(TObject*)
{
    TDEClientMargin* m = host_.EditedMargin();
    if (m == nullptr || c_.t0Classes == nullptr)
        return;
    TStringGrid& grid = *c_.t0Classes->strGrdClasses;
    grid.SetEditorMode(false);
    TStringList classes;
    const int rows = HasDataRows(grid) ? grid.RowCount() : 1;
    for (int r = 1; r < rows; ++r)
    {
        const AnsiString code = Trim(grid.Cells(0, r));
        if (code.empty())
            continue;
        // The first repeat ends the exit with the record untouched: for A, B, A row 3 is opened.
        // The order typed is kept, as nothing here sorts.
        if (classes.IndexOf(code) >= 0)
            return ReportAtCell(grid, 0, r, Text(TextId::PageDuplicateValue) + code);
        classes.Add(code);
    }
    m->MutableLists().ClassesWithT0WritingOff.Clear();
    for (int i = 0; i < classes.Count(); ++i)
        m->MutableLists().ClassesWithT0WritingOff.Add(classes.Strings(i));
}

void TMarginListSheets::NegRepoClassesExit(TObject*)
{
    TDEClientMargin* m = host_.EditedMargin();
    if (m == nullptr || c_.negRepoClasses == nullptr)
        return;
    TStringGrid& grid = *c_.negRepoClasses->strGrdClasses;
    // Emptied in place because the frame holds this same list from Show; the cells still carry the
    // text to rebuild it from. Blank rows are dropped, and unlike the T0 list there is no check
    // for repeats.
    m->MutableLists().NegRepoSecPartAccountClasses.Clear();
    const int rows = HasDataRows(grid) ? grid.RowCount() : 1;
    for (int r = 1; r < rows; ++r)
        if (const AnsiString code = Trim(grid.Cells(0, r)); !code.empty())
            m->MutableLists().NegRepoSecPartAccountClasses.Add(code);
}

// ----------------------------------------------------- tag-with-memo frames

TMarginListSheets::TTagMemoSheet* TMarginListSheets::TagMemoSheetOf(TObject* sender)
{
    // The control that raised the event tells which sheet it belongs to. A sender from neither
    // frame gives null, which each handler tests before going on.
    for (int i = 0; i < 2; ++i)
        if (const TfrmTagWithMemo* tags = tagSheets_[i].frame)
            if (sender == tags->strGrdTagBoards || sender == tags->memParam || sender == tags->bBtnTagBoardsAdd ||
                sender == tags->bBtnTagBoardsDel)
                return &tagSheets_[i];
    return nullptr;
}

void TMarginListSheets::ShowTagMemoList(const TTagMemoSheet& sheet, int row)
{
    TMemo& memo = *sheet.frame->memParam;
    // Read from the shown margin rather than the edited one, so the items also appear when the
    // record cannot be changed.
    const TDEClientMargin* m = host_.ShownMargin();
    const TOwnedList<TCodeList>* list = m != nullptr ? &(m->Lists().*sheet.list) : nullptr;
    memo.Lines().Clear();
    // Grid row 1 is list entry 0. An empty list still has its placeholder row, and there row 1
    // asks for entry 0 of 0: the memo is emptied and switched off.
    if (list == nullptr || row < 1 || row - 1 >= static_cast<int>(list->size()))
    {
        memo.SetEnabled(false);
        return;
    }
    const TStringList& items = (*list)[row - 1]->list;
    for (int i = 0; i < items.Count(); ++i)
        memo.Lines().Add(items.Strings(i));
    // Follows the grid, so a caller that changes the grid's state must do that before calling
    // this.
    memo.SetEnabled(sheet.frame->strGrdTagBoards->Enabled());
}

void TMarginListSheets::FillTagMemoSheets(TDEClientMargin* m)
{
    // Takes the place of the record's list when there is no record, which leaves the grid with
    // just its placeholder row.
    static const TOwnedList<TCodeList> none;
    for (int i = 0; i < 2; ++i)
        if (TfrmTagWithMemo* tags = tagSheets_[i].frame)
        {
            tags->strGrdTagBoards->SetEditorMode(false);
            FillTagRows(*tags->strGrdTagBoards, m != nullptr ? m->Lists().*tagSheets_[i].list : none);
            if (HasDataRows(*tags->strGrdTagBoards))
                tags->strGrdTagBoards->FocusCell(0, 1);
        }
}

void TMarginListSheets::EnableTagMemoSheets(bool editable, const TDEClientMargin* m)
{
    for (int i = 0; i < 2; ++i)
        if (TfrmTagWithMemo* tags = tagSheets_[i].frame)
        {
            // The common accounts are edited only while the record uses them.
            const bool enabled =
                editable && m != nullptr && (!tagSheets_[i].usesCommonTrdAcc || m->UseCommonTrdAcc == 1);
            SetControlEnabled(*tags, enabled, true);
            tags->SetEnabled(enabled);
            // Comes after the enabling on purpose: it reads the grid's new state, and it switches
            // the memo off again when the current row has no tag.
            ShowTagMemoList(tagSheets_[i], tags->strGrdTagBoards->Row());
        }
}

void TMarginListSheets::TagMemoTextKeyPress(TObject*, char& key)
{
    RefuseSemicolon(key);
}

void TMarginListSheets::TagMemoGridKeyPress(TObject* sender, char& key)
{
    if (const TTagMemoSheet* sheet = TagMemoSheetOf(sender))
        // Esc on a new, still empty tag asks to delete it.
        CodeGridKeyPress(*sheet->frame->strGrdTagBoards, sheet->frame->bBtnTagBoardsDel, key);
}

void TMarginListSheets::TagMemoGridSetEditText(TObject* sender, int, int row, const AnsiString& value)
{
    // Each keystroke goes straight into the record: grid row 3 changes entry 2. This works only
    // while grid and list stand in the same order, so whatever reorders or shortens the list must
    // refill the grid. Text beyond 12 characters is cut from the stored code.
    const TTagMemoSheet* sheet = TagMemoSheetOf(sender);
    TDEClientMargin* m = sheet != nullptr ? host_.EditedMargin() : nullptr;
    if (m == nullptr)
        return;
    TOwnedList<TCodeList>& list = m->MutableLists().*sheet->list;
    // The list is not sorted or cleared of blanks here, since that would move rows under the open
    // editor; TagMemoGridExit drops the blank tags.
    if (row >= 1 && row - 1 < static_cast<int>(list.size()))
        list[row - 1]->code = Cut(Trim(value), kCodeLength);
}

void TMarginListSheets::TagMemoGridSelectCell(TObject* sender, int, int row, bool& canSelect)
{
    TTagMemoSheet* sheet = TagMemoSheetOf(sender);
    // Refills move the selection too; with Filling set such moves neither use up the changed flag
    // nor touch the memo.
    if (host_.Filling() || sheet == nullptr)
        return;
    if (sheet->changed)
    {
        // The memo's edit is taken first: this click only refreshes it.
        sheet->changed = false;
        canSelect = false;
        ShowTagMemoList(*sheet, sheet->frame->strGrdTagBoards->Row());
        return;
    }
    ShowTagMemoList(*sheet, row);
}

void TMarginListSheets::TagMemoGridExit(TObject* sender)
{
    const TTagMemoSheet* sheet = TagMemoSheetOf(sender);
    TDEClientMargin* m = sheet != nullptr ? host_.EditedMargin() : nullptr;
    if (m == nullptr)
        return;
    TStringGrid& grid = *sheet->frame->strGrdTagBoards;
    grid.SetEditorMode(false);
    TOwnedList<TCodeList>& list = m->MutableLists().*sheet->list;
    const int row = grid.Row();
    // Remembered by address, as dropping blank tags shifts the indexes: with blank, A, B and row 3
    // selected, B becomes entry 1 and row 2 is selected below. If the selected tag was itself
    // blank it is erased and nothing matches; the address is only compared, not followed.
    const TCodeList* selected = row >= 1 && row - 1 < static_cast<int>(list.size()) ? list[row - 1].get() : nullptr;
    erase_if(list, [](const auto& item) { return Trim(item->code).empty(); });
    // Tells TagMemoGridSelectCell to ignore the selection moves of the refill. The call gives a
    // reference to the host's flag, which must be lowered again before the user's next click.
    host_.Filling() = true;
    FillTagRows(grid, list);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == selected)
            grid.FocusCell(0, static_cast<int>(i) + 1);
    host_.Filling() = false;
    // Needed because the selection handler kept still during the refill, so the memo may show
    // another row's items.
    ShowTagMemoList(*sheet, grid.Row());
}

void TMarginListSheets::TagMemoAddClick(TObject* sender)
{
    TTagMemoSheet* sheet = TagMemoSheetOf(sender);
    TDEClientMargin* m = sheet != nullptr ? host_.EditedMargin() : nullptr;
    if (m == nullptr)
        return;
    // Starts empty, and an empty tag adds nothing, so the answer of the prompt is not looked at
    // separately.
    AnsiString tag;
    InputClientCode(Text(TextId::FramesAddingNewElement), Text(TextId::OthersNewSettleTagPrompt), "",
                    QueryCharDelimiter(), tag);
    host_.Filling() = true;
    // The tag is cut to 12 characters here as well, the same limit as for typing in the grid.
    InsertSettleTag(tag, m->MutableLists().*sheet->list, *sheet->frame->strGrdTagBoards, true, kCodeLength,
                    sheet->changed, *sheet->frame->memParam);
    host_.Filling() = false;
}

void TMarginListSheets::TagMemoDelClick(TObject* sender)
{
    TTagMemoSheet* sheet = TagMemoSheetOf(sender);
    TDEClientMargin* m = sheet != nullptr ? host_.EditedMargin() : nullptr;
    if (m == nullptr)
        return;
    host_.Filling() = true;
    const bool deleted =
        DeleteSettleTag(m->MutableLists().*sheet->list, *sheet->frame->strGrdTagBoards, sheet->changed, nullptr);
    host_.Filling() = false;
    // The selection moved while Filling was set, so the memo has to be brought to the new row by
    // hand. If the deletion was declined it already shows the right one.
    if (deleted)
        ShowTagMemoList(*sheet, sheet->frame->strGrdTagBoards->Row());
}

void TMarginListSheets::TagMemoMemoExit(TObject* sender)
{
    TTagMemoSheet* sheet = TagMemoSheetOf(sender);
    TDEClientMargin* m = sheet != nullptr ? host_.EditedMargin() : nullptr;
    if (m == nullptr)
        return;
    // Set even when the text is the same. Clicking from the memo into the grid raises this exit
    // first, and the row change that follows finds the flag and redraws the memo instead of
    // moving; the next click moves.
    sheet->changed = true;
    TOwnedList<TCodeList>& list = m->MutableLists().*sheet->list;
    // The grid's row has not changed yet at this point, so it is still the tag whose items the
    // memo shows.
    const int row = sheet->frame->strGrdTagBoards->Row();
    if (row < 1 || row - 1 >= static_cast<int>(list.size()))
        return;
    TStringList& items = list[row - 1]->list;
    items.Clear();
    AnsiString text = sheet->frame->memParam->Text();
    // A pasted ";" would cut the line in the file: it separates like ",".
    std::replace(text.begin(), text.end(), ';', ',');
    // Line breaks become separators too: "AA;BB", a CR LF pair and "CC" end up as "AA,BB,,CC",
    // which NormalizeList then gets before the text is split into items.
    std::replace(text.begin(), text.end(), '\r', ',');
    std::replace(text.begin(), text.end(), '\n', ',');
    CommaTextToStrings(NormalizeList(text, false), items, false);
}

} // namespace scrivel
