#pragma once
// The base layer's locks behind one interface: two recursive in-process
// mutexes (CS and Mutex, the same thing on this platform) and FReadLock, a
// "lock" that holds a file open for reading, taken with retries.

#include <memory>
#include <pthread.h>
#include <string>

namespace kerbo
{

class Exclusive
{
public:
    virtual ~Exclusive() = default;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

class Noncopyable
{
public:
    Noncopyable() = default;
    Noncopyable(const Noncopyable&) = delete;
    Noncopyable& operator=(const Noncopyable&) = delete;
};

// A recursive mutex: the owner may lock again and must unlock as often.
// Lock throws std::system_error when the thread library reports an error;
// Unlock reports nothing. Any thread may use it.
class CS : public Exclusive, public Noncopyable
{
public:
    CS();
    ~CS() override;
    void Lock() override;
    void Unlock() override;

private:
    pthread_mutex_t mutex_;
};

class Mutex : public Exclusive, public Noncopyable
{
public:
    Mutex();
    ~Mutex() override;
    void Lock() override;
    void Unlock() override;

private:
    pthread_mutex_t mutex_;
};

// Taken by opening path for reading: Lock tries attempts times with a pause
// of pauseMs after each failed try, writing an OS error record per failure
// and an error record after the last. Success shows in IsLocked. Guards
// nothing inside the process; one object belongs to one thread.
class FReadLock : public Exclusive, public Noncopyable
{
public:
    FReadLock(const std::string& path, int attempts, int pauseMs);
    ~FReadLock() override;
    void Lock() override;
    void Unlock() override;
    bool IsLocked() const;

private:
    struct State;
    std::unique_ptr<State> state_;
    int attempts_;
    int pauseMs_;
};

} // namespace kerbo
