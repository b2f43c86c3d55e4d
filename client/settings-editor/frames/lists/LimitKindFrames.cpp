#include "frames/lists/LimitKindFrames.h"

#include "dialogs/Dialogs.h"
#include "grids/GridUtils.h"
#include "text/TextUtils.h"
#include "resources/Texts.h"
#include "host/HostServices.h"
#include "grids/FilteredKey.h"
#include "grids/GridEditing.h"
#include "text/KeyChars.h"
#include "frames/RowAdders.h"

using namespace vcl;

namespace scrivel
{
TLimitKindFrame::TLimitKindFrame(TComponent* owner, const TLimitKindMember& member) : TGridFrame(owner), member_(member)
{
}

void TLimitKindFrame::Bind()
{
    BindControls(strGrid, bBtnAdd, bBtnDel, {member_.insert, TDeleteKey::UnlessEditorHoldsText, -1, "T"});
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
    // Esc is the grid's: the cell gets back what it held when the editor
    // opened.
    if (key == kEscape)
        return;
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
    AddUnlessReadOnly([&] { AddRow(); });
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

std::vector<AnsiString> TLimitKindFrame::Titles() const
{
    if (member_.settleCodes)
        return {Text(TextId::TitleLimitKind), Text(TextId::TitleClasses), Text(TextId::TitleSettleCodes)};
    return {Text(TextId::TitleLimitKind), Text(ClassKeys ? TextId::TitleClasses : TextId::TitleInstruments)};
}

bool TLimitKindFrame::ChecksClasses() const
{
    return member_.keyColumn == TLimitKindMember::TKeyColumn::Classes || ClassKeys;
}

bool TLimitKindFrame::AddRow()
{
    if (member_.settleCodes)
        return AddLimitKindClassesSettleCodesRow(*strGrid);
    return AddLimitKindRow(*strGrid, Titles()[1], ClassKeys);
}

#define FRAME_CLASS TfrmLimitKindAndClasses
#define FRAME_ROWS "frames/lists/LimitKindAndClasses.def"
#include "frames/FrameOutline.h"

#define FRAME_CLASS TfrmLimitKindAndClassesAndSettleCodes
#define FRAME_ROWS "frames/lists/LimitKindAndClassesAndSettleCodes.def"
#include "frames/FrameOutline.h"

#define LIMIT_KIND_MEMBER(cls, insertKey, keyColumn, settleCodes)                                                      \
    cls::cls(TComponent* owner)                                                                                        \
        : TLimitKindFrame(owner, {TInsertKey::insertKey, TLimitKindMember::TKeyColumn::keyColumn, settleCodes})        \
    {                                                                                                                  \
        LoadRows(this);                                                                                                \
        Bind();                                                                                                        \
    }
#include "frames/lists/LimitKindColumns.def"

} // namespace scrivel
