// Thread queues: sent messages (synchronous, across threads through the
// owner's queue), posted messages, simulated input, WM_QUIT, timers and
// mouse hover, and the waiting that ties them to the clock and the
// presenter's event pump.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "core/Model.h"
#include "win32ui/Clock.h"
#include "win32ui/Timers.h"

namespace win32ui::core
{

namespace
{

// Where the ids begin that SetTimer makes up itself.
constexpr UINT_PTR kFreshTimerIds = 0x8000;

// Two zeros mean no filter. A reversed range lets everything through as well.
bool InRange(UINT message, UINT min, UINT max)
{
    if (min == 0 && max == 0)
        return true;
    if (min > max)
        return true;
    return message >= min && message <= max;
}

// A null filter takes everything, -1 only messages without a window, and a window its own messages
// and those of its descendants. The caller holds the mutex.
bool HwndMatchesLocked(HWND target, HWND filter)
{
    if (filter == nullptr)
        return true;
    if (filter == reinterpret_cast<HWND>(-1))
        return target == nullptr;
    return target == filter || (target != nullptr && IsDescendantLocked(filter, target));
}

bool IsMouseMessage(UINT m)
{
    return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST;
}

bool IsKeyMessage(UINT m)
{
    return m >= WM_KEYFIRST && m <= WM_KEYLAST;
}

// Double clicks count as presses, so the second click of a pair can activate a window too.
bool IsButtonDown(UINT m)
{
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_LBUTTONDBLCLK ||
           m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK;
}

// Message times are the low 32 bits of the clock, so they wrap after about 49.7 days.
DWORD NowDword()
{
    return static_cast<DWORD>(win32ui::GetClock().NowMs());
}

// Where an input message goes when it is taken: keys to the focus window
// (the active window without one), mouse messages to the capture window
// when there is one, and past disabled children to their enabled parent.
// Answers false for a message nobody may get (a disabled top-level window).
bool ResolveInputLocked(ThreadState& t, InputMessage& in, MSG& out)
{
    // Works on a copy and leaves the queued message as it was: a message only peeked at is
    // resolved again next time, with the focus and capture of that moment.
    out = in.msg;
    // Without a focus or active window, the key keeps the window it was posted to.
    if (IsKeyMessage(out.message) && in.followFocus)
    {
        if (t.focus != nullptr)
            out.hwnd = t.focus;
        else if (t.active != nullptr)
            out.hwnd = t.active;
    }
    // A wheel turn carries its point on the screen: it goes to the window
    // under the pointer, whoever holds the capture, disabled or not: it
    // moves only what a window shows (a disabled control that would change
    // a value with it passes it on), so that a person can look through a
    // disabled scroll box. A disabled top-level window (the owner of a
    // modal dialog) swallows it.
    if (out.message == WM_MOUSEWHEEL)
    {
        Window* top = Find(out.hwnd);
        while (top != nullptr && !IsTopLevelLocked(top))
            top = ParentLocked(top);
        return top != nullptr && !(top->style & WS_DISABLED);
    }
    if (IsMouseMessage(out.message))
    {
        // A capture window that no longer exists is ignored.
        if (t.capture != nullptr && t.capture != out.hwnd && Find(t.capture) != nullptr)
        {
            Window* from = Find(out.hwnd);
            Window* to = Find(t.capture);
            POINT pt{GET_X_LPARAM(out.lParam), GET_Y_LPARAM(out.lParam)};
            if (from != nullptr)
            {
                // Moves the point from one client area to the other by way of the screen. With
                // origins (100, 50) and (80, 40), the point (5, 5) becomes (25, 15). If the first
                // window is gone, the point stays as it is.
                POINT a = ClientOriginOnScreenLocked(from);
                POINT b = ClientOriginOnScreenLocked(to);
                pt.x += a.x - b.x;
                pt.y += a.y - b.y;
            }
            out.hwnd = t.capture;
            out.lParam = MAKELPARAM(pt.x, pt.y);
            return true;
        }
        Window* w = Find(out.hwnd);
        if (w == nullptr)
            return false;
        if (!IsEnabledChainLocked(w))
        {
            // A disabled control passes the mouse to its parent; a disabled
            // top-level window (the owner of a modal dialog) swallows it.
            POINT pt{GET_X_LPARAM(out.lParam), GET_Y_LPARAM(out.lParam)};
            // Each step up adds the child's position: (5, 5) in a disabled control at (30, 20) is
            // (35, 25) in its parent. The climb stops at the first window that is not disabled
            // itself, or at the top level.
            while (w != nullptr && (w->style & WS_DISABLED) && !IsTopLevelLocked(w))
            {
                pt.x += w->client.left;
                pt.y += w->client.top;
                w = ParentLocked(w);
            }
            // The window reached may still have a disabled ancestor; then nobody gets the message.
            if (w == nullptr || !IsEnabledChainLocked(w))
                return false;
            out.hwnd = w->hwnd;
            out.lParam = MAKELPARAM(pt.x, pt.y);
        }
    }
    // Keys are checked only for a window that exists, not for an enabled one.
    return out.hwnd != nullptr && Find(out.hwnd) != nullptr;
}

// Runs when input is taken from the queue, not when it is posted. The thread's key table thus
// matches the messages it has handled so far, while the async table is already ahead.
void UpdateKeyStateLocked(ThreadState& t, const MSG& m)
{
    auto down = [&](int vk)
    {
        // The toggle bit flips only on the way from up to down, so a key that repeats while held
        // flips it once. CharOfKey reads it for Caps Lock.
        if (!(t.keys[vk] & 0x80))
            t.keys[vk] ^= 0x01;
        t.keys[vk] |= 0x80;
    };
    auto up = [&](int vk) { t.keys[vk] &= static_cast<BYTE>(~0x80); };
    // A left or right shift, control or alt key moves the plain one too.
    auto key = [&](auto change)
    {
        int vk = static_cast<int>(m.wParam & 0xFF);
        change(vk);
        if (vk == VK_LSHIFT || vk == VK_RSHIFT)
            change(VK_SHIFT);
        if (vk == VK_LCONTROL || vk == VK_RCONTROL)
            change(VK_CONTROL);
        if (vk == VK_LMENU || vk == VK_RMENU)
            change(VK_MENU);
    };
    switch (m.message)
    {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        key(down);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        key(up);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        down(VK_LBUTTON);
        break;
    case WM_LBUTTONUP:
        up(VK_LBUTTON);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        down(VK_RBUTTON);
        break;
    case WM_RBUTTONUP:
        up(VK_RBUTTON);
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        down(VK_MBUTTON);
        break;
    case WM_MBUTTONUP:
        up(VK_MBUTTON);
        break;
    default:
        break;
    }
}

// The mouse moved onto another window: the tracked one hears it left.
void TrackMouseLocked(ThreadState& t, const MSG& m, std::uint64_t now)
{
    if (!IsMouseMessage(m.message))
        return;
    t.mouseWindow = m.hwnd;
    if (t.trackLeave != nullptr && t.trackLeave != m.hwnd)
    {
        // Posted to the window that was left, then tracking ends: one request brings one
        // WM_MOUSELEAVE.
        MSG leave{t.trackLeave, WM_MOUSELEAVE, 0, 0, static_cast<DWORD>(now), m.pt};
        t.posted.push_back(leave);
        // Counted as a change, so that WaitForWork does not sleep over the new message.
        ++t.changes;
        t.trackLeave = nullptr;
    }
    if (t.trackHover != nullptr)
    {
        if (t.trackHover != m.hwnd)
            t.trackHover = nullptr;
        else if (m.message == WM_MOUSEMOVE)
        {
            POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
            // Small trembling does not restart the hover time. From an anchor at (50, 50), a move
            // to (52, 49) lets it run on and one to (53, 50) starts it anew from there.
            if (std::abs(p.x - t.hoverAnchor.x) > 2 || std::abs(p.y - t.hoverAnchor.y) > 2)
            {
                t.hoverAnchor = p;
                t.hoverStart = now;
            }
        }
    }
}

// The timer of this thread that has been due longest; of two due at the same time, the one earlier
// in the list. The pointer is into the timer list, so it holds only under the lock and until the
// list changes.
Timer* DueTimerLocked(ThreadState& t, HWND filter, std::uint64_t now)
{
    Timer* best = nullptr;
    for (Timer& x : M().timers)
        if (x.thread == t.id && x.due <= now && HwndMatchesLocked(x.hwnd, filter) &&
            (best == nullptr || x.due < best->due))
            best = &x;
    return best;
}

// Looks in a fixed order: posted messages, input, WM_QUIT, timers, hover. A later source is
// reached only when the earlier ones have nothing that passes the filter. Without PM_REMOVE the
// message found stays where it is. input tells the caller that it came from the input queue and
// still needs key state, cursor and activation handled.
bool FindMessageLocked(ThreadState& t, MSG* out, HWND hwnd, UINT min, UINT max, UINT remove, std::uint64_t now,
                       bool& input)
{
    input = false;
    for (auto it = t.posted.begin(); it != t.posted.end(); ++it)
        if (InRange(it->message, min, max) && HwndMatchesLocked(it->hwnd, hwnd))
        {
            *out = *it;
            if (remove & PM_REMOVE)
                t.posted.erase(it);
            return true;
        }
    // No increment in the header: erase already answers the next element.
    for (auto it = t.input.begin(); it != t.input.end();)
    {
        MSG resolved;
        // Input that nobody takes is dropped even by a mere peek, and whatever the filter asks
        // for.
        if (!ResolveInputLocked(t, *it, resolved))
        {
            // Nobody takes it: gone, as a click on a disabled window is.
            it = t.input.erase(it);
            continue;
        }
        // The filter is held against the window the message resolves to, not the one it was posted
        // to.
        if (InRange(resolved.message, min, max) && HwndMatchesLocked(resolved.hwnd, hwnd))
        {
            *out = resolved;
            input = true;
            if (remove & PM_REMOVE)
                t.input.erase(it);
            return true;
        }
        ++it;
    }
    // WM_QUIT is made from a flag, so it comes after the posted messages and input that pass the
    // filter, and only once when removed.
    if (t.quit && InRange(WM_QUIT, min, max))
    {
        *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(t.quitCode), 0, static_cast<DWORD>(now), M().cursor};
        if (remove & PM_REMOVE)
            t.quit = false;
        return true;
    }
    if (InRange(WM_TIMER, min, max))
        if (Timer* x = DueTimerLocked(t, hwnd, now))
        {
            *out =
                MSG{x->hwnd, WM_TIMER, x->id, reinterpret_cast<LPARAM>(x->proc), static_cast<DWORD>(now), M().cursor};
            // One message per due time: after a long jump the timer fires
            // once and is next due a period after it fired.
            if (remove & PM_REMOVE)
            {
                // With a period of 100, a timer due at 1000 but taken at 5000 is next due at 5100.
                // Without PM_REMOVE it stays due and is found again.
                x->due = now + x->period;
                // It has fired once since it was set, so NextTimerToCome no longer counts it.
                x->toCome = false;
            }
            return true;
        }
    // The pointer has stayed near the anchor for the whole hover time. The message carries the
    // anchor, not the latest position.
    if (t.trackHover != nullptr && now >= t.hoverStart + t.hoverTime && InRange(WM_MOUSEHOVER, min, max) &&
        HwndMatchesLocked(t.trackHover, hwnd))
    {
        WPARAM keys = 0;
        if (t.keys[VK_LBUTTON] & 0x80)
            keys |= MK_LBUTTON;
        if (t.keys[VK_RBUTTON] & 0x80)
            keys |= MK_RBUTTON;
        if (t.keys[VK_SHIFT] & 0x80)
            keys |= MK_SHIFT;
        if (t.keys[VK_CONTROL] & 0x80)
            keys |= MK_CONTROL;
        *out = MSG{
            t.trackHover, WM_MOUSEHOVER, keys, MAKELPARAM(t.hoverAnchor.x, t.hoverAnchor.y), static_cast<DWORD>(now),
            M().cursor};
        // One request gives one WM_MOUSEHOVER.
        if (remove & PM_REMOVE)
            t.trackHover = nullptr;
        return true;
    }
    return false;
}

// Queues a message, or a task, for another thread and waits for its result. A negative timeoutMs
// waits without limit. On timeout it returns 0 and sets timedOut; a missing target thread gives 0
// with timedOut left alone.
LRESULT SendAcross(ThreadState& t, DWORD owner, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                   std::function<LRESULT()> task, long timeoutMs, bool* timedOut)
{
    auto sm = std::make_shared<SentMessage>();
    sm->hwnd = hwnd;
    sm->msg = msg;
    sm->wParam = wParam;
    sm->lParam = lParam;
    sm->task = std::move(task);
    std::shared_ptr<ThreadState> self;
    {
        Lock lock(M().mutex);
        // The message shares ownership of the sender's state, as the receiver wakes it when done.
        auto it = M().threads.find(t.id);
        if (it != M().threads.end())
            self = it->second;
        sm->sender = self;
        ThreadState* target = ThreadLocked(owner);
        if (target == nullptr)
            return 0;
        target->sent.push_back(sm);
        WakeLocked(*target);
    }
    // Measured in real time, not on the program's clock, so a manual clock that stands still can't
    // hold a timeout back.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;)
    {
        {
            Lock lock(M().mutex);
            if (sm->done)
                break;
        }
        // Messages sent to this thread meanwhile run now, so two threads
        // sending to each other do not wait for ever.
        if (RunSentMessages(t))
            continue;
        Lock lock(M().mutex);
        // Checked again under the lock: the reply may have come since the check above, and its
        // wake-up would be missed.
        if (sm->done)
            break;
        auto ready = [&] { return sm->done || !t.sent.empty(); };
        // Once the owner has started on the message it may be using what
        // lParam points to: the caller waits for it to finish, timeout or
        // not (and without spinning on a deadline that has passed).
        if (timeoutMs >= 0 && !sm->started)
        {
            // If the owner starts just as the time runs out, the loop goes round again and waits
            // without a deadline.
            if (!t.cv.wait_until(lock, deadline, ready) && !sm->started)
            {
                // Taken back out of the queue, so the owner never runs a message whose caller has
                // gone on and whose lParam may no longer be valid.
                if (ThreadState* target = ThreadLocked(owner))
                    target->sent.erase(std::remove(target->sent.begin(), target->sent.end(), sm), target->sent.end());
                if (timedOut != nullptr)
                    *timedOut = true;
                return 0;
            }
        }
        else
            t.cv.wait(lock, ready);
    }
    // done was seen under the lock, and RunSentMessages sets result before it, so result is final
    // here.
    return sm->cancelled ? 0 : sm->result;
}

} // namespace

