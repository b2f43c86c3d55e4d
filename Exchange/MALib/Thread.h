// Thread synchronisation of the shared code: a recursive mutex with its
// scoped lock, a waitable event with a time-out in milliseconds, and
// naming of the calling thread.
#pragma once

#include "ThreadSafety.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace Library::Thread
{

// Wait without a time limit (about 49.7 days).
constexpr unsigned int INFINITE_WAIT = 0xFFFFFFFFu;

// Recursive: the holding thread may lock it again and must unlock it as
// often as it locked it. A capability for clang's thread-safety analysis.
class HESTOR_CAPABILITY("mutex") Mutex
{
public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock() HESTOR_ACQUIRE() { m_mutex.lock(); }
    void unlock() HESTOR_RELEASE() { m_mutex.unlock(); }

private:
    std::recursive_mutex m_mutex;
};

// Holds the mutex locked for its own lifetime.
class HESTOR_SCOPED_CAPABILITY Lock
{
public:
    explicit Lock(Mutex& mutex) HESTOR_ACQUIRE(mutex) : m_mutex(mutex) { m_mutex.lock(); }
    ~Lock() HESTOR_RELEASE() { m_mutex.unlock(); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    Mutex& m_mutex;
};

// A waitable signal. An automatic-reset event is consumed by the wait that
// sees it, so each set() lets exactly one wait through; a manual-reset event
// stays signalled until reset(). set() wakes one waiting thread.
// May be set, reset and waited on from any thread. The owner destroys it
// only when no thread waits on it any more.
class Event
{
public:
    explicit Event(bool manualReset);
    virtual ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void set() const;
    void reset() const;
    // True when the event was (or became) signalled within the time;
    // INFINITE_WAIT waits without a limit.
    bool wait(unsigned int milliseconds) const;

private:
    struct State
    {
        bool signalled = false;
        bool manualReset = false;
        std::mutex mutex;
        std::condition_variable cond;
    };
    std::unique_ptr<State> m_state;
};

} // namespace Library::Thread

namespace MA
{
// Names the calling thread; the kernel keeps the first 15 characters.
void SetThreadName(const char* name);
} // namespace MA

// The same as MA::SetThreadName, as a plain function.
void SetThreadNameImpl(const char* name);
