// The "wtick" timer control as the lock splash uses it, driven by the
// window model's manual clock.
#include <gtest/gtest.h>
#include <windows.h>

#include "widgor.h"
#include "win32ui/Presenter.h"
#include "win32ui/testing/TestKit.h"

using widgorns::wtick::State;
using win32ui::testing::AdvanceClock;
using win32ui::testing::Clock;
using win32ui::testing::PumpMessages;

namespace
{

// Only the address of this variable matters: it gives the tests a non-null module handle that
// belongs to this binary, and its value is never read.
int gModule;
const HINSTANCE kInstance = reinterpret_cast<HINSTANCE>(&gModule);

// Counts the State notices of one window.
class StateNotices : public win32ui::IWindowObserver
{
public:
    // The observer list keeps a raw pointer to this object, so the destructor must take it out
    // again. As a local of a test body it is gone before TearDown destroys the windows.
    explicit StateNotices(HWND watched) : watched_(watched) { win32ui::AddWindowObserver(this); }
    ~StateNotices() override { win32ui::RemoveWindowObserver(this); }
    void OnWindowChange(HWND hwnd, win32ui::Change what) override
    {
        // Observers are registered without naming a window, so notices for other windows are
        // filtered out here.
        if (hwnd == watched_ && what == win32ui::Change::State)
            ++count;
    }
    int count = 0;

private:
    HWND watched_;
};

class Wtick : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        ASSERT_NE(widgorns::wtick::Register(kInstance), 0);
        // A "STATIC" window on purpose: it also serves as the window of another class that the
        // control's calls must leave alone.
        owner_ = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, kInstance, nullptr);
        // As the lock splash makes it.
        tick_ = CreateWindowExA(0, "wtick", "", WS_POPUP, 0, 0, 72, 72, owner_, nullptr, kInstance, nullptr);
        ASSERT_NE(tick_, nullptr);
    }
    void TearDown() override
    {
        // The control goes before its owner, because destroying an owner also destroys the windows
        // it owns and would leave tick_ stale.
        DestroyWindow(tick_);
        DestroyWindow(owner_);
        ModelTest::TearDown();
    }
    State Read()
    {
        State state;
        EXPECT_TRUE(widgorns::wtick::GetState(tick_, &state));
        return state;
    }

    HWND owner_ = nullptr;
    HWND tick_ = nullptr;
};

} // namespace

TEST_F(Wtick, RegistersItsClassOnce)
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    EXPECT_TRUE(GetClassInfoExA(kInstance, "wtick", &wc));
    EXPECT_EQ(wc.cbWndExtra, static_cast<int>(sizeof(void*)));
    // The second call finds the class through GetClassInfoExA and succeeds because the registered
    // window procedure is the control's own.
    EXPECT_NE(widgorns::wtick::Register(kInstance), 0);
}

TEST_F(Wtick, KeepsWhatTheLockSplashSets)
{
    const State fresh = Read();
    EXPECT_FALSE(fresh.running);
    EXPECT_EQ(fresh.starts, 0u);
    EXPECT_EQ(fresh.penWidth, 1);

    // Moving the clock off 0 first lets startedAtMs (5000) be told apart from its unset value.
    AdvanceClock(5000);
    widgorns::wtick::SwitchDrawProc(tick_, 1);
    widgorns::wtick::Start(tick_, 10080000, 0, 1000);
    widgorns::wtick::SetPenWidth(tick_, 2);
    widgorns::wtick::SetBackColor(tick_, 0xFFFFFF);
    widgorns::wtick::SetPenWidth(tick_, -3);

    const State s = Read();
    EXPECT_TRUE(s.running);
    EXPECT_EQ(s.drawProc, 1);
    EXPECT_EQ(s.penWidth, 2);
    EXPECT_EQ(s.backColor, 0xFFFFFFu);
    EXPECT_EQ(s.limitMs, 10080000u);
    EXPECT_EQ(s.fromMs, 0u);
    EXPECT_EQ(s.stepMs, 1000u);
    EXPECT_EQ(s.startedAtMs, 5000u);
    EXPECT_EQ(s.starts, 1u);
    EXPECT_EQ(s.elapsedMs, 0u);
}

TEST_F(Wtick, TheClockDrivesTheShownSeconds)
{
    StateNotices notices(tick_);
    widgorns::wtick::Start(tick_, 10080000, 0, 1000);
    // Start announces itself even though the shown time is still 0.
    EXPECT_EQ(notices.count, 1);

    for (int second = 1; second <= 3; ++second)
    {
        AdvanceClock(1000);
        EXPECT_EQ(Read().shownMs, second * 1000u);
        EXPECT_EQ(notices.count, 1 + second);
    }
    // Half a second more is counted but not shown, and not announced.
    Clock().Advance(500);
    // The last tick was at 3000 and the next is due at 4000. Even an early tick would stay silent,
    // since 3500 - 3500 % 1000 is still the 3000 already shown.
    PumpMessages();
    EXPECT_EQ(Read().elapsedMs, 3500u);
    EXPECT_EQ(Read().shownMs, 3000u);
    EXPECT_EQ(notices.count, 4);
}

