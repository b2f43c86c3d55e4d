// Locks a window while a long request runs: its child controls are disabled,
// a half-transparent white overlay lies over its parent and a timer control
// ("wtick" of the controls library) turns in the middle of it. Unlocking
// gives everything back; controls that were disabled before the lock stay
// disabled. The catalog controller and the dialogs each own one.
// User-interface thread only; the parent window must not be subclassed by
// someone else while it is locked.
#pragma once

#include "velcore/records/RecordShape.h"

#include "windows.h"

#include <set>

class VELCORE_API CLockSplash
{
public:
    explicit CLockSplash(HINSTANCE instance);
    ~CLockSplash();
    CLockSplash(const CLockSplash&) = delete;
    CLockSplash& operator=(const CLockSplash&) = delete;

    // Locks window (null: the window locked last). True when locked, also
    // when it was locked already (nothing changes then); false, with nothing
    // changed, when no window is known or a window class cannot be
    // registered.
    bool Lock(HWND window);
    void Unlock();
    // Shows overlay and timer, locking again first when the overlay is gone.
    void Show();
    void Hide();

private:
    static LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // A catalog's list and its edit panel lock one parent: each lock
    // handles the parent's message, then the lock before it does, then the
    // parent's own procedure.
    static LRESULT Handle(CLockSplash* self, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    bool RegisterClasses();
    void Reposition(const RECT& rect);

    HINSTANCE m_instance = nullptr;
    HWND m_overlay = nullptr; // locked while not null
    HWND m_timer = nullptr;
    int m_timerWidth = 72;
    int m_timerHeight = 72;
    HWND m_window = nullptr; // kept after unlocking for a later lock
    WNDPROC m_savedProc = nullptr;
    CLockSplash* m_previous = nullptr; // the lock that held the parent before this one
    HWND m_parent = nullptr;
    std::set<HWND> m_disabled; // enabled when the lock began
};
