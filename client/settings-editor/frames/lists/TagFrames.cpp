#include "frames/lists/TagFrames.h"

#include <functional>

#include "dialogs/Dialogs.h"
#include "text/TextUtils.h"
#include "resources/Texts.h"
#include "grids/FilteredKey.h"
#include "grids/GridEditing.h"

using namespace vcl;

namespace scrivel
{
namespace
{

void SetEditing(TStringGrid& grid, bool on)
{
    grid.SetOptions(on ? grid.Options() | goEditing : grid.Options() & ~static_cast<TGridOptions>(goEditing));
}

// Moving to another data row (or within the last row off column 0) sorts
// the rows; a target whose row moved is selected in its new row instead.
void KeepRowsSorted(TGridFrame& frame, TStringGrid& grid, int col, int row, bool& canSelect,
                    const std::function<int(TStringGrid&, int)>& sort,
                    const std::function<void(const std::function<void()>&)>& whileSelecting)
{
    if (!CanLeaveGridRow(grid, canSelect, row) || frame.Selecting)
        return;
    const int moved = sort(grid, row);
    if (moved == row)
        return;
    canSelect = false;
    whileSelecting([&] { grid.FocusCell(col, moved); });
}

} // namespace

// ----------------------------------------------------------------- tags

TTagListFrame::TTagListFrame(TComponent* owner) : TGridFrame(owner)
{
}

void TTagListFrame::Bind()
{
    BindControls(strGrdTagBoards, bBtnTagBoardsAdd, bBtnTagBoardsDel,
                 {TInsertKey::Always, TDeleteKey::UnlessEditorHoldsText, 0, ""});
}

#define FRAME_CLASS TfrmTagWithMemo
#define FRAME_ROWS "frames/lists/TagWithMemo.def"
#include "frames/FrameOutline.h"

TfrmTagWithMemo::TfrmTagWithMemo(TComponent* owner) : TTagListFrame(owner)
{
    LoadRows(this);
    Bind();
}

#define FRAME_CLASS TfrmTagWithEdit
#define FRAME_ROWS "frames/lists/TagWithEdit.def"
#include "frames/FrameOutline.h"

TfrmTagWithEdit::TfrmTagWithEdit(TComponent* owner) : TTagListFrame(owner)
{
    LoadRows(this);
    Bind();
}

// ----------------------------------------------------------- board lists

#define FRAME_CLASS TfrmUserBoardList
#define FRAME_ROWS "frames/lists/UserBoardList.def"
#include "frames/FrameOutline.h"

TfrmUserBoardList::TfrmUserBoardList(TComponent* owner) : TGridFrame(owner)
{
    LoadRows(this);
    BindControls(strGrdBoardList, bBtnBoardListAdd, bBtnBoardListDel,
                 {TInsertKey::Always, TDeleteKey::UnlessEditorHoldsText, 0, ""});
}

void TfrmUserBoardList::strGrdBoardListEnter(TObject*)
{
    SetEditing(*strGrdBoardList, strGrdBoardList->Col() != 0 && strGrdBoardList->RowCount() > 1);
}

// ----------------------------------------------------- black/white list

#define FRAME_CLASS TfrmClientBWList
#define FRAME_ROWS "frames/lists/ClientBWList.def"
#include "frames/FrameOutline.h"

TfrmClientBWList::TfrmClientBWList(TComponent* owner) : TGridFrame(owner)
{
    LoadRows(this);
    BindCaption(TableTitle);
}

// ------------------------------------------------ variation-margin memo

#define FRAME_CLASS TfrmClassesWithVarMarginCalc
#define FRAME_ROWS "frames/lists/ClassesWithVarMarginCalc.def"
#include "frames/FrameOutline.h"

TfrmClassesWithVarMarginCalc::TfrmClassesWithVarMarginCalc(TComponent* owner) : TGridFrame(owner)
{
    LoadRows(this);
    BindCaption(lbClassesWithVarMarginCalc);
}

void TfrmClassesWithVarMarginCalc::mmClassesWithVarMarginCalcKeyPress(TObject*, char& key)
{
    TakeFilteredKey(key, FilterCodeListKey(key, true));
}

// ------------------------------------------------------------ code pairs

#define FRAME_CLASS TfrmTableTwoClientCodes
#define FRAME_ROWS "frames/lists/TableTwoClientCodes.def"
#include "frames/FrameOutline.h"

TfrmTableTwoClientCodes::TfrmTableTwoClientCodes(TComponent* owner) : TGridFrame(owner)
{
    LoadRows(this);
    BindControls(strClientCodes, bBtnClientCodeAdd, bBtnClientCodeDel,
                 {TInsertKey::NoModifierConsumed, TDeleteKey::NoModifierConsumed, -1, ""});
}

void TfrmTableTwoClientCodes::strClientCodesEnter(TObject*)
{
    SetEditing(*strClientCodes, strClientCodes->RowCount() > 1 && !ReadOnly);
}

void TfrmTableTwoClientCodes::strClientCodesKeyPress(TObject*, char& key)
{
    if (SwallowedByKeyDown(key))
        return;
    WhileSelecting([&] { GridKeyPressCommon(*strClientCodes, key, {}); });
}

void TfrmTableTwoClientCodes::strClientCodesSelectCell(TObject*, int col, int row, bool& canSelect)
{
    KeepRowsSorted(*this, *strClientCodes, col, row, canSelect, SortGridRowsByText,
                   [this](const std::function<void()>& f) { WhileSelecting(f); });
}

// ------------------------------------------------------- common tickers

#define FRAME_CLASS TfrmTicketJoin
#define FRAME_ROWS "frames/lists/TicketJoin.def"
#include "frames/FrameOutline.h"

TfrmTicketJoin::TfrmTicketJoin(TComponent* owner) : TGridFrame(owner)
{
    LoadRows(this);
    BindControls(strTickets, bBtnAdd, bBtnDel,
                 {TInsertKey::NoModifierConsumed, TDeleteKey::NoModifierUnlessEditorHoldsText, -1, ""});
}

void TfrmTicketJoin::strTicketsEnter(TObject*)
{
    SetEditing(*strTickets, strTickets->RowCount() > 1 && !ReadOnly);
}

void TfrmTicketJoin::strTicketsKeyPress(TObject*, char& key)
{
    if (SwallowedByKeyDown(key))
        return;
    if (key == ',')
    {
        key = '\0';
        MessageBeep(MB_OK);
        return;
    }
    WhileSelecting([&] { GridKeyPressCommon(*strTickets, key, {}); });
}

void TfrmTicketJoin::strTicketsSelectCell(TObject*, int col, int row, bool& canSelect)
{
    KeepRowsSorted(*this, *strTickets, col, row, canSelect, SortGridRowsByFourCells,
                   [this](const std::function<void()>& f) { WhileSelecting(f); });
}

void TfrmTicketJoin::bBtnAddClick(TObject*)
{
    AnsiString code;
    InputSecurityCode(Text(TextId::FramesAddingNewElement), Text(TextId::FramesNewInstrumentPrompt), "", false, code);
    code = Trim(code);
    if (code.empty())
        return;
    WhileSelecting(
        [&]
        {
            strTickets->SetEditorMode(false);
            const int row = InsertGridRowSorted(*strTickets, code, 0);
            strTickets->SetFixedRows(1);
            FocusGridCell(*strTickets, 1, row);
        });
}

void TfrmTicketJoin::bBtnDelClick(TObject*)
{
    DeleteRowAsked(Text(TextId::FramesDeleteTicket));
}

} // namespace scrivel
