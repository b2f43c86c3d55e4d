// The window manager's own state: classes, windows, thread queues, timers
// and hooks, all behind one lock. Nothing here calls a window procedure, a
// hook or an observer while the lock is held: callers copy what they need,
// release the lock, then call out, so a procedure may call back into the
// model freely.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "win32ui/Presenter.h"
#include "win32ui/SystemState.h"
#include "win32ui/windef.h"
#include "win32ui/winuser.h"

namespace win32ui::core
{

using Lock = std::unique_lock<std::mutex>;

struct WndClass
{
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int clsExtraBytes = 0;
    int wndExtraBytes = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON iconSmall = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName; // empty with menuId for an ordinal
    WORD menuId = 0;
    std::vector<BYTE> extra;
    bool system = false; // registered with the model's own classes
    bool global = false; // CS_GLOBALCLASS or system
    int windows = 0;     // live windows of the class
};

// What a message box keeps while it runs.
struct MessageBoxData
{
    HWND owner = nullptr; // as the caller gave it
    std::string caption;
    std::string text;
    UINT type = 0;
    std::vector<int> ids;            // one per button, in order
    std::vector<std::string> labels; // read when the box is answered
    bool answered = false;
    std::vector<HWND> disabled; // windows this box disabled
};

struct DialogData
{
    DLGPROC proc = nullptr; // also at DWLP_DLGPROC when the class has the room
    INT_PTR result = 0;
    bool ended = false;
    bool modal = false;
    bool messageBox = false;
    UINT defId = 0;           // the dialog's default push button
    HWND lastFocus = nullptr; // restored on activation
    HFONT font = nullptr;
    bool ownsFont = false;
    SIZE baseUnits{8, 16};
    HWND disabledOwner = nullptr; // owner this modal run disabled
    std::unique_ptr<MessageBoxData> box;
};

struct Window
{
    HWND hwnd = nullptr;
    std::shared_ptr<WndClass> cls;
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT_PTR id = 0;
    std::string text;
    RECT rect{};           // child: in the parent's client coordinates; top-level: screen
    RECT client{};         // the client area, in the same coordinates as rect
    HWND parent = nullptr; // the desktop for top-level windows
    HWND owner = nullptr;
    std::vector<HWND> children; // z-order, topmost first
    WNDPROC proc = nullptr;
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    std::vector<BYTE> extra;
    std::vector<std::pair<std::string, HANDLE>> props;
    DWORD thread = 0;
    HMENU menu = nullptr; // the menu bar of a top-level window
    bool messageOnly = false;
    bool destroying = false;
    bool created = false;
    RECT normalRect{};
    bool hasNormalRect = false;
    bool restoreMaximized = false;
    POINT minPos{-1, -1};
    POINT maxPos{-1, -1};
    bool invalid = false;
    bool erase = false;
    RECT update{};
    bool noRedraw = false;
    std::unique_ptr<DialogData> dialog;
};

// A message sent to a window of another thread (or a task run there),
// waiting in the owner's queue until it pumps.
struct ThreadState;
struct SentMessage
{
    HWND hwnd = nullptr;
    UINT msg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::function<LRESULT()> task; // runs in place of a message when set
    LRESULT result = 0;
    bool started = false;
    bool done = false;
    bool noReply = false;
    bool cancelled = false;
    std::shared_ptr<ThreadState> sender;
};

struct InputMessage
{
    MSG msg{};
    bool followFocus = false; // keyboard input goes to the focus window when it is taken
};

struct ThreadState
{
    DWORD id = 0;
    bool alive = true;
    std::deque<MSG> posted;
    std::deque<InputMessage> input;
    std::deque<std::shared_ptr<SentMessage>> sent;
    bool quit = false;
    int quitCode = 0;
    std::condition_variable cv;
    std::uint64_t changes = 0; // bumped by everything that can end a wait
    std::uint64_t seen = 0;    // changes when the queue was last looked at
    IEventPump* pump = nullptr;
    ModalIdleHandler idle;
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    BYTE keys[256]{};
    LCID locale = 0;
    DWORD msgTime = 0;
    POINT msgPos{};
    int inSend = 0;
    // Mouse tracking (TrackMouseEvent).
    HWND mouseWindow = nullptr;
    HWND trackLeave = nullptr;
    HWND trackHover = nullptr;
    std::uint64_t hoverStart = 0;
    DWORD hoverTime = 400;
    POINT hoverAnchor{};
};

struct Timer
{
    DWORD thread = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT period = 0;
    std::uint64_t due = 0;
    TIMERPROC proc = nullptr;
    // Set (or set again) and not fired since.
    bool toCome = true;
};

struct Hook
{
    HHOOK handle = nullptr;
    int kind = 0;
    HOOKPROC proc = nullptr;
    DWORD thread = 0; // 0: every thread
};

class Model
{
public:
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, std::shared_ptr<Window>> windows;
    std::uintptr_t nextHandle = 0x20000;
    HWND desktop = nullptr;
    std::vector<HWND> messageOnly; // children of HWND_MESSAGE
    std::vector<std::shared_ptr<WndClass>> classes;
    std::map<std::string, ATOM> atoms; // upper-cased name -> atom
    std::map<ATOM, std::string> atomNames;
    ATOM nextAtom = 0xC000;
    std::unordered_map<DWORD, std::shared_ptr<ThreadState>> threads;
    std::vector<Timer> timers;
    UINT_PTR nextTimerId = 1;
    std::vector<Hook> hooks; // newest first
    std::uintptr_t nextHook = 0x10;
    POINT cursor{};
    BYTE asyncKeys[256]{};
    DWORD foregroundThread = 0;
    std::vector<IWindowObserver*> observers;
    ISystemDialogs* systemDialogs = nullptr;
    bool presenterRunning = false;
    std::vector<MessageBoxRecord> messageBoxLog;
    LANGID processLanguage = 1049;
};

Model& M();

// The Win32 error codes the core sets most.
constexpr DWORD kErrorInvalidParameter = 87;
constexpr DWORD kErrorInvalidWindowHandle = 1400;
constexpr DWORD kErrorInvalidIndex = 1413;

// A T at byte offset index of a window's or a class's extra bytes. Peek and
// Poke answer false when it does not fit there; ReadExtra answers the T (0
// when it does not fit) and SwapExtra also stores value in its place, both
// setting ERROR_INVALID_INDEX as the window-long calls do.
template <typename T>
bool PeekExtra(const std::vector<BYTE>& extra, int index, T& out)
{
    if (index < 0 || static_cast<std::size_t>(index) + sizeof(T) > extra.size())
        return false;
    std::memcpy(&out, extra.data() + index, sizeof out);
    return true;
}

template <typename T>
bool PokeExtra(std::vector<BYTE>& extra, int index, const T& value)
{
    if (index < 0 || static_cast<std::size_t>(index) + sizeof(T) > extra.size())
        return false;
    std::memcpy(extra.data() + index, &value, sizeof value);
    return true;
}

template <typename T>
T ReadExtra(const std::vector<BYTE>& extra, int index)
{
    T v{};
    if (!PeekExtra(extra, index, v))
        SetLastError(kErrorInvalidIndex);
    return v;
}

template <typename T>
T SwapExtra(std::vector<BYTE>& extra, int index, T value)
{
    T old{};
    if (!PeekExtra(extra, index, old))
        SetLastError(kErrorInvalidIndex);
    else
        PokeExtra(extra, index, value);
    return old;
}

// Stores a window or class long in its field and answers the old value, as
// SetWindowLongPtr and SetClassLongPtr do.
template <typename F>
LONG_PTR SwapField(F& field, LONG_PTR value)
{
    LONG_PTR old;
    if constexpr (std::is_pointer_v<F>)
    {
        old = reinterpret_cast<LONG_PTR>(field);
        field = reinterpret_cast<F>(value);
    }
    else
    {
        old = static_cast<LONG_PTR>(field);
        field = static_cast<F>(value);
    }
    return old;
}

// ---- lookups (lock held)
Window* Find(HWND hwnd);
// Find, setting ERROR_INVALID_WINDOW_HANDLE when hwnd names no window.
Window* FindOrFail(HWND hwnd);
bool IsTopLevelLocked(const Window* w);
Window* ParentLocked(const Window* w); // null for top-level windows
Window* TopLevelLocked(Window* w);
bool IsDescendantLocked(HWND ancestor, HWND hwnd);
bool IsWithinLocked(HWND ancestor, HWND hwnd); // hwnd is ancestor or one of its descendants
POINT ClientOriginOnScreenLocked(const Window* w);
RECT ClientAreaLocked(const Window& w); // the client rectangle in its own coordinates
RECT WindowRectOnScreenLocked(const Window* w);
bool IsEnabledChainLocked(const Window* w); // the window and its parents enabled
ThreadState* ThreadLocked(DWORD id);

// ---- threads
DWORD CurrentThreadId();
std::shared_ptr<ThreadState> CurrentThread(); // makes the queue on first use
void WakeLocked(ThreadState& t);
void WakeAllLocked();

// ---- calling out (lock not held)
LRESULT CallProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam); // the window's procedure, this thread
void Notify(HWND hwnd, Change what);
LRESULT CallHooks(int kind, int code, WPARAM wParam, LPARAM lParam);
bool HasHooks(int kind);

