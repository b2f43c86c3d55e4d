// The lock splash over a window waiting for the server, and the tool-tip
// wrapper.
#include "velcore/dialogs/LockSplash.h"
#include "WindowTestSupport.h"
#include "velcore/dialogs/Tooltip.h"

#include "widgor.h"
#include "win32ui/testing/TestKit.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// The address of this integer stands in as the instance handle. It is distinct within the process,
// and the tests here only pass it on and never load anything through it.
int gModule;
const HINSTANCE kInstance = reinterpret_cast<HINSTANCE>(&gModule);
constexpr UINT kPing = WM_USER + 5;

// The parent's own procedure. DefWindowProcA answers 0 to a message in the WM_USER range, so a 42
// shows that the ping travelled through whatever procedure is installed on the parent and still
// reached this one.
LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == kPing)
        return 42;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

using testwindows::TopWindowsOf;
using testwindows::WindowRect;

// Builds a small window tree for each test: parent_ holds window_, window_ holds first_,
// disabledBefore_ and group_, and group_ holds nested_. The extra level matters: a lock that
// disabled just the direct children of window_ would miss nested_.
class LockSplash : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        testwindows::RegisterTestClass("LockSplashParent", ParentProc, kInstance);
        // No frame, so that the client size the size notice carries is the
        // window's.
        parent_ = CreateWindowExA(0, "LockSplashParent", "parent", WS_POPUP | WS_VISIBLE, 100, 50, 400, 300, nullptr,
                                  nullptr, kInstance, nullptr);
        window_ = Make(parent_, "STATIC", 0, 0, 400, 300);
        first_ = Make(window_, "EDIT", 10, 10, 100, 20);
        disabledBefore_ = Make(window_, "EDIT", 10, 40, 100, 20);
        group_ = Make(window_, "BUTTON", 10, 70, 200, 100);
        nested_ = Make(group_, "BUTTON", 5, 5, 50, 20);
        // One control is disabled before any lock exists, so that a test can tell a control the
        // lock disabled from one that was disabled already.
        EnableWindow(disabledBefore_, FALSE);
        // Read before any lock touches the parent. The tests compare against it to see that a lock
        // has taken its own procedure off again.
        originalProc_ = GetWindowLongPtrA(parent_, GWLP_WNDPROC);
    }
    void TearDown() override
    {
        // Some tests destroy the parent themselves, hence the check. Destroying it takes its child
        // windows along, so they need no cleanup of their own.
        if (IsWindow(parent_))
            DestroyWindow(parent_);
        ModelTest::TearDown();
    }
    static HWND Make(HWND parent, const char* cls, int x, int y, int cx, int cy)
    {
        return CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE, x, y, cx, cy, parent, nullptr, kInstance, nullptr);
    }
    // Answers null both when there is no overlay and when there are several. With one lock that
    // makes a leftover second overlay fail the test; with two locks held, a test has to call
    // TopWindowsOf itself.
    static HWND Overlay()
    {
        const auto all = TopWindowsOf("TarvelLockSplash");
        return all.size() == 1 ? all[0] : nullptr;
    }
    static HWND Timer()
    {
        const auto all = TopWindowsOf("wtick");
        return all.size() == 1 ? all[0] : nullptr;
    }

    HWND parent_ = nullptr;
    HWND window_ = nullptr;
    HWND first_ = nullptr;
    HWND disabledBefore_ = nullptr;
    HWND group_ = nullptr;
    HWND nested_ = nullptr;
    LONG_PTR originalProc_ = 0;
};

