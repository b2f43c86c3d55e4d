// The one screen of the model, which the window manager, the GDI and the
// system metrics share: 1920 x 1080 with the work area above a 40-pixel
// task bar, until a presenter gives the display's (win32ui::SetScreen).
#pragma once

#include "win32ui/windef.h"

namespace win32ui::gdi
{

constexpr RECT kDefaultScreen{0, 0, 1920, 1080};
constexpr RECT kDefaultWorkArea{0, 0, 1920, 1040};

// The screen's rectangle and its work area now. Safe from any thread.
RECT ScreenRect();
RECT WorkAreaRect();
inline SIZE ScreenSize()
{
    const RECT r = ScreenRect();
    return SIZE{r.right - r.left, r.bottom - r.top};
}

} // namespace win32ui::gdi
