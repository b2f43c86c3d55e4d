// The memory trace: recording by source place, the monitor's report, the
// memory limit and switching tracing on and off. One monitor cycle is run
// at a time on the test's thread: a stopped monitor does not wait out its
// period.

#include "MemTrace.h"
#include "TestSupport.h"
#include "TextMatch.h"

#include <ravek/memory.h>
#include <ravek/trace.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace ravek_test;

namespace
{

// Source places: texts that live as long as the process, as __FILE__ does.
const char* const kFile = "/src/app/file.cpp";
const char* const kWindowsFile = "C:\\work\\alloc.cpp";

// Each test works in a temporary directory of its own, because the monitor finds mivo.ini through
// the working directory. Settings only writes that file. The tracing state changes when the next
// Cycle reads it, so a test that needs tracing on calls the two in that order.
class RavekMemTrace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetLogState();
        cwd_ = std::make_unique<WorkingDirScope>(dir_.path());
    }

    void TearDown() override
    {
        // Tracing off again, tables released, for whatever runs next.
        Settings("enable=0\n");
        // This cycle has to run while the working directory is still dir_, since it reads the
        // enable=0 just written. The tracing state belongs to the process, not to the fixture, and
        // would otherwise stay on into the next test.
        Cycle();
        cwd_.reset();
        ResetLogState();
    }

    // The body needs its own line ends. A key left out takes its default: the first test gives no
    // mem_limit and expects 200000000 in the report.
    void Settings(const std::string& body) { dir_.write("mivo.ini", "[mem_trace]\n" + body); }

    // One monitor cycle; returns the record bodies it wrote.
    std::vector<std::string> Cycle()
    {
        // A new writer for each cycle, so the returned bodies hold nothing from earlier cycles.
        WriterScope writer;
        ravek::MemMonitorThread monitor;
        // The stop comes first because run() is called directly on this thread: once it had begun
        // to wait, nothing here could end it.
        monitor.stop();
        monitor.run();
        return RecordBodies(writer.writer());
    }

    // The tail of the report's first record. The counters run on from test to test, so an expected
    // text can't hold fixed numbers. Take this after the last traced call and before Cycle; the
    // exact match then also shows that the cycle adds no counted call of its own.
    static std::string Counters()
    {
        const ravek::MemTraceCounts counts = ravek::GetMemTraceCounts();
        return "memCountMalloc<" + std::to_string(counts.mallocCalls) + ">memCountFree<" +
               std::to_string(counts.freeCalls) + ">memCountRealloc<" + std::to_string(counts.reallocCalls) + ">";
    }

    TempDir dir_;
    // Declared after dir_ and so destroyed before it: the working directory is restored while the
    // temporary one still exists, even if TearDown did not get that far.
    std::unique_ptr<WorkingDirScope> cwd_;
};

// Compares whole bodies, so a record that merely contains the text does not count.
bool Has(const std::vector<std::string>& bodies, const std::string& body)
{
    return std::find(bodies.begin(), bodies.end(), body) != bodies.end();
}

std::string Joined(const std::vector<std::string>& bodies)
{
    std::string text;
    for (const std::string& body : bodies)
        text += body + "\n";
    return text;
}

} // namespace

