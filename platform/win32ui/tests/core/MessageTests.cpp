// Queues across threads, timers on the manual clock, hooks, and the input
// path (TranslateMessage, key state, mouse tracking).
#include <atomic>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "win32ui/Input.h"
#include "win32ui/Language.h"
#include "win32ui/Timers.h"

using namespace coretest;
using win32ui::testing::AdvanceClock;
using win32ui::testing::PumpMessages;

namespace
{

// Adds nothing to CoreTest beyond the suite name. Most tests make recorder windows with MakeTop or
// MakeChild, cause messages, let them be delivered and then read Log(). Those with a second thread
// must also agree on when each side may go on, as a sent message waits for the receiving thread.
class MessageTest : public CoreTest
{
};

// Returns the messages one window got, in order of arrival, with both ends of the range included;
// passing the same message twice looks for that one alone. Parameters are dropped, so tests that
// need wParam or lParam walk Log() themselves.
std::vector<UINT> Messages(HWND hwnd, UINT first, UINT last)
{
    std::vector<UINT> out;
    for (const Logged& l : Log())
        if (l.hwnd == hwnd && l.msg >= first && l.msg <= last)
            out.push_back(l.msg);
    return out;
}

// Answers WM_USER with wParam + 5; with lParam set, first asks the window
// lParam names (on another thread) for WM_USER + 1 and adds its answer.
std::atomic<bool> g_inSendSeen{false};
LRESULT CALLBACK AnswerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_USER)
    {
        // Must be asked here, while the message is being handled. It is true only when the sender
        // is another thread, and each WM_USER overwrites the last result.
        g_inSendSeen = InSendMessage() != FALSE;
        // Sends back while the first sender is still waiting for its own answer. This ends only
        // because a thread blocked in SendMessage goes on handling messages sent to its windows.
        LRESULT back = lParam != 0 ? SendMessageA(reinterpret_cast<HWND>(lParam), WM_USER + 1, 0, 0) : 0;
        return static_cast<LRESULT>(wParam) + 5 + back;
    }
    if (msg == WM_USER + 1)
        return 1000;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Makes a window on the calling thread, and that thread must then handle what is sent to it. The
