/*
 * Runs the icon from a window subclass that carries the object's address as its data. Setup
 * attaches to the control and then creates the tip. The first mouse move shows the hot picture and
 * starts a timer, whose ticks poll the cursor until it has left and then undo everything. m_window
 * is set only once the subclass is in place and becomes null when the window is destroyed, so it
 * tells whether there is anything to act on.
 */
#include "common/export/HelpStaticControl.h"

#include "commctrl.h"

namespace
{
// A size of 16 at 144 DPI gives 24. A DPI of 0, the answer for an invalid window, leaves the size
// unscaled.
int Scaled(HWND window, int size)
{
    const UINT dpi = GetDpiForWindow(window);
    return MulDiv(size, dpi != 0 ? static_cast<int>(dpi) : 96, 96);
}
} // namespace

// The subclass holds a bare pointer to this object, so it has to go first. If the window was
// destroyed earlier, m_window is already null and nothing is left to do.
CHelpStaticControl::~CHelpStaticControl()
{
    if (m_window != nullptr && IsWindow(m_window))
    {
        KillTimer(m_window, HOVER_TIMER);
        RemoveWindowSubclass(m_window, &CHelpStaticControl::SubclassProc, reinterpret_cast<UINT_PTR>(this));
    }
}

bool CHelpStaticControl::Attach(HINSTANCE instance, HWND window, int size, int hotImage, int normalImage)
{
    if (window == nullptr || !IsWindow(window) || m_window != nullptr)
        return false;
    const int side = Scaled(window, size);
    // Both pictures are loaded before the window is touched, so a missing one leaves the control
    // as it was. Shared bitmaps belong to the system and are not deleted here.
    m_hot = static_cast<HBITMAP>(LoadImageA(instance, MAKEINTRESOURCEA(hotImage), IMAGE_BITMAP, side, side, LR_SHARED));
    m_normal =
        static_cast<HBITMAP>(LoadImageA(instance, MAKEINTRESOURCEA(normalImage), IMAGE_BITMAP, side, side, LR_SHARED));
    if (m_hot == nullptr || m_normal == nullptr)
        return false;
    // The address serves twice: as the identifier needed to remove the subclass, and as the data
    // from which SubclassProc finds the object.
    if (!SetWindowSubclass(window, &CHelpStaticControl::SubclassProc, reinterpret_cast<UINT_PTR>(this),
                           reinterpret_cast<DWORD_PTR>(this)))
        return false;
    m_window = window;
    LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
    // The type bits are one value, not flags, so the old type is cleared first: SS_OWNERDRAW (13)
    // combined with SS_BITMAP (14) would read as 15, another type. Without SS_NOTIFY a static
    // control lets mouse messages fall through to its parent.
    style = (style & ~static_cast<LONG_PTR>(SS_TYPEMASK)) | SS_BITMAP | SS_CENTERIMAGE | SS_NOTIFY | WS_CLIPSIBLINGS;
    SetWindowLongPtrA(window, GWL_STYLE, style);
    SetWindowPos(window, nullptr, 0, 0, side, side, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowPicture(m_normal);
    const int corner = Scaled(window, size - 4);
    // The region excludes its right and bottom edges, hence side + 1. Once set, it belongs to the
    // system and must not be deleted.
    SetWindowRgn(window, CreateRoundRectRgn(0, 0, side + 1, side + 1, corner, corner), TRUE);
    return true;
}

bool CHelpStaticControl::Setup(HINSTANCE instance, HWND window, const std::string& text, int size, int hotImage,
                               int normalImage)
{
    if (!Attach(instance, window, size, hotImage, normalImage))
        return false;
    m_tooltip = std::make_unique<Tooltip>(window, instance, false);
    if (text.empty())
        m_tooltip->AddTool(window);
    else
        m_tooltip->AddTool(window, text.c_str());
    if (HWND tip = m_tooltip->GetSafeHwnd())
    {
        SendMessageA(tip, TTM_SETMAXTIPWIDTH, 0, 300);
        // Switched off until a click, so hovering alone does not bring up the tip. SetActivate
        // must therefore be called before Setup.
        if (m_activate)
            SendMessageA(tip, TTM_ACTIVATE, FALSE, 0);
    }
    return true;
}

void CHelpStaticControl::PlaceNextTo(HWND control)
{
    if (m_window == nullptr || control == nullptr)
        return;
    HWND parent = GetParent(m_window);
    RECT around{};
    GetWindowRect(control, &around);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&around), 2);
    RECT own{};
    GetClientRect(m_window, &own);
    const int side = own.right - own.left;
    // For a control with right edge 200, top 10 and bottom 34 and an icon of 16, x is 208 and y is
    // 10 + 4 + 1 = 15.
    const int x = around.right + side / 2;
    const int y = around.top + ((around.bottom - around.top) - side) / 2 + 1;
    SetWindowPos(m_window, nullptr, x, y, side, side, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CHelpStaticControl::OnClick()
{
    if (!m_tooltip)
        return;
    if (m_activate)
        SendMessageA(m_tooltip->GetSafeHwnd(), TTM_ACTIVATE, TRUE, 0);
    RECT own{};
    GetWindowRect(m_window, &own);
    m_tooltip->Move(POINT{own.left, own.bottom});
    m_tooltip->Show(m_window);
}

void CHelpStaticControl::OnHoverCheck()
{
    if (CursorInside())
        return;
    Hide();
    KillTimer(m_window, HOVER_TIMER);
    // Lets the next mouse move light the icon and start the timer again.
    m_inside = false;
    ShowPicture(m_normal);
}

void CHelpStaticControl::Hide()
{
    if (!m_tooltip)
        return;
    m_tooltip->Hide();
    if (m_activate)
        SendMessageA(m_tooltip->GetSafeHwnd(), TTM_ACTIVATE, FALSE, 0);
}

void CHelpStaticControl::ShowPicture(HBITMAP picture)
{
    if (m_window != nullptr && picture != nullptr)
        SendMessageA(m_window, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
}

bool CHelpStaticControl::CursorInside() const
{
    POINT cursor{};
    if (!GetCursorPos(&cursor))
        return false;
    RECT own{};
    GetWindowRect(m_window, &own);
    if (cursor.x < own.left || cursor.x >= own.right || cursor.y < own.top || cursor.y >= own.bottom)
        return false;
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    // GetWindowRgn copies into an existing region, hence the empty one. ERROR means the window has
    // no region, and the rectangle test above then decides. Region points count from the window's
    // corner, not the screen's.
    const bool shaped = GetWindowRgn(m_window, region) != ERROR;
    const bool inside = !shaped || PtInRegion(region, cursor.x - own.left, cursor.y - own.top);
    DeleteObject(region);
    return inside;
}

LRESULT CALLBACK CHelpStaticControl::SubclassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                                  DWORD_PTR data)
{
    auto* self = reinterpret_cast<CHelpStaticControl*>(data);
    switch (message)
    {
    // Moves arrive only while the cursor is over the icon, so leaving it has to be found by the
    // timer.
    case WM_MOUSEMOVE:
        if (!self->m_inside)
        {
            self->m_inside = true;
            self->ShowPicture(self->m_hot);
            SetTimer(window, HOVER_TIMER, HOVER_PERIOD_MS, nullptr);
        }
        break;
    case WM_TIMER:
        if (wparam == HOVER_TIMER)
        {
            self->OnHoverCheck();
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        self->OnClick();
        break;
    // The last message of the window: the subclass is removed and m_window cleared so that the
    // destructor touches nothing, and the message still goes on to the control.
    case WM_NCDESTROY:
        KillTimer(window, HOVER_TIMER);
        RemoveWindowSubclass(window, &CHelpStaticControl::SubclassProc, reinterpret_cast<UINT_PTR>(self));
        self->m_window = nullptr;
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wparam, lparam);
}