TEST_F(LockSplash, LockCoversTheParentAndDisablesEveryDescendant)
{
    CLockSplash splash(kInstance);
    ASSERT_TRUE(splash.Lock(window_));
    for (HWND hwnd : {first_, disabledBefore_, group_, nested_})
        EXPECT_FALSE(IsWindowEnabled(hwnd));
    EXPECT_TRUE(IsWindowEnabled(window_)) << "only the descendants";
    // The parent carries the address of the lock as a window property. With several locks on one
    // parent it names the one taken last, as the test with two locks shows.
    EXPECT_EQ(GetPropA(parent_, "CLockSplash"), &splash);

    HWND overlay = Overlay();
    ASSERT_NE(overlay, nullptr) << win32ui::testing::WindowTree();
    EXPECT_EQ(GetWindow(overlay, GW_OWNER), parent_);
    EXPECT_TRUE(IsWindowVisible(overlay));
    EXPECT_NE(GetWindowLongA(overlay, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
    // The starting values differ from the expected ones (alpha 0 against 128, flags 0 against
    // LWA_ALPHA, and later key 1 against white), so a call that filled in nothing could not pass.
    COLORREF key = 1;
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(overlay, &key, &alpha, &flags));
    EXPECT_EQ(alpha, 128);
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));
    EXPECT_EQ(GetPropA(overlay, "MLOCKER"), &splash);
    const RECT covered = WindowRect(overlay);
    const RECT parentRect = WindowRect(parent_);
    EXPECT_EQ(covered.left, parentRect.left);
    EXPECT_EQ(covered.top, parentRect.top);
    EXPECT_EQ(covered.right, parentRect.right);
    EXPECT_EQ(covered.bottom, parentRect.bottom);

    HWND timer = Timer();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(GetWindow(timer, GW_OWNER), parent_);
    const RECT t = WindowRect(timer);
    EXPECT_EQ(t.right - t.left, 72);
    EXPECT_EQ(t.bottom - t.top, 72);
    // The timer is centred on the parent: 100 + 328 / 2 = 264 across and 50 + 228 / 2 = 164 down.
    EXPECT_EQ(t.left, 100 + (400 - 72) / 2);
    EXPECT_EQ(t.top, 50 + (300 - 72) / 2);
    ASSERT_TRUE(GetLayeredWindowAttributes(timer, &key, &alpha, &flags));
    // The colour key is the same white as the timer's backColor below, so the background drops out
    // and the overlay shows through around what the timer draws.
    EXPECT_EQ(key, 0xFFFFFFu);
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_COLORKEY));
    widgorns::wtick::State state;
    ASSERT_TRUE(widgorns::wtick::GetState(timer, &state));
    EXPECT_TRUE(state.running);
    EXPECT_EQ(state.limitMs, 10080000u);
    EXPECT_EQ(state.fromMs, 0u);
    EXPECT_EQ(state.stepMs, 1000u);
    EXPECT_EQ(state.drawProc, 1);
    EXPECT_EQ(state.penWidth, 2);
    EXPECT_EQ(state.backColor, 0xFFFFFFu);
    EXPECT_EQ(state.starts, 1u);

    // The parent's own procedure still answers.
    EXPECT_EQ(SendMessageA(parent_, kPing, 0, 0), 42);

    // A second lock keeps the first.
    EXPECT_TRUE(splash.Lock(window_));
    // The same two handles and a start count still at 1 show that the second Lock neither rebuilt
    // the windows nor started the timer again.
    EXPECT_EQ(Overlay(), overlay);
    EXPECT_EQ(Timer(), timer);
    ASSERT_TRUE(widgorns::wtick::GetState(timer, &state));
    EXPECT_EQ(state.starts, 1u);
}

// The lock has to remember which controls it disabled itself. Enabling every descendant on Unlock
// would pass for first_, group_ and nested_ but wrongly wake disabledBefore_.
TEST_F(LockSplash, UnlockGivesEverythingBackButWhatWasDisabledBefore)
{
    CLockSplash splash(kInstance);
    ASSERT_TRUE(splash.Lock(window_));
    // Both handles are taken while the lock is held, because after Unlock there is nothing left to
    // look up and IsWindow needs the old handles.
    HWND overlay = Overlay();
    HWND timer = Timer();
    splash.Unlock();
    EXPECT_TRUE(IsWindowEnabled(first_));
    EXPECT_TRUE(IsWindowEnabled(group_));
    EXPECT_TRUE(IsWindowEnabled(nested_));
    EXPECT_FALSE(IsWindowEnabled(disabledBefore_));
    EXPECT_FALSE(IsWindow(overlay));
    EXPECT_FALSE(IsWindow(timer));
    EXPECT_EQ(GetPropA(parent_, "CLockSplash"), nullptr);
    EXPECT_EQ(GetWindowLongPtrA(parent_, GWLP_WNDPROC), originalProc_);
    // A repeated Unlock has to be harmless, and it must not forget the window either, since the
    // Lock below passes null and relies on the remembered one.
    splash.Unlock();

    // The window is remembered for the next lock.
    EXPECT_TRUE(splash.Lock(nullptr));
    EXPECT_FALSE(IsWindowEnabled(first_));
    EXPECT_NE(Overlay(), nullptr);
}

