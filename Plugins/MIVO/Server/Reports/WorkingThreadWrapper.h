// A worker task: one long-lived thread that runs a fixed job Result(Data&)
// each time its owner arms it, and parks in between.
//
// The owner (one thread at a time) calls, in this order: construct (the
// thread starts and parks) -> SetData(input, true) -> other work -> GetData
// (waits for the job) -> optionally SetData again -> destroy. The input
// given to SetData is not owned: the caller keeps it alive and unchanged
// until the job has finished. The reference GetData answers stays valid
// until the next job finishes or the wrapper is destroyed.
//
// A job (or a hook) that throws ends the worker for good: its exception is
// stored and every later GetData and SetData throws it again, so a failed
// task can never leave its owner waiting for a job that will not run. The
// destructor always lets a running job finish and never blocks on a worker
// that is gone.
#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <future>
#include <mutex>

namespace Library::Thread
{

template <class Data, class Result>
class WorkingThreadWrapper
{
public:
    using Function = std::function<Result(Data&)>;

    // An empty job starts no thread: the wrapper is stopped from birth and
    // its SetData and GetData return at once. Throws std::system_error when
    // no thread can be started.
    explicit WorkingThreadWrapper(Function function) : m_function(std::move(function))
    {
        if (!m_function)
        {
            m_stop = true;
            return;
        }
        m_future = std::async(std::launch::async, [this] { Run(); });
    }

    virtual ~WorkingThreadWrapper()
    {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_stop)
                m_cv.wait(lock, [this] { return !m_busy; });
            m_stop = true;
            m_busy = true;
        }
        m_cv.notify_all();
        if (m_future.valid())
            m_future.wait();
    }

    WorkingThreadWrapper(const WorkingThreadWrapper&) = delete;
    WorkingThreadWrapper& operator=(const WorkingThreadWrapper&) = delete;

    // Waits for a running job, then binds data as the input; with start
    // the worker runs one job on it. Throws the failure of an earlier job.
    void SetData(Data& data, bool start)
    {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_stop)
                m_cv.wait(lock, [this] { return !m_busy; });
            if (m_exception)
                std::rethrow_exception(m_exception);
            m_data = &data;
            if (!start || m_stop)
                return;
            m_busy = true;
        }
        m_cv.notify_all();
    }

    // Waits for a running job; the result of the last finished job (the
    // value-initialised result before any). Throws a failed job's
    // exception, on every call.
    Result& GetData()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_stop)
            m_cv.wait(lock, [this] { return !m_busy; });
        if (m_exception)
            std::rethrow_exception(m_exception);
        return m_result;
    }

protected:
    // Run on the worker thread right before and right after each job.
    virtual void BeforeFunction() {}
    virtual void AfterFunction() {}

    // For a derived destructor: waits until no job runs, so that the hooks
    // are never called on a half-destroyed object.
    void WaitIdle()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_stop)
            m_cv.wait(lock, [this] { return !m_busy; });
    }

private:
    void Run()
    {
        for (;;)
        {
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_cv.wait(lock, [this] { return m_busy.load(); });
                if (m_stop)
                    return;
            }
            try
            {
                BeforeFunction();
                m_result = m_function(*m_data);
                AfterFunction();
            }
            catch (...)
            {
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_exception = std::current_exception();
                    m_busy = false;
                }
                m_cv.notify_all();
                return;
            }
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_busy = false;
            }
            m_cv.notify_all();
        }
    }

    std::future<void> m_future;
    std::atomic<bool> m_busy{false};
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::atomic<bool> m_stop{false};
    std::exception_ptr m_exception;
    Function m_function;
    Data* m_data = nullptr;
    Result m_result{};
};

} // namespace Library::Thread
