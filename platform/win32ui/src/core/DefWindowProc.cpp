// The default window procedure: what a window does with the messages its
// own procedure leaves alone.
#include <algorithm>
#include <cstring>

#include "core/Bridge.h"
#include "core/Model.h"

using namespace win32ui::core;
using win32ui::Change;

namespace
{

// Gives null for a top-level window, so a message handed up from parent to parent stops there. The
// lock ends with this function, which lets callers send to the returned handle without holding the
// mutex.
HWND ParentOfChild(HWND hwnd)
{
    Lock lock(M().mutex);
    Window* w = Find(hwnd);
    if (w == nullptr || !(w->style & WS_CHILD))
        return nullptr;
    Window* p = ParentLocked(w);
    return p != nullptr ? p->hwnd : nullptr;
}

// Tests run from the inside out: client area, sizing edges, caption, menu, scroll bars, then plain
// border. Later tests rely on the earlier ones having returned, so their order matters. Rectangles
// are half-open: a point at r.right is already outside.
LRESULT HitTest(HWND hwnd, POINT pt)
{
    Lock lock(M().mutex);
    Window* w = Find(hwnd);
    if (w == nullptr)
        return HTNOWHERE;
    RECT r = WindowRectOnScreenLocked(w);
    if (pt.x < r.left || pt.x >= r.right || pt.y < r.top || pt.y >= r.bottom)
        return HTNOWHERE;
    POINT o = ClientOriginOnScreenLocked(w);
    // Only the width and height of w->client are used here; its place on screen comes from the
    // origin worked out above.
    RECT c{o.x, o.y, o.x + (w->client.right - w->client.left), o.y + (w->client.bottom - w->client.top)};
    if (pt.x >= c.left && pt.x < c.right && pt.y >= c.top && pt.y < c.bottom)
        return HTCLIENT;
    const int b = BorderThickness(w->style, w->exStyle);
    if (w->style & WS_THICKFRAME)
    {
        const bool left = pt.x < r.left + b, right = pt.x >= r.right - b;
        const bool top = pt.y < r.top + b, bottom = pt.y >= r.bottom - b;
        // Corners come before sides, since a corner point satisfies both side tests. With b = 4
        // and a window at (100,100), the point (101,102) is top and left and gives HTTOPLEFT;
        // (101,300) gives HTLEFT if the window reaches well below it.
        if (top && left)
            return HTTOPLEFT;
        if (top && right)
            return HTTOPRIGHT;
        if (bottom && left)
            return HTBOTTOMLEFT;
        if (bottom && right)
            return HTBOTTOMRIGHT;
        if (left)
            return HTLEFT;
        if (right)
            return HTRIGHT;
        if (top)
            return HTTOP;
        if (bottom)
            return HTBOTTOM;
    }
    // WS_CAPTION is two bits, one of them WS_BORDER, so the whole mask is compared. A plain
    // non-zero test would give every bordered window a caption.
    if ((w->style & WS_CAPTION) == WS_CAPTION && pt.y >= r.top + b && pt.y < r.top + b + kCaptionHeight)
        return HTCAPTION;
    // A caption hit has already returned, so what is left between the top border and the client
    // area is the menu bar. Children are left out, as they are in WM_NCCALCSIZE.
    if (w->menu != nullptr && !(w->style & WS_CHILD) && pt.y >= r.top + b && pt.y < c.top)
        return HTMENU;
    if ((w->style & WS_VSCROLL) && pt.x >= c.right && pt.y >= c.top && pt.y < c.bottom)
        return HTVSCROLL;
    if ((w->style & WS_HSCROLL) && pt.y >= c.bottom && pt.x >= c.left && pt.x < c.right)
        return HTHSCROLL;
    // The square where the two scroll bars meet lies both right of and below the client area, so
    // it also ends here.
    return HTBORDER;
}

// Draws one window and then its children by sending messages, so a window procedure can replace
// any stage. A child that leaves WM_PRINT alone comes back here through DefWindowProcA, and that
// is how the walk goes deeper.
void PrintWindowTree(HWND hwnd, HDC dc, LPARAM flags)
{
    if ((flags & PRF_CHECKVISIBLE) && !IsWindowVisible(hwnd))
        return;
    if (flags & PRF_ERASEBKGND)
        SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    if (flags & PRF_CLIENT)
        SendMessageA(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), flags);
    if (!(flags & PRF_CHILDREN))
        return;
    // Handles and positions are copied under the lock and the messages sent after it is released.
    // A child's procedure may then change the child list without upsetting this loop.
    std::vector<std::pair<HWND, POINT>> children;
    {
        Lock lock(M().mutex);
        Window* w = Find(hwnd);
        if (w == nullptr)
            return;
        // Bottom of the z-order first, so the top one is drawn last.
        for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
            if (Window* c = Find(*it); c != nullptr && (c->style & WS_VISIBLE))
                children.emplace_back(*it, POINT{c->rect.left, c->rect.top});
    }
    for (auto& [child, at] : children)
    {
        // Each child draws at its own place in the parent's picture.
        POINT old{};
        // The old origin is put back after each child, since the next child's offset is counted
        // from this window and not from its sibling.
        const bool moved = gdi::OffsetOrigin(dc, at.x, at.y, &old);
        SendMessageA(child, WM_PRINT, reinterpret_cast<WPARAM>(dc), flags | PRF_NONCLIENT);
        if (moved)
            gdi::RestoreOrigin(dc, old);
    }
}

} // namespace

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_NCCREATE:
    {
        auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // A name made from an integer resource id is not a pointer, and copying it as a string
        // would read a wild address.
        if (cs != nullptr && cs->lpszName != nullptr && !IS_INTRESOURCE(cs->lpszName))
        {
            Lock lock(M().mutex);
            if (Window* w = Find(hwnd))
                w->text = cs->lpszName;
        }
        return TRUE;
    }
    case WM_NCCALCSIZE:
    {
        if (lParam == 0)
            return 0;
        // With wParam set, the first rectangle of NCCALCSIZE_PARAMS is the proposed window
        // rectangle; otherwise lParam points at a single RECT. Either way it is shrunk in place to
        // the client area.
        RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
        DWORD style, exStyle;
        bool menu;
        {
            Lock lock(M().mutex);
            Window* w = Find(hwnd);
            if (w == nullptr)
                return 0;
            style = w->style;
            exStyle = w->exStyle;
            menu = w->menu != nullptr && !(style & WS_CHILD);
        }
        RECT frame{};
        NonClientMetrics(style, exStyle, menu, frame);
        r->left += frame.left;
        r->top += frame.top;
        r->right -= frame.right;
        r->bottom -= frame.bottom;
        // Scroll bars take their 17 pixels after the frame. A rectangle from 0 to 200 with 4-pixel
        // sides becomes 4 to 196, and 4 to 179 with a vertical bar.
        if (style & WS_VSCROLL)
            r->right -= 17;
        if (style & WS_HSCROLL)
            r->bottom -= 17;
        // A window smaller than its frame gets an empty client area instead of a negative one:
        // left 4 and right -4 end as 4 and 4.
        r->right = std::max(r->right, r->left);
        r->bottom = std::max(r->bottom, r->top);
        return 0;
    }
    case WM_SETTEXT:
    {
        {
            Lock lock(M().mutex);
            Window* w = Find(hwnd);
            if (w == nullptr)
                return FALSE;
            const char* text = reinterpret_cast<const char*>(lParam);
            w->text = text != nullptr ? text : "";
        }
        // The inner block has released the lock by now, so whoever hears of the change can call
        // back into the window.
        Notify(hwnd, Change::Text);
        return TRUE;
    }
    case WM_GETTEXT:
    {
        char* buffer = reinterpret_cast<char*>(lParam);
        if (buffer == nullptr || wParam == 0)
            return 0;
        Lock lock(M().mutex);
        Window* w = Find(hwnd);
        if (w == nullptr)
        {
            buffer[0] = '\0';
            return 0;
        }
        // wParam counts the closing NUL. A 5-byte buffer and the text "Settings" give n = 4 and
        // "Sett". The zero test above keeps wParam - 1 from wrapping round.
        std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1);
        std::memcpy(buffer, w->text.data(), n);
        buffer[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
    {
        Lock lock(M().mutex);
        Window* w = Find(hwnd);
        return w != nullptr ? static_cast<LRESULT>(w->text.size()) : 0;
    }
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are reserved for the system's own use, so they are
        // masked off before comparing.
        switch (wParam & 0xFFF0)
        {
        case SC_CLOSE:
            // Closing goes through WM_CLOSE, so the window's own procedure can still refuse or ask
            // first.
            SendMessageA(hwnd, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_MAXIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            break;
        default:
            break;
        }
        return 0;
    // WM_MOVE and WM_SIZE are born here. A window procedure that handles this message without
    // passing it on gets neither from this path.
    case WM_WINDOWPOSCHANGED:
    {
        auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (wp == nullptr)
            return 0;
        RECT client{};
        DWORD style = 0;
        {
            Lock lock(M().mutex);
            Window* w = Find(hwnd);
            if (w == nullptr)
                return 0;
            client = w->client;
            style = w->style;
        }
        if (!(wp->flags & SWP_NOMOVE))
            SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
        // kClientResized asks for WM_SIZE even when SWP_NOSIZE says the outer size stayed the
        // same.
        if (!(wp->flags & SWP_NOSIZE) || (wp->flags & kClientResized))
        {
            // Minimized is tested first, so a window carrying both style bits reports
            // SIZE_MINIMIZED.
            WPARAM type = (style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                          : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                  : SIZE_RESTORED;
            SendMessageA(hwnd, WM_SIZE, type, MAKELPARAM(client.right - client.left, client.bottom - client.top));
        }
        return 0;
    }
    case WM_NCHITTEST:
        return HitTest(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_MOUSEACTIVATE:
        // The parent is asked first and a non-zero answer from it stands. A parent that leaves the
        // message alone asks its own parent in the same way.
        if (HWND parent = ParentOfChild(hwnd))
            if (LRESULT r = SendMessageA(parent, WM_MOUSEACTIVATE, wParam, lParam))
                return r;
        return MA_ACTIVATE;
    case WM_SETCURSOR:
        if (HWND parent = ParentOfChild(hwnd))
            if (SendMessageA(parent, WM_SETCURSOR, wParam, lParam))
                return TRUE;
        return FALSE;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(gdi::ControlColor(msg, reinterpret_cast<HDC>(wParam)));
    case WM_ERASEBKGND:
    {
        HBRUSH brush = nullptr;
        {
            Lock lock(M().mutex);
            Window* w = Find(hwnd);
            if (w == nullptr)
                return 0;
            // Only the class brush is read under the lock; the filling happens after it is
            // released.
            brush = w->cls->background;
        }
        // Zero tells the sender that the background has not been erased.
        if (brush == nullptr)
            return 0;
        RECT r;
        GetClientRect(hwnd, &r);
        gdi::Fill(reinterpret_cast<HDC>(wParam), r, brush);
        return 1;
    }
    case WM_PRINT:
        PrintWindowTree(hwnd, reinterpret_cast<HDC>(wParam), lParam);
        return 0;
    case WM_CONTEXTMENU:
    case WM_HELP:
        if (HWND parent = ParentOfChild(hwnd))
            SendMessageA(parent, msg, msg == WM_CONTEXTMENU ? reinterpret_cast<WPARAM>(hwnd) : wParam, lParam);
        return msg == WM_HELP ? TRUE : 0;
    case WM_MOUSEWHEEL:
        // A turn the window does not use goes up its parents until one
        // scrolls (or the top-level window lets it go), as at home.
        if (HWND parent = ParentOfChild(hwnd))
            return SendMessageA(parent, msg, wParam, lParam);
        return 0;
    case WM_RBUTTONUP:
    {
        // Button messages carry client coordinates, while WM_CONTEXTMENU expects screen
        // coordinates.
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &p);
        SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(p.x, p.y));
        return 0;
    }
    case WM_KEYUP:
        // A position of -1 marks a menu asked for from the keyboard, where no mouse point applies.
        if (wParam == VK_APPS)
            SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), -1);
        return 0;
    case WM_SYSKEYDOWN:
        // F10 arrives as a system key even without Alt. For F4, bit 29 of lParam says Alt was
        // down, and the close goes to the top-level window even if a child has the focus.
        if (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000))
            SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), -1);
        else if (wParam == VK_F4 && (lParam & (1 << 29)))
            if (HWND top = GetAncestor(hwnd, GA_ROOT))
                SendMessageA(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_NOTIFYFORMAT:
        return lParam == NF_QUERY ? NFR_ANSI : 0;
    case WM_SETREDRAW:
    {
        bool on = wParam != 0;
        {
            Lock lock(M().mutex);
            Window* w = Find(hwnd);
            if (w == nullptr)
                return 0;
            w->noRedraw = !on;
        }
        // Only turning drawing back on asks for a redraw; turning it off just sets the flag.
        if (on)
            Notify(hwnd, Change::Redraw);
        return 0;
    }
    case WM_GETFONT:
        return 0;
    case WM_SETFONT:
        return 0;
    case WM_PAINT:
        // Without this the update region would stay and WM_PAINT would keep coming back.
        ValidateRect(hwnd, nullptr);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(hwnd))
            SetFocus(hwnd);
        return 0;
    case WM_NCACTIVATE:
        return TRUE;
    case WM_CANCELMODE:
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    case WM_QUERYUISTATE:
        return 0;
    default:
        return 0;
    }
}
