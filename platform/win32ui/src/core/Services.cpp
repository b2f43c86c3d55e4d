// The services around the window manager: hooks, the clock, the presenter
// side (observers, event pumps, modal idle handlers, the message-box log,
// the system dialogs) and the thread and process languages.
#include <algorithm>
#include <atomic>
#include <chrono>

#include "core/Model.h"
#include "win32ui/Clock.h"
#include "win32ui/Language.h"

namespace win32ui::core
{

namespace
{

// The hooks running on this thread, innermost last: CallNextHookEx goes on
// from the innermost whatever handle it is given, as at home. Plain data,
// so that it outlives any thread-exit code that still calls hooks.
constexpr int kHookDepth = 64;
// Holds one handle for each hook procedure now running on this thread. CallFrom pushes before the
// call and pops after it, so the entry at t_hookDepth - 1 belongs to the procedure running now.
thread_local HHOOK t_hookStack[kHookDepth];
thread_local int t_hookDepth = 0;
int g_hooksRunning = 0; // guarded by the model lock

// A hook set with thread 0 matches callers on every thread. A null procedure marks an entry that
// was unhooked but not yet erased; it keeps its place in the list but is never chosen.
bool Applies(const Hook& h, int kind, DWORD thread)
{
    return h.proc != nullptr && h.kind == kind && (h.thread == 0 || h.thread == thread);
}

// Unhooked entries stay while any chain runs (it may still step past them)
// and go when none does.
void SweepHooksLocked()
{
    // The count covers all threads, so a chain running on one thread also holds back the erasing
    // asked for by another. CallFrom sweeps again when it finishes, so the entries left here go
    // with the last running chain.
    if (g_hooksRunning != 0)
        return;
    auto& hooks = M().hooks;
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [](const Hook& h) { return h.proc == nullptr; }),
                hooks.end());
}

// Runs one hook only: the first that applies behind the entry `after`, or from the front when
// `after` is null. The rest of the chain runs only if that procedure calls CallNextHookEx, which
// comes back here with its own handle. With nothing left to run the result is 0.
LRESULT CallFrom(int kind, HHOOK after, int code, WPARAM wParam, LPARAM lParam)
{
    const DWORD thread = CurrentThreadId();
    HHOOK handle = nullptr;
    HOOKPROC proc = nullptr;
    {
        Lock lock(M().mutex);
        auto& hooks = M().hooks;
        auto it = hooks.begin();
        if (after != nullptr)
        {
            // The place is looked up by handle each time, since hooks may be added at the front
            // while a procedure runs and that shifts the positions.
            it = std::find_if(hooks.begin(), hooks.end(), [&](const Hook& h) { return h.handle == after; });
            if (it == hooks.end())
                return 0;
            ++it;
        }
        for (; it != hooks.end(); ++it)
            if (Applies(*it, kind, thread))
            {
                handle = it->handle;
                proc = it->proc;
                break;
            }
        if (proc == nullptr)
            return 0;
        // Counted under the same lock that chose the hook, so no sweep can erase the entry before
        // its procedure has returned.
        ++g_hooksRunning;
    }
    // Whether the push took place is remembered so that the pop matches it; beyond kHookDepth
    // nested calls the array is left alone.
    const bool pushed = t_hookDepth < kHookDepth;
    if (pushed)
        t_hookStack[t_hookDepth++] = handle;
    // Called with the lock released: the procedure may run for long and may itself set, remove or
    // call hooks, which all take the lock.
    LRESULT r = proc(code, wParam, lParam);
    if (pushed)
        --t_hookDepth;
    Lock lock(M().mutex);
    --g_hooksRunning;
    SweepHooksLocked();
    return r;
}

class RealClock final : public IClock
{
public:
    std::uint64_t NowMs() override
    {
        using namespace std::chrono;
        // The steady clock does not jump when the system time is changed. Its starting point is
        // arbitrary, so only differences between two readings mean anything.
        return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    bool IsManual() const override { return false; }
};

RealClock g_realClock;
// Null stands for the real clock, so GetClock has an answer before anyone has called SetClock.
std::atomic<IClock*> g_clock{nullptr};

} // namespace

LRESULT CallHooks(int kind, int code, WPARAM wParam, LPARAM lParam)
{
    return CallFrom(kind, nullptr, code, wParam, lParam);
}

