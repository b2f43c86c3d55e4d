/*
 * Edits the security permissions and prohibitions of a TOptDealer model through one form page, for
 * the hard settings or their soft twin. The constructor connects three class panels to shared
 * handlers, which find the panel from the sender and the record from the grid's current row, then
 * write straight into the model's list. The option-order grid works differently: its rows stay
 * text until the panel is left, when they are parsed and replace the model's list as a whole. Two
 * flags hold this together: moving_ mutes handlers while code moves a selection, and checking_
 * stops an exit check from starting another. The page needs its model and one fill before the
 * class panels have lists to edit.
 */
#include "pages/securities/AllowedSecurityPage.h"

#include "pages/PageKeys.h"
#include "pages/PageGrids.h"
#include <algorithm>
#include <cmath>
#include <vector>

#include "dialogs/ClassDialogs.h"
#include "dialogs/Dialogs.h"
#include "frames/restrictions/MaxSettleDateByAssetType.h"
#include "grids/GridUtils.h"
#include "grids/ListHelpers.h"
#include "frames/PanelChecks.h"
#include "model/SectionRules.h"
#include "text/TextUtils.h"
#include "pages/PageFrames.h"
#include "pages/PageMount.h"
#include "pages/SecuritiesFamily.h"
#include "pages/VolumePageKeys.h"
#include "grids/EditorWindow.h"
#include "host/HostServices.h"
#include "text/DealerEditorUtils.h"
#include "grids/FilteredKey.h"
#include "grids/GridEditing.h"
#include "grids/OptionControls.h"

// These names must be defined before PageParts.h is included, since that header is configured by
// them.
#define PAGE_CLASS TAllowedSecurityPage
#define PAGE_ROWS "pages/securities/AllowedSecurityPage.def"
#define PAGE_HANDLERS "pages/securities/AllowedSecurityPageHandlers.def"
#define PAGE_FRAMES_BY_NAME "pages/securities/AllowedSecurityPageFrames.def"
#include "pages/PageParts.h"

using namespace vcl;

namespace scrivel
{

namespace
{

// Codes are cut to this many characters both when typed into a class grid and when a class is
// added.
constexpr int kClassCodeLength = 20;
constexpr int kSecurityCodeLength = 12;
// Times are kept as fractions of a day, so one second is about 0.0000116. It serves as the
// tolerance when two times are compared.
constexpr double kSecond = 1.0 / 86400;
// 23:59 as a fraction of a day: 1439 minutes out of 1440, about 0.99931. It is the end time of a
// restriction without time limits, so the day's last minute is not counted up to 1.0.
constexpr double kDayEnd = 23.0 / 24 + 59.0 / 1440;

// Copy, paste and cut, Backspace and Enter.
// A list the file keeps as a comma list: a pasted ";" counts as a comma.
AnsiString SortedListOf(AnsiString text)
{
    for (char& c : text)
        if (c == ';')
            c = ',';
    return NormalizeSortedList(text, true);
}

// Tells whether a restriction covers 00:00 to 23:59, in which case the time edits are shown blank.
// The comparison allows under a second of difference because the times are doubles; an end of
// 23:58 is 60 seconds off and so is shown as a real time.
bool WholeDay(const TAllowedSecurity& record)
{
    return std::fabs(record.timeFrom) < kSecond && std::fabs(record.timeTo - kDayEnd) < kSecond;
}

// A negative number stands for a limit that is not set and gives an empty cell. Zero is a real
// value and is shown as 0.
AnsiString OptionNumberText(double value)
{
    return value < 0 ? AnsiString() : FloatToStr(value);
}

// The same rule for whole-number terms. Leaving the option-order panel stores an empty term cell
// as -1, so an unset term survives being shown and collected again.
AnsiString OptionTermText(int value)
{
    return value < 0 ? AnsiString() : IntToStr(value);
}

// Writes the records as text, one per row. Nothing ties a row to its record afterwards, so edits
// reach the model when the panel is left.
void FillOptionOrderRestrictionsGrid(TStringGrid& grid, const TOwnedList<TRestrictOptionOrders>& list)
{
    PrepareGridRows(grid, static_cast<int>(list.size()));
    SetGridTitles(grid, {Text(TextId::AllowedTitleBaseActive), Text(TextId::AllowedTitleLastExpiration),
                         Text(TextId::AllowedTitleMaxStrike), Text(TextId::AllowedTitleMinPeriod),
                         Text(TextId::AllowedTitleMaxPeriod)});
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        // Row 0 holds the titles, so record 0 goes to row 1.
        const int row = static_cast<int>(i) + 1;
        const TRestrictOptionOrders& r = *list[i];
        grid.SetCells(0, row, AnsiString(r.code.c_str()));
        // A negative date means no last expiration and shows as an empty cell; the collection on
        // exit turns the empty cell back into -1.
        grid.SetCells(1, row, r.limitDate < 0 ? AnsiString() : FormatDateTime("dd.mm.yyyy", r.limitDate));
        grid.SetCells(2, row, OptionNumberText(r.strikeDeviation));
        grid.SetCells(3, row, OptionTermText(r.firstTerm));
        grid.SetCells(4, row, OptionTermText(r.secondTerm));
    }
}

} // namespace

// Shows a list of class records as the class grid of its panel: "Класс"
// over the codes, "<нет классов>" alone without records; the selected
// cell kept where it still exists.
void FillClassCodeGrid(TStringGrid& grid, const TAllowedSecurityList& list)
{
    // The selection is read before the rows are rebuilt, as the rebuild may change it.
    const int col = grid.Col();
    const int row = grid.Row();
    PrepareGridRows(grid, static_cast<int>(list.size()));
    grid.SetCells(0, 0, Text(list.empty() ? TextId::NoClasses : TextId::TitleClass));
    for (std::size_t i = 0; i < list.size(); ++i)
        grid.SetCells(0, static_cast<int>(i) + 1, list[i]->classCode);
    // The old position is limited to the grid's new size: with a RowCount of 4, a former row 5
    // becomes row 3.
    grid.FocusCell(std::min(col, grid.ColCount() - 1), std::min(row, grid.RowCount() - 1));
}

