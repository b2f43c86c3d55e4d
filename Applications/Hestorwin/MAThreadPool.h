// The fixed request pool of one instance: a first-in first-out queue of
// work items and a set of threads that take them one at a time.
//
// Initialize(identity, count, ...) starts count threads ("MTPool<i>"); each
// calls onStart(i) once and then handler(item, i) for every item it takes.
// Queue() may be called from any thread; Stop() clears the running flag,
// wakes every thread, joins them and drops the items still queued without
// processing them. A stopped pool can be started again.
//
// Ownership: the pool owns a queued item until a thread takes it; the
// handler then owns it. Threads: Initialize and Stop are called by the
// owner of the pool (never from one of its own threads); the pool lock
// guards only the queue.
#pragma once

#include "Thread.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

template <class T>
class CMAThreadPool
{
public:
    using Handler = std::function<void(std::unique_ptr<T>, unsigned index)>;
    using ThreadStart = std::function<void(unsigned index)>;

    CMAThreadPool() = default;
    ~CMAThreadPool() { Stop(); }
    CMAThreadPool(const CMAThreadPool&) = delete;
    CMAThreadPool& operator=(const CMAThreadPool&) = delete;

    // Throws std::runtime_error "Already running" when the pool runs and
    // "Bad params" when it still carries another identity.
    void Initialize(unsigned identity, unsigned count, ThreadStart onStart, Handler handler)
    {
        std::lock_guard<std::mutex> control(m_controlLock);
        if (m_running.load())
            throw std::runtime_error("Already running");
        if (m_identity != 0 && m_identity != identity)
            throw std::runtime_error("Bad params");
        m_identity = identity;
        m_handler = std::move(handler);
        m_onStart = std::move(onStart);
        m_running.store(true);
        m_threads.reserve(count);
        for (unsigned i = 0; i < count; ++i)
            m_threads.emplace_back([this, i] { Body(i); });
    }

    void Queue(std::unique_ptr<T> item)
    {
        {
            std::lock_guard<std::mutex> guard(m_queueLock);
            if (!m_running.load())
                return;
            m_queue.push_back(std::move(item));
        }
        m_wake.notify_one();
    }

    void Stop()
    {
        std::lock_guard<std::mutex> control(m_controlLock);
        {
            std::lock_guard<std::mutex> guard(m_queueLock);
            m_running.store(false);
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads)
        {
            if (!thread.joinable())
                continue;
            if (thread.get_id() == std::this_thread::get_id())
                thread.detach(); // cannot wait for itself; it ends after its item
            else
                thread.join();
        }
        m_threads.clear();
        std::deque<std::unique_ptr<T>> dropped;
        {
            std::lock_guard<std::mutex> guard(m_queueLock);
            dropped.swap(m_queue);
        }
        m_identity = 0;
    }

    bool IsRunning() const { return m_running.load(); }
    unsigned GetIdentity() const { return m_identity; }
    std::size_t GetThreadCount() const { return m_threads.size(); }

private:
    void Body(unsigned index)
    {
        const std::string name = "MTPool" + std::to_string(index);
        MA::SetThreadName(name.c_str());
        if (m_onStart)
            m_onStart(index);
        for (;;)
        {
            std::unique_ptr<T> item;
            {
                std::unique_lock<std::mutex> guard(m_queueLock);
                m_wake.wait(guard, [this] { return !m_running.load() || !m_queue.empty(); });
                if (!m_running.load())
                    return;
                item = std::move(m_queue.front());
                m_queue.pop_front();
            }
            m_handler(std::move(item), index);
        }
    }

    std::atomic<bool> m_running{false};
    unsigned m_identity = 0;
    std::deque<std::unique_ptr<T>> m_queue;
    std::vector<std::thread> m_threads;
    std::mutex m_queueLock;
    std::condition_variable m_wake;
    // Serialises Initialize and Stop.
    std::mutex m_controlLock;
    Handler m_handler;
    ThreadStart m_onStart;
};
