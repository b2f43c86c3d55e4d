// What the common controls share: their state object in the window's extra
// bytes, WM_NOTIFY to the window that gets their notices, their font and its
// fixed metrics, and text copied out into a caller's buffer.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <commctrl.h>

#include "controls/basic/ControlSupport.h"
#include "win32ui/Metrics.h"
#include "win32ui/Presenter.h"
#include "win32ui/winbase_ui.h"
#include "win32ui/wingdi.h"

namespace win32ui::comctl
{

// The window procedures (registered by CommonRegister.cpp from
// CommonClasses.def).
LRESULT CALLBACK ProgressProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK UpDownProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK TooltipProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK DateTimeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK TabProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK TreeViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ListViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK HeaderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ToolbarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK RebarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StatusBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The state object in the extra bytes, the style, the window text in the
// registry, the client size, the key state and the system's collation are
// those of the basic controls: one copy, so the two families cannot drift.
// Their state is null before WM_NCCREATE and after WM_NCDESTROY: code that
// sent a notice fetches it again, since the receiver may have destroyed the
// control meanwhile.
using controls::ClientSize;
using controls::CreateState;
using controls::DestroyState;
using controls::KeyDown;
using controls::StateOf;
using controls::StoreWindowText;
using controls::StyleOf;

// The usual frame of a control procedure: the state made on WM_NCCREATE
// and freed after handle() has seen WM_NCDESTROY; handle() answers every
// message from WM_NCCREATE's successor on (it passes what it does not take
// to DefWindowProcA itself). A message with no state (a window half made or
// half gone) goes to DefWindowProcA.
template <class T, class Handler>
LRESULT RunProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, Handler handle)
{
    if (msg == WM_NCCREATE)
    {
        CreateState<T>(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    T* state = StateOf<T>(hwnd);
    if (state == nullptr)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY)
    {
        // The handler cleans up and passes the message on; the state goes
        // after it.
        const LRESULT r = handle(*state);
        DestroyState<T>(hwnd);
        return r;
    }
    return handle(*state);
}

// WM_NOTIFY with the record headed by hdr, from `from` to `to` (its parent
// when null); fills the header. Answers what the receiver answered (a
// dialog's DWLP_MSGRESULT comes back through its default procedure).
LRESULT SendNotify(HWND from, HWND to, UINT code, NMHDR* hdr);
inline LRESULT SendNotify(HWND from, UINT code, NMHDR* hdr)
{
    return SendNotify(from, nullptr, code, hdr);
}
// A bare NMHDR notice.
LRESULT SendSimpleNotify(HWND from, UINT code);

// WM_COMMAND(MAKEWPARAM(id, code), from) to `to`.
void SendCommand(HWND from, HWND to, int id, int code);

// The font a control keeps (WM_SETFONT / WM_GETFONT) and its metrics.
struct FontSlot
{
    HFONT font = nullptr;
    FontMetrics metrics = MetricsForHeight(0);
    void Set(HFONT f);
};

inline int TextWidthOf(const FontSlot& font, const std::string& text)
{
    return TextWidth(font.metrics, text.size());
}

// Copies text into buffer of `size` bytes: at most size - 1 bytes and the
// terminator; nothing for a null buffer or size <= 0. Answers the bytes
// copied.
int CopyOut(const std::string& text, char* buffer, int size);

// Text from a message argument (null reads as "").
inline std::string TextArg(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

inline bool InRect(const RECT& rc, POINT pt)
{
    return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

inline POINT PointArg(LPARAM lParam)
{
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

// Case-insensitive order of code page 1251 text (the system's collation).
inline int CompareNoCase(const std::string& a, const std::string& b)
{
    return controls::CompareNoCase1251(a, b);
}
// Whether text starts with prefix, case ignored.
bool StartsWithNoCase(const std::string& text, const std::string& prefix);

// A stable merge sort of `order` by less(a, b). It stays inside the vector
// and ends whatever the comparison answers, so a caller's compare callback
// that contradicts itself gives some order, never a fault.
template <class T, class Less>
void MergeSort(std::vector<T>& order, Less less)
{
    std::vector<T> buffer(order.size());
    for (std::size_t width = 1; width < order.size(); width *= 2)
    {
        for (std::size_t lo = 0; lo < order.size(); lo += 2 * width)
        {
            const std::size_t mid = std::min(lo + width, order.size());
            const std::size_t hi = std::min(lo + 2 * width, order.size());
            std::size_t a = lo;
            std::size_t b = mid;
            std::size_t out = lo;
            while (a < mid && b < hi)
                buffer[out++] = less(order[b], order[a]) ? order[b++] : order[a++];
            while (a < mid)
                buffer[out++] = order[a++];
            while (b < hi)
                buffer[out++] = order[b++];
        }
        order.swap(buffer);
    }
}

// The extended-style messages: the bits of mask (every bit when mask is 0)
// take their values from value. Answers the style before.
inline DWORD SetMaskedStyle(DWORD& style, WPARAM mask, LPARAM value)
{
    const DWORD old = style;
    const DWORD bits = mask != 0 ? static_cast<DWORD>(mask) : 0xFFFFFFFFu;
    style = (old & ~bits) | (static_cast<DWORD>(value) & bits);
    return old;
}

// The order arrays of columns and header items: `n` entries at `in`, taken
// into order only when they are count entries holding each of 0..count-1
// once. WriteOrderArray copies order to the caller's n entries at `out`,
// only when n is its size. Both answer whether they did.
bool ReadOrderArray(WPARAM n, LPARAM in, std::size_t count, std::vector<int>& order);
bool WriteOrderArray(const std::vector<int>& order, WPARAM n, LPARAM out);

// The text a parent answered to a display-info request that offered buffer:
// read inside the buffer when it wrote there (a missing terminator stops at
// its end), else the string it pointed to instead; "" for none.
std::string AnsweredText(const char* answer, const std::vector<char>& buffer);

// Image lists (ImageList.cpp): the count of a live list, 0 otherwise; the
// size of its images, {0, 0} otherwise.
int ImageCount(HIMAGELIST himl);
SIZE ImageSize(HIMAGELIST himl);

} // namespace win32ui::comctl
