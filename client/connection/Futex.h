// The library's own wake-up words: the futex call on a plain int, and a lock
// for holds of a few microseconds between a few threads.
#pragma once

#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

namespace parlink
{

inline long Futex(std::atomic<int>& word, int op, int value, const timespec* timeout)
{
    static_assert(sizeof(std::atomic<int>) == sizeof(int), "the wake-up word is a plain int");
    return syscall(SYS_futex, reinterpret_cast<int*>(&word), op, value, timeout, nullptr, 0);
}

inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Guards the connection's crypto context, which the sender encrypting and
// the reader decrypting share for a microsecond or two per alert: a thread
// that finds it taken looks again for about as long before it sleeps,
// since a sleep and its wake-up cost several times the hold it waits out.
// Not recursive.
class BriefLock
{
public:
    void lock()
    {
        for (int spin = 0; spin < kSpins; ++spin)
        {
            int expected = kFree;
            if (m_word.load(std::memory_order_relaxed) == kFree &&
                m_word.compare_exchange_weak(expected, kHeld, std::memory_order_acquire, std::memory_order_relaxed))
                return;
            CpuRelax();
        }
        // From here on the word says a sleeper may be there, so the
        // holder's unlock wakes one.
        while (m_word.exchange(kContended, std::memory_order_acquire) != kFree)
            Futex(m_word, FUTEX_WAIT_PRIVATE, kContended, nullptr);
    }
    bool try_lock()
    {
        int expected = kFree;
        return m_word.compare_exchange_strong(expected, kHeld, std::memory_order_acquire, std::memory_order_relaxed);
    }
    void unlock()
    {
        if (m_word.exchange(kFree, std::memory_order_release) == kContended)
            Futex(m_word, FUTEX_WAKE_PRIVATE, 1, nullptr);
    }

private:
    static constexpr int kFree = 0;
    static constexpr int kHeld = 1;
    static constexpr int kContended = 2;
    static constexpr int kSpins = 256;
    std::atomic<int> m_word{kFree};
};

} // namespace parlink
