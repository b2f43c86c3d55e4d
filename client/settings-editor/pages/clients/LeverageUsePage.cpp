/*
 * Shows lists of classes or securities, a short-sale check mode, price deviations and exempt
 * classes and periods from a TOptDealer, and stores edits as controls are used or left. The
 * security lists share one set of handlers: ListOf turns the sender into an index, by which Frame,
 * List, Mark and kSecurityLists are read. In those lists grid row r stands for record r - 1, so
 * grid and records must change together. The exempt classes and periods stay in their grids until
 * their panel is left, which stores them and fills the whole page again.
 */
#include "pages/clients/LeverageUsePage.h"

#include "pages/PageKeys.h"

#include <cmath>

#include "dialogs/Dialogs.h"
#include "dialogs/SmallDialogs.h"
#include "frames/classes/TableClassesOneColumn.h"
#include "grids/GridUtils.h"
#include "grids/ListHelpers.h"
#include "model/SectionIo.h"
#include "model/SectionRules.h"
#include "text/TextUtils.h"
#include "pages/PageMount.h"
#include "pages/VolumePageKeys.h"
#include "pages/clients/ClientLeveragePage.h"
#include "pages/PageFrames.h"
#include "pages/PageGrids.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"
#include "text/DealerEditorUtils.h"
#include "grids/FilteredKey.h"
#include "grids/GridEditing.h"

#define PAGE_CLASS TLeverageUsePage
#define PAGE_ROWS "pages/clients/LeverageUsePage.def"
#define PAGE_HANDLERS "pages/clients/LeverageUsePageHandlers.def"
#define PAGE_FRAMES "pages/clients/LeverageUsePageFrames.def"
#include "pages/PageParts.h"

using namespace vcl;

