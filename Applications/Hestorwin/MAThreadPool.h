// The fixed request pool of one instance: a first-in first-out queue of
// work items and a set of threads that take them one at a time.
//
// Initialize(identity, count, ...) starts count threads ("MTPool<i>"); each
// calls onStart(i) once and then handler(item, i) for every item it takes.
// Queue() may be called from any thread; Stop() clears the running flag,
// wakes every thread, joins them and drops the items still queued without
// processing them. A stopped pool can be started again.
//
// Idle work (optional, the listener's poll pass): while it is enabled, one
// thread at a time that finds the queue empty runs idle(i) over and over
// instead of sleeping; that one holds the idle turn. Items queued from the
// turn holder's own thread wake nobody and take no lock: they join the
// queue when its work returns. When its work returns with items
// queued, it gives the turn up, takes the oldest item itself and wakes one
// thread for the next turn and one for each further item. So an item read
// by the idle work runs on the thread that read it, without a hand-off. A
// thread outside the pool may take the turn too (TakeIdleTurn), but only
// while no pool thread waits for work: it keeps the idle work going while
// every pool thread is busy.
//
// Shared idle work (idleRunners above 1): up to that many threads run the
// idle work at once, each one apart (the listener's threads each waiting
// for a socket of their own). A thread whose idle work queued items runs
// the oldest itself, wakes waiting threads for the rest and then takes the
// next of them itself, one after another: a short item costs less than the
// wake-up of another thread. Items no thread has taken wait for one to come
// free, or for CallBackForQueued (the owner's call once a thread has been
// busy for long), which hands them to the idle-wake hook: that asks as many
// threads inside the idle work to come back for them, so they run at once.
// The outside thread's turn is granted only while no pool thread runs the
// idle work or waits, and it takes none of the runners' places: a pool
// thread back from its item takes a free place at once, never waiting
// (asleep, to be woken again) for the outside thread's pass to end.
// A runner whose idle work queued one item while nothing else is queued,
// no pool thread waits and none is called back runs it without the pool lock
// and goes back to the idle work the same way: every request would take
// the one lock all the threads share twice otherwise. It gives its turn
// up while the item runs (waking whoever began to wait meanwhile, as the
// locked path does) and takes it again after it while one is free.
//
// Ownership: the pool owns a queued item until a thread takes it; the
// handler then owns it. Threads: Initialize and Stop are called by the
// owner of the pool (never from one of its own threads); the pool lock
// guards the queue and the idle turn.
#pragma once

