// The window registry: handles, classes, creation and destruction order,
// subclassing, geometry, z-order and placement.
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "internal/MenuBar.h"
#include "win32ui/Presenter.h"

using namespace coretest;

namespace
{

class WindowTest : public CoreTest
{
};

// Each window is destroyed before the next is made, the moment when a freed handle would most
// easily be given out again. Unique handles keep a stale one from reaching a newer window.
TEST_F(WindowTest, HandlesAreNeverReused)
{
    std::set<HWND> seen;
    for (int i = 0; i < 50; ++i)
    {
        HWND w = MakeTop();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(seen.insert(w).second) << "handle given out twice";
        ASSERT_TRUE(DestroyWindow(w));
        EXPECT_FALSE(IsWindow(w));
    }
}

// A call on a dead handle must fail quietly with zero or FALSE. The log is cleared after the
// destruction, so anything in it at the end would be a message that still reached the window
// procedure.
TEST_F(WindowTest, DestroyedHandleIsANoOp)
{
    HWND w = MakeTop();
    DestroyWindow(w);
    Log().clear();
    EXPECT_EQ(SendMessageA(w, WM_USER, 1, 2), 0);
    EXPECT_FALSE(PostMessageA(w, WM_USER, 0, 0));
    EXPECT_FALSE(SetWindowTextA(w, "x"));
    EXPECT_EQ(GetWindowLongPtrA(w, GWLP_USERDATA), 0);
    EXPECT_FALSE(DestroyWindow(w));
    EXPECT_TRUE(Log().empty());
}

TEST_F(WindowTest, ClassesAreFoundByNameCaseInsensitivelyAndByAtom)
{
    WNDCLASSEXA wc{};
    ASSERT_TRUE(GetClassInfoExA(nullptr, "corerecorder", &wc));
    // The 16 extra bytes of this class are what the tests of window longs below count on.
    EXPECT_EQ(wc.cbWndExtra, 16);
    HWND w = CreateWindowExA(0, "CORERECORDER", "x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    char name[64];
    // The name comes back in the spelling it was registered with, not the one used to create the
    // window, and its length leaves out the terminator.
    EXPECT_EQ(GetClassNameA(w, name, sizeof name), 12);
    EXPECT_STREQ(name, "CoreRecorder");
    const auto atom = static_cast<ATOM>(GetClassLongPtrA(w, GCW_ATOM));
    // An atom can be passed in place of the name. Both windows stay open to the end of the test,
    // which is what makes unregistering the class fail there.
    HWND byAtom = CreateWindowExA(0, MAKEINTATOM(atom), "y", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(byAtom, nullptr);
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    // The dialog class is there before anything registered it.
    ASSERT_TRUE(GetClassInfoExA(nullptr, "#32770", &wc));
    EXPECT_EQ(wc.cbWndExtra, DLGWINDOWEXTRA);
    ASSERT_TRUE(GetClassInfoExA(nullptr, WC_DIALOG, &wc));
    // A class with windows cannot go.
    EXPECT_FALSE(UnregisterClassA("CoreRecorder", nullptr));
}

TEST_F(WindowTest, OnlyTheRegisteringModuleUnregistersAClass)
{
    // A global class of one module, and another module that asks to take a
    // class of the same name (in other letters) away.
    auto* owner = reinterpret_cast<HINSTANCE>(0x1000);
    auto* other = reinterpret_cast<HINSTANCE>(0x2000);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    // CS_GLOBALCLASS lets a window be created with another module's handle, as the last check
    // does. It does not give that module the right to remove the class.
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = owner;
    wc.lpszClassName = "SharedGrid";
    ASSERT_NE(RegisterClassExA(&wc), 0);
    EXPECT_FALSE(UnregisterClassA("sharedgrid", other));
    // The error code has to be read directly after the refused call, before another call can
    // replace it.
    EXPECT_EQ(GetLastError(), 1411u);
    // Creating a window proves that the refused request left the class registered.
    EXPECT_NE(CreateWindowExA(0, "SharedGrid", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, other, nullptr), nullptr);
}

// Checks the full list of messages, so an added, missing or swapped message fails. The sequence is
// what window procedures build on, such as setting up their state in WM_NCCREATE before a size
// arrives.
TEST_F(WindowTest, CreationSendsTheHomeSequenceWithCreateParams)
{
    HWND top = MakeTop();
    Log().clear();
    // A default Behaviour refuses nothing. Its address goes in as the creation parameter and must
    // come out unchanged in the create structure.
    Behaviour accept;
    HWND child = CreateWindowExA(0, "CoreRecorder", "kid", WS_CHILD | WS_VISIBLE, 5, 6, 70, 20, top,
                                 reinterpret_cast<HMENU>(42), nullptr, &accept);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(LastCreateParams(), &accept);
    std::vector<UINT> got;
    for (const Logged& l : Log())
        got.push_back(l.msg);
    // The first five go to the child. WM_PARENTNOTIFY then goes to the parent, at index 5, and the
    // last three come from showing the window because it has WS_VISIBLE.
    const std::vector<UINT> want = {
        WM_NCCREATE,   WM_NCCALCSIZE,        WM_CREATE,          WM_SIZE, WM_MOVE, WM_PARENTNOTIFY,
        WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED};
    EXPECT_EQ(got, want);
    EXPECT_EQ(Log()[5].hwnd, top);
    // The low word is the event and the high word is the child's id.
    EXPECT_EQ(Log()[5].wParam, MAKEWPARAM(WM_CREATE, 42));
    EXPECT_EQ(GetDlgCtrlID(child), 42);
    char text[16];
    GetWindowTextA(child, text, sizeof text);
    EXPECT_STREQ(text, "kid");
    RECT r;
    GetClientRect(child, &r);
    // Without a border the client area is as wide as the window itself.
    EXPECT_EQ(r.right, 70);
    // A top-level window is asked for its min/max sizes first.
    Log().clear();
    MakeTop();
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().front().msg, WM_GETMINMAXINFO);
    // No WM_PARENTNOTIFY for a child that asks not to tell.
    Log().clear();
    CreateWindowExA(WS_EX_NOPARENTNOTIFY, "CoreRecorder", "", WS_CHILD, 0, 0, 1, 1, top, nullptr, nullptr, nullptr);
    EXPECT_TRUE(Only({WM_PARENTNOTIFY}).empty());
}

// A window can refuse its own creation at two points, and how much is undone depends on how far it
// got. After a refused WM_NCCREATE there is no WM_DESTROY, only WM_NCDESTROY; after a refused
// WM_CREATE both are sent.
TEST_F(WindowTest, CreationAbortsOnRefusal)
{
    struct Case
    {
        const char* name;
        Behaviour b;
        std::vector<UINT> tail; // the last messages the window got
    };
    const Case cases[] = {
        {"WM_NCCREATE FALSE", Behaviour{true, false}, {WM_NCCREATE, WM_NCDESTROY}},
        {"WM_CREATE -1", Behaviour{false, true}, {WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Log().clear();
        // A copy, because the table is const and the creation parameter is a pointer to non-const
        // data.
        Behaviour b = c.b;
        HWND w =
            CreateWindowExA(0, "CoreRecorder", "x", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, &b);
        EXPECT_EQ(w, nullptr);
        // Protects the subtraction below: with fewer messages than expected the unsigned
        // difference would wrap around.
        ASSERT_GE(Log().size(), c.tail.size());
        std::vector<UINT> tail;
        // Just the end of the log is compared, since other messages, such as the question for
        // min/max sizes, may come before it.
        for (std::size_t i = Log().size() - c.tail.size(); i < Log().size(); ++i)
            tail.push_back(Log()[i].msg);
        EXPECT_EQ(tail, c.tail);
        // The call returned no handle, so it is taken from the log, where the window did get
        // messages before it was refused.
        EXPECT_FALSE(IsWindow(Log().front().hwnd));
        // The window asked for WS_VISIBLE, but a refused one must never be shown.
        EXPECT_TRUE(Only({WM_SHOWWINDOW}).empty());
    }
}

// The tree is top with children a and b, a1 inside a, and a popup owned by top. Focus, capture and
// a timer are placed inside it, so the test also covers what has to be given up when the windows
// go.
TEST_F(WindowTest, DestructionOrderOwnedFirstThenDestroyParentFirstNcDestroyChildrenFirst)
{
    HWND top = MakeTop("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND a = MakeChild(top, 1);
    HWND a1 = MakeChild(a, 11);
    HWND b = MakeChild(top, 2);
    HWND owned = MakeTop("owned", WS_POPUP | WS_VISIBLE, top);
    SetFocus(a1);
    ASSERT_EQ(GetFocus(), a1);
    SetCapture(b);
    UINT_PTR timer = SetTimer(a, 5, 100, nullptr);
    ASSERT_EQ(timer, 5u);
    Log().clear();
    ASSERT_TRUE(DestroyWindow(top));
    auto order = Only({WM_DESTROY, WM_NCDESTROY});
    // The owned popup is finished completely before top starts. WM_DESTROY then runs from parent
    // to child, while the children still exist, and WM_NCDESTROY runs from child to parent, so top
    // gets the last message of all.
    const std::vector<std::pair<HWND, UINT>> want = {
        {owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {top, WM_DESTROY}, {a, WM_DESTROY},   {a1, WM_DESTROY},
        {b, WM_DESTROY},     {a1, WM_NCDESTROY},    {a, WM_NCDESTROY}, {b, WM_NCDESTROY}, {top, WM_NCDESTROY},
    };
    EXPECT_EQ(order, want);
    for (HWND h : {top, a, a1, b, owned})
        EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    // FALSE means there is nothing left to kill: the timer went away with its window.
    EXPECT_FALSE(KillTimer(a, 5));
    // The focus left before the window went.
    bool killed = false;
    for (const Logged& l : Log())
        if (l.hwnd == a1 && l.msg == WM_KILLFOCUS)
            killed = true;
    EXPECT_TRUE(killed);
}

// A subclass procedure in front of the recorder: it sees each message
// first, then passes it on with CallWindowProc.
WNDPROC g_old = nullptr;
// A window procedure has no argument for the test's own data, so the record is global. It outlives
// a test and has to be cleared before use.
std::vector<UINT> g_seenBySubclass;
LRESULT CALLBACK Subclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    g_seenBySubclass.push_back(msg);
    // Adding to the old procedure's result makes both parts visible: the recorder returns 0, so 99
    // means the message passed through both, and 0 means the subclass was not called.
    if (msg == WM_USER + 1)
        return 99 + CallWindowProcA(g_old, hwnd, msg, wParam, lParam);
    return CallWindowProcA(g_old, hwnd, msg, wParam, lParam);
}

TEST_F(WindowTest, SubclassChainSeesMessagesFirstAndRestoringRemovesIt)
{
    HWND w = MakeTop();
    const auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(w, GWLP_WNDPROC));
    g_seenBySubclass.clear();
    // Setting the procedure returns the previous one. It has to be stored before the first message
    // arrives, because Subclass forwards everything through g_old.
    g_old = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclass)));
    EXPECT_EQ(g_old, original);
    Log().clear();
    EXPECT_EQ(SendMessageA(w, WM_USER + 1, 0, 0), 99);
    ASSERT_EQ(g_seenBySubclass.size(), 1u);
    ASSERT_EQ(Log().size(), 1u) << "the old procedure is reached through CallWindowProc";
    EXPECT_EQ(Log()[0].msg, static_cast<UINT>(WM_USER + 1));
    // Putting the old procedure back takes the subclass out of the chain.
    EXPECT_EQ(SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_old)),
              reinterpret_cast<LONG_PTR>(&Subclass));
    g_seenBySubclass.clear();
    // The same message now gives the recorder's plain 0 and leaves no trace in the subclass
    // record.
    EXPECT_EQ(SendMessageA(w, WM_USER + 1, 0, 0), 0);
    EXPECT_TRUE(g_seenBySubclass.empty());
}

