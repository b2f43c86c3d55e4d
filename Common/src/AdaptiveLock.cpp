#include "AdaptiveLock.h"

namespace ravek
{

namespace
{

// A few holds' worth: a holder still running has let go by then.
constexpr int kSpins = 2000;
constexpr int kMaxBackoff = 64;

// Calls tryOnce() until it returns true, as long as a few holds last; false
// when it never did. Each failed try waits longer before the next: a lock
// that threads keep taking goes on with fewer of them at a time, and its
// cache line moves less often.
template <typename Try>
bool Spin(Try tryOnce)
{
    int pauses = 1;
    for (int spins = 0; spins < kSpins; spins += pauses, pauses = pauses < kMaxBackoff ? 2 * pauses : pauses)
    {
        if (tryOnce())
            return true;
        for (int k = 0; k < pauses; ++k)
            SpinPause();
    }
    return false;
}

} // namespace

bool AdaptiveLock::AwaitFree(std::uint64_t& seen) const
{
    return Spin(
        [&]
        {
            if (!Free(word_.load(std::memory_order_relaxed)))
                return false;
            seen = Look();
            return Free(seen);
        });
}

void AdaptiveLock::LockTaken()
{
    if (Spin(
            [this]
            {
                return Free(word_.load(std::memory_order_relaxed)) &&
                       !(word_.fetch_or(kLocked, std::memory_order_acquire) & kLocked);
            }))
        return;
    // Marked as slept on, so that its release wakes a sleeper; taken that
    // way, it stays marked, since others may sleep on it still.
    for (;;)
    {
        std::uint64_t word = word_.load(std::memory_order_relaxed);
        if (Free(word))
        {
            if (word_.compare_exchange_weak(word, word | kLocked | kSleepers, std::memory_order_acquire,
                                            std::memory_order_relaxed))
                return;
            continue;
        }
        if ((word & kSleepers) == 0 &&
            !word_.compare_exchange_weak(word, word | kSleepers, std::memory_order_relaxed, std::memory_order_relaxed))
            continue;
        word_.wait(word | kSleepers, std::memory_order_relaxed);
    }
}

} // namespace ravek