namespace scrivel
{

namespace
{

constexpr int kCodeLength = 20;
// Two closing-price percentages closer than this count as the same when the edit is left.
constexpr double kPositive = 1e-13;

// Copy, paste and cut, Backspace and Enter.
// A list the file keeps as a comma list: a pasted ";" counts as a comma.
AnsiString SortedListOf(AnsiString text)
{
    for (char& c : text)
        if (c == ';')
            c = ',';
    return NormalizeSortedList(text, true);
}

// The deviations as the page shows them: the closing-price one empty when
// below 0 (not set), the last-price one below -200 (not set).
AnsiString PrevPriceText(double percent)
{
    // 0 is a real number here and is shown, while -1 gives empty text. The exit handler compares
    // the edit with this same text, so fill and exit must format alike.
    return percent < 0 ? AnsiString() : NumberText(percent);
}
// -200 is still shown; -500, which the exit handlers store for an empty edit, is not.
AnsiString LastPriceText(double percent)
{
    return percent >= -200 ? NumberText(percent) : AnsiString();
}

// The display texts of the five trading periods, in the order the period
// dialog offers them.
void PeriodTexts(TStringList& texts)
{
    // SessionNameToCode turns a stored name into the text shown to the user; SessionCodeToName
    // goes the other way when the periods are stored.
    for (const char* name : {"TRADING", "OPENING", "CLOSING", "CLOSINGAUCTION", "AUCTIONPRICE"})
    {
        AnsiString display;
        SessionNameToCode(name, display);
        texts.Add(display);
    }
}

} // namespace

// The list file is expanded here into table rows and in the constructor into name tests, so a list
// added to it reaches both. More rows than kLists do not compile.
const TLeverageUsePage::SecurityListRow TLeverageUsePage::kSecurityLists[kLists] = {
#define LEVERAGE_SECURITY_LIST(frame, sheet, left, pair, securityRows, field, firstRu, secondRu, firstEn, secondEn) \
    {&TLeverageUsePage::frame, pair, securityRows, &TOptDealer::field},
#include "pages/clients/LeverageUseLists.def"
};

TLeverageUsePage::TLeverageUsePage(TComponent* owner) : TNodePage(owner)
{
    // The frame classes are known before the first page makes its frames.
    RegisterFrameClasses();
    LoadParts();
    // Frames are matched to fields by name, so the two names have to be equal. dynamic_cast gives
    // null for a frame of another class, which is why later steps test for null.
    PlacePageFrames(*this, kPageFramePlaces,
                    [this](const AnsiString& name, TGridFrame* frame)
                    {
#define LEVERAGE_SECURITY_LIST(frm, sheet, left, pair, securityRows, field, firstRu, secondRu, firstEn, secondEn) \
    if (name == #frm)                                                                                             \
        frm = dynamic_cast<TfrmClassesWithAllSecurs*>(frame);
#include "pages/clients/LeverageUseLists.def"
                        if (name == "frmIgnoreShortPriceCheckBoard")
                            frmIgnoreShortPriceCheckBoard = dynamic_cast<TfrmTableClassesOneColumn*>(frame);
                        else if (name == "frmIgnoreShortPriceCheckPeriod")
                            frmIgnoreShortPriceCheckPeriod = dynamic_cast<TfrmTableClassesOneColumn*>(frame);
                    });
    using Self = TLeverageUsePage;
    // The list frames get the same handlers, and those that need to know their list find it from
    // the sender with ListOf. The wiring has to follow PlacePageFrames, which sets the frame
    // fields.
    for (int i = 0; i < kLists; ++i)
    {
        TfrmClassesWithAllSecurs* frame = Frame(i);
        if (frame == nullptr)
            continue;
        frame->strGrdClasses->OnKeyPress = TKeyPressEvent(this, &Self::SecurityListKeyPress);
        frame->strGrdClasses->OnSelectCell = TSelectCellEvent(this, &Self::SecurityListSelectCell);
        frame->strGrdClasses->OnSetEditText = TSetEditEvent(this, &Self::SecurityListSetEditText);
        frame->rGrpSecType->OnClick = TNotifyEvent(this, &Self::SecurityListRadioClick);
        frame->rGrpSecType->OnExit = TNotifyEvent(this, &Self::SecurityListRadioExit);
        frame->memSecurs->OnExit = TNotifyEvent(this, &Self::SecurityListMemoExit);
        frame->memSecurs->OnKeyPress = TKeyPressEvent(this, &Self::SemicolonKeyPress);
        frame->bBtnClassAdd->OnClick = TNotifyEvent(this, &Self::SecurityListAddClick);
        frame->bBtnClassDel->OnClick = TNotifyEvent(this, &Self::SecurityListDeleteClick);
        frame->OnExit = TNotifyEvent(this, &Self::SecurityListExit);
    }
    if (frmIgnoreShortPriceCheckPeriod != nullptr)
    {
        // The periods are chosen, not class codes: Add, Delete and leaving
        // the frame are the page's.
        frmIgnoreShortPriceCheckPeriod->bBtnClassesAdd->OnClick =
            TNotifyEvent(this, &Self::IgnoreShortPriceCheckPeriodAddClick);
        frmIgnoreShortPriceCheckPeriod->bBtnClassesDel->OnClick =
            TNotifyEvent(this, &Self::IgnoreShortPriceCheckPeriodDeleteClick);
        frmIgnoreShortPriceCheckPeriod->OnExit = TNotifyEvent(this, &Self::IgnoreShortPriceCheckPeriodExit);
    }
    pcMarginSecLists->SetActivePage(tsMarginal);
}

// Finds the list whose frame, or one of the controls compared here, sent an event, and gives -1
// for any other sender. A control newly wired to the list handlers has to be added to the
// comparison, or its handler returns without doing anything.
int TLeverageUsePage::ListOf(TObject* sender) const
{
    for (int i = 0; i < kLists; ++i)
    {
        const TfrmClassesWithAllSecurs* frame = Frame(i);
        if (frame != nullptr &&
            (sender == frame || sender == frame->strGrdClasses || sender == frame->memSecurs ||
             sender == frame->rGrpSecType || sender == frame->bBtnClassAdd || sender == frame->bBtnClassDel))
            return i;
    }
    return -1;
}

// Reports a bad number and brings the user back to the edit. The callers return without storing,
// so the model keeps its number and the edit keeps the typed text.
void TLeverageUsePage::RefuseEdit(TEdit& edit, TextId message)
{
    ShowMessage(Text(message));
    MarkOwnNodeSelected();
    // The focus is set last, so that it ends in the edit. In VCL SetFocus raises an exception on a
    // control that cannot take the focus, hence the test.
    if (edit.CanFocus())
        edit.SetFocus();
}

// Also serves as the refresh after the exempt classes or periods are stored, so it has to work on
// a page already in use: it ends cell editing and resets the controls before it shows the model.
void TLeverageUsePage::FillLeverageUsePage()
{
    if (model_ == nullptr)
        return;
    TOptDealer& d = *model_;
    filling_ = true;
    for (int i = 0; i < kLists; ++i)
    {
        TfrmClassesWithAllSecurs* frame = Frame(i);
        if (frame == nullptr)
            continue;
        for (TWinControl* control : std::initializer_list<TWinControl*>{frame->strGrdClasses, frame->memSecurs,
                                                                        frame->bBtnClassAdd, frame->bBtnClassDel})
        {
            control->SetEnabled(true);
            control->Font().SetColor(clBlack);
        }
        TStringList codes;
        // The codes are added in record order, because the handlers take Row() - 1 as the index
        // into the same list.
        for (const auto& record : List(i))
            codes.Add(record->classCode);
        TStringGrid& grid = *frame->strGrdClasses;
        grid.SetEditorMode(false);
        FillCodeListGrid(grid, codes,
                         Text(kSecurityLists[i].securityRows ? TextId::Step2SecurityColumn : TextId::Step2ClassColumn));
        // A throwaway mark: showing the first row is not an edit, so the list's own Mark is not
        // passed.
        bool none = false;
        // Row 1 is the first data row; an empty list falls back to row 0, the heading.
        ClassesWithSecuritiesSelectRow(*frame, List(i), grid.RowCount() > 1 ? 1 : 0, true, none, nullptr);
    }
    edtPrevPricePercent->SetText(PrevPriceText(d.PrevPricePercent));
    EnableLastPricePercent();
    // Shown as held, also while greyed: the fill keeps what the file gave.
    edtLastPricePercent->SetText(LastPriceText(d.LastPricePercent));
    edtClientMinMargin->SetText(NumberText(d.MinMargin));
    edtPrevPricePercent->SetEnabled(true);
    filling_ = false;

    // rGrpShortClick does not look at filling_, so the group is shown through ShowShortCheck,
    // which raises the flag that handler does check.
    ShowShortCheck(TShortCheckShown::ByLists);

    if (frmIgnoreShortPriceCheckBoard != nullptr)
    {
        frmIgnoreShortPriceCheckBoard->strGrdClasses->SetEditorMode(false);
        FillHostClassGrid(*frmIgnoreShortPriceCheckBoard->strGrdClasses, &d.IgnoreShortPriceCheckBoard,
                          Text(TextId::FramesTitleClasses));
    }
    SetControlEnabled(*pnlIgnoreShortPriceCheckBoard, d.PrevPricePercent > kPositive, true);
    pnlIgnoreShortPriceCheckBoard->SetEnabled(d.PrevPricePercent > kPositive);
    FillPeriodsGrid();
    marks_[0] = false;
}

void TLeverageUsePage::FillPeriodsGrid()
{
    if (frmIgnoreShortPriceCheckPeriod == nullptr)
        return;
    TStringList texts;
    for (int i = 0; i < model_->IgnoreShortPriceCheckPeriod.Count(); ++i)
    {
        AnsiString display;
        SessionNameToCode(model_->IgnoreShortPriceCheckPeriod.Strings(i), display);
        // A name with no display text gets no row, so the grid can have fewer rows than the
        // setting has names.
        if (!display.empty())
            texts.Add(display);
    }
    TStringGrid& grid = *frmIgnoreShortPriceCheckPeriod->strGrdClasses;
    grid.SetEditorMode(false);
    grid.SetHint(Text(TextId::LevUsePeriodTitle));
    FillStringsGrid(grid, &texts, Text(TextId::LevUsePeriodsTitle));
}

void TLeverageUsePage::EnableLastPricePercent()
{
    // Both the last-price edit and the exempt classes depend on a positive closing-price
    // deviation. It is read from the model, not from the edit, so a caller has to store a new
    // number first.
    const bool enabled = model_->PrevPricePercent > 0;
    edtLastPricePercent->SetEnabled(enabled);
    SetControlEnabled(*pnlIgnoreShortPriceCheckBoard, enabled, true);
    pnlIgnoreShortPriceCheckBoard->SetEnabled(enabled);
}

// ------------------------------------------------ short check, deviations

void TLeverageUsePage::rGrpShortClick(TObject*)
{
    if (model_ == nullptr)
        return;
    if (showingShortCheck_)
        return;
    const int item = rGrpShort->ItemIndex();
    // The chosen item becomes two flags, of which at most one is set: item 0 clears both, 1 sets
    // Restricted and 2 sets Volume.
    model_->Restricted = item == 1;
    model_->Volume = item == 2;
    // A short-sale check in force leaves no joint money limit.
    if (item != 0)
        model_->UseOnlyMoneyLimitForOldMargin = false;
}

// Enabled opens the group without consulting the lists, which suits an add, since a record now
// exists. The other two leave the decision to EnableShortCheckGroup. The flag stays up through
// both branches, so that a click raised by them is not stored as the user's choice.
void TLeverageUsePage::ShowShortCheck(TShortCheckShown how)
{
    showingShortCheck_ = true;
    if (how == TShortCheckShown::Enabled)
    {
        rGrpShort->SetEnabled(true);
        ShowShortCheckMode(*rGrpShort, *model_);
    }
    else
        EnableShortCheckGroup(*rGrpShort, *model_, how == TShortCheckShown::ClearedWhenDisabled);
    showingShortCheck_ = false;
}

void TLeverageUsePage::edtPrevPricePercentKeyPress(TObject*, char& key)
{
    TakeFilteredKey(key, CheckFloatKey(key, edtPrevPricePercent->Text()));
}

// Unlocks the last-price edit while the number is still being typed, because Tab passes over a
// disabled control. Typing 5 unlocks it; 0 or 101 leaves it as it was, and locking is left to the
// exit handler.
void TLeverageUsePage::edtPrevPricePercentChange(TObject*)
{
    double value = 0;
    if (TryStrToFloat(Trim(edtPrevPricePercent->Text()), value) && value >= kPositive && value <= 100)
        edtLastPricePercent->SetEnabled(true);
}

void TLeverageUsePage::edtPrevPricePercentExit(TObject*)
{
    // Text that still shows the held number is not parsed, so passing through cannot replace the
    // stored number with one read back from its display form.
    if (model_ == nullptr || filling_ || ShowsHeld(*edtPrevPricePercent, PrevPriceText(model_->PrevPricePercent)))
        return;
    double value = -1;
    if (!EditNumber(*edtPrevPricePercent, -1, value) || value > 100)
        return RefuseEdit(*edtPrevPricePercent, TextId::LevBadPrevPricePercent);
    TOptDealer& d = *model_;
    // Worked out before the assignment, which overwrites the old number. Going from 5 to 0 is a
    // change, so both other deviations become -500 and the last-price edit is emptied; a held 0
    // retyped as 0.0 is not.
    const bool changed = std::fabs(value - d.PrevPricePercent) >= kPositive;
    d.PrevPricePercent = value;
    // Without a closing-price deviation the two others mean nothing: the
    // person taking it away takes them too; passing through keeps them.
    if (changed && value <= 0)
    {
        d.CurrPricePercent = -500;
        d.LastPricePercent = -500;
        edtLastPricePercent->SetText("");
    }
    // Runs after the store, and locks the last-price edit again when the new number is 0 or below.
    EnableLastPricePercent();
}

void TLeverageUsePage::edtLastPricePercentKeyPress(TObject*, char& key)
{
    TEdit& edit = *edtLastPricePercent;
    TakeFilteredKey(key, FilterEditNumberKey(key, edit.Text(), edit.SelStart(), edit.SelLength(), 6, false, true));
}

void TLeverageUsePage::edtLastPricePercentExit(TObject*)
{
    if (model_ == nullptr || filling_ || ShowsHeld(*edtLastPricePercent, LastPriceText(model_->LastPricePercent)))
        return;
    double value = -500;
    if (!EditNumber(*edtLastPricePercent, -500, value) || value > 100)
        return RefuseEdit(*edtLastPricePercent, TextId::LevBadLastPricePercent);
    // Empty text stores -500 directly, without normalising, and LastPriceText shows that as empty
    // again.
    model_->LastPricePercent = Trim(edtLastPricePercent->Text()).empty() ? -500 : NormalizePricePercent(true, value);
}

void TLeverageUsePage::edtClientMinMarginExit(TObject*)
{
    if (model_ == nullptr || filling_)
        return;
    double value = -1;
    if (!EditNumber(*edtClientMinMargin, -1, value))
        return RefuseEdit(*edtClientMinMargin, TextId::LevBadMinMargin);
    model_->MinMargin = value;
}

// Typed semicolons are refused here. Pasted ones do not arrive as single key presses, so
// SortedListOf turns them into commas when the memo is stored.
void TLeverageUsePage::SemicolonKeyPress(TObject*, char& key)
{
    RefuseSemicolon(key);
}

// -------------------------------------------------- the security lists

void TLeverageUsePage::SecurityListKeyPress(TObject* sender, char& key)
{
    const int list = ListOf(sender);
    if (list < 0)
        return;
    TfrmClassesWithAllSecurs& frame = *Frame(list);
    if (TakeRowKey(*frame.strGrdClasses, key, *frame.bBtnClassDel))
        return;
    if (LatinLetterOrDigit(key))
    {
        // Mark returns a reference, so this flags the list as edited; SecurityListRadioExit stores
        // nothing without that flag.
        Mark(list) = true;
        return;
    }
    if (!PassingControlKey(key))
    {
        key = 0;
        MessageBeep(MB_OK);
    }
}

void TLeverageUsePage::SecurityListSelectCell(TObject* sender, int, int row, bool& canSelect)
{
    const int list = ListOf(sender);
    // The fill selects a row in each list itself, so a selection event it raises is not handled a
    // second time here.
    if (list < 0 || model_ == nullptr || filling_)
        return;
    ClassesWithSecuritiesSelectRow(*Frame(list), List(list), row, canSelect, Mark(list), nullptr);
}

void TLeverageUsePage::SecurityListSetEditText(TObject* sender, int, int row, const AnsiString& value)
{
    const int list = ListOf(sender);
    if (list < 0 || model_ == nullptr || row < 1)
        return;
    TAllowedSecurityList& records = List(list);
    // The record is found from the grid's current row, so row 3 is records[2]. The code is stored
    // on each change of the text, which keeps the record in step with its cell.
    const int index = Frame(list)->strGrdClasses->Row() - 1;
    if (index >= 0 && index < static_cast<int>(records.size()))
        records[static_cast<std::size_t>(index)]->classCode = value.substr(0, kCodeLength);
}

void TLeverageUsePage::SecurityListRadioClick(TObject* sender)
{
    const int list = ListOf(sender);
    if (list < 0 || filling_)
        return;
    ClassesWithSecuritiesRadioClick(*Frame(list), Mark(list));
}

// Stores the choice in the current record if the list is marked as edited: "<ALL>" for the first
// radio item, otherwise the memo's codes as a sorted comma list.
void TLeverageUsePage::SecurityListRadioExit(TObject* sender)
{
    const int list = ListOf(sender);
    if (list < 0 || model_ == nullptr || !Mark(list))
        return;
    TfrmClassesWithAllSecurs& frame = *Frame(list);
    TAllowedSecurityList& records = List(list);
    const int index = frame.strGrdClasses->Row() - 1;
    if (!DataRowCurrent(*frame.strGrdClasses) || index < 0 || index >= static_cast<int>(records.size()))
        return;
    records[static_cast<std::size_t>(index)]->list =
        frame.rGrpSecType->ItemIndex() == 0 ? AnsiString("<ALL>") : SortedListOf(frame.memSecurs->Text());
}

void TLeverageUsePage::SecurityListMemoExit(TObject* sender)
{
    const int list = ListOf(sender);
    if (list < 0 || model_ == nullptr)
        return;
    // Leaving the memo marks the list, so a later exit from the radio group will store its choice
    // too.
    Mark(list) = true;
    TfrmClassesWithAllSecurs& frame = *Frame(list);
    TAllowedSecurityList& records = List(list);
    const int index = frame.strGrdClasses->Row() - 1;
    if (!DataRowCurrent(*frame.strGrdClasses) || index < 0 || index >= static_cast<int>(records.size()))
        return;
    records[static_cast<std::size_t>(index)]->list = SortedListOf(frame.memSecurs->Text());
}

void TLeverageUsePage::SecurityListAddClick(TObject* sender)
{
    const int list = ListOf(sender);
    if (list < 0 || model_ == nullptr)
        return;
    TfrmClassesWithAllSecurs& frame = *Frame(list);
    // A result of 0 is taken as nothing added, so neither the mark nor the short-sale check is
    // touched.
    if (AddSecurityToGridList(List(list), *frame.strGrdClasses, *frame.memSecurs, frame.rGrpSecType,
                              kSecurityLists[list].securityRows, false, true) == 0)
        return;
    Mark(list) = true;
    ShowShortCheck(TShortCheckShown::Enabled);
}

void TLeverageUsePage::SecurityListDeleteClick(TObject* sender)
{
    const int list = ListOf(sender);
    if (list < 0 || model_ == nullptr)
        return;
    TfrmClassesWithAllSecurs& frame = *Frame(list);
    if (DeleteGridListItem(List(list), *frame.strGrdClasses, frame.bBtnClassDel) == 0)
        return;
    Mark(list) = true;
    // The last marginal or collateral record taken away takes the check.
    ShowShortCheck(TShortCheckShown::ClearedWhenDisabled);
}

void TLeverageUsePage::SecurityListExit(TObject* sender)
{
    const int list = ListOf(sender);
    if (list < 0 || model_ == nullptr)
        return;
    TformDealerEdit* window = TformDealerEdit::Instance();
    // With no editor window there is no tree, and the check gets null in its place.
    ClassesWithSecuritiesCheck(*Frame(list), List(list), Mark(list), window != nullptr ? window->treeOptions : nullptr,
                               kSecurityLists[list].securityRows, kNode);
}

// ------------------------------------------------ exempt classes, periods

bool TLeverageUsePage::CollectGridCodes(TStringGrid& grid, TStringList& codes)
{
    // An empty grid is a valid answer: true with no codes, which lets the callers clear the
    // setting. False means a repeat was found; codes is then untouched and the callers leave the
    // model alone.
    if (!HasDataRows(grid))
        return true;
    const int repeated = FindDuplicateInGridColumn(grid, 0);
    if (repeated >= 1)
    {
        ShowMessage(Text(TextId::DuplicateValue) + grid.Cells(0, repeated));
        MarkOwnNodeSelected();
        FocusGridCell(grid, 0, repeated);
        return false;
    }
    for (int row = 1; row < grid.RowCount(); ++row)
        if (!Trim(grid.Cells(0, row)).empty())
            codes.Add(Trim(grid.Cells(0, row)));
    return true;
}

void TLeverageUsePage::pnlIgnoreShortPriceCheckBoardExit(TObject*)
{
    if (model_ == nullptr || frmIgnoreShortPriceCheckBoard == nullptr)
        return;
    // The codes are collected apart from the model, so a repeated class leaves the stored list
    // whole.
    TStringList codes;
    if (!CollectGridCodes(*frmIgnoreShortPriceCheckBoard->strGrdClasses, codes))
        return;
    model_->IgnoreShortPriceCheckBoard.Clear();
    for (int i = 0; i < codes.Count(); ++i)
        model_->IgnoreShortPriceCheckBoard.Add(codes.Strings(i));
    FillLeverageUsePage();
}

// Adds to the grid alone; the model takes the period in pnlIgnoreShortPriceCheckPeriodExit, where
// a period chosen twice is refused. The frame needs no null test, as the constructor wires this
// handler only when the frame exists.
void TLeverageUsePage::IgnoreShortPriceCheckPeriodAddClick(TObject*)
{
    TStringList periods;
    PeriodTexts(periods);
    AnsiString chosen;
    if (!InputSessionPeriod(chosen, periods) || chosen.empty())
        return;
    TStringGrid& grid = *frmIgnoreShortPriceCheckPeriod->strGrdClasses;
    grid.SetEditorMode(false);
    const int row = InsertGridRowSorted(grid, chosen, 0);
    if (grid.RowCount() > 1)
    {
        grid.SetFixedRows(1);
        grid.SetCells(0, 0, Text(TextId::LevUsePeriodTitle));
    }
    SelectGridCell(grid, 0, row);
    if (grid.CanFocus())
        grid.SetFocus();
}

void TLeverageUsePage::IgnoreShortPriceCheckPeriodDeleteClick(TObject*)
{
    TStringGrid& grid = *frmIgnoreShortPriceCheckPeriod->strGrdClasses;
    if (!DataRowCurrent(grid))
        return;
    DeleteCurrentRowAsked(grid, Text(TextId::LevUseDeletePeriod));
}

void TLeverageUsePage::IgnoreShortPriceCheckPeriodExit(TObject*)
{
    // The periods are checked when their panel is left.
}

void TLeverageUsePage::pnlIgnoreShortPriceCheckPeriodExit(TObject*)
{
    if (model_ == nullptr || frmIgnoreShortPriceCheckPeriod == nullptr)
        return;
    TStringList texts;
    if (!CollectGridCodes(*frmIgnoreShortPriceCheckPeriod->strGrdClasses, texts))
        return;
    TStringList& periods = model_->IgnoreShortPriceCheckPeriod;
    // periods refers to the model's own list, which the loop still searches for held spellings, so
    // the new names are gathered apart and put in after it.
    TStringList names;
    for (int i = 0; i < texts.Count(); ++i)
    {
        // A period the settings hold keeps its name as the file spelt it.
        AnsiString name;
        // The search stops at the first held name whose display text matches without regard to
        // case. Texts are compared, not names, because the grid holds texts.
        for (int held = 0; held < periods.Count() && name.empty(); ++held)
        {
            AnsiString display;
            SessionNameToCode(periods.Strings(held), display);
            if (AnsiSameText(display, texts.Strings(i)))
                name = periods.Strings(held);
        }
        // A period new to the settings gets its name from its text, and a text that yields no name
        // is dropped.
        if (name.empty())
            SessionCodeToName(texts.Strings(i), name);
        if (!name.empty())
            names.Add(name);
    }
    periods.Clear();
    for (int i = 0; i < names.Count(); ++i)
        periods.Add(names.Strings(i));
    FillLeverageUsePage();
}

TLeverageUsePage* MountLeverageUsePage(TWinControl* sheet, TOptDealer& model)
{
    // The page has to be bound to the model before the fill runs, since the fill returns at once
    // while model_ is null.
    return MountPage<TLeverageUsePage>(sheet, &TLeverageUsePage::FillLeverageUsePage, model);
}

} // namespace scrivel
