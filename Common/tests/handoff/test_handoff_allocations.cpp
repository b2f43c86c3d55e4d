// A record handed to the asynchronous writer costs the thread that logs no
// allocation once its state and the writer exist: the writer's queue copies
// the line into memory it keeps. A program of its own, since it counts the
// allocations of the logging thread by replacing the global operator new.

#include <ravek/events.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <unistd.h>

namespace
{
thread_local bool t_counting = false;
thread_local std::size_t t_allocations = 0;
} // namespace

// The replacements themselves pair malloc with free; the compiler sees the
// delete calls of the program's code reach free and warns of a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    if (t_counting)
        ++t_allocations;
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

#pragma GCC diagnostic pop

TEST(RavekHandOff, ARecordPostedToTheWriterAllocatesNothing)
{
    char folder[] = "/tmp/ravek-handoff-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string events = std::string(folder) + "/events.log";
    SetDebugLevel(0);
    util_init(events.c_str(), nullptr, "MA_H", nullptr);
    devent(0, "the thread's first record");

    // Fewer lines than one block of the queue holds: no post needs another
    // block, however far behind the worker is.
    constexpr int kLines = 300;
    t_counting = true;
    for (int i = 0; i < kLines; ++i)
        devent(0, "request %d from %s took %d ms", i, "127.0.0.1", 7);
    t_counting = false;
    const std::size_t allocations = t_allocations;
    shutdown_logs();

    EXPECT_EQ(allocations, 0u);
    std::ifstream in(events);
    std::string line;
    int next = 0;
    bool first = true;
    while (std::getline(in, line))
    {
        if (first)
        {
            EXPECT_NE(line.find("the thread's first record"), std::string::npos) << line;
            first = false;
            continue;
        }
        const std::string expected = "request " + std::to_string(next) + " from 127.0.0.1 took 7 ms";
        EXPECT_EQ(line.substr(line.size() - std::min(line.size(), expected.size())), expected);
        ++next;
    }
    EXPECT_EQ(next, kLines);
    std::remove(events.c_str());
    ::rmdir(folder);
}