// Loads the controls, then connects the frames' events by hand. The lists are not bound here, so
// until the first fill the class handlers find a null list and do nothing to the model.
TAllowedSecurityPage::TAllowedSecurityPage(TComponent* owner) : TSettingsPage(owner)
{
    // The window made outside a dialog has not registered the frame
    // classes yet.
    RegisterFrameClasses();
    LoadParts();
    // The frame pointers are read after the parts are loaded. A frame that is absent stays null
    // here, and its panel is then skipped.
    panels_[kAllowed].frame = frmAllowedSecur;
    panels_[kRestrictOpen].frame = frmRestrictOpenSecur;
    panels_[kRestrict].frame = frmRestrictSecurity;
    for (ClassPanel& panel : panels_)
    {
        if (panel.frame == nullptr)
            continue;
        // The three panels share one set of handlers; PanelOf later tells them apart by the
        // sender, so a control connected here must also be listed there.
        TStringGrid& grid = *panel.frame->strGrdClasses;
        grid.OnKeyPress = TKeyPressEvent(this, &TAllowedSecurityPage::ClassGridKeyPress);
        grid.OnSetEditText = TSetEditEvent(this, &TAllowedSecurityPage::ClassGridSetEditText);
        grid.OnSelectCell = TSelectCellEvent(this, &TAllowedSecurityPage::ClassGridSelectCell);
        grid.OnExit = TNotifyEvent(this, &TAllowedSecurityPage::ClassGridExit);
        panel.frame->memSecurs->OnExit = TNotifyEvent(this, &TAllowedSecurityPage::ClassMemoExit);
        panel.frame->memSecurs->OnKeyPress = TKeyPressEvent(this, &TAllowedSecurityPage::SemicolonKeyPress);
        panel.frame->bBtnClassAdd->OnClick = TNotifyEvent(this, &TAllowedSecurityPage::ClassAddClick);
        panel.frame->bBtnClassDel->OnClick = TNotifyEvent(this, &TAllowedSecurityPage::ClassDeleteClick);
    }
    // The choice between the whole class and a list of securities exists for this panel's frame,
    // so its radio handlers address kRestrict directly and need no sender.
    if (frmRestrictSecurity != nullptr && frmRestrictSecurity->rGrpSecType != nullptr)
    {
        frmRestrictSecurity->rGrpSecType->OnClick =
            TNotifyEvent(this, &TAllowedSecurityPage::RestrictSecurityRadioClick);
        frmRestrictSecurity->rGrpSecType->OnExit = TNotifyEvent(this, &TAllowedSecurityPage::RestrictSecurityRadioExit);
    }
    // This frame edits side-and-term records, not class records, so it has its own handlers and
    // its own changed flag.
    if (frmSecurityRestricted != nullptr)
    {
        TStringGrid& grid = *frmSecurityRestricted->strGrdClasses;
        grid.OnKeyPress = TKeyPressEvent(this, &TAllowedSecurityPage::SecurityRestrictedKeyPress);
        grid.OnSetEditText = TSetEditEvent(this, &TAllowedSecurityPage::SecurityRestrictedSetEditText);
        grid.OnSelectCell = TSelectCellEvent(this, &TAllowedSecurityPage::SecurityRestrictedSelectCell);
        frmSecurityRestricted->rGrpSecType->OnClick =
            TNotifyEvent(this, &TAllowedSecurityPage::SecurityRestrictedRadioClick);
        frmSecurityRestricted->rGrpSecType->OnExit =
            TNotifyEvent(this, &TAllowedSecurityPage::SecurityRestrictedRadioExit);
        frmSecurityRestricted->memSecurs->OnExit =
            TNotifyEvent(this, &TAllowedSecurityPage::SecurityRestrictedMemoExit);
        frmSecurityRestricted->memSecurs->OnKeyPress = TKeyPressEvent(this, &TAllowedSecurityPage::SemicolonKeyPress);
        frmSecurityRestricted->bBtnClassAdd->OnClick =
            TNotifyEvent(this, &TAllowedSecurityPage::SecurityRestrictedAddClick);
        frmSecurityRestricted->bBtnClassDel->OnClick =
            TNotifyEvent(this, &TAllowedSecurityPage::SecurityRestrictedDeleteClick);
    }
    // The places the soft variant moves from, as designed.
    designOptionOrdersTop_ = pnlRestrictOptionOrders->Top();
    // Kept once because the fill moves this panel: after a soft fill its current position is no
    // longer the designed one.
    designSecurityRestrictedLeft_ = pnlSecurityRestricted->Left();
    designSecurityRestrictedTop_ = pnlSecurityRestricted->Top();
    // Each column as wide as its title.
    const int widths[] = {110, 180, 210, 192, 192};
    for (int col = 0; col < strGrdRestrictOptionOrders->ColCount() && col < 5; ++col)
        strGrdRestrictOptionOrders->SetColWidths(col, widths[col]);
    pcASSecurities->SetActivePage(tsASSByClass);
}

// Gives the prohibited-securities list of the current mode, or null without a model. Handlers call
// it afresh each time instead of keeping the pointer, so they follow a change of mode.
TSideTermList* TAllowedSecurityPage::SecurityRestricted() const
{
    return model_ == nullptr ? nullptr : model_->SecurityRestricted.Ref(softMode_, nullptr);
}

