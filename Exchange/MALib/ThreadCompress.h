// Background compression of the parts of a very large reply, and background
// inflation of such parts for the reader.
//
// Part stream: two counted fields per part, appended to one alert in the
// order the parts were handed in:
//   FT_BYTE  flags: 0, or ZAlert::COMPRESSED when the part is compressed
//   FT_ALERT the part, compressed or as it was
#pragma once

#include "Alert.h"
#include "Thread.h"

#include <atomic>
#include <deque>
#include <exception>
#include <thread>

namespace Library::Thread
{

// Compresses parts on a worker thread of its own while the producer builds
// the next part. The output alert is the caller's; it must outlive this
// object and belongs to the worker until Stop() (or the destructor) has
// returned. SetAlert may be called from the owner's thread only.
class CThreadCompress : public Event
{
public:
    // Starts the worker at once.
    explicit CThreadCompress(CAlert& output);
    // Stops as Stop() does. An error of the worker is reported only by
    // Stop(); call it to learn whether every part reached the output.
    ~CThreadCompress() override;

    // Moves the part into the queue; the caller's alert is left cleared,
    // ready for the next part.
    void SetAlert(CAlert& part);
    // Starts a worker when none runs.
    void Start();
    // Lets the worker compress everything queued, waits for it, and
    // rethrows the exception the worker ended with, if any.
    void Stop();

private:
    void Run();

    CAlert& m_output;
    std::atomic<bool> m_running{false};
    std::deque<CAlert> m_queue;
    std::thread m_worker;
    Mutex m_queueMutex;
    std::exception_ptr m_error;
};

// Inflates the parts of a part stream one ahead of the reader, on a worker
// thread of its own. The input alert is the caller's, its cursor on the
// first flags field; it must outlive this object and belongs to the worker
// while the worker runs. Get() and IsRunning() are for the owner's thread.
class CThreadDeCompress
{
public:
    // Starts the worker at once.
    explicit CThreadDeCompress(CAlert& input);
    // Stops as Stop() does, without rethrowing.
    ~CThreadDeCompress();
    CThreadDeCompress(const CThreadDeCompress&) = delete;
    CThreadDeCompress& operator=(const CThreadDeCompress&) = delete;

    // The next inflated part. Once the input is used up it answers an empty
    // alert. An error of the worker is rethrown by this and every later call.
    CAlert Get();
    // True until the worker has met the end of the input (or an error).
    bool IsRunning() const noexcept { return m_running; }
    // Starts a worker when none runs.
    void Start();
    // Stops the worker, waits for it and rethrows its error, if any.
    void Stop();

private:
    void Run();

    CAlert& m_input;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_failed{false};
    std::thread m_worker;
    CAlert m_part;
    Event m_ready{false};
    Event m_taken{false};
    std::exception_ptr m_error;
};

} // namespace Library::Thread
