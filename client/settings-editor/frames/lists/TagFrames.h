// The small host-bound frames of tags, board lists, client and class memos,
// code pairs and common tickers. Their own code is entering the grid and
// the Insert and Delete keys; the code-pair and ticket frames also keep
// their rows sorted and (tickets) add and delete rows. Filling, storing
// and checking are the main window's.
#pragma once

#include "frames/GridFrame.h"
#include "vcl/Buttons.h"

namespace scrivel
{

// The tag frames: a list of tags and the selected tag's list.
class TTagListFrame : public TGridFrame
{
public:
#include "frames/FrameRowsAsFields.h"
#include "frames/lists/TagListMembers.def"
#include "frames/RowsEnd.h"

protected:
    explicit TTagListFrame(vcl::TComponent* owner);
    void Bind();
};

class TfrmTagWithMemo : public TTagListFrame
{
public:
    explicit TfrmTagWithMemo(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();
    vcl::TMemo* memParam = nullptr;
};

class TfrmTagWithEdit : public TTagListFrame
{
public:
    explicit TfrmTagWithEdit(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();
    vcl::TEdit* edtParam = nullptr;
};

class TfrmUserBoardList : public TGridFrame
{
public:
    explicit TfrmUserBoardList(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#include "frames/FrameRowsAsFields.h"
#include "frames/lists/UserBoardList.def"
#include "frames/RowsEnd.h"

    // Editing on outside column 0 only: the board is chosen through Add.
    void strGrdBoardListEnter(vcl::TObject* sender);
};

// No code of its own: the main window binds the memo and the radio buttons.
class TfrmClientBWList : public TGridFrame
{
public:
    explicit TfrmClientBWList(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#include "frames/FrameRowsAsFields.h"
#include "frames/lists/ClientBWList.def"
#include "frames/RowsEnd.h"
};

class TfrmClassesWithVarMarginCalc : public TGridFrame
{
public:
    explicit TfrmClassesWithVarMarginCalc(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#include "frames/FrameRowsAsFields.h"
#include "frames/lists/ClassesWithVarMarginCalc.def"
#include "frames/RowsEnd.h"

    // The code-list keys: digits, Latin letters made upper case, '_', '-',
    // '<', '>', blank, Backspace and Enter; ',' and '.' become ','.
    void mmClassesWithVarMarginCalcKeyPress(vcl::TObject* sender, char& key);
};

class TfrmTableTwoClientCodes : public TGridFrame
{
public:
    explicit TfrmTableTwoClientCodes(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#include "frames/FrameRowsAsFields.h"
#include "frames/lists/TableTwoClientCodes.def"
#include "frames/RowsEnd.h"

    // Leaving a row (or the last row's second column) sorts the pairs by
    // the first code; when the target pair moved, its new row is selected
    // instead.
    void strClientCodesSelectCell(vcl::TObject* sender, int col, int row, bool& canSelect);
};

class TfrmTicketJoin : public TGridFrame
{
public:
    explicit TfrmTicketJoin(vcl::TComponent* owner);
    static const vcl::PublishedTable& Published();

#include "frames/FrameRowsAsFields.h"
#include "frames/lists/TicketJoin.def"
#include "frames/RowsEnd.h"
};

} // namespace scrivel
