// The presenter: real windows (Qt 6 Widgets) over the window model. Once
// started on a thread, every window of that thread gets a Qt peer that the
// model's change notices keep up to date, the thread's waiting loops run
// Qt's event loop, and a person's clicks and keys reach the model as the
// very input the test kit gives it (win32ui/Input.h). The model stays the
// truth: a peer never changes what it shows on its own, it shows what the
// model answers after the input ran.
//
// This header has no Qt in it: the host program and the client libraries
// can name it without Qt's headers. win32ui's other presenter-side calls
// (observers, the event pump, the system dialogs) are installed by Start.
#pragma once

#include <string>
#include <vector>

#include "win32ui/windef.h"

namespace qtpresenter
{

struct Options
{
    // File, folder and popup-menu choices as real Qt dialogs. A test that
    // scripts them through the model's test kit leaves this off.
    bool systemDialogs = true;
    // The model's screen and work area are the display's primary screen's
    // while the presenter runs (win32ui::SetScreen), so that forms and
    // dialogs centre on it and fit in it. Qt's offscreen platform shows
    // nothing to a person: under it the model keeps its own fixed screen
    // unless this asks for the offscreen one.
    bool offscreenScreen = false;
};

// Starts the presenter on the calling thread (the UI thread): makes the Qt
// application when none exists yet and gives every window of the thread
// that exists already its peer. False when Qt cannot start (no display and
// no QT_QPA_PLATFORM that works) or the presenter runs on another thread.
bool Start(const Options& options = {});
// Takes every peer down and leaves the model as it was before Start; the
// Qt application stays for a later Start.
void Stop();
// A program's last call of the presenter, from the thread it ran on, before
// main returns: stops it and ends the Qt application it made. A browser's
// engine runs threads of its own until the application goes; a process
// that exits with them at work tears the libraries down under them.
void End();
bool Running();

// Applies every change the model told since the last time now, instead of
// at the next turn of the event loop; and runs Qt's pending events.
void Sync();

// A picture of a top-level window as a person sees it (its caption drawn
// above its client area, as the model measures it) written as a PNG file.
// False for a window without a peer or a file that cannot be written.
bool SaveScreenshot(HWND top, const std::string& path);

// A rule of a window's look that a person would see broken, found by
// CheckLayout: a text its control cuts, a child lying outside its parent, a
// list too short to show rows, a template's placeholder text on screen.
struct LayoutFault
{
    HWND window = nullptr; // the control
    int id = 0;            // its control id
    std::string rule;      // "text", "outside", "rows" or "placeholder"
    std::string text;      // what it shows (a tab's or column's caption), code page 1251
    int need = 0;          // pixels (rows for "rows") the text or control needs
    int have = 0;          // pixels (rows) it is given
    // For "outside": the parent, and the axis ('x' or 'y') on which the
    // control reaches beyond its client area; need is then the control's
    // edge in the parent's client coordinates and have the area's.
    HWND parent = nullptr;
    char axis = 0;
};

// Checks the window as drawn now, with its children: every text of a
// static, button, check box, radio button, group box, tab and column
// caption fits its control in the font it is drawn in (unless the control
// asks for an ellipsis); every visible child lies inside its parent's
// client area (on an axis the parent scrolls, one beyond the view inside
// the range of its scroll bar, in the content's coordinates); every list
// ("MultiList") of a catalog's table shows at least five whole rows; no
// static or button shows a resource editor's placeholder ("Static",
// "Button1"). Nothing found is an empty list.
std::vector<LayoutFault> CheckLayout(HWND top);
// One line for a person: the rule, the control's id and class, its text (in
// UTF-8) and both widths.
std::string Describe(const LayoutFault& fault);

} // namespace qtpresenter
