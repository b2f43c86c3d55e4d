/*
 * Checks how Event waits, resets and wakes another thread, that a Mutex can be locked again by the
 * thread holding it while others are kept out, and that a thread's name reaches the kernel. The
 * single-threaded Event cases use bounded waits, so a missing signal shows as a false result; the
 * case with two threads hands control back and forth through a pair of automatic events. Mutexes
 * are held through Lock objects, which release them at the end of their scope.
 */
#include "Thread.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using Library::Thread::Event;
using Library::Thread::INFINITE_WAIT;
using Library::Thread::Lock;
using Library::Thread::Mutex;

TEST(Event, WaitOnAnUnsignalledEventTimesOut)
{
    Event automatic(false);
    Event manual(true);
    EXPECT_FALSE(automatic.wait(0));
    EXPECT_FALSE(manual.wait(0));
    EXPECT_FALSE(automatic.wait(5));
}

TEST(Event, AutomaticResetIsConsumedByOneWait)
{
    Event e(false);
    e.set();
    EXPECT_TRUE(e.wait(1000));
    EXPECT_FALSE(e.wait(0));
    e.set();
    // A reset before the wait takes the signal back, so nothing is left to consume.
    e.reset();
    EXPECT_FALSE(e.wait(0));
}

TEST(Event, ManualResetStaysSignalledUntilReset)
{
    Event e(true);
    e.set();
    EXPECT_TRUE(e.wait(0));
    EXPECT_TRUE(e.wait(0));
    e.reset();
    EXPECT_FALSE(e.wait(0));
}

TEST(Event, SetFromAnotherThreadWakesTheWaiter)
{
    // Each side waits for the other's event, so only one runs between a set and the matching
    // reply. That is why the count is exactly i + 1 at the check: the worker is already bound to
    // wait for the next request.
    Event request(false), reply(false);
    std::atomic<int> rounds{0};
    std::thread worker(
        [&]
        {
            for (int i = 0; i < 100; ++i)
            {
                ASSERT_TRUE(request.wait(INFINITE_WAIT));
                ++rounds;
                reply.set();
            }
        });
    for (int i = 0; i < 100; ++i)
    {
        request.set();
        ASSERT_TRUE(reply.wait(INFINITE_WAIT));
        EXPECT_EQ(rounds.load(), i + 1);
    }
    worker.join();
}

TEST(Mutex, IsRecursive)
{
    // The locks run on a thread of their own, so that a mutex that is not
    // recursive fails the test within the bound instead of hanging it. Such
    // a thread could never be joined: it and its mutex are then left behind.
    struct Shared
    {
        Mutex m;
        std::promise<void> done;
    };
    // The worker holds its own copy of this pointer, so the mutex and the promise outlive the test
    // if the thread is detached.
    auto shared = std::make_shared<Shared>();
    std::future<void> done = shared->done.get_future();
    std::thread worker(
        [shared]
        {
            Lock outer(shared->m);
            {
                Lock inner(shared->m); // same thread: must not block
            }
            Lock again(shared->m);
            // The result is set while two locks are still held; the join below waits until they
            // are released.
            shared->done.set_value();
        });
    if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready)
    {
        worker.detach();
        FAIL() << "a second lock on the same thread blocked: the mutex is not recursive";
    }
    worker.join();

    // Locked twice and unlocked twice, it is free for another thread.
    std::thread other([shared] { Lock lock(shared->m); });
    other.join();
}

TEST(Mutex, LockExcludesOtherThreads)
{
    Mutex m;
    long counter = 0; // plain on purpose: only the lock protects it
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 20000; ++i)
                {
                    Lock lock(m);
                    // The increment runs with the mutex held twice. Four threads of 20000 rounds
                    // give 80000, and an update lost between threads would make the sum smaller.
                    Lock again(m);
                    ++counter;
                }
            });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(counter, 80000);
}

namespace
{
std::string currentThreadName()
{
    // The kernel writes at most 16 bytes with the closing NUL, so one zero byte always remains.
    char name[17] = {};
    prctl(PR_GET_NAME, name, 0, 0, 0);
    return name;
}
} // namespace

TEST(ThreadName, NamesTheCallingThread)
{
    struct
    {
        const char* given;
        const char* seen;
    } cases[] = {
        {"SYSLOG", "SYSLOG"},
        {"exactly15chars_", "exactly15chars_"},
        {"a name longer than fifteen", "a name longer t"},
    };
    for (const auto& c : cases)
    {
        std::string seen, plain;
        // Naming changes the calling thread, so a short-lived one is used and the test's own
        // thread keeps its name. It is joined before the strings are compared.
        std::thread(
            [&]
            {
                MA::SetThreadName(c.given);
                seen = currentThreadName();
                SetThreadNameImpl("other");
                plain = currentThreadName();
            })
            .join();
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(plain, "other");
    }
}