// class is looked up first so that a second call does not register it again.
HWND MakeAnswerer()
{
    WNDCLASSEXA probe{};
    if (!GetClassInfoExA(nullptr, "CoreAnswerer", &probe))
    {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_GLOBALCLASS;
        wc.lpfnWndProc = AnswerProc;
        wc.lpszClassName = "CoreAnswerer";
        RegisterClassExA(&wc);
    }
    return CreateWindowExA(0, "CoreAnswerer", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(MessageTest, SendFromAnotherThreadRunsOnTheOwnerAndCanSendBack)
{
    // Made before the worker starts, so the class is already registered when the worker calls
    // MakeAnswerer.
    HWND mine = MakeAnswerer();
    // Within one thread the procedure is called directly: 1 + 5, and nothing added for a zero
    // lParam.
    EXPECT_EQ(SendMessageA(mine, WM_USER, 1, 0), 6);
    EXPECT_FALSE(g_inSendSeen) << "a send within the thread is no inter-thread send";
    std::atomic<bool> done{false};
    LRESULT answer = 0;
    std::thread worker(
        [&]
        {
            HWND theirs = MakeAnswerer();
            // The owner answers only when it pumps; meanwhile this thread runs
            // what the owner sends back to it.
            answer = SendMessageA(mine, WM_USER, 10, reinterpret_cast<LPARAM>(theirs));
            // The flag must be set before the post below. The post wakes the owner, which may be
            // back in WaitMessage with nothing else to come, and on waking it has to find the flag
            // set to leave its loop.
            done = true;
            PostMessageA(mine, WM_NULL, 0, 0);
            // Done on the worker, because a window can be destroyed only by the thread that made
            // it.
            DestroyWindow(theirs);
        });
    while (!done)
    {
        WaitMessage();
        PumpMessages();
    }
    worker.join();
    // 10 from wParam, 5 added by the owner's window, 1000 from the worker's window. The plain
    // variable may be read here because join has ended the worker.
    EXPECT_EQ(answer, 10 + 5 + 1000);
    EXPECT_TRUE(g_inSendSeen);
}

TEST_F(MessageTest, WorkerPostsArriveInOrder)
{
    HWND w = MakeTop();
    std::thread worker(
        [w]
        {
            for (int i = 0; i < 200; ++i)
                PostMessageA(w, WM_APP + 1, static_cast<WPARAM>(i), 0);
            // Marks the end of the run. Since posts keep their order, seeing it means that the 200
            // before it have arrived.
            PostMessageA(w, WM_APP + 2, 0, 0);
        });
    for (;;)
    {
        PumpMessages();
        // Has to be checked between pumping and waiting: once the marker is delivered nothing more
        // is posted, and WaitMessage would then block for good.
        if (!Messages(w, WM_APP + 2, WM_APP + 2).empty())
            break;
        WaitMessage();
    }
    worker.join();
    std::vector<WPARAM> order;
    for (const Logged& l : Log())
        if (l.msg == WM_APP + 1)
            order.push_back(l.wParam);
    // Checked first, because the loop below would pass without a word on an empty list.
    ASSERT_EQ(order.size(), 200u);
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(order[i], i);
}

TEST_F(MessageTest, PostedMessagesArriveAfterSentOnes)
{
    HWND w = MakeTop();
    std::thread worker(
        [w]
        {
            PostMessageA(w, WM_APP + 1, 0, 0);
            PostMessageA(w, WM_APP + 2, 0, 0);
            // The last call of the worker, so once it shows in the queue status both posts are
            // already queued. It blocks until the main thread pumps, which is why the join comes
            // after PumpMessages.
            SendMessageA(w, WM_APP + 3, 0, 0);
        });
    // Pump only once the sent message waits beside the posted ones.
    while (!(HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE))
        std::this_thread::yield();
    // The high word of GetQueueStatus, tested above, tells what is waiting now; the low word would
    // tell what is new since the last call.
    PumpMessages();
    worker.join();
    EXPECT_EQ(Messages(w, WM_APP + 1, WM_APP + 3), (std::vector<UINT>{WM_APP + 3, WM_APP + 1, WM_APP + 2}));
}

TEST_F(MessageTest, PeekFiltersAndNoRemove)
{
    HWND a = MakeTop("a");
    HWND b = MakeTop("b");
    PostMessageA(a, WM_APP + 1, 0, 0);
    PostMessageA(b, WM_APP + 2, 0, 0);
    PostThreadMessageA(static_cast<DWORD>(GetCurrentThreadId()), WM_APP + 3, 0, 0);
    MSG msg;
    // The window filter skips the older message for a, and PM_NOREMOVE leaves this one queued, so
    // it turns up again as the last of the peeks below.
    ASSERT_TRUE(PeekMessageA(&msg, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP + 2));
    // The range picks the thread message out of the middle of the queue. It belongs to no window,
    // hence the null hwnd.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_APP + 3, WM_APP + 3, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, nullptr);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP + 1));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP + 2));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    // Asks for the quit before the next message is posted, to show that order of calls does not
    // matter here. GetMessageA returns FALSE for the quit, with the exit code 3 in wParam.
    PostQuitMessage(3);
    PostMessageA(a, WM_APP + 4, 0, 0);
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE) << "posted messages come before the quit";
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.wParam, 3u);
    // Registered names ignore case, so both spellings give the same number, and such numbers start
    // at 0xC000, above the WM_APP range.
    EXPECT_EQ(RegisterWindowMessageA("CoreTest.Ping"), RegisterWindowMessageA("coretest.ping"));
    EXPECT_GE(RegisterWindowMessageA("CoreTest.Ping"), 0xC000u);
}

