/*
 * Carries out the grid work the frames share: binding and refilling, adding and deleting rows,
 * checking a row before it is left, reporting failures and placing a combo over a cell. Event
 * handlers enter through GridKeyDown, CheckRowLeave and the combo methods, which act on the
 * controls handed to BindControls. Selecting marks moves the frame makes itself, so that they do
 * not start a row check. SkipRefill carries a failed check across the rebinding that selecting the
 * node causes. ComboShown and the placed item tell a person's choice from the combo's own
 * preselection.
 */
#include "frames/GridFrame.h"

#include <algorithm>
#include <cstdint>

#include "dialogs/Dialogs.h"
#include "frames/FrameSetHelpers.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"
#include "grids/GridEditing.h"
#include "text/KeyChars.h"
#include "grids/OptionControls.h"

using namespace vcl;

namespace scrivel
{
namespace
{

void SetGridEditing(TStringGrid& grid, bool on)
{
    grid.SetOptions(on ? grid.Options() | goEditing : grid.Options() & ~static_cast<TGridOptions>(goEditing));
}

bool Modified(TShiftState shift)
{
    return (shift & (ssShift | ssAlt | ssCtrl)) != 0;
}

} // namespace

int CellInteger(const TStringGrid& grid, int col, int row)
{
    // The object slot holds the number itself, not an address, so nothing is owned or freed and
    // the slot must never be used as an object. A null slot reads as 0; going through intptr_t
    // keeps negative values such as -1 intact.
    return static_cast<int>(reinterpret_cast<std::intptr_t>(grid.Objects(col, row)));
}

void SetCellInteger(TStringGrid& grid, int col, int row, int value)
{
    grid.SetObjects(col, row, reinterpret_cast<TObject*>(static_cast<std::intptr_t>(value)));
}

char FilterShortTextKey(char key, const AnsiString& text)
{
    if (key == kBackspace || key == kEnter)
        return key;
    // The length is that of the text before the key: with 3 characters a fourth is accepted, with
    // 4 the key becomes the null character, which drops it.
    return text.size() < 4 ? key : '\0';
}

TGridFrame::TGridFrame(TComponent* owner) : TFrame(owner)
{
}

TGridFrame::~TGridFrame() = default;

void TGridFrame::Refill()
{
}

void TGridFrame::ClearForm(bool enabled)
{
    if (grid_ != nullptr)
    {
        grid_->SetEditorMode(false);
        // A grid needs a row that is not fixed, so the fixed row is released before the count
        // falls to 1.
        grid_->SetFixedRows(0);
        grid_->SetRowCount(1);
    }
    EnableEditing(enabled);
}

void TGridFrame::SetInstanceCaption(const AnsiString& caption)
{
    if (caption_ != nullptr && !caption.empty())
        caption_->SetCaption(caption);
}

void TGridFrame::SetInstanceRadioTexts(const AnsiString&)
{
}

void TGridFrame::BindControls(TStringGrid* grid, TButton* add, TButton* del)
{
    grid_ = grid;
    add_ = add;
    del_ = del;
    if (grid_ != nullptr)
    {
        // A grid made with a fixed column keeps its first current column
        // and left column after the rows take the fixed column away.
        WhileSelecting(
            [&]
            {
                grid_->SetLeftCol(0);
                grid_->FocusCell(0, grid_->Row());
            });
    }
}

bool TGridFrame::BeginBinding(TTreeNode* node)
{
    OptionNode = node;
    Selecting = false;
    // The flag serves one binding only: it is cleared here, so the next binding refills again. The
    // node is stored before this, so it is up to date even when the grid is kept.
    if (SkipRefill)
    {
        SkipRefill = false;
        return false;
    }
    return true;
}

void TGridFrame::BindReadOnly(bool readOnly, TTreeNode* node)
{
    // Set before the refill, because EnableEditing reads it to decide whether Add and Delete may
    // be enabled.
    ReadOnly = readOnly;
    if (BeginBinding(node))
        Refill();
}

void TGridFrame::MoveEditorTo(TStringGrid& grid, int col, int row, bool& canSelect)
{
    // The grid's own move is refused because this method makes the move itself. The selection
    // event that FocusCell may raise passes CheckRowLeave through the selecting flag, and the
    // editing option is settled before the editor opens.
    canSelect = false;
    WhileSelecting(
        [&]
        {
            grid.FocusCell(col, row);
            UpdateGridEditOption(grid);
            grid.SetEditorMode(true);
        });
}

void TGridFrame::OpenGridCell(TStringGrid& grid, int col, int row)
{
    WhileSelecting(
        [&]
        {
            if (grid.CanFocus())
                grid.SetFocus();
            SelectGridCell(grid, col, row);
            // The editor can open only with the editing option on, so the option comes first.
            SetGridOption(grid, goEditing, true);
            grid.SetEditorMode(true);
        });
}

void TGridFrame::EmptyGrids(std::initializer_list<TStringGrid*> grids)
{
    WhileSelecting(
        [&]
        {
            for (TStringGrid* grid : grids)
            {
                grid->SetEditorMode(false);
                grid->SetFixedRows(0);
                grid->SetRowCount(1);
            }
        });
}

void TGridFrame::MarkChanged()
{
    if (Changed != nullptr)
        *Changed = true;
}

void TGridFrame::EnterGrid()
{
    if (grid_ != nullptr)
        UpdateGridEditOption(*grid_);
}

bool TGridFrame::EditorHoldsText() const
{
    if (grid_ == nullptr || !grid_->EditorMode())
        return false;
    const int col = keys_.checkedCol < 0 ? grid_->Col() : keys_.checkedCol;
    AnsiString text = grid_->Cells(col, grid_->Row());
    // What is being typed may not have reached the cell yet, so for the current column the open
    // editor's text decides. With the default "0", an editor showing " 0 " counts as empty and
    // Delete removes the row, while "5" keeps the key in the editor.
    if (col == grid_->Col() && grid_->InplaceEditor() != nullptr)
        text = grid_->InplaceEditor()->Text();
    text = Trim(text);
    return !text.empty() && text != keys_.defaultValue;
}

void TGridFrame::GridKeyDown(WORD& key, TShiftState shift)
{
    if (grid_ == nullptr)
        return;
    // The open editor's Enter and Escape are the frame's (its key-press
    // handler): the grid's own handling is kept from them once taken.
    if ((key == VK_RETURN || key == VK_ESCAPE) && grid_->EditorMode())
    {
        char typed = key == VK_RETURN ? '\r' : '\x1b';
        // The handler is called directly and tells by clearing the character that it took the key.
        // The key's character message still follows, so swallowedChar_ lets SwallowedByKeyDown
        // drop it; otherwise Enter or Escape would act twice.
        grid_->OnKeyPress(grid_, typed);
        if (typed == '\0')
        {
            key = 0;
            swallowedChar_ = true;
        }
        return;
    }
    // Enter and Escape are dealt with above this, so they work in a read-only grid as well; only
    // Insert and Delete stop here.
    if (ReadOnly)
        return;
    if (key == VK_INSERT)
    {
        switch (keys_.insert)
        {
        case TInsertKey::Always:
            break;
        case TInsertKey::EditorClosed:
            if (grid_->EditorMode())
                return;
            break;
        case TInsertKey::NoModifierConsumed:
            if (Modified(shift))
                return;
            break;
        }
        if (add_ != nullptr)
            add_->Click();
        if (keys_.insert == TInsertKey::NoModifierConsumed)
            key = 0;
        return;
    }
    if (key != VK_DELETE)
        return;
    // Each return in this switch leaves the key as it came, so the grid or its open editor still
    // gets it; leaving by break means the row is to be deleted.
    switch (keys_.del)
    {
    case TDeleteKey::UnlessEditorHoldsText:
        if (EditorHoldsText())
            return;
        break;
    case TDeleteKey::EditorClosed:
        if (grid_->EditorMode())
            return;
        break;
    case TDeleteKey::AlwaysConsumed:
        break;
    case TDeleteKey::NoModifierConsumed:
        if (Modified(shift))
            return;
        break;
    case TDeleteKey::NoModifierUnlessEditorHoldsText:
        if (Modified(shift) || EditorHoldsText())
            return;
        break;
    }
    // The key's work is done by the button: an open editor must not also
    // take it to the row that moved up into the deleted one's place.
    key = 0;
    if (del_ != nullptr)
        del_->Click();
}

bool TGridFrame::SwallowedByKeyDown(char& key)
{
    const bool swallowed = swallowedChar_ && (key == '\r' || key == '\x1b');
    // Cleared on whatever character comes next, so a leftover flag cannot drop a later Enter.
    // After a taken Enter, '\r' is dropped, but an 'a' arriving first passes and ends the wait.
    swallowedChar_ = false;
    if (swallowed)
        key = '\0';
    return swallowed;
}

void TGridFrame::WhileSelecting(const std::function<void()>& f)
{
    const bool was = Selecting;
    Selecting = true;
    f();
    // The earlier value is put back rather than false, because calls nest: ReportAtCell inside a
    // check run by PassesSelecting must not end the outer call's protection.
    Selecting = was;
}

void TGridFrame::AddUnlessReadOnly(const std::function<void()>& add)
{
    if (ReadOnly)
        return;
    WhileSelecting(
        [&]
        {
            // The editor is closed before add changes the rows, so it does not stay open over a
            // cell whose row is changing. A grid must have been bound.
            grid_->SetEditorMode(false);
            add();
        });
}

void TGridFrame::FillDataRows(TStringGrid& grid, int count, const std::function<void(int index, int row)>& fill)
{
    WhileSelecting(
        [&]
        {
            // The count grows before the title row is fixed, since a fixed row needs another row
            // below it. Three records give 4 rows, with record 0 in row 1 and record 2 in row 3.
            grid.SetRowCount(count + 1);
            if (count > 0)
                grid.SetFixedRows(1);
            for (int i = 0; i < count; ++i)
                fill(i, i + 1);
        });
}

void TGridFrame::CheckRowLeave(bool& canSelect, const std::function<bool()>& check)
{
    // A move already refused stays refused without a second message. Skipping the frame's own
    // moves also keeps a failing check from starting itself again when it selects the offending
    // cell.
    if (!canSelect || Selecting)
        return;
    if (!PassesSelecting(check))
        canSelect = false;
}

bool TGridFrame::PassesSelecting(const std::function<bool()>& check)
{
    bool passed = true;
    WhileSelecting([&] { passed = check(); });
    return passed;
}

void TGridFrame::SelectOwnNode()
{
    TformDealerEdit* window = TformDealerEdit::Instance();
    // MarkRefusedNode is asked last, so only with a node and a window present. When it answers
    // true, nothing is selected here and SkipRefill stays as it was.
    if (OptionNode == nullptr || window == nullptr || MarkRefusedNode(OptionNode))
        return;
    // Must be set before the selection: the rebinding happens during it, and a refill then would
    // replace the rows the person has to correct.
    SkipRefill = true;
    window->SelectOptionNode(OptionNode);
}

void TGridFrame::ReportAtCell(const AnsiString& message, int col, int row, bool once)
{
    // The node comes first, so that the frame's page is current when the message appears and the
    // grid can take the focus. The editor opens only after the message, which would otherwise take
    // the focus from it.
    SelectOwnNode();
    if (once)
        ShowMessageOnce(message);
    else
        ShowMessage(message);
    if (grid_ == nullptr)
        return;
    WhileSelecting(
        [&]
        {
            if (grid_->CanFocus())
                grid_->SetFocus();
            SelectGridCell(*grid_, col, row);
            SetGridEditing(*grid_, true);
            grid_->SetEditorMode(true);
        });
}

void TGridFrame::ShowTitleRow(std::initializer_list<AnsiString> titles, const AnsiString& placeholder)
{
    ShowTitleRow(std::vector<AnsiString>(titles), placeholder);
}

void TGridFrame::ShowTitleRow(const std::vector<AnsiString>& titles, const AnsiString& placeholder)
{
    if (grid_ == nullptr)
        return;
    const bool rows = grid_->RowCount() > 1;
    for (int col = 0; col < grid_->ColCount(); ++col)
    {
        const AnsiString title = col < static_cast<int>(titles.size()) ? titles[static_cast<std::size_t>(col)] : "";
        // Without data rows a placeholder takes column 0 and blanks the other columns; an empty
        // placeholder leaves the titles. Columns beyond the titles become empty: two titles on
        // three columns leave the third blank.
        grid_->SetCells(col, 0, !rows && !placeholder.empty() ? (col == 0 ? placeholder : AnsiString()) : title);
    }
    if (rows && grid_->FixedRows() == 0)
        grid_->SetFixedRows(1);
    if (!rows && grid_->FixedRows() != 0)
        grid_->SetFixedRows(0);
}

bool TGridFrame::DeleteRowAsked(const AnsiString& question)
{
    // Row 0 holds the titles or the placeholder and is never deleted. The question comes before
    // the editor is closed, so a No leaves the editing as it was.
    if (grid_ == nullptr || grid_->Row() < 1 || grid_->Row() >= grid_->RowCount())
        return false;
    if (ConfirmYesNo(question) != IDYES)
        return false;
    grid_->SetEditorMode(false);
    bool deleted = false;
    WhileSelecting(
        [&]
        {
            DeleteSelectedGridRow(*grid_, del_, {}, {});
            deleted = true;
        });
    return deleted;
}

bool TGridFrame::DeleteKeyRowAsked(const AnsiString& before, const AnsiString& after)
{
    // Checked here as well, because the key is read for the question before DeleteRowAsked makes
    // its own check; row 0 would put a title into it.
    if (grid_ == nullptr || grid_->Row() < 1 || grid_->RowCount() < 2)
        return false;
    return DeleteRowAsked(before + grid_->Cells(0, grid_->Row()) + after);
}

void TGridFrame::RowRemoved(TStringGrid& grid, int row, int count, const std::function<void(int row)>& select)
{
    MarkChanged();
    // The refill reads the list, so the caller must have taken the record out already.
    Refill();
    if (count <= 0)
        return;
    // Data rows start at 1, so count is also the last row's number. Removing row 3 of 3 leaves
    // count 2 and selects row 2; removing row 1 selects the new row 1.
    const int next = std::min(row, count);
    if (select)
        select(next);
    else
        WhileSelecting([&] { SelectGridCell(grid, 0, next); });
}

bool TGridFrame::SelectListedKey(const AnsiString& key, const AnsiString& message)
{
    if (grid_ == nullptr)
        return false;
    const int existing = FindInGridColumn(*grid_, 0, key);
    // A match in row 0 is the title or the placeholder, not a listed key.
    if (existing < 1)
        return false;
    ShowMessage(message);
    WhileSelecting([&] { SelectGridCell(*grid_, 0, existing); });
    return true;
}

bool TGridFrame::StartRefill(bool bound)
{
    // ClearForm is virtual, so a class that overrides it starts its refill from its own empty
    // state.
    ClearForm(bound);
    return bound;
}

void TGridFrame::EnableEditing(bool enabled)
{
    // The grid ignores ReadOnly, so that its rows can still be looked through; only the buttons
    // are held back.
    if (grid_ != nullptr)
        grid_->SetEnabled(enabled);
    if (add_ != nullptr)
        add_->SetEnabled(enabled && !ReadOnly);
    if (del_ != nullptr)
        del_->SetEnabled(enabled && !ReadOnly);
}

bool TGridFrame::GridHasFocus() const
{
    // The cell editor is a control of its own: while it is typed in, the grid itself does not
    // report the focus.
    return grid_ != nullptr &&
           (grid_->Focused() || (grid_->InplaceEditor() != nullptr && grid_->InplaceEditor()->Focused()));
}

void TGridFrame::ShowComboOverCell(TComboBox& combo, int col, int row, int itemIndex)
{
    // ComboShown is raised before the combo is placed, so a selection event raised by the placing
    // cannot place it again.
    if (grid_ == nullptr || ComboShown || row < 1)
        return;
    ComboShown = true;
    combo.Hide();
    // Preselecting raises the combo's OnChange: that is no choice.
    placingCombo_ = true;
    ShowComboInGridCell(combo, *grid_, col, row, itemIndex < 0 ? 0 : itemIndex);
    // Read back from the combo, since the item shown can differ from the one asked for: an index
    // of -1 is placed as item 0. ComboItemChosen compares with this item, so leaving without a
    // choice writes nothing.
    placedItem_ = combo.ItemIndex();
    placingCombo_ = false;
}

void TGridFrame::WriteChosen(TComboBox& combo, int storedValue)
{
    const int col = grid_->Col();
    const int row = grid_->Row();
    if (row >= 1 && combo.ItemIndex() >= 0)
    {
        SetCellInteger(*grid_, col, row, storedValue);
        grid_->SetCells(col, row, combo.Text());
        // Setting a cell from code does not raise this event, so it is called by hand to let the
        // frame store the value as if typed. The integer and the text are written first, so the
        // handler finds both in the cell.
        grid_->OnSetEditText(grid_, col, row, combo.Text());
    }
}

void TGridFrame::ComboChosen(TComboBox& combo, int storedValue)
{
    if (grid_ == nullptr || placingCombo_)
        return;
    WriteChosen(combo, storedValue);
    HideCombo(combo);
}

void TGridFrame::ComboLeft(TComboBox& combo, int storedValue)
{
    if (grid_ == nullptr || placingCombo_)
        return;
    // An exit that comes when the combo is no longer marked as shown writes nothing. ComboChosen
    // has no such test for a changed item: picking the placed item there does write it.
    if (ComboShown && ComboItemChosen(combo))
        WriteChosen(combo, storedValue);
    HideCombo(combo);
}

bool TGridFrame::ComboItemChosen(const TComboBox& combo) const
{
    return combo.ItemIndex() >= 0 && combo.ItemIndex() != placedItem_;
}

void TGridFrame::HideCombo(TComboBox& combo)
{
    // The keyboard never stays with a hidden control: a combo hidden while
    // it still holds the focus gives it to its grid. Hidden as the person
    // went on (the frame's own button, another control, OK), it leaves the
    // focus there: taken back to the grid, the click was lost.
    const bool focused = combo.Focused();
    combo.Hide();
    ComboShown = false;
    if (focused && grid_ != nullptr && grid_->CanFocus())
        grid_->SetFocus();
}

void TGridFrame::ComboKeyDown(TStringGrid& grid, TComboBox& combo, WORD& key)
{
    GridComboKeyDown(grid, combo, key);
    // The key may have hidden the combo. Left set, the flag would make ShowComboOverCell refuse to
    // open it again.
    ComboShown = combo.Visible();
}

bool TGridFrame::DropReadOnlyKey(char& key)
{
    if (!ReadOnly)
        return false;
    key = '\0';
    return true;
}

void TGridFrame::CloseReadOnlyEditor(TStringGrid& grid)
{
    if (ReadOnly)
        grid.SetEditorMode(false);
}

void TGridFrame::ApplyRadioTexts(TRadioGroup& radio, const AnsiString& texts)
{
    if (texts.empty())
        return;
    std::vector<AnsiString> parts;
    for (std::size_t start = 0;;)
    {
        const std::size_t bar = texts.find('|', start);
        // At least one part is always added, so parts[0] exists. "Side|Buy|Sell" gives the caption
        // "Side" and two items; a bar at the end adds an empty item.
        parts.push_back(texts.substr(start, bar == AnsiString::npos ? AnsiString::npos : bar - start));
        if (bar == AnsiString::npos)
            break;
        start = bar + 1;
    }
    radio.SetCaption(parts[0]);
    if (parts.size() < 2)
        return;
    // Clearing the items loses the selection, so the index is kept and put back once the new items
    // are in place. It is the position that is kept, not the text.
    const int index = radio.ItemIndex();
    radio.Items().Clear();
    for (std::size_t i = 1; i < parts.size(); ++i)
        radio.Items().Add(parts[i]);
    radio.ItemsChanged();
    radio.SetItemIndex(index);
}

bool TGridFrame::ConfirmAllClasses()
{
    return ConfirmYesNo(Text(TextId::FramesAllClassesQuestion)) == IDYES;
}

} // namespace scrivel