// The answer holds only until the lock is released. A hook removed before the following CallHooks
// does no harm, as CallFrom then returns 0.
bool HasHooks(int kind)
{
    const DWORD thread = CurrentThreadId();
    Lock lock(M().mutex);
    for (const Hook& h : M().hooks)
        if (Applies(h, kind, thread))
            return true;
    return false;
}

void Notify(HWND hwnd, Change what)
{
    std::vector<IWindowObserver*> observers;
    {
        Lock lock(M().mutex);
        if (M().observers.empty())
            return;
        // A window with redraw turned off holds back these three kinds of change; others, such as
        // Change::Style, are still reported.
        if (what == Change::Text || what == Change::State || what == Change::Redraw)
            if (Window* w = Find(hwnd); w != nullptr && w->noRedraw)
                return;
        // The round works on a copy, because an observer may add or remove observers while it is
        // being told. One added during the round first hears of the next change.
        observers = M().observers;
    }
    for (IWindowObserver* o : observers)
    {
        {
            // An observer removed by an earlier one hears nothing more.
            Lock lock(M().mutex);
            auto& now = M().observers;
            if (std::find(now.begin(), now.end(), o) == now.end())
                continue;
        }
        o->OnWindowChange(hwnd, what);
    }
}

} // namespace win32ui::core

using namespace win32ui::core;

HHOOK SetWindowsHookExA(int kind, HOOKPROC proc, HINSTANCE, DWORD threadId)
{
    if (proc == nullptr)
    {
        SetLastError(kErrorInvalidParameter);
        return nullptr;
    }
    if (kind != WH_MSGFILTER && kind != WH_CBT && kind != WH_GETMESSAGE)
    {
        SetLastError(1426); // ERROR_INVALID_HOOK_FILTER
        return nullptr;
    }
    auto t = CurrentThread();
    Lock lock(M().mutex);
    // The caller's own id is accepted without a lookup; another thread's id must be known to the
    // model. 0 asks for a hook on all threads.
    if (threadId != 0 && threadId != t->id && ThreadLocked(threadId) == nullptr)
    {
        SetLastError(1444);
        return nullptr;
    }
    Hook h;
    // The counter only moves up, by 4 for each hook, so the handle of a removed hook is not given
    // to the next one.
    h.handle = reinterpret_cast<HHOOK>(M().nextHook);
    M().nextHook += 4;
    h.kind = kind;
    h.proc = proc;
    h.thread = threadId;
    // The newest hook goes first. After setting A and then B the list is B, A: CallHooks starts
    // with B, and B's CallNextHookEx reaches A.
    M().hooks.insert(M().hooks.begin(), h);
    return h.handle;
}

// Clears the procedure first and leaves the erasing to the sweep. Unhooking the same handle twice
// fails the second time, even while the entry is still in the list.
BOOL UnhookWindowsHookEx(HHOOK hook)
{
    Lock lock(M().mutex);
    for (Hook& h : M().hooks)
        if (h.handle == hook && h.proc != nullptr)
        {
            h.proc = nullptr;
            SweepHooksLocked();
            return TRUE;
        }
    SetLastError(1404); // ERROR_INVALID_HOOK_HANDLE
    return FALSE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    // The handle passed in counts only when no hook is recorded as running on this thread.
    HHOOK current = t_hookDepth > 0 ? t_hookStack[t_hookDepth - 1] : hook;
    if (current == nullptr)
        return 0;
    int kind = 0;
    {
        Lock lock(M().mutex);
        auto& hooks = M().hooks;
        auto it = std::find_if(hooks.begin(), hooks.end(), [&](const Hook& h) { return h.handle == current; });
        // A procedure that unhooks itself and then calls on is still found here, because its own
        // running call keeps the sweep away.
        if (it == hooks.end())
            return 0;
        kind = it->kind;
    }
    return CallFrom(kind, current, code, wParam, lParam);
}

BOOL CallMsgFilterA(LPMSG msg, int code)
{
    if (msg == nullptr || !HasHooks(WH_MSGFILTER))
        return FALSE;
    return CallHooks(WH_MSGFILTER, code, 0, reinterpret_cast<LPARAM>(msg)) != 0 ? TRUE : FALSE;
}

// ------------------------------------------------------------------ locale

LCID GetThreadLocale()
{
    auto t = CurrentThread();
    Lock lock(M().mutex);
    return t->locale;
}