// Loads the page from the model for one mode and may be called again to switch. The class lists
// are bound in both modes, though their tab is shown in hard mode alone.
void TAllowedSecurityPage::FillAllowedSecurityPage(int softMode)
{
    if (model_ == nullptr)
        return;
    // Any non-zero mode counts as soft, so softMode_ holds either 0 or 1.
    softMode_ = softMode == 0 ? 0 : 1;
    const bool hard = softMode_ == 0;
    // The panels point into the model and do not own the lists, so the model must live as long as
    // the page uses them.
    panels_[kAllowed].list = &model_->AllowedSecurity;
    panels_[kRestrictOpen].list = &model_->RestrictOpenSecurity;
    panels_[kRestrict].list = &model_->RestrictSecurity;
    for (int p = 0; p < kPanels; ++p)
    {
        FillClassGrid(p);
        // Cleared after the grid is filled, so that loading does not count as an edit.
        panels_[p].changed = false;
    }
    ShowTabSheet(*tsASSByClass, hard);
    if (!hard)
        pcASSecurities->SetActivePage(tsASSBySecurities);

    if (frmSecurityRestricted != nullptr)
    {
        TStringGrid& grid = *frmSecurityRestricted->strGrdClasses;
        // Without this flag a selection made while filling would run SecurityRestrictedSelectCell
        // on a half-filled panel.
        moving_ = true;
        if (TSideTermList* list = SecurityRestricted())
        {
            FillInstrumentsGrid(grid, *list, nullptr);
            grid.SetCells(0, 0, Text(TextId::TitleInstruments));
            // A local flag is passed in place of securityRestrictedChanged_, as showing the first
            // row is not an edit.
            bool changed = false;
            ClassesWithAllSecursSelectRow(*frmSecurityRestricted, *list, grid.Row(), true, changed,
                                          *rGrpSecurityRestrictedSide);
            // With no record to write to, the memo, the radio group and the side are disabled.
            if (list->empty())
            {
                frmSecurityRestricted->memSecurs->Lines().Clear();
                frmSecurityRestricted->memSecurs->SetEnabled(false);
                frmSecurityRestricted->rGrpSecType->SetEnabled(false);
                rGrpSecurityRestrictedSide->SetEnabled(false);
            }
        }
        moving_ = false;
        securityRestrictedChanged_ = false;
    }

    pnlRestrictOptionOrders->SetVisible(hard);
    // The flag is set while a refused option-order collection selects this node again. Refilling
    // then would replace the rows the user must correct with the ones in the settings.
    if (!keepOptionOrders_)
        FillOptionOrders();

    if (frmMaxSettleDateByAssetTypeGlobal != nullptr)
        frmMaxSettleDateByAssetTypeGlobal->SetVisible(hard);
    pnlAllowedISINPrefix->SetVisible(hard);
    if (hard)
    {
        // The designed place is set again each time, because an earlier soft fill may have moved
        // the panel.
        pnlSecurityRestricted->SetBounds(designSecurityRestrictedLeft_, designSecurityRestrictedTop_,
                                         pnlSecurityRestricted->Width(), pnlSecurityRestricted->Height());
        if (frmMaxSettleDateByAssetTypeGlobal != nullptr)
            frmMaxSettleDateByAssetTypeGlobal->SetDataAndRefill(&model_->Life, &model_->MaxSettleDateByAssetType, false,
                                                                WindowNode(kHardNode));
        cBoxAllowPosClosingForInvalidISINPrefix->SetChecked(model_->AllowPosClosingForInvalidISINPrefix);
        edtAllowedISINPrefix->SetText(model_->AllowedISINPrefix);
        // Called directly, so that the checkbox and its label match the loaded prefixes without
        // relying on a change event.
        edtAllowedISINPrefixChange(edtAllowedISINPrefix);
    }
    else
    {
        // In soft mode the option-order panel is hidden, and this one moves up to its top while
        // keeping its designed left edge.
        pnlSecurityRestricted->SetBounds(designSecurityRestrictedLeft_, designOptionOrdersTop_,
                                         pnlSecurityRestricted->Width(), pnlSecurityRestricted->Height());
    }
}

// ------------------------------------------------------------ class grids

int TAllowedSecurityPage::PanelOf(TObject* sender) const
{
    // Finds the panel whose grid, memo or button raised the event, and gives -1 for any other
    // sender. Callers must test for -1 before indexing panels_.
    for (int p = 0; p < kPanels; ++p)
    {
        const TClassesMemoFrame* frame = panels_[p].frame;
        if (frame != nullptr && (sender == frame->strGrdClasses || sender == frame->memSecurs ||
                                 sender == frame->bBtnClassAdd || sender == frame->bBtnClassDel))
            return p;
    }
    return -1;
}

// Maps the grid's current row to its record: row 1 is record 0. It gives null when the frame or
// list is missing, when no data row is current, or when the row lies past the list's end. The list
// owns the record, so the pointer must not be used after the record is erased.
TAllowedSecurity* TAllowedSecurityPage::SelectedRecord(int panel) const
{
    const ClassPanel& p = panels_[panel];
    if (p.frame == nullptr || p.list == nullptr || !DataRowCurrent(*p.frame->strGrdClasses))
        return nullptr;
    const int index = p.frame->strGrdClasses->Row() - 1;
    return index < static_cast<int>(p.list->size()) ? (*p.list)[static_cast<std::size_t>(index)].get() : nullptr;
}

// Refills the grid with the handlers muted, then shows the current row's record explicitly,
// because the muted select handler did not.
void TAllowedSecurityPage::FillClassGrid(int panel)
{
    ClassPanel& p = panels_[panel];
    if (p.frame == nullptr || p.list == nullptr)
        return;
    moving_ = true;
    FillClassCodeGrid(*p.frame->strGrdClasses, *p.list);
    moving_ = false;
    SelectClassRow(panel, p.frame->strGrdClasses->Row());
}

// Shows the row's record beside the grid (the row already selected).
void TAllowedSecurityPage::SelectClassRow(int panel, int row)
{
    // The frame and the list must both be present; callers check this first.
    ClassPanel& p = panels_[panel];
    if (panel == kRestrict)
    {
        ShowRestriction(row);
        return;
    }
    TMemo& memo = *p.frame->memSecurs;
    // The row is tested as passed, not read from the grid: during a select-cell event the grid
    // still reports the row being left.
    if (HasDataRows(*p.frame->strGrdClasses) && row >= 1 && row <= static_cast<int>(p.list->size()))
    {
        memo.SetEnabled(true);
        memo.SetText(SortedListOf((*p.list)[static_cast<std::size_t>(row - 1)]->list));
    }
    else
    {
        memo.Lines().Clear();
        memo.SetEnabled(false);
    }
}

// Fills every control of the restriction panel from one record, or blanks and disables them when
// the row has none. It clears moving_ at the end whatever it was before, so callers finish their
// own muted span before calling it.
void TAllowedSecurityPage::ShowRestriction(int row)
{
    ClassPanel& p = panels_[kRestrict];
    TMemo& memo = *p.frame->memSecurs;
    TRadioGroup& radio = *p.frame->rGrpSecType;
    // Setting the radio item may raise its click handler, which would mark the panel as changed.
    moving_ = true;
    if (HasDataRows(*p.frame->strGrdClasses) && row >= 1 && row <= static_cast<int>(p.list->size()))
    {
        const TAllowedSecurity& record = *(*p.list)[static_cast<std::size_t>(row - 1)];
        radio.SetEnabled(true);
        // The text "<ALL>" in place of a list stands for every security of the class. The memo is
        // then emptied and disabled, so the marker is not shown as if it were a security code.
        if (record.list == "<ALL>")
        {
            radio.SetItemIndex(0);
            memo.Lines().Clear();
            memo.SetEnabled(false);
        }
        else
        {
            radio.SetItemIndex(1);
            memo.SetEnabled(true);
            memo.SetText(SortedListOf(record.list));
        }
        edtRestrictSecurityFromTime->SetEnabled(true);
        edtRestrictSecurityToTime->SetEnabled(true);
        memRestrictSecurityTrdAccs->SetEnabled(true);
        const bool whole = WholeDay(record);
        // A whole-day restriction shows as two blank edits, and StoreTime reads two blanks back as
        // 00:00 to 23:59. In the format, "nn" means minutes.
        edtRestrictSecurityFromTime->SetText(whole ? AnsiString() : FormatDateTime("hh:nn", record.timeFrom));
        edtRestrictSecurityToTime->SetText(whole ? AnsiString() : FormatDateTime("hh:nn", record.timeTo));
        memRestrictSecurityTrdAccs->SetText(SortedListOf(record.trdAcc));
    }
    else
    {
        memo.Lines().Clear();
        memo.SetEnabled(false);
        // Without a record the radio rests on the list item, the same choice a newly added
        // restriction gets.
        radio.SetItemIndex(1);
        radio.SetEnabled(false);
        for (TEdit* edit : {edtRestrictSecurityFromTime, edtRestrictSecurityToTime})
        {
            edit->SetText("");
            edit->SetEnabled(false);
        }
        memRestrictSecurityTrdAccs->Lines().Clear();
        memRestrictSecurityTrdAccs->SetEnabled(false);
    }
    moving_ = false;
}