#include "Thread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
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
    using IdleWork = std::function<void(unsigned index)>;
    // Asks up to count threads running the idle work to return from it;
    // answers how many it asked.
    using IdleWake = std::function<std::size_t(std::size_t count)>;

    CMAThreadPool() = default;
    ~CMAThreadPool() { Stop(); }
    CMAThreadPool(const CMAThreadPool&) = delete;
    CMAThreadPool& operator=(const CMAThreadPool&) = delete;

    // Throws std::runtime_error "Already running" when the pool runs and
    // "Bad params" when it still carries another identity.
    // The idle work starts disabled (EnableIdleWork); idleRunners threads
    // may run it at once (1: one turn for the whole pool).
    void Initialize(unsigned identity, unsigned count, ThreadStart onStart, Handler handler, IdleWork idle = nullptr,
                    unsigned idleRunners = 1, IdleWake idleWake = nullptr)
    {
        std::lock_guard<std::mutex> control(m_controlLock);
        if (m_running.load())
            throw std::runtime_error("Already running");
        if (m_identity != 0 && m_identity != identity)
            throw std::runtime_error("Bad params");
        m_identity = identity;
        m_handler = std::move(handler);
        m_onStart = std::move(onStart);
        m_idle = std::move(idle);
        m_idleWake = std::move(idleWake);
        {
            std::lock_guard<std::mutex> guard(m_queueLock);
            m_idleEnabled = false;
            m_idleLimit = std::max(idleRunners, 1u);
            m_idleRunning = 0;
            m_outsideRunning = false;
            m_waiting = 0;
            m_busy = 0;
            m_calledBack = 0;
            m_running.store(true);
        }
        m_threads.reserve(count);
        for (unsigned i = 0; i < count; ++i)
            m_threads.emplace_back([this, i] { Body(i); });
    }

    void Queue(std::unique_ptr<T> item)
    {
        // The turn holder takes it (or wakes others for it) once its idle
        // work returns; it joins the queue then, under the lock taken for
        // that anyway.
        if (t_turnHolder == this)
        {
            t_queuedByIdleWork.push_back(std::move(item));
            return;
        }
        {
            std::lock_guard<std::mutex> guard(m_queueLock);
            if (!m_running.load())
                return;
            m_queue.push_back(std::move(item));
            m_queued.store(m_queue.size());
        }
        m_wake.notify_one();
    }

    // Starts or stops offering the idle work. Stopping lets a run in
    // progress end; no new one starts.
    void EnableIdleWork(bool on)
    {
        Wakes wakes;
        {
            std::lock_guard<std::mutex> guard(m_queueLock);
            m_idleEnabled = on && m_idle != nullptr;
            wakes = WakesNeeded(false);
        }
        Notify(wakes);
    }

    // The idle turn for a thread outside the pool, granted once nobody
    // holds it and no pool thread waits for work (or the idle work is off
    // for the pool threads). False when the limit
    // passes first or the pool does not run. The caller runs the idle work
    // itself and gives the turn back with ReleaseIdleTurn; items it queues
    // meanwhile wake pool threads as usual.
    bool TakeIdleTurn(std::chrono::milliseconds limit)
    {
        std::unique_lock<std::mutex> guard(m_queueLock);
        ++m_outsideWaiting;
        // The turn is taken in the same step that sees no runner: a runner
        // of its own item takes its turn back without the pool lock.
        bool took = false;
        m_outsideWake.wait_for(guard, limit,
                               [this, &took]
                               {
                                   if (!m_running.load())
                                       return true;
                                   // Shared idle work: a turn of its own beside
                                   // the runners' places; else the one turn.
                                   took = OutsideMayTake() &&
                                          (m_idleLimit > 1 ? !m_outsideRunning.exchange(true) : TakePlace(1));
                                   return took;
                               });
        --m_outsideWaiting;
        // The running flag changes only under the pool lock, held here.
        return took;
    }

    void ReleaseIdleTurn()
    {
        Wakes wakes;
        {
            std::lock_guard<std::mutex> guard(m_queueLock);
            if (!m_outsideRunning.exchange(false))
                --m_idleRunning;
            wakes = WakesNeeded(false);
        }
        Notify(wakes);
    }

    void Stop()
    {
        std::lock_guard<std::mutex> control(m_controlLock);
        {
            std::lock_guard<std::mutex> guard(m_queueLock);
            m_running.store(false);
            m_idleEnabled = false;
        }
        m_wake.notify_all();
        m_outsideWake.notify_all();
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
            m_queued.store(0);
        }
        m_identity = 0;
    }

    // Asks threads inside the shared idle work back, through the idle-wake
    // hook, for the queued items that no waiting thread and no thread asked
    // back already will take. Answers how many it asked. Any thread but one
    // that holds the pool lock may call it.
    std::size_t CallBackForQueued()
    {
        if (!m_idleWake)
            return 0;
        Wakes wakes;
        std::size_t unserved = 0;
        {
            std::lock_guard<std::mutex> guard(m_queueLock);
            if (!m_running.load() || m_idleLimit <= 1)
                return 0;
            wakes = WakesNeeded(true);
            const std::size_t covered = wakes.pool + m_calledBack;
            unserved = m_queue.size() > covered ? m_queue.size() - covered : 0;
            // Counted as asked before they are, so one that comes back at
            // once does not leave the same items to be asked for again.
            m_calledBack += unserved;
        }
        Notify(wakes);
        if (unserved == 0)
            return 0;
        const std::size_t asked = std::min(m_idleWake(unserved), unserved);
        std::lock_guard<std::mutex> guard(m_queueLock);
        const std::size_t notAsked = unserved - asked;
        const std::size_t calledBack = m_calledBack.load();
        m_calledBack = calledBack > notAsked ? calledBack - notAsked : 0;
        return asked;
    }

    bool IsRunning() const { return m_running.load(); }
    unsigned GetIdentity() const { return m_identity; }
    std::size_t GetThreadCount() const { return m_threads.size(); }

