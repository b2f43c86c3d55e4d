// The lock splash: a layered overlay with a turning timer over a window that
// waits for the server.
#include "velcore/dialogs/LockSplash.h"

#include "widgor.h"

#include <algorithm>
#include <vector>

namespace
{

constexpr char kOverlayClass[] = "TarvelLockSplash";
constexpr char kTimerClass[] = "wtick";
constexpr char kOwnerProperty[] = "CLockSplash";
constexpr char kLockerProperty[] = "MLOCKER";

// The timer's settings: drawing mode, a count of up to 2 h 48 min in steps
// of a second from 0, a pen of two pixels on white, the colour key.
constexpr int kDrawProc = 1;
constexpr DWORD kCountLimitMs = 10080000;
constexpr int kCountFromMs = 0;
constexpr DWORD kCountStepMs = 1000;
constexpr int kPenWidth = 2;
constexpr DWORD kWhite = 0xFFFFFF;
constexpr BYTE kOverlayAlpha = 128;

LRESULT CALLBACK OverlayProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CREATE)
    {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetPropA(hwnd, kLockerProperty, create != nullptr ? create->lpCreateParams : nullptr);
    }
    else if (msg == WM_DESTROY)
        RemovePropA(hwnd, kLockerProperty);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Every descendant depth first in z-order, each before its own children.
void CollectDescendants(HWND window, std::vector<HWND>& out)
{
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    {
        out.push_back(child);
        CollectDescendants(child, out);
    }
}

void ShowAt(HWND hwnd, int x, int y, int width, int height)
{
    SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOACTIVATE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

} // namespace

CLockSplash::CLockSplash(HINSTANCE instance) : m_instance(instance)
{
}

CLockSplash::~CLockSplash()
{
    Unlock();
}

bool CLockSplash::RegisterClasses()
{
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof(existing);
    if (GetClassInfoExA(m_instance, kOverlayClass, &existing))
        return true;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = OverlayProc;
    wc.hInstance = m_instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kOverlayClass;
    if (RegisterClassExA(&wc) == 0)
        return false;
    return widgorns::wtick::Register(m_instance) != 0;
}

bool CLockSplash::Lock(HWND window)
{
    if (m_overlay != nullptr)
        return true;
    if (window != nullptr)
        m_window = window;
    if (m_window == nullptr || !IsWindow(m_window) || !RegisterClasses())
        return false;

    // A window without a parent is covered itself.
    HWND parent = GetParent(m_window);
    if (parent == nullptr)
        parent = m_window;
    RECT rc{};
    GetWindowRect(parent, &rc);
    const int width = rc.right - rc.left;
    const int height = rc.bottom - rc.top;
    HWND overlay = CreateWindowExA(WS_EX_LAYERED, kOverlayClass, "", WS_POPUP, rc.left, rc.top, width, height, parent,
                                   nullptr, m_instance, this);
    if (overlay == nullptr)
        return false;

    m_parent = parent;
    m_overlay = overlay;
    m_disabled.clear();
    std::vector<HWND> descendants;
    CollectDescendants(m_window, descendants);
    for (HWND hwnd : descendants)
        if (IsWindowEnabled(hwnd))
            m_disabled.insert(hwnd);
    for (HWND hwnd : descendants)
        EnableWindow(hwnd, FALSE);
    // Another lock may hold the parent already: this one
    // goes on top of it.
    m_previous = static_cast<CLockSplash*>(GetPropA(m_parent, kOwnerProperty));
    if (m_previous == this)
        m_previous = nullptr;
    SetPropA(m_parent, kOwnerProperty, this);

    SetLayeredWindowAttributes(m_overlay, 0, kOverlayAlpha, LWA_ALPHA);
    ShowAt(m_overlay, rc.left, rc.top, width, height);

    m_timer = CreateWindowExA(0, kTimerClass, "", WS_POPUP, 0, 0, m_timerWidth, m_timerHeight, m_parent, nullptr,
                              m_instance, nullptr);
    if (m_timer != nullptr)
    {
        SetWindowLongA(m_timer, GWL_EXSTYLE, GetWindowLongA(m_overlay, GWL_EXSTYLE) | WS_EX_LAYERED);
        SetLayeredWindowAttributes(m_timer, kWhite, 255, LWA_COLORKEY);
        widgorns::wtick::SwitchDrawProc(m_timer, kDrawProc);
        widgorns::wtick::Start(m_timer, kCountLimitMs, kCountFromMs, kCountStepMs);
        widgorns::wtick::SetPenWidth(m_timer, kPenWidth);
        widgorns::wtick::SetBackColor(m_timer, kWhite);
        ShowAt(m_timer, rc.left + (width - m_timerWidth) / 2, rc.top + (height - m_timerHeight) / 2, m_timerWidth,
               m_timerHeight);
    }

    m_savedProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(m_parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CLockSplash::ParentProc)));
    if (!IsWindowVisible(m_parent))
        Hide();
    return true;
}

