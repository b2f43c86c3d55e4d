#include "frames/lists/LimitKindFrames.h"

#include "dialogs/Dialogs.h"
#include "grids/GridUtils.h"
#include "text/TextUtils.h"
#include "resources/Texts.h"
#include "host/HostServices.h"
#include "grids/FilteredKey.h"
#include "grids/GridEditing.h"
#include "text/KeyChars.h"
#include "utils/RowAdders.h"

using namespace vcl;

namespace scrivel
{
TLimitKindFrame::TLimitKindFrame(TComponent* owner) : TGridFrame(owner)
{
}

void TLimitKindFrame::Bind(TInsertKey insert)
{
    BindControls(strGrid, bBtnAdd, bBtnDel, {insert, TDeleteKey::UnlessEditorHoldsText, -1, "T"});
    BindCaption(lblCaption);
}

void TLimitKindFrame::strGridKeyPress(TObject*, char& key)
{
    TStringGrid& grid = *strGrid;
    if (SwallowedByKeyDown(key) || key == '\t' || !grid.EditorMode())
        return;
    if (key == kEnter)
    {
        key = '\0';
        grid.SetEditorMode(false);
        SelectGridCell(grid, grid.Col(), grid.Row() < grid.RowCount() - 1 ? grid.Row() + 1 : grid.Row());
        return;
    }
    if (grid.Row() < 1)
        return;
    if (key == kEscape)
    {
        // An untyped limit kind is "T"; a list is emptied.
        if (grid.InplaceEditor() != nullptr)
            grid.InplaceEditor()->SetText(grid.Col() == 0 ? "T" : "");
        key = '\0';
        return;
    }
    if (grid.Col() == 0)
        TakeFilteredKey(key, FilterLimitKindKey(key));
}

void TLimitKindFrame::strGridSelectCell(TObject*, int, int row, bool& canSelect)
{
    if (row == strGrid->Row())
        return;
    CheckRowLeave(canSelect,
                  [this]
                  {
                      return CheckGridLimitKindColumn(*strGrid, 0) &&
                             (!ChecksClasses() || CheckGridClassColumn(*strGrid, 1, true, false, ClassExists));
                  });
}

void TLimitKindFrame::bBtnAddClick(TObject*)
{
    if (ReadOnly)
        return;
    WhileSelecting(
        [&]
        {
            strGrid->SetEditorMode(false);
            AddRow();
        });
}

void TLimitKindFrame::bBtnDelClick(TObject*)
{
    if (!DeleteRowAsked(Text(TextId::FramesDeleteLimitKind)))
        return;
    if (strGrid->RowCount() <= 1)
    {
        const std::vector<AnsiString> titles = Titles();
        for (int col = 0; col < strGrid->ColCount() && col < static_cast<int>(titles.size()); ++col)
            strGrid->SetCells(col, 0, titles[static_cast<std::size_t>(col)]);
    }
    else
    {
        strGrid->SetFixedRows(1);
        strGrid->SetFixedCols(0);
    }
}

#define FRAME_CLASS TfrmLimitKindAndClasses
#define FRAME_ROWS "frames/lists/LimitKindAndClasses.def"
#include "frames/FrameOutline.h"

TfrmLimitKindAndClasses::TfrmLimitKindAndClasses(TComponent* owner) : TLimitKindFrame(owner)
{
    LoadRows(this);
    Bind(TInsertKey::EditorClosed);
}

std::vector<AnsiString> TfrmLimitKindAndClasses::Titles() const
{
    return {Text(TextId::TitleLimitKind), Text(ClassKeys ? TextId::TitleClasses : TextId::TitleInstruments)};
}

bool TfrmLimitKindAndClasses::AddRow()
{
    return AddLimitKindRow(*strGrid, Titles()[1], ClassKeys);
}

#define FRAME_CLASS TfrmLimitKindAndClassesAndSettleCodes
#define FRAME_ROWS "frames/lists/LimitKindAndClassesAndSettleCodes.def"
#include "frames/FrameOutline.h"

TfrmLimitKindAndClassesAndSettleCodes::TfrmLimitKindAndClassesAndSettleCodes(TComponent* owner)
    : TLimitKindFrame(owner)
{
    LoadRows(this);
    Bind(TInsertKey::Always);
}

std::vector<AnsiString> TfrmLimitKindAndClassesAndSettleCodes::Titles() const
{
    return {Text(TextId::TitleLimitKind), Text(TextId::TitleClasses), Text(TextId::TitleSettleCodes)};
}

bool TfrmLimitKindAndClassesAndSettleCodes::AddRow()
{
    return AddLimitKindClassesSettleCodesRow(*strGrid);
}

} // namespace scrivel
