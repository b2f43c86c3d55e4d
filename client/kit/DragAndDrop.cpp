#include "kit/DragAndDrop.h"

#include "kit/RowvaneControl.h"

#include "win32ui/Resources.h"

namespace
{
// The label's text is drawn from at most this many characters.
constexpr int kLabelTextMax = 260;

POINT MessagePoint()
{
    const DWORD pos = GetMessagePos();
    return POINT{static_cast<SHORT>(LOWORD(pos)), static_cast<SHORT>(HIWORD(pos))};
}

void RegisterLabelClass(WNDPROC proc)
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = proc;
    wc.hInstance = win32ui::ProgramModule();
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = DragAndDropControl::LABEL_CLASS;
    // A second control finds the class registered by the first: that is fine.
    RegisterClassExA(&wc);
}
} // namespace

DragAndDropControl::DragAndDropControl(HINSTANCE instance, LPCSTR allowedCursor, LPCSTR forbiddenCursor)
    : m_cursorAllowed(LoadCursorA(instance, allowedCursor)), m_cursorForbidden(LoadCursorA(instance, forbiddenCursor))
{
    RegisterLabelClass(&DragAndDropControl::LabelProc);
}

DragAndDropControl::~DragAndDropControl()
{
    // The label names this control in its property: it must not outlive it.
    if (m_dragging)
    {
        CloseLabel();
        if (m_previousCapture)
            SetCapture(m_previousCapture);
        else
            ReleaseCapture();
        SetCursor(m_previousCursor);
    }
}

bool DragAndDropControl::BeginDrag(HWND window, const std::string& text, int value)
{
    if (m_dragging)
        return false;
    m_dragging = true;
    m_dragAllowed = CanDrag(MessagePoint());
    m_dragValue = value;
    m_dragWindow = window;

    m_font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    if (!m_font)
    {
        HWND parent = GetParent(window);
        if (parent)
            m_font = reinterpret_cast<HFONT>(SendMessageA(parent, WM_GETFONT, 0, 0));
    }
    if (!m_font)
        m_font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));

    m_previousCapture = SetCapture(window);
    m_previousCursor = SetCursor(m_dragAllowed ? m_cursorAllowed : m_cursorForbidden);

    POINT cursor{};
    GetCursorPos(&cursor);
    int width = 0;
    int height = 0;
    korrin::wnd::GetTextExtent(window, m_font, text, width, height);
    m_label = CreateWindowExA(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, LABEL_CLASS, text.c_str(),
                              WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER, cursor.x + 16,
                              cursor.y + 16, width + 4, height + 4, window, nullptr, win32ui::ProgramModule(), this);
    if (m_label)
        SetLayeredWindowAttributes(m_label, 0, LABEL_ALPHA, LWA_ALPHA);
    return true;
}

bool DragAndDropControl::OnDragMove()
{
    if (!m_dragging || !m_label)
        return false;
    POINT cursor{};
    GetCursorPos(&cursor);
    SetWindowPos(m_label, nullptr, cursor.x + korrin::wnd::ScaleByDpi(m_dragWindow, 20),
                 cursor.y + korrin::wnd::ScaleByDpi(m_dragWindow, 16), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_SHOWWINDOW);
    SetCursor(m_dragAllowed && CanDropAt(cursor) ? m_cursorAllowed : m_cursorForbidden);
    return true;
}

bool DragAndDropControl::EndDrag()
{
    if (!m_dragging)
        return false;
    const bool allowed = m_dragAllowed;
    const int value = m_dragValue;
    const POINT at = MessagePoint();
    // The drag is over before the drop runs: a drop handler that waits for
    // the server pumps messages, and a button release or move seen then must
    // not drop a second time.
    CloseLabel();
    HWND previous = m_previousCapture;
    m_previousCapture = nullptr;
    if (previous)
        SetCapture(previous);
    else
        ReleaseCapture();
    SetCursor(m_previousCursor);
    m_previousCursor = nullptr;
    m_font = nullptr;
    m_dragValue = -1;
    m_dragAllowed = false;
    m_dragging = false;
    m_dragWindow = nullptr;
    if (allowed)
        Drop(at, value);
    return true;
}

void DragAndDropControl::CloseLabel()
{
    HWND label = m_label;
    m_label = nullptr;
    if (label && IsWindow(label))
        DestroyWindow(label);
}

LRESULT CALLBACK DragAndDropControl::LabelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
    {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (!create || !create->lpCreateParams)
            return -1;
        SetPropA(window, LABEL_PROP, static_cast<HANDLE>(create->lpCreateParams));
        // The text also stands in a static child: a presenter that shows
        // controls rather than painting shows the label's text through it.
        const auto* self = static_cast<const DragAndDropControl*>(create->lpCreateParams);
        RECT client{};
        GetClientRect(window, &client);
        HWND text = CreateWindowExA(0, WC_STATICA, create->lpszName ? create->lpszName : "",
                                    WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE, 1, 0,
                                    client.right - 1, client.bottom, window, nullptr, create->hInstance, nullptr);
        if (text && self->m_font)
            SendMessageA(text, WM_SETFONT, reinterpret_cast<WPARAM>(self->m_font), FALSE);
        return 0;
    }
    case WM_CTLCOLORSTATIC:
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    case WM_DESTROY:
        RemovePropA(window, LABEL_PROP);
        break;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
    {
        auto* self = static_cast<DragAndDropControl*>(GetPropA(window, LABEL_PROP));
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(window, &ps);
        if (dc)
        {
            RECT fill{ps.rcPaint.left + 1, ps.rcPaint.top + 1, ps.rcPaint.right - 1, ps.rcPaint.bottom - 1};
            FillRect(dc, &fill, GetSysColorBrush(COLOR_WINDOW));
            char text[kLabelTextMax + 1] = {};
            GetWindowTextA(window, text, sizeof text);
            RECT client{};
            GetClientRect(window, &client);
            client.left += 1;
            SetBkMode(dc, TRANSPARENT);
            HGDIOBJ old = self && self->m_font ? SelectObject(dc, self->m_font) : nullptr;
            DrawTextA(dc, text, -1, &client, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            if (old)
                SelectObject(dc, old);
        }
        EndPaint(window, &ps);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