BOOL SetThreadLocale(LCID locale)
{
    // The language is the low 16 bits of the locale: 0x0409 is accepted, while 0x10000 has only a
    // sort order and is refused.
    if (LANGIDFROMLCID(locale) == 0)
    {
        SetLastError(kErrorInvalidParameter);
        return FALSE;
    }
    auto t = CurrentThread();
    Lock lock(M().mutex);
    t->locale = locale;
    return TRUE;
}

// One process-wide value answers for the user and the system language alike. Changing it does not
// touch the locale already stored for a thread.
LANGID GetUserDefaultUILanguage()
{
    Lock lock(M().mutex);
    return M().processLanguage;
}

LANGID GetSystemDefaultUILanguage()
{
    return GetUserDefaultUILanguage();
}

LANGID GetUserDefaultLangID()
{
    return GetUserDefaultUILanguage();
}

LCID GetUserDefaultLCID()
{
    return MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
}

namespace win32ui
{

void SetProcessLanguage(LANGID language)
{
    Lock lock(M().mutex);
    M().processLanguage = language;
}

LANGID ProcessLanguage()
{
    return GetUserDefaultUILanguage();
}

// ------------------------------------------------------------------- clock

std::uint64_t ManualClock::NowMs()
{
    return now_.load();
}

void ManualClock::Advance(std::uint64_t ms)
{
    // The time moves before the waiters are woken, so a woken thread that reads the clock sees the
    // new time.
    now_ += ms;
    Lock lock(M().mutex);
    WakeAllLocked();
}

void ManualClock::Reset()
{
    now_ = 0;
    Lock lock(M().mutex);
    WakeAllLocked();
}

IClock& GetClock()
{
    IClock* c = g_clock.load();
    return c != nullptr ? *c : g_realClock;
}

// Keeps the pointer only: the clock must outlive its use here, and null goes back to the real one.
// Waiters are woken so that they can look at the time again by the new clock.
void SetClock(IClock* clock)
{
    g_clock.store(clock);
    Lock lock(M().mutex);
    WakeAllLocked();
}

// ----------------------------------------------------------- presenter side

void AddWindowObserver(IWindowObserver* observer)
{
    if (observer == nullptr)
        return;
    Lock lock(M().mutex);
    auto& v = M().observers;
    // An observer added twice is kept once, so it hears of each change once and a single removal
    // is enough.
    if (std::find(v.begin(), v.end(), observer) == v.end())
        v.push_back(observer);
}

void RemoveWindowObserver(IWindowObserver* observer)
{
    Lock lock(M().mutex);
    auto& v = M().observers;
    v.erase(std::remove(v.begin(), v.end(), observer), v.end());
}

void NotifyChange(HWND hwnd, Change what)
{
    Notify(hwnd, what);
}

// The pump is kept for the calling thread alone; each thread that needs one has to set its own.
void SetEventPump(IEventPump* pump)
{
    auto t = CurrentThread();
    Lock lock(M().mutex);
    t->pump = pump;
}

void SetModalIdleHandler(ModalIdleHandler handler)
{
    auto t = CurrentThread();
    Lock lock(M().mutex);
    t->idle = std::move(handler);
}

// Gives a reference to the stored handler, not a copy, so a later SetModalIdleHandler on this
// thread changes what the reference shows.
const ModalIdleHandler& GetModalIdleHandler()
{
    // The thread's state lives as long as the thread.
    return CurrentThread()->idle;
}

// Returns a copy, so the caller can walk through it without the lock while the log goes on
// changing.
std::vector<MessageBoxRecord> MessageBoxLog()
{
    Lock lock(M().mutex);
    return M().messageBoxLog;
}

void ClearMessageBoxLog()
{
    Lock lock(M().mutex);
    M().messageBoxLog.clear();
}

// Only the pointer is stored, and GetSystemDialogs hands it out for use after the lock is
// released, so the object must live on while it can still be in use.
void SetSystemDialogs(ISystemDialogs* dialogs)
{
    Lock lock(M().mutex);
    M().systemDialogs = dialogs;
}

ISystemDialogs* GetSystemDialogs()
{
    Lock lock(M().mutex);
    return M().systemDialogs;
}

bool PresenterRunning()
{
    Lock lock(M().mutex);
    return M().presenterRunning;
}

void SetPresenterRunning(bool running)
{
    Lock lock(M().mutex);
    M().presenterRunning = running;
}

} // namespace win32ui