TEST_F(WindowTest, WindowLongsExtraBytesAndProperties)
{
    HWND w = MakeTop();
    // Setting a value returns the previous one, so 0 here means that the slot was still empty and
    // not that the call failed.
    EXPECT_EQ(SetWindowLongPtrA(w, GWLP_USERDATA, 1234), 0);
    EXPECT_EQ(GetWindowLongPtrA(w, GWLP_USERDATA), 1234);
    // A pointer-sized value at index 8 fills bytes 8 to 15, the last place where it fits into the
    // 16 bytes. Index 9 would need byte 16.
    EXPECT_EQ(SetWindowLongPtrA(w, 8, 77), 0);
    EXPECT_EQ(GetWindowLongPtrA(w, 8), 77);
    // Past the class's 16 extra bytes: refused.
    EXPECT_EQ(SetWindowLongPtrA(w, 9, 1), 0);
    // The refused write must not have touched part of the value next to it.
    EXPECT_EQ(GetWindowLongPtrA(w, 8), 77);
    EXPECT_EQ(GetWindowLongPtrA(w, 16), 0);
    int data = 0;
    // Property names ignore case, so all three spellings reach the same entry. The window keeps
    // the bare pointer, and removing the property hands it back.
    EXPECT_TRUE(SetPropA(w, "Anchor", &data));
    EXPECT_EQ(GetPropA(w, "ANCHOR"), &data);
    EXPECT_EQ(RemovePropA(w, "anchor"), &data);
    EXPECT_EQ(GetPropA(w, "Anchor"), nullptr);
    // Style changes go through WM_STYLECHANGING / WM_STYLECHANGED.
    Log().clear();
    SetWindowLongA(w, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_BORDER));
    EXPECT_EQ(Only({WM_STYLECHANGING, WM_STYLECHANGED}).size(), 2u);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE)), static_cast<DWORD>(WS_POPUP | WS_BORDER));
}