// Copies the procedure under the lock and calls it outside, since a window procedure calls back
// into functions that lock. A missing window or procedure gives 0.
LRESULT CallProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WNDPROC proc = nullptr;
    {
        Lock lock(M().mutex);
        Window* w = Find(hwnd);
        if (w == nullptr)
            return 0;
        proc = w->proc;
    }
    return proc != nullptr ? proc(hwnd, msg, wParam, lParam) : 0;
}

// Runs one message that other threads have sent, and returns false when there is none. Callers
// repeat it until the queue is empty. Must be called without the mutex.
bool RunSentMessages(ThreadState& t)
{
    std::shared_ptr<SentMessage> sm;
    {
        Lock lock(M().mutex);
        if (t.sent.empty())
            return false;
        sm = t.sent.front();
        t.sent.pop_front();
        // Set under the same lock that takes the message off the queue, so a sender whose time
        // runs out finds it either still queued or already started.
        sm->started = true;
    }
    // Counted, not flagged, because a procedure may wait in SendAcross and run further sent
    // messages inside this one. InSendMessage reads it.
    ++t.inSend;
    LRESULT r = 0;
    if (sm->task)
        r = sm->task();
    else
    {
        bool mine;
        {
            Lock lock(M().mutex);
            Window* w = Find(sm->hwnd);
            // The window may have gone while the message was queued; the sender then gets 0. Any
            // thread may answer for the desktop.
            mine = w != nullptr && (w->thread == t.id || sm->hwnd == M().desktop);
        }
        if (mine)
            r = CallProc(sm->hwnd, sm->msg, sm->wParam, sm->lParam);
    }
    --t.inSend;
    Lock lock(M().mutex);
    sm->result = r;
    sm->done = true;
    // Messages that nobody waits for have no sender.
    if (sm->sender)
        WakeLocked(*sm->sender);
    return true;
}

