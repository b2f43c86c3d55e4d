// The list a panel or dialog sets up itself with InitRowvane, and lets go
// of while its window still lives (the list finds its record by it).
// User-interface thread only.
#pragma once

#include <windows.h>

namespace korrin::wnd
{
// Its rows deleted and the list's record freed; the handle is null after.
void ReleaseList(HWND& list);
} // namespace korrin::wnd
