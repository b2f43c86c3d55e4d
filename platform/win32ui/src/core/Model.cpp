// The registry itself, the thread queues' lifetime and the window classes.
#include "core/Model.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <thread>

#include <strings.h>

#include <unistd.h>

#include "internal/Registration.h"

namespace win32ui::core
{

Model& M()
{
    // Never destroyed: windows, queues and timers may still be touched by
    // thread-exit code after static destruction has begun.
    static Model* model = new Model;
    return *model;
}

std::string ToUpperAscii(const std::string& s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// ------------------------------------------------------------ lookups

Window* Find(HWND hwnd)
{
    auto& m = M();
    auto it = m.windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
    return it == m.windows.end() ? nullptr : it->second.get();
}

Window* FindOrFail(HWND hwnd)
{
    Window* w = Find(hwnd);
    if (w == nullptr)
        SetLastError(kErrorInvalidWindowHandle);
    return w;
}

bool IsTopLevelLocked(const Window* w)
{
    return w->parent == M().desktop || w->parent == nullptr;
}

Window* ParentLocked(const Window* w)
{
    if (w->parent == nullptr || w->parent == M().desktop)
        return nullptr;
    return Find(w->parent);
}

Window* TopLevelLocked(Window* w)
{
    while (w != nullptr && !IsTopLevelLocked(w))
    {
        Window* p = ParentLocked(w);
        if (p == nullptr)
            break;
        w = p;
    }
    return w;
}

bool IsDescendantLocked(HWND ancestor, HWND hwnd)
{
    Window* w = Find(hwnd);
    while (w != nullptr && !IsTopLevelLocked(w))
    {
        if (w->parent == ancestor)
            return true;
        w = Find(w->parent);
    }
    return false;
}

bool IsWithinLocked(HWND ancestor, HWND hwnd)
{
    return hwnd != nullptr && (hwnd == ancestor || IsDescendantLocked(ancestor, hwnd));
}

RECT ClientAreaLocked(const Window& w)
{
    return RECT{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
}

POINT ClientOriginOnScreenLocked(const Window* w)
{
    POINT p{w->client.left, w->client.top};
    const Window* parent = ParentLocked(w);
    while (parent != nullptr)
    {
        p.x += parent->client.left;
        p.y += parent->client.top;
        parent = ParentLocked(parent);
    }
    return p;
}

RECT WindowRectOnScreenLocked(const Window* w)
{
    RECT r = w->rect;
    if (const Window* parent = ParentLocked(w))
    {
        POINT o = ClientOriginOnScreenLocked(parent);
        r.left += o.x;
        r.right += o.x;
        r.top += o.y;
        r.bottom += o.y;
    }
    return r;
}

bool IsEnabledChainLocked(const Window* w)
{
    while (w != nullptr)
    {
        if (w->style & WS_DISABLED)
            return false;
        if (IsTopLevelLocked(w))
            return true;
        w = ParentLocked(w);
    }
    return true;
}

ThreadState* ThreadLocked(DWORD id)
{
    auto& m = M();
    auto it = m.threads.find(id);
    return it == m.threads.end() || !it->second->alive ? nullptr : it->second.get();
}

// ------------------------------------------------------------ threads

DWORD CurrentThreadId()
{
    // The id client code gets from GetCurrentThreadId(), in the DWORD the
    // Win32 calls carry, so that the two compare equal.
    return static_cast<DWORD>(::GetCurrentThreadId());
}

namespace
{

struct ThreadExitGuard
{
    std::shared_ptr<ThreadState> state;
    ~ThreadExitGuard();
};

thread_local ThreadExitGuard t_guard;

} // namespace

void DestroyWindowsOfThread(DWORD id)
{
    // Top-level windows take their children with them; whatever is left
    // (a child of another thread's window) goes after.
    for (;;)
    {
        HWND victim = nullptr;
        {
            Lock lock(M().mutex);
            for (auto& [key, w] : M().windows)
                if (w->thread == id && w->hwnd != M().desktop && !w->destroying)
                {
                    if (IsTopLevelLocked(w.get()) || w->messageOnly)
                    {
                        victim = w->hwnd;
                        break;
                    }
                    if (victim == nullptr)
                        victim = w->hwnd;
                }
        }
        if (victim == nullptr || !DestroyWindow(victim))
            return;
    }
}

namespace
{

ThreadExitGuard::~ThreadExitGuard()
{
    if (!state)
        return;
    // A UI thread that ends takes its windows with it, as at home. The main
    // thread's windows stay: at process exit nothing is left to tell.
    if (static_cast<pid_t>(::gettid()) != ::getpid())
        DestroyWindowsOfThread(state->id);
    Lock lock(M().mutex);
    ForgetThreadLocked(*state);
}

} // namespace

void ForgetThreadLocked(ThreadState& t)
{
    auto& m = M();
    t.alive = false;
    // Senders waiting for this thread get 0, as for a window that went.
    for (auto& s : t.sent)
    {
        s->done = true;
        s->cancelled = true;
        if (s->sender)
            WakeLocked(*s->sender);
    }
    t.sent.clear();
    t.posted.clear();
    t.input.clear();
    m.timers.erase(std::remove_if(m.timers.begin(), m.timers.end(), [&](const Timer& x) { return x.thread == t.id; }),
                   m.timers.end());
    m.hooks.erase(std::remove_if(m.hooks.begin(), m.hooks.end(), [&](const Hook& h) { return h.thread == t.id; }),
                  m.hooks.end());
    auto it = m.threads.find(t.id);
    if (it != m.threads.end() && it->second.get() == &t)
        m.threads.erase(it);
}

std::shared_ptr<ThreadState> CurrentThread()
{
    if (t_guard.state && t_guard.state->alive)
        return t_guard.state;
    auto state = std::make_shared<ThreadState>();
    state->id = CurrentThreadId();
    Lock lock(M().mutex);
    state->locale = MAKELCID(M().processLanguage, SORT_DEFAULT);
    M().threads[state->id] = state;
    t_guard.state = state;
    return state;
}

void WakeLocked(ThreadState& t)
{
    ++t.changes;
    t.cv.notify_all();
    if (t.pump != nullptr)
        t.pump->Wake();
}

void WakeAllLocked()
{
    for (auto& [id, t] : M().threads)
        WakeLocked(*t);
}

// ------------------------------------------------------------ classes

namespace
{

enum class SystemState
{
    None,
    Running,
    Done
};
std::mutex g_systemMutex;
std::condition_variable g_systemCv;
SystemState g_systemState = SystemState::None;
std::thread::id g_systemThread;
thread_local bool t_registeringSystem = false;

} // namespace

bool NameMatches(const WndClass& c, LPCSTR name)
{
    if (IS_INTRESOURCE(name))
        return c.atom == static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
    return strcasecmp(c.name.c_str(), name) == 0;
}

std::vector<HWND> TopLevelWindows(std::optional<DWORD> thread)
{
    EnsureSystemClasses();
    Lock lock(M().mutex);
    std::vector<HWND> list;
    for (HWND h : Find(M().desktop)->children)
        if (Window* w = Find(h); w != nullptr && (!thread || w->thread == *thread))
            list.push_back(h);
    return list;
}

namespace
{

ATOM AddAtomLocked(const std::string& name)
{
    auto& m = M();
    std::string key = ToUpperAscii(name);
    auto it = m.atoms.find(key);
    if (it != m.atoms.end())
        return it->second;
    if (m.nextAtom == 0xFFFF)
        return 0;
    ATOM a = m.nextAtom++;
    m.atoms[key] = a;
    m.atomNames[a] = name;
    return a;
}

ATOM RegisterLocked(const WNDCLASSEXA& wc, ATOM fixedAtom)
{
    auto& m = M();
    if (wc.lpszClassName == nullptr || wc.lpfnWndProc == nullptr || wc.cbClsExtra < 0 || wc.cbWndExtra < 0 ||
        wc.cbClsExtra > 40000 || wc.cbWndExtra > 40000)
    {
        SetLastError(kErrorInvalidParameter);
        return 0;
    }
    std::string name;
    if (IS_INTRESOURCE(wc.lpszClassName))
    {
        auto it = m.atomNames.find(static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(wc.lpszClassName)));
        if (it == m.atomNames.end())
        {
            SetLastError(kErrorInvalidParameter);
            return 0;
        }
        name = it->second;
    }
    else
        name = wc.lpszClassName;
    if (name.empty())
    {
        SetLastError(kErrorInvalidParameter);
        return 0;
    }
    const bool system = t_registeringSystem || fixedAtom != 0;
    const bool global = system || (wc.style & CS_GLOBALCLASS) != 0;
    for (auto& c : m.classes)
        if (strcasecmp(c->name.c_str(), name.c_str()) == 0)
        {
            // One class of a name per module, and one global one.
            if ((global && c->global && c->system == system) || (!global && !c->global && c->instance == wc.hInstance))
            {
                SetLastError(1410); // ERROR_CLASS_ALREADY_EXISTS
                return 0;
            }
        }
    auto c = std::make_shared<WndClass>();
    c->name = name;
    if (fixedAtom != 0)
    {
        c->atom = fixedAtom;
        m.atoms[ToUpperAscii(name)] = fixedAtom;
        m.atomNames[fixedAtom] = name;
    }
    else
        c->atom = AddAtomLocked(name);
    if (c->atom == 0)
        return 0;
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    c->clsExtraBytes = wc.cbClsExtra;
    c->wndExtraBytes = wc.cbWndExtra;
    c->instance = wc.hInstance;
    c->icon = wc.hIcon;
    c->iconSmall = wc.cbSize >= sizeof(WNDCLASSEXA) ? wc.hIconSm : nullptr;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    if (wc.lpszMenuName != nullptr)
    {
        if (IS_INTRESOURCE(wc.lpszMenuName))
            c->menuId = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(wc.lpszMenuName));
        else
            c->menuName = wc.lpszMenuName;
    }
    c->extra.assign(static_cast<std::size_t>(wc.cbClsExtra), 0);
    c->system = system;
    c->global = global;
    m.classes.push_back(c);
    return c->atom;
}

} // namespace

void EnsureSystemClasses()
{
    {
        std::unique_lock<std::mutex> lock(g_systemMutex);
        for (;;)
        {
            if (g_systemState == SystemState::Done)
                return;
            if (g_systemState == SystemState::Running)
            {
                // The registration functions themselves look classes up.
                if (g_systemThread == std::this_thread::get_id())
                    return;
                g_systemCv.wait(lock);
                continue;
            }
            g_systemState = SystemState::Running;
            g_systemThread = std::this_thread::get_id();
            break;
        }
    }
    {
        Lock lock(M().mutex);
        RegisterDialogClassLocked();
    }
    t_registeringSystem = true;
    internal::RegisterBasicControlClasses();
    internal::RegisterCommonControlClasses();
    t_registeringSystem = false;
    std::lock_guard<std::mutex> lock(g_systemMutex);
    g_systemState = SystemState::Done;
    g_systemCv.notify_all();
}

void RegisterDialogClassLocked()
{
    auto& m = M();
    if (m.desktop == nullptr)
    {
        WNDCLASSEXA desk{};
        desk.cbSize = sizeof desk;
        desk.lpfnWndProc = DefWindowProcA;
        desk.lpszClassName = "#32769";
        RegisterLocked(desk, 0x8001);
        auto w = std::make_shared<Window>();
        w->hwnd = reinterpret_cast<HWND>(std::uintptr_t{0x10010});
        w->cls = m.classes.back();
        w->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
        w->rect = GetScreen();
        w->client = w->rect;
        w->proc = DefWindowProcA;
        w->created = true;
        m.desktop = w->hwnd;
        m.windows[reinterpret_cast<std::uintptr_t>(w->hwnd)] = w;
    }
    WNDCLASSEXA dlg{};
    dlg.cbSize = sizeof dlg;
    dlg.style = CS_DBLCLKS | CS_SAVEBITS;
    dlg.lpfnWndProc = DefDlgProcA;
    dlg.cbWndExtra = DLGWINDOWEXTRA;
    dlg.lpszClassName = "#32770";
    RegisterLocked(dlg, 0x8002);
}

std::shared_ptr<WndClass> FindClassLocked(LPCSTR name, HINSTANCE instance)
{
    if (name == nullptr)
        return nullptr;
    auto& m = M();
    // The module's own classes, then global ones, then the system's; a
    // class of another module last, since our modules' handles are load
    // addresses and client code mixes them more freely than at home.
    for (auto& c : m.classes)
        if (!c->global && c->instance == instance && NameMatches(*c, name))
            return c;
    for (auto& c : m.classes)
        if (c->global && !c->system && NameMatches(*c, name))
            return c;
    for (auto& c : m.classes)
        if (c->system && NameMatches(*c, name))
            return c;
    for (auto& c : m.classes)
        if (NameMatches(*c, name))
            return c;
    return nullptr;
}

} // namespace win32ui::core

