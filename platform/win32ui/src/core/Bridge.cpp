/*
 * Thin wrappers over GDI and menu calls that take over the null checks and value conversions from
 * the window manager. They keep no state; what is created or loaded here belongs to the caller,
 * who hands it back to the matching delete function.
 */
#include "core/Bridge.h"

#include <cstring>

#include "win32ui/wingdi.h"
#include "win32ui/winsys.h"

namespace win32ui::core::gdi
{

HBRUSH ControlColor(UINT msg, HDC dc)
{
    // Edits and lists are drawn on the window colour, everything else on
    // the face colour, in the window text colour.
    int back = COLOR_3DFACE;
    if (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX)
        back = COLOR_WINDOW;
    else if (msg == WM_CTLCOLORSCROLLBAR)
        back = COLOR_SCROLLBAR;
    if (dc != nullptr)
    {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(back));
    }
    // A system brush is shared, so the caller must not delete it.
    return GetSysColorBrush(back);
}

void Fill(HDC dc, const RECT& rect, HBRUSH brush)
{
    if (dc != nullptr && brush != nullptr)
        FillRect(dc, &rect, brush);
}

bool OffsetOrigin(HDC dc, int dx, int dy, POINT* old)
{
    return dc != nullptr && OffsetViewportOrgEx(dc, dx, dy, old) != FALSE;
}

void RestoreOrigin(HDC dc, POINT old)
{
    // Sets the origin absolutely, so it needs the old point that OffsetOrigin stored.
    SetViewportOrgEx(dc, old.x, old.y, nullptr);
}

HFONT CreateDialogFont(const char* face, int points, int weight, bool italic, int charset)
{
    LOGFONTA lf{};
    // Points at 96 DPI, rounded as MulDiv rounds; negative: character height.
    lf.lfHeight = -((points * 96 + 36) / 72);
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfCharSet = static_cast<BYTE>(charset);
    // One byte less than the array is copied; the zeroed structure supplies the terminator for a
    // long name.
    if (face != nullptr)
        std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
    return CreateFontIndirectA(&lf);
}

void DeleteFont(HFONT font)
{
    if (font != nullptr)
        DeleteObject(font);
}

HMENU LoadDialogMenu(HINSTANCE instance, LPCSTR name)
{
    return LoadMenuA(instance, name);
}

void DestroyWindowMenu(HMENU menu)
{
    // The handle may already have been destroyed elsewhere.
    if (menu != nullptr && IsMenu(menu))
        DestroyMenu(menu);
}

} // namespace win32ui::core::gdi
