// What the controls and the window manager need of GDI beyond its Win32
// calls.
#pragma once

#include "win32ui/wingdi.h"

namespace win32ui::internal
{

// The character height in pixels of a font (win32ui::MetricsForHeight's
// argument): 0 for a null handle, a handle that is no font, or a font of
// the default height.
int FontCharHeight(HFONT font);

// The colours a control is drawn in, as its parent chose them in answer to
// WM_CTLCOLOR*.
struct ControlColors
{
    COLORREF text = 0;
    COLORREF background = 0;
    int backgroundMode = 2;  // OPAQUE or TRANSPARENT
    HBRUSH brush = nullptr;  // what the parent answered (null: the default)
    COLORREF brushColor = 0; // the brush's colour when it is a solid one
    bool answered = false;   // the parent answered a brush
};

// Sends ctlColorMsg (WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC, ...) to the
// control's parent with a device context of the control and the control,
// and reads back the colours set on that context and the brush answered.
// When the parent answers none, the home defaults for the message: window
// text on the window colour for edits and list boxes, button text on the
// button face for the others. Call without holding any lock of the model.
ControlColors QueryControlColors(HWND control, UINT ctlColorMsg);

} // namespace win32ui::internal