// ---- internal services between the core's parts
void EnsureSystemClasses();
std::shared_ptr<WndClass> FindClassLocked(LPCSTR name, HINSTANCE instance);
// The class is the one named (by name, any case, or by atom).
bool NameMatches(const WndClass& c, LPCSTR name);
// The top-level windows in z-order, topmost first; only those of one thread
// when it is given. Lock not held.
std::vector<HWND> TopLevelWindows(std::optional<DWORD> thread = std::nullopt);
void RegisterDialogClassLocked();
constexpr int kCaptionHeight = 23;
constexpr int kMenuBarHeight = 20;
int BorderThickness(DWORD style, DWORD exStyle);                           // the frame alone, without edges
void NonClientMetrics(DWORD style, DWORD exStyle, bool menu, RECT& frame); // thickness per side
void DefaultMinMax(const Window& w, MINMAXINFO& mmi);                      // lock held
void RecalcClient(HWND hwnd);
// Set in the WINDOWPOS that WM_WINDOWPOSCHANGED carries when a frame change
// alone (the window's own size kept) changed the size of its client area:
// the window then gets WM_SIZE, as a window whose edge comes or goes does.
constexpr UINT kClientResized = 0x10000000;
void ActivateOther(HWND leaving); // activation moves on when a window goes
bool SetActiveInternal(HWND hwnd, bool mouse);
void KillTimersOf(HWND hwnd);
void ForgetThreadLocked(ThreadState& t);
void DestroyWindowsOfThread(DWORD id); // lock not held
void DialogDestroyed(HWND hwnd);
bool RunSentMessages(ThreadState& t); // true when one ran
// Runs task on the given thread as a sent message would run (at once when
// it is the calling thread); waits for it when asked.
LRESULT RunOnThread(DWORD thread, std::function<LRESULT()> task, bool wait);
// Simulated input for hwnd's thread; keyboard input can follow the focus.
void PostInput(HWND hwnd, const MSG& msg, bool followFocus);
void WaitForWork(ThreadState& t, bool anyChange);
bool PeekInternal(MSG* out, HWND hwnd, UINT min, UINT max, UINT remove);
std::string ToUpperAscii(const std::string& s);
// The keys of the US layout outside the letters (digits, space, punctuation,
// the keypad operators) and the characters they type: -1 for none.
int CharOfLayoutKey(UINT vk, bool shift);
// The key that types c, and whether with Shift; false for none.
bool LayoutKeyOfChar(char c, UINT& vk, bool& shift);
// How many bytes of a module's resource start at p (SIZE_MAX when p is not
// inside one): templates from resources are read within their size.
std::size_t KnownResourceSize(const void* p);
// The six classes a dialog template may name by ordinal (0x80 "Button" to
// 0x85 "ComboBox"), either way; false for any other.
bool PredefinedClassName(WORD ordinal, std::string& name);
bool PredefinedClassOrdinal(const char* name, WORD& ordinal);
HWND CreateDialogFromTemplate(HINSTANCE instance, const void* tpl, std::size_t size, HWND parent, DLGPROC proc,
                              LPARAM param, bool modal);
INT_PTR RunModalLoop(HWND dialog, bool messageBox);
void ResetModelForTests();

} // namespace win32ui::core
