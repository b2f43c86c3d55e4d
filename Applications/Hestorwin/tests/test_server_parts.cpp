// Helpers of the listener that have no wire of their own: the request
// pool's life cycle.

#include "MAThreadPool.h"
#include "TcpServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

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
        [&](std::unique_ptr<Item> item, unsigned) {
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
