// What every standard control of user32 shares: its state object in the
// window's extra bytes, the notices to its parent, the colour request and
// owner-draw call to the parent when it paints, its font and the fixed text
// metrics of that font, the order of sorted lists, the keys that move a
// list's selection, and the reading of message arguments.
#pragma once

#include <string>

#include "win32ui/Metrics.h"
#include "win32ui/Presenter.h"
#include "win32ui/controls.h"

namespace win32ui::controls
{

// The window procedures of the classes (registered by BasicRegister.cpp).
LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK RichEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboLBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// A click on item index of a combo box's dropped list (from the list).
void ComboPickItem(HWND combo, int index);
// Whether w is the combo box or one of its own parts (its edit, its list):
// the focus moving among them is no focus change of the combo box.
bool ComboOwnsWindow(HWND combo, HWND w);

// A notch of the wheel in WM_MOUSEWHEEL's high word, and the rows a list or
// a tree scrolls for it.
constexpr int kWheelDelta = 120;
constexpr int kWheelRows = 3;

// Starts listening for destroyed windows, so the side table of window
// scroll bars forgets them. Called once with the class registration.
void InstallScrollBarObserver();

// The control's state object lives at offset 0 of its extra bytes. The
// state of a destroyed window (or of one not made yet) is null: code that
// sent a notice must fetch it again, since the parent may have destroyed
// the control while handling the notice.
template <class T>
T* StateOf(HWND hwnd)
{
    return reinterpret_cast<T*>(GetWindowLongPtrA(hwnd, 0));
}

// Makes the state on WM_NCCREATE, frees it on WM_NCDESTROY.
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

inline DWORD StyleOf(HWND hwnd)
{
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
}

// WM_COMMAND(MAKEWPARAM(id, code), hwnd) to the parent.
void NotifyParent(HWND hwnd, int code);
// The same to a given window (a combo box's children tell the combo box).
void NotifyWindow(HWND to, HWND from, int code);

// Asks the parent for the colours of a paint (WM_CTLCOLOR*): the brush it
// answers, or null when there is no parent.
HBRUSH RequestColors(HWND hwnd, UINT ctlColorMessage, HDC dc);

// A paint of a control: WM_PAINT validates the window (through the GDI's
// BeginPaint/EndPaint) and hands over its device context, WM_PRINTCLIENT
// hands over the one in wParam. The context may be null where no GDI
// surface is there to draw on.
class PaintScope
{
public:
    PaintScope(HWND hwnd, UINT msg, WPARAM wParam);
    ~PaintScope();
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC Dc() const { return dc_; }

private:
    HWND hwnd_;
    bool painting_;
    HDC dc_ = nullptr;
    PAINTSTRUCT ps_{};
};

// The owner-draw record of a control drawn whole (ODA_DRAWENTIRE): its
// type, id, window, device context and client rectangle, and ODS_DISABLED
// while it is disabled. The caller adds its own item and states.
DRAWITEMSTRUCT DrawEntireRecord(HWND hwnd, UINT ctlType, HDC dc);
// WM_DRAWITEM to the owner (the parent), answered TRUE when drawn.
LRESULT SendDrawItem(HWND owner, DRAWITEMSTRUCT& dis);

// The font a control keeps (WM_SETFONT / WM_GETFONT) and its metrics.
struct FontSlot
{
    HFONT font = nullptr;
    FontMetrics metrics = MetricsForHeight(0);
    void Set(HFONT f);
};

// The client rectangle's size.
SIZE ClientSize(HWND hwnd);

// The order sorted lists keep: the system's one collation of code page 1251
// text (internal::Compare1251), case ignored, as lstrcmpiA orders it.
int CompareNoCase1251(const std::string& a, const std::string& b);
// Whether text starts with prefix in that order (case ignored).
bool StartsWithNoCase1251(const std::string& text, const std::string& prefix);

// Where the arrow, page and Home/End keys move a list's selection from
// index `from` (-1: none yet) among count (> 0) items, page items to a page:
// the index in `to`, inside the list; false for any other key.
bool ListKeyTarget(WPARAM vk, int from, int page, int count, int& to);

// An index or count a message carries: the low 32 bits, signed, so that -1
// stays -1 whatever the width of WPARAM and LPARAM.
inline int IntArg(WPARAM value)
{
    return static_cast<int>(static_cast<INT>(value));
}
inline int IntArg(LPARAM value)
{
    return static_cast<int>(static_cast<INT>(value));
}

// The text a message carries in lParam (null reads as "").
inline std::string TextArg(LPARAM lParam)
{
    const char* text = reinterpret_cast<const char*>(lParam);
    return text ? std::string(text) : std::string();
}

// WM_GETTEXT into the caller's buffer of size characters: copies at most
// size - 1 bytes and a terminator; answers the bytes copied.
LRESULT CopyTextOut(const std::string& text, WPARAM size, LPARAM buffer);

// Puts the control's text into the registry, where GetWindowTextA and the
// presenter read it.
void StoreWindowText(HWND hwnd, const std::string& text);

inline bool KeyDown(int vk)
{
    return (GetKeyState(vk) & 0x8000) != 0;
}

} // namespace win32ui::controls
