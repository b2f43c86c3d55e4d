// The grid frames: reusable panels that the main window places on its pages,
// each bound to one setting of the open library's data model. TGridFrame
// holds what every frame class shares, once:
//
// - the binding: Refill and ClearForm of every class, the skip-refill rule
//   of the self-bound frames (BeginBinding), the option-tree node a frame
//   selects on a failed check;
// - the per-instance flags (selecting, skip-refill, combo shown, read-only,
//   the owner's changed flag, the owner's check callback, the variant flags
//   "<ALL>" allowed, groups allowed and class keys);
// - the Insert and Delete keys (which cell decides whether Delete stays in
//   an open editor, and its default value "0" or "T"), entering the grid,
//   the row being left (the check runs only while the move is still
//   allowed, never while the frame moves the selection itself), the report
//   of a failure (node, message, the offending cell with its editor open),
//   the combo over a cell and the "all classes" question.
//
// A frame class derives from TGridFrame, loads its rows (controls in
// declaration order, captions in both builds) in its constructor, hands its
// grid and buttons to BindControls and sets its key rules; it overrides only
// what differs. The four binding styles:
// - host-bound: the frame gives layout, OnEnter and OnKeyDown; the main
//   window fills the grid and handles the rest per instance;
// - list-filled: Fill, row checks on OnSelectCell, Add and Delete on the
//   grid; the main window reads the grid back on exit and calls ResortTable;
// - self-bound: the frame keeps its data (SetDataAndRefill, FillClassTable)
//   and changes it, cell by cell (write-through) or by rebuilding the list
//   from the grid when it passes (list-rebuilding);
// - single record: SetData / GetData over edits, no grid.
#pragma once

#include <functional>
#include <optional>

#include "frames/FrameHandlerOf.h"
#include "frames/RecordsHeld.h"
#include "grids/ClassRows.h"
#include "model/RecordList.h"
#include "text/HeldValues.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

// A frame's .def names the handlers its rows' events name, one
// FRAME_HANDLER row each after the component rows (with the handler's
// event type where the rows declare it, FrameRowsAsFields.h): nothing among
// the form's rows, the frame's published handlers through
// FrameHandlersAsPublished.h.
#define FRAME_HANDLER(name, ...)

namespace scrivel
{

using vcl::AnsiString;

// Insert: click Add always; only while the editor is closed; only without
// Shift (or another modifier), the key consumed after.
enum class TInsertKey
{
    Always,
    EditorClosed,
    NoModifierConsumed,
};

// Delete: click Delete unless the editor is open and the checked cell holds
// a trimmed text that is neither empty nor the default; only while the
// editor is closed; always, the key consumed; only without a modifier, the
// key consumed; the same, staying with an open editor on a non-empty cell.
enum class TDeleteKey
{
    UnlessEditorHoldsText,
    EditorClosed,
    AlwaysConsumed,
    NoModifierConsumed,
    NoModifierUnlessEditorHoldsText,
};

struct TFrameKeyRules
{
    TInsertKey insert = TInsertKey::Always;
    TDeleteKey del = TDeleteKey::UnlessEditorHoldsText;
    // The cell of the current row that decides; -1 the current cell.
    int checkedCol = -1;
    // The value that counts as empty ("0" for values, "T" for limit kinds).
    const char* defaultValue = "";
};

// The owner's check before a key is renamed (newKey) or deleted (none):
// true when the change may go on; message may carry its reason.
using TFrameChangeCheck =
    std::function<bool(const AnsiString& key, const std::optional<AnsiString>& newKey, AnsiString& message)>;

class TGridFrame : public vcl::TFrame
{
public:
    explicit TGridFrame(vcl::TComponent* owner);
    ~TGridFrame() override;

