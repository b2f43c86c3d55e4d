// A parent window that records what its controls tell it, and the helpers
// the control tests share.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richedit.h"
#include "win32ui/Input.h"
#include "windows.h"

namespace ctltest
{

struct Event
{
    UINT msg = 0;
    int id = 0;   // WM_COMMAND: the control's id
    int code = 0; // WM_COMMAND: the notice
    HWND from = nullptr;
    DRAWITEMSTRUCT draw{};
    DELETEITEMSTRUCT deleted{};
};

// The recording parent. Its WM_CTLCOLOR* answers come from the default
// procedure, so they are what any parent that does not care answers.
class Parent
{
public:
    Parent();
    ~Parent();
    Parent(const Parent&) = delete;
    Parent& operator=(const Parent&) = delete;

    HWND Hwnd() const { return hwnd_; }
    HWND Make(const char* cls, const char* text, DWORD style, int id, int x = 0, int y = 0, int w = 200, int h = 20,
              DWORD exStyle = 0);

    std::vector<Event> events;
    void Clear() { events.clear(); }
    // The WM_COMMAND notices of control id, in order.
    std::vector<int> Codes(int id) const;
    int Count(int id, int code) const;
    std::vector<UINT> Messages(UINT msg) const;
    const Event* Last(UINT msg) const;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    HWND hwnd_ = nullptr;
};

// Hands the calling thread's posted messages out as a message loop does.
void Pump();
std::string TextOf(HWND hwnd);
void Sel(HWND edit, DWORD& start, DWORD& end);

} // namespace ctltest