TEST_F(MessageTest, TimerFiresOncePerPeriodOnTheManualClock)
{
    HWND w = MakeTop();
    ASSERT_EQ(SetTimer(w, 1, 750, nullptr), 1u);
    // Counts afresh from the log on each call. No PumpMessages is needed in this test, as
    // AdvanceClock is expected to have the due timers delivered too.
    auto fired = [&] { return Messages(w, WM_TIMER, WM_TIMER).size(); };
    AdvanceClock(749);
    EXPECT_EQ(fired(), 0u);
    AdvanceClock(1);
    EXPECT_EQ(fired(), 1u);
    AdvanceClock(749);
    EXPECT_EQ(fired(), 1u);
    AdvanceClock(1);
    EXPECT_EQ(fired(), 2u) << "again at 1500";
    // A long jump makes one WM_TIMER, not a burst.
    AdvanceClock(10000);
    // The jump from 1500 to 11500 passes 13 periods of 750, yet adds a single message.
    EXPECT_EQ(fired(), 3u);
    EXPECT_TRUE(KillTimer(w, 1));
    AdvanceClock(5000);
    EXPECT_EQ(fired(), 3u);
    // The timer is already gone, so there is nothing left to kill.
    EXPECT_FALSE(KillTimer(w, 1));
}

int g_timerProcCalls = 0;
// Used as a timer procedure. The counter is shared between tests, so a test that checks it sets it
// to zero first.
void CALLBACK CountingTimerProc(HWND, UINT msg, UINT_PTR, DWORD)
{
    if (msg == WM_TIMER)
        ++g_timerProcCalls;
}

TEST_F(MessageTest, TimerIdsProcsAndReplacement)
{
    HWND w = MakeTop();
    UINT_PTR fresh = SetTimer(w, 0, 100, nullptr);
    EXPECT_NE(fresh, 0u) << "id 0 with a window picks a fresh id";
    // Setting the same id again replaces the timer: the new period counts.
    SetTimer(w, 7, 100, nullptr);
    SetTimer(w, 7, 300, nullptr);
    // The replaced timer would be due now, the new one not before 300.
    AdvanceClock(100);
    std::size_t sevens = 0;
    // Counts by id, because the fresh timer above has a period of 100 as well and its message must
    // not be taken for one of timer 7.
    for (const Logged& l : Log())
        if (l.msg == WM_TIMER && l.wParam == 7)
            ++sevens;
    EXPECT_EQ(sevens, 0u);
    g_timerProcCalls = 0;
    // With no window the id passed in does not name the timer; the returned one does, and
    // KillTimer needs it later.
    UINT_PTR thread = SetTimer(nullptr, 0, 50, CountingTimerProc);
    EXPECT_NE(thread, 0u);
    AdvanceClock(50);
    EXPECT_EQ(g_timerProcCalls, 1);
    // A forged WM_TIMER naming a procedure runs nothing.
    MSG forged{w, WM_TIMER, 99, reinterpret_cast<LPARAM>(&CountingTimerProc), 0, {}};
    // Timer 99 was never set on this window. The procedure in lParam must therefore not be called,
    // and the count stays at 1.
    DispatchMessageA(&forged);
    EXPECT_EQ(g_timerProcCalls, 1);
    KillTimer(nullptr, thread);
    // Timers of a window go with it.
    DestroyWindow(w);
    AdvanceClock(1000);
    EXPECT_EQ(g_timerProcCalls, 1);
}

// A timer set and not fired since is a reaction still to come; one that
// fired is not, until it is set again; the thread timer left out is not
// counted; the soonest is told.
TEST_F(MessageTest, TimersToComeAreTheOnesSetAndNotFiredSince)
{
    HWND w = MakeTop();
    UINT inMs = 99;
    EXPECT_FALSE(win32ui::NextTimerToCome(inMs));
    SetTimer(w, 1, 300, nullptr);
    SetTimer(w, 2, 120, nullptr);
    const UINT_PTR own = SetTimer(nullptr, 0, 20, CountingTimerProc);
    // Of the window's timers the nearer one is told, 120 before 300. The thread timer, due at 20,
    // is left out by its id.
    ASSERT_TRUE(win32ui::NextTimerToCome(inMs, own));
    EXPECT_EQ(inMs, 120u);
    ASSERT_TRUE(win32ui::NextTimerToCome(inMs));
    EXPECT_EQ(inMs, 20u) << "without leaving it out, the thread timer counts";
    // Passes 120, where timer 2 fires, and leaves timer 1 with 300 - 130 = 170 to go.
    AdvanceClock(130);
    ASSERT_TRUE(win32ui::NextTimerToCome(inMs, own));
    EXPECT_EQ(inMs, 170u) << "timer 2 fired; timer 1 is still to come";
    // Brings the clock to 300, where timer 1 fires. Both timers still run and will fire again, but
    // neither has been set anew.
    AdvanceClock(170);
    EXPECT_FALSE(win32ui::NextTimerToCome(inMs, own)) << "both fired; their next periods are no reaction to come";
    SetTimer(w, 2, 50, nullptr);
    ASSERT_TRUE(win32ui::NextTimerToCome(inMs, own));
    EXPECT_EQ(inMs, 50u) << "set again, it is to come again";
    // A killed timer stops counting even though it had not fired since it was set.
    KillTimer(w, 2);
    EXPECT_FALSE(win32ui::NextTimerToCome(inMs, own));
    KillTimer(nullptr, own);
}

