/*
 * Moves compression and inflation of alert parts onto one worker thread per object. On the writing
 * side a locked queue feeds the worker, which deflates the parts in queue order and appends flags
 * and part to the output. On the reading side worker and reader share the single slot m_part and
 * pass it back and forth with two events, so one part is inflated ahead. An exception in a worker
 * is stored and rethrown on the owner's thread.
 */
#include "ThreadCompress.h"

#include "ZAlert.h"

namespace Library::Thread
{

CThreadCompress::CThreadCompress(CAlert& output) : Event(false), m_output(output)
{
    Start();
}

CThreadCompress::~CThreadCompress()
{
    try
    {
        Stop();
    }
    catch (...)
    {
        // A destructor cannot report it; Stop() is the place to learn it.
    }
}

void CThreadCompress::SetAlert(CAlert& part)
{
    {
        Lock lock(m_queueMutex);
        m_queue.push_back(std::move(part));
        part.clear();
    }
    set();
}

void CThreadCompress::Start()
{
    // joinable() stays true for a worker that has ended but was not joined, so a restart goes
    // through Stop() first.
    if (m_worker.joinable())
        return;
    m_running = true;
    m_worker = std::thread(&CThreadCompress::Run, this);
}

void CThreadCompress::Stop()
{
    // Cleared before the event is set: otherwise the worker could use up the signal, still see
    // m_running true and wait for ever.
    m_running = false;
    set();
    if (m_worker.joinable())
        m_worker.join();
    if (m_error)
    {
        std::exception_ptr error = m_error;
        m_error = nullptr;
        std::rethrow_exception(error);
    }
}

void CThreadCompress::Run()
{
    try
    {
        for (;;)
        {
            {
                Lock lock(m_queueMutex);
                if (!m_running && m_queue.empty())
                    break;
            }
            wait(INFINITE_WAIT);
            // Several quick set() calls may leave just one signal, so one wake-up has to drain the
            // whole queue.
            for (;;)
            {
                CAlert part;
                {
                    Lock lock(m_queueMutex);
                    if (m_queue.empty())
                        break;
                    part = std::move(m_queue.front());
                    m_queue.pop_front();
                }
                unsigned char flags = 0;
                ZAlert::Deflate(part, flags);
                m_output << flags << part;
            }
        }
    }
    catch (...)
    {
        m_error = std::current_exception();
        m_running = false;
    }
}

CThreadDeCompress::CThreadDeCompress(CAlert& input) : m_input(input)
{
    Start();
}

CThreadDeCompress::~CThreadDeCompress()
{
    try
    {
        Stop();
    }
    catch (...)
    {
        // Already reported to the reader by Get(); nothing more to do here.
    }
}

void CThreadDeCompress::Start()
{
    if (m_worker.joinable())
        return;
    m_finished = false;
    m_running = true;
    m_worker = std::thread(&CThreadDeCompress::Run, this);
}

void CThreadDeCompress::Stop()
{
    m_running = false;
    m_taken.set();
    if (m_worker.joinable())
        m_worker.join();
    if (m_failed)
        std::rethrow_exception(m_error);
}

CAlert CThreadDeCompress::Get()
{
    if (m_failed)
        std::rethrow_exception(m_error);
    m_ready.wait(INFINITE_WAIT);
    if (m_failed)
    {
        m_ready.set();
        std::rethrow_exception(m_error);
    }
    CAlert part(std::move(m_part));
    m_part.clear();
    if (part.get_size() == 0)
        part.clear();
    // With the worker gone nothing more will come: let later calls answer
    // an empty alert at once instead of waiting for ever.
    if (m_finished)
        m_ready.set();
    else
        m_taken.set();
    return part;
}

void CThreadDeCompress::Run()
{
    try
    {
        while (m_running)
        {
            if (m_input.get_fields_count() != 0)
            {
                unsigned char flags = 0;
                m_input >> flags;
                m_input >> m_part;
                ZAlert::Inflate(m_part, flags);
            }
            else
            {
                m_running = false;
                m_part.clear();
            }
            m_ready.set();
            // m_part belongs to the reader until m_taken comes; reading on earlier would overwrite
            // a part not yet fetched.
            m_taken.wait(INFINITE_WAIT);
        }
    }
    catch (...)
    {
        // Stored before m_failed is raised, because Get() reads m_error as soon as it sees the
        // flag.
        m_error = std::current_exception();
        m_failed = true;
        m_running = false;
    }
    m_finished = true;
    m_ready.set();
}

} // namespace Library::Thread
