/*
 * Builds a real top-level window whose procedure turns the messages its child controls send into
 * Event records, so a test can act on a control and then ask what the parent was told. Make
 * creates the children, Proc appends to events in arrival order, and Codes, Count, Messages and
 * Last only search that vector. Posted input reaches a control when the test runs Pump, so a test
 * pumps between posting keys and checking results.
 */
#include "ControlTestSupport.h"

#include <algorithm>

namespace ctltest
{
namespace
{

const char* kParentClass = "CtlTestParent";

} // namespace

Parent::Parent()
{
    // The class stays registered for the life of the process; a second RegisterClassExA with the
    // same name would fail, so later Parents reuse the first registration.
    static bool registered = false;
    if (!registered)
    {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &Parent::Proc;
        wc.lpszClassName = kParentClass;
        RegisterClassExA(&wc);
        registered = true;
    }
    hwnd_ = CreateWindowExA(0, kParentClass, "parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 600, 400, nullptr,
                            nullptr, nullptr, nullptr);
    // Set only after CreateWindowExA has returned: messages sent during creation find a null
    // pointer in Proc, go to DefWindowProcA and are not recorded.
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Parent::~Parent()
{
    DestroyWindow(hwnd_);
    // Drains what is still queued for this thread, so that it does not reach the next test.
    Pump();
}

HWND Parent::Make(const char* cls, const char* text, DWORD style, int id, int x, int y, int w, int h, DWORD exStyle)
{
    return CreateWindowExA(exStyle, cls, text, style | WS_CHILD | WS_VISIBLE, x, y, w, h, hwnd_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

LRESULT CALLBACK Parent::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<Parent*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (self)
    {
        Event e;
        e.msg = msg;
        switch (msg)
        {
        case WM_COMMAND:
            e.id = LOWORD(wParam);
            e.code = HIWORD(wParam);
            e.from = reinterpret_cast<HWND>(lParam);
            self->events.push_back(e);
            break;
        case WM_NOTIFY:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSCROLLBAR:
        case WM_VSCROLL:
        case WM_HSCROLL:
            e.from = reinterpret_cast<HWND>(lParam);
            self->events.push_back(e);
            break;
        case WM_DRAWITEM:
            // Copied by value, because the sender's structure is only good while the message is
            // being handled.
            e.draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            self->events.push_back(e);
            return TRUE;
        case WM_DELETEITEM:
            e.deleted = *reinterpret_cast<const DELETEITEMSTRUCT*>(lParam);
            self->events.push_back(e);
            return TRUE;
        default:
            break;
        }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

std::vector<int> Parent::Codes(int id) const
{
    std::vector<int> out;
    for (const Event& e : events)
        if (e.msg == WM_COMMAND && e.id == id)
            out.push_back(e.code);
    return out;
}

int Parent::Count(int id, int code) const
{
    std::vector<int> codes = Codes(id);
    return static_cast<int>(std::count(codes.begin(), codes.end(), code));
}

std::vector<UINT> Parent::Messages(UINT msg) const
{
    std::vector<UINT> out;
    for (const Event& e : events)
        if (e.msg == msg)
            out.push_back(e.msg);
    return out;
}

// The pointer aims into events: Clear, or the next recorded message, can invalidate it. It is null
// when no such message was recorded.
const Event* Parent::Last(UINT msg) const
{
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->msg == msg)
            return &*it;
    return nullptr;
}

void Pump()
{
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

std::string TextOf(HWND hwnd)
{
    char buffer[1024] = {};
    // Text beyond 1023 characters is cut, leaving room for the terminator.
    GetWindowTextA(hwnd, buffer, sizeof(buffer));
    return buffer;
}

void Sel(HWND edit, DWORD& start, DWORD& end)
{
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
}

} // namespace ctltest
