// The lock of a dialog over a long request, shared by the dialogs that wait
// for the server: every descendant disabled, the splash over one control,
// and on release the connection deciding whether they come back.
#pragma once

#include "velcore/dialogs/LockSplash.h"
#include "velcore/plugin/GlobalInfo.h"

#include <windows.h>

#include <memory>

namespace dialoglock
{

// The splash of a dialog, from the plug-in's module when there is one.
std::unique_ptr<CLockSplash> MakeSplash(CGlobalInfo* info);

// Disables every descendant of dialog and shows the splash over `over`.
// Answers the window that had the focus, for Release to give back.
HWND Lock(HWND dialog, CLockSplash* splash, HWND over);

// The splash gives back what it disabled itself; the descendants then come
// back only while the plug-in is connected.
void Release(HWND dialog, CLockSplash* splash, CGlobalInfo* info);

// The focus back where it was, if that window is still there.
void RestoreFocus(HWND focus);

} // namespace dialoglock