// Row keys are offered to TakeRowKey first. Of the rest, letters and digits mark the panel as
// changed, control keys pass, and any other key is swallowed by setting it to 0, with a beep.
void TAllowedSecurityPage::ClassGridKeyPress(TObject* sender, char& key)
{
    const int panel = PanelOf(sender);
    if (panel < 0)
        return;
    ClassPanel& p = panels_[panel];
    TStringGrid& grid = *p.frame->strGrdClasses;
    if (TakeRowKey(grid, key, *p.frame->bBtnClassDel))
        return;
    if (LatinLetterOrDigit(key))
    {
        p.changed = true;
        return;
    }
    if (!PassingControlKey(key))
    {
        key = 0;
        MessageBeep(MB_OK);
    }
}

// Each change of the cell's text goes straight into the current record, so there is no separate
// step that saves a typed code.
void TAllowedSecurityPage::ClassGridSetEditText(TObject* sender, int, int row, const AnsiString& value)
{
    const int panel = PanelOf(sender);
    if (panel < 0 || row < 1)
        return;
    if (TAllowedSecurity* record = SelectedRecord(panel))
        record->classCode = value.substr(0, kClassCodeLength);
}

// Decides whether the selection may move and shows the target row's record. It does nothing while
// code itself moves the selection.
void TAllowedSecurityPage::ClassGridSelectCell(TObject* sender, int, int row, bool& canSelect)
{
    const int panel = PanelOf(sender);
    if (panel < 0 || moving_ || panels_[panel].list == nullptr)
        return;
    ClassPanel& p = panels_[panel];
    TStringGrid& grid = *p.frame->strGrdClasses;
    if (panel == kRestrict)
    {
        // A restriction that overlaps another must be corrected before its row is left. The test
        // starts at row 2 and passes the record's index, so leaving row 3 tests record 2; leaving
        // row 1 is not tested.
        const int selected = grid.Row();
        if (selected >= 2 && row != selected && HasOverlappingRestriction(p.list, selected - 1))
        {
            canSelect = false;
            ShowMessage(Text(TextId::GridsDuplicatedRestrictions) + grid.Cells(0, selected));
            return;
        }
        ShowRestriction(row);
        return;
    }
    if (p.changed)
    {
        // The first move after an edit is refused; the memo stays on the
        // row still selected, whose record its exit writes.
        p.changed = false;
        // The flag is already cleared at this point, so the next attempt goes through unless
        // another edit sets it again.
        canSelect = false;
        SelectClassRow(panel, grid.Row());
        return;
    }
    SelectClassRow(panel, row);
}

// Tidies the list when the grid loses focus: the restriction panel is sorted again, while the
// other two drop records without a code. The current row's record is shown afresh at the end,
// because rows may have moved.
void TAllowedSecurityPage::ClassGridExit(TObject* sender)
{
    const int panel = PanelOf(sender);
    if (panel < 0 || panels_[panel].list == nullptr)
        return;
    ClassPanel& p = panels_[panel];
    TStringGrid& grid = *p.frame->strGrdClasses;
    moving_ = true;
    if (panel == kRestrict)
    {
        if (!p.list->empty())
            ResortSecurityGrid(grid, *p.list, nullptr);
    }
    else
    {
        // Remembered before the erase so that the same record can be found again at its new index.
        // If the lookup gives no index, focus goes to row 1, or to row 0 when the list is empty.
        const TAllowedSecurity* kept = SelectedRecord(panel);
        // Runs from the end so that an erase does not shift records still to be visited. An empty
        // list skips the loop, as i is tested before it is lowered.
        for (std::size_t i = p.list->size(); i-- > 0;)
            if ((*p.list)[i] == nullptr || Trim((*p.list)[i]->classCode).empty())
                p.list->erase(p.list->begin() + static_cast<std::ptrdiff_t>(i));
        FillClassCodeGrid(grid, *p.list);
        const int index = kept == nullptr ? -1 : IndexOfRecord(*p.list, kept);
        grid.FocusCell(0, index >= 0 ? index + 1 : (p.list->empty() ? 0 : 1));
    }
    moving_ = false;
    // Runs after moving_ is cleared, since for the restriction panel this call sets and clears
    // that flag itself.
    SelectClassRow(panel, grid.Row());
}

// Stores the memo's list in the current record. The panel counts as changed even if the text is
// the same or no record is current.
void TAllowedSecurityPage::ClassMemoExit(TObject* sender)
{
    const int panel = PanelOf(sender);
    if (panel < 0)
        return;
    panels_[panel].changed = true;
    if (TAllowedSecurity* record = SelectedRecord(panel))
    {
        // With the whole class chosen the memo is empty, and storing it would replace "<ALL>" with
        // an empty list.
        if (panel == kRestrict && frmRestrictSecurity->rGrpSecType->ItemIndex() == 0)
            return;
        TakeShownList(*panels_[panel].frame->memSecurs, record->list);
    }
}

