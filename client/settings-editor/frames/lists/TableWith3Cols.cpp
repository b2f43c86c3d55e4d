#include "frames/lists/TableWith3Cols.h"

#include "dialogs/Dialogs.h"
#include "grids/GridEditing.h"
#include "grids/GridUtils.h"
#include "model/ListOrderings.h"
#include "model/RecordList.h"
#include "resources/Texts.h"
#include "windows.h"

using namespace vcl;

namespace scrivel
{
#define FRAME_CLASS TfrmTableWith3Cols
#define FRAME_ROWS "frames/lists/TableWith3Cols.def"
#include "frames/FrameOutline.h"

TfrmTableWith3Cols::TfrmTableWith3Cols(TComponent* owner) : TGridFrame(owner)
{
    LoadRows(this);
    BindCaption(lblCaption);
    BindControls(sGrid, bBtnAdd, bBtnDel, {TInsertKey::Always, TDeleteKey::UnlessEditorHoldsText, -1, ""});
}

void TfrmTableWith3Cols::OwnMove(const std::function<void()>& f)
{
    const int was = sGrid->Tag();
    sGrid->SetTag(1);
    WhileSelecting(f);
    sGrid->SetTag(was);
}

void TfrmTableWith3Cols::SetDataAndRefill(const TRecordLife* owner, TOwnedList<TThreeStringsStruct>* list,
                                          const TThreeStringsStruct& titles, TThreeColsCheck check)
{
    list_ = list;
    titles_ = titles;
    check_ = std::move(check);
    Refill();
    // The cells write through: the rows as bound are held for the check.
    lists_.Bind(nullptr, owner, list, heldRows_, [this](THeldValues& held) { HoldGridRows(*sGrid, held); });
}

void TfrmTableWith3Cols::Refill()
{
    OwnMove(
        [&]
        {
            sGrid->SetEditorMode(false);
            const int count = list_ != nullptr ? RecordCount(*list_) : 0;
            sGrid->SetFixedRows(0);
            sGrid->SetRowCount(count + 1);
            sGrid->SetCells(0, 0, titles_.first);
            sGrid->SetCells(1, 0, titles_.second);
            sGrid->SetCells(2, 0, titles_.third);
            for (int i = 0; i < count; ++i)
            {
                const TThreeStringsStruct& item = *(*list_)[static_cast<std::size_t>(i)];
                sGrid->SetCells(0, i + 1, item.first);
                sGrid->SetCells(1, i + 1, item.second);
                sGrid->SetCells(2, i + 1, item.third);
                // The row carries the record it shows: what the file gave a
                // record passes in that record's row only.
                MarkGridRow(*sGrid, i + 1, &item);
            }
            if (count > 0)
                sGrid->SetFixedRows(1);
            // The three columns fit the grid: all of them in view.
            sGrid->SetLeftCol(0);
        });
}

bool TfrmTableWith3Cols::RowsAccepted()
{
    const TKeptRows kept(*sGrid, heldRows_);
    return !check_ || check_(*sGrid);
}

void TfrmTableWith3Cols::AddItem(const TThreeStringsStruct& item)
{
    if (list_ == nullptr)
        return;
    AddRecord(*list_, new TThreeStringsStruct(item));
    SortThreeStrings(*list_);
    Refill();
    OwnMove(
        [&]
        {
            if (sGrid->CanFocus())
                sGrid->SetFocus();
            for (int row = 1; row < sGrid->RowCount(); ++row)
                if (sGrid->Cells(0, row) == item.first)
                {
                    SelectGridCell(*sGrid, 1, row);
                    break;
                }
            UpdateGridEditOption(*sGrid);
            if (sGrid->RowCount() > 1)
                sGrid->SetEditorMode(true);
        });
}

void TfrmTableWith3Cols::bBtnAddClick(TObject*)
{
    if (list_ == nullptr || !RowsAccepted())
        return;
    AddRecord(*list_, new TThreeStringsStruct{});
    OwnMove(
        [&]
        {
            sGrid->SetEditorMode(false);
            const int row = sGrid->RowCount();
            sGrid->SetRowCount(row + 1);
            for (int col = 0; col < sGrid->ColCount(); ++col)
                sGrid->SetCells(col, row, "");
            MarkGridRow(*sGrid, row, list_->back().get());
            sGrid->SetFixedRows(1);
            SelectGridCell(*sGrid, 0, row);
            if (sGrid->CanFocus())
                sGrid->SetFocus();
            sGrid->SetOptions(sGrid->Options() | goEditing);
            sGrid->SetEditorMode(true);
        });
}

void TfrmTableWith3Cols::bBtnDelClick(TObject*)
{
    const int row = sGrid->Row();
    if (list_ == nullptr || row < 1 || row > RecordCount(*list_) || sGrid->FixedRows() == 0)
        return;
    if (ConfirmYesNo(Text(TextId::FramesDeleteItem)) != IDYES)
        return;
    // What the record held goes with it: a record added where it stood in
    // memory holds nothing.
    heldRows_.Forget((*list_)[static_cast<std::size_t>(row - 1)].get());
    list_->erase(list_->begin() + (row - 1));
    Refill();
    OwnMove(
        [&]
        {
            if (row - 1 >= 1 && row - 1 < sGrid->RowCount())
                SelectGridCell(*sGrid, sGrid->Col(), row - 1);
        });
    if (bBtnDel->CanFocus())
        bBtnDel->SetFocus();
}

void TfrmTableWith3Cols::sGridSelectCell(TObject*, int, int row, bool& canSelect)
{
    if (sGrid->Tag() == 1 || Selecting || row == sGrid->Row())
        return;
    if (list_ == nullptr || row == 0 || !RowsAccepted())
        canSelect = false;
}

void TfrmTableWith3Cols::sGridSetEditText(TObject*, int col, int row, const AnsiString& value)
{
    TThreeStringsStruct* shown = RecordOnGridRow(list_, row);
    if (shown == nullptr)
        return;
    TThreeStringsStruct& item = *shown;
    if (col == 0)
        item.first = value;
    else if (col == 1)
        item.second = value;
    else if (col == 2)
        item.third = value;
}

void TfrmTableWith3Cols::FrameExit(TObject*)
{
    if (list_ == nullptr || !RowsAccepted())
        return;
    SortThreeStrings(*list_);
    Refill();
}

} // namespace scrivel