    // ---------------------------------------------------------- binding
    // Rebuilds the grid from the kept data (classes without data of their
    // own show their empty state).
    virtual void Refill();
    // The grid's empty state; the grid, Add and Delete enabled or not.
    virtual void ClearForm(bool enabled);
    // The frame's caption, where the class has one (a text that is not
    // empty goes to its caption control), and an instance's radio texts
    // ("caption|item|item", empty: the class's own).
    virtual void SetInstanceCaption(const AnsiString& caption);
    virtual void SetInstanceRadioTexts(const AnsiString& texts);
    // An instance's Tag: the frame's own, unless the class gives it to a
    // control that chooses the variant.
    virtual void SetInstanceTag(int tag) { SetTag(tag); }

    vcl::TStringGrid* Grid() const { return grid_; }
    vcl::TButton* AddButton() const { return add_; }
    vcl::TButton* DeleteButton() const { return del_; }

    // ---------------------------------------------------------- flags
    // Set while the frame moves the selection itself: every move passes.
    bool Selecting = false;
    // Set just before the frame selects its own node after a failure, so
    // that the rebinding the selection causes keeps the grid.
    bool SkipRefill = false;
    bool ComboShown = false;
    bool ReadOnly = false;
    // The owner's changed flag (none: not kept).
    bool* Changed = nullptr;
    TFrameChangeCheck ChangeCheck;
    // The node of the main window's option tree whose page holds the frame.
    vcl::TTreeNode* OptionNode = nullptr;
    // Variants by instance.
    bool AllAllowed = false;
    bool GroupsAllowed = false;
    bool ClassKeys = true;

protected:
    // The constructor's first step: the components of the class's rows
    // (self names the class).
    template <class F>
    void LoadRows(F* /*self*/)
    {
        LoadFrame(ClassRows<F>(), F::Published());
    }
    // The grid and buttons the shared mechanics use (either button may be
    // null), and the class's key rules.
    void BindControls(vcl::TStringGrid* grid, vcl::TButton* add, vcl::TButton* del);
    void BindControls(vcl::TStringGrid* grid, vcl::TButton* add, vcl::TButton* del, const TFrameKeyRules& rules)
    {
        BindControls(grid, add, del);
        SetKeyRules(rules);
    }
    void SetKeyRules(const TFrameKeyRules& rules) { keys_ = rules; }
    // The control that shows an instance's caption.
    void BindCaption(vcl::TControl* caption) { caption_ = caption; }

    // Self-bound binding: keeps the node and clears the selecting flag;
    // false when the skip-refill flag was set (it is cleared): the grid
    // stays as it is.
    bool BeginBinding(vcl::TTreeNode* node);
    // The same for a class with a read-only mode: the flag kept, then the
    // grid refilled unless the skip-refill flag was set.
    void BindReadOnly(bool readOnly, vcl::TTreeNode* node);
    void MarkChanged();

    // OnEnter of the grid: editing on only when the grid has data rows.
    void EnterGrid();
    // OnKeyDown of the grid: Insert and Delete by the key rules.
    void GridKeyDown(WORD& key, vcl::TShiftState shift);
    // The grid's OnEnter and OnKeyDown as every grid frame publishes them
    // (a frame's rows name these handlers; the table finds them here).
    void strGridEnter(vcl::TObject*) { EnterGrid(); }
    void strGridKeyDown(vcl::TObject*, WORD& key, vcl::TShiftState shift) { GridKeyDown(key, shift); }
    // OnKeyPress first: the Enter or Escape character of a key GridKeyDown
    // already gave the key-press handler is dropped (true).
    bool SwallowedByKeyDown(char& key);
    // Whether the checked cell keeps a Delete in the open editor.
    bool EditorHoldsText() const;

