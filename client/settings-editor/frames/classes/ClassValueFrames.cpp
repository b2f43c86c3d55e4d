#include "frames/classes/ClassValueFrames.h"

#include "dialogs/Dialogs.h"
#include "text/TextUtils.h"
#include "resources/Texts.h"
#include "grids/FilteredKey.h"
#include "grids/GridEditing.h"
#include "text/KeyChars.h"
#include "utils/RowAdders.h"

using namespace vcl;

namespace scrivel
{
namespace
{

void SetEditorText(TStringGrid& grid, int col, const AnsiString& text)
{
    if (grid.Col() == col && grid.EditorMode() && grid.InplaceEditor() != nullptr)
        grid.InplaceEditor()->SetText(text);
    grid.SetCells(col, grid.Row(), text);
}

AnsiString CurrentText(const TStringGrid& grid)
{
    if (grid.EditorMode() && grid.InplaceEditor() != nullptr)
        return grid.InplaceEditor()->Text();
    return grid.Cells(grid.Col(), grid.Row());
}

int Caret(const TStringGrid& grid)
{
    if (grid.EditorMode() && grid.InplaceEditor() != nullptr)
        return grid.InplaceEditor()->SelStart();
    return static_cast<int>(grid.Cells(grid.Col(), grid.Row()).size());
}

} // namespace

std::vector<TClassOrInstrumentRow> ClassValueRows(const TOwnedList<TClassValueLine>& list)
{
    std::vector<TClassOrInstrumentRow> rows;
    rows.reserve(list.size());
    for (const auto& line : list)
        rows.push_back({line->classes.str(), line->value, line->code.str()});
    return rows;
}

// ------------------------------------------------------------ shared shape

TClassValueFrame::TClassValueFrame(TComponent* owner) : TGridFrame(owner)
{
}

void TClassValueFrame::Bind()
{
    BindControls(strClasses, bBtnClassCodeAdd, bBtnClassCodeDel);
    // Delete stays in an open editor while the row's class is set.
    SetKeyRules({TInsertKey::Always, TDeleteKey::UnlessEditorHoldsText, 0, ""});
}

void TClassValueFrame::strClassesEnter(TObject*)
{
    EnterGrid();
}

void TClassValueFrame::strClassesKeyDown(TObject*, WORD& key, TShiftState shift)
{
    GridKeyDown(key, shift);
}

char TClassValueFrame::FilterValueKey(char key) const
{
    if (IntegerValues)
        return FilterIntegerKeyNoMinus(key, Caret(*strClasses), false);
    return FilterFloatKeyGrid(key, CurrentText(*strClasses));
}

char TClassValueFrame::FilterKey(char key)
{
    return strClasses->Col() == 1 ? FilterValueKey(key) : key;
}

void TClassValueFrame::MoveOnEnter()
{
    TStringGrid& grid = *strClasses;
    const int last = grid.RowCount() - 1;
    const int next = grid.Row() < last ? grid.Row() + 1 : grid.Row();
    if (grid.FixedCols() > 0)
        SelectGridCell(grid, 1, next);
    else if (grid.Col() == 1)
        SelectGridCell(grid, 0, next);
    else
        SelectGridCell(grid, 1, grid.Row());
}

void TClassValueFrame::ResetCell()
{
    SetEditorText(*strClasses, 1, "0");
}

void TClassValueFrame::strClassesKeyPress(TObject*, char& key)
{
    TStringGrid& grid = *strClasses;
    if (SwallowedByKeyDown(key) || key == '\t')
        return;
    if (grid.Row() < 1)
        return;
    if (key == kEnter)
    {
        if (!grid.EditorMode())
            return;
        key = '\0';
        grid.SetEditorMode(false);
        MoveOnEnter();
        return;
    }
    if (key == kEscape)
    {
        if (!grid.EditorMode())
            return;
        key = '\0';
        if (Trim(grid.Cells(0, grid.Row())).empty())
        {
            grid.SetEditorMode(false);
            WhileSelecting([&] { DeleteGridRow(grid, grid.Row()); });
        }
        else
        {
            ResetCell();
        }
        return;
    }
    // A value cell takes only what reads as its number, typed into the
    // open editor or opening it.
    TakeFilteredKey(key, FilterKey(key));
}

bool TClassValueFrame::CheckColumns()
{
    return CheckGridPercentColumn(*strClasses, 1, 1e50, -1e50);
}

void TClassValueFrame::strClassesSelectCell(TObject*, int col, int row, bool& canSelect)
{
    if (!canSelect || Selecting)
        return;
    TStringGrid& grid = *strClasses;
    if (!PassesSelecting([&] { return CheckColumns(); }))
    {
        canSelect = false;
        return;
    }
    if (row < 1)
        return;
    if (row == grid.Row() && !(row == grid.RowCount() - 1 && grid.Col() == 1))
        return;
    // The rows stand sorted once the selection leaves one; the target cell
    // follows its row to where the sort put it.
    const int moved = SortByText ? SortGridRowsByText(grid, row) : SortGridRowsByNumber(grid, row);
    if (moved != row)
    {
        canSelect = false;
        WhileSelecting([&] { SelectGridCell(grid, col, moved); });
    }
}

void TClassValueFrame::bBtnClassCodeAddClick(TObject*)
{
    if (ReadOnly)
        return;
    WhileSelecting(
        [&]
        {
            strClasses->SetEditorMode(false);
            AddRow();
        });
}

void TClassValueFrame::bBtnClassCodeDelClick(TObject*)
{
    if (!DeleteRowAsked(DeleteQuestion()))
        return;
    TStringGrid& grid = *strClasses;
    if (grid.RowCount() <= 1)
    {
        grid.SetCells(0, 0, Text(TextId::NoClasses));
        for (int col = 1; col < grid.ColCount(); ++col)
            grid.SetCells(col, 0, "");
        return;
    }
    grid.SetFixedRows(1);
    if (grid.ColCount() > 1)
        grid.SetFixedCols(1);
}

// ---------------------------------------------------- one value per class

// The grid and buttons both classes publish, with their handlers; a class
// adds its own handlers after.
#define CLASS_VALUE_PUBLISHED                                                                                          \
    VCL_FIELD(strClasses)                                                                                              \
    VCL_FIELD(bBtnClassCodeAdd)                                                                                        \
    VCL_FIELD(bBtnClassCodeDel)                                                                                        \
    VCL_HANDLER_LIST                                                                                                   \
    VCL_HANDLER(strClassesEnter)                                                                                       \
    VCL_HANDLER(strClassesKeyDown)                                                                                     \
    VCL_HANDLER(strClassesKeyPress)                                                                                    \
    VCL_HANDLER(strClassesSelectCell)                                                                                  \
    VCL_HANDLER(bBtnClassCodeAddClick)                                                                                 \
    VCL_HANDLER(bBtnClassCodeDelClick)

VCL_PUBLISH_BEGIN(TfrmTableClassAndValue)
CLASS_VALUE_PUBLISHED
VCL_PUBLISH_END()

#define FRAME_CLASS TfrmTableClassAndValue
#define FRAME_ROWS "frames/classes/TableClassAndValue.def"
#define FRAME_OWN_TABLE
#include "frames/FrameOutline.h"

TfrmTableClassAndValue::TfrmTableClassAndValue(TComponent* owner) : TClassValueFrame(owner)
{
    LoadRows(this);
    Bind();
}

void TfrmTableClassAndValue::Fill(const TOwnedList<TClassValueLine>* list, int type, const AnsiString& valueTitle)
{
    IntegerValues = type == 1 || type == 2;
    SortByText = true;
    EmptyNegative = type == 2;
    ValueTitle = valueTitle;
    const std::vector<TClassOrInstrumentRow> rows = list ? ClassValueRows(*list) : std::vector<TClassOrInstrumentRow>();
    TClassGridFrame frame{strClasses, ""};
    WhileSelecting([&] { FillClassValueFrame(frame, list ? &rows : nullptr, type, valueTitle); });
}

bool TfrmTableClassAndValue::AddRow()
{
    return AddClassValueRow(*strClasses, ValueTitle, false);
}

AnsiString TfrmTableClassAndValue::DeleteQuestion() const
{
    return Text(TextId::ClassValueDeleteClass);
}

// ------------------------------------------- a value and a currency per class

VCL_PUBLISH_BEGIN(TfrmTableClassValueAndCurr)
CLASS_VALUE_PUBLISHED
VCL_HANDLER(bBtnClassCodeAddEnter)
VCL_PUBLISH_END()

#define FRAME_CLASS TfrmTableClassValueAndCurr
#define FRAME_ROWS "frames/classes/TableClassValueAndCurr.def"
#define FRAME_OWN_TABLE
#include "frames/FrameOutline.h"

TfrmTableClassValueAndCurr::TfrmTableClassValueAndCurr(TComponent* owner) : TClassValueFrame(owner)
{
    LoadRows(this);
    Bind();
}

void TfrmTableClassValueAndCurr::bBtnClassCodeAddEnter(TObject*)
{
    EnterGrid();
}

void TfrmTableClassValueAndCurr::Fill(const TOwnedList<TClassValueLine>* list, int mode, const AnsiString& title)
{
    IntegerValues = mode == 1;
    SortByText = true;
    EmptyNegative = false;
    ValueTitle = title;
    const std::vector<TClassOrInstrumentRow> rows = list ? ClassValueRows(*list) : std::vector<TClassOrInstrumentRow>();
    TClassGridFrame frame{strClasses, ""};
    WhileSelecting([&] { FillClassValueCurrFrame(frame, list ? &rows : nullptr, mode, Text(TextId::TitleClass)); });
}

bool TfrmTableClassValueAndCurr::CheckColumns()
{
    return CheckGridPercentColumn(*strClasses, 1, 1e50, -1e50) && CheckGridCode12Column(*strClasses, 2);
}

void TfrmTableClassValueAndCurr::MoveOnEnter()
{
    TStringGrid& grid = *strClasses;
    if (grid.Col() < 2)
    {
        SelectGridCell(grid, grid.Col() + 1, grid.Row());
        return;
    }
    const int last = grid.RowCount() - 1;
    SelectGridCell(grid, grid.FixedCols(), grid.Row() < last ? grid.Row() + 1 : grid.Row());
}

void TfrmTableClassValueAndCurr::ResetCell()
{
    if (strClasses->Col() == 1)
        SetEditorText(*strClasses, 1, "0");
    else if (strClasses->Col() == 2)
        SetEditorText(*strClasses, 2, "");
}

char TfrmTableClassValueAndCurr::FilterKey(char key)
{
    switch (strClasses->Col())
    {
    case 1:
        return FilterValueKey(key);
    case 2:
        return FilterCode12Key(key, CurrentText(*strClasses));
    default:
        return key;
    }
}

bool TfrmTableClassValueAndCurr::AddRow()
{
    return AddClassVolumeCurrencyRow(*strClasses, false);
}

AnsiString TfrmTableClassValueAndCurr::DeleteQuestion() const
{
    return Text(TextId::FramesDeleteClass);
}

} // namespace scrivel