// On the caller's own thread the task runs at once, and its result is returned whatever wait says.
// For another thread, wait returns the task's result; without it, 1 means queued and 0 that there
// is no such thread.
LRESULT RunOnThread(DWORD thread, std::function<LRESULT()> task, bool wait)
{
    auto t = CurrentThread();
    if (thread == t->id)
        return task();
    if (wait)
        return SendAcross(*t, thread, nullptr, 0, 0, 0, std::move(task), -1, nullptr);
    auto sm = std::make_shared<SentMessage>();
    sm->task = std::move(task);
    sm->noReply = true;
    Lock lock(M().mutex);
    ThreadState* target = ThreadLocked(thread);
    if (target == nullptr)
        return 0;
    target->sent.push_back(sm);
    WakeLocked(*target);
    return 1;
}

// Queues input for the window's thread without deciding yet who gets it; ResolveInputLocked does
// that when it is taken. Input for a window that does not exist is dropped.
void PostInput(HWND hwnd, const MSG& msg, bool followFocus)
{
    Lock lock(M().mutex);
    Window* w = Find(hwnd);
    if (w == nullptr)
        return;
    ThreadState* t = ThreadLocked(w->thread);
    if (t == nullptr)
        return;
    InputMessage in;
    in.msg = msg;
    in.msg.hwnd = hwnd;
    in.followFocus = followFocus;
    t->input.push_back(in);
    WakeLocked(*t);
}

