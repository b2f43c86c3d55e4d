/*
 * Runs a derived object's run() through std::async and keeps the returned future as the record of
 * its state: a valid future that is not ready means a run is going. Stopping is cooperative:
 * request_termination() only sets the event that run() has to watch, and join() waits for the
 * future. m_futureLock guards the future and is not held while join() waits.
 */
#include "ThreadBase.h"

#include <ravek/events.h>

#include <chrono>
#include <exception>

namespace Library::Thread
{

Thread::Thread() : m_termination(true)
{
}

Thread::~Thread()
{
    join();
}

bool Thread::start()
{
    std::lock_guard<std::mutex> guard(m_futureLock);
    if (m_future.valid())
    {
        if (m_future.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return false;
        m_future = std::future<void>();
    }
    // Reset before the launch: done after it, it could wipe out a termination request already made
    // to the new run.
    m_termination.reset();
    m_future = std::async(std::launch::async,
                          [this]
                          {
                              try
                              {
                                  run();
                              }
                              catch (const std::exception& e)
                              {
                                  devent(0, "unhandled exception in run: %s", e.what());
                              }
                              catch (...)
                              {
                                  devent(0, "unhandled exception in run");
                              }
                          });
    return true;
}

void Thread::request_termination()
{
    m_termination.set();
}

void Thread::wait_termination()
{
    // The event's longest wait is about 49.7 days; a server runs longer.
    while (!m_termination.wait(INFINITE_WAIT))
    {
    }
}

bool Thread::running() const
{
    std::lock_guard<std::mutex> guard(m_futureLock);
    return m_future.valid() && m_future.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

void Thread::join()
{
    std::future<void> future;
    {
        std::lock_guard<std::mutex> guard(m_futureLock);
        future = std::move(m_future);
    }
    if (future.valid())
        future.wait();
}

} // namespace Library::Thread
