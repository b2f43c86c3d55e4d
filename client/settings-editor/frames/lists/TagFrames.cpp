#include "frames/lists/TagFrames.h"

#include <functional>

#include "dialogs/Dialogs.h"
#include "model/TextUtils.h"
#include "resources/Texts.h"
#include "utils/FilteredKey.h"
#include "utils/GridEditing.h"

using namespace vcl;

namespace scrivel
{
namespace
{

const FormRow kTagWithMemoRows[] = {
#include "frames/lists/TagWithMemo.def"
};
const FormRow kTagWithEditRows[] = {
#include "frames/lists/TagWithEdit.def"
};
const FormRow kUserBoardListRows[] = {
#include "frames/lists/UserBoardList.def"
};
const FormRow kClientBWListRows[] = {
#include "frames/lists/ClientBWList.def"
};
const FormRow kVarMarginRows[] = {
#include "frames/classes/ClassesWithVarMarginCalc.def"
};
const FormRow kTwoClientCodesRows[] = {
#include "frames/lists/TableTwoClientCodes.def"
};
const FormRow kTicketJoinRows[] = {
#include "frames/lists/TicketJoin.def"
};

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
    BindControls(strGrdTagBoards, bBtnTagBoardsAdd, bBtnTagBoardsDel);
    SetKeyRules({TInsertKey::Always, TDeleteKey::UnlessEditorHoldsText, 0, ""});
}

VCL_PUBLISH_BEGIN(TfrmTagWithMemo)
#include "frames/FrameRowsAsPublished.h"
#include "frames/lists/TagWithMemo.def"
#include "frames/FrameHandlersAsPublished.h"
#include "frames/lists/TagWithMemo.def"
#include "frames/RowsEnd.h"
VCL_PUBLISH_END()

TfrmTagWithMemo::TfrmTagWithMemo(TComponent* owner) : TTagListFrame(owner)
{
    LoadFrame(Definition("TagWithMemo.def", kTagWithMemoRows), Published());
    Bind();
}

VCL_PUBLISH_BEGIN(TfrmTagWithEdit)
#include "frames/FrameRowsAsPublished.h"
#include "frames/lists/TagWithEdit.def"
#include "frames/FrameHandlersAsPublished.h"
#include "frames/lists/TagWithEdit.def"
#include "frames/RowsEnd.h"
VCL_PUBLISH_END()

TfrmTagWithEdit::TfrmTagWithEdit(TComponent* owner) : TTagListFrame(owner)
{
    LoadFrame(Definition("TagWithEdit.def", kTagWithEditRows), Published());
    Bind();
}

// ----------------------------------------------------------- board lists

VCL_PUBLISH_BEGIN(TfrmUserBoardList)
#include "frames/FrameRowsAsPublished.h"
#include "frames/lists/UserBoardList.def"
#include "frames/FrameHandlersAsPublished.h"
#include "frames/lists/UserBoardList.def"
#include "frames/RowsEnd.h"
VCL_PUBLISH_END()

TfrmUserBoardList::TfrmUserBoardList(TComponent* owner) : TGridFrame(owner)
{
    LoadFrame(Definition("UserBoardList.def", kUserBoardListRows), Published());
    BindControls(strGrdBoardList, bBtnBoardListAdd, bBtnBoardListDel);
    SetKeyRules({TInsertKey::Always, TDeleteKey::UnlessEditorHoldsText, 0, ""});
}

void TfrmUserBoardList::strGrdBoardListEnter(TObject*)
{
    SetEditing(*strGrdBoardList, strGrdBoardList->Col() != 0 && strGrdBoardList->RowCount() > 1);
}

// ----------------------------------------------------- black/white list

VCL_PUBLISH_BEGIN(TfrmClientBWList)
#include "frames/FrameRowsAsPublished.h"
#include "frames/lists/ClientBWList.def"
#include "frames/FrameHandlersAsPublished.h"
#include "frames/lists/ClientBWList.def"
#include "frames/RowsEnd.h"
VCL_PUBLISH_END()

TfrmClientBWList::TfrmClientBWList(TComponent* owner) : TGridFrame(owner)
{
    LoadFrame(Definition("ClientBWList.def", kClientBWListRows), Published());
}

void TfrmClientBWList::SetInstanceCaption(const AnsiString& caption)
{
    if (!caption.empty())
        TableTitle->SetCaption(caption);
}

// ------------------------------------------------ variation-margin memo

VCL_PUBLISH_BEGIN(TfrmClassesWithVarMarginCalc)
#include "frames/FrameRowsAsPublished.h"
#include "frames/classes/ClassesWithVarMarginCalc.def"
#include "frames/FrameHandlersAsPublished.h"
#include "frames/classes/ClassesWithVarMarginCalc.def"
#include "frames/RowsEnd.h"
VCL_PUBLISH_END()

TfrmClassesWithVarMarginCalc::TfrmClassesWithVarMarginCalc(TComponent* owner) : TGridFrame(owner)
{
    LoadFrame(Definition("ClassesWithVarMarginCalc.def", kVarMarginRows), Published());
}

void TfrmClassesWithVarMarginCalc::mmClassesWithVarMarginCalcKeyPress(TObject*, char& key)
{
    TakeFilteredKey(key, FilterCodeListKey(key, true));
}

void TfrmClassesWithVarMarginCalc::SetInstanceCaption(const AnsiString& caption)
{
    if (!caption.empty())
        lbClassesWithVarMarginCalc->SetCaption(caption);
}

// ------------------------------------------------------------ code pairs

VCL_PUBLISH_BEGIN(TfrmTableTwoClientCodes)
#include "frames/FrameRowsAsPublished.h"
#include "frames/lists/TableTwoClientCodes.def"
#include "frames/FrameHandlersAsPublished.h"
#include "frames/lists/TableTwoClientCodes.def"
#include "frames/RowsEnd.h"
VCL_PUBLISH_END()

TfrmTableTwoClientCodes::TfrmTableTwoClientCodes(TComponent* owner) : TGridFrame(owner)
{
    LoadFrame(Definition("TableTwoClientCodes.def", kTwoClientCodesRows), Published());
    BindControls(strClientCodes, bBtnClientCodeAdd, bBtnClientCodeDel);
    SetKeyRules({TInsertKey::NoModifierConsumed, TDeleteKey::NoModifierConsumed, -1, ""});
}

void TfrmTableTwoClientCodes::strClientCodesEnter(TObject*)
{
    SetEditing(*strClientCodes, strClientCodes->RowCount() > 1 && !ReadOnly);
}

void TfrmTableTwoClientCodes::strClientCodesKeyPress(TObject*, char& key)
{
    if (SwallowedByKeyDown(key))
        return;
    WhileSelecting([&] { GridKeyPressCommon(*strClientCodes, key, "", {}); });
}

void TfrmTableTwoClientCodes::strClientCodesSelectCell(TObject*, int col, int row, bool& canSelect)
{
    KeepRowsSorted(*this, *strClientCodes, col, row, canSelect, SortGridRowsByText,
                   [this](const std::function<void()>& f) { WhileSelecting(f); });
}

// ------------------------------------------------------- common tickers

VCL_PUBLISH_BEGIN(TfrmTicketJoin)
#include "frames/FrameRowsAsPublished.h"
#include "frames/lists/TicketJoin.def"
#include "frames/FrameHandlersAsPublished.h"
#include "frames/lists/TicketJoin.def"
#include "frames/RowsEnd.h"
VCL_PUBLISH_END()

TfrmTicketJoin::TfrmTicketJoin(TComponent* owner) : TGridFrame(owner)
{
    LoadFrame(Definition("TicketJoin.def", kTicketJoinRows), Published());
    BindControls(strTickets, bBtnAdd, bBtnDel);
    SetKeyRules({TInsertKey::NoModifierConsumed, TDeleteKey::NoModifierUnlessEditorHoldsText, -1, ""});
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
    WhileSelecting([&] { GridKeyPressCommon(*strTickets, key, "", {}); });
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
