// Clang's thread-safety annotations, checked by -Wthread-safety in a clang
// build and empty for other compilers, and the lock types the shared code
// annotates with them. A lock is a capability; data names the lock that
// guards it (HESTOR_GUARDED_BY), and a function the locks it needs held
// (HESTOR_REQUIRES) or must not hold (HESTOR_EXCLUDES).
#pragma once

#include <mutex>
#include <shared_mutex>

#if defined(__clang__)
#define HESTOR_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define HESTOR_THREAD_ANNOTATION(x)
#endif

#define HESTOR_CAPABILITY(x) HESTOR_THREAD_ANNOTATION(capability(x))
#define HESTOR_SCOPED_CAPABILITY HESTOR_THREAD_ANNOTATION(scoped_lockable)
#define HESTOR_GUARDED_BY(x) HESTOR_THREAD_ANNOTATION(guarded_by(x))
#define HESTOR_PT_GUARDED_BY(x) HESTOR_THREAD_ANNOTATION(pt_guarded_by(x))
#define HESTOR_ACQUIRED_BEFORE(...) HESTOR_THREAD_ANNOTATION(acquired_before(__VA_ARGS__))
#define HESTOR_ACQUIRED_AFTER(...) HESTOR_THREAD_ANNOTATION(acquired_after(__VA_ARGS__))
#define HESTOR_REQUIRES(...) HESTOR_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define HESTOR_REQUIRES_SHARED(...) HESTOR_THREAD_ANNOTATION(requires_shared_capability(__VA_ARGS__))
#define HESTOR_ACQUIRE(...) HESTOR_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define HESTOR_ACQUIRE_SHARED(...) HESTOR_THREAD_ANNOTATION(acquire_shared_capability(__VA_ARGS__))
#define HESTOR_RELEASE(...) HESTOR_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define HESTOR_RELEASE_SHARED(...) HESTOR_THREAD_ANNOTATION(release_shared_capability(__VA_ARGS__))
#define HESTOR_TRY_ACQUIRE(...) HESTOR_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
#define HESTOR_RELEASE_GENERIC(...) HESTOR_THREAD_ANNOTATION(release_generic_capability(__VA_ARGS__))
#define HESTOR_EXCLUDES(...) HESTOR_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define HESTOR_RETURN_CAPABILITY(x) HESTOR_THREAD_ANNOTATION(lock_returned(x))
#define HESTOR_NO_THREAD_SAFETY_ANALYSIS HESTOR_THREAD_ANNOTATION(no_thread_safety_analysis)

namespace hestor
{

// std::mutex as a capability.
class HESTOR_CAPABILITY("mutex") Mutex
{
public:
    void lock() HESTOR_ACQUIRE() { m_mutex.lock(); }
    void unlock() HESTOR_RELEASE() { m_mutex.unlock(); }
    bool try_lock() HESTOR_TRY_ACQUIRE(true) { return m_mutex.try_lock(); }
    // For a condition variable: the mutex itself (waits happen with the
    // capability held, as the analysis sees it).
    std::mutex& native() { return m_mutex; }

private:
    std::mutex m_mutex;
};

// std::shared_mutex as a capability: exclusive for writers, shared for
// readers.
class HESTOR_CAPABILITY("mutex") SharedMutex
{
public:
    void lock() HESTOR_ACQUIRE() { m_mutex.lock(); }
    void unlock() HESTOR_RELEASE() { m_mutex.unlock(); }
    void lock_shared() HESTOR_ACQUIRE_SHARED() { m_mutex.lock_shared(); }
    void unlock_shared() HESTOR_RELEASE_SHARED() { m_mutex.unlock_shared(); }

private:
    std::shared_mutex m_mutex;
};

// Holds a capability exclusively for its own lifetime.
template <class M>
class HESTOR_SCOPED_CAPABILITY ExclusiveLock
{
public:
    explicit ExclusiveLock(M& mutex) HESTOR_ACQUIRE(mutex) : m_mutex(mutex) { m_mutex.lock(); }
    ~ExclusiveLock() HESTOR_RELEASE() { m_mutex.unlock(); }
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

private:
    M& m_mutex;
};

// Holds a shared mutex shared for its own lifetime.
class HESTOR_SCOPED_CAPABILITY SharedLock
{
public:
    explicit SharedLock(SharedMutex& mutex) HESTOR_ACQUIRE_SHARED(mutex) : m_mutex(mutex) { m_mutex.lock_shared(); }
    ~SharedLock() HESTOR_RELEASE() { m_mutex.unlock_shared(); }
    SharedLock(const SharedLock&) = delete;
    SharedLock& operator=(const SharedLock&) = delete;

private:
    SharedMutex& m_mutex;
};

} // namespace hestor