// Adds a record to the list, selects its row and puts the cursor in the memo. The allowed panel
// takes the code from a selection dialog, the other two from typed input; an empty code adds
// nothing.
void TAllowedSecurityPage::ClassAddClick(TObject* sender)
{
    const int panel = PanelOf(sender);
    if (panel < 0 || panels_[panel].list == nullptr)
        return;
    ClassPanel& p = panels_[panel];
    TStringGrid& grid = *p.frame->strGrdClasses;
    AnsiString code;
    if (panel == kAllowed)
        code = Trim(SelectClassCode());
    else
    {
        // A new restriction is refused while the current one overlaps another, the same rule as
        // when its row is left.
        if (panel == kRestrict && grid.Row() >= 2 && HasOverlappingRestriction(p.list, grid.Row() - 1))
        {
            ShowMessage(Text(TextId::GridsDuplicatedRestrictions) + grid.Cells(0, grid.Row()));
            return;
        }
        if (!InputNewClassCodeOrAll(code))
            return;
        code = Trim(code);
    }
    if (code.empty())
        return;
    if (panel == kRestrictOpen)
    {
        // In this panel a class already listed is selected instead of being added twice. The other
        // two add the record without this search.
        const int found = FindInGridColumn(grid, 0, code);
        if (found >= 1 && HasDataRows(grid))
        {
            moving_ = true;
            grid.FocusCell(0, found);
            moving_ = false;
            SelectClassRow(panel, found);
            return;
        }
    }
    auto record = std::make_unique<TAllowedSecurity>();
    record->classCode = code.substr(0, kClassCodeLength);
    if (panel == kRestrict)
    {
        // A new restriction covers the whole day until times are entered, which matches the two
        // blank time edits set further down.
        record->timeFrom = 0;
        record->timeTo = kDayEnd;
    }
    p.list->push_back(std::move(record));
    moving_ = true;
    FillClassCodeGrid(grid, *p.list);
    // The record was appended to the list, so its row is the last one.
    grid.FocusCell(0, grid.RowCount() - 1);
    moving_ = false;
    SelectClassRow(panel, grid.Row());
    TMemo& memo = *p.frame->memSecurs;
    if (panel == kRestrict)
    {
        // Muted because choosing the list item here is part of setting up the row, not a click by
        // the user.
        moving_ = true;
        p.frame->rGrpSecType->SetItemIndex(1);
        moving_ = false;
        edtRestrictSecurityFromTime->SetText("");
        edtRestrictSecurityToTime->SetText("");
    }
    memo.SetEnabled(true);
    memo.Lines().Clear();
    // Setting the focus to a control that cannot take it raises an error in VCL, hence the test.
    if (memo.CanFocus())
        memo.SetFocus();
    // Set last, after the row has been selected by code, so that the user's first move away is the
    // one held back.
    p.changed = true;
}

// Removes the current record after confirmation. The row is checked before the question, so the
// user is not asked when there is nothing to delete.
void TAllowedSecurityPage::ClassDeleteClick(TObject* sender)
{
    const int panel = PanelOf(sender);
    if (panel < 0 || panels_[panel].list == nullptr)
        return;
    ClassPanel& p = panels_[panel];
    TStringGrid& grid = *p.frame->strGrdClasses;
    if (!DataRowCurrent(grid) || SelectedRecord(panel) == nullptr)
        return;
    if (ConfirmYesNo(Text(TextId::FramesDeleteClass)) != IDYES)
        return;
    const int row = grid.Row();
    // The cell editor is closed before the erase: its text is stored by row, and this row is about
    // to belong to another record.
    grid.SetEditorMode(false);
    p.list->erase(p.list->begin() + (row - 1));
    moving_ = true;
    FillClassCodeGrid(grid, *p.list);
    // Focus goes to the row above: deleting row 4 selects row 3, and deleting row 1 or 2 selects
    // row 1. Row 0 is used when nothing is left.
    grid.FocusCell(0, p.list->empty() ? 0 : (row <= 2 ? 1 : row - 1));
    moving_ = false;
    SelectClassRow(panel, grid.Row());
    if (grid.CanFocus())
        grid.SetFocus();
    p.changed = true;
}

// Runs the panel's check when the focus leaves it. For the allowed and restrict-open panels a
// failed check puts the focus back on the current cell.
void TAllowedSecurityPage::ClassPanelLeft(int panel)
{
    // A check may show a message or move the focus, which can raise an exit event again; the flag
    // makes that nested call return at once. The guard resets it on every way out.
    if (checking_)
        return;
    const TFlagScope guard(checking_);
    ClassPanel& p = panels_[panel];
    if (p.frame == nullptr || p.list == nullptr)
        return;
    TStringGrid& grid = *p.frame->strGrdClasses;
    if (panel == kRestrict)
        CheckRestrictSecurityDuplicates(p.changed, *p.frame->memSecurs, grid, WindowNode(kHardNode), *p.list);
    else if (!CheckAllowedSecuritiesPanel(p.changed, *p.frame->memSecurs, grid, panel == kRestrictOpen,
                                          WindowNode(kHardNode), *p.list))
        FocusGridCell(grid, 0, grid.Row());
}

void TAllowedSecurityPage::pnlAllowedSecurExit(TObject*)
{
    ClassPanelLeft(kAllowed);
}

void TAllowedSecurityPage::pnlRestrictOpenSecurExit(TObject*)
{
    ClassPanelLeft(kRestrictOpen);
}

void TAllowedSecurityPage::pnlRestrictSecurityExit(TObject*)
{
    ClassPanelLeft(kRestrict);
}

// Marks the change and adjusts the memo, but leaves the record alone; the choice is stored when
// the radio group is left.
void TAllowedSecurityPage::RestrictSecurityRadioClick(TObject*)
{
    if (moving_ || SelectedRecord(kRestrict) == nullptr)
        return;
    panels_[kRestrict].changed = true;
    RadioMemoEnable(*frmRestrictSecurity->rGrpSecType, *frmRestrictSecurity->memSecurs);
}

// "<ALL>" for the first item; for the second the memo's list, which its
// own exit stores as well: the records never lose a list the memo shows.
void TAllowedSecurityPage::RestrictSecurityRadioExit(TObject*)
{
    TAllowedSecurity* record = SelectedRecord(kRestrict);
    // Without an edit the record is left as it is, so just passing through the radio group
    // rewrites nothing.
    if (!panels_[kRestrict].changed || record == nullptr)
        return;
    if (frmRestrictSecurity->rGrpSecType->ItemIndex() == 0)
        record->list = "<ALL>";
    else
        TakeShownList(*frmRestrictSecurity->memSecurs, record->list);
}

// Stores the accounts normalised like the security lists, so the record holds commas even where
// ";" was pasted.
void TAllowedSecurityPage::memRestrictSecurityTrdAccsExit(TObject*)
{
    panels_[kRestrict].changed = true;
    if (TAllowedSecurity* record = SelectedRecord(kRestrict))
        record->trdAcc = SortedListOf(memRestrictSecurityTrdAccs->Text());
}

