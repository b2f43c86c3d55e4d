#include "frames/restrictions/MaxSettleDateByAssetType.h"

#include "dialogs/Dialogs.h"
#include "frames/FrameSetHelpers.h"
#include "model/RecordList.h"
#include "text/TextUtils.h"
#include "resources/Texts.h"
#include "host/HostServices.h"
#include "text/DealerEditorUtils.h"
#include "grids/GridEditing.h"
#include "grids/GridUtils.h"
#include "text/KeyChars.h"

using namespace vcl;

namespace scrivel
{
#define FRAME_CLASS TfrmMaxSettleDateByAssetType
#define FRAME_ROWS "frames/restrictions/MaxSettleDateByAssetType.def"
#include "frames/FrameOutline.h"

TfrmMaxSettleDateByAssetType::TfrmMaxSettleDateByAssetType(TComponent* owner) : TReadOnlyListFrame(owner)
{
    LoadRows(this);
    BindControls(strGrdData, bBtnAdd, bBtnDel);
    ClearForm(false);
}

void TfrmMaxSettleDateByAssetType::ClearForm(bool enabled)
{
    TStringGrid& grid = *strGrdData;
    EmptyGrids({&grid});
    const TextId titles[] = {TextId::FrameSetClasses, TextId::FrameSetInstrumentType, TextId::FrameSetSide,
                             TextId::FrameSetTerm};
    for (int col = 0; col < 4; ++col)
        grid.SetCells(col, 0, Text(titles[col]));
    for (TComboBox* combo : {cBoxInstrType, cBoxSide})
        combo->Hide();
    ComboShown = false;
    EnableEditing(enabled);
}

AnsiString TfrmMaxSettleDateByAssetType::ItemText(const TComboBox& combo, int value) const
{
    // A stored value without an item shows its number and is kept.
    if (value < 0 || value >= const_cast<TComboBox&>(combo).Items().Count())
        return IntToStr(value);
    return const_cast<TComboBox&>(combo).Items().Strings(value);
}

AnsiString TfrmMaxSettleDateByAssetType::ClassesText(const TMaxSettleDateByAssetType& record) const
{
    return JoinStrings(record.classes, true);
}

void TfrmMaxSettleDateByAssetType::Refill()
{
    const int count = StartListRefill(list_);
    if (count < 0)
        return;
    TStringGrid& grid = *strGrdData;
    if (count == 0)
    {
        grid.SetEnabled(false);
        return;
    }
    FillListRows(grid, *list_,
                 [&](const TMaxSettleDateByAssetType& record, int row)
                 {
                     grid.SetCells(0, row, ClassesText(record));
                     grid.SetCells(1, row, ItemText(*cBoxInstrType, record.assetType));
                     grid.SetCells(2, row, ItemText(*cBoxSide, record.side));
                     grid.SetCells(3, row, record.days > 0 ? IntToStr(record.days) : AnsiString());
                 });
}

void TfrmMaxSettleDateByAssetType::ShowUserMessage(const AnsiString& text)
{
    if (messageShown_)
        return;
    messageShown_ = true;
    ShowMessage(text);
    messageShown_ = false;
}

void TfrmMaxSettleDateByAssetType::HoldList(THeldValues& held) const
{
    for (int i = 0; list_ != nullptr && i < RecordCount(*list_); ++i)
    {
        const TMaxSettleDateByAssetType& record = *(*list_)[static_cast<std::size_t>(i)];
        for (int c = 0; c < record.classes.Count(); ++c)
            held.HoldOf(&record, HeldRow({"class", record.classes.Strings(c)}));
        held.HoldOf(&record, HeldRow({"days", IntToStr(record.days)}));
        held.HoldOf(&record, HeldRecord(record));
    }
}

AnsiString TfrmMaxSettleDateByAssetType::HeldRecord(const TMaxSettleDateByAssetType& record)
{
    return HeldRow({"record", JoinStrings(record.classes, true), IntToStr(record.assetType), IntToStr(record.side),
                    IntToStr(record.days)});
}

bool TfrmMaxSettleDateByAssetType::UnknownClass(const TMaxSettleDateByAssetType& record, AnsiString& code) const
{
    // A class the list held as bound (the file gave it) stays as read.
    for (int i = 0; i < record.classes.Count(); ++i)
    {
        const AnsiString entry = Trim(record.classes.Strings(i));
        if (entry != kAll && !ClassExists(entry) && !held_.HoldsOf(&record, HeldRow({"class", entry})))
        {
            code = entry;
            return true;
        }
    }
    return false;
}

bool TfrmMaxSettleDateByAssetType::CheckCurrentCell()
{
    TStringGrid& grid = *strGrdData;
    const int row = grid.Row();
    if (list_ == nullptr || row < 1 || row > RecordCount(*list_))
        return true;
    const AnsiString cell = grid.Cells(grid.Col(), row);
    if (grid.Col() == 0)
    {
        if (Trim(cell).empty())
        {
            ShowUserMessage(Text(TextId::FrameSetNoClassList));
            return false;
        }
        AnsiString code;
        if (UnknownClass(*(*list_)[static_cast<std::size_t>(row - 1)], code))
        {
            ShowUserMessage(UnknownClassInListText(code, cell));
            return false;
        }
    }
    if (grid.Col() == 3 && !Trim(cell).empty())
    {
        int term = 0;
        if (!TryStrToInt(Trim(cell), term) || term < 0)
        {
            ShowUserMessage(Text(TextId::FrameSetBadTerm) + cell);
            return false;
        }
    }
    return true;
}

void TfrmMaxSettleDateByAssetType::OpenCell(int col, int row)
{
    OpenGridCell(*strGrdData, col, row);
}

void TfrmMaxSettleDateByAssetType::strGrdDataClick(TObject*)
{
    CloseReadOnlyEditor(*strGrdData);
}

void TfrmMaxSettleDateByAssetType::strGrdDataKeyPress(TObject*, char& key)
{
    if (DropReadOnlyKey(key))
        return;
    switch (strGrdData->Col())
    {
    case 0:
        key = FilterCodeListKey(key, false);
        break;
    case 3:
        key = FilterIntegerKeyMinus(key, 0, false);
        break;
    default:
        if (key == kEnter)
            key = '\0';
        break;
    }
}

void TfrmMaxSettleDateByAssetType::strGrdDataSelectCell(TObject*, int col, int row, bool& canSelect)
{
    if (row < 1 || col < 0 || list_ == nullptr)
    {
        canSelect = false;
        return;
    }
    TStringGrid& grid = *strGrdData;
    if (ReadOnly || Selecting || !canSelect || (col == grid.Col() && row == grid.Row()))
        return;
    if (grid.EditorMode() && !CheckCurrentCell())
    {
        canSelect = false;
        OpenCell(grid.Col(), grid.Row());
        return;
    }
    if (col == 0 || col == 3)
    {
        UpdateGridEditOption(grid);
        return;
    }
    if (row > RecordCount(*list_))
        return;
    ShowCellCombo(col, row);
}

void TfrmMaxSettleDateByAssetType::ShowCellCombo(int col, int row)
{
    strGrdData->SetEditorMode(false);
    const TMaxSettleDateByAssetType& record = *(*list_)[static_cast<std::size_t>(row - 1)];
    for (TComboBox* combo : {cBoxInstrType, cBoxSide})
        combo->Hide();
    ComboShown = false;
    TComboBox& combo = col == 1 ? *cBoxInstrType : *cBoxSide;
    const int value = col == 1 ? record.assetType : record.side;
    ShowComboOverCell(combo, col, row, value >= 0 && value < combo.Items().Count() ? value : 0);
}

void TfrmMaxSettleDateByAssetType::strGrdDataMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    // The grid keeps its current cell when it is pressed again, so the
    // combo of a type or side cell is placed anew here.
    TStringGrid& grid = *strGrdData;
    const int col = grid.Col();
    const int row = grid.Row();
    if (ReadOnly || list_ == nullptr || (col != 1 && col != 2) || row < 1 || row > RecordCount(*list_))
        return;
    if (!(col == 1 ? cBoxInstrType : cBoxSide)->Visible())
        ShowCellCombo(col, row);
}

