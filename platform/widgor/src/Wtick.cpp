// The "wtick" timer control. Its count lives in an object whose pointer
// the window keeps in its extra bytes; a window timer wakes it once a step
// so that it can tell the presenter when the shown time moves on.
#include <windows.h>

#include <atomic>
#include <cstring>

#include "widgor.h"
#include "win32ui/Clock.h"
#include "win32ui/Presenter.h"

namespace widgorns
{

namespace
{

constexpr char kClassName[] = "wtick";
constexpr UINT_PTR kStepTimer = 1;
constexpr DWORD kDefaultStepMs = 1000;

struct Count
{
    wtick::State state;
    // While running: the counted time is fromMs plus what the clock moved
    // since startedAtMs. Stopped: frozenMs.
    std::uint64_t frozenMs = 0;
};

LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The count of a window of our class, or null for any other window.
Count* CountOf(HWND hwnd)
{
    if (hwnd == nullptr || !IsWindow(hwnd))
        return nullptr;
    if (reinterpret_cast<WNDPROC>(GetClassLongPtrA(hwnd, GCLP_WNDPROC)) != &WndProc)
        return nullptr;
    return reinterpret_cast<Count*>(GetWindowLongPtrA(hwnd, 0));
}

std::uint64_t Elapsed(const Count& count, std::uint64_t now)
{
    const wtick::State& s = count.state;
    if (!s.running)
        return count.frozenMs;
    const std::uint64_t counted = s.fromMs + (now - s.startedAtMs);
    return s.limitMs != 0 && counted > s.limitMs ? s.limitMs : counted;
}

void Freeze(HWND hwnd, Count& count, std::uint64_t elapsed, std::uint64_t stoppedAt)
{
    KillTimer(hwnd, kStepTimer);
    count.frozenMs = elapsed;
    count.state.running = false;
    count.state.stoppedAtMs = stoppedAt;
    ++count.state.stops;
}

// Brings the count up to the clock: stops it at the limit, and tells the
// presenter when the shown time moved (or always, when asked).
void Update(HWND hwnd, Count& count, bool changed)
{
    wtick::State& s = count.state;
    const std::uint64_t now = win32ui::GetClock().NowMs();
    const std::uint64_t elapsed = Elapsed(count, now);
    if (s.running && s.limitMs != 0 && elapsed >= s.limitMs)
    {
        // The moment the count reached the limit.
        const std::uint64_t reached = s.fromMs >= s.limitMs ? s.startedAtMs : s.startedAtMs + (s.limitMs - s.fromMs);
        Freeze(hwnd, count, s.limitMs, reached);
        changed = true;
    }
    s.elapsedMs = elapsed;
    const std::uint64_t shown = elapsed - elapsed % s.stepMs;
    if (shown != s.shownMs)
    {
        s.shownMs = shown;
        changed = true;
    }
    if (changed)
        win32ui::NotifyChange(hwnd, win32ui::Change::State);
}

LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_NCCREATE:
        SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(new Count));
        break;
    case WM_TIMER:
        if (wParam == kStepTimer)
        {
            if (Count* count = reinterpret_cast<Count*>(GetWindowLongPtrA(hwnd, 0)))
                Update(hwnd, *count, false);
            return 0;
        }
        break;
    case WM_NCDESTROY:
        KillTimer(hwnd, kStepTimer);
        delete reinterpret_cast<Count*>(SetWindowLongPtrA(hwnd, 0, 0));
        break;
    default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Keeps a setting the presenter draws with; the presenter hears of a change.
template <class T>
void Keep(HWND hwnd, T wtick::State::*setting, T value)
{
    Count* count = CountOf(hwnd);
    if (count == nullptr || count->state.*setting == value)
        return;
    count->state.*setting = value;
    Update(hwnd, *count, true);
}

std::atomic<HFONT> gDialogsFont{nullptr};

} // namespace

namespace wtick
{

int Register(HINSTANCE instance)
{
    WNDCLASSEXA existing;
    std::memset(&existing, 0, sizeof existing);
    existing.cbSize = sizeof existing;
    if (GetClassInfoExA(instance, kClassName, &existing))
        return existing.lpfnWndProc == &WndProc ? 1 : 0;
    WNDCLASSEXA wc;
    std::memset(&wc, 0, sizeof wc);
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &WndProc;
    wc.cbWndExtra = sizeof(void*);
    wc.hInstance = instance;
    wc.lpszClassName = kClassName;
    return RegisterClassExA(&wc) != 0 ? 1 : 0;
}

void SwitchDrawProc(HWND hwnd, int drawProc)
{
    Keep(hwnd, &State::drawProc, drawProc);
}

void Start(HWND hwnd, DWORD limitMs, int fromMs, DWORD stepMs)
{
    Count* count = CountOf(hwnd);
    if (count == nullptr)
        return;
    State& s = count->state;
    KillTimer(hwnd, kStepTimer);
    s.running = true;
    s.limitMs = limitMs;
    s.fromMs = fromMs > 0 ? static_cast<std::uint64_t>(fromMs) : 0;
    s.stepMs = stepMs != 0 ? stepMs : kDefaultStepMs;
    s.startedAtMs = win32ui::GetClock().NowMs();
    s.stoppedAtMs = 0;
    ++s.starts;
    // The shown time starts afresh, whatever it showed before.
    s.shownMs = s.fromMs - s.fromMs % s.stepMs;
    SetTimer(hwnd, kStepTimer, s.stepMs, nullptr);
    Update(hwnd, *count, true);
}

void SetPenWidth(HWND hwnd, int width)
{
    if (width >= 0)
        Keep(hwnd, &State::penWidth, width);
}

void SetBackColor(HWND hwnd, DWORD color)
{
    Keep(hwnd, &State::backColor, static_cast<COLORREF>(color));
}

void Stop(HWND hwnd)
{
    Count* count = CountOf(hwnd);
    if (count == nullptr || !count->state.running)
        return;
    const std::uint64_t now = win32ui::GetClock().NowMs();
    const std::uint64_t elapsed = Elapsed(*count, now);
    Freeze(hwnd, *count, elapsed, now);
    Update(hwnd, *count, true);
}

bool GetState(HWND hwnd, State* out)
{
    Count* count = CountOf(hwnd);
    if (count == nullptr || out == nullptr)
        return false;
    *out = count->state;
    // Between ticks the count is read from the clock as it stands.
    out->elapsedMs = Elapsed(*count, win32ui::GetClock().NowMs());
    return true;
}

} // namespace wtick

void SetDialogsFont(HFONT font)
{
    gDialogsFont.store(font);
}

HFONT GetDialogsFont()
{
    return gDialogsFont.load();
}

} // namespace widgorns
