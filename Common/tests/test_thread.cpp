// The worker thread base: the loop, stop requests and what an escaping
// exception leaves in the log. The workers here bind no log files (their
// init only notes that it ran); the real init is exercised by the
// monitors of the deployed program (test_deployed.cpp).

#include "TestSupport.h"
#include "kerbo/Errors.h"

#include "kerbo/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>

using namespace ravek_test;

namespace
{

// Log state is reset on both sides of each test, so the records a test counts are those of its own
// worker.
class RavekThread : public ::testing::Test
{
protected:
    void SetUp() override { ResetLogState(); }
    void TearDown() override { ResetLogState(); }
};

class Worker : public kerbo::Thread
{
public:
    explicit Worker(std::function<void(Worker&)> cycle) : cycle_(std::move(cycle)) {}
    // Stops and joins here, not in the base, because the thread calls run() and onExit() on this
    // object and uses cycle_; all of that must outlive the thread. It also covers a test that
    // returns early on a failed ASSERT.
    ~Worker() override
    {
        stop();
        join();
    }

    void run() override
    {
        // Counted before the call, so a cycle sees its own number: the first one reads 1. A cycle
        // that throws is counted too.
        ++cycles;
        cycle_(*this);
    }

    std::atomic<int> cycles{0};
    std::atomic<bool> initRan{false};
    std::atomic<bool> exitRan{false};
    // Not atomic: the test that reads it has called stop() on its own thread, so the write and the
    // read are on one thread.
    std::thread::id stopCaller;

protected:
    void init() override { initRan = true; }
    void onExit() override { exitRan = true; }
    void onStop() override { stopCaller = std::this_thread::get_id(); }

private:
    std::function<void(Worker&)> cycle_;
};

// A standard exception whose text is null.
class NullText : public std::exception
{
public:
    const char* what() const noexcept override { return nullptr; }
};

} // namespace

TEST_F(RavekThread, EscapingExceptionEndsOnlyTheWorker)
{
    struct Case
    {
        const char* what;
        std::function<void()> raise;
        const char* record;
    };
    // The library error's description is logged without its number, and the derived error gives
    // the same form of record as its base. A thrown int has no text to show, so its record ends in
    // dots.
    const Case cases[] = {
        {"standard", [] { throw std::runtime_error("boom"); }, "kerbo::threadFunc:m_tag<W1>what()<boom>"},
        {"null text", [] { throw NullText(); }, "kerbo::threadFunc:m_tag<W1>what()<{NULL}>"},
        {"library error", [] { throw CEmptyError(7, "disk gone"); },
         "kerbo::threadFunc:m_tag<W1>e.GetErrorDesc()<disk gone>"},
        {"derived library error", [] { throw COSError(2, "no file", "a.cpp", 3); },
         "kerbo::threadFunc:m_tag<W1>e.GetErrorDesc()<no file>"},
        {"anything else", [] { throw 42; }, "kerbo::threadFunc:m_tag<W1>..."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Declared before the worker, hence destroyed after it: the writer is still there for
        // whatever the thread logs last.
        WriterScope writer;
        Worker worker([&](Worker&) { c.raise(); });
        EXPECT_TRUE(worker.start("W1"));
        worker.join();
        EXPECT_TRUE(worker.initRan);
        EXPECT_EQ(worker.cycles, 1);
        EXPECT_FALSE(worker.exitRan) << "onExit belongs to a stopped loop only";
        const std::vector<std::string> bodies = RecordBodies(writer.writer());
        ASSERT_EQ(bodies.size(), 2u);
        EXPECT_EQ(bodies[0], c.record);
        EXPECT_EQ(bodies[1], "Thread finished.");
        for (const std::string& line : writer.writer().lines())
            EXPECT_EQ(line.rfind("0: ", 0), 0u) << line;
    }
}

TEST_F(RavekThread, StopEndsTheLoopAfterTheCurrentCycle)
{
    WriterScope writer;
    // The third cycle lasts until the stop request.
    Worker worker(
        [&](Worker& self)
        {
            // Cycles 1 and 2 return at once; cycle 3 spins, since 3 > 2, until stop() is called.
            // Once the test has seen 3, the worker is held inside that cycle and the final count
            // must be exactly 3.
            while (self.cycles > 2 && !self.isStopping())
                std::this_thread::yield();
        });
    EXPECT_EQ(worker.name(), "");
    ASSERT_TRUE(worker.start("LOOP"));
    EXPECT_EQ(worker.name(), "LOOP");
    EXPECT_FALSE(worker.start("AGAIN")) << "one thread per worker";
    EXPECT_EQ(worker.name(), "LOOP");
    while (worker.cycles < 3)
        std::this_thread::yield();
    EXPECT_FALSE(worker.isStopping());
    worker.stop();
    EXPECT_TRUE(worker.isStopping());
    EXPECT_EQ(worker.stopCaller, std::this_thread::get_id()) << "onStop runs on the stopping thread";
    worker.join();
    EXPECT_TRUE(worker.exitRan);
    EXPECT_EQ(worker.cycles, 3);
    EXPECT_EQ(RecordBodies(writer.writer()), std::vector<std::string>{"Thread finished."});
    worker.join(); // nothing left to wait for
}

TEST_F(RavekThread, StopBeforeStartSkipsTheLoop)
{
    WriterScope writer;
    Worker worker([](Worker&) {});
    worker.join(); // never started: nothing to wait for
    // A stop request made before start() is kept, not cleared by it: the thread still runs init()
    // and onExit(), but no cycle.
    worker.stop();
    ASSERT_TRUE(worker.start("EARLY"));
    worker.join();
    EXPECT_TRUE(worker.initRan);
    EXPECT_EQ(worker.cycles, 0);
    EXPECT_TRUE(worker.exitRan);
    EXPECT_EQ(RecordBodies(writer.writer()), std::vector<std::string>{"Thread finished."});
}

TEST_F(RavekThread, StopFromInsideTheCycle)
{
    WriterScope writer;
    // stop() only asks, so the worker may call it on itself; waiting there would be a thread
    // waiting for its own end. The running cycle finishes and no second one begins.
    Worker worker([](Worker& self) { self.stop(); });
    ASSERT_TRUE(worker.start("ONCE"));
    worker.join();
    EXPECT_EQ(worker.cycles, 1);
    EXPECT_EQ(RecordBodies(writer.writer()), std::vector<std::string>{"Thread finished."});
}