private:
    // Whom to wake after the queue or the turn changed (pool lock held):
    // a waiting pool thread for each free idle turn and, after the idle work
    // queued items that woke nobody, for each item left; the outside
    // thread when the turn is free and no pool thread waits for it.
    struct Wakes
    {
        std::size_t pool = 0;
        bool outside = false;
    };
    Wakes WakesNeeded(bool forItems) const
    {
        Wakes wakes;
        // One thread for each free place at the idle work (one at most
        // where it is a single turn). The count of runners is read once: a
        // runner of its own item changes it without the lock.
        const std::size_t running = m_idleRunning.load();
        const std::size_t freeTurns = m_idleEnabled && running < m_idleLimit ? m_idleLimit - running : 0;
        const std::size_t wanted = (forItems ? m_queue.size() : 0) + freeTurns;
        wakes.pool = std::min(wanted, m_waiting.load());
        wakes.outside = m_outsideWaiting.load() > 0 && OutsideMayTake();
        return wakes;
    }
    // Takes a place at the idle work while fewer than below threads hold
    // one. The count of places is raised only so, by a compare-and-swap of
    // what was seen: a runner of its own item takes its place back without
    // the pool lock, and a check under the lock followed by a plain raise
    // could pass the limit or grant the outside thread its turn beside a
    // pool thread's.
    bool TakePlace(std::size_t below)
    {
        std::size_t running = m_idleRunning.load();
        while (running < below)
            if (m_idleRunning.compare_exchange_weak(running, running + 1))
                return true;
        return false;
    }
    bool IdleTurnFree() const { return m_idleEnabled && m_idleRunning.load() < m_idleLimit; }
    bool OutsideMayTake() const
    {
        return !m_outsideRunning.load() && m_idleRunning.load() == 0 && (m_waiting.load() == 0 || !m_idleEnabled);
    }

    // What became of a runner's pass of the idle work without the pool lock.
    enum class OwnRun
    {
        Again,  // nothing for the lock: the thread holds its turn, runs the idle work again
        Locked, // as it came: the locked path takes what it queued
        Left    // its item ran; the thread holds no turn
    };
    // After a pass of shared idle work: runs the one item it queued while
    // nothing else waits, without the pool lock (see the head).
    OwnRun RunOwnItem(unsigned index)
    {
        if (m_idleLimit <= 1 || !m_running.load() || !m_idleEnabled || m_queued.load() != 0 || m_calledBack.load() != 0)
            return OwnRun::Locked;
        if (t_queuedByIdleWork.empty())
            return OwnRun::Again;
        if (t_queuedByIdleWork.size() != 1 || m_waiting.load() != 0)
            return OwnRun::Locked;
        std::unique_ptr<T> item = std::move(t_queuedByIdleWork.front());
        t_queuedByIdleWork.clear();
        // The turn is given up before the waiters are looked at, and a
        // waiter counts itself before it looks at the turns: one of the two
        // sees the other. A pool thread that began to wait meanwhile is
        // woken as the locked path would wake it, and so is the outside
        // thread (which mostly waits) when this was the last turn held.
        const std::size_t held = m_idleRunning.fetch_sub(1);
        if (m_waiting.load() != 0 || (held == 1 && m_outsideWaiting.load() != 0))
        {
            Wakes wakes;
            {
                std::lock_guard<std::mutex> guard(m_queueLock);
                wakes = WakesNeeded(false);
            }
            Notify(wakes);
        }
        m_handler(std::move(item), index);
        if (m_running.load() && m_idleEnabled && m_queued.load() == 0 && m_calledBack.load() == 0)
        {
            if (TakePlace(m_idleLimit))
                return OwnRun::Again;
        }
        return OwnRun::Left;
    }
    void Notify(const Wakes& wakes)
    {
        for (std::size_t i = 0; i < wakes.pool; ++i)
            m_wake.notify_one();
        if (wakes.outside)
            m_outsideWake.notify_one();
    }

    void Body(unsigned index)
    {
        const std::string name = "MTPool" + std::to_string(index);
        MA::SetThreadName(name.c_str());
        if (m_onStart)
            m_onStart(index);
        std::unique_lock<std::mutex> guard(m_queueLock);
        for (;;)
        {
            ++m_waiting;
            m_wake.wait(guard, [this] { return !m_running.load() || !m_queue.empty() || IdleTurnFree(); });
            --m_waiting;
            if (!m_running.load())
                return;
            bool ranIdle = false;
            if (m_queue.empty())
            {
                // The idle turn: run the work until it queues something or
                // the pool stops offering it. A runner back from its own
                // item may have taken the free place meanwhile.
                if (!TakePlace(m_idleLimit))
                    continue;
                ranIdle = true;
                bool left = false;
                for (;;)
                {
                    guard.unlock();
                    OwnRun own = OwnRun::Locked;
                    do
                    {
                        t_turnHolder = this;
                        m_idle(index);
                        t_turnHolder = nullptr;
                        own = RunOwnItem(index);
                    } while (own == OwnRun::Again);
                    guard.lock();
                    if (own == OwnRun::Left)
                    {
                        left = true;
                        break;
                    }
                    // In the order the idle work queued them; Stop drops
                    // them with the rest once this thread has ended.
                    for (std::unique_ptr<T>& queued : t_queuedByIdleWork)
                        m_queue.push_back(std::move(queued));
                    t_queuedByIdleWork.clear();
                    m_queued.store(m_queue.size());
                    if (!m_running.load() || !m_idleEnabled)
                        break;
                    if (m_queue.empty())
                    {
                        // Nothing waits: threads still on their way back find
                        // nothing either.
                        m_calledBack = 0;
                        continue;
                    }
                    // Shared idle work: the others keep watching; this
                    // one runs what it found.
                    if (m_idleLimit > 1)
                        break;
                    // Nothing else runs: this thread runs the item itself
                    // and hands the turn on. Otherwise the turn stays here
                    // and waiting threads take the items, so the idle work
                    // never pauses for a wake-up while the pool is busy.
                    if (m_busy == 0 && m_queue.size() == 1)
                        break;
                    if (m_waiting == 0)
                        break; // everyone works: this one takes an item too
                    const std::size_t wake = std::min(m_queue.size(), m_waiting.load());
                    guard.unlock();
                    for (std::size_t i = 0; i < wake; ++i)
                        m_wake.notify_one();
                    guard.lock();
                }
                // Its item ran without the lock: back to a turn or a wait.
                if (left)
                    continue;
                --m_idleRunning;
                if (!m_running.load())
                    return;
            }
            std::unique_ptr<T> item;
            if (!m_queue.empty())
            {
                item = std::move(m_queue.front());
                m_queue.pop_front();
                m_queued.store(m_queue.size());
                ++m_busy;
            }
            // A thread back from the idle work for items: one asked back
            // (or one in its stead) has come.
            if (ranIdle && m_calledBack > 0)
                --m_calledBack;
            if (m_queue.empty())
                m_calledBack = 0;
            // What the idle work queued beyond this item waits for this
            // thread's next round; threads still inside the idle work are
            // asked back for it only through CallBackForQueued.
            const Wakes wakes = WakesNeeded(ranIdle);
            guard.unlock();
            Notify(wakes);
            if (item)
            {
                m_handler(std::move(item), index);
                guard.lock();
                --m_busy;
            }
            else
                guard.lock();
        }
    }

    std::atomic<bool> m_running{false};
    unsigned m_identity = 0;
    std::deque<std::unique_ptr<T>> m_queue;
    std::vector<std::thread> m_threads;
    std::mutex m_queueLock;
    std::condition_variable m_wake;
    // The idle turn, all under the pool lock.
    IdleWork m_idle;
    IdleWake m_idleWake;
    // Changed under the pool lock; the runner of its own item reads them
    // without it and gives its turn up and takes it back without it.
    std::atomic<bool> m_idleEnabled{false};
    unsigned m_idleLimit = 1;                     // threads that may run the idle work at once
    std::atomic<std::size_t> m_idleRunning{0};    // threads running it (the outside one included where it is one turn)
    std::atomic<bool> m_outsideRunning{false};    // the outside thread's turn of shared idle work
    std::atomic<std::size_t> m_waiting{0};        // pool threads waiting for work
    std::size_t m_busy = 0;                       // pool threads running an item taken from the queue
    std::atomic<std::size_t> m_calledBack{0};     // threads asked back from the idle work, not come yet
    std::atomic<std::size_t> m_outsideWaiting{0}; // outside threads waiting for the turn
    std::atomic<std::size_t> m_queued{0};         // the queue's length
    std::condition_variable m_outsideWake;
    // The pool whose idle turn this thread holds (set only around a pool
    // thread's run of the idle work).
    static inline thread_local const CMAThreadPool* t_turnHolder = nullptr;
    // What the turn holder's idle work queued in its current run.
    static inline thread_local std::vector<std::unique_ptr<T>> t_queuedByIdleWork;
    // Serialises Initialize and Stop.
    std::mutex m_controlLock;
    Handler m_handler;
    ThreadStart m_onStart;
};