void TAllowedSecurityPage::TimeEditKeyPress(TObject*, char& key)
{
    TakeFilteredKey(key, FilterTimeKey(key));
}

// Checks one time edit on exit and stores it in the current restriction. An invalid time is
// refused at the edit and gives false, leaving the record's old value in place.
bool TAllowedSecurityPage::StoreTime(TEdit& edit, bool start)
{
    TEdit& other = start ? *edtRestrictSecurityToTime : *edtRestrictSecurityFromTime;
    AnsiString text = Trim(edit.Text());
    const bool otherFilled = !Trim(other.Text()).empty();
    // Only the start of a filled pair may be blank on leaving the end, and
    // the other way round: a blank edit beside a filled one takes the
    // day's bound.
    if (text.empty() && ((start && otherFilled) || (!start && !Trim(edtRestrictSecurityFromTime->Text()).empty())))
    {
        // With an end of 18:00, leaving a blank start writes 00:00 into it; with a start of 10:00,
        // leaving a blank end writes 23:59.
        text = start ? "00:00" : "23:59";
        edit.SetText(text);
    }
    // These defaults are stored when both edits are blank, and together they make the whole day.
    double value = start ? 0 : kDayEnd;
    // After the filling above, an empty text means that both edits are blank, so there is nothing
    // to parse.
    if (!text.empty() || otherFilled)
    {
        TDateTime time = 0;
        // The value must be a fraction of one day, from 0 up to but not including 1: 12:00 is 0.5.
        if (!TryStrToTime(text, time) || time < 0 || time >= 1)
        {
            RefuseAt(edit, Text(TextId::AllowedInvalidTime));
            return false;
        }
        value = time;
    }
    TAllowedSecurity* record = SelectedRecord(kRestrict);
    if (record == nullptr)
        return true;
    panels_[kRestrict].changed = true;
    (start ? record->timeFrom : record->timeTo) = value;
    return true;
}

void TAllowedSecurityPage::edtRestrictSecurityFromTimeExit(TObject*)
{
    StoreTime(*edtRestrictSecurityFromTime, true);
}

void TAllowedSecurityPage::edtRestrictSecurityToTimeExit(TObject*)
{
    StoreTime(*edtRestrictSecurityToTime, false);
}

void TAllowedSecurityPage::SemicolonKeyPress(TObject*, char& key)
{
    RefuseSemicolon(key);
}

// ------------------------------------------------- option-order restrictions

void TAllowedSecurityPage::FillOptionOrders()
{
    // Rebuilds the grid from the model and discards any uncollected text in it, so it must not run
    // while the user is correcting a refused row.
    moving_ = true;
    TStringGrid& grid = *strGrdRestrictOptionOrders;
    FillOptionOrderRestrictionsGrid(grid, model_->RestrictOptionOrders);
    // Keeps the current row within the data: row 0 becomes row 1, and a row past the end becomes
    // the last one.
    grid.FocusCell(0, std::min(std::max(grid.Row(), 1), grid.RowCount() - 1));
    grid.SetLeftCol(0);
    moving_ = false;
}

void TAllowedSecurityPage::strGrdRestrictOptionOrdersEnter(TObject*)
{
    SetGridEditable(*strGrdRestrictOptionOrders, false);
}

// Insert and Delete act as the two buttons. With Shift held they are left alone, as those are the
// paste and cut keys, and Delete inside an open cell editor still deletes text.
void TAllowedSecurityPage::strGrdRestrictOptionOrdersKeyDown(TObject*, WORD& key, TShiftState shift)
{
    if ((shift & ssShift) != 0)
        return;
    if (key == VK_INSERT)
    {
        key = 0;
        bBtnRestrictOptionOrdersAdd->Click();
    }
    else if (key == VK_DELETE && !strGrdRestrictOptionOrders->EditorMode())
    {
        key = 0;
        bBtnRestrictOptionOrdersDel->Click();
    }
}

void TAllowedSecurityPage::strGrdRestrictOptionOrdersKeyPress(TObject*, char& key)
{
    if (RefuseSemicolon(key))
        return;
    GridKeyPressCommon(*strGrdRestrictOptionOrders, key, {});
}

void TAllowedSecurityPage::strGrdRestrictOptionOrdersSelectCell(TObject*, int col, int row, bool& canSelect)
{
    TStringGrid& grid = *strGrdRestrictOptionOrders;
    // The row being left has to pass its check before the selection may move; the checker receives
    // canSelect so that it can refuse.
    if (moving_ || !CanLeaveGridRow(grid, canSelect, row))
        return;
    moving_ = true;
    // Sorting may move the row the user is heading for, and the result is its new position. If
    // target row 4 ends up at row 3, row 3 is focused here and the original move is cancelled, as
    // it would land on a different record.
    const int moved = SortGridRowsByText(grid, row);
    if (moved != row)
    {
        grid.FocusCell(col, moved);
        canSelect = false;
    }
    moving_ = false;
}

// Adds a row to the grid, not to the model; the model sees it when the panel is left. Existing
// rows must pass their check first.
void TAllowedSecurityPage::bBtnRestrictOptionOrdersAddClick(TObject*)
{
    TStringGrid& grid = *strGrdRestrictOptionOrders;
    if (HasDataRows(grid) && !CheckOptionOrderRestrictions(grid))
        return;
    const AnsiString code = AskNewSecurityCode(Text(TextId::AllowedNewBaseAssetPrompt));
    if (code.empty())
        return;
    if (HasDataRows(grid) && FindInGridColumn(grid, 0, code) >= 1)
    {
        ShowMessage(StringReplace(Text(TextId::AllowedBaseAssetExists), "%1", code, rfReplaceAll));
        return;
    }
    moving_ = true;
    // The row is placed by its code, not at the end, so the returned position is needed to clear
    // and focus it.
    const int row = InsertGridRowSorted(grid, code, 0);
    for (int col = 1; col < grid.ColCount(); ++col)
        grid.SetCells(col, row, "");
    FocusGridCell(grid, 1, row);
    moving_ = false;
}

// Deletes the row's text after confirmation. The model keeps the record until the panel is left
// and the rows are collected.
void TAllowedSecurityPage::bBtnRestrictOptionOrdersDelClick(TObject*)
{
    TStringGrid& grid = *strGrdRestrictOptionOrders;
    if (!DataRowCurrent(grid))
        return;
    if (ConfirmYesNo(Text(TextId::ServiceDeleteMatch)) != IDYES)
        return;
    grid.SetEditorMode(false);
    moving_ = true;
    DeleteGridRow(grid, grid.Row());
    moving_ = false;
    SetGridEditable(grid, false);
}