// The inner scope ends the lock's life while the parent is still there, so that the controls and
// the parent's procedure can be examined afterwards.
TEST_F(LockSplash, TheDestructorUnlocks)
{
    {
        CLockSplash splash(kInstance);
        ASSERT_TRUE(splash.Lock(window_));
    }
    EXPECT_TRUE(IsWindowEnabled(first_));
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(GetWindowLongPtrA(parent_, GWLP_WNDPROC), originalProc_);
}

// Null means the window of the previous lock. A fresh object has none, so Lock answers false and
// leaves the controls and the screen as they were.
TEST_F(LockSplash, NothingKnownNothingLocked)
{
    CLockSplash splash(kInstance);
    EXPECT_FALSE(splash.Lock(nullptr));
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(first_));
}

// The test moves the parent and never calls the splash, so the new positions can come only from
// the splash watching the parent's messages. No message loop runs in between: the windows must
// have followed by the time SetWindowPos returns.
TEST_F(LockSplash, OverlayAndTimerFollowTheParent)
{
    CLockSplash splash(kInstance);
    ASSERT_TRUE(splash.Lock(window_));
    SetWindowPos(parent_, nullptr, 300, 200, 500, 400, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT o = WindowRect(Overlay());
    EXPECT_EQ(o.left, 300);
    EXPECT_EQ(o.top, 200);
    EXPECT_EQ(o.right, 800);
    EXPECT_EQ(o.bottom, 600);
    RECT t = WindowRect(Timer());
    // Centred again from the new size: 300 + 428 / 2 = 514 and 200 + 328 / 2 = 364.
    EXPECT_EQ(t.left, 300 + (500 - 72) / 2);
    EXPECT_EQ(t.top, 200 + (400 - 72) / 2);

    // A parent smaller than the timer gets a timer no larger than itself.
    SetWindowPos(parent_, nullptr, 0, 0, 50, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Plain centring of a 72 pixel timer would give 300 + (50 - 72) / 2 = 289, outside the parent.
    // Each side is cut to the parent's instead, 50 by 40, which puts the timer exactly at the
    // parent's corner.
    t = WindowRect(Timer());
    EXPECT_EQ(t.right - t.left, 50);
    EXPECT_EQ(t.bottom - t.top, 40);
    EXPECT_EQ(t.left, 300);
    EXPECT_EQ(t.top, 200);
}

TEST_F(LockSplash, HidingTheParentHidesTheSplash)
{
    CLockSplash splash(kInstance);
    ASSERT_TRUE(splash.Lock(window_));
    ShowWindow(parent_, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(Overlay()));
    EXPECT_FALSE(IsWindowVisible(Timer()));
    ShowWindow(parent_, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(Overlay()));
    EXPECT_TRUE(IsWindowVisible(Timer()));
    // Hide and Show are called here while the parent stays visible, so they act on the splash
    // alone, apart from its following the parent.
    splash.Hide();
    EXPECT_FALSE(IsWindowVisible(Overlay()));
    splash.Show();
    EXPECT_TRUE(IsWindowVisible(Overlay()));
}

TEST_F(LockSplash, AnInvisibleParentIsLockedHidden)
{
    ShowWindow(parent_, SW_HIDE);
    CLockSplash splash(kInstance);
    ASSERT_TRUE(splash.Lock(window_));
    EXPECT_FALSE(IsWindowVisible(Overlay()));
    EXPECT_FALSE(IsWindowVisible(Timer()));
}

// The lock object outlives its parent window here. It must drop its handles when the parent goes,
// because Show, another Lock and finally the destructor still run on it.
TEST_F(LockSplash, TheParentMayBeDestroyedWhileLocked)
{
    CLockSplash splash(kInstance);
    ASSERT_TRUE(splash.Lock(window_));
    DestroyWindow(parent_);
    EXPECT_TRUE(TopWindowsOf("TarvelLockSplash").empty());
    EXPECT_TRUE(TopWindowsOf("wtick").empty());
    // The remembered window is gone: nothing to lock.
    splash.Show();
    EXPECT_FALSE(splash.Lock(nullptr));
    EXPECT_TRUE(TopWindowsOf("TarvelLockSplash").empty());
}

// A catalog locks its list and its edit panel, two windows of one parent:
// the parent's messages reach both locks and the parent's own procedure
// once each, and the parent gets its procedure back whichever lock goes
// first.
TEST_F(LockSplash, TwoLocksOnOneParentBothFollowItAndGiveItBack)
{
    // A sibling of window_ under the same parent. It is made once and used by both cases, as
    // unlocking leaves the locked windows themselves in place.
    HWND other = Make(parent_, "STATIC", 0, 0, 400, 300);
    struct Case
    {
        const char* name;
        bool listFirst; // which lock goes first
    };
    // Taking off the newest lock first is the simple order. In the other one the older lock leaves
    // from beneath the newer: if it just put back the procedure it had saved, the newer lock would
    // stop seeing the parent's messages.
    for (const Case& c : {Case{"in reverse order", false}, Case{"in the order taken", true}})
    {
        SCOPED_TRACE(c.name);
        CLockSplash list(kInstance);
        CLockSplash edit(kInstance);
        ASSERT_TRUE(list.Lock(window_));
        ASSERT_TRUE(edit.Lock(other));
        EXPECT_EQ(GetPropA(parent_, "CLockSplash"), &edit);
        EXPECT_EQ(SendMessageA(parent_, kPing, 0, 0), 42);
        SetWindowPos(parent_, nullptr, 150, 80, 420, 320, SWP_NOZORDER | SWP_NOACTIVATE);
        const auto overlays = TopWindowsOf("TarvelLockSplash");
        ASSERT_EQ(overlays.size(), 2u);
        // Both overlays cover the whole parent, not the child each lock was given: 150 + 420 = 570
        // and 80 + 320 = 400.
        for (HWND overlay : overlays)
        {
            const RECT o = WindowRect(overlay);
            EXPECT_EQ(o.left, 150);
            EXPECT_EQ(o.top, 80);
            EXPECT_EQ(o.right, 570);
            EXPECT_EQ(o.bottom, 400);
        }
        (c.listFirst ? list : edit).Unlock();
        // The property must name the lock that is left. If list goes first it stays on edit; if
        // edit goes first it falls back to list.
        EXPECT_EQ(GetPropA(parent_, "CLockSplash"), c.listFirst ? &edit : &list);
        EXPECT_EQ(SendMessageA(parent_, kPing, 0, 0), 42);
        // Moving the parent shows that the remaining lock still follows it, and it also restores
        // the starting rectangle for the next case.
        SetWindowPos(parent_, nullptr, 100, 50, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
        ASSERT_NE(Overlay(), nullptr);
        EXPECT_EQ(WindowRect(Overlay()).left, 100);
        (c.listFirst ? edit : list).Unlock();
        EXPECT_EQ(GetPropA(parent_, "CLockSplash"), nullptr);
        EXPECT_EQ(GetWindowLongPtrA(parent_, GWLP_WNDPROC), originalProc_);
        EXPECT_TRUE(TopWindowsOf("TarvelLockSplash").empty());
    }
    // Destroyed under both locks: both give everything back.
    CLockSplash list(kInstance);
    CLockSplash edit(kInstance);
    ASSERT_TRUE(list.Lock(window_));
    ASSERT_TRUE(edit.Lock(other));
    // Both objects are still alive at this point, so their destructors run at the end of the test
    // with the parent already gone.
    DestroyWindow(parent_);
    EXPECT_TRUE(TopWindowsOf("TarvelLockSplash").empty());
    EXPECT_TRUE(TopWindowsOf("wtick").empty());
}

// ------------------------------------------------------------------ Tooltip

// Records where the tool tip was told to track.
WNDPROC gTipProc = nullptr;
std::vector<POINT> gTracked;

// Put in front of the tip's own procedure by subclassing. Each message is passed on to gTipProc,
// so the tip behaves as usual while its track positions are recorded.
LRESULT CALLBACK TipSpy(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The position is packed with x in the low word and y in the high word. The casts to short
    // keep the sign: 0xFFF6 is read as -10 and not as 65526.
    if (msg == TTM_TRACKPOSITION)
        gTracked.push_back(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
    return CallWindowProcA(gTipProc, hwnd, msg, wParam, lParam);
}

class LockSplashTooltip : public LockSplash
{
protected:
    void SetUp() override
    {
        LockSplash::SetUp();
        // The list is a global that outlives a test, and the balloon test counts its entries.
        gTracked.clear();
    }
};

TEST_F(LockSplashTooltip, ClassicTipsAreOwnedByTheParentAndAttachToControls)
{
    Tooltip tip(parent_, kInstance, false);
    HWND hwnd = tip.GetSafeHwnd();
    ASSERT_NE(hwnd, nullptr);
    char cls[64] = {};
    GetClassNameA(hwnd, cls, sizeof(cls));
    EXPECT_STREQ(cls, "tooltips_class32");
    EXPECT_EQ(GetWindow(hwnd, GW_OWNER), parent_);
    EXPECT_NE(GetWindowLongA(hwnd, GWL_STYLE) & TTS_ALWAYSTIP, 0);
    EXPECT_NE(GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);

    tip.AddTool(first_, "First field");
    tip.AddTool(group_);
    EXPECT_EQ(SendMessageA(hwnd, TTM_GETTOOLCOUNT, 0, 0), 2);
    TOOLINFOA info{};
    info.cbSize = sizeof(info);
    // A tool is found by the pair of hwnd and uId. The control was registered under its direct
    // parent window_, not under the tip's owner parent_, with its own handle as the id; another
    // pair would find no tool.
    info.hwnd = window_;
    info.uId = reinterpret_cast<UINT_PTR>(first_);
    char text[80] = {};
    info.lpszText = text;
    ASSERT_TRUE(SendMessageA(hwnd, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info)));
    // TTF_SUBCLASS makes the tip watch the control's mouse messages by itself, so nobody has to
    // relay them.
    EXPECT_EQ(info.uFlags & (TTF_IDISHWND | TTF_SUBCLASS), static_cast<UINT>(TTF_IDISHWND | TTF_SUBCLASS));
    EXPECT_STREQ(text, "First field");
}

TEST_F(LockSplashTooltip, TheBalloonTurnsAwayFromTheWorkAreasEdges)
{
    Tooltip tip(parent_, kInstance, true);
    HWND hwnd = tip.GetSafeHwnd();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(GetWindow(hwnd, GW_OWNER), nullptr);
    EXPECT_NE(GetWindowLongA(hwnd, GWL_STYLE) & TTS_BALLOON, 0);
    tip.AddToolBaloon(parent_, "A hint of some length");
    // The spy goes in before Show, yet exactly three positions are expected after three moves, so
    // Show must not send a track position of its own.
    gTipProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TipSpy)));
    tip.Show(parent_);
    EXPECT_TRUE(IsWindowVisible(hwnd));

    TOOLINFOA info{};
    info.cbSize = sizeof(info);
    info.hwnd = parent_;
    // The balloon's size depends on its text and font. It is therefore asked for rather than
    // written down, with the width in the low word and the height in the high word.
    const LRESULT size = SendMessageA(hwnd, TTM_GETBUBBLESIZE, 0, reinterpret_cast<LPARAM>(&info));
    const int width = LOWORD(size);
    const int height = HIWORD(size);
    ASSERT_GT(width, 0);
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(parent_, MONITOR_DEFAULTTONEAREST), &mi));

    // Three points: one with room on both sides, one 5 pixels from the right edge of the work
    // area, and one 2 pixels from its bottom.
    tip.Move(POINT{100, 100});
    tip.Move(POINT{mi.rcWork.right - 5, 100});
    tip.Move(POINT{100, mi.rcWork.bottom - 2});
    ASSERT_EQ(gTracked.size(), 3u);
    // With room to spare the tip stands 10 right of the point and 20 above it: 100, 100 becomes
    // 110, 80.
    EXPECT_EQ(gTracked[0].x, 110);
    EXPECT_EQ(gTracked[0].y, 80);
    // Near the right edge the tip turns to the left of the point. With a work area ending at 1920
    // and a balloon 120 wide, 1915 - 120 - 10 gives 1785.
    EXPECT_EQ(gTracked[1].x, mi.rcWork.right - 5 - width - 10);
    EXPECT_EQ(gTracked[1].y, 80);
    EXPECT_EQ(gTracked[2].x, 110);
    // Near the bottom the offset of 20 changes sign and the height is taken off. With a bottom of
    // 1040 and a height of 40, 1038 + 20 - 40 gives 1018.
    EXPECT_EQ(gTracked[2].y, mi.rcWork.bottom - 2 + 20 - height);

    tip.Hide();
    EXPECT_FALSE(IsWindowVisible(hwnd));
    // The tip gets its own procedure back before it is destroyed. It has no owner, so destroying
    // the parent in TearDown would not take it along.
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gTipProc));
    DestroyWindow(hwnd);
}

} // namespace
