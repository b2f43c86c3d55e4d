/*
 * Carries out the support calls the standard controls share. A control's notices and its colour
 * and draw requests go out as synchronous messages to another window, so the receiver's handler
 * has finished when they return. FontSlot::Set turns a font into the numbers a layout uses, and
 * the rest are small helpers for sorted order, list keys and text buffers. None of them keeps
 * state beyond the object or window it is given.
 */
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

DRAWITEMSTRUCT DrawEntireRecord(HWND hwnd, UINT ctlType, HDC dc)
{
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ctlType;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED;
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    GetClientRect(hwnd, &dis.rcItem);
    return dis;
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
    // The default metrics go in first, so a null font or a failed measurement still leaves usable
    // sizes.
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
    // The old font goes back before the DC is deleted, so f is no longer selected anywhere and its
    // owner can delete it.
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
    return internal::Compare1251(a.data(), a.size(), b.data(), b.size(), true, false);
}

bool StartsWithNoCase1251(const std::string& text, const std::string& prefix)
{
    if (prefix.size() > text.size())
        return false;
    // Just the first prefix.size() bytes of text take part: "Report" with prefix "rep" compares
    // "Rep" to "rep".
    return internal::Compare1251(text.data(), prefix.size(), prefix.data(), prefix.size(), true, false) == 0;
}

bool ListKeyTarget(WPARAM vk, int from, int page, int count, int& to)
{
    switch (vk)
    {
    case VK_UP:
        to = from < 0 ? 0 : from - 1;
        break;
    case VK_DOWN:
        to = from + 1;
        break;
    case VK_PRIOR:
        to = from - page;
        break;
    case VK_NEXT:
        to = from + page;
        break;
    case VK_HOME:
        to = 0;
        break;
    case VK_END:
        to = count - 1;
        break;
    default:
        return false;
    }
    // With no items the upper bound would be -1, below the lower one, which std::clamp does not
    // allow; hence count > 0. Page Up from 2 with a page of 10 gives -8, clamped to 0.
    to = std::clamp(to, 0, count - 1);
    return true;
}

LRESULT CopyTextOut(const std::string& text, WPARAM size, LPARAM buffer)
{
    char* out = reinterpret_cast<char*>(buffer);
    if (!out || size == 0)
        return 0;
    // A size of 0 has already returned, so size - 1 cannot wrap. "hello" into 4 bytes copies "hel"
    // and answers 3.
    std::size_t n = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<LRESULT>(n);
}

void StoreWindowText(HWND hwnd, const std::string& text)
{
    // Calls the default procedure directly. SetWindowTextA would send WM_SETTEXT to the control's
    // own procedure, which stores its text through here.
    DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

} // namespace win32ui::controls