// Goes both ways: AdjustWindowRectEx grows a client rectangle to a window rectangle, and a window
// created with that must end up with the same client area. If the two used different metrics,
// client areas would come out a few pixels off.
TEST_F(WindowTest, NonClientMetricsAgreeWithAdjustWindowRect)
{
    struct Case
    {
        DWORD style, exStyle;
        // A RECT used as four thicknesses, not as a position.
        RECT frame; // left, top, right, bottom thickness
    };
    const Case cases[] = {
        {WS_POPUP, 0, {0, 0, 0, 0}},
        {WS_POPUP | WS_BORDER, 0, {1, 1, 1, 1}},
        {WS_POPUP | WS_CAPTION, 0, {4, 27, 4, 4}},
        {WS_POPUP | WS_THICKFRAME, 0, {4, 4, 4, 4}},
        {WS_POPUP | WS_CAPTION | WS_THICKFRAME, WS_EX_CLIENTEDGE, {6, 29, 6, 6}},
        {WS_POPUP, WS_EX_DLGMODALFRAME, {4, 4, 4, 4}},
    };
    for (const Case& c : cases)
    {
        // A client area of 200 by 100 at (100, 100). With the caption style it grows to left 96,
        // top 73, right 304 and bottom 204, a window of 208 by 131; taking off 27 + 4 in height
        // gives 100 again.
        RECT r{100, 100, 300, 200};
        ASSERT_TRUE(AdjustWindowRectEx(&r, c.style, FALSE, c.exStyle));
        EXPECT_EQ(r.left, 100 - c.frame.left);
        EXPECT_EQ(r.top, 100 - c.frame.top);
        EXPECT_EQ(r.right, 300 + c.frame.right);
        EXPECT_EQ(r.bottom, 200 + c.frame.bottom);
        HWND w = CreateWindowExA(c.exStyle, "CoreRecorder", "", c.style, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
        RECT client;
        GetClientRect(w, &client);
        EXPECT_EQ(client.right, 200);
        EXPECT_EQ(client.bottom, 100);
        // The size alone could be right with the frame on the wrong sides, so the position of the
        // client corner is checked as well.
        POINT origin{0, 0};
        ClientToScreen(w, &origin);
        EXPECT_EQ(origin.x, 100);
        EXPECT_EQ(origin.y, 100);
    }
}

TEST_F(WindowTest, ChildRectanglesAreInParentClientCoordinates)
{
    // With the caption frame of 4 and 27 the client area starts at (204, 127) on the screen and is
    // 292 by 169 in size.
    HWND top = CreateWindowExA(0, "CoreRecorder", "", WS_POPUP | WS_CAPTION | WS_VISIBLE, 200, 100, 300, 200, nullptr,
                               nullptr, nullptr, nullptr);
    HWND child = CreateWindowExA(0, "CoreRecorder", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 20, 50, 30, top, nullptr,
                                 nullptr, nullptr);
    RECT r;
    GetWindowRect(child, &r);
    // The parent's position, its frame and the child's offset add up to 214, and in the same way
    // to 147 for the top.
    EXPECT_EQ(r.left, 200 + 4 + 10);
    EXPECT_EQ(r.top, 100 + 27 + 20);
    POINT p{0, 0};
    MapWindowPoints(child, top, &p, 1);
    // Mapping starts at the child's client corner, so its one-pixel border is added to the
    // position (10, 20).
    EXPECT_EQ(p.x, 11);
    EXPECT_EQ(p.y, 21);
    POINT screen{r.left + 5, r.top + 5};
    EXPECT_EQ(WindowFromPoint(screen), child);
    // The child covers 10 to 60 and 20 to 50 in the parent. The first point is inside it; the
    // second hits no child but is still in the parent's client area, so the parent itself is the
    // answer.
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{12, 22}), child);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{200, 150}), top);
    Log().clear();
    // Position and size both change, so WM_MOVE and WM_SIZE are both due, once each, after the two
    // position messages. The order between those two is left open.
    MoveWindow(child, 30, 40, 60, 35, TRUE);
    auto moves = Only({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE});
    ASSERT_EQ(moves.size(), 4u);
    EXPECT_EQ(moves[0].second, static_cast<UINT>(WM_WINDOWPOSCHANGING));
    EXPECT_EQ(moves[1].second, static_cast<UINT>(WM_WINDOWPOSCHANGED));
    RECT c;
    GetClientRect(child, &c);
    // 60 by 35 less a border of one pixel on each side.
    EXPECT_EQ(c.right, 58);
    EXPECT_EQ(c.bottom, 33);
}

