// Where a person finds the windows on the screen, for the programs whose
// tests drive them with real input (the client program's screen report):
// the visible part of a control, the first row of a list, the titles of the
// menu bars and the items of the open menus, each with its screen point.
// No Qt in this header: the program names it without Qt's headers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win32ui/windef.h"

namespace qtpresenter
{

// A part of the screen, in its pixels.
struct ScreenPart
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int CentreX() const { return x + width / 2; }
    int CentreY() const { return y + height / 2; }
};

// Whether the window's peer is shown (its own and its ancestors' visible
// flags).
bool PeerShown(HWND control);
// The part of the control that its ancestors leave visible, on the screen:
// up to the screen's own edge (every ancestor's area cuts it), or with
// ownWindowOnly up to the control's top-level window only. False when the
// control has no visible peer or nothing of it is visible.
bool VisiblePart(HWND control, ScreenPart& part, bool ownWindowOnly = false);
// The visible part of a list's first data row (a list control's first
// item); false when it has none or it is not visible.
bool FirstRowPart(HWND list, ScreenPart& part);

// The window's own horizontal (or vertical) scroll bar where a person
// clicks it (the part of it on the screen), a top-level window's that is
// cut down to the screen and scrolls its controls or a child's that
// scrolls its children; false when it shows none.
bool WindowScrollBarPart(HWND top, bool horizontal, ScreenPart& part);
// Whether the window takes a person's clicks and keys, as its model holds
// it: its own enabled flag and every ancestor's up to its top-level window
// (what a disabled container holds is disabled with it, scroll bars too).
bool TakesInput(HWND window);

// A string grid ("TStringGrid") as a person sees it: its current cell,
// whether its in-place editor is open over that cell, and each of its
// cells that its ancestors up to its own window leave visible (a dialog's
// window may have a hidden owner widget above it), with the screen part of it and
// its text (in the program's code page; an open editor's text is its
// cell's). False for a window that is no grid with a shown peer.
struct GridCellPart
{
    int col = 0;
    int row = 0;
    ScreenPart part;
    std::string text;
};
struct GridPart
{
    int col = 0;
    int row = 0;
    bool editing = false;
    std::vector<GridCellPart> cells;
};
bool GridShown(HWND grid, GridPart& out);

// Each tab of a tab control (a page control's row of tabs) that its
// ancestors up to its own window leave visible, where a person clicks it, with its text (in the
// program's code page) and whether it is the current one.
struct TabPart
{
    int index = 0;
    ScreenPart part;
    std::string text;
    bool current = false;
};
std::vector<TabPart> TabParts(HWND tabs);

// A title of a visible window's menu bar, or an item of an open menu,
// where a person clicks it; texts in UTF-8 without their '&'.
struct MenuPoint
{
    std::string menu; // the open menu's title (empty for a bar's title)
    std::string text;
    int x = 0;
    int y = 0;
    bool enabled = true;
};
std::vector<MenuPoint> MenuBarTitles();
// The items of every open menu but separators and hidden ones.
std::vector<MenuPoint> OpenMenuItems();

// Whether a menu is open. A popup menu runs a loop of its own until it
// closes, and the model's loop waits meanwhile.
bool MenuOpen();

// A test that drives the program with real input asks through the X server
// for a report of what its input made: after the input, a client message of
// type SCREEN_REPORT_ASK (format 32, the ask's number in its first word)
// sent to the root window with the property-change mask. The X server hands
// it to the program behind every event of that input, so the handler gets
// each number on the UI thread once the input before it has been handed to
// the model. False (and no handler kept) on a display that is no X server.
bool OnScreenReportAsked(std::function<void(unsigned long number)> handler);

} // namespace qtpresenter