// Returns when the thread should look at its queue again, which does not promise a message that
// passes the caller's filter; GetMessageA therefore calls it in a loop.
void WaitForWork(ThreadState& t, bool)
{
    IClock& clock = win32ui::GetClock();
    Lock lock(M().mutex);
    for (;;)
    {
        // PeekInternal sets seen to changes before it searches. Whatever arrives after that makes
        // the two differ, so nothing that comes between a search and this wait is slept through.
        if (!t.sent.empty() || t.changes != t.seen)
            return;
        const std::uint64_t now = clock.NowMs();
        // The earliest moment at which a timer or the hover becomes due; UINT64_MAX stands for
        // none.
        std::uint64_t next = UINT64_MAX;
        for (const Timer& x : M().timers)
            if (x.thread == t.id)
                next = std::min(next, x.due);
        if (t.trackHover != nullptr)
            next = std::min(next, t.hoverStart + t.hoverTime);
        if (next <= now)
            return;
        // -1 waits without limit. It stays so with a manual clock, where waiting brings no timer
        // nearer; only a wake-up or an event of the pump ends the wait.
        long timeout = -1;
        // Capped so that a far-off timer fits the int the pump takes.
        if (!clock.IsManual() && next != UINT64_MAX)
            timeout = static_cast<long>(std::min<std::uint64_t>(next - now, 0x7FFFFFFF));
        if (t.pump != nullptr)
        {
            // The presenter's own events count as work: the caller looks at
            // the queue again when they have run.
            IEventPump* pump = t.pump;
            // Released before waiting, or no other thread could post or send to this one
            // meanwhile.
            lock.unlock();
            pump->WaitForEvents(static_cast<int>(timeout));
            return;
        }
        if (timeout < 0)
            t.cv.wait(lock);
        else
            t.cv.wait_for(lock, std::chrono::milliseconds(timeout));
    }
}

