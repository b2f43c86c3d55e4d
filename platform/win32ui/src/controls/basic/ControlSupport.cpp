#include "controls/basic/ControlSupport.h"

#include <algorithm>
#include <cstring>

#include "internal/Cp1251.h"
#include "win32ui/wingdi.h"

namespace win32ui::controls
{

void NotifyWindow(HWND to, HWND from, int code)
{
    if (!to)
        return;
    int id = GetDlgCtrlID(from);
    SendMessageA(to, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(from));
}

void NotifyParent(HWND hwnd, int code)
{
    NotifyWindow(GetParent(hwnd), hwnd, code);
}

HBRUSH RequestColors(HWND hwnd, UINT ctlColorMessage, HDC dc)
{
    HWND parent = GetParent(hwnd);
    if (!parent)
        return nullptr;
    return reinterpret_cast<HBRUSH>(
        SendMessageA(parent, ctlColorMessage, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
}

PaintScope::PaintScope(HWND hwnd, UINT msg, WPARAM wParam) : hwnd_(hwnd), painting_(msg == WM_PAINT)
{
    if (painting_)
        dc_ = BeginPaint(hwnd_, &ps_);
    else
        dc_ = reinterpret_cast<HDC>(wParam);
}

PaintScope::~PaintScope()
{
    if (painting_)
        EndPaint(hwnd_, &ps_);
}

LRESULT SendDrawItem(HWND owner, DRAWITEMSTRUCT& dis)
{
    if (!owner)
        return FALSE;
    return SendMessageA(owner, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

// The GDI's own measure of the font (its metrics follow from the LOGFONT
// height the font was made with), so a control lays its text out exactly as
// GetTextExtentPoint32 measures it.
void FontSlot::Set(HFONT f)
{
    font = f;
    metrics = MetricsForHeight(0);
    if (!f)
        return;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return;
    HGDIOBJ old = SelectObject(dc, f);
    TEXTMETRICA tm{};
    if (old && GetTextMetricsA(dc, &tm) && tm.tmHeight > 0 && tm.tmAveCharWidth > 0)
    {
        metrics.height = tm.tmHeight;
        metrics.ascent = tm.tmAscent;
        metrics.descent = tm.tmDescent;
        metrics.internalLeading = tm.tmInternalLeading;
        metrics.aveCharWidth = tm.tmAveCharWidth;
        metrics.maxCharWidth = tm.tmMaxCharWidth;
    }
    if (old)
        SelectObject(dc, old);
    DeleteDC(dc);
}

SIZE ClientSize(HWND hwnd)
{
    RECT rc{};
    GetClientRect(hwnd, &rc);
    return SIZE{std::max<LONG>(0, rc.right - rc.left), std::max<LONG>(0, rc.bottom - rc.top)};
}

int CompareNoCase1251(const std::string& a, const std::string& b)
{
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        unsigned char ca = internal::Lower1251(static_cast<unsigned char>(a[i]));
        unsigned char cb = internal::Lower1251(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool StartsWithNoCase1251(const std::string& text, const std::string& prefix)
{
    if (prefix.size() > text.size())
        return false;
    return CompareNoCase1251(text.substr(0, prefix.size()), prefix) == 0;
}

LRESULT CopyTextOut(const std::string& text, WPARAM size, LPARAM buffer)
{
    char* out = reinterpret_cast<char*>(buffer);
    if (!out || size == 0)
        return 0;
    std::size_t n = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<LRESULT>(n);
}

void StoreWindowText(HWND hwnd, const std::string& text)
{
    DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

} // namespace win32ui::controls
