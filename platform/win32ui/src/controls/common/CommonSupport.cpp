#include "controls/common/CommonSupport.h"

#include <algorithm>
#include <cstring>

#include "internal/Cp1251.h"

namespace win32ui::comctl
{

LRESULT SendNotify(HWND from, HWND to, UINT code, NMHDR* hdr)
{
    if (to == nullptr)
        to = GetParent(from);
    hdr->hwndFrom = from;
    hdr->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(from));
    hdr->code = code;
    if (to == nullptr)
        return 0;
    return SendMessageA(to, WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr));
}

LRESULT SendSimpleNotify(HWND from, UINT code)
{
    NMHDR hdr{};
    return SendNotify(from, code, &hdr);
}

void SendCommand(HWND from, HWND to, int id, int code)
{
    if (to == nullptr)
        return;
    SendMessageA(to, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(from));
}

void FontSlot::Set(HFONT f)
{
    font = f;
    LOGFONTA lf{};
    if (f != nullptr && GetObjectA(f, sizeof(lf), &lf) == static_cast<int>(sizeof(lf)))
        metrics = MetricsForHeight(lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight);
    else
        metrics = MetricsForHeight(0);
}

int CopyOut(const std::string& text, char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    const int n = std::min<int>(static_cast<int>(text.size()), size - 1);
    std::memcpy(buffer, text.data(), static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
}

void StoreWindowText(HWND hwnd, const std::string& text)
{
    DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int CompareNoCase(const std::string& a, const std::string& b)
{
    return internal::Compare1251(a.data(), a.size(), b.data(), b.size(), true, false);
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    if (prefix.size() > text.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (internal::Upper1251(static_cast<unsigned char>(text[i])) !=
            internal::Upper1251(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

} // namespace win32ui::comctl
