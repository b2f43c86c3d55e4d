// The securities-by-class and trading-account lists a client or a
// commission template holds: a grid of codes, the memo of the selected
// code's instruments, Add and Delete. One shape for the clients page and
// the templates page; each page names its controls in a table of rows and
// hands the routines the list it edits.
//
// Threads: the window thread only.
#pragma once

#include "model/DealerEditorTypes.h"
#include "model/Indexes.h"
#include "utils/ListMemoHelpers.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel
{

// The controls of one list and its rules.
struct TSecurityListControls
{
    vcl::TPanel* panel = nullptr;
    vcl::TStringGrid* grid = nullptr;
    vcl::TBitBtn* add = nullptr;
    vcl::TBitBtn* del = nullptr;
    vcl::TMemo* memo = nullptr;
    bool classes = true;     // else trading accounts
    bool allAllowed = false; // "<ALL>" passes the class check
    bool checked = true;     // classes checked when the panel is left
};

// A page's row naming the controls of one list by member and the field of
// the record it edits.
template <class Page>
struct TSecurityListRow
{
    int number;
    vcl::TPanel* Page::*panel;
    vcl::TStringGrid* Page::*grid;
    vcl::TBitBtn* Page::*add;
    vcl::TBitBtn* Page::*del;
    vcl::TMemo* Page::*memo;
    TAllowedSecurityList TDEClient::*field;
    bool classes;
    bool allAllowed;
    bool checked;

    TSecurityListControls Controls(const Page& page) const
    {
        return {page.*panel, page.*grid, page.*add, page.*del, page.*memo, classes, allAllowed, checked};
    }
    bool Owns(const Page& page, const vcl::TObject* control) const
    {
        return control == page.*panel || control == page.*grid || control == page.*add || control == page.*del ||
               control == page.*memo;
    }
};

// What a routine needs of the page besides the controls: the indexes the
// record is filed in, the record's entry and list, the list's changed flag
// and the page's filling flag, and the tree node an error selects.
struct TSecurityListContext
{
    TFastDEClientGeneral& general;
    TFastDEClientComisScale& scale;
    bool useScale;
    TDEClientCompositeItem* entry;
    TAllowedSecurityList& items;
    bool& changed;
    bool& filling;
    vcl::TTreeNode* node;
};

// The grid and memo written from the list (null: emptied); enabled opens
// the panel for editing.
void FillSecurityList(const TSecurityListControls& c, const TAllowedSecurityList* items, bool enabled);
void SecurityListPanelEnter(const TSecurityListControls& c);
void SecurityListGridEnter(const TSecurityListControls& c);
void SecurityListGridExit(const TSecurityListControls& c, TSecurityListContext& x);
void SecurityListSelectCell(const TSecurityListControls& c, TSecurityListContext& x, int row, bool& canSelect);
void SecurityListKeyPress(const TSecurityListControls& c, bool& changed, char& key);
void SecurityListKeyDown(const TSecurityListControls& c, WORD& key);
void SecurityListAdd(const TSecurityListControls& c, TSecurityListContext& x);
void SecurityListDelete(const TSecurityListControls& c, TSecurityListContext& x);
void SecurityListMemoExit(const TSecurityListControls& c, TSecurityListContext& x);
// The panel left: a pending change stored, then the codes checked (an
// unknown class, then a repeat: its message, its row selected).
void SecurityListPanelExit(const TSecurityListControls& c, TSecurityListContext& x);

} // namespace scrivel
