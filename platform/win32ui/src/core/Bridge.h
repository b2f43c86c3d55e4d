// What the window manager needs of the other areas (GDI, menus), in one
// place: the system brushes for WM_CTLCOLOR*, filling a background, moving
// a device context's origin for WM_PRINT of children, the dialog font and
// a dialog's menu. Each answers "nothing" (null, false) where there is no
// such thing.
#pragma once

#include "win32ui/windef.h"

namespace win32ui::core::gdi
{

// The brush DefWindowProc answers for a WM_CTLCOLOR* message (window
// colour for edits and lists, the face colour for the rest), after setting
// the device context's text and background colours as at home.
HBRUSH ControlColor(UINT msg, HDC dc);
void Fill(HDC dc, const RECT& rect, HBRUSH brush);
// Moves the origin of dc by (dx, dy); false when dc cannot move.
bool OffsetOrigin(HDC dc, int dx, int dy, POINT* old);
void RestoreOrigin(HDC dc, POINT old);
// The font of a dialog template (DS_SETFONT); null without GDI fonts.
HFONT CreateDialogFont(const char* face, int points, int weight, bool italic, int charset);
void DeleteFont(HFONT font);
// The menu a dialog template names; null when there is none to load.
HMENU LoadDialogMenu(HINSTANCE instance, LPCSTR name);
// A top-level window's menu bar goes with the window.
void DestroyWindowMenu(HMENU menu);

} // namespace win32ui::core::gdi