using namespace win32ui::core;

ATOM RegisterClassExA(const WNDCLASSEXA* wc)
{
    if (wc == nullptr || wc->cbSize != sizeof(WNDCLASSEXA))
    {
        SetLastError(kErrorInvalidParameter);
        return 0;
    }
    Lock lock(M().mutex);
    if (M().desktop == nullptr)
        RegisterDialogClassLocked();
    return RegisterLocked(*wc, 0);
}

ATOM RegisterClassA(const WNDCLASSA* wc)
{
    if (wc == nullptr)
    {
        SetLastError(kErrorInvalidParameter);
        return 0;
    }
    WNDCLASSEXA ex{};
    ex.cbSize = sizeof ex;
    ex.style = wc->style;
    ex.lpfnWndProc = wc->lpfnWndProc;
    ex.cbClsExtra = wc->cbClsExtra;
    ex.cbWndExtra = wc->cbWndExtra;
    ex.hInstance = wc->hInstance;
    ex.hIcon = wc->hIcon;
    ex.hCursor = wc->hCursor;
    ex.hbrBackground = wc->hbrBackground;
    ex.lpszMenuName = wc->lpszMenuName;
    ex.lpszClassName = wc->lpszClassName;
    return RegisterClassExA(&ex);
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance)
{
    EnsureSystemClasses();
    Lock lock(M().mutex);
    auto& classes = M().classes;
    for (auto it = classes.begin(); it != classes.end(); ++it)
    {
        auto& c = *it;
        // Only the module that registered a class can take it away, global
        // classes included: another module's unregistering of a name that
        // happens to match must not remove a class every window relies on.
        if (c->system || !NameMatches(*c, className) || c->instance != instance)
            continue;
        if (c->windows > 0)
        {
            SetLastError(1412); // ERROR_CLASS_HAS_WINDOWS
            return FALSE;
        }
        classes.erase(it);
        return TRUE;
    }
    SetLastError(1411); // ERROR_CLASS_DOES_NOT_EXIST
    return FALSE;
}

