// The clock timers run on. Programs run on the real (monotonic) clock;
// tests install a ManualClock and advance it, so a timer fires exactly when
// the test says time has passed.
#pragma once

#include <atomic>
#include <cstdint>

namespace win32ui
{

class IClock
{
public:
    virtual ~IClock() = default;
    // Milliseconds since an arbitrary start; never goes back.
    virtual std::uint64_t NowMs() = 0;
    // True for a clock that only moves when told (threads waiting for a
    // timer then wait for the clock to move, not for wall time).
    virtual bool IsManual() const = 0;
};

class ManualClock final : public IClock
{
public:
    std::uint64_t NowMs() override;
    bool IsManual() const override { return true; }
    // Moves the clock forward and wakes every thread waiting for a timer;
    // due timers are made into WM_TIMER when their thread next pumps.
    void Advance(std::uint64_t ms);
    // Back to 0 (between tests); wakes waiters as Advance does.
    void Reset();

private:
    std::atomic<std::uint64_t> now_{0};
};

// The clock in force; the real one until SetClock names another. The clock
// must outlive its use; SetClock(nullptr) goes back to the real one.
IClock& GetClock();
void SetClock(IClock* clock);

} // namespace win32ui