TEST_F(WindowTest, TreeNavigationAndEnumeration)
{
    HWND top = MakeTop("main");
    HWND a = MakeChild(top, 1);
    HWND a1 = MakeChild(a, 11);
    HWND b = MakeChild(top, 2);
    EXPECT_EQ(GetWindow(top, GW_CHILD), a); // creation order is z-order from the top
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDPREV), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDLAST), b);
    EXPECT_EQ(GetParent(a1), a);
    EXPECT_EQ(GetAncestor(a1, GA_ROOT), top);
    // The parent of a top-level window is the desktop window in this call, not null.
    EXPECT_EQ(GetAncestor(top, GA_PARENT), GetDesktopWindow());
    EXPECT_TRUE(IsChild(top, a1));
    EXPECT_FALSE(IsChild(a, b));
    std::vector<HWND> all;
    EnumChildWindows(
        top,
        [](HWND h, LPARAM p)
        {
            reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    // The enumeration goes down before it goes on: a1, inside a, comes before a's sibling b.
    EXPECT_EQ(all, (std::vector<HWND>{a, a1, b}));
    HWND popup = MakeTop("popup", WS_POPUP, top);
    // A popup created with another window as parent is owned by it and is not its child. GetParent
    // still reports the owner.
    EXPECT_EQ(GetWindow(popup, GW_OWNER), top);
    EXPECT_EQ(GetParent(popup), top);
    EXPECT_EQ(GetAncestor(popup, GA_ROOTOWNER), top);
    EXPECT_EQ(FindWindowA("CoreRecorder", "MAIN"), top);
    // The search begins after a, so the window with the same title before that point is skipped
    // and b is found. The null class accepts any class.
    EXPECT_EQ(FindWindowExA(top, a, nullptr, "child"), b);
    DWORD pid = 0;
    EXPECT_EQ(GetWindowThreadProcessId(top, &pid), static_cast<DWORD>(GetCurrentThreadId()));
    EXPECT_EQ(pid, GetCurrentProcessId());
    std::vector<HWND> tops;
    EnumThreadWindows(
        static_cast<DWORD>(GetCurrentThreadId()),
        [](HWND h, LPARAM p)
        {
            reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&tops));
    // Top-level windows only: main and its popup, without the three children.
    EXPECT_EQ(tops.size(), 2u);
    RECT desk;
    GetWindowRect(GetDesktopWindow(), &desk);
    EXPECT_EQ(desk.right, 1920);
    EXPECT_EQ(desk.bottom, 1080);
}

TEST_F(WindowTest, ZOrderTopBottomTopmostAndInsertAfter)
{
    HWND a = MakeTop("a", WS_POPUP | WS_VISIBLE);
    HWND b = MakeTop("b", WS_POPUP | WS_VISIBLE);
    HWND c = MakeTop("c", WS_POPUP | WS_VISIBLE);
    // Collects the top-level windows from the top of the z-order down.
    auto order = []
    {
        std::vector<HWND> v;
        for (HWND h = GetTopWindow(nullptr); h != nullptr; h = GetWindow(h, GW_HWNDNEXT))
            v.push_back(h);
        return v;
    };
    // A new window goes on top of the older ones, so the list is the reverse of the creation
    // order.
    EXPECT_EQ(order(), (std::vector<HWND>{c, b, a}));
    // The flags keep position, size and activation as they are, which makes the zeros in this and
    // the following calls meaningless.
    SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(order(), (std::vector<HWND>{b, a, c}));
    SetWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(order(), (std::vector<HWND>{a, b, c}));
    // HWND_TOP keeps a non-topmost window under the topmost ones.
    SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(order(), (std::vector<HWND>{a, c, b}));
    // Placing a topmost window behind an ordinary one also ends its topmost state, otherwise it
    // could not stay there. The style bit checked last has to follow.
    SetWindowPos(a, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(order(), (std::vector<HWND>{c, b, a}));
    EXPECT_FALSE(GetWindowLongA(a, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(WindowTest, ShowStatesAndPlacement)
{
    HWND w = CreateWindowExA(0, "CoreRecorder", "", WS_OVERLAPPEDWINDOW, 100, 50, 400, 300, nullptr, nullptr, nullptr,
                             nullptr);
    Log().clear();
    // The return value tells whether the window was visible before, not whether the call worked.
    EXPECT_FALSE(ShowWindow(w, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_EQ(GetActiveWindow(), w);
    ASSERT_FALSE(Only({WM_SHOWWINDOW}).empty());
    ShowWindow(w, SW_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(w));
    RECT r;
    GetWindowRect(w, &r);
    // A maximized window hangs its frame of 4 pixels over the screen on both sides, so it is 8
    // wider than the 1920 of the desktop.
    EXPECT_EQ(r.right - r.left, 1920 + 8);
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    ASSERT_TRUE(GetWindowPlacement(w, &wp));
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    // The normal position keeps the rectangle from before maximizing: left 100, and right 100 +
    // 400 = 500.
    EXPECT_EQ(wp.rcNormalPosition.left, 100);
    EXPECT_EQ(wp.rcNormalPosition.right, 500);
    ShowWindow(w, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(w));
    ASSERT_TRUE(GetWindowPlacement(w, &wp));
    // The flag remembers that the window was maximized before it was minimized. It decides what
    // the first restore does; a second one is needed to get back to the normal rectangle.
    EXPECT_EQ(wp.flags & WPF_RESTORETOMAXIMIZED, static_cast<UINT>(WPF_RESTORETOMAXIMIZED));
    ShowWindow(w, SW_RESTORE);
    EXPECT_TRUE(IsZoomed(w)) << "restoring a window minimized from maximized maximizes it";
    ShowWindow(w, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(w));
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 100);
    // Top 50 plus height 300.
    EXPECT_EQ(r.bottom, 350);
    // Placement puts a window back where it was saved.
    wp.length = sizeof wp;
    wp.flags = 0;
    wp.showCmd = SW_SHOWNORMAL;
    wp.rcNormalPosition = RECT{10, 20, 610, 420};
    ASSERT_TRUE(SetWindowPlacement(w, &wp));
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.right, 610);
    EXPECT_EQ(r.bottom, 420);
    // The length field tells which structure is passed and must be filled in; with any other size
    // the call is refused.
    wp.length = 0;
    EXPECT_FALSE(SetWindowPlacement(w, &wp));
}

TEST_F(WindowTest, FocusActivationCaptureAndEnable)
{
    HWND one = MakeTop("one", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND edit = MakeChild(one, 1);
    HWND two = MakeTop("two", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // The visible window created last is the active one, so focusing a child of the other has to
    // change the activation.
    EXPECT_EQ(GetActiveWindow(), two);
    Log().clear();
    SetFocus(edit);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(GetActiveWindow(), one) << "focusing a child activates its window";
    auto seq = Only({WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS});
    ASSERT_GE(seq.size(), 3u);
    // The old window hears of its deactivation first and the new focus window is told last, when
    // the activation is settled. Just the two ends are fixed, because the number of messages
    // between them is not checked.
    EXPECT_EQ(seq.front(), std::make_pair(two, static_cast<UINT>(WM_ACTIVATE)));
    EXPECT_EQ(seq.back(), std::make_pair(edit, static_cast<UINT>(WM_SETFOCUS)));
    // Disabling the focus window moves the focus away.
    Log().clear();
    // The return value is the earlier disabled state: FALSE here because the control was enabled,
    // TRUE for the call that enables it again.
    EXPECT_FALSE(EnableWindow(edit, FALSE));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(Only({WM_ENABLE}).size(), 1u);
    EXPECT_EQ(SetFocus(edit), nullptr);
    EXPECT_EQ(GetFocus(), nullptr) << "a disabled window takes no focus";
    EXPECT_TRUE(EnableWindow(edit, TRUE));
    Log().clear();
    SetCapture(edit);
    SetCapture(one);
    // The window that loses the capture is told, and the one that gains it is not, so a single
    // message is expected.
    ASSERT_EQ(Only({WM_CAPTURECHANGED}).size(), 1u);
    EXPECT_EQ(Only({WM_CAPTURECHANGED})[0].first, edit);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
}

} // namespace

namespace
{

// Records each change it is told of. It is registered by its address, so the tests have to remove
// it before it goes out of scope.
class Observer final : public win32ui::IWindowObserver
{
public:
    void OnWindowChange(HWND hwnd, win32ui::Change what) override { seen.emplace_back(hwnd, what); }
    std::vector<std::pair<HWND, win32ui::Change>> seen;
    // Tells whether the change came at any time since the record was last cleared. It says nothing
    // about order or number.
    bool Saw(HWND h, win32ui::Change c) const
    {
        return std::find(seen.begin(), seen.end(), std::make_pair(h, c)) != seen.end();
    }
};

TEST_F(WindowTest, ObserversHearWhatChangesAndNotWhileRedrawIsOff)
{
    Observer o;
    win32ui::AddWindowObserver(&o);
    HWND w = MakeTop("watched", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    EXPECT_TRUE(o.Saw(w, win32ui::Change::Created));
    EXPECT_TRUE(o.Saw(w, win32ui::Change::Visibility));
    SetWindowTextA(w, "renamed");
    EXPECT_TRUE(o.Saw(w, win32ui::Change::Text));
    MoveWindow(w, 0, 0, 500, 400, TRUE);
    EXPECT_TRUE(o.Saw(w, win32ui::Change::Geometry));
    // The earlier rename is already in the record, so without clearing it the check for silence
    // below could not hold.
    o.seen.clear();
    SendMessageA(w, WM_SETREDRAW, FALSE, 0);
    SetWindowTextA(w, "quiet");
    EXPECT_FALSE(o.Saw(w, win32ui::Change::Text));
    SendMessageA(w, WM_SETREDRAW, TRUE, 0);
    // While redraw was off the text change was not reported. Turning redraw on sends one Redraw
    // instead, from which an observer knows to read the window afresh.
    EXPECT_TRUE(o.Saw(w, win32ui::Change::Redraw));
    // Destroyed while the observer is still registered, since the last report comes during the
    // destruction.
    DestroyWindow(w);
    EXPECT_TRUE(o.Saw(w, win32ui::Change::Destroyed));
    win32ui::RemoveWindowObserver(&o);
}

TEST_F(WindowTest, MenuBarTakesALineOffTheClientAreaAndGoesWithTheWindow)
{
    HMENU bar = CreateMenu();
    // For a top-level window the menu argument is a real menu, while for a child the same argument
    // carries its id. That is why the two share one slot and why a child can have no bar.
    HWND w = CreateWindowExA(0, "CoreRecorder", "framed", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, bar, nullptr,
                             nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(win32ui::internal::GetWindowMenuBar(w), bar);
    EXPECT_EQ(GetWindowLongPtrA(w, GWLP_ID), reinterpret_cast<LONG_PTR>(bar)) << "a top-level window's id is its menu";
    RECT withBar;
    GetClientRect(w, &withBar);

    Observer o;
    win32ui::AddWindowObserver(&o);
    Log().clear();
    // Taking the bar off passes the ownership back to the caller, so the menu has to live on. It
    // is put back further down, and from then on the window owns it again.
    ASSERT_TRUE(win32ui::internal::SetWindowMenuBar(w, nullptr));
    EXPECT_EQ(win32ui::internal::GetWindowMenuBar(w), nullptr);
    EXPECT_TRUE(IsMenu(bar)) << "the old bar is the caller's again";
    RECT without;
    GetClientRect(w, &without);
    EXPECT_EQ(without.bottom - withBar.bottom, 20) << "the bar's line is given back";
    // The client area has to be worked out anew, and once is enough: more would mean repeated
    // layout for one change.
    EXPECT_EQ(Only({WM_NCCALCSIZE}).size(), 1u);
    EXPECT_TRUE(o.Saw(w, win32ui::Change::State));

    ASSERT_TRUE(win32ui::internal::SetWindowMenuBar(w, bar));
    RECT again;
    GetClientRect(w, &again);
    EXPECT_EQ(again.bottom, withBar.bottom);
    win32ui::RemoveWindowObserver(&o);

    // Refused: a child window, a handle that is no menu, a bad window.
    HWND child = MakeChild(w, 7);
    EXPECT_FALSE(win32ui::internal::SetWindowMenuBar(child, bar));
    EXPECT_EQ(win32ui::internal::GetWindowMenuBar(child), nullptr);
    EXPECT_FALSE(win32ui::internal::SetWindowMenuBar(w, reinterpret_cast<HMENU>(0x7777)));
    // A refused menu must leave the present bar in place and not remove it first.
    EXPECT_EQ(win32ui::internal::GetWindowMenuBar(w), bar);
    EXPECT_FALSE(win32ui::internal::SetWindowMenuBar(reinterpret_cast<HWND>(0x1234), nullptr));
    EXPECT_EQ(win32ui::internal::GetWindowMenuBar(nullptr), nullptr);

    DestroyWindow(w);
    EXPECT_FALSE(IsMenu(bar)) << "the bar is destroyed with its window";
}

TEST_F(WindowTest, DeferredPositionsApplyTogetherAndBadHandlesAreRefused)
{
    HWND top = MakeTop();
    HWND a = MakeChild(top, 1);
    HWND b = MakeChild(top, 2);
    HDWP batch = BeginDeferWindowPos(2);
    ASSERT_NE(batch, nullptr);
    // The handle returned by each call replaces the one before. A null means that the batch is
    // lost, so the old value must not be used any further.
    batch = DeferWindowPos(batch, a, nullptr, 1, 2, 30, 40, SWP_NOZORDER);
    batch = DeferWindowPos(batch, b, nullptr, 5, 6, 70, 80, SWP_NOZORDER);
    ASSERT_NE(batch, nullptr);
    RECT r;
    GetClientRect(a, &r);
    // The child still has the width it was created with; the 30 asked for is only stored in the
    // batch.
    EXPECT_EQ(r.right, 50) << "nothing moves before the batch ends";
    EXPECT_TRUE(EndDeferWindowPos(batch));
    GetClientRect(b, &r);
    EXPECT_EQ(r.right, 70);
    EXPECT_EQ(r.bottom, 80);
    EXPECT_FALSE(EndDeferWindowPos(batch)) << "a batch ends once";

    // A bad window loses the whole batch; handles never handed out are refused.
    HDWP lost = BeginDeferWindowPos(1);
    EXPECT_EQ(DeferWindowPos(lost, reinterpret_cast<HWND>(0x4321), nullptr, 0, 0, 1, 1, 0), nullptr);
    // The failed call has already thrown the batch away, so there is nothing left to end.
    EXPECT_FALSE(EndDeferWindowPos(lost));
    EXPECT_EQ(DeferWindowPos(reinterpret_cast<HDWP>(0x1234), a, nullptr, 0, 0, 1, 1, 0), nullptr);
    EXPECT_FALSE(EndDeferWindowPos(reinterpret_cast<HDWP>(0x1234)));
    // A negative count is refused and gives no batch.
    EXPECT_EQ(BeginDeferWindowPos(-1), nullptr);
}

TEST_F(WindowTest, DefaultProcedureCloseContextMenuHelpAndPrint)
{
    HWND top = MakeTop("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND child = MakeChild(top, 1);
    HWND grandchild = MakeChild(child, 2);
    Log().clear();
    SendMessageA(grandchild, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(grandchild), MAKELPARAM(5, 5));
    // One message sent to the innermost window arrives at all three: the default procedure hands
    // it on to the parent until a window without one is reached.
    EXPECT_EQ(Only({WM_CONTEXTMENU}).size(), 3u) << "passed up to each parent";
    HELPINFO help{sizeof(HELPINFO), 1, 2, nullptr, 0, {}};
    Log().clear();
    SendMessageA(grandchild, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
    // Help requests climb in the same way, so the last to receive it is the top window.
    EXPECT_EQ(Only({WM_HELP}).back().first, top);
    // WM_PRINT: background and client of the window, then each child's.
    Log().clear();
    SendMessageA(top, WM_PRINT, 0, PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
    auto printed = Only({WM_ERASEBKGND, WM_PRINTCLIENT});
    // Two messages for each of the three windows, from the outside in, so that children are drawn
    // over their parent's background.
    ASSERT_EQ(printed.size(), 6u);
    EXPECT_EQ(printed[0], std::make_pair(top, static_cast<UINT>(WM_ERASEBKGND)));
    EXPECT_EQ(printed[1], std::make_pair(top, static_cast<UINT>(WM_PRINTCLIENT)));
    EXPECT_EQ(printed[5], std::make_pair(grandchild, static_cast<UINT>(WM_PRINTCLIENT)));
    Log().clear();
    SendMessageA(top, WM_PRINT, 0, PRF_CLIENT);
    EXPECT_EQ(Only({WM_PRINTCLIENT}).size(), 1u) << "without PRF_CHILDREN only the window";
    // The answer tells controls which text form to use in their notifications.
    EXPECT_EQ(SendMessageA(top, WM_NOTIFYFORMAT, 0, NF_QUERY), NFR_ANSI);
    // Close through the system menu destroys the window.
    SendMessageA(top, WM_SYSCOMMAND, SC_CLOSE, 0);
    // The default procedure turns the system command into a close request and answers that by
    // destroying the window, children included.
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(grandchild));
}

} // namespace
