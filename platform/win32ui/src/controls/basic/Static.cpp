// The static control: text, icons and bitmaps, frames and etched lines
// (kept as style for the presenter), owner-drawn statics, and the notices
// of SS_NOTIFY.
#include "controls/basic/ControlSupport.h"
#include "win32ui/winsys.h"

namespace win32ui::controls
{
namespace
{

// A static shows one image, of the kind its style names.
struct StaticState
{
    HANDLE image = nullptr;
    UINT imageStyle = 0; // the style the image was set for: SS_ICON, SS_BITMAP or SS_ENHMETAFILE
    FontSlot font;
};

UINT TypeOf(HWND hwnd)
{
    return StyleOf(hwnd) & SS_TYPEMASK;
}

// The style that shows an image kind (IMAGE_*); 0 for a kind no static
// shows.
UINT StyleShowing(WPARAM imageType)
{
    switch (imageType)
    {
    case IMAGE_ICON:
    case IMAGE_CURSOR:
        return SS_ICON;
    case IMAGE_BITMAP:
        return SS_BITMAP;
    case IMAGE_ENHMETAFILE:
        return SS_ENHMETAFILE;
    default:
        return 0;
    }
}

bool HasImage(UINT type)
{
    return type == SS_ICON || type == SS_BITMAP || type == SS_ENHMETAFILE;
}

// The resource an image static's text names. A template's ordinal reaches
// the control as "#id" (as CreateWindow's callers write it too); the image
// calls get MAKEINTRESOURCE(id), since with no module (the system's own
// icons) only a number finds anything.
LPCSTR ImageName(LPCSTR text)
{
    if (IS_INTRESOURCE(text) || text[0] != '#' || text[1] == '\0')
        return text;
    unsigned long id = 0;
    const char* p = text + 1;
    for (; *p >= '0' && *p <= '9' && id <= 0xFFFF; ++p)
        id = id * 10 + static_cast<unsigned long>(*p - '0');
    if (*p != '\0' || id > 0xFFFF)
        return text;
    return MAKEINTRESOURCEA(static_cast<WORD>(id));
}

// An image static made from a template names its image in its text: a
// resource of the module it was made with, or with no module one of the
// system's icons (a message box shows IDI_HAND .. IDI_ASTERISK so). A
// bitmap it loads is shared, as its icons are: a dialog opened again and
// again takes no new bitmap each time.
void LoadNamedImage(HWND hwnd, StaticState& s, const CREATESTRUCTA* cs)
{
    if (!cs || !cs->lpszName)
        return;
    if (!IS_INTRESOURCE(cs->lpszName) && cs->lpszName[0] == '\0')
        return;
    LPCSTR name = ImageName(cs->lpszName);
    UINT type = static_cast<UINT>(cs->style) & SS_TYPEMASK;
    if (type == SS_ICON)
        s.image = LoadIconA(cs->hInstance, name);
    else if (type == SS_BITMAP)
        s.image = LoadImageA(cs->hInstance, name, IMAGE_BITMAP, 0, 0, LR_SHARED);
    if (!s.image)
        return;
    s.imageStyle = type;
    NotifyChange(hwnd, Change::State);
}

// As at home, a static shows only the kind of image its style names: an
// image of another kind is refused.
LRESULT SetImage(HWND hwnd, StaticState& s, WPARAM imageType, LPARAM image)
{
    UINT style = StyleShowing(imageType);
    if (style == 0 || style != TypeOf(hwnd))
        return 0;
    LRESULT old = s.imageStyle == style ? reinterpret_cast<LRESULT>(s.image) : 0;
    s.image = reinterpret_cast<HANDLE>(image);
    s.imageStyle = style;
    NotifyChange(hwnd, Change::State);
    InvalidateRect(hwnd, nullptr, TRUE);
    return old;
}

LRESULT GetImage(const StaticState& s, WPARAM imageType)
{
    UINT style = StyleShowing(imageType);
    return style != 0 && style == s.imageStyle ? reinterpret_cast<LRESULT>(s.image) : 0;
}

void Paint(HWND hwnd, UINT msg, WPARAM wParam)
{
    PaintScope paint(hwnd, msg, wParam);
    if (TypeOf(hwnd) == SS_OWNERDRAW)
    {
        DRAWITEMSTRUCT dis = DrawEntireRecord(hwnd, ODT_STATIC, paint.Dc());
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