// Takes or peeks the next message that passes the filter, and does what taking real input brings
// with it: key state, mouse tracking, WM_SETCURSOR and activation by click. Returns false when
// nothing passes; it does not wait.
bool PeekInternal(MSG* out, HWND hwnd, UINT min, UINT max, UINT remove)
{
    auto t = CurrentThread();
    for (;;)
    {
        // Messages sent by other threads run before any queued one is looked at, even if the
        // filter finds nothing.
        while (RunSentMessages(*t))
        {
        }
        const std::uint64_t now = win32ui::GetClock().NowMs();
        MSG m{};
        bool input = false;
        {
            Lock lock(M().mutex);
            // Before the search and under its lock: WaitForWork relies on it to notice later
            // arrivals.
            t->seen = t->changes;
            if (!FindMessageLocked(*t, &m, hwnd, min, max, remove, now, input))
                return false;
            // Kept for GetMessageTime and GetMessagePos, also when the message is only peeked at.
            t->msgTime = m.time;
            t->msgPos = m.pt;
            if (input && (remove & PM_REMOVE))
            {
                // Only for input really taken, so that peeking at a key press and then taking it
                // does not count it twice.
                UpdateKeyStateLocked(*t, m);
                TrackMouseLocked(*t, m, now);
            }
        }
        // From here on without the lock, because these calls run window procedures.
        if (input && (remove & PM_REMOVE) && IsMouseMessage(m.message))
        {
            SendMessageA(m.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(m.hwnd), MAKELPARAM(HTCLIENT, m.message));
            if (IsButtonDown(m.message))
            {
                HWND top = GetAncestor(m.hwnd, GA_ROOT);
                if (top != nullptr && top != GetActiveWindow())
                {
                    LRESULT r = SendMessageA(m.hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                             MAKELPARAM(HTCLIENT, m.message));
                    // A procedure that answers 0 is taken to agree to the activation.
                    if (r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT || r == 0)
                        SetActiveInternal(top, true);
                    // The click is already off the queue, so going on to the next message swallows
                    // it.
                    if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT)
                        continue;
                }
            }
        }
        // Before the copy to out: a hook may change the message, and the caller gets it as the
        // hook left it.
        if (HasHooks(WH_GETMESSAGE))
            CallHooks(WH_GETMESSAGE, HC_ACTION, remove & PM_REMOVE, reinterpret_cast<LPARAM>(&m));
        *out = m;
        return true;
    }
}

// Removes the window's timers whatever their id or thread. hwnd must not be null: thread timers
// have a null window, so those of every thread would match.
void KillTimersOf(HWND hwnd)
{
    Lock lock(M().mutex);
    auto& v = M().timers;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const Timer& x) { return x.hwnd == hwnd; }), v.end());
}

namespace
{

// The character a key makes on the US layout, without and with Shift.
struct KeyChar
{
    BYTE vk;
    char plain;
    char shifted;
};
// The order matters to LayoutKeyOfChar, which takes the first match: '*' is Shift+8 and not
// VK_MULTIPLY. Letters are missing because KeyOfChar and CharOfKey work them out themselves.
constexpr KeyChar kKeyChars[] = {
    {'0', '0', ')'},         {'1', '1', '!'},          {'2', '2', '@'},          {'3', '3', '#'},
    {'4', '4', '$'},         {'5', '5', '%'},          {'6', '6', '^'},          {'7', '7', '&'},
    {'8', '8', '*'},         {'9', '9', '('},          {VK_SPACE, ' ', ' '},     {VK_OEM_1, ';', ':'},
    {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'},
    {VK_OEM_2, '/', '?'},    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},     {VK_OEM_5, '\\', '|'},
    {VK_OEM_6, ']', '}'},    {VK_OEM_7, '\'', '"'},    {VK_MULTIPLY, '*', '*'},  {VK_ADD, '+', '+'},
    {VK_SUBTRACT, '-', '-'}, {VK_DECIMAL, '.', '.'},   {VK_DIVIDE, '/', '/'},
};

} // namespace

// -1 for a key that makes no character. The cast keeps characters apart from that negative answer.
int CharOfLayoutKey(UINT vk, bool shift)
{
    for (const KeyChar& k : kKeyChars)
        if (k.vk == vk)
            return static_cast<unsigned char>(shift ? k.shifted : k.plain);
    return -1;
}

// When no key types c, it returns false and leaves vk and shift as they were, which KeyOfChar
// counts on.
bool LayoutKeyOfChar(char c, UINT& vk, bool& shift)
{
    // The first key that types it: the main block before the keypad.
    for (const KeyChar& k : kKeyChars)
        if (k.plain == c || k.shifted == c)
        {
            vk = k.vk;
            // Shift is needed only when the plain character doesn't match, so a key with the same
            // character twice, like space, goes without it.
            shift = k.plain != c;
            return true;
        }
    return false;
}

} // namespace win32ui::core

using namespace win32ui::core;

namespace
{

// The thread whose procedure gets a message sent to hwnd (the caller's own
// for the desktop); false, with the last error set, for a bad handle.
bool OwnerThread(HWND hwnd, DWORD self, DWORD& owner)
{
    Lock lock(M().mutex);
    Window* w = FindOrFail(hwnd);
    if (w == nullptr)
        return false;
    owner = hwnd == M().desktop ? self : w->thread;
    return true;
}

} // namespace

