// A window turned into virtual calls: the handle map, the procedure the
// window classes are registered with, and the base handlers.
#include "velcore/catalog/WndBase.h"

#include "velcore/dialogs/Dlg.h"

#include <commctrl.h>
#include <rowvane.h>

#include <unordered_map>

namespace
{
// Window handle to object, for the procedure; UI thread only.
std::unordered_map<HWND, CWndBase*>& HandleMap()
{
    static std::unordered_map<HWND, CWndBase*> map;
    return map;
}

POINT MousePoint(LPARAM lparam)
{
    // Mouse points are the unsigned words of lParam.
    return POINT{static_cast<LONG>(LOWORD(lparam)), static_cast<LONG>(HIWORD(lparam))};
}
} // namespace

CWndBase::CWndBase(_TOOLBAR_TYPE toolbarType) : m_toolbarType(toolbarType)
{
    m_trackMouse.cbSize = sizeof(m_trackMouse);
}

CWndBase::CWndBase(const CWndBase& other) = default;
CWndBase& CWndBase::operator=(const CWndBase& other) = default;

CWndBase::~CWndBase()
{
    // A window can outlive its object (the table deletes itself inside
    // WM_DESTROY): its later messages must not reach freed memory.
    auto& map = HandleMap();
    auto found = map.find(m_hWnd);
    if (found != map.end() && found->second == this)
        map.erase(found);
}

CWndBase* CWndBase::FromHandle(HWND hwnd)
{
    auto& map = HandleMap();
    auto found = map.find(hwnd);
    return found != map.end() ? found->second : nullptr;
}

LRESULT CALLBACK CWndBase::StaticWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto& map = HandleMap();
    switch (message)
    {
    case WM_NCCREATE:
    {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
        auto* object = create != nullptr ? static_cast<CWndBase*>(create->lpCreateParams) : nullptr;
        if (object == nullptr)
            return DefWindowProcA(hwnd, message, wparam, lparam);
        map[hwnd] = object;
        object->m_hWnd = hwnd;
        return object->WndProc(hwnd, message, wparam, lparam);
    }
    case WM_CREATE:
    {
        const auto* create = reinterpret_cast<CREATESTRUCTA*>(lparam);
        auto* object = create != nullptr ? static_cast<CWndBase*>(create->lpCreateParams) : nullptr;
        if (object == nullptr)
            return DefWindowProcA(hwnd, message, wparam, lparam);
        map[hwnd] = object;
        return object->OnCreate(hwnd, reinterpret_cast<CREATESTRUCTA*>(lparam));
    }
    case WM_NCDESTROY:
        map.erase(hwnd);
        return DefWindowProcA(hwnd, message, wparam, lparam);
    default:
        break;
    }
    CWndBase* object = FromHandle(hwnd);
    if (object == nullptr)
        return DefWindowProcA(hwnd, message, wparam, lparam);
    return object->WndProc(hwnd, message, wparam, lparam);
}

void CWndBase::InitToolBar()
{
}

bool CWndBase::GetClientRect(RECT* rect)
{
    return ::GetClientRect(m_hWnd, rect) != FALSE;
}

LRESULT CWndBase::SendMsg(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (!IsWindow())
        return -1;
    return SendMessageA(m_hWnd, message, wparam, lparam);
}

BOOL CWndBase::DestroyWindow()
{
    if (!IsWindow())
        return FALSE;
    return ::DestroyWindow(m_hWnd);
}

bool CWndBase::Create(HINSTANCE instance, HWND parent, const char* className, const char* title, UINT id, DWORD style,
                      int x, int y, int width, int height, int)
{
    m_hInstance = instance;
    HWND hwnd = CreateWindowExA(0, className, title, style, x, y, width, height, parent,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), instance, this);
    if (hwnd == nullptr)
        return false;
    UpdateWindow(hwnd);
    return true;
}

LRESULT CWndBase::OnCreate(HWND hwnd, CREATESTRUCTA*)
{
    m_hWnd = hwnd;
    return 0;
}

