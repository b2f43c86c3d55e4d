// A person's input, as the presenter and the test kit both give it: posted
// to the queue of the thread that owns the target window, as real input
// arrives, so that IsDialogMessage, TranslateMessage, accelerators and
// subclassed procedures see it exactly as they would.
#pragma once

#include <string>

#include "win32ui/windef.h"

namespace win32ui::input
{

// A key pressed and released on the focus window of hwnd's thread (or
// hwnd itself when given and focus is elsewhere): WM_KEYDOWN, then the
// WM_CHAR that TranslateMessage makes, then WM_KEYUP. Shift, Control and
// Alt held while it is pressed when asked.
void PressKey(HWND hwnd, UINT vk, bool shift = false, bool control = false, bool alt = false);
// Each byte of the 1251 text as a character typed into hwnd (the focus is
// moved there first).
void Type(HWND hwnd, const std::string& text);
// A left click at a client point of hwnd (its centre when none is given):
// WM_LBUTTONDOWN and WM_LBUTTONUP, after the focus and activation a click
// makes.
void Click(HWND hwnd);
void ClickAt(HWND hwnd, POINT client);
void RightClickAt(HWND hwnd, POINT client);
void DoubleClickAt(HWND hwnd, POINT client);
// The two halves of a left click, for a person who moves the mouse between
// them (a drag): PressAt moves the mouse to the point and posts
// WM_LBUTTONDOWN, ReleaseAt posts WM_LBUTTONUP. While the button is held,
// MoveMouse's WM_MOUSEMOVE carries MK_LBUTTON.
void PressAt(HWND hwnd, POINT client);
void ReleaseAt(HWND hwnd, POINT client);
// The mouse moved to a client point of hwnd (WM_MOUSEMOVE; hover and leave
// follow from TrackMouseEvent as the clock moves).
void MoveMouse(HWND hwnd, POINT client);
// The wheel turned by delta (120 a notch, up positive) with the pointer at
// a client point of hwnd: WM_MOUSEWHEEL with the point on the screen, to
// hwnd even when it is disabled (the turn moves only a view; a disabled
// top-level window swallows it). A window that does not use the turn
// passes it to its parent (DefWindowProc).
void TurnWheel(HWND hwnd, POINT client, int delta);
// The thumb of hwnd's own bar (SB_VERT or SB_HORZ) held at pos by a person
// dragging it: the bar's track position becomes pos (GetScrollInfo with
// SIF_TRACKPOS reads all 32 bits of it) and hwnd is sent SB_THUMBTRACK; let
// go, it is sent SB_THUMBPOSITION and SB_ENDSCROLL. As at home the message's
// high word carries only the low 16 bits of pos. Sent, not posted: the drag
// runs in the system's own loop.
void DragThumb(HWND hwnd, int bar, int pos, bool letGo);

} // namespace win32ui::input