// On the window's own thread the procedure is called directly, past any queue. For a window of
// another thread the caller waits without limit, while still running what is sent to it.
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (hwnd == HWND_BROADCAST)
    {
        for (HWND h : TopLevelWindows())
            SendMessageA(h, msg, wParam, lParam);
        return 0;
    }
    auto t = CurrentThread();
    DWORD owner = 0;
    if (!OwnerThread(hwnd, t->id, owner))
        return 0;
    if (owner == t->id)
        return CallProc(hwnd, msg, wParam, lParam);
    return SendAcross(*t, owner, hwnd, msg, wParam, lParam, nullptr, -1, nullptr);
}

// Returns 1 with the procedure's answer in result, or 0, leaving result untouched, for a bad
// handle or a timeout. The flags are ignored, and the timeout counts only for windows of other
// threads: a direct call runs to its end.
LRESULT SendMessageTimeoutA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT, UINT timeout, PDWORD_PTR result)
{
    auto t = CurrentThread();
    DWORD owner = 0;
    if (!OwnerThread(hwnd, t->id, owner))
        return 0;
    LRESULT r;
    if (owner == t->id)
        r = CallProc(hwnd, msg, wParam, lParam);
    else
    {
        bool timedOut = false;
        r = SendAcross(*t, owner, hwnd, msg, wParam, lParam, nullptr, static_cast<long>(timeout), &timedOut);
        if (timedOut)
        {
            SetLastError(1460); // ERROR_TIMEOUT
            return 0;
        }
    }
    if (result != nullptr)
        *result = static_cast<DWORD_PTR>(r);
    return 1;
}

// Calls the procedure directly on the window's own thread. For another thread it queues the
// message and returns at once, so what lParam points to must outlive the call.
BOOL SendNotifyMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto t = CurrentThread();
    DWORD owner = 0;
    if (!OwnerThread(hwnd, t->id, owner))
        return FALSE;
    if (owner == t->id)
    {
        CallProc(hwnd, msg, wParam, lParam);
        return TRUE;
    }
    auto sm = std::make_shared<SentMessage>();
    sm->hwnd = hwnd;
    sm->msg = msg;
    sm->wParam = wParam;
    sm->lParam = lParam;
    sm->noReply = true;
    Lock lock(M().mutex);
    ThreadState* target = ThreadLocked(owner);
    if (target == nullptr)
        return FALSE;
    target->sent.push_back(sm);
    WakeLocked(*target);
    return TRUE;
}

BOOL PostThreadMessageA(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The clock is read before the lock is taken.
    const DWORD time = NowDword();
    Lock lock(M().mutex);
    ThreadState* t = ThreadLocked(threadId);
    if (t == nullptr)
    {
        SetLastError(1444); // ERROR_INVALID_THREAD_ID
        return FALSE;
    }
    // A message without a window: DispatchMessageA drops it, so the thread's loop has to handle it
    // itself.
    t->posted.push_back(MSG{nullptr, msg, wParam, lParam, time, M().cursor});
    WakeLocked(*t);
    return TRUE;
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (hwnd == nullptr)
    {
        CurrentThread();
        return PostThreadMessageA(CurrentThreadId(), msg, wParam, lParam);
    }
    // Copies go to all top-level windows, and the answer is TRUE even if some of them could not be
    // posted to.
    if (hwnd == HWND_BROADCAST)
    {
        for (HWND h : TopLevelWindows())
            PostMessageA(h, msg, wParam, lParam);
        return TRUE;
    }
    const DWORD time = NowDword();
    Lock lock(M().mutex);
    Window* w = FindOrFail(hwnd);
    if (w == nullptr)
        return FALSE;
    ThreadState* t = ThreadLocked(w->thread);
    if (t == nullptr)
    {
        SetLastError(kErrorInvalidWindowHandle);
        return FALSE;
    }
    t->posted.push_back(MSG{hwnd, msg, wParam, lParam, time, M().cursor});
    WakeLocked(*t);
    return TRUE;
}

// Sets a flag and queues nothing, so messages already posted are still taken first. A second call
// before WM_QUIT is taken only replaces the exit code.
void PostQuitMessage(int exitCode)
{
    auto t = CurrentThread();
    Lock lock(M().mutex);
    t->quit = true;
    t->quitCode = exitCode;
    WakeLocked(*t);
}

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove)
{
    if (msg == nullptr)
        return FALSE;
    return PeekInternal(msg, hwnd, filterMin, filterMax, remove) ? TRUE : FALSE;
}

// Three answers: FALSE for WM_QUIT, TRUE for any other message and -1 for an error. A loop that
// only tests for non-zero would run on after an error.
BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    if (msg == nullptr)
        return -1;
    if (hwnd != nullptr && hwnd != reinterpret_cast<HWND>(-1) && !IsWindow(hwnd))
    {
        SetLastError(kErrorInvalidWindowHandle);
        return -1;
    }
    auto t = CurrentThread();
    for (;;)
    {
        // A wake-up may be for a message the filter rejects, so the search is repeated until
        // something passes.
        if (PeekInternal(msg, hwnd, filterMin, filterMax, PM_REMOVE))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        WaitForWork(*t, false);
    }
}

