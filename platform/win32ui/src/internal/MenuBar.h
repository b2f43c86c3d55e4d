// The menu bar of a top-level window. The window manager owns the slot (it
// is the HMENU given to CreateWindowEx and the window's GWLP_ID) and
// destroys the menu with the window; SetMenu and GetMenu go through here.
#pragma once

#include "win32ui/windef.h"

namespace win32ui::internal
{

// The menu bar of a top-level window; null for a child window, a window
// without one or a bad handle.
HMENU GetWindowMenuBar(HWND hwnd);
// Puts menu (null: none) on a top-level window's bar, recomputes the
// non-client area as SWP_FRAMECHANGED does and tells the presenter
// (Change::State). The old menu is not destroyed. False, with the last
// error set, for a bad window, a child window or a handle that is no menu.
bool SetWindowMenuBar(HWND hwnd, HMENU menu);

} // namespace win32ui::internal
