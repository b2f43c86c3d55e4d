// A parent window for the common-control tests: it keeps a copy of every
// notice its controls send (WM_NOTIFY records copied whole, WM_COMMAND,
// WM_VSCROLL / WM_HSCROLL) and answers notices as a test tells it to.
#pragma once

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <commctrl.h>

#include "win32ui/Input.h"
#include "win32ui/testing/TestKit.h"
#include "windows.h"

// Rectangles compare and print in the assertions.
inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline void PrintTo(const RECT& r, std::ostream* os)
{
    *os << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

namespace commontest
{

struct Record
{
    UINT msg = 0;    // WM_NOTIFY, WM_COMMAND, WM_VSCROLL or WM_HSCROLL
    UINT code = 0;   // the notice (WM_COMMAND: the high word; scrolls: the request)
    UINT_PTR id = 0; // idFrom / the control id
    HWND from = nullptr;
    WORD pos = 0;            // scrolls: the position in the high word
    std::vector<BYTE> bytes; // WM_NOTIFY: the whole record

    template <class T>
    T As() const
    {
        T out{};
        std::memcpy(&out, bytes.data(), std::min(bytes.size(), sizeof(T)));
        return out;
    }
};

class Parent
{
public:
    // A top-level window; with dialog, a modeless dialog whose procedure
    // answers through DWLP_MSGRESULT.
    explicit Parent(bool dialog = false);
    ~Parent();
    Parent(const Parent&) = delete;
    Parent& operator=(const Parent&) = delete;

    HWND Hwnd() const { return hwnd_; }
    HWND Make(const char* cls, DWORD style, int id, int x = 10, int y = 10, int w = 200, int h = 100,
              const char* text = "");

    std::vector<Record> records;
    void Clear() { records.clear(); }
    // The WM_NOTIFY codes, in order.
    std::vector<UINT> Codes() const;
    std::vector<const Record*> Of(UINT code) const;
    int Count(UINT code) const { return static_cast<int>(Of(code).size()); }
    const Record* Last(UINT code) const;

    // The answer to a notice code (0 when none is set).
    std::map<UINT, LRESULT> answers;
    // Called for every WM_NOTIFY before it is recorded; answers when it
    // sets handled.
    std::function<LRESULT(NMHDR* hdr, bool& handled)> respond;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled);

private:
    HWND hwnd_ = nullptr;
    bool dialog_ = false;
};

// Runs the thread's queue (posted input, timers) until it is empty.
inline void Pump()
{
    win32ui::testing::PumpMessages();
}

inline std::string TextOf(HWND hwnd)
{
    char buffer[512] = {};
    GetWindowTextA(hwnd, buffer, sizeof(buffer));
    return buffer;
}

inline SYSTEMTIME Date(WORD y, WORD m, WORD d, WORD h = 0, WORD min = 0, WORD s = 0)
{
    SYSTEMTIME st{};
    st.wYear = y;
    st.wMonth = m;
    st.wDay = d;
    st.wHour = h;
    st.wMinute = min;
    st.wSecond = s;
    return st;
}

// The fixture of most tests: a fresh window model and a plain top-level
// parent for the controls under test.
class ParentTest : public win32ui::testing::ModelTest
{
protected:
    std::unique_ptr<Parent> parent;

    void SetUp() override
    {
        ModelTest::SetUp();
        parent = std::make_unique<Parent>();
    }
};

} // namespace commontest