// Waits for something new: messages that the last PeekInternal call already saw, and left in the
// queue, do not end the wait.
BOOL WaitMessage()
{
    auto t = CurrentThread();
    while (RunSentMessages(*t))
    {
    }
    WaitForWork(*t, true);
    return TRUE;
}

// True only inside work that came from another thread, tasks of RunOnThread included. A direct
// call on the same thread is not counted.
BOOL InSendMessage()
{
    return CurrentThread()->inSend > 0;
}

DWORD GetMessageTime()
{
    auto t = CurrentThread();
    Lock lock(M().mutex);
    return t->msgTime;
}

// x in the low word and y in the high one, 16 bits each, so a negative position must be read back
// as signed: -5 is stored as 0xFFFB.
DWORD GetMessagePos()
{
    auto t = CurrentThread();
    Lock lock(M().mutex);
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(t->msgPos.x), static_cast<WORD>(t->msgPos.y)));
}

// Both halves of the answer hold the same bits: what is waiting now, limited to flags. Nothing is
// taken or marked as seen.
DWORD GetQueueStatus(UINT flags)
{
    auto t = CurrentThread();
    const std::uint64_t now = win32ui::GetClock().NowMs();
    Lock lock(M().mutex);
    UINT bits = 0;
    if (!t->posted.empty() || t->quit)
        bits |= QS_POSTMESSAGE;
    if (!t->sent.empty())
        bits |= QS_SENDMESSAGE;
    // Looks at the messages as posted, without resolving them, so input that would be dropped when
    // taken still counts.
    for (const InputMessage& in : t->input)
    {
        if (IsKeyMessage(in.msg.message))
            bits |= QS_KEY;
        else if (in.msg.message == WM_MOUSEMOVE)
            bits |= QS_MOUSEMOVE;
        else if (IsMouseMessage(in.msg.message))
            bits |= QS_MOUSEBUTTON;
    }
    for (const Timer& x : M().timers)
        if (x.thread == t->id && x.due <= now)
            bits |= QS_TIMER;
    for (auto& [key, w] : M().windows)
        if (w->thread == t->id && w->invalid && (w->style & WS_VISIBLE))
        {
            // One visible window with something to paint is enough.
            bits |= QS_PAINT;
            break;
        }
    bits &= flags;
    return static_cast<DWORD>(MAKELONG(bits, bits));
}