void CWndBase::OnPaint(HDC, PAINTSTRUCT*)
{
}

LRESULT CWndBase::OnMove(int, int)
{
    return 1;
}

LRESULT CWndBase::OnSize(UINT, int, int)
{
    return 1;
}

LRESULT CWndBase::OnCommand(HWND, int, HWND, UINT)
{
    return 1;
}

void CWndBase::Close()
{
}

void CWndBase::OnDestroy()
{
}

BOOL CWndBase::MoveWindow(CRectEx* rect, BOOL repaint)
{
    if (!IsWindow() || rect == nullptr)
        return FALSE;
    return ::MoveWindow(m_hWnd, rect->left, rect->top, rect->Width(), rect->Height(), repaint);
}

BOOL CWndBase::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    if (!IsWindow())
        return FALSE;
    return ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWndBase::OnSetFont(HFONT, BOOL)
{
}

LRESULT CWndBase::OnSetFocus(HWND)
{
    return 1;
}

LRESULT CWndBase::OnSetCursor(HWND, UINT, UINT)
{
    if (!m_trackHover)
        return 0;
    m_trackMouse.cbSize = sizeof(m_trackMouse);
    m_trackMouse.dwFlags = TME_LEAVE;
    m_trackMouse.hwndTrack = m_hWnd;
    TrackMouseEvent(&m_trackMouse);
    m_hover = true;
    InvalidateRect(m_hWnd, nullptr, TRUE);
    return 1;
}

LRESULT CWndBase::OnMouseMove(UINT, POINT)
{
    return -1;
}

LRESULT CWndBase::OnLButtonUp(UINT, POINT)
{
    return -1;
}

LRESULT CWndBase::OnLButtonDown(UINT, POINT)
{
    return -1;
}

BOOL CWndBase::OnContextMenu(POINT)
{
    return TRUE;
}

LRESULT CWndBase::OnNotify(int id, NMHDR* header)
{
    if (header != nullptr && static_cast<int>(header->code) == static_cast<int>(RBN_HEIGHTCHANGE))
        ResizeBars();
    return DefWndProc(m_hWnd, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(header));
}

LRESULT CWndBase::WndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message)
    {
    case WM_CREATE:
        OnCreate(hwnd, reinterpret_cast<CREATESTRUCTA*>(lparam));
        break;
    case WM_DESTROY:
        // The object may be gone once OnDestroy returns.
        OnDestroy();
        return 0;
    case WM_MOVE:
        return OnMove(static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam)));
    case WM_SIZE:
        OnSize(static_cast<UINT>(wparam), LOWORD(lparam), HIWORD(lparam));
        break;
    case WM_ACTIVATE:
        return OnActivate(wparam, lparam);
    case WM_SETFOCUS:
        OnSetFocus(reinterpret_cast<HWND>(wparam));
        break;
    case WM_PAINT:
    {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(hwnd, &paint);
        OnPaint(dc, &paint);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_ACTIVATEAPP:
        return OnActivateApp(static_cast<BOOL>(wparam), static_cast<DWORD>(lparam));
    case WM_GETMINMAXINFO:
        return OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lparam));
    case WM_SETFONT:
        OnSetFont(reinterpret_cast<HFONT>(wparam), static_cast<BOOL>(LOWORD(lparam)));
        break;
    case WM_NOTIFY:
        return OnNotify(static_cast<int>(wparam), reinterpret_cast<NMHDR*>(lparam));
    case WM_CONTEXTMENU:
    {
        POINT point{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
        ::ScreenToClient(hwnd, &point);
        OnContextMenu(point);
        break;
    }
    case WM_COMMAND:
        OnCommand(hwnd, LOWORD(wparam), reinterpret_cast<HWND>(lparam), HIWORD(wparam));
        break;
    case WM_SYSCOMMAND:
        if (OnSysCommand(wparam, lparam) == 0)
            return 0;
        break;
    case WM_TIMER:
        OnTimer(static_cast<UINT_PTR>(wparam));
        break;
    case WM_MOUSEMOVE:
        return OnMouseMove(static_cast<UINT>(wparam), MousePoint(lparam));
    case WM_LBUTTONDOWN:
        return OnLButtonDown(static_cast<UINT>(wparam), MousePoint(lparam));
    case WM_LBUTTONUP:
        return OnLButtonUp(static_cast<UINT>(wparam), MousePoint(lparam));
    case WM_MDIACTIVATE:
        return OnMDIActivate(wparam, lparam);
    case WM_MOUSELEAVE:
        return OnMouseLeave();
    case ROWVANE_NOTIFY_MESSAGE:
        OnRowvaneNotify(hwnd, wparam, lparam);
        break;
    default:
        break;
    }
    return DefWndProc(hwnd, message, wparam, lparam);
}

