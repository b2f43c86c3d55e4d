#include "users/forms/StaticButton.h"

#include "users/forms/BaseForm.h"

#include "commctrl.h"

namespace korrin::forms
{
namespace
{
int Scaled(HWND window, int size)
{
    const UINT dpi = GetDpiForWindow(window);
    return MulDiv(size, dpi != 0 ? static_cast<int>(dpi) : 96, 96);
}

// The icon on the button face, as a bitmap of side x side.
HBITMAP Painted(HWND window, HICON icon, int side)
{
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP picture = CreateCompatibleBitmap(screen, side, side);
    if (memory == nullptr || picture == nullptr)
    {
        if (picture != nullptr)
            DeleteObject(picture);
        picture = nullptr;
    }
    else
    {
        HGDIOBJ before = SelectObject(memory, picture);
        RECT all{0, 0, side, side};
        HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        FillRect(memory, &all, face);
        DeleteObject(face);
        DrawIconEx(memory, 0, 0, icon, side, side, 0, nullptr, DI_NORMAL);
        SelectObject(memory, before);
    }
    if (memory != nullptr)
        DeleteDC(memory);
    ReleaseDC(window, screen);
    return picture;
}
} // namespace

CStaticButtonActiveInactive::~CStaticButtonActiveInactive()
{
    if (m_window != nullptr && IsWindow(m_window))
    {
        RemoveWindowSubclass(m_window, &CStaticButtonActiveInactive::SubclassProc, reinterpret_cast<UINT_PTR>(this));
        // The static must not keep showing a bitmap that is about to go.
        SendMessageA(m_window, STM_SETIMAGE, IMAGE_BITMAP, 0);
    }
    Release();
}

void CStaticButtonActiveInactive::Release()
{
    for (HBITMAP* picture : {&m_active, &m_inactive})
        if (*picture != nullptr)
        {
            DeleteObject(*picture);
            *picture = nullptr;
        }
}

bool CStaticButtonActiveInactive::Attach(HINSTANCE module, HWND placeholder, int size, int activeIcon, int inactiveIcon)
{
    if (placeholder == nullptr || !IsWindow(placeholder) || m_window != nullptr)
        return false;
    const int side = Scaled(placeholder, size);
    auto icon = [&](int id)
    { return static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_ICON, side, side, LR_SHARED)); };
    HICON active = icon(activeIcon);
    HICON inactive = icon(inactiveIcon);
    if (active == nullptr || inactive == nullptr)
        return false;
    m_active = Painted(placeholder, active, side);
    m_inactive = Painted(placeholder, inactive, side);
    if (m_active == nullptr || m_inactive == nullptr ||
        !SetWindowSubclass(placeholder, &CStaticButtonActiveInactive::SubclassProc, reinterpret_cast<UINT_PTR>(this),
                           reinterpret_cast<DWORD_PTR>(this)))
    {
        Release();
        return false;
    }
    m_window = placeholder;
    LONG_PTR style = GetWindowLongPtrA(placeholder, GWL_STYLE);
    style = (style & ~static_cast<LONG_PTR>(SS_TYPEMASK)) | SS_BITMAP | SS_CENTERIMAGE | SS_NOTIFY;
    SetWindowLongPtrA(placeholder, GWL_STYLE, style);
    SetWindowPos(placeholder, nullptr, 0, 0, side, side, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowState();
    return true;
}

HBITMAP CStaticButtonActiveInactive::Shown() const
{
    return m_window != nullptr ? reinterpret_cast<HBITMAP>(SendMessageA(m_window, STM_GETIMAGE, IMAGE_BITMAP, 0))
                               : nullptr;
}

void CStaticButtonActiveInactive::ShowState()
{
    if (m_window == nullptr)
        return;
    HBITMAP wanted = IsWindowEnabled(m_window) ? m_active : m_inactive;
    if (Shown() != wanted)
        SendMessageA(m_window, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(wanted));
}

LRESULT CALLBACK CStaticButtonActiveInactive::SubclassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                                           UINT_PTR, DWORD_PTR data)
{
    auto* self = reinterpret_cast<CStaticButtonActiveInactive*>(data);
    switch (message)
    {
    case WM_ENABLE:
    {
        const LRESULT result = DefSubclassProc(window, message, wparam, lparam);
        self->ShowState();
        return result;
    }
    case WM_LBUTTONDOWN:
    {
        const LRESULT result = DefSubclassProc(window, message, wparam, lparam);
        // The click may destroy the button (and this object) with its form.
        if (IsWindowEnabled(window))
            self->OnClick();
        return result;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(window, &CStaticButtonActiveInactive::SubclassProc, reinterpret_cast<UINT_PTR>(self));
        self->m_window = nullptr;
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wparam, lparam);
}

void CButtonArrow::OnClick()
{
    m_panel.Toggle();
}
} // namespace korrin::forms
