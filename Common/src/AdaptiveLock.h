#pragma once
// A lock that many threads take at once, each for a few instructions: the
// writer's queue, which a poster holds only to move its tail past a block
// or a message. A thread that finds it taken first waits reading it, so the
// waiters share its cache line until it is let go instead of taking it from
// one another; only when that lasts (its holder lost its processor) does it
// sleep, leaving its processor to the holder. A mutex puts a waiter to sleep
// at once, and then every release goes through a system call to wake one:
// many times the hold itself.
//
// The lock is one bit of a word that also carries a value of its holder's
// (what the common post reads and changes: the queue's tail offset and a
// few flags), so that a thread can change the value without taking the
// lock at all, by one compare-and-swap of the word while it is free
// (Advance). The holder works on a copy of the value and writes it back as
// it lets go; every release also counts a generation in the word, so a
// thread that read the word, and then fields the holder changes, before a
// hold can no longer advance it afterwards: what it read stays the state
// its swap applies to.

#include "ProcessorHints.h"

#include "MALib/ThreadSafety.h"

#include <atomic>
#include <cstdint>

namespace ravek
{

// On cache lines of its own: the word moves with every post.
class HESTOR_CAPABILITY("mutex") alignas(64) AdaptiveLock
{
public:
    // Bits of the value the word carries beside the lock.
    static constexpr unsigned kValueBits = 34;
    static constexpr std::uint64_t kValueMask = (std::uint64_t{1} << kValueBits) - 1;

    void lock() HESTOR_ACQUIRE()
    {
        if (word_.fetch_or(kLocked, std::memory_order_acquire) & kLocked)
            LockTaken();
        Took();
    }
    bool try_lock() HESTOR_TRY_ACQUIRE(true)
    {
        if (word_.fetch_or(kLocked, std::memory_order_acquire) & kLocked)
            return false;
        Took();
        return true;
    }
    void unlock() HESTOR_RELEASE()
    {
        const std::uint64_t released = ((held_ & ~(kLocked | kSleepers)) + kGeneration);
        if (word_.exchange(released, std::memory_order_release) & kSleepers)
            word_.notify_one();
    }

    // The value, for its holder: as the last holder or advance left it, and
    // as it sets it for the next ones.
    std::uint64_t Value() const HESTOR_REQUIRES(this) { return held_ >> kValueShift & kValueMask; }
    void SetValue(std::uint64_t value) HESTOR_REQUIRES(this)
    {
        held_ = (held_ & ~(kValueMask << kValueShift)) | (value & kValueMask) << kValueShift;
    }

    // Without the lock: the word as it is now, then, while it stays free
    // and unchanged, its value replaced.
    std::uint64_t Look() const
    {
        // Asked for as its owner first: the swap that follows then finds
        // the line in this processor's cache, rather than moving it twice,
        // shared for the load and then owned for the swap.
        PrefetchForWriting(&word_);
        return word_.load(std::memory_order_acquire);
    }
    static bool Free(std::uint64_t word) { return (word & kLocked) == 0; }
    static std::uint64_t ValueOf(std::uint64_t word) { return word >> kValueShift & kValueMask; }
    // Waits while the word is held, reading it, as long as lock() spins
    // before it sleeps; seen becomes the word then. False when it is held
    // still: its holder lost its processor, and the caller takes the lock.
    bool AwaitFree(std::uint64_t& seen) const;
    // Gives the word seen (free) the value if it is still the word; else
    // seen becomes the word now. What the caller read after Look of seen,
    // of fields that holders write, is as the last holder before seen left
    // it once it advanced, provided that holders write them by release
    // stores and the caller reads them by acquire loads: a read that saw a
    // later holder's write comes after its taking the lock, and so does the
    // swap, which then fails.
    bool Advance(std::uint64_t& seen, std::uint64_t value)
    {
        const std::uint64_t next = (seen & ~(kValueMask << kValueShift)) | (value & kValueMask) << kValueShift;
        return word_.compare_exchange_weak(seen, next, std::memory_order_acquire, std::memory_order_acquire);
    }

private:
    static constexpr std::uint64_t kLocked = 1;
    static constexpr std::uint64_t kSleepers = 2; // taken, and a waiter may sleep on it
    static constexpr unsigned kValueShift = 2;
    static constexpr std::uint64_t kGeneration = std::uint64_t{1} << (kValueShift + kValueBits);

    void LockTaken();
    void Took() { held_ = word_.load(std::memory_order_relaxed); }

    std::atomic<std::uint64_t> word_{0};
    // The holder's copy of the word, apart from it: the threads waiting for
    // the word read it meanwhile, and the holder's writes do not take the
    // line from them.
    alignas(64) std::uint64_t held_ = 0;
};

} // namespace ravek
