#include "velcore/plugin/RequestCounter.h"

#include "OwnProcess.h"
#include "RequestNumber.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <thread>
#include <vector>

namespace
{

constexpr const char* CHILD_MARK = "VELCORE_COUNTER_CHILD";

// Runs in a process of its own, started by the test below: there the
// counter has not been drawn from yet.
TEST(RequestCounterChild, TheFirstNumberOfAProcessIsZero)
{
    if (std::getenv(CHILD_MARK) == nullptr)
        GTEST_SKIP() << "runs only in the child process";
    EXPECT_EQ(GetUniqueRequestNumber(), 0);
    EXPECT_EQ(GetUniqueRequestNumber(), 1);
}

TEST(RequestCounter, TheFirstNumberOfAProcessIsZero)
{
    own_process::ExpectPassAlone(CHILD_MARK, "RequestCounterChild.*");
}

// The base library's numbering of this process counts on the same counter:
// no two threads, whichever of the two they call, draw the same number.
TEST(RequestCounter, EightThreadsDrawDistinctNumbers)
{
    constexpr int THREADS = 8;
    constexpr int DRAWS = 2000;
    std::vector<std::vector<int>> drawn(THREADS);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back(
            [t, &drawn]
            {
                for (int i = 0; i < DRAWS; ++i)
                    drawn[t].push_back(t == 0 ? NextRequestNumber() : GetUniqueRequestNumber());
            });
    for (std::thread& thread : threads)
        thread.join();
    std::set<int> all;
    for (const std::vector<int>& numbers : drawn)
        all.insert(numbers.begin(), numbers.end());
    EXPECT_EQ(all.size(), static_cast<std::size_t>(THREADS * DRAWS));
}

} // namespace
