// CResizableState: a resizable window's placement kept in the application
// profile (AfxGetApp()), in the entry "WindowPlacement" of the caller's
// section, as the text "%d,%d,%d,%d,%d,%d": the normal (restored) window
// rectangle's left, top, right and bottom, the show command and the
// placement flags. In rectangle-only mode the numbers are the current window
// rectangle, 1 (SW_SHOWNORMAL) and 0, and loading applies only position and
// size. A missing entry, or one that is not exactly six numbers, changes
// nothing.
#pragma once

#include <afxwin.h>

#define RESIZABLE_PLACEMENT_ENTRY "WindowPlacement"

class CResizableState
{
public:
    virtual ~CResizableState() = default;

    BOOL LoadWindowRect(LPCSTR section, BOOL rectOnly);
    BOOL SaveWindowRect(LPCSTR section, BOOL rectOnly);

protected:
    virtual CWnd* GetResizableWnd() const = 0;
};
