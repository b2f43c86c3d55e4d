// The securities-by-class and trading-account lists a client or a
// commission template holds: a grid of codes, the memo of the selected
// code's instruments, Add and Delete. One shape for the clients page and
// the templates page; each page names its controls in a table of rows and
// answers TSecurityListsHost, and TSecurityListEvents handles the events of
// those controls.
//
// Threads: the window thread only.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "model/DealerEditorTypes.h"
#include "model/Indexes.h"
#include "frames/ListMemoHelpers.h"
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

    bool Owns(const vcl::TObject* control) const
    {
        return control == panel || control == grid || control == add || control == del || control == memo;
    }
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

// What a page answers about its lists, each known by its row's number.
class TSecurityListsHost
{
public:
    virtual ~TSecurityListsHost() = default;
    // The list the page edits now; null while nothing may be edited.
    virtual TAllowedSecurityList* EditedSecurityList(int number) = 0;
    // The routines' view of the page for that list.
    virtual TSecurityListContext SecurityListContext(int number, TAllowedSecurityList& items) = 0;
    // The list's flag of a typed code not yet stored.
    virtual bool& SecurityListChanged(int number) = 0;
    // The page's filling flag: a selection moved meanwhile is not a person's.
    virtual bool SecurityListsFilling() const = 0;
};

// The events of a page's lists, bound to their controls by the constructor
// (SecurityListEvents.def): each finds the list whose control fired and
// hands the routine below the list the page edits now.
class TSecurityListEvents
{
public:
    struct TList
    {
        int number;
        TSecurityListControls controls;
    };

    TSecurityListEvents(std::vector<TList> lists, TSecurityListsHost& host);
    TSecurityListEvents(const TSecurityListEvents&) = delete;
    TSecurityListEvents& operator=(const TSecurityListEvents&) = delete;

private:
#include "pages/PageHandlersAsMembers.h"
#define SECURITY_LIST_EVENT(control, event, kind, handler) PAGE_HANDLER(kind, handler)
#include "pages/SecurityListEvents.def"
#undef SECURITY_LIST_EVENT
#include "pages/PageHandlersEnd.h"
    const TList* ListOf(const vcl::TObject* control) const;
    // The routine over the list of the control that fired, when the page
    // edits one now.
    void OnEditedList(const vcl::TObject* sender, void (*routine)(const TSecurityListControls&, TSecurityListContext&));

    std::vector<TList> lists_;
    TSecurityListsHost& host_;
};

// The events of the page's lists of rows bound (the controls made).
template <class Page>
std::unique_ptr<TSecurityListEvents> BindSecurityLists(const Page& page, std::span<const TSecurityListRow<Page>> rows,
                                                       TSecurityListsHost& host)
{
    std::vector<TSecurityListEvents::TList> lists;
    for (const TSecurityListRow<Page>& row : rows)
        lists.push_back({row.number, row.Controls(page)});
    return std::make_unique<TSecurityListEvents>(std::move(lists), host);
}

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