TEST_F(RavekMemTrace, ReportsLiveBlocksPerSourcePlace)
{
    Settings("enable=1\nperiod=1\n");
    Cycle(); // switches tracing on
    ASSERT_TRUE(ravek::IsMemTraceEnabled());

    void* first = memTraceMalloc(100, kFile, 10);
    void* second = memTraceMalloc(100, kFile, 10);
    const std::size_t sizes[3] = {1366, 1365, 1365}; // 4096 bytes in 3 blocks
    void* blocks[3];
    for (int i = 0; i < 3; ++i)
        blocks[i] = memTraceMalloc(sizes[i], kWindowsFile, 17);
    memTraceFree(first, kFile, 11);
    const std::string counters = Counters();

    const std::vector<std::string> bodies = Cycle();
    // One header record and one record for each place that still has live blocks.
    ASSERT_EQ(bodies.size(), 3u) << Joined(bodies);
    EXPECT_TRUE(Matches(bodies[0], "Memory report:space<[1-9][0-9]*>memLimit<200000000>" + counters)) << bodies[0];
    // Largest first, folders gone whichever separator they used.
    EXPECT_EQ(bodies[1], "4096 3 alloc.cpp:17");
    EXPECT_EQ(bodies[2], "100 1 file.cpp:10");

    memTraceFree(second, kFile, 12);
    for (void* block : blocks)
        memTraceFree(block, kFile, 13);
    const std::vector<std::string> after = Cycle();
    // A place whose last block is freed drops out of the report instead of staying with a count of
    // 0.
    ASSERT_EQ(after.size(), 1u) << Joined(after);
}

TEST_F(RavekMemTrace, ReportWithTracingOff)
{
    Settings("enable=0\nmem_limit=0\n");
    memTraceFree(memTraceMalloc(10, kFile, 1), kFile, 2);
    const std::string counters = Counters();
    const std::vector<std::string> bodies = Cycle();
    // No limit record comes before the report: a space of 0 does not exceed a limit of 0.
    ASSERT_EQ(bodies.size(), 1u) << Joined(bodies);
    EXPECT_EQ(bodies[0], "Memory report:space<0>memLimit<0>" + counters);
}

TEST_F(RavekMemTrace, PointerTableExistsOnlyWhileTracing)
{
    Settings("enable=0\n");
    Cycle();
    // A whole allocate and free pair with tracing off must not bring the table into being.
    memTraceFree(memTraceMalloc(10, kFile, 1), kFile, 2);
    EXPECT_FALSE(ravek::MemTracePointerTableExists());

    Settings("enable=1\n");
    Cycle();
    EXPECT_FALSE(ravek::MemTracePointerTableExists()) << "made by the first block recorded, not by switching on";
    void* block = memTraceMalloc(10, kFile, 3);
    EXPECT_TRUE(ravek::MemTracePointerTableExists());

    // "yes" is no "1": off, once.
    Settings("enable=yes\n");
    const std::vector<std::string> off = Cycle();
    EXPECT_TRUE(Has(off, "Memory tracing disabled")) << Joined(off);
    EXPECT_FALSE(ravek::IsMemTraceEnabled());
    EXPECT_FALSE(ravek::MemTracePointerTableExists());
    const std::vector<std::string> again = Cycle();
    EXPECT_FALSE(Has(again, "Memory tracing disabled")) << Joined(again);
    // The block was recorded while tracing was on and is freed after its record and the table are
    // gone. Such a free must still work, as tracing can be switched off at any moment in a block's
    // life.
    memTraceFree(block, kFile, 4);
}

TEST_F(RavekMemTrace, MemoryLimitDiscardsTheRecords)
{
    // With a limit of one byte, the tables made for a single recorded block are already too big.
    Settings("enable=1\nmem_limit=1\n");
    Cycle();
    void* block = memTraceMalloc(64, kFile, 20);

    const std::vector<std::string> bodies = Cycle();
    ASSERT_EQ(bodies.size(), 3u) << Joined(bodies);
    EXPECT_TRUE(Matches(bodies[0], "Trace mem limit exceeded:space<[1-9][0-9]*>memLimit<1>")) << bodies[0];
    EXPECT_TRUE(Matches(bodies[1], "Memory report:space<[1-9][0-9]*>memLimit<1>.*")) << bodies[1];
    EXPECT_EQ(bodies[2], "64 1 file.cpp:20") << "the cycle that finds the limit still reports";

    const std::vector<std::string> next = Cycle();
    // The limit record and the header, but no line for file.cpp:20, though the block is still
    // allocated: its record was dropped at the end of the cycle before.
    ASSERT_EQ(next.size(), 2u) << Joined(next);
    EXPECT_TRUE(Matches(next[0], "Trace mem limit exceeded:.*")) << next[0];
    memTraceFree(block, kFile, 21);
}