void TfrmMaxSettleDateByAssetType::strGrdDataMouseWheel(TObject*, TShiftState, TPoint, bool& handled)
{
    // A turn while a message is up would move the row behind its back.
    if (messageShown_)
        handled = true;
}

void TfrmMaxSettleDateByAssetType::strGrdDataTopLeftChanged(TObject*)
{
    // A combo stays where its cell was; scrolling takes it away.
    HideGridCombos(*strGrdData);
    ComboShown = cBoxInstrType->Visible() || cBoxSide->Visible();
}

void TfrmMaxSettleDateByAssetType::strGrdDataSetEditText(TObject*, int col, int row, const AnsiString& value)
{
    if (ReadOnly || list_ == nullptr || row < 1 || row > RecordCount(*list_))
        return;
    TMaxSettleDateByAssetType& record = *(*list_)[static_cast<std::size_t>(row - 1)];
    switch (col)
    {
    case 0:
    {
        record.classes.Clear();
        TStringList parts;
        SplitToStringList(parts, value, ",", true);
        for (int i = 0; i < parts.Count(); ++i)
            if (!Trim(parts.Strings(i)).empty())
                record.classes.Add(Trim(parts.Strings(i)));
        break;
    }
    case 1:
        record.assetType = CellInteger(*strGrdData, col, row);
        break;
    case 2:
        record.side = CellInteger(*strGrdData, col, row);
        break;
    default:
    {
        const AnsiString text = Trim(value);
        int term = 0;
        if (text.empty())
            record.days = 0;
        else if (TryStrToInt(text, term))
            record.days = term;
        else
            return;
        break;
    }
    }
    MarkChanged();
}