TEST_F(Wtick, RecordsItsStopAndCountsNoFurther)
{
    widgorns::wtick::Start(tick_, 10080000, 0, 1000);
    AdvanceClock(1000);
    Clock().Advance(700);
    // Stop reads the clock itself, so the 700 ms since the last tick are counted: 1000 + 700 =
    // 1700.
    widgorns::wtick::Stop(tick_);
    // Attached after Stop so that Stop's own notice is not counted.
    StateNotices notices(tick_);

    State s = Read();
    EXPECT_FALSE(s.running);
    EXPECT_EQ(s.stops, 1u);
    EXPECT_EQ(s.startedAtMs, 0u);
    EXPECT_EQ(s.stoppedAtMs, 1700u);
    EXPECT_EQ(s.elapsedMs, 1700u);

    AdvanceClock(5000);
    AdvanceClock(5000);
    EXPECT_EQ(Read().elapsedMs, 1700u);
    EXPECT_EQ(notices.count, 0);

    // A second Stop changes nothing; a new Start counts afresh.
    widgorns::wtick::Stop(tick_);
    EXPECT_EQ(Read().stops, 1u);
    widgorns::wtick::Start(tick_, 0, 0, 1000);
    AdvanceClock(1000);
    s = Read();
    EXPECT_TRUE(s.running);
    EXPECT_EQ(s.starts, 2u);
    EXPECT_EQ(s.stoppedAtMs, 0u);
    EXPECT_EQ(s.shownMs, 1000u);
}

TEST_F(Wtick, StopsItselfAtTheLimit)
{
    // The limit falls between two steps. The tick at 3000 finds the count past it, clamps elapsed
    // to 2500 and records the stop at 0 + 2500, not at 3000; the shown time is 2500 - 500 = 2000.
    // The fourth advance finds the timer killed, so stops stays 1.
    widgorns::wtick::Start(tick_, 2500, 0, 1000);
    for (int i = 0; i < 4; ++i)
        AdvanceClock(1000);
    const State s = Read();
    EXPECT_FALSE(s.running);
    EXPECT_EQ(s.elapsedMs, 2500u);
    EXPECT_EQ(s.shownMs, 2000u);
    EXPECT_EQ(s.stoppedAtMs, 2500u);
    EXPECT_EQ(s.stops, 1u);
}

TEST_F(Wtick, CountsFromTheGivenStartInItsSteps)
{
    widgorns::wtick::Start(tick_, 0, 1500, 250);
    EXPECT_EQ(Read().shownMs, 1500u);
    AdvanceClock(250);
    Clock().Advance(100);
    // 1500 + 250 + 100 = 1850 is read from the clock, while the shown value dates from the tick at
    // 250: 1500 + 250 = 1750.
    EXPECT_EQ(Read().elapsedMs, 1850u);
    EXPECT_EQ(Read().shownMs, 1750u);

    // Restarts a running count. The step of 0 has to be replaced because the shown time is
    // computed modulo the step.
    widgorns::wtick::Start(tick_, 0, -40, 0);
    EXPECT_EQ(Read().fromMs, 0u);
    EXPECT_EQ(Read().stepMs, 1000u);
}

TEST_F(Wtick, OtherWindowsAreLeftAlone)
{
    State state;
    // A marker value that would be lost if a failing GetState wrote to its output.
    state.penWidth = 77;
    EXPECT_FALSE(widgorns::wtick::GetState(owner_, &state));
    EXPECT_FALSE(widgorns::wtick::GetState(nullptr, &state));
    EXPECT_EQ(state.penWidth, 77);
    widgorns::wtick::Start(owner_, 0, 0, 1000);
    widgorns::wtick::Stop(owner_);
    widgorns::wtick::SetPenWidth(nullptr, 2);

    HWND gone = CreateWindowExA(0, "wtick", "", WS_POPUP, 0, 0, 72, 72, owner_, nullptr, kInstance, nullptr);
    widgorns::wtick::Start(gone, 0, 0, 1000);
    // Destroyed while still counting: WM_NCDESTROY kills the timer and frees the count. The calls
    // below must then stop at the IsWindow check, and the last advance gives a leftover timer the
    // chance to fire.
    DestroyWindow(gone);
    EXPECT_FALSE(widgorns::wtick::GetState(gone, &state));
    widgorns::wtick::Stop(gone);
    AdvanceClock(1000);
}

TEST(DialogsFont, KeepsTheFontItWasGiven)
{
    // A made-up handle will do, as the library only stores and returns it.
    HFONT font = reinterpret_cast<HFONT>(0x1234);
    widgorns::SetDialogsFont(font);
    EXPECT_EQ(widgorns::GetDialogsFont(), font);
    // The font is process-wide, so it is put back to null for whatever test runs next.
    widgorns::SetDialogsFont(nullptr);
    EXPECT_EQ(widgorns::GetDialogsFont(), nullptr);
}
