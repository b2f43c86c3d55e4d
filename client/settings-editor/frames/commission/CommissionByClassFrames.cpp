/*
 * Edits commissions in two grids keyed by class. In the first frame the bound record list is the
 * data: grid row N shows record N-1, edits reach the record through strGrdClassesSetEditText, and
 * Add sorts the list and refills the grid. Leaving that frame hides the side combo and reports the
 * first bad row, but takes no edit back. The second frame binds no record list here; it works on
 * the grid's cells, puts a combo over the type column and refuses to move to another cell while a
 * percentage column fails its check.
 */
#include "frames/commission/CommissionByClassFrames.h"

#include <set>

#include "dialogs/Dialogs.h"
#include "frames/FrameSetHelpers.h"
#include "frames/Instances.h"
#include "grids/GridUtils.h"
#include "frames/PanelChecks.h"
#include "model/CommissionScaleSections.h"
#include "model/ListOrderings.h"
#include "model/RecordList.h"
#include "text/TextUtils.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"
#include "host/HostServices.h"
#include "grids/GridEditing.h"
#include "text/KeyChars.h"
#include "grids/OptionControls.h"

using namespace vcl;

namespace scrivel
{

// ------------------------------------------------------- board commissions

#define FRAME_CLASS TFrameClassGroupSideValue
#define FRAME_ROWS "frames/commission/ClassGroupSideValue.def"
#include "frames/FrameOutline.h"

TFrameClassGroupSideValue::TFrameClassGroupSideValue(TComponent* owner) : TGridFrame(owner)
{
    LoadRows(this);
    BindCaption(lblCaption);
    BindControls(strGrdClasses, bBtnAdd, bBtnDel);
    // No list is bound yet, so the frame starts with its titles alone and editing off.
    ClearForm(false);
}

void TFrameClassGroupSideValue::SetDataAndRefill(const TRecordLife* owner, TOwnedList<TBoardComisEx>* list,
                                                 const TOwnedList<TDEGroupsOfInstrumentsItem>* groups)
{
    list_ = list;
    groups_ = groups;
    lists_.Bind(nullptr, owner, list, held_,
                [&](THeldValues& held)
                {
                    for (int i = 0; list != nullptr && i < RecordCount(*list); ++i)
                    {
                        const TBoardComisEx& r = *(*list)[static_cast<std::size_t>(i)];
                        // The code is held apart from the full row, so a class the host does not
                        // know still passes CheckRows after its side or value has been edited.
                        held.HoldOf(&r, r.code);
                        // The full row lets a negative value pass only while code, side and value
                        // are all as they were held.
                        held.HoldOf(&r, HeldRecord(r));
                    }
                });
    if (BeginBinding(OptionNode))
        Refill();
}

// CheckRows compares texts built here with the held ones, so both must come from this one method
// to have the same format.
AnsiString TFrameClassGroupSideValue::HeldRecord(const TBoardComisEx& r)
{
    return HeldRow({r.code, IntToStr(r.side), FloatToStr(r.value)});
}

// A side outside the combo's items is shown as its number: with two items, side 5 appears as "5".
AnsiString TFrameClassGroupSideValue::SideText(int side) const
{
    if (side < 0 || side >= CBoxSide->Items().Count())
        return IntToStr(side);
    return CBoxSide->Items().Strings(side);
}

TBoardComisEx* TFrameClassGroupSideValue::RecordOfRow(int row) const
{
    return RecordOnGridRow(list_, row);
}

void TFrameClassGroupSideValue::HideSide()
{
    if (CBoxSide->Visible())
        HideComboToGrid(*CBoxSide, *strGrdClasses, *this);
    // The flag is cleared even if the combo was already hidden, so it cannot stay set without a
    // combo on screen.
    ComboShown = false;
}

void TFrameClassGroupSideValue::ClearForm(bool enabled)
{
    // The combo lies over a cell, so it is put away before the grid under it is emptied.
    HideSide();
    TStringGrid& grid = *strGrdClasses;
    EmptyGrids({&grid});
    grid.SetCells(0, 0, Text(TextId::BoardComisTitleClassGroup));
    grid.SetCells(1, 0, Text(TextId::BoardComisTitleSide));
    grid.SetCells(2, 0, Text(TextId::BoardComisTitleValue));
    EnableEditing(enabled);
}

void TFrameClassGroupSideValue::Refill()
{
    TStringGrid& grid = *strGrdClasses;
    const int count = StartListRefill(list_);
    if (count < 0)
        return;
    if (count == 0)
    {
        // Add still works on an empty list.
        grid.SetCells(0, 0, Text(TextId::NoClasses));
        grid.SetEnabled(false);
        return;
    }
    FillListRows(grid, *list_,
                 [&](const TBoardComisEx& r, int row)
                 {
                     grid.SetCells(0, row, r.code);
                     grid.SetCells(1, row, SideText(r.side));
                     grid.SetCells(2, row, FloatToStrOrEmpty(r.value));
                 });
}

void TFrameClassGroupSideValue::strGrdClassesSelectCell(TObject*, int col, int row, bool& canSelect)
{
    // Row 0 holds the titles, and without a list there is no record behind any cell, so the move
    // is refused.
    if (row < 1 || col < 0 || list_ == nullptr)
    {
        canSelect = false;
        return;
    }
    // Moves the frame makes itself run under WhileSelecting and must not open the combo or the
    // editor from here.
    if (!canSelect || Selecting)
        return;
    TStringGrid& grid = *strGrdClasses;
    // The grid still reports the cell being left, so this comparison tells a real move from
    // selecting the same cell again, which keeps the combo.
    if (ComboShown && (col != grid.Col() || row != grid.Row()))
        HideSide();
    switch (col)
    {
    case 1:
    {
        // The combo stands in for the cell's own editor, which therefore has to be off first.
        SetGridOption(grid, goEditing, false);
        grid.SetEditorMode(false);
        const TBoardComisEx* r = RecordOfRow(row);
        ShowComboOverCell(*CBoxSide, col, row, r != nullptr ? r->side : 0);
        break;
    }
    case 2:
        // The percentage is typed straight away.
        MoveEditorTo(grid, col, row, canSelect);
        break;
    default:
        grid.SetEditorMode(false);
        break;
    }
}

void TFrameClassGroupSideValue::strGrdClassesMouseDown(TObject*, TMouseButton, TShiftState, int x, int y)
{
    TStringGrid& grid = *strGrdClasses;
    int col = -1;
    int row = -1;
    // The press lands before the grid moves: only a press on the current
    // cell acts on it.
    if (!grid.MouseToCell(x, y, col, row) || col != grid.Col() || row != grid.Row())
        return;
    // A press on the side cell that is already current is no move for the grid, so the cell is
    // selected again from code to bring the combo up.
    if (col == 1 && !ComboShown)
        SelectGridCell(grid, col, row);
    else if (col == 0)
        grid.SetEditorMode(false);
}

void TFrameClassGroupSideValue::strGrdClassesMouseWheelDown(TObject*, TShiftState, TPoint, bool& handled)
{
    // While a message is open the wheel counts as handled, so the rows do not scroll behind it.
    if (MessageOnceOpen())
        handled = true;
}

void TFrameClassGroupSideValue::strGrdClassesMouseWheelUp(TObject*, TShiftState, TPoint, bool& handled)
{
    if (MessageOnceOpen())
        handled = true;
}

void TFrameClassGroupSideValue::strGrdClassesSetEditText(TObject*, int col, int row, const AnsiString& value)
{
    TBoardComisEx* r = RecordOfRow(row);
    if (r == nullptr)
        return;
    if (col == 1)
    {
        // The cell's text is ignored for the side: the combo's index is stored, and with nothing
        // chosen the old side stays.
        if (CBoxSide->ItemIndex() >= 0)
            r->side = CBoxSide->ItemIndex();
    }
    else if (col == 2)
    {
        // Text that is not a number, an empty cell included, is stored as -1: "12" gives 12, "abc"
        // gives -1. CheckRows then reports the row unless it was held with that value.
        double number = -1;
        r->value = TryStrToFloat(Trim(value), number) ? number : -1;
    }
    else
    {
        return;
    }
    MarkChanged();
}

void TFrameClassGroupSideValue::strGrdClassesKeyPress(TObject*, char& key)
{
    TStringGrid& grid = *strGrdClasses;
    // With the editor open the keys are the editor's.
    if (key == '\t' || grid.EditorMode())
        return;
    // Outside the editor '-' presses Add and '.' presses Delete. The key is cleared so that the
    // grid does not take it as typing as well.
    if (key == '-')
    {
        key = '\0';
        bBtnAdd->Click();
        return;
    }
    if (key == '.')
    {
        key = '\0';
        if (grid.Row() >= 1 && RecordOfRow(grid.Row()) != nullptr)
            bBtnDel->Click();
        return;
    }
    switch (grid.Col())
    {
    // Class codes come from Add, so no character is let into this column.
    case 0:
        key = '\0';
        break;
    case 1:
        if (key == kEnter)
            key = '\0';
        break;
    default:
        key = FilterFloatKeyGrid(key, grid.Cells(grid.Col(), grid.Row()));
        break;
    }
}

void TFrameClassGroupSideValue::bBtnAddClick(TObject*)
{
    if (list_ == nullptr || ReadOnly)
        return;
    TStringGrid& grid = *strGrdClasses;
    // The values are checked before the picker opens, because the refill after an addition writes
    // all the rows anew.
    if (grid.RowCount() > 1 && !CheckGridPercentColumn(grid, 2, 1e50, -1e50))
        return;
    // AskClassOrGroup is given a list in every case; an empty one stands in when no groups are
    // bound.
    static const TOwnedList<TDEGroupsOfInstrumentsItem> kNoGroups;
    const AnsiString code = Trim(AskClassOrGroup(groups_ != nullptr ? *groups_ : kNoGroups));
    if (code.empty())
        return;
    auto record = std::make_unique<TBoardComisEx>();
    record->code = code;
    // -1 marks a value not entered yet. Nothing is held for a new record, so CheckRows reports it
    // if the value is left like this.
    record->value = -1;
    record->side = 0;
    // The list owns records through unique_ptr, so this address outlives the sort while the
    // record's index does not.
    const TBoardComisEx* added = AddRecord(*list_, std::move(record));
    SortRecords(*list_, CompareBoardCommissions);
    MarkChanged();
    Refill();
    int index = -1;
    BinarySearchList(
        added, *list_,
        [](const std::unique_ptr<TBoardComisEx>& item, const TBoardComisEx* key)
        { return CompareBoardCommissions(item.get(), key); },
        index);
    // Equal rows: the new one stands somewhere among them; find it itself.
    for (int i = 0; i < RecordCount(*list_); ++i)
        if ((*list_)[static_cast<std::size_t>(i)].get() == added)
            index = i;
    // Grid rows are one ahead of the list because of the titles: index 3 is row 4. If the record
    // were not found, the last row would be taken.
    const int row = index >= 0 && index < RecordCount(*list_) ? index + 1 : RecordCount(*list_);
    WhileSelecting(
        [&]
        {
            if (grid.CanFocus())
                grid.SetFocus();
            // The selection handler returns early under WhileSelecting, so the editing option and
            // the editor are switched on here, ready for the value to be typed.
            grid.FocusCell(2, row);
            UpdateGridEditOption(grid);
            grid.SetEditorMode(true);
        });
}

void TFrameClassGroupSideValue::bBtnDelClick(TObject*)
{
    TStringGrid& grid = *strGrdClasses;
    const int row = grid.Row();
    const TBoardComisEx* r = RecordOfRow(row);
    if (r == nullptr || ReadOnly)
        return;
    if (ConfirmYesNo(Text(TextId::BoardComisDeleteClass) + r->code + ")") != IDYES)
        return;
    // Held values are keyed by the record's address. They are dropped before the erase frees the
    // record, or a later record at the same address could pass CheckRows on them.
    held_.Forget(r);
    list_->erase(list_->begin() + (row - 1));
    RowRemoved(grid, row, RecordCount(*list_));
}

void TFrameClassGroupSideValue::CBoxSideChange(TObject*)
{
    ComboChosen(*CBoxSide, CBoxSide->ItemIndex());
}

void TFrameClassGroupSideValue::CBoxSideExit(TObject*)
{
    // The focus has gone on already: the choice is kept, the combo hidden,
    // and the focus left where it went.
    TStringGrid& grid = *strGrdClasses;
    if (CBoxSide->Visible() && grid.Col() == 1 && grid.Row() >= 1)
        grid.SetCells(grid.Col(), grid.Row(), CBoxSide->Text());
    // HideSide is not used here, because HideComboToGrid can send the focus back to the grid.
    CBoxSide->Hide();
    ComboShown = false;
}

void TFrameClassGroupSideValue::CBoxSideKeyDown(TObject*, WORD& key, TShiftState)
{
    ComboKeyDown(*strGrdClasses, *CBoxSide, key);
}

void TFrameClassGroupSideValue::CBoxSideKeyPress(TObject*, char& key)
{
    GridComboKeyPress(*CBoxSide, key);
}

// Returns the grid row of the first bad record after showing a message and selecting the row, or 0
// if there is none or no list is bound. A record gets one message at most: unknown code first,
// then a repeated row, then a negative value.
int TFrameClassGroupSideValue::CheckRows()
{
    if (list_ == nullptr)
        return 0;
    TStringGrid& grid = *strGrdClasses;
    // A class may stand once for each side, whatever its letter case: "Abc" with side 0 gives the
    // key ABC0 and with side 1 ABC1, while "abc" with side 0 repeats the first.
    std::set<AnsiString> keys;
    for (int i = 0; i < RecordCount(*list_); ++i)
    {
        const TBoardComisEx& r = *(*list_)[static_cast<std::size_t>(i)];
        const int row = i + 1;
        // A value counts as negative only below -1e-13, so a rounding remnant such as -1e-15
        // passes.
        AnsiString message;
        // A class and a value the file gave stay as read in the record that
        // held them; the person picks classes from the host's and types the
        // values.
        if (!ClassExists(r.code) && !GroupExists(r.code) && !held_.HoldsOf(&r, r.code))
            message = StringReplace(Text(TextId::FramesUnknownClassOrGroup), "%1", r.code, rfReplaceAll);
        else if (!keys.insert(AnsiUpperCase(r.code) + IntToStr(r.side)).second)
            message = Text(TextId::FrameSetRowsDuplicated) + grid.Cells(0, 0) + " = " + r.code + ", " +
                      grid.Cells(1, 0) + " = " + SideText(r.side);
        else if (r.value < -1e-13 && !held_.HoldsOf(&r, HeldRecord(r)))
            message = Text(TextId::BadPercent) + grid.Cells(2, row);
        if (message.empty())
            continue;
        ShowMessageOnce(message);
        WhileSelecting(
            [&]
            {
                if (grid.CanFocus())
                    grid.SetFocus();
                SelectGridCell(grid, 0, row);
            });
        return row;
    }
    return 0;
}

void TFrameClassGroupSideValue::FrameExit(TObject*)
{
    if (ReadOnly)
        return;
    // The combo is put away before the check, which may select another row.
    HideSide();
    // The returned row is not needed: CheckRows has already shown the message and moved the
    // selection.
    CheckRows();
}

// ------------------------------------------------ commission types by class

#define FRAME_CLASS TfrmComisTypeOnClass
#define FRAME_ROWS "frames/commission/ComisTypeOnClass.def"
#include "frames/FrameOutline.h"

TfrmComisTypeOnClass::TfrmComisTypeOnClass(TComponent* owner) : TGridFrame(owner)
{
    LoadRows(this);
    // This frame has no Add or Delete, so no buttons are passed.
    BindControls(strGrdComisTypeOnClasses, nullptr, nullptr);
}

void TfrmComisTypeOnClass::SetInstanceCaption(const AnsiString& caption)
{
    if (!caption.empty())
        lblCaption->SetCaption(caption);
    struct TypeRow
    {
        const char* instance;
        const char* russian;
        const char* english;
    };
    static const TypeRow kTypes[] = {
#define COMIS_TYPE_ITEM(instance, russian, english) {#instance, russian, english},
#include "frames/commission/ComisTypeOnClassItems.def"
    };
    TStrings& items = cBoxComisTypeOnClass->Items();
    bool first = true;
    for (const TypeRow& row : kTypes)
    {
        if (Name() != row.instance)
            continue;
        // The laid-out items are cleared only when the first row for this instance turns up, so an
        // instance the table does not name keeps them.
        if (first)
            items.Clear();
        first = false;
        items.Add(InstanceText(RussianBuild() ? row.russian : row.english));
    }
}

void TfrmComisTypeOnClass::SetInstanceTag(int tag)
{
    SetTag(tag);
    // The grid needs the tag too, because strGrdComisTypeOnClassesSelectCell reads it there and
    // does nothing unless it is 0.
    strGrdComisTypeOnClasses->SetTag(tag);
    if (tag == 1)
        strGrdComisTypeOnClasses->SetDefaultColWidth(120);
}

void TfrmComisTypeOnClass::strGrdComisTypeOnClassesKeyPress(TObject*, char& key)
{
    ClassCommissionGridKeyPress(*strGrdComisTypeOnClasses, key);
}

void TfrmComisTypeOnClass::strGrdComisTypeOnClassesSelectCell(TObject*, int col, int row, bool& canSelect)
{
    TStringGrid& grid = *strGrdComisTypeOnClasses;
    if (grid.Tag() != 0 || !canSelect || Selecting)
        return;
    // Both percentage columns must pass before any move, and column 3 is not checked once column 2
    // has failed. WhileSelecting keeps a selection made during the check from running this
    // handler's body again.
    bool passed = true;
    WhileSelecting(
        [&] { passed = CheckGridPercentColumn(grid, 2, 1e50, -1e50) && CheckGridPercentColumn(grid, 3, 1e50, -1e50); });
    // Only a cell in the visible range can be selected: with LeftCol 1 and three visible columns,
    // that is columns 1 to 3.
    const bool visible = col >= grid.LeftCol() && col < grid.LeftCol() + grid.VisibleColCount() &&
                         row >= grid.TopRow() && row < grid.TopRow() + grid.VisibleRowCount();
    if (!passed || !visible)
    {
        canSelect = false;
        return;
    }
    if (row < 1)
        return;
    if (col == 1)
    {
        SetGridOption(grid, goEditing, false);
        SetGridPriceTypeCombo(grid, *cBoxComisTypeOnClass, col, row);
    }
    else if (col == 2 || col == 3)
    {
        // Visiting the type column switched editing off, so it has to be switched on again for the
        // percentages.
        SetGridOption(grid, goEditing, true);
    }
}

void TfrmComisTypeOnClass::cBoxComisTypeOnClassChange(TObject*)
{
    TComboBox& combo = *cBoxComisTypeOnClass;
    TStringGrid& grid = *strGrdComisTypeOnClasses;
    // With the combo hidden there is no choice to take over, and the current cell may be in
    // another column.
    if (!combo.Visible())
        return;
    // Leaving the combo for another control keeps the choice; the focus
    // goes back to the grid only while it is still in the frame.
    const int col = grid.Col();
    const int row = grid.Row();
    if (row >= 1 && combo.ItemIndex() >= 0)
    {
        // The index is kept as the cell's integer, and the text set next is what the user sees.
        SetCellInteger(grid, col, row, combo.ItemIndex());
        grid.SetCells(col, row, combo.Text());
    }
    HideComboToGrid(combo, grid, *this);
}

} // namespace scrivel