    // OnSelectCell: the row check runs only when the move is still allowed
    // and the frame is not moving the selection itself; check answers
    // whether the rows pass (a failing check has shown its message and
    // selected the cell). Runs under the selecting flag.
    void CheckRowLeave(bool& canSelect, const std::function<bool()>& check);
    // Runs f with the selecting flag set (restored after).
    void WhileSelecting(const std::function<void()>& f);
    // Add of a frame that has a read-only mode: nothing while read-only,
    // else the grid's editor closed and add run, with the selecting flag.
    void AddUnlessReadOnly(const std::function<void()>& add);
    // The grid's rows for count records below its title row, row 0 fixed
    // when there are any; fill writes a record's cells (its index, and its
    // row: index + 1). Under the selecting flag.
    void FillDataRows(vcl::TStringGrid& grid, int count, const std::function<void(int index, int row)>& fill);
    // The same over a list's records: fill(record, row).
    template <typename Record, typename Fill>
    void FillListRows(vcl::TStringGrid& grid, const TOwnedList<Record>& list, Fill fill)
    {
        FillDataRows(grid, RecordCount(list), [&](int i, int row) { fill(*list[static_cast<std::size_t>(i)], row); });
    }
    // The check's answer, run with the selecting flag set.
    bool PassesSelecting(const std::function<bool()>& check);
    // A failed check: the frame's node selected (the skip-refill flag set
    // first), the message (ShowMessageOnce when once), the grid focused,
    // the cell selected and its editor opened.
    void ReportAtCell(const AnsiString& message, int col, int row, bool once = false);
    // The node selected after a failure, as ReportAtCell does first.
    void SelectOwnNode();
    // The grid focused, the cell selected and its editor opened, under the
    // selecting flag.
    void OpenGridCell(vcl::TStringGrid& grid, int col, int row);
    // OnSelectCell of a cell that is typed straight away: the move is made
    // here (canSelect cleared), under the selecting flag, so that the
    // editor opens on the new cell.
    void MoveEditorTo(vcl::TStringGrid& grid, int col, int row, bool& canSelect);

    // The grid's single row of the empty state: the placeholder in column
    // 0 (or the titles), not fixed; with rows, row 0 the fixed title row.
    void ShowTitleRow(std::initializer_list<AnsiString> titles, const AnsiString& placeholder);
    // The grids down to their single row, the editor closed and no row
    // fixed, under the selecting flag; the row's texts are the caller's.
    void EmptyGrids(std::initializer_list<vcl::TStringGrid*> grids);
    void ShowTitleRow(const std::vector<AnsiString>& titles, const AnsiString& placeholder);
    // Asks the question and deletes the current data row on Yes; the focus
    // visits the Delete button and comes back. True when deleted.
    bool DeleteRowAsked(const AnsiString& question);
    // The same for a keyed row: with data rows, the question names the
    // current row's key (column 0) between the two texts.
    bool DeleteKeyRowAsked(const AnsiString& before, const AnsiString& after);
    // After the record of a data row of the grid was taken out of a list
    // now count long: the change marked, the grid refilled, and the row
    // that took its place (or the new last one) selected by select (none:
    // its first cell, under the selecting flag).
    void RowRemoved(vcl::TStringGrid& grid, int row, int count, const std::function<void(int row)>& select = {});
    // Add of a key column 0 already lists: the message shown and that row
    // selected instead (true).
    bool SelectListedKey(const AnsiString& key, const AnsiString& message);
    // The grid, Add and Delete enabled or not (read-only keeps the
    // buttons off).
    void EnableEditing(bool enabled);
    // Refill's start: the empty state, enabled only when there is data to
    // show; false without it (nothing more to fill).
    bool StartRefill(bool bound);
    // The same for a frame that shows one list: its count, -1 without a
    // list.
    template <typename List>
    int StartListRefill(const List* list)
    {
        return StartRefill(list != nullptr) ? static_cast<int>(list->size()) : -1;
    }

