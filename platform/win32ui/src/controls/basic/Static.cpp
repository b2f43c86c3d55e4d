// The static control: text, icons and bitmaps, frames and etched lines
// (kept as style for the presenter), owner-drawn statics, and the notices
// of SS_NOTIFY.
#include "controls/basic/ControlSupport.h"
#include "win32ui/winsys.h"

namespace win32ui::controls
{
namespace
{

struct StaticState
{
    HICON icon = nullptr;
    HBITMAP bitmap = nullptr;
    HANDLE metafile = nullptr;
    FontSlot font;
};

UINT TypeOf(HWND hwnd)
{
    return StyleOf(hwnd) & SS_TYPEMASK;
}

bool HasImage(UINT type)
{
    return type == SS_ICON || type == SS_BITMAP || type == SS_ENHMETAFILE;
}

// An image static made from a template names its image in its text: a
// resource of the module it was made with.
void LoadNamedImage(HWND hwnd, StaticState& s, const CREATESTRUCTA* cs)
{
    if (!cs || !cs->lpszName)
        return;
    if (!IS_INTRESOURCE(cs->lpszName) && cs->lpszName[0] == '\0')
        return;
    UINT type = static_cast<UINT>(cs->style) & SS_TYPEMASK;
    if (type == SS_ICON)
        s.icon = LoadIconA(cs->hInstance, cs->lpszName);
    else if (type == SS_BITMAP)
        s.bitmap = LoadBitmapA(cs->hInstance, cs->lpszName);
    if (s.icon || s.bitmap)
        NotifyChange(hwnd, Change::State);
}

// As at home, a static shows only the kind of image its style names: an
// image of another kind is refused.
LRESULT SetImage(HWND hwnd, StaticState& s, WPARAM type, LPARAM image)
{
    LRESULT old = 0;
    UINT style = TypeOf(hwnd);
    switch (type)
    {
    case IMAGE_ICON:
    case IMAGE_CURSOR:
        if (style != SS_ICON)
            return 0;
        old = reinterpret_cast<LRESULT>(s.icon);
        s.icon = reinterpret_cast<HICON>(image);
        break;
    case IMAGE_BITMAP:
        if (style != SS_BITMAP)
            return 0;
        old = reinterpret_cast<LRESULT>(s.bitmap);
        s.bitmap = reinterpret_cast<HBITMAP>(image);
        break;
    case IMAGE_ENHMETAFILE:
        if (style != SS_ENHMETAFILE)
            return 0;
        old = reinterpret_cast<LRESULT>(s.metafile);
        s.metafile = reinterpret_cast<HANDLE>(image);
        break;
    default:
        return 0;
    }
    NotifyChange(hwnd, Change::State);
    InvalidateRect(hwnd, nullptr, TRUE);
    return old;
}

LRESULT GetImage(const StaticState& s, WPARAM type)
{
    switch (type)
    {
    case IMAGE_ICON:
    case IMAGE_CURSOR:
        return reinterpret_cast<LRESULT>(s.icon);
    case IMAGE_BITMAP:
        return reinterpret_cast<LRESULT>(s.bitmap);
    case IMAGE_ENHMETAFILE:
        return reinterpret_cast<LRESULT>(s.metafile);
    default:
        return 0;
    }
}

void Paint(HWND hwnd, UINT msg, WPARAM wParam)
{
    PaintScope paint(hwnd, msg, wParam);
    if (TypeOf(hwnd) == SS_OWNERDRAW)
    {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_STATIC;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED;
        dis.hwndItem = hwnd;
        dis.hDC = paint.Dc();
        GetClientRect(hwnd, &dis.rcItem);
        SendDrawItem(GetParent(hwnd), dis);
        return;
    }
    RequestColors(hwnd, WM_CTLCOLORSTATIC, paint.Dc());
}

} // namespace

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE)
    {
        StaticState* s = CreateState<StaticState>(hwnd);
        const CREATESTRUCTA* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (cs && HasImage(static_cast<UINT>(cs->style) & SS_TYPEMASK))
        {
            // The text of an image static names its image; the window keeps
            // no text.
            CREATESTRUCTA copy = *cs;
            copy.lpszName = nullptr;
            LoadNamedImage(hwnd, *s, cs);
            return DefWindowProcA(hwnd, msg, wParam, reinterpret_cast<LPARAM>(&copy));
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    StaticState* s = StateOf<StaticState>(hwnd);
    if (!s)
        return DefWindowProcA(hwnd, msg, wParam, lParam);

    switch (msg)
    {
    case WM_NCDESTROY:
        DestroyState<StaticState>(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_NCHITTEST:
        // Clicks go through a static to its parent unless it reports them.
        if (!(StyleOf(hwnd) & SS_NOTIFY))
            return HTTRANSPARENT;
        break;
    case WM_SETTEXT:
        // An image static keeps no text (its text would name an image).
        if (HasImage(TypeOf(hwnd)))
            return TRUE;
        break;
    case WM_SETFONT:
        s->font.Set(reinterpret_cast<HFONT>(wParam));
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font.font);
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
        if ((StyleOf(hwnd) & SS_NOTIFY) && IsWindowEnabled(hwnd))
            NotifyParent(hwnd, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if ((StyleOf(hwnd) & SS_NOTIFY) && IsWindowEnabled(hwnd))
            NotifyParent(hwnd, STN_DBLCLK);
        return 0;
    case WM_ENABLE:
        if (StyleOf(hwnd) & SS_NOTIFY)
            NotifyParent(hwnd, wParam ? STN_ENABLE : STN_DISABLE);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_PAINT:
    case WM_PRINTCLIENT:
        Paint(hwnd, msg, wParam);
        return 0;
    case STM_SETICON:
        return SetImage(hwnd, *s, IMAGE_ICON, static_cast<LPARAM>(wParam));
    case STM_GETICON:
        return GetImage(*s, IMAGE_ICON);
    case STM_SETIMAGE:
        return SetImage(hwnd, *s, wParam, lParam);
    case STM_GETIMAGE:
        return GetImage(*s, wParam);
    default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace win32ui::controls