void TfrmMaxSettleDateByAssetType::bBtnAddClick(TObject*)
{
    if (list_ == nullptr || ReadOnly)
        return;
    TStringGrid& grid = *strGrdData;
    const int count = RecordCount(*list_);
    if (count > 0 && Trim(grid.Cells(0, count)).empty())
    {
        OpenCell(0, count);
        return;
    }
    if (count > 0 && !CheckCurrentCell())
    {
        OpenCell(grid.Col(), grid.Row());
        return;
    }
    AddRecord(*list_, std::make_unique<TMaxSettleDateByAssetType>());
    MarkChanged();
    Refill();
    OpenCell(0, RecordCount(*list_));
}

void TfrmMaxSettleDateByAssetType::bBtnDelClick(TObject*)
{
    TStringGrid& grid = *strGrdData;
    const int row = grid.Row();
    if (list_ == nullptr || ReadOnly || row < 1 || row > RecordCount(*list_))
        return;
    if (ConfirmYesNo(Text(TextId::FrameSetDeleteItem)) != IDYES)
        return;
    held_.Forget((*list_)[static_cast<std::size_t>(row - 1)].get());
    list_->erase(list_->begin() + (row - 1));
    RowRemoved(grid, row, RecordCount(*list_));
}

void TfrmMaxSettleDateByAssetType::cBoxChange(TObject* sender)
{
    auto* combo = static_cast<TComboBox*>(sender);
    ComboChosen(*combo, combo->ItemIndex());
}

void TfrmMaxSettleDateByAssetType::cBoxExit(TObject* sender)
{
    static_cast<TComboBox*>(sender)->Hide();
    ComboShown = false;
}

void TfrmMaxSettleDateByAssetType::cBoxKeyDown(TObject* sender, WORD& key, TShiftState)
{
    auto* combo = static_cast<TComboBox*>(sender);
    ComboKeyDown(*strGrdData, *combo, key);
}

void TfrmMaxSettleDateByAssetType::cBoxKeyPress(TObject* sender, char& key)
{
    GridComboKeyPress(*static_cast<TComboBox*>(sender), key);
}

void TfrmMaxSettleDateByAssetType::FrameExit(TObject*)
{
    if (ReadOnly || list_ == nullptr)
        return;
    TStringGrid& grid = *strGrdData;
    const auto fail = [&](const AnsiString& message, int col, int row)
    {
        SelectOwnNode();
        OpenCell(col, row);
        ShowUserMessage(message);
        if (grid.CanFocus())
            grid.SetFocus();
    };
    const int count = RecordCount(*list_);
    for (int i = 0; i < count; ++i)
    {
        TMaxSettleDateByAssetType& record = *(*list_)[static_cast<std::size_t>(i)];
        for (int c = record.classes.Count() - 1; c >= 0; --c)
            if (Trim(record.classes.Strings(c)).empty())
                record.classes.Delete(c);
        AnsiString code;
        if (UnknownClass(record, code))
        {
            fail(UnknownClassInListText(code, grid.Cells(0, i + 1)),
                 0, i + 1);
            return;
        }
        if (record.classes.Count() == 0)
        {
            fail(Text(TextId::FrameSetNoClassList), 0, i + 1);
            return;
        }
        if (record.days < 0 && !held_.HoldsOf(&record, HeldRow({"days", IntToStr(record.days)})))
        {
            fail(Text(TextId::FrameSetOnlyNonNegative), 3, i + 1);
            return;
        }
        for (int j = i + 1; j < count; ++j)
        {
            const TMaxSettleDateByAssetType& later = *(*list_)[static_cast<std::size_t>(j)];
            if (later.assetType != record.assetType || later.side != record.side)
                continue;
            // Two records the file gave, as they stand, are kept as read.
            if (held_.HoldsOf(&record, HeldRecord(record)) && held_.HoldsOf(&later, HeldRecord(later)))
                continue;
            AnsiString shared;
            for (int c = 0; c < later.classes.Count() && shared.empty(); ++c)
                for (int k = 0; k < record.classes.Count(); ++k)
                    if (SameText(record.classes.Strings(k), later.classes.Strings(c)))
                    {
                        shared = later.classes.Strings(c);
                        break;
                    }
            if (shared.empty())
                continue;
            fail(Text(TextId::FrameSetRowsDuplicated) + "\r" + Text(TextId::FrameSetClassIs) + shared + ", " +
                     Text(TextId::FrameSetInstrumentType) + " = " + ItemText(*cBoxInstrType, record.assetType) + ", " +
                     Text(TextId::FrameSetSide) + " = " + ItemText(*cBoxSide, record.side),
                 0, j + 1);
            return;
        }
    }
}

} // namespace scrivel