BOOL GetClassInfoExA(HINSTANCE instance, LPCSTR className, LPWNDCLASSEXA out)
{
    if (out == nullptr)
        return FALSE;
    EnsureSystemClasses();
    Lock lock(M().mutex);
    auto c = FindClassLocked(className, instance);
    if (!c)
    {
        SetLastError(1411);
        return FALSE;
    }
    out->cbSize = sizeof(WNDCLASSEXA);
    out->style = c->style;
    out->lpfnWndProc = c->proc;
    out->cbClsExtra = c->clsExtraBytes;
    out->cbWndExtra = c->wndExtraBytes;
    out->hInstance = c->instance;
    out->hIcon = c->icon;
    out->hCursor = c->cursor;
    out->hbrBackground = c->background;
    out->lpszMenuName = c->menuName.empty() ? (c->menuId ? MAKEINTRESOURCEA(c->menuId) : nullptr) : c->menuName.c_str();
    out->lpszClassName = className;
    out->hIconSm = c->iconSmall;
    return static_cast<BOOL>(c->atom);
}

BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA out)
{
    if (out == nullptr)
        return FALSE;
    WNDCLASSEXA ex{};
    BOOL ok = GetClassInfoExA(instance, className, &ex);
    if (!ok)
        return FALSE;
    out->style = ex.style;
    out->lpfnWndProc = ex.lpfnWndProc;
    out->cbClsExtra = ex.cbClsExtra;
    out->cbWndExtra = ex.cbWndExtra;
    out->hInstance = ex.hInstance;
    out->hIcon = ex.hIcon;
    out->hCursor = ex.hCursor;
    out->hbrBackground = ex.hbrBackground;
    out->lpszMenuName = ex.lpszMenuName;
    out->lpszClassName = ex.lpszClassName;
    return ok;
}

