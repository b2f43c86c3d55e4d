#include "Thread.h"

#include <chrono>

#include <sys/prctl.h>

namespace Library::Thread
{

Event::Event(bool manualReset) : m_state(std::make_unique<State>())
{
    m_state->manualReset = manualReset;
}

Event::~Event()
{
    // Let a last waiter go before the state disappears.
    set();
}

void Event::set() const
{
    std::lock_guard<std::mutex> guard(m_state->mutex);
    m_state->signalled = true;
    m_state->cond.notify_one();
}

void Event::reset() const
{
    std::lock_guard<std::mutex> guard(m_state->mutex);
    m_state->signalled = false;
}

bool Event::wait(unsigned int milliseconds) const
{
    State& s = *m_state;
    std::unique_lock<std::mutex> guard(s.mutex);
    if (!s.signalled)
    {
        // A monotonic deadline: a change of the wall clock neither cuts a
        // wait short nor stretches it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        s.cond.wait_until(guard, deadline, [&s] { return s.signalled; });
    }
    const bool signalled = s.signalled;
    if (!s.manualReset)
        s.signalled = false;
    return signalled;
}

} // namespace Library::Thread

void SetThreadNameImpl(const char* name)
{
    if (!name)
        return;
    // PR_SET_NAME keeps the first 15 characters itself.
    ::prctl(PR_SET_NAME, name, 0, 0, 0);
}

namespace MA
{
void SetThreadName(const char* name)
{
    SetThreadNameImpl(name);
}
} // namespace MA
