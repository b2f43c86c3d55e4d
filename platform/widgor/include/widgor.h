// libwidgor.so: the controls library of the client. Its timer control,
// window class "wtick", shows how long something has been running (the
// lock splash of the client core puts one over a window waiting for the
// server); the time it shows comes from the window model's clock and the
// presenter draws it. The library's own dialogs take the font the client
// hands it.
//
// Every call is made on the thread that owns the window. A call with a
// window that is not a "wtick" window does nothing (GetState answers
// false).
#pragma once

#include <cstdint>

#include "win32ui/windef.h"

namespace widgorns
{

namespace wtick
{

// Registers the window class "wtick" for the module; non-zero on success,
// also when the class is registered already for that module. Windows of the
// class are made with CreateWindowExA as any other.
int Register(HINSTANCE instance);

// The drawing mode the presenter uses (the lock splash asks for 1); kept as
// given, 0 until set.
void SwitchDrawProc(HWND hwnd, int drawProc);

// Starts counting from fromMs: the time shown grows with the clock from
// that value, in steps of stepMs (0: 1000), and stops growing at limitMs (0:
// no limit), where the count stops by itself. A negative fromMs counts from
// 0. Starting a running count starts it afresh.
void Start(HWND hwnd, DWORD limitMs, int fromMs, DWORD stepMs);

// The pen width of the drawing (1 until set); a negative width is ignored.
void SetPenWidth(HWND hwnd, int width);

// The background colour (0xFFFFFF, white, until set).
void SetBackColor(HWND hwnd, DWORD color);

// Stops counting; the time shown stays where it was. Nothing happens when
// the count is not running.
void Stop(HWND hwnd);

// What the presenter draws, and what a test reads back.
struct State
{
    bool running = false;
    // The time counted, read from the clock at the call; and the time the
    // control shows: the whole steps of it at the last step of the window's
    // timer (the presenter is told with Change::State when it moves on).
    std::uint64_t elapsedMs = 0;
    std::uint64_t shownMs = 0;
    // The clock's readings (win32ui::GetClock().NowMs()) at the last Start
    // and the last Stop (either asked for or at the limit); 0 for none.
    std::uint64_t startedAtMs = 0;
    std::uint64_t stoppedAtMs = 0;
    // How many times the count was started and stopped.
    unsigned starts = 0;
    unsigned stops = 0;
    // The arguments of the last Start.
    DWORD limitMs = 0;
    std::uint64_t fromMs = 0;
    DWORD stepMs = 1000;
    int drawProc = 0;
    int penWidth = 1;
    COLORREF backColor = 0xFFFFFF;
};

// False (out untouched) for a window that is not a "wtick" window.
bool GetState(HWND hwnd, State* out);

} // namespace wtick

// The font of the library's own dialogs; null until set. The handle stays
// the caller's.
void SetDialogsFont(HFONT font);
HFONT GetDialogsFont();

} // namespace widgorns