LRESULT CWndBase::DefWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

BOOL CWndBase::IsWindow()
{
    return m_hWnd != nullptr && ::IsWindow(m_hWnd);
}

void CWndBase::OnTimer(UINT_PTR)
{
}

LRESULT CWndBase::OnGetMinMaxInfo(MINMAXINFO*)
{
    return -1;
}

LRESULT CWndBase::OnMDIActivate(WPARAM, LPARAM)
{
    return -1;
}

LRESULT CWndBase::OnActivate(WPARAM, LPARAM)
{
    return -1;
}

LRESULT CWndBase::OnMouseLeave()
{
    m_hover = false;
    return -1;
}

LRESULT CWndBase::OnSysCommand(WPARAM, LPARAM)
{
    return 1;
}

LRESULT CWndBase::OnActivateApp(BOOL, DWORD)
{
    return -1;
}

LRESULT CWndBase::OnRowvaneNotify(HWND, WPARAM, LPARAM)
{
    return 1;
}

void CWndBase::ResizeBars()
{
}

void CWndBase::Unsubscribe()
{
}

void CWndBase::Subscribe()
{
}

CPluginInterface* CWndBase::GetPluginInfo()
{
    return nullptr;
}

void CWndBase::SetDlgFindInstance(const std::shared_ptr<CDlgFind>&)
{
}

HWND CWndBase::GetFocusCtrl() const
{
    HWND focus = GetFocus();
    return focus != nullptr && ::GetParent(focus) == m_hWnd ? focus : nullptr;
}

HWND CWndBase::GetParent() const
{
    return ::GetParent(m_hWnd);
}

DWORD CWndBase::GetStyle() const
{
    return static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE));
}

BOOL CWndBase::IsVisible() const
{
    return (GetStyle() & WS_VISIBLE) != 0 ? TRUE : FALSE;
}

void CWndBase::SetVisible(BOOL visible)
{
    ShowWindow(m_hWnd, visible ? SW_SHOW : SW_HIDE);
}

UINT_PTR CWndBase::SetTimer(UINT_PTR id, UINT milliseconds)
{
    return ::SetTimer(m_hWnd, id, milliseconds, nullptr);
}

BOOL CWndBase::KillTimer(UINT_PTR id)
{
    return ::KillTimer(m_hWnd, id);
}

BOOL CWndBase::ScreenToClient(POINT* point) const
{
    return ::ScreenToClient(m_hWnd, point);
}

BOOL CWndBase::Move(int x, int y, BOOL repaint)
{
    RECT window{};
    if (!GetWindowRect(m_hWnd, &window))
        return FALSE;
    return ::MoveWindow(m_hWnd, x, y, window.right - window.left, window.bottom - window.top, repaint);
}

BOOL CWndBase::SetSize(int cx, int cy, BOOL redraw)
{
    UINT flags = SWP_NOMOVE | SWP_NOZORDER;
    if (!redraw)
        flags |= SWP_NOREDRAW;
    return SetWindowPos(m_hWnd, nullptr, 100, 100, cx, cy, flags);
}