void CLockSplash::Unlock()
{
    if (m_overlay == nullptr)
        return;
    if (IsWindow(m_parent))
    {
        // A lock taken later still holds the parent: the
        // one right above this takes over what this one kept.
        auto* above = static_cast<CLockSplash*>(GetPropA(m_parent, kOwnerProperty));
        while (above != nullptr && above != this && above->m_previous != this)
            above = above->m_previous;
        if (above != nullptr && above != this)
        {
            above->m_previous = m_previous;
            above->m_savedProc = m_savedProc;
        }
        else
        {
            if (m_previous != nullptr)
                SetPropA(m_parent, kOwnerProperty, m_previous);
            else
                RemovePropA(m_parent, kOwnerProperty);
            if (m_savedProc != nullptr)
                SetWindowLongPtrA(m_parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_savedProc));
        }
    }
    m_savedProc = nullptr;
    m_previous = nullptr;
    if (m_timer != nullptr)
    {
        widgorns::wtick::Stop(m_timer);
        DestroyWindow(m_timer);
    }
    DestroyWindow(m_overlay);
    m_timer = nullptr;
    m_overlay = nullptr;
    for (HWND hwnd : m_disabled)
        if (IsWindow(hwnd))
            EnableWindow(hwnd, TRUE);
    m_disabled.clear();
}

void CLockSplash::Show()
{
    if (!IsWindow(m_overlay))
    {
        Unlock();
        if (!Lock(nullptr))
            return;
    }
    if (m_timer != nullptr)
        ShowWindow(m_timer, SW_SHOWNOACTIVATE);
    ShowWindow(m_overlay, SW_SHOWNOACTIVATE);
}

void CLockSplash::Hide()
{
    if (m_timer != nullptr)
        ShowWindow(m_timer, SW_HIDE);
    if (m_overlay != nullptr)
        ShowWindow(m_overlay, SW_HIDE);
}

void CLockSplash::Reposition(const RECT& rect)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    ShowAt(m_overlay, rect.left, rect.top, width, height);
    if (m_timer == nullptr)
        return;
    // The timer keeps its size, but is never larger than the window.
    const int timerWidth = std::max(0, std::min(m_timerWidth, width));
    const int timerHeight = std::max(0, std::min(m_timerHeight, height));
    ShowAt(m_timer, rect.left + (width - timerWidth) / 2, rect.top + (height - timerHeight) / 2, timerWidth,
           timerHeight);
}

LRESULT CALLBACK CLockSplash::ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* self = static_cast<CLockSplash*>(GetPropA(hwnd, kOwnerProperty));
    if (self == nullptr)
        return 0;
    return Handle(self, hwnd, msg, wParam, lParam);
}

LRESULT CLockSplash::Handle(CLockSplash* self, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Read before the switch: WM_DESTROY unlocks, which clears both.
    const WNDPROC saved = self->m_savedProc;
    CLockSplash* const previous = self->m_previous;
    RECT rc{};
    switch (msg)
    {
    case WM_MOVE:
        GetWindowRect(hwnd, &rc);
        self->Reposition(rc);
        break;
    case WM_SIZE:
        GetWindowRect(hwnd, &rc);
        rc.right = rc.left + LOWORD(lParam);
        rc.bottom = rc.top + HIWORD(lParam);
        self->Reposition(rc);
        break;
    case WM_SHOWWINDOW:
        if (wParam != 0)
            self->Show();
        else
            self->Hide();
        break;
    case WM_DESTROY:
        // The window goes: the lock is given back now rather than made again
        // on a window being destroyed; a later Show or Lock locks afresh.
        self->Unlock();
        break;
    default:
        break;
    }
    // The procedure this lock saved is the lock before it.
    if (previous != nullptr && saved == &CLockSplash::ParentProc)
        return Handle(previous, hwnd, msg, wParam, lParam);
    return saved != nullptr ? CallWindowProcA(saved, hwnd, msg, wParam, lParam) : 0;
}
