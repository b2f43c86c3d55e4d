// The thread base of the server core: one run() at a time on a thread of its
// own, and a termination event that run() waits on.
//
// start() launches the derived object's run(); request_termination() and
// wait_termination() may be called from any thread. A derived class must call
// join() in its own destructor (before its members go away) when run() may
// still be going; the base destructor joins as a last resort.
#pragma once

#include "Thread.h"

#include <future>
#include <mutex>

namespace Library::Thread
{

class Thread
{
public:
    Thread();
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    virtual void run() = 0;

    // True when a new run() was launched; false while the previous one still
    // runs. An exception out of run() is logged and ends that run.
    bool start();
    // Sets the termination event; run() returns from wait_termination().
    void request_termination();
    // Waits on the termination event without a time limit.
    void wait_termination();
    // True while a launched run() has not returned.
    bool running() const;

protected:
    // Waits until a launched run() has returned (at once when none runs).
    void join();

private:
    Event m_termination;
    mutable std::mutex m_futureLock;
    std::future<void> m_future;
};

} // namespace Library::Thread