TEST_F(RavekMemTrace, ReallocKeepsOneRecordAtTheNewPlace)
{
    Settings("enable=1\n");
    Cycle();
    void* block = memTraceMalloc(16, kFile, 30);
    // Far larger: usually moved, but the record must be right either way.
    block = memTraceRealloc(block, 1 << 20, kFile, 31);
    ASSERT_NE(block, nullptr);
    std::vector<std::string> bodies = Cycle();
    ASSERT_EQ(bodies.size(), 2u) << Joined(bodies);
    EXPECT_EQ(bodies[1], "1048576 1 file.cpp:31");

    // Size 0 frees, no block allocates, neither is a realloc call.
    ravek::MemTraceCounts before = ravek::GetMemTraceCounts();
    EXPECT_EQ(memTraceRealloc(block, 0, kFile, 32), nullptr);
    void* fresh = memTraceRealloc(nullptr, 8, kFile, 33);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(memTraceRealloc(nullptr, 0, kFile, 34), nullptr);
    ravek::MemTraceCounts after = ravek::GetMemTraceCounts();
    // The one free comes from the call with size 0 and the one malloc from the call with a null
    // block and size 8. The call with null and 0 therefore adds to no counter.
    EXPECT_EQ(after.freeCalls - before.freeCalls, 1);
    EXPECT_EQ(after.mallocCalls - before.mallocCalls, 1);
    EXPECT_EQ(after.reallocCalls, before.reallocCalls);
    bodies = Cycle();
    ASSERT_EQ(bodies.size(), 2u) << Joined(bodies);
    EXPECT_EQ(bodies[1], "8 1 file.cpp:33");
    memTraceFree(fresh, kFile, 35);
}

TEST_F(RavekMemTrace, ForeignBlocksAreRecordedWithoutCounting)
{
    Settings("enable=1\n");
    Cycle();
    // An array on the stack, which the trace may note but must never release. This is why adding
    // and deleting a pointer hand the same address back and leave the counters alone.
    char foreign[32];
    const ravek::MemTraceCounts before = ravek::GetMemTraceCounts();
    EXPECT_EQ(memTraceAddPtr(foreign, sizeof foreign, kFile, 40), foreign);
    std::vector<std::string> bodies = Cycle();
    ASSERT_EQ(bodies.size(), 2u) << Joined(bodies);
    EXPECT_EQ(bodies[1], "32 1 file.cpp:40");
    // Recording the same block again replaces its record.
    memTraceAddPtr(foreign, 8, kFile, 41);
    bodies = Cycle();
    ASSERT_EQ(bodies.size(), 2u) << Joined(bodies);
    EXPECT_EQ(bodies[1], "8 1 file.cpp:41");
    EXPECT_EQ(memTraceDelPtr(foreign), foreign);
    EXPECT_EQ(Cycle().size(), 1u);
    const ravek::MemTraceCounts after = ravek::GetMemTraceCounts();
    EXPECT_EQ(after.mallocCalls, before.mallocCalls);
    EXPECT_EQ(after.freeCalls, before.freeCalls);
}

TEST_F(RavekMemTrace, MemoryFunctionsGoThroughTheTrace)
{
    Settings("enable=1\n");
    Cycle();
    // The record must carry the place passed in here, not a place inside the memory function that
    // calls the trace.
    void* block = _NewMemory(24, kFile, 50, true);
    std::vector<std::string> bodies = Cycle();
    ASSERT_EQ(bodies.size(), 2u) << Joined(bodies);
    EXPECT_EQ(bodies[1], "24 1 file.cpp:50");
    _DeleteMemory(&block);
    EXPECT_EQ(Cycle().size(), 1u);
}