// Parses the rows into a separate list and replaces the model's list when all of them pass. If one
// row fails, the model stays untouched and the focus returns to the grid.
void TAllowedSecurityPage::pnlRestrictOptionOrdersExit(TObject*)
{
    if (checking_)
        return;
    const TFlagScope guard(checking_);
    // The grid is hidden in soft mode, so there is nothing to collect.
    if (model_ == nullptr || softMode_ != 0)
        return;
    TStringGrid& grid = *strGrdRestrictOptionOrders;
    // A refused collection keeps the user on the cell: the node shown
    // again must not refill the rows from the settings.
    auto refuse = [&](int col, int row)
    {
        keepOptionOrders_ = true;
        SelectWindowNode(kHardNode);
        keepOptionOrders_ = false;
        FocusGridCell(grid, col, row);
    };
    if (HasDataRows(grid) && !CheckOptionOrderRestrictions(grid))
    {
        refuse(grid.Col(), grid.Row());
        return;
    }
    TOwnedList<TRestrictOptionOrders> taken;
    // The grid row of each collected record. Rows without a code are skipped, so the two can
    // differ: with row 2 blank, record 1 comes from row 3.
    std::vector<int> rows;
    for (int row = 1; HasDataRows(grid) && row < grid.RowCount(); ++row)
    {
        const AnsiString code = Trim(grid.Cells(0, row));
        if (code.empty())
            continue;
        auto record = std::make_unique<TRestrictOptionOrders>();
        record->code = code.substr(0, 12);
        const AnsiString date = Trim(grid.Cells(1, row));
        record->limitDate = date.empty() ? -1 : DDMMYYYYToDate(date);
        bool valid = true;
        const AnsiString strike = Trim(grid.Cells(2, row));
        // A blank strike cell leaves the field at the value a new record starts with.
        if (!strike.empty())
        {
            double value = 0;
            valid = TryStrToFloat(strike, value);
            record->strikeDeviation = value;
        }
        for (const int col : {3, 4})
        {
            const AnsiString term = Trim(grid.Cells(col, row));
            // A blank term is stored as -1, the value that shows as an empty cell. Text that is
            // not a whole number makes the row invalid.
            int value = -1;
            if (!term.empty() && !TryStrToInt(term, value))
                valid = false;
            (col == 3 ? record->firstTerm : record->secondTerm) = term.empty() ? -1 : value;
        }
        if (!valid)
        {
            // The cell that failed is named, not always the date's.
            int bad = 2;
            // Looks for the cell to quote in the message. Column 4 wins over column 3 when both
            // terms are bad, and the strike test below wins over both.
            for (const int col : {3, 4})
            {
                int value = 0;
                if (!Trim(grid.Cells(col, row)).empty() && !TryStrToInt(Trim(grid.Cells(col, row)), value))
                    bad = col;
            }
            double number = 0;
            if (!strike.empty() && !TryStrToFloat(strike, number))
                bad = 2;
            ShowMessage(Text(TextId::AllowedInvalidRestriction) + grid.Cells(bad, row));
            refuse(1, row);
            return;
        }
        taken.push_back(std::move(record));
        rows.push_back(row);
    }
    // Each code is compared with those before it, so the later row of a pair is the one refused.
    // Codes were already cut to 12 characters, so two that differ only after the twelfth count as
    // duplicates.
    for (std::size_t i = 0; i < taken.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (AnsiString(taken[i]->code.c_str()) == AnsiString(taken[j]->code.c_str()))
            {
                const AnsiString code = taken[i]->code.c_str();
                ShowMessage(Text(TextId::DuplicateValue) + code);
                refuse(1, rows[i]);
                return;
            }
    // The old records are dropped here in one step. The refill then shows what was stored, without
    // the rows that had no code.
    model_->RestrictOptionOrders = std::move(taken);
    FillOptionOrders();
}

// ------------------------------------------------------ prohibited securities

void TAllowedSecurityPage::SecurityRestrictedKeyPress(TObject*, char& key)
{
    // Applies the same key rules as the class grids, but records the edit in this panel's own
    // flag.
    TStringGrid& grid = *frmSecurityRestricted->strGrdClasses;
    if (TakeRowKey(grid, key, *frmSecurityRestricted->bBtnClassDel))
        return;
    if (LatinLetterOrDigit(key))
    {
        securityRestrictedChanged_ = true;
        return;
    }
    if (!PassingControlKey(key))
    {
        key = 0;
        MessageBeep(MB_OK);
    }
}

// Writes the typed code into the current row's record. The row is checked against the list's size
// because the grid can show a row with no record behind it.
void TAllowedSecurityPage::SecurityRestrictedSetEditText(TObject*, int, int row, const AnsiString& value)
{
    TSideTermList* list = SecurityRestricted();
    TStringGrid& grid = *frmSecurityRestricted->strGrdClasses;
    if (list == nullptr || row < 1 || !DataRowCurrent(grid) || grid.Row() > static_cast<int>(list->size()))
        return;
    (*list)[static_cast<std::size_t>(grid.Row() - 1)]->security = value.substr(0, kSecurityCodeLength);
}

void TAllowedSecurityPage::SecurityRestrictedSelectCell(TObject*, int, int row, bool& canSelect)
{
    TSideTermList* list = SecurityRestricted();
    if (list == nullptr || moving_)
        return;
    // Showing the new row sets the radio groups, and the flag keeps SecurityRestrictedRadioClick
    // from taking that for a click.
    moving_ = true;
    ClassesWithAllSecursSelectRow(*frmSecurityRestricted, *list, row, canSelect, securityRestrictedChanged_,
                                  *rGrpSecurityRestrictedSide);
    moving_ = false;
    // The side belongs to a record, so it can be edited on data rows and not on the title row.
    if (row < 1)
        rGrpSecurityRestrictedSide->SetEnabled(false);
    else
        rGrpSecurityRestrictedSide->SetEnabled(true);
}

void TAllowedSecurityPage::SecurityRestrictedRadioClick(TObject*)
{
    if (moving_)
        return;
    ClassesWithSecuritiesRadioClick(*frmSecurityRestricted, securityRestrictedChanged_);
}

// The click handler deals with the change on screen; the choice reaches the record here, when the
// radio group is left.
void TAllowedSecurityPage::SecurityRestrictedRadioExit(TObject*)
{
    if (TSideTermList* list = SecurityRestricted())
        ClassesWithAllSecursStoreRadio(*frmSecurityRestricted, securityRestrictedChanged_, *list);
}

void TAllowedSecurityPage::SecurityRestrictedMemoExit(TObject*)
{
    TSideTermList* list = SecurityRestricted();
    TStringGrid& grid = *frmSecurityRestricted->strGrdClasses;
    securityRestrictedChanged_ = true;
    if (list == nullptr || !DataRowCurrent(grid) || grid.Row() > static_cast<int>(list->size()))
        return;
    // Item 0 means all classes, so the memo is not the source of the record's list and must not
    // overwrite it.
    if (frmSecurityRestricted->rGrpSecType->ItemIndex() == 0)
        return;
    TakeShownList(*frmSecurityRestricted->memSecurs, (*list)[static_cast<std::size_t>(grid.Row() - 1)]->classes);
}

void TAllowedSecurityPage::SecurityRestrictedAddClick(TObject*)
{
    TSideTermList* list = SecurityRestricted();
    if (list == nullptr)
        return;
    moving_ = true;
    const int added =
        ClassesWithAllSecursAdd(*list, *frmSecurityRestricted->strGrdClasses, *frmSecurityRestricted->memSecurs,
                                *frmSecurityRestricted->rGrpSecType, *rGrpSecurityRestrictedSide);
    moving_ = false;
    // Zero means that nothing was added, and the panel is then left as it was, without being
    // marked as changed.
    if (added == 0)
        return;
    frmSecurityRestricted->strGrdClasses->SetCells(0, 0, Text(TextId::TitleInstruments));
    // These two may be disabled from the time the list was empty; now there is a record to edit.
    rGrpSecurityRestrictedSide->SetEnabled(true);
    frmSecurityRestricted->rGrpSecType->SetEnabled(true);
    securityRestrictedChanged_ = true;
}

void TAllowedSecurityPage::SecurityRestrictedDeleteClick(TObject*)
{
    TSideTermList* list = SecurityRestricted();
    if (list == nullptr)
        return;
    moving_ = true;
    const bool deleted = ClassesWithAllSecursDelete(*list, *frmSecurityRestricted);
    moving_ = false;
    if (!deleted)
        return;
    TStringGrid& grid = *frmSecurityRestricted->strGrdClasses;
    grid.SetCells(0, 0, Text(TextId::TitleInstruments));
    // Showing the row that takes the deleted one's place is not an edit, so it gets a flag of its
    // own. The deletion is recorded in securityRestrictedChanged_ at the end.
    bool changed = false;
    moving_ = true;
    ClassesWithAllSecursSelectRow(*frmSecurityRestricted, *list, grid.Row(), true, changed,
                                  *rGrpSecurityRestrictedSide);
    moving_ = false;
    securityRestrictedChanged_ = true;
}

void TAllowedSecurityPage::rGrpSecurityRestrictedSideExit(TObject*)
{
    TSideTermList* list = SecurityRestricted();
    TStringGrid& grid = *frmSecurityRestricted->strGrdClasses;
    securityRestrictedChanged_ = true;
    if (list == nullptr || !DataRowCurrent(grid) || grid.Row() > static_cast<int>(list->size()))
        return;
    // Item 1 is stored as 'B' and item 2 as 'S'. Any other item, including none chosen, is stored
    // as 0, which names no side.
    const int item = rGrpSecurityRestrictedSide->ItemIndex();
    (*list)[static_cast<std::size_t>(grid.Row() - 1)]->side = item == 1 ? 'B' : item == 2 ? 'S' : 0;
}

// Checks the current mode's list on leaving the panel, in hard and soft mode alike. The flag stops
// a message or focus change during the check from starting it again.
void TAllowedSecurityPage::pnlSecurityRestrictedExit(TObject*)
{
    if (checking_)
        return;
    const TFlagScope guard(checking_);
    if (TSideTermList* list = SecurityRestricted())
        ClassesWithAllSecursCheck(*frmSecurityRestricted, *frmSecurityRestricted->rGrpSecType, *list,
                                  securityRestrictedChanged_);
}

// ---------------------------------------------------------------- ISIN codes

void TAllowedSecurityPage::edtAllowedISINPrefixChange(TObject*)
{
    // The option to close positions with an invalid prefix depends on there being prefixes, so it
    // is disabled while the text is blank. Its stored value is not changed.
    const bool filled = !Trim(edtAllowedISINPrefix->Text()).empty();
    cBoxAllowPosClosingForInvalidISINPrefix->SetEnabled(filled);
    lblAllowPosClosingForInvalidISINPrefix->SetEnabled(filled);
}

void TAllowedSecurityPage::edtAllowedISINPrefixExit(TObject*)
{
    if (model_ == nullptr)
        return;
    AnsiString text = edtAllowedISINPrefix->Text();
    for (char& c : text)
        if (c == ';')
            c = ',';
    // The edit is rewritten when a ";" was in fact replaced, which avoids a needless change event.
    if (text != edtAllowedISINPrefix->Text())
        edtAllowedISINPrefix->SetText(text);
    AnsiString stored;
    // The model takes the prefixes when the check accepts them; otherwise it keeps the previous
    // ones.
    if (CheckIsinPrefixes(*edtAllowedISINPrefix, stored))
        model_->AllowedISINPrefix = stored;
}

void TAllowedSecurityPage::cBoxAllowPosClosingForInvalidISINPrefixClick(TObject*)
{
    if (model_ != nullptr)
        model_->AllowPosClosingForInvalidISINPrefix = cBoxAllowPosClosingForInvalidISINPrefix->Checked();
}

void TAllowedSecurityPage::lblAllowPosClosingForInvalidISINPrefixClick(TObject*)
{
    // Lets a click on the label switch the checkbox, as a click on its own caption would. A
    // disabled checkbox is left alone.
    if (cBoxAllowPosClosingForInvalidISINPrefix->Enabled())
        cBoxAllowPosClosingForInvalidISINPrefix->SetChecked(!cBoxAllowPosClosingForInvalidISINPrefix->Checked());
}

TAllowedSecurityPage* MountAllowedSecurityPage(TWinControl* sheet, TOptDealer& model, int softMode)
{
    // The mode is captured by value, so the fill does not depend on this call's argument still
    // being there.
    return MountPage<TAllowedSecurityPage>(
        sheet, [softMode](TAllowedSecurityPage& page) { page.FillAllowedSecurityPage(softMode); }, model);
}

} // namespace scrivel
