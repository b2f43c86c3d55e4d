// What the system calls keep for a presenter to show and a test to read or
// set: the DPI, the beeps, the cursor, window regions, the folder browser's
// conversation, the special folders' root and the program launcher.
// Every call is safe from any thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win32ui/winsys.h"

namespace win32ui
{

// The screen the windows are placed on: the one monitor's rectangle and its
// work area (what a task bar or panel leaves), in screen coordinates. A
// presenter gives the display's when it starts; until then, and in each
// test, 1920 x 1080 with the work area above a 40-pixel task bar.
// SM_CXSCREEN, SM_CYSCREEN and the metrics that follow from them, the
// desktop window, the screen's device context, GetMonitorInfo,
// SPI_GETWORKAREA, maximized windows, centred dialogs and message boxes
// follow it. A work area that is empty or not inside the screen is taken as
// the whole screen.
void SetScreen(const RECT& screen, const RECT& workArea);
RECT GetScreen();
RECT GetWorkArea();

// The DPI of the screen (GetDpiForWindow, GetDpiForSystem, LOGPIXELSX/Y,
// the icon and cursor sizes): 96 until set; 0 goes back to 96.
void SetDpi(UINT dpi);
UINT GetDpi();

// MessageBeep's sounds, oldest first (the last 256 are kept).
std::vector<UINT> BeepLog();
void ClearBeepLog();

// The cursor set with SetCursor and ShowCursor's display count (shown while
// it is 0 or more). A system cursor answers its IDC_ number, any other 0.
HCURSOR CurrentCursor();
int CursorDisplayCount();
int SystemCursorId(HCURSOR cursor);

// A window's region (SetWindowRgn) as rectangles in window coordinates that
// do not overlap; false when the window has none.
bool GetWindowRegionRects(HWND hwnd, std::vector<RECT>& rects);

// One run of SHBrowseForFolderA as the client code drove it.
struct FolderBrowseRecord
{
    HWND owner = nullptr;
    std::string title;
    UINT flags = 0;
    std::string selection;                // the last BFFM_SETSELECTION
    std::vector<std::string> statusTexts; // every BFFM_SETSTATUSTEXT
    std::string chosen;                   // empty when cancelled
};
std::vector<FolderBrowseRecord> FolderBrowseLog();
void ClearFolderBrowseLog();

// The folder the special folders are made under in place of the user's
// home (CSIDL_PERSONAL is root/Documents, CSIDL_APPDATA root/.config, ...);
// empty goes back to the user's own folders.
void SetShellFolderRoot(const std::string& root);

// Who opens what ShellExecuteA asks to open: verb ("open") and the path or
// address. Answers whether it was opened. Empty: the real xdg-open.
using ShellLauncher = std::function<bool(const std::string& verb, const std::string& path)>;
void SetShellLauncher(ShellLauncher launcher);

} // namespace win32ui
