// The common-control wrappers the library's users name: the tab control
// (the property sheet's, and any of a dialog's own).
#pragma once

#include <commctrl.h>

#include "afxwin.h"

class CTabCtrl : public CWnd
{
    DECLARE_DYNAMIC(CTabCtrl)
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parentWnd, UINT id);
    int GetItemCount() const;
    BOOL GetItem(int item, TCITEMA* tabItem) const;
    BOOL SetItem(int item, TCITEMA* tabItem);
    // A tab with the text (and item data, when given), at the index.
    LONG InsertItem(int item, LPCSTR text);
    LONG InsertItem(int item, LPCSTR text, LPARAM param);
    LONG InsertItem(int item, TCITEMA* tabItem);
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();
    BOOL GetItemRect(int item, LPRECT rect) const;
    int GetCurSel() const;
    int SetCurSel(int item);
    int GetCurFocus() const;
    void SetCurFocus(int item);
    // The display area for a window rectangle (larger FALSE), or the window
    // rectangle for a display area (TRUE).
    void AdjustRect(BOOL larger, LPRECT rect);
    int GetRowCount() const;
};
