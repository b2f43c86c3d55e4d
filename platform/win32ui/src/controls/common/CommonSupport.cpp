/*
 * Carries the common controls' shared plumbing: notices sent to a parent or another window,
 * metrics that follow a control's font, order arrays checked on the way in, and text moved through
 * caller buffers. The notice helpers send synchronously, so a receiver has finished, and may have
 * destroyed the sender, by the time they return.
 */
#include "controls/common/CommonSupport.h"

#include <algorithm>
#include <cstring>
#include <utility>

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
    // The record stays the caller's; SendMessageA returns only after the receiver is done, so one
    // on the caller's stack will do.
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
    // The sign of lfHeight is dropped: -13 and 13 get the same metrics.
    if (f != nullptr && GetObjectA(f, sizeof(lf), &lf) == static_cast<int>(sizeof(lf)))
        metrics = MetricsForHeight(lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight);
    else
        metrics = MetricsForHeight(0);
}

bool ReadOrderArray(WPARAM n, LPARAM in, std::size_t count, std::vector<int>& order)
{
    const auto* entries = reinterpret_cast<const int*>(in);
    if (entries == nullptr || n != count)
        return false;
    // Sorting a copy proves the permutation: {2, 0, 1} sorts to 0, 1, 2 and is taken; {0, 0, 2}
    // fails at index 1 and order stays as it was.
    std::vector<int> taken(entries, entries + n);
    std::vector<int> sorted = taken;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i] != static_cast<int>(i))
            return false;
    order = std::move(taken);
    return true;
}

bool WriteOrderArray(const std::vector<int>& order, WPARAM n, LPARAM out)
{
    auto* entries = reinterpret_cast<int*>(out);
    if (entries == nullptr || n != order.size())
        return false;
    std::copy(order.begin(), order.end(), entries);
    return true;
}

std::string AnsweredText(const char* answer, const std::vector<char>& buffer)
{
    if (answer == nullptr || answer == LPSTR_TEXTCALLBACKA)
        return {};
    // Only the offered buffer has a known size; another pointer must lead to terminated text.
    if (answer == buffer.data())
        return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
    return std::string(answer);
}

int CopyOut(const std::string& text, char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    // With size 4, "abcdef" leaves "abc" and answers 3.
    const int n = std::min<int>(static_cast<int>(text.size()), size - 1);
    std::memcpy(buffer, text.data(), static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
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
