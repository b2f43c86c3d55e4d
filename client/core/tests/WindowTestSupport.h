// The window classes the tests register for their own host windows, and the
// top-level windows they look for.
#pragma once

#include <windows.h>

#include <cstring>
#include <functional>
#include <vector>

namespace testwindows
{

// Registers a class of the test's; registering the same name again in a
// later test fails quietly and the first registration serves.
inline void RegisterTestClass(const char* name, WNDPROC proc, HINSTANCE instance = nullptr, UINT style = 0)
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.lpszClassName = name;
    RegisterClassExA(&wc);
}

// What a host window of NotifyingHostProc does with a control's
// notification (EN_CHANGE and the like): the control and the code, while a
// test has set it.
inline std::function<void(HWND control, WORD notify)> onControlNotify;

inline LRESULT CALLBACK NotifyingHostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND && lParam != 0 && onControlNotify)
        onControlNotify(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

namespace detail
{
struct ClassSearch
{
    const char* name;
    std::vector<HWND> found;
};

inline BOOL CALLBACK CollectOfClass(HWND hwnd, LPARAM param)
{
    auto* search = reinterpret_cast<ClassSearch*>(param);
    char cls[64] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    if (std::strcmp(cls, search->name) == 0)
        search->found.push_back(hwnd);
    return TRUE;
}
} // namespace detail

// The top-level windows of a class: of every thread, or of this one.
inline std::vector<HWND> TopWindowsOf(const char* className)
{
    detail::ClassSearch search{className, {}};
    EnumWindows(detail::CollectOfClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
inline std::vector<HWND> ThreadWindowsOf(const char* className)
{
    detail::ClassSearch search{className, {}};
    EnumThreadWindows(GetCurrentThreadId(), detail::CollectOfClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline RECT WindowRect(HWND hwnd)
{
    RECT rc{};
    GetWindowRect(hwnd, &rc);
    return rc;
}

} // namespace testwindows
