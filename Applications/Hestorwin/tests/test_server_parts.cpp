// Helpers of the listener that have no wire of their own: the request
// pool's life cycle.

#include "MAThreadPool.h"
#include "TcpServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace
{
struct Item
{
    int value = 0;
};
} // namespace

TEST(HestorRequestPool, RunsItemsOnItsThreadsAndDropsQueuedOnesAtStop)
{
    CMAThreadPool<Item> pool;
    std::mutex lock;
    std::condition_variable changed;
    std::atomic<int> started{0};
    std::atomic<int> processed{0};
    bool release = false;

    pool.Initialize(
        7001, 4, [&](unsigned) { ++started; },
        [&](std::unique_ptr<Item> item, unsigned)
        {
            std::unique_lock<std::mutex> guard(lock);
            ++processed;
            changed.notify_all();
            if (item->value == 0)
                changed.wait(guard, [&] { return release; });
        });
    EXPECT_EQ(pool.GetIdentity(), 7001u);
    EXPECT_EQ(pool.GetThreadCount(), 4u);
    EXPECT_THROW(pool.Initialize(7001, 4, nullptr, nullptr), std::runtime_error);

    // Four items block every thread; the rest wait in the queue.
    for (int i = 0; i < 10; ++i)
    {
        auto item = std::make_unique<Item>();
        item->value = i < 4 ? 0 : 1;
        pool.Queue(std::move(item));
    }
    {
        std::unique_lock<std::mutex> guard(lock);
        ASSERT_TRUE(changed.wait_for(guard, 30s, [&] { return processed.load() == 4; }));
    }
    std::thread stopper([&] { pool.Stop(); });
    for (int i = 0; i < 3000 && pool.IsRunning(); ++i)
        std::this_thread::sleep_for(10ms);
    {
        std::lock_guard<std::mutex> guard(lock);
        release = true;
    }
    changed.notify_all();
    stopper.join();
    EXPECT_EQ(processed.load(), 4);
    EXPECT_EQ(started.load(), 4);
    EXPECT_FALSE(pool.IsRunning());
    EXPECT_EQ(pool.GetIdentity(), 0u);

    // A stopped pool starts again, with another identity too.
    processed = 0;
    pool.Initialize(7002, 1, nullptr, [&](std::unique_ptr<Item>, unsigned) { ++processed; });
    EXPECT_THROW(pool.Initialize(7003, 1, nullptr, nullptr), std::runtime_error);
    pool.Queue(std::make_unique<Item>());
    for (int i = 0; i < 1000 && processed.load() == 0; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(processed.load(), 1);
    pool.Stop();
}

namespace
{
// What the idle work and the handler of a pool saw, under one lock.
struct IdleLog
{
    std::mutex lock;
    std::condition_variable changed;
    std::vector<unsigned> idleRuns;                // thread index of every idle run
    int queued = 0;                                // items the idle work queued
    std::vector<std::pair<int, unsigned>> handled; // (item, thread index)
    bool release = false;

    template <class Predicate>
    bool WaitFor(std::unique_lock<std::mutex>& guard, Predicate predicate)
    {
        return changed.wait_for(guard, 30s, predicate);
    }
    // The idle work's item, carrying the index of the thread that queued it,
    // queued with the log's lock let go first.
    template <class Pool>
    static void QueueFromThread(Pool& pool, std::unique_lock<std::mutex>& guard, unsigned index)
    {
        auto item = std::make_unique<Item>();
        item->value = static_cast<int>(index);
        guard.unlock();
        pool.Queue(std::move(item));
    }
    // A pool handler that logs each item with its thread and keeps the
    // thread at it until the test releases them all.
    auto HandlerHeldUntilRelease()
    {
        return [this](std::unique_ptr<Item> item, unsigned index)
        {
            std::unique_lock<std::mutex> guard(lock);
            handled.emplace_back(item->value, index);
            changed.notify_all();
            WaitFor(guard, [this] { return release; });
        };
    }
};
} // namespace

// The poll pass of a listener runs as the pool's idle work: a request it
// reads must run on the thread that read it (no hand-off), while another
// thread takes the next turn so the sockets are watched meanwhile.
TEST(HestorRequestPool, AnItemOfTheIdleWorkRunsOnItsThreadAndTheTurnMovesOn)
{
    CMAThreadPool<Item> pool;
    IdleLog log;
    pool.Initialize(
        7004, 3, nullptr,
        [&](std::unique_ptr<Item> item, unsigned index)
        {
            std::unique_lock<std::mutex> guard(log.lock);
            log.handled.emplace_back(item->value, index);
            log.changed.notify_all();
            // Busy until another thread has run the idle work.
            log.WaitFor(guard,
                        [&]
                        {
                            return log.release || std::any_of(log.idleRuns.begin(), log.idleRuns.end(),
                                                              [&](unsigned run) { return run != index; });
                        });
        },
        [&](unsigned index)
        {
            std::unique_lock<std::mutex> guard(log.lock);
            log.idleRuns.push_back(index);
            log.changed.notify_all();
            if (log.queued == 0)
            {
                ++log.queued;
                IdleLog::QueueFromThread(pool, guard, index);
                return;
            }
            log.WaitFor(guard, [&] { return log.release; });
        });
    pool.EnableIdleWork(true);
    {
        std::unique_lock<std::mutex> guard(log.lock);
        ASSERT_TRUE(log.WaitFor(guard, [&] { return log.handled.size() == 1 && log.idleRuns.size() >= 2; }));
        const auto [value, index] = log.handled.front();
        EXPECT_EQ(value, static_cast<int>(index)) << "the item ran on another thread than the one that read it";
        EXPECT_NE(log.idleRuns.back(), index);
        log.release = true;
    }
    log.changed.notify_all();
    pool.Stop();
    EXPECT_EQ(log.handled.size(), 1u);
}

// The listener's control thread keeps the poll loop going while every pool
// thread works, and only then.
TEST(HestorRequestPool, TheOutsideTurnIsGrantedOnlyWhileNoPoolThreadIsIdle)
{
    CMAThreadPool<Item> pool;
    IdleLog log;
    pool.Initialize(
        7005, 1, nullptr,
        log.HandlerHeldUntilRelease(),
        [&](unsigned index)
        {
            std::unique_lock<std::mutex> guard(log.lock);
            log.idleRuns.push_back(index);
            log.changed.notify_all();
            // Holds the turn until the test lets it queue an item.
            log.WaitFor(guard, [&] { return log.queued == 1 || log.release; });
            if (log.queued == 1)
            {
                ++log.queued;
                guard.unlock();
                pool.Queue(std::make_unique<Item>());
            }
        });
    pool.EnableIdleWork(true);
    {
        std::unique_lock<std::mutex> guard(log.lock);
        ASSERT_TRUE(log.WaitFor(guard, [&] { return !log.idleRuns.empty(); }));
    }
    // The pool thread holds the turn.
    EXPECT_FALSE(pool.TakeIdleTurn(0ms));
    {
        std::lock_guard<std::mutex> guard(log.lock);
        log.queued = 1;
    }
    log.changed.notify_all();
    // Its item keeps the only pool thread busy: the turn is the outside's.
    ASSERT_TRUE(pool.TakeIdleTurn(30s));
    {
        std::unique_lock<std::mutex> guard(log.lock);
        EXPECT_TRUE(log.WaitFor(guard, [&] { return log.handled.size() == 1; }));
        log.release = true;
    }
    log.changed.notify_all();
    pool.ReleaseIdleTurn();
    // The pool thread, idle again, takes the turn back; with the idle work
    // off, an idle pool no longer keeps the outside thread from it.
    {
        std::unique_lock<std::mutex> guard(log.lock);
        ASSERT_TRUE(log.WaitFor(guard, [&] { return log.idleRuns.size() >= 2; }));
    }
    pool.EnableIdleWork(false);
    ASSERT_TRUE(pool.TakeIdleTurn(30s));
    pool.ReleaseIdleTurn();
    pool.Stop();
    EXPECT_FALSE(pool.TakeIdleTurn(0ms));
}

// With shared idle work every idle thread of the listener waits for a
// socket of its own: the idle work runs on all of them at once, an item a
// runner queued runs on that runner while the others keep watching, and
// the outside thread gets no turn meanwhile.
TEST(HestorRequestPool, SharedIdleWorkRunsOnEveryIdleThreadAtOnce)
{
    CMAThreadPool<Item> pool;
    IdleLog log;
    int running = 0;        // threads inside the idle work now
    int runningAtItem = -1; // of them, while the item ran
    pool.Initialize(
        7006, 3, nullptr,
        [&](std::unique_ptr<Item> item, unsigned index)
        {
            std::lock_guard<std::mutex> guard(log.lock);
            log.handled.emplace_back(item->value, index);
            runningAtItem = running;
            log.changed.notify_all();
        },
        [&](unsigned index)
        {
            std::unique_lock<std::mutex> guard(log.lock);
            ++running;
            log.idleRuns.push_back(index);
            log.changed.notify_all();
            // All three at once before anything is queued.
            log.WaitFor(guard, [&] { return running == 3 || log.queued > 0 || log.release; });
            if (log.queued == 0 && running == 3)
            {
                ++log.queued;
                --running;
                IdleLog::QueueFromThread(pool, guard, index);
                return;
            }
            log.WaitFor(guard, [&] { return log.release; });
            --running;
        },
        3);
    pool.EnableIdleWork(true);
    {
        std::unique_lock<std::mutex> guard(log.lock);
        ASSERT_TRUE(log.WaitFor(guard, [&] { return log.handled.size() == 1; }));
        const auto [value, index] = log.handled.front();
        EXPECT_EQ(value, static_cast<int>(index)) << "the item ran on another thread than the one that read it";
        EXPECT_EQ(runningAtItem, 2) << "the other threads stopped watching while the item ran";
    }
    EXPECT_FALSE(pool.TakeIdleTurn(0ms));
    {
        std::lock_guard<std::mutex> guard(log.lock);
        log.release = true;
    }
    log.changed.notify_all();
    pool.EnableIdleWork(false);
    pool.Stop();
    EXPECT_EQ(log.handled.size(), 1u);
}

// Each runner of shared idle work reads one item and runs it itself while
// nothing else is queued: meanwhile it holds no turn, so with every pool
// thread at an item the outside thread is granted one at once. That turn is
// its own: back from their items both threads take their places again
// while the outside thread still holds it, none of them waiting (asleep)
// for it to be given back.
TEST(HestorRequestPool, RunnersAtTheirOwnItemsHoldNoTurnAndTakeOneBackAfter)
{
    CMAThreadPool<Item> pool;
    IdleLog log;
    int running = 0;             // threads inside the idle work now
    std::vector<int> runs(2, 0); // idle runs of each thread
    bool end = false;
    pool.Initialize(
        7008, 2, nullptr,
        log.HandlerHeldUntilRelease(),
        [&](unsigned index)
        {
            std::unique_lock<std::mutex> guard(log.lock);
            ++running;
            ++runs[index];
            log.changed.notify_all();
            if (runs[index] == 1)
            {
                // Both inside before either reads its item: nobody waits in
                // the pool when it comes.
                log.WaitFor(guard, [&] { return log.queued > 0 || running == 2; });
                ++log.queued;
                --running;
                IdleLog::QueueFromThread(pool, guard, index);
                return;
            }
            log.WaitFor(guard, [&] { return end; });
            --running;
        },
        2);
    // However the test ends, the threads are let go before the pool stops.
    struct Ending
    {
        CMAThreadPool<Item>& pool;
        IdleLog& log;
        bool& end;
        ~Ending()
        {
            {
                std::lock_guard<std::mutex> guard(log.lock);
                log.release = true;
                end = true;
            }
            log.changed.notify_all();
            pool.EnableIdleWork(false);
            pool.Stop();
        }
    } ending{pool, log, end};
    pool.EnableIdleWork(true);
    {
        std::unique_lock<std::mutex> guard(log.lock);
        ASSERT_TRUE(log.WaitFor(guard, [&] { return log.handled.size() == 2; }));
        for (const auto& [value, index] : log.handled)
            EXPECT_EQ(value, static_cast<int>(index)) << "an item ran on another thread than the one that read it";
    }
    ASSERT_TRUE(pool.TakeIdleTurn(0ms)) << "a thread at its own item still held its turn";
    {
        std::lock_guard<std::mutex> guard(log.lock);
        log.release = true;
    }
    log.changed.notify_all();
    {
        std::unique_lock<std::mutex> guard(log.lock);
        EXPECT_TRUE(log.WaitFor(guard, [&] { return runs[0] >= 2 && runs[1] >= 2; }))
            << "a thread back from its item waited for the outside thread's turn";
    }
    pool.ReleaseIdleTurn();
    EXPECT_EQ(log.handled.size(), 2u);
}

// Several items read at once by one runner of shared idle work, while no
// thread waits in the pool. Left alone, the runner runs all of them itself,
// oldest first, and nobody is called back: the wake-up of another thread
// would cost more than a short item. Once the owner asks for a call-back
// (a thread busy for long), the runners inside the idle work are asked back
// for the items not taken yet, and all of them run at once.
TEST(HestorRequestPool, ItemsOneRunnerQueuedRunOnItUnlessTheOwnerCallsBack)
{
    struct Case
    {
        const char* name;
        bool callBack;
    } cases[] = {{"left to the runner", false}, {"called back", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMAThreadPool<Item> pool;
        IdleLog log;
        int running = 0;       // threads inside the idle work now
        int callBacks = 0;     // asked back by the hook, not yet returned
        std::size_t asked = 0; // what the hook was asked for
        int inside = 0;        // items running now
        int mostInside = 0;    // the most at once
        unsigned reader = 99;  // the thread that queued the items
        pool.Initialize(
            7007, 3, nullptr,
            [&](std::unique_ptr<Item> item, unsigned index)
            {
                std::unique_lock<std::mutex> guard(log.lock);
                log.handled.emplace_back(item->value, index);
                mostInside = std::max(mostInside, ++inside);
                log.changed.notify_all();
                // Called back, each waits for the others; run one after
                // another they never meet.
                if (c.callBack)
                    log.WaitFor(guard, [&] { return mostInside == 3 || log.release; });
                --inside;
            },
            [&](unsigned index)
            {
                std::unique_lock<std::mutex> guard(log.lock);
                ++running;
                log.changed.notify_all();
                log.WaitFor(guard, [&] { return (running == 3 && log.queued == 0) || callBacks > 0 || log.release; });
                if (log.queued == 0 && running == 3)
                {
                    log.queued = 3;
                    reader = index;
                    --running;
                    guard.unlock();
                    for (int i = 0; i < 3; ++i)
                    {
                        auto item = std::make_unique<Item>();
                        item->value = i;
                        pool.Queue(std::move(item));
                    }
                    return;
                }
                if (callBacks > 0)
                    --callBacks;
                --running;
            },
            3,
            [&](std::size_t count)
            {
                {
                    std::lock_guard<std::mutex> guard(log.lock);
                    asked += count;
                    callBacks += static_cast<int>(count);
                }
                log.changed.notify_all();
                return count;
            });
        pool.EnableIdleWork(true);
        if (c.callBack)
        {
            // The oldest item holds its thread; the owner asks for the rest.
            {
                std::unique_lock<std::mutex> guard(log.lock);
                ASSERT_TRUE(log.WaitFor(guard, [&] { return inside == 1; }));
            }
            EXPECT_EQ(pool.CallBackForQueued(), 2u);
        }
        {
            std::unique_lock<std::mutex> guard(log.lock);
            ASSERT_TRUE(log.WaitFor(guard, [&] { return log.handled.size() == 3 && inside == 0; }));
            std::vector<unsigned> threads;
            for (const auto& [value, index] : log.handled)
                threads.push_back(index);
            if (c.callBack)
            {
                EXPECT_EQ(asked, 2u);
                EXPECT_EQ(mostInside, 3) << "the items did not run at once";
                std::sort(threads.begin(), threads.end());
                EXPECT_EQ(threads, (std::vector<unsigned>{0, 1, 2}));
                const auto oldest =
                    std::find_if(log.handled.begin(), log.handled.end(),
                                 [](const std::pair<int, unsigned>& entry) { return entry.first == 0; });
                ASSERT_NE(oldest, log.handled.end());
                EXPECT_EQ(oldest->second, reader) << "the reader did not run the oldest item itself";
            }
            else
            {
                EXPECT_EQ(asked, 0u) << "a runner was called back for items the reader runs itself";
                EXPECT_EQ(mostInside, 1);
                EXPECT_EQ(threads, (std::vector<unsigned>(3, reader)));
                const std::vector<std::pair<int, unsigned>> inOrder = {{0, reader}, {1, reader}, {2, reader}};
                EXPECT_EQ(log.handled, inOrder);
            }
            log.release = true;
        }
        log.changed.notify_all();
        pool.EnableIdleWork(false);
        pool.Stop();
        // Nothing is left to call back for.
        EXPECT_EQ(pool.CallBackForQueued(), 0u);
    }
}

// Runners of shared idle work that each read one item and run it
// themselves give their turns up and take them back without the pool lock,
// while the outside thread asks for a turn over and over. However their
// steps interleave, never more pool threads run the idle work at once than
// it has places (here fewer than the threads): a runner back from its item
// takes one only while one is free. The outside thread's turn, granted only
// while no pool thread holds a place, is its own and takes none of them.
TEST(HestorRequestPool, TurnsTakenBackWithoutTheLockNeverPassTheLimitBesideTheOutsideTurn)
{
    constexpr unsigned kThreads = 3;
    constexpr unsigned kPlaces = 2;
    constexpr int kOutsideTries = 20000;
    CMAThreadPool<Item> pool;
    std::atomic<int> inside{0}; // pool threads inside the idle work now
    std::atomic<int> mostInside{0};
    std::atomic<bool> end{false};
    const auto atTheIdleWork = [&]
    {
        const int now = inside.fetch_add(1) + 1;
        int most = mostInside.load();
        while (now > most && !mostInside.compare_exchange_weak(most, now))
        {
        }
        std::this_thread::yield();
        inside.fetch_sub(1);
    };
    pool.Initialize(
        7010, kThreads, nullptr, [](std::unique_ptr<Item>, unsigned) { std::this_thread::yield(); },
        [&](unsigned)
        {
            atTheIdleWork();
            if (!end.load())
                pool.Queue(std::make_unique<Item>());
        },
        kPlaces);
    pool.EnableIdleWork(true);
    int granted = 0;
    for (int n = 0; n < kOutsideTries; ++n)
    {
        if (!pool.TakeIdleTurn(0ms))
            continue;
        ++granted;
        std::this_thread::yield();
        pool.ReleaseIdleTurn();
    }
    end.store(true);
    pool.EnableIdleWork(false);
    pool.Stop();
    EXPECT_LE(mostInside.load(), static_cast<int>(kPlaces)) << "more pool threads at the idle work than its places";
    EXPECT_GT(granted, 0) << "the outside thread never had a turn: the case is not made";
}
