// InitCommonControlsEx, the classes being there, and the subclassing calls.
#include "CommonTestSupport.h"

namespace
{

using commontest::Parent;

class CommonInit : public win32ui::testing::ModelTest
{
};

TEST_F(CommonInit, InitCommonControlsExChecksTheRecordSize)
{
    struct Case
    {
        DWORD size;
        DWORD classes;
        BOOL expected;
    };
    // Only the exact record size passes: one byte less and four bytes more are both refused,
    // whatever classes are asked for.
    const Case cases[] = {
        {sizeof(INITCOMMONCONTROLSEX), 0x1FFF, TRUE},
        {sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES, TRUE},
        {0, 0x1FFF, FALSE},
        {sizeof(INITCOMMONCONTROLSEX) - 1, 0x1FFF, FALSE},
        {sizeof(INITCOMMONCONTROLSEX) + 4, 0x1FFF, FALSE},
    };
    for (const Case& c : cases)
    {
        INITCOMMONCONTROLSEX icc{c.size, c.classes};
        EXPECT_EQ(c.expected, InitCommonControlsEx(&icc)) << c.size;
    }
    EXPECT_FALSE(InitCommonControlsEx(nullptr));
}

TEST_F(CommonInit, EveryClassMakesAWindowThatKeepsItsClassName)
{
    Parent parent;
    const char* classes[] = {PROGRESS_CLASSA, UPDOWN_CLASSA, DATETIMEPICK_CLASSA, WC_TABCONTROLA,  WC_TREEVIEWA,
                             WC_LISTVIEWA,    WC_HEADERA,    TOOLBARCLASSNAMEA,   REBARCLASSNAMEA, STATUSCLASSNAMEA};
    for (const char* cls : classes)
    {
        HWND hwnd = parent.Make(cls, 0, 100);
        ASSERT_NE(nullptr, hwnd) << cls;
        char name[64] = {};
        GetClassNameA(hwnd, name, sizeof(name));
        // The name must match in case too, so a class registered under a different spelling fails
        // here.
        EXPECT_STREQ(cls, name);
        EXPECT_TRUE(DestroyWindow(hwnd));
    }
    // The tooltip is a top-level popup owned by the parent, so it is created directly and not
    // through Make. It must stay hidden until something shows it.
    HWND tip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent.Hwnd(), nullptr, nullptr, nullptr);
    EXPECT_NE(nullptr, tip);
    EXPECT_FALSE(IsWindowVisible(tip));
    DestroyWindow(tip);
}

// Subclass chains: the newest runs first, DefSubclassProc reaches the next
// and the window's own procedure; removing puts the procedure back.
std::vector<std::string> g_calls;

// Logs only WM_USER + 7, because creating and destroying a window sends other messages as well.
// The logged data shows which reference value the entry held when it ran.
LRESULT CALLBACK First(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    if (msg == WM_USER + 7)
        g_calls.push_back("first:" + std::to_string(data));
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

// Adds 100 to whatever the rest of the chain answers, so the final result proves that this
// procedure wraps the others.
LRESULT CALLBACK Second(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (msg == WM_USER + 7)
    {
        g_calls.push_back("second");
        return DefSubclassProc(hwnd, msg, wParam, lParam) + 100;
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK Base(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_USER + 7)
    {
        g_calls.push_back("base");
        return 1;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST_F(CommonInit, SubclassChainRunsNewestFirstAndUnwinds)
{
    // The log is a global and must be emptied before the window is used.
    g_calls.clear();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = Base;
    wc.lpszClassName = "SubclassBase";
    RegisterClassExA(&wc);
    HWND hwnd = CreateWindowExA(0, "SubclassBase", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hwnd);
    ASSERT_TRUE(SetWindowSubclass(hwnd, First, 1, 5));
    // An entry is identified by procedure and id together, so Second may use id 1 beside First.
    ASSERT_TRUE(SetWindowSubclass(hwnd, Second, 1, 0));
    ASSERT_TRUE(SetWindowSubclass(hwnd, First, 1, 7)); // the same entry: only its data changes
    // Second calls First, First calls Base, Base answers 1, and Second makes it 101. Updating
    // First's data from 5 to 7 did not move it to the front.
    EXPECT_EQ(101, SendMessageA(hwnd, WM_USER + 7, 0, 0));
    EXPECT_EQ((std::vector<std::string>{"second", "first:7", "base"}), g_calls);
    DWORD_PTR data = 0;
    EXPECT_TRUE(GetWindowSubclass(hwnd, First, 1, &data));
    EXPECT_EQ(7u, data);
    // The procedure matches but id 2 was never set.
    EXPECT_FALSE(GetWindowSubclass(hwnd, First, 2, &data));

    EXPECT_TRUE(RemoveWindowSubclass(hwnd, Second, 1));
    // The entry is already gone, so a second removal fails.
    EXPECT_FALSE(RemoveWindowSubclass(hwnd, Second, 1));
    EXPECT_TRUE(RemoveWindowSubclass(hwnd, First, 1));
    // With the last entry removed, the window's procedure is Base itself again and not a
    // dispatcher in front of it.
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(Base), GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
    g_calls.clear();
    // The bare 1 shows that Second no longer adds its 100.
    EXPECT_EQ(1, SendMessageA(hwnd, WM_USER + 7, 0, 0));
    EXPECT_EQ((std::vector<std::string>{"base"}), g_calls);
    DestroyWindow(hwnd);
}

TEST_F(CommonInit, SubclassEntriesGoWithTheWindow)
{
    Parent parent;
    HWND hwnd = parent.Make(WC_STATICA, 0, 5);
    ASSERT_TRUE(SetWindowSubclass(hwnd, First, 3, 0));
    DestroyWindow(hwnd);
    // The entry was never removed by hand, so destroying the window must have dropped it. The dead
    // handle cannot take a new entry either.
    EXPECT_FALSE(GetWindowSubclass(hwnd, First, 3, nullptr));
    EXPECT_FALSE(SetWindowSubclass(hwnd, First, 3, 0));
}

} // namespace