int GetClassNameA(HWND hwnd, LPSTR buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    buffer[0] = '\0';
    Lock lock(M().mutex);
    Window* w = FindOrFail(hwnd);
    if (w == nullptr)
        return 0;
    const std::string& name = w->cls->name;
    int n = std::min<int>(static_cast<int>(name.size()), size - 1);
    std::memcpy(buffer, name.data(), static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
}

ULONG_PTR GetClassLongPtrA(HWND hwnd, int index)
{
    Lock lock(M().mutex);
    Window* w = FindOrFail(hwnd);
    if (w == nullptr)
        return 0;
    const WndClass& c = *w->cls;
    switch (index)
    {
    case GCL_STYLE:
        return c.style;
    case GCLP_WNDPROC:
        return reinterpret_cast<ULONG_PTR>(c.proc);
    case GCLP_HBRBACKGROUND:
        return reinterpret_cast<ULONG_PTR>(c.background);
    case GCLP_HCURSOR:
        return reinterpret_cast<ULONG_PTR>(c.cursor);
    case GCLP_HICON:
        return reinterpret_cast<ULONG_PTR>(c.icon);
    case GCW_ATOM:
        return c.atom;
    default:
        return ReadExtra<ULONG_PTR>(c.extra, index);
    }
}

DWORD GetClassLongA(HWND hwnd, int index)
{
    return static_cast<DWORD>(GetClassLongPtrA(hwnd, index));
}

ULONG_PTR SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value)
{
    Lock lock(M().mutex);
    Window* w = FindOrFail(hwnd);
    if (w == nullptr)
        return 0;
    WndClass& c = *w->cls;
    switch (index)
    {
    case GCL_STYLE:
        return static_cast<ULONG_PTR>(SwapField(c.style, value));
    case GCLP_WNDPROC:
        return static_cast<ULONG_PTR>(SwapField(c.proc, value));
    case GCLP_HBRBACKGROUND:
        return static_cast<ULONG_PTR>(SwapField(c.background, value));
    case GCLP_HCURSOR:
        return static_cast<ULONG_PTR>(SwapField(c.cursor, value));
    case GCLP_HICON:
        return static_cast<ULONG_PTR>(SwapField(c.icon, value));
    default:
        return SwapExtra<ULONG_PTR>(c.extra, index, static_cast<ULONG_PTR>(value));
    }
}

UINT RegisterWindowMessageA(LPCSTR name)
{
    if (name == nullptr || *name == '\0')
    {
        SetLastError(kErrorInvalidParameter);
        return 0;
    }
    Lock lock(M().mutex);
    return AddAtomLocked(name);
}