namespace
{

// The character for a key under the thread's current key state, or -1 if it makes none. The caller
// holds the mutex.
int CharOfKey(const ThreadState& t, UINT vk, LPARAM lParam)
{
    const bool shift = (t.keys[VK_SHIFT] & 0x80) != 0;
    const bool control = (t.keys[VK_CONTROL] & 0x80) != 0;
    const bool caps = (t.keys[VK_CAPITAL] & 0x01) != 0;
    switch (vk)
    {
    case VK_PACKET:
        // Type put the character in the scan code, which KeyLParam stored in these bits: 0xC0
        // arrives as lParam 0x00C00001.
        return static_cast<int>((lParam >> 16) & 0xFF);
    case VK_RETURN:
        return control ? '\n' : '\r';
    case VK_BACK:
        return control ? 0x7F : 0x08;
    case VK_TAB:
        return control ? -1 : '\t';
    case VK_ESCAPE:
        return 0x1B;
    default:
        break;
    }
    if (vk >= 'A' && vk <= 'Z')
    {
        // Ctrl+A is 1 and Ctrl+Z is 26.
        if (control)
            return static_cast<int>(vk - 'A' + 1);
        // Shift and Caps Lock cancel each other: with both on, the A key gives 'a'.
        return (shift != caps) ? static_cast<int>(vk) : static_cast<int>(vk - 'A' + 'a');
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        return control ? -1 : static_cast<int>('0' + (vk - VK_NUMPAD0));
    if (control)
        return -1;
    return CharOfLayoutKey(vk, shift);
}

} // namespace

// TRUE means a keyboard message, not that a character was made. Releases and keys without a
// character answer TRUE as well.
BOOL TranslateMessage(const MSG* msg)
{
    if (msg == nullptr)
        return FALSE;
    const UINT m = msg->message;
    if (m != WM_KEYDOWN && m != WM_KEYUP && m != WM_SYSKEYDOWN && m != WM_SYSKEYUP)
        return FALSE;
    if (m == WM_KEYUP || m == WM_SYSKEYUP)
        return TRUE;
    auto t = CurrentThread();
    int ch;
    {
        Lock lock(M().mutex);
        // Uses the key state as it stood when this message was taken, so it should be called
        // before the next message is fetched.
        ch = CharOfKey(*t, static_cast<UINT>(msg->wParam & 0xFF), msg->lParam);
    }
    if (ch < 0)
        return TRUE;
    // Alt with a letter gives the small one, whatever Shift and Caps Lock say.
    if (m == WM_SYSKEYDOWN && ch >= 'A' && ch <= 'Z')
        ch = ch - 'A' + 'a';
    const UINT charMsg = m == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    Lock lock(M().mutex);
    // Posted messages are searched before input, so the character is taken ahead of the next key
    // in the input queue and typing keeps its order.
    t->posted.push_back(MSG{msg->hwnd, charMsg, static_cast<WPARAM>(ch & 0xFF), msg->lParam, msg->time, msg->pt});
    WakeLocked(*t);
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg)
{
    if (msg == nullptr)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam != 0)
    {
        // Only the procedure of a live timer is called: a WM_TIMER made up
        // by someone else does not get to run code of its choosing.
        TIMERPROC proc = nullptr;
        {
            Lock lock(M().mutex);
            const DWORD thread = CurrentThreadId();
            for (const Timer& x : M().timers)
                if (x.hwnd == msg->hwnd && x.id == msg->wParam && reinterpret_cast<LPARAM>(x.proc) == msg->lParam &&
                    (x.hwnd != nullptr || x.thread == thread))
                    proc = x.proc;
        }
        // Called after the lock is released, so the procedure may set or kill timers.
        if (proc != nullptr)
            proc(msg->hwnd, WM_TIMER, msg->wParam, win32ui::GetClock().NowMs() & 0xFFFFFFFF);
        return 0;
    }
    if (msg->hwnd == nullptr)
        return 0;
    {
        Lock lock(M().mutex);
        Window* w = Find(msg->hwnd);
        // The window may have gone since the message was taken, and a procedure runs only on its
        // window's thread, save for the desktop.
        if (w == nullptr || (w->thread != CurrentThreadId() && msg->hwnd != M().desktop))
            return 0;
    }
    return CallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Starts a timer, or restarts the one with the same window and id. Returns the id in use, which
// may differ from the one passed in, or 0 for a window that is missing or belongs to another
// thread.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc)
{
    auto t = CurrentThread();
    const std::uint64_t now = win32ui::GetClock().NowMs();
    // A period of 0 becomes USER_TIMER_MINIMUM, 10 ms, so a timer can't be due again the moment it
    // fires.
    elapseMs = std::clamp<UINT>(elapseMs, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    Lock lock(M().mutex);
    auto& m = M();
    if (hwnd != nullptr)
    {
        Window* w = Find(hwnd);
        if (w == nullptr || w->thread != t->id)
        {
            SetLastError(kErrorInvalidWindowHandle);
            return 0;
        }
    }
    // A window's timers are the window's; a thread timer is its thread's.
    auto timerOf = [&](UINT_PTR candidate) -> Timer*
    {
        for (Timer& x : m.timers)
            if (x.id == candidate && x.hwnd == hwnd && (hwnd != nullptr || x.thread == t->id))
                return &x;
        return nullptr;
    };
    // An id for a thread timer counts only if that timer exists; otherwise a fresh one is made,
    // and the caller must use the returned id to kill it.
    if (hwnd == nullptr && (id == 0 || timerOf(id) == nullptr))
        id = 0;
    if (id == 0)
    {
        // Ids run from 0x8000 to 0x7FFF7FFF and then start over, so those still in use are
        // skipped.
        do
            id = kFreshTimerIds + (m.nextTimerId++ % 0x7FFF0000);
        while (timerOf(id) != nullptr);
    }
    if (Timer* x = timerOf(id))
    {
        // Changed in place: the time counts from now again, and the timer counts as not yet fired.
        x->period = elapseMs;
        x->due = now + elapseMs;
        x->proc = proc;
        x->toCome = true;
        // The thread may be waiting with a timeout worked out from the old timers.
        WakeLocked(*t);
        return id;
    }
    m.timers.push_back(Timer{t->id, hwnd, id, elapseMs, now + elapseMs, proc});
    WakeLocked(*t);
    return id;
}

namespace win32ui
{
// How long until the calling thread's next timer that has not fired since it was set; repeats
// don't count. except names a thread timer to pass over. Returns false, with inMs untouched, when
// there is none.
bool NextTimerToCome(UINT& inMs, UINT_PTR except)
{
    const DWORD thread = CurrentThreadId();
    const std::uint64_t now = GetClock().NowMs();
    Lock lock(M().mutex);
    bool found = false;
    std::uint64_t soonest = 0;
    for (const Timer& x : M().timers)
        if (x.thread == thread && x.toCome && !(x.hwnd == nullptr && x.id == except) && (!found || x.due < soonest))
        {
            found = true;
            soonest = x.due;
        }
    // Due at 1500 with the clock at 1200 gives 300; an overdue timer gives 0, as the unsigned
    // difference would otherwise wrap to a huge number.
    if (found)
        inMs = static_cast<UINT>(std::min<std::uint64_t>(soonest > now ? soonest - now : 0, USER_TIMER_MAXIMUM));
    return found;
}
} // namespace win32ui

// Only the calling thread's timers can be killed, and window and id must both match; pass a null
// window for a thread timer. Fails with an error if there is no such timer.
BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    const DWORD thread = CurrentThreadId();
    Lock lock(M().mutex);
    auto& v = M().timers;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->id == id && it->hwnd == hwnd && it->thread == thread)
        {
            v.erase(it);
            return TRUE;
        }
    SetLastError(kErrorInvalidParameter);
    return FALSE;
}
