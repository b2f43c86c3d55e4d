/*
 * Routes the events of each list's panel, grid, buttons and memo to free functions that edit the
 * list behind them. A handler finds the list by the control that fired, asks the host for the
 * records being edited, and passes on a context of references, so the functions change the page's
 * own items and flags directly. Grid row r stands for item r - 1, because row 0 holds the title.
 * Code that refills the grid or moves its selection sets the filling flag, and selection events
 * that arrive meanwhile are ignored.
 */
#include "pages/SecurityListGrids.h"

#include <algorithm>
#include <memory>

#include "dialogs/ClassDialogs.h"
#include "dialogs/Dialogs.h"
#include "frames/FrameSetHelpers.h"
#include "grids/GridUtils.h"
#include "frames/PanelChecks.h"
#include "model/SectionRules.h"
#include "text/TextUtils.h"
#include "pages/PageGrids.h"
#include "resources/Texts.h"
#include "host/HostServices.h"
#include "grids/GridEditing.h"
#include "frames/ListMemoHelpers.h"

using namespace vcl;

namespace scrivel
{

namespace
{

// SecurityListAdd cuts a longer code to this length: of 23 characters entered, the first 20 are
// kept.
constexpr std::size_t kCodeLength = 20;

// The shared exit, select and store routines take the kind of list as a number: 1 for classes, 0
// for trading accounts.
int ListKind(const TSecurityListControls& c)
{
    return c.classes ? 1 : 0;
}

} // namespace

void FillSecurityList(const TSecurityListControls& c, const TAllowedSecurityList* items, bool enabled)
{
    // Takes the place of a null list, so one fill call serves both cases.
    static const TAllowedSecurityList none;
    TStringGrid& grid = *c.grid;
    FillClassTrdAccGrid(items != nullptr ? *items : none, grid, c.classes);
    TMemo& memo = *c.memo;
    memo.Lines().Clear();
    SetControlEnabled(*c.panel, enabled, true);
    c.panel->SetEnabled(enabled);
    if (items != nullptr && HasDataRows(grid))
        ShowTextInMemo((*items)[0]->list, memo);
    // Set last, so that the memo follows the rows as well as the panel: an enabled panel without
    // codes keeps its memo closed.
    memo.SetEnabled(enabled && HasDataRows(grid));
}

void SecurityListPanelEnter(const TSecurityListControls& c)
{
    // Without a data row there is no code the memo's text could belong to.
    c.memo->SetEnabled(HasDataRows(*c.grid));
}

void SecurityListGridEnter(const TSecurityListControls& c)
{
    SetGridEditable(*c.grid, true);
}

void SecurityListGridExit(const TSecurityListControls& c, TSecurityListContext& x)
{
    AllowedSecuritiesGridExit(*c.grid, *c.memo, x.changed, x.entry, x.general, x.scale, x.useScale, x.items,
                              ListKind(c));
}

void SecurityListSelectCell(const TSecurityListControls& c, TSecurityListContext& x, int row, bool& canSelect)
{
    // Moves made by code, such as those in SecurityListDelete, must not reach the select routine.
    // canSelect keeps the value it came with.
    if (x.filling)
        return;
    AllowedSecuritiesGridSelect(*c.grid, *c.memo, x.entry, x.changed, x.general, x.scale, x.useScale, row, x.items,
                                canSelect, ListKind(c));
}

// Lets only ASCII letters and digits into a code. Setting key to 0 swallows the keystroke; a key
// left as it is goes on to the grid.
void SecurityListKeyPress(const TSecurityListControls& c, bool& changed, char& key)
{
    TStringGrid& grid = *c.grid;
    if (key == '\r')
    {
        key = 0;
        grid.SetEditorMode(false);
        // The next row is held to the last one: with a RowCount of 4, Enter on row 2 moves to row
        // 3, and on row 3 it stays there.
        grid.FocusCell(0, std::min(grid.Row() + 1, grid.RowCount() - 1));
        return;
    }
    if (key == 27)
    {
        // Esc on a row with its code is the grid's: the cell gets back what
        // it held when the editor opened.
        if (grid.Row() >= 1 && Trim(EditedText(grid)).empty())
        {
            key = 0;
            c.del->Click();
        }
        return;
    }
    const unsigned char k = static_cast<unsigned char>(key);
    if ((k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z') || (k >= '0' && k <= '9'))
    {
        changed = true;
        return;
    }
    // Ctrl+C, Backspace, Ctrl+V and Ctrl+X arrive as these control characters and pass without the
    // beep.
    if (k == 3 || k == 8 || k == 22 || k == 24)
        return;
    key = 0;
    MessageBeep(MB_OK);
}

void SecurityListKeyDown(const TSecurityListControls& c, WORD& key)
{
    TakeInsertDeleteKeyWhileTyping(*c.grid, key, *c.add, *c.del);
}

void SecurityListAdd(const TSecurityListControls& c, TSecurityListContext& x)
{
    AnsiString code;
    if (!c.classes)
        InputTradingAccount(Text(TextId::FramesAddingNewElement), Text(TextId::ClientsNewTrdAccPrompt), "", code);
    else if (c.allAllowed)
    {
        if (!InputNewClassCodeOrAll(code))
            code.clear();
    }
    else
        code = SelectClassCode();
    // Trimmed before the cut, so leading blanks don't use up the length, and before the empty
    // test, so a code of blanks adds nothing.
    code = Trim(code);
    if (code.size() > kCodeLength)
        code = code.substr(0, kCodeLength);
    if (code.empty())
        return;
    TStringGrid& grid = *c.grid;
    TMemo& memo = *c.memo;
    // In a list that takes "<ALL>", a code already held gets its row selected and no second
    // record: a match at item 2 focuses row 3.
    if (c.allAllowed)
        for (std::size_t i = 0; i < x.items.size(); ++i)
            if (x.items[i]->classCode == code)
            {
                grid.FocusCell(0, static_cast<int>(i) + 1);
                return;
            }
    // A trading account is the row's code as a class is.
    auto record = std::make_unique<TAllowedSecurity>();
    record->classCode = code;
    // The plain pointer is taken before the move empties record. The list then owns the object,
    // which stays at the same address.
    TAllowedSecurity* added = record.get();
    x.items.push_back(std::move(record));
    // The record must already be in x.items here, since the store routine gets both the record and
    // the whole list.
    StoreAllowedSecurity(x.general, x.scale, added, x.entry, grid, x.items, x.useScale, ListKind(c));
    memo.Lines().Clear();
    memo.SetEnabled(true);
    if (memo.CanFocus())
        memo.SetFocus();
    x.changed = true;
}

void SecurityListDelete(const TSecurityListControls& c, TSecurityListContext& x)
{
    TStringGrid& grid = *c.grid;
    if (!HasDataRows(grid) || grid.Row() < 1)
        return;
    // Read before the question, the closing of the editor and the refill, so that the row erased
    // is the one that was selected when Delete was asked for.
    const int row = grid.Row();
    if (ConfirmYesNo(Text(c.classes ? TextId::FramesDeleteClass : TextId::ClientsDeleteTrdAcc)) != IDYES)
        return;
    grid.SetEditorMode(false);
    if (row - 1 < static_cast<int>(x.items.size()))
        x.items.erase(x.items.begin() + (row - 1));
    x.filling = true;
    FillClassTrdAccGrid(x.items, grid, c.classes);
    if (!x.items.empty())
        grid.SetCells(0, 0, c.classes ? Text(TextId::FramesTitleClasses) : Text(TextId::ClientsTitleTrdAccs));
    x.filling = false;
    TMemo& memo = *c.memo;
    if (x.items.empty())
    {
        memo.Lines().Clear();
        memo.SetEnabled(false);
    }
    else
    {
        // Selects the row above the deleted one, or row 1 when there is none. Deleting row 4
        // selects row 3, whose text is items[2]; deleting row 1 selects the record that moved up
        // into its place.
        const int target = row <= 2 ? 1 : row - 1;
        x.filling = true;
        grid.FocusCell(0, target);
        x.filling = false;
        // The move above ran with the filling flag set, so the select handler did not show this
        // row's text and it is shown here.
        ShowTextInMemo(x.items[static_cast<std::size_t>(target - 1)]->list, memo);
    }
    x.changed = true;
}

// Saves the memo's text, normalized, into the record of the grid's current row. A row without a
// record, such as the title row, saves nothing.
void SecurityListMemoExit(const TSecurityListControls& c, TSecurityListContext& x)
{
    const int row = c.grid->Row();
    if (row < 1 || row - 1 >= static_cast<int>(x.items.size()))
        return;
    x.items[static_cast<std::size_t>(row - 1)]->list = NormalizeSortedList(c.memo->Text(), false);
    x.changed = true;
}

void SecurityListPanelExit(const TSecurityListControls& c, TSecurityListContext& x)
{
    TStringGrid& grid = *c.grid;
    TMemo& memo = *c.memo;
    // Looks the record up afresh on each call, so the call after the store shows whatever record
    // then belongs to the current row.
    auto selected = [&]() -> TAllowedSecurity* {
        const int row = grid.Row();
        return row >= 1 && row - 1 < static_cast<int>(x.items.size()) ? x.items[static_cast<std::size_t>(row - 1)].get()
                                                                       : nullptr;
    };
    if (x.changed)
    {
        x.filling = true;
        StoreAllowedSecurity(x.general, x.scale, selected(), x.entry, grid, x.items, x.useScale, ListKind(c));
        x.filling = false;
        x.changed = false;
        if (const TAllowedSecurity* shown = selected())
            ShowTextInMemo(shown->list, memo);
    }
    // The first unknown class ends the routine, so one visit gives at most one message and the
    // repeat test runs only when the classes pass. An unchecked list skips the loop but still has
    // its repeats tested.
    for (std::size_t i = 0; c.checked && i < x.items.size(); ++i)
    {
        const AnsiString& code = x.items[i]->classCode;
        if ((c.allAllowed && code == "<ALL>") || ClassExists(code))
            continue;
        ShowMessage(WithArgument(Text(TextId::FramesClassUnknown), code));
        // The tree node comes first, to bring back the page that holds the grid before a cell of
        // it takes the focus.
        SelectPageNode(x.node);
        FocusGridCell(grid, 0, static_cast<int>(i) + 1);
        return;
    }
    if (HasDataRows(grid))
    {
        const int repeated = FindDuplicateInGridColumn(grid, 0);
        if (repeated > 0)
        {
            ShowMessage(Text(TextId::PageDuplicateValue) + grid.Cells(0, repeated));
            SelectPageNode(x.node);
            FocusGridCell(grid, 0, repeated);
        }
    }
}

// Each bound event keeps a pointer to this object, so it must live as long as the controls can
// fire. The loop reads lists_ because the parameter has been moved from.
TSecurityListEvents::TSecurityListEvents(std::vector<TList> lists, TSecurityListsHost& host)
    : lists_(std::move(lists)), host_(host)
{
    for (const TList& l : lists_)
    {
#define SECURITY_LIST_EVENT(control, event, kind, handler)                                                             \
    l.controls.control->event = decltype(l.controls.control->event)(this, &TSecurityListEvents::handler);
#include "pages/SecurityListEvents.def"
#undef SECURITY_LIST_EVENT
    }
}

// The pointer returned leads into lists_, which stays unchanged after the constructor. Null means
// that the control belongs to no list here.
const TSecurityListEvents::TList* TSecurityListEvents::ListOf(const TObject* control) const
{
    for (const TList& l : lists_)
        if (l.controls.Owns(control))
            return &l;
    return nullptr;
}

void TSecurityListEvents::OnEditedList(const TObject* sender,
                                       void (*routine)(const TSecurityListControls&, TSecurityListContext&))
{
    const TList* l = ListOf(sender);
    TAllowedSecurityList* items = l != nullptr ? host_.EditedSecurityList(l->number) : nullptr;
    if (items == nullptr)
        return;
    // The context lives only for this call, but its references lead to the page's state, so what
    // the routine changes outlasts it.
    TSecurityListContext x = host_.SecurityListContext(l->number, *items);
    routine(l->controls, x);
}

void TSecurityListEvents::PanelEnter(TObject* sender)
{
    if (const TList* l = ListOf(sender))
        SecurityListPanelEnter(l->controls);
}

void TSecurityListEvents::GridEnter(TObject* sender)
{
    if (const TList* l = ListOf(sender))
        SecurityListGridEnter(l->controls);
}

void TSecurityListEvents::GridKeyPress(TObject* sender, char& key)
{
    // Typing needs just the changed flag, so this handler asks for neither the edited list nor a
    // context.
    if (const TList* l = ListOf(sender))
        SecurityListKeyPress(l->controls, host_.SecurityListChanged(l->number), key);
}

void TSecurityListEvents::GridKeyDown(TObject* sender, WORD& key, TShiftState)
{
    if (const TList* l = ListOf(sender))
        SecurityListKeyDown(l->controls, key);
}

void TSecurityListEvents::GridSelectCell(TObject* sender, int, int row, bool& canSelect)
{
    const TList* l = ListOf(sender);
    // The filling flag is tested before the host is asked for a list or a context, so a refill in
    // progress causes no further calls to the page.
    if (l == nullptr || host_.SecurityListsFilling())
        return;
    TAllowedSecurityList* items = host_.EditedSecurityList(l->number);
    if (items == nullptr)
        return;
    TSecurityListContext x = host_.SecurityListContext(l->number, *items);
    SecurityListSelectCell(l->controls, x, row, canSelect);
}

void TSecurityListEvents::PanelExit(TObject* sender)
{
    OnEditedList(sender, &SecurityListPanelExit);
}

void TSecurityListEvents::GridExit(TObject* sender)
{
    OnEditedList(sender, &SecurityListGridExit);
}

void TSecurityListEvents::AddClick(TObject* sender)
{
    OnEditedList(sender, &SecurityListAdd);
}

void TSecurityListEvents::DeleteClick(TObject* sender)
{
    OnEditedList(sender, &SecurityListDelete);
}

void TSecurityListEvents::MemoExit(TObject* sender)
{
    OnEditedList(sender, &SecurityListMemoExit);
}

} // namespace scrivel
