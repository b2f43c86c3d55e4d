// What the common controls share: their state object in the window's extra
// bytes, WM_NOTIFY to the window that gets their notices, their font and its
// fixed metrics, and text copied out into a caller's buffer.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <commctrl.h>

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

// The state object lives at offset 0 of the extra bytes. It is null before
// WM_NCCREATE and after WM_NCDESTROY: code that sent a notice fetches it
// again, since the receiver may have destroyed the control meanwhile.
template <class T>
T* StateOf(HWND hwnd)
{
    return reinterpret_cast<T*>(GetWindowLongPtrA(hwnd, 0));
}

template <class T>
T* CreateState(HWND hwnd)
{
    T* state = new T();
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(state));
    return state;
}

template <class T>
void DestroyState(HWND hwnd)
{
    T* state = StateOf<T>(hwnd);
    SetWindowLongPtrA(hwnd, 0, 0);
    delete state;
}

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

inline DWORD StyleOf(HWND hwnd)
{
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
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

// The window text in the registry (where GetWindowTextA and the presenter
// read it), set without passing through the control's own procedure.
void StoreWindowText(HWND hwnd, const std::string& text);

inline bool KeyDown(int vk)
{
    return (GetKeyState(vk) & 0x8000) != 0;
}

inline SIZE ClientSize(HWND hwnd)
{
    RECT rc{};
    GetClientRect(hwnd, &rc);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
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
int CompareNoCase(const std::string& a, const std::string& b);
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

// Image lists (ImageList.cpp): the count of a live list, 0 otherwise; the
// size of its images, {0, 0} otherwise.
int ImageCount(HIMAGELIST himl);
SIZE ImageSize(HIMAGELIST himl);

} // namespace win32ui::comctl