TEST_F(MessageTest, ManualClockWakesAThreadWaitingInGetMessage)
{
    std::promise<void> ready;
    std::atomic<int> timers{0};
    std::thread worker(
        [&]
        {
            HWND w = MakeTop("worker");
            SetTimer(w, 1, 100, nullptr);
            // Told only after SetTimer. If the clock moved first, the timer would be due 100 after
            // the jump and the worker would wait forever.
            ready.set_value();
            MSG msg;
            while (GetMessageA(&msg, nullptr, 0, 0))
            {
                if (msg.message == WM_TIMER)
                {
                    ++timers;
                    // Makes the next GetMessageA return 0, so the loop ends after the first timer
                    // message and the worker can be joined.
                    PostQuitMessage(0);
                }
                DispatchMessageA(&msg);
            }
            DestroyWindow(w);
        });
    ready.get_future().wait();
    // Moves the clock directly, as the timer belongs to the worker's queue: the worker itself has
    // to wake and fetch the message.
    win32ui::testing::Clock().Advance(100);
    worker.join();
    EXPECT_EQ(timers, 1);
}

// Hooks ---------------------------------------------------------------

std::vector<std::string> g_hookCalls;
// Notes its letter and the code it was called with, such as "A0" for MSGF_DIALOGBOX or "A2" for
// MSGF_MENU. For WM_APP + 9 it returns nonzero without calling the next hook, which ends the chain
// there.
LRESULT CALLBACK FilterA(int code, WPARAM wParam, LPARAM lParam)
{
    auto* msg = reinterpret_cast<MSG*>(lParam);
    g_hookCalls.push_back(std::string(1, 'A').append(std::to_string(code)));
    if (msg->message == WM_APP + 9)
        return 1; // eaten
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
LRESULT CALLBACK FilterB(int code, WPARAM wParam, LPARAM lParam)
{
    g_hookCalls.push_back(std::string(1, 'B').append(std::to_string(code)));
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(MessageTest, MessageFilterChainNewestFirst)
{
    // B goes in first, so A is the newer hook and is called first.
    HHOOK b = SetWindowsHookExA(WH_MSGFILTER, FilterB, nullptr, static_cast<DWORD>(GetCurrentThreadId()));
    HHOOK a = SetWindowsHookExA(WH_MSGFILTER, FilterA, nullptr, static_cast<DWORD>(GetCurrentThreadId()));
    ASSERT_NE(a, nullptr);
    g_hookCalls.clear();
    MSG msg{nullptr, WM_APP, 0, 0, 0, {}};
    EXPECT_FALSE(CallMsgFilterA(&msg, MSGF_DIALOGBOX));
    EXPECT_EQ(g_hookCalls, (std::vector<std::string>{"A0", "B0"}));
    g_hookCalls.clear();
    msg.message = WM_APP + 9;
    EXPECT_TRUE(CallMsgFilterA(&msg, MSGF_MENU));
    // No B entry: A ate the message and never passed it on.
    EXPECT_EQ(g_hookCalls, (std::vector<std::string>{"A2"}));
    EXPECT_TRUE(UnhookWindowsHookEx(a));
    EXPECT_FALSE(UnhookWindowsHookEx(a));
    g_hookCalls.clear();
    // The same WM_APP + 9 that A ate before. With A unhooked, B alone sees it and lets it through.
    EXPECT_FALSE(CallMsgFilterA(&msg, 0));
    EXPECT_EQ(g_hookCalls, (std::vector<std::string>{"B0"}));
    UnhookWindowsHookEx(b);
    EXPECT_EQ(SetWindowsHookExA(WH_MSGFILTER, nullptr, nullptr, 0), nullptr);
}

// The window CbtHook turned down. Its handle exists while the hook runs, so the test can ask
// afterwards whether it is still a window.
HWND g_refused = nullptr;
std::vector<int> g_cbtCodes;
LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam)
{
    g_cbtCodes.push_back(code);
    if (code == HCBT_CREATEWND)
    {
        auto* cbt = reinterpret_cast<CBT_CREATEWNDA*>(lParam);
        // A window may be created without a name, and a std::string must not be built from a null
        // pointer.
        if (cbt->lpcs->lpszName != nullptr && std::string(cbt->lpcs->lpszName) == "refuse me")
        {
            g_refused = reinterpret_cast<HWND>(wParam);
            // A nonzero return for HCBT_CREATEWND stops the creation, and the caller gets a null
            // handle.
            return 1;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(MessageTest, CbtHookSeesCreationActivationDestruction)
{
    HHOOK h = SetWindowsHookExA(WH_CBT, CbtHook, nullptr, static_cast<DWORD>(GetCurrentThreadId()));
    g_cbtCodes.clear();
    // Visible from the start, so that creating it also activates it and the hook hears of both.
    HWND w = MakeTop("shown", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_NE(w, nullptr);
    ASSERT_GE(g_cbtCodes.size(), 2u);
    EXPECT_EQ(g_cbtCodes[0], HCBT_CREATEWND);
    EXPECT_NE(std::find(g_cbtCodes.begin(), g_cbtCodes.end(), HCBT_ACTIVATE), g_cbtCodes.end());
    // Emptied so that the check below sees nothing but messages to the refused window.
    Log().clear();
    EXPECT_EQ(MakeTop("refuse me"), nullptr);
    EXPECT_FALSE(IsWindow(g_refused));
    EXPECT_TRUE(Log().empty()) << "a refused window gets no message";
    g_cbtCodes.clear();
    DestroyWindow(w);
    // The first code is checked because the hook is told before the window goes; further codes may
    // follow as the activation changes.
    EXPECT_EQ(g_cbtCodes.front(), HCBT_DESTROYWND);
    UnhookWindowsHookEx(h);
}

// What the focus hook was told, and the window it refuses.
std::vector<std::pair<HWND, HWND>> g_focusMoves;
// Null refuses no window in particular; a test sets it to the one whose focus is to be denied.
HWND g_focusRefused = nullptr;
LRESULT CALLBACK FocusHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_SETFOCUS)
    {
        // Told before the move: the focus is still where it was.
        EXPECT_EQ(GetFocus(), reinterpret_cast<HWND>(lParam));
        g_focusMoves.emplace_back(reinterpret_cast<HWND>(wParam), reinterpret_cast<HWND>(lParam));
        if (reinterpret_cast<HWND>(wParam) == g_focusRefused)
            return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(MessageTest, CbtHookHearsOfEachFocusMoveAndMayRefuseIt)
{
    HWND top = MakeTop("focus", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND first = MakeChild(top, 1);
    HWND second = MakeChild(top, 2);
    // Set before the hook goes in, so this move is not recorded and the second move has a known
    // window to come from.
    SetFocus(first);
    HHOOK h = SetWindowsHookExA(WH_CBT, FocusHook, nullptr, static_cast<DWORD>(GetCurrentThreadId()));
    g_focusMoves.clear();
    g_focusRefused = nullptr;
    EXPECT_EQ(SetFocus(second), first);
    EXPECT_EQ(GetFocus(), second);
    // The window has the focus already, so this is no move and the list below must still hold one
    // pair.
    SetFocus(second);
    EXPECT_EQ(g_focusMoves, (std::vector<std::pair<HWND, HWND>>{{second, first}}))
        << "once per move, with the window gaining and the one losing it";
    g_focusRefused = first;
    Log().clear();
    // Null tells the caller of the refusal. An allowed call returns the window that had the focus
    // before, as above.
    EXPECT_EQ(SetFocus(first), nullptr);
    EXPECT_EQ(GetFocus(), second) << "a refused move leaves the focus where it was";
    // The refusal comes before any message is sent, so the window that keeps the focus never hears
    // of losing it.
    EXPECT_TRUE(Messages(second, WM_KILLFOCUS, WM_KILLFOCUS).empty());
    UnhookWindowsHookEx(h);
    DestroyWindow(top);
}

// lParam points to the very message about to be handed out, so a change made here reaches the
// window: wParam is posted as 1 and arrives as 55.
LRESULT CALLBACK GetMessageHook(int code, WPARAM wParam, LPARAM lParam)
{
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (msg->message == WM_APP + 5)
        msg->wParam = 55;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(MessageTest, GetMessageHookMayChangeTheMessage)
{
    HWND w = MakeTop();
    HHOOK h = SetWindowsHookExA(WH_GETMESSAGE, GetMessageHook, nullptr, 0);
    PostMessageA(w, WM_APP + 5, 1, 0);
    PumpMessages();
    UnhookWindowsHookEx(h);
    // Makes sure that the loop below has a message to check; with none it would pass without
    // testing anything.
    ASSERT_EQ(Messages(w, WM_APP + 5, WM_APP + 5).size(), 1u);
    for (const Logged& l : Log())
    {
        if (l.msg == WM_APP + 5)
        {
            EXPECT_EQ(l.wParam, 55u);
        }
    }
}

// Input --------------------------------------------------------------------

std::string Chars(HWND w)
{
    std::string s;
    for (const Logged& l : Log())
        if (l.hwnd == w && l.msg == WM_CHAR)
            s.push_back(static_cast<char>(l.wParam));
    return s;
}

TEST_F(MessageTest, KeysBecomeCharactersWithShiftAndFollowTheFocus)
{
    HWND top = MakeTop("keys", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND a = MakeChild(top, 1);
    HWND b = MakeChild(top, 2);
    SetFocus(a);
    // The keys are pressed at top but arrive at a, which has the focus. The third argument holds
    // Shift down: 'A' gives "a" without it and "A" with it, and '1' gives "!".
    win32ui::input::PressKey(top, 'A');
    win32ui::input::PressKey(top, 'A', true);
    win32ui::input::PressKey(top, '1', true);
    win32ui::input::PressKey(top, VK_RETURN);
    win32ui::input::PressKey(top, VK_ESCAPE);
    win32ui::input::PressKey(top, VK_BACK);
    win32ui::input::PressKey(top, VK_TAB);
    PumpMessages();
    EXPECT_EQ(Chars(a), std::string("aA!\r\x1b\b\t"));
    // WM_CHAR comes between the key's down and up, as at home.
    auto keys = Messages(a, WM_KEYDOWN, WM_CHAR);
    // WM_KEYUP lies between WM_KEYDOWN and WM_CHAR in number, so the range above takes in all
    // three. Their order in the list is that of arrival.
    ASSERT_GE(keys.size(), 3u);
    EXPECT_EQ(keys[0], static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(keys[1], static_cast<UINT>(WM_CHAR));
    EXPECT_EQ(keys[2], static_cast<UINT>(WM_KEYUP));
    // The high bit means that the key is down. The shifted presses must have let go of Shift
    // again.
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
    // Typing at b also moves the focus there. The bytes above 0x7F must pass through unchanged.
    win32ui::input::Type(b, "Hi, \xCF\xF0\xE8\xE2\xE5\xF2!");
    PumpMessages();
    EXPECT_EQ(GetFocus(), b);
    EXPECT_EQ(Chars(b), std::string("Hi, \xCF\xF0\xE8\xE2\xE5\xF2!"));
    win32ui::input::PressKey(b, VK_CAPITAL);
    PumpMessages();
    // The low bit is the toggle: one press switches Caps Lock on, and it stays on after the key is
    // up.
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
    // GetKeyboardState fills 256 bytes, one for each virtual key, with the same toggle in the low
    // bit.
    BYTE state[256];
    ASSERT_TRUE(GetKeyboardState(state));
    EXPECT_EQ(state[VK_CAPITAL] & 1, 1);
}

TEST_F(MessageTest, ClickActivatesAndReachesTheWindowUnlessItIsDisabled)
{
    HWND one = MakeTop("one", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND child = MakeChild(one, 1);
    // Made last, so it takes the activation from the first window and the click has something to
    // change.
    HWND two = MakeTop("two", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_EQ(GetActiveWindow(), two);
    Log().clear();
    win32ui::input::Click(child);
    PumpMessages();
    EXPECT_EQ(GetActiveWindow(), one);
    EXPECT_EQ(Messages(child, WM_LBUTTONDOWN, WM_LBUTTONUP).size(), 2u);
    EXPECT_FALSE(Only({WM_MOUSEACTIVATE}).empty());
    // Disabling the top-level window shuts off its children as well, though the child itself is
    // still enabled.
    EnableWindow(one, FALSE);
    Log().clear();
    win32ui::input::Click(child);
    PumpMessages();
    EXPECT_TRUE(Messages(child, WM_LBUTTONDOWN, WM_LBUTTONUP).empty());
    // A disabled child passes the click to its parent.
    EnableWindow(one, TRUE);
    EnableWindow(child, FALSE);
    Log().clear();
    win32ui::input::Click(child);
    PumpMessages();
    EXPECT_TRUE(Messages(child, WM_LBUTTONDOWN, WM_LBUTTONUP).empty());
    // Both press and release go to the parent, so it sees a whole click.
    EXPECT_EQ(Messages(one, WM_LBUTTONDOWN, WM_LBUTTONUP).size(), 2u);
}

TEST_F(MessageTest, APressMoveAndReleaseArriveAsADrag)
{
    HWND top = MakeTop("drag", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND child = MakeChild(top, 1);
    win32ui::input::MoveMouse(child, POINT{3, 3});
    win32ui::input::PressAt(child, POINT{5, 6});
    win32ui::input::MoveMouse(child, POINT{9, 12});
    win32ui::input::ReleaseAt(child, POINT{9, 12});
    win32ui::input::MoveMouse(child, POINT{10, 12});
    // All the input is queued by now and nothing has been delivered. The button is up again at
    // this point, so the messages must carry the state of the moment they were made, not that of
    // their delivery.
    Log().clear();
    PumpMessages();
    std::vector<Logged> mouse;
    for (const Logged& m : Log())
        if (m.hwnd == child && m.msg >= WM_MOUSEMOVE && m.msg <= WM_LBUTTONUP)
            mouse.push_back(m);
    // Five calls make six messages, because PressAt first moves the mouse to its point. ReleaseAt
    // adds no move, as the mouse is already there.
    ASSERT_EQ(mouse.size(), 6u);
    const struct
    {
        UINT msg;
        WPARAM keys;
        int x, y;
    } expected[] = {
        {WM_MOUSEMOVE, 0, 3, 3},           {WM_MOUSEMOVE, 0, 5, 6},  {WM_LBUTTONDOWN, MK_LBUTTON, 5, 6},
        {WM_MOUSEMOVE, MK_LBUTTON, 9, 12}, {WM_LBUTTONUP, 0, 9, 12}, {WM_MOUSEMOVE, 0, 10, 12},
    };
    for (std::size_t i = 0; i < mouse.size(); ++i)
    {
        EXPECT_EQ(mouse[i].msg, expected[i].msg) << i;
        // Compares the button bits alone, so other key flags in wParam play no part.
        EXPECT_EQ(mouse[i].wParam & (MK_LBUTTON | MK_RBUTTON), expected[i].keys) << i;
        EXPECT_EQ(GET_X_LPARAM(mouse[i].lParam), expected[i].x) << i;
        EXPECT_EQ(GET_Y_LPARAM(mouse[i].lParam), expected[i].y) << i;
    }
}

TEST_F(MessageTest, TrackMouseEventHoverAndLeave)
{
    HWND top = MakeTop("mouse", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // The two children need places of their own: a is tracked, and the mouse later moves to b in
    // order to leave it.
    HWND a = MakeChild(top, 1);
    HWND b =
        CreateWindowExA(0, "CoreRecorder", "", WS_CHILD | WS_VISIBLE, 100, 10, 50, 20, top, nullptr, nullptr, nullptr);
    // The mouse must be over a before tracking starts; otherwise the leave would be told at once,
    // as at the end of this test.
    win32ui::input::MoveMouse(a, POINT{5, 5});
    PumpMessages();
    // Asks for both events with a hover time of 400, so 399 on the clock gives nothing and one
    // more gives the hover.
    TRACKMOUSEEVENT tme{sizeof tme, TME_HOVER | TME_LEAVE, a, 400};
    ASSERT_TRUE(TrackMouseEvent(&tme));
    AdvanceClock(399);
    EXPECT_TRUE(Messages(a, WM_MOUSEHOVER, WM_MOUSEHOVER).empty());
    AdvanceClock(1);
    EXPECT_EQ(Messages(a, WM_MOUSEHOVER, WM_MOUSEHOVER).size(), 1u);
    win32ui::input::MoveMouse(b, POINT{5, 5});
    PumpMessages();
    EXPECT_EQ(Messages(a, WM_MOUSELEAVE, WM_MOUSELEAVE).size(), 1u);
    // Asking about a window the mouse is not over: it left already.
    tme.hwndTrack = a;
    tme.dwFlags = TME_LEAVE;
    TrackMouseEvent(&tme);
    PumpMessages();
    // The second leave comes from the request itself, with no mouse move in between.
    EXPECT_EQ(Messages(a, WM_MOUSELEAVE, WM_MOUSELEAVE).size(), 2u);
}

} // namespace

namespace
{

TEST_F(MessageTest, EachUiThreadHasItsOwnQueueFocusAndLanguage)
{
    HWND mine = MakeTop("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetFocus(mine);
    // Set for this thread alone, and to a value other than the process language, so the check
    // below can tell that the new thread did not take it over.
    SetThreadLocale(1033);
    std::promise<HWND> made;
    // Keeps the worker alive while its window is checked. Without it the thread could end first
    // and take the window with it.
    std::promise<void> finish;
    LCID theirLocale = 0;
    HWND theirFocus = nullptr;
    std::thread ui(
        [&]
        {
            // Read before anything else on the thread, so it is the language the thread began
            // with.
            theirLocale = GetThreadLocale();
            HWND w = MakeTop("second", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
            theirFocus = GetFocus();
            made.set_value(w);
            finish.get_future().wait();
            // Ends without destroying its window: it goes with the thread.
        });
    HWND theirs = made.get_future().get();
    EXPECT_EQ(theirLocale, 1049u) << "a new thread starts in the process language";
    EXPECT_EQ(theirFocus, theirs);
    EXPECT_EQ(GetFocus(), mine) << "the other thread's focus is its own";
    EXPECT_EQ(GetThreadLocale(), 1033u);
    EXPECT_NE(GetWindowThreadProcessId(theirs, nullptr), GetWindowThreadProcessId(mine, nullptr));
    EXPECT_EQ(SetFocus(theirs), nullptr) << "no focus on another thread's window";
    EXPECT_FALSE(DestroyWindow(theirs)) << "only the owner thread destroys its windows";
    finish.set_value();
    ui.join();
    EXPECT_FALSE(IsWindow(theirs));
    // The handle now names no window. The send must return 0 rather than wait for a thread that
    // has ended.
    EXPECT_EQ(SendMessageA(theirs, WM_USER, 0, 0), 0);
}

TEST_F(MessageTest, ProcessLanguageIsSettable)
{
    EXPECT_EQ(GetUserDefaultUILanguage(), 1049);
    // Changes what the process reports at once, and what threads started from now on begin with.
    win32ui::SetProcessLanguage(1033);
    EXPECT_EQ(GetUserDefaultUILanguage(), 1033);
    EXPECT_EQ(GetUserDefaultLCID(), 1033u);
    LCID fresh = 0;
    // Joined within the same statement, so the value is written before it is checked.
    std::thread([&] { fresh = GetThreadLocale(); }).join();
    EXPECT_EQ(fresh, 1033u);
}

} // namespace