    // ---------------------------------------------------- combo over a cell
    // Whether the person is in the grid: it or its cell editor has the
    // focus. A combo over a cell opens only then, not when a fill selects
    // the cell again (it would take the focus from where the person went).
    bool GridHasFocus() const;
    // Places the combo over the cell (one pixel in, one pixel larger),
    // preselected with the item (item 0 when beyond the items), shown,
    // brought to the front and focused; the combo-shown flag is set.
    void ShowComboOverCell(vcl::TComboBox& combo, int col, int row, int itemIndex);
    // The chosen item into the current cell (text, and the stored value in
    // the cell's integer), the combo hidden, the grid focused; nothing while
    // the combo is being placed.
    void ComboChosen(vcl::TComboBox& combo, int storedValue);
    // The combo hidden, the focus left where it went (one the combo still
    // holds goes to the grid).
    void HideCombo(vcl::TComboBox& combo);
    // OnExit of a combo over a cell: the focus has gone on to another
    // control and stays there (taken back to the grid, it lost a click on
    // OK). Only an item the person chose other than the one placed is
    // written, as ComboChosen writes it: a value the file gave that the
    // placed item shows under another stored value, or that no item shows,
    // stays as read.
    void ComboLeft(vcl::TComboBox& combo, int storedValue);
    // Whether the combo shows another item than the one it was placed with.
    bool ComboItemChosen(const vcl::TComboBox& combo) const;
    // OnKeyDown of a combo over a cell of the grid: the key as the grid
    // combos take it, the combo-shown flag following the combo.
    void ComboKeyDown(vcl::TStringGrid& grid, vcl::TComboBox& combo, WORD& key);

    // ---------------------------------------------------- read-only
    // A key typed while read-only is dropped: true.
    bool DropReadOnlyKey(char& key);
    // A click on a grid while read-only closes its editor.
    void CloseReadOnlyEditor(vcl::TStringGrid& grid);

    // An instance's radio texts, "caption|item|item": the caption alone
    // when there is no item; nothing for an empty text.
    static void ApplyRadioTexts(vcl::TRadioGroup& radio, const AnsiString& texts);

    // ------------------------------------------------ the "<ALL>" choice
    // The question before a class list becomes "all classes": true on Yes.
    static bool ConfirmAllClasses();

private:
    // The chosen item into the current cell, as ComboChosen writes it.
    void WriteChosen(vcl::TComboBox& combo, int storedValue);

    vcl::TStringGrid* grid_ = nullptr;
    vcl::TButton* add_ = nullptr;
    vcl::TButton* del_ = nullptr;
    vcl::TControl* caption_ = nullptr;
    TFrameKeyRules keys_;
    bool swallowedChar_ = false;
    bool placingCombo_ = false;
    // The item the combo over a cell was placed with.
    int placedItem_ = -1;
};

// A self-bound frame of one owned list with a read-only mode: the main
// window hands it the list, the flag and its node; the grid is refilled
// unless the skip-refill flag was set. Its cells write through to the
// list, so that a list shown again, whose rows may show what a check
// refused as the frame left it, gets back what it held then; what it held
// is kept by the record the list belongs to, the owner (TRecordsHeld).
template <class List>
class TReadOnlyListFrame : public TGridFrame
{
public:
    void SetDataAndRefill(const TRecordLife* owner, List* list, bool readOnly, vcl::TTreeNode* node)
    {
        lists_.Leave(Grid(), owner, list, held_);
        list_ = list;
        BindReadOnly(readOnly, node);
        lists_.HoldFrom(Grid(), held_, [this](THeldValues& held) { HoldList(held); });
    }

protected:
    using TGridFrame::TGridFrame;
    // What the checks of a frame that writes through keep as read of the
    // list as bound (none by default).
    virtual void HoldList(THeldValues& /*held*/) const {}

    List* list_ = nullptr;
    THeldValues held_;

private:
    TRecordsHeld lists_;
};

// The cell's integer, and the integer as a cell object.
int CellInteger(const vcl::TStringGrid& grid, int col, int row);
void SetCellInteger(vcl::TStringGrid& grid, int col, int row, int value);

// The short text of the reference price's currency: a key is accepted only
// while the text is shorter than 4 characters; Backspace and Enter always
// pass, so a full cell can be corrected.
char FilterShortTextKey(char key, const AnsiString& text);

// The frame classes by their names, for the rows of the forms that place
// them (the main window's and the tests').
void RegisterFrameClasses();

} // namespace scrivel
