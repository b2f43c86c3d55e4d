#pragma once
// A lock that many threads take at once, each for a few instructions: the
// writer's queue, which a poster holds only to reserve its line's room. A
// thread that finds it taken first waits reading it, so the waiters share
// its cache line until it is let go instead of taking it from one another;
// only when that lasts (its holder lost its processor) does it sleep,
// leaving its processor to the holder. A mutex puts a waiter to sleep at
// once, and then every release goes through a system call to wake one:
// many times the hold itself.

#include "MALib/ThreadSafety.h"

#include <atomic>

namespace ravek
{

class HESTOR_CAPABILITY("mutex") AdaptiveLock
{
public:
    void lock() HESTOR_ACQUIRE()
    {
        int free = kFree;
        if (!state_.compare_exchange_strong(free, kTaken, std::memory_order_acquire, std::memory_order_relaxed))
            LockTaken();
    }
    bool try_lock() HESTOR_TRY_ACQUIRE(true)
    {
        int free = kFree;
        return state_.compare_exchange_strong(free, kTaken, std::memory_order_acquire, std::memory_order_relaxed);
    }
    void unlock() HESTOR_RELEASE()
    {
        if (state_.exchange(kFree, std::memory_order_release) == kSleepers)
            state_.notify_one();
    }

private:
    enum : int
    {
        kFree = 0,
        kTaken = 1,
        kSleepers = 2, // taken, and a waiter may sleep on it
    };
    void LockTaken();

    std::atomic<int> state_{kFree};
};

} // namespace ravek
