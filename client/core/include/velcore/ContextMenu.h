// A context menu shown where the mouse is.
#pragma once

#include "velcore/RecordShape.h"

#include <windows.h>

namespace velcore
{

// Shows the menu at the mouse cursor for the owner window and waits for
// the choice (right button too); answers the chosen command, 0 for none.
// The menu is destroyed either way.
VELCORE_API int TrackMenuAtCursor(HMENU menu, HWND owner);

} // namespace velcore
