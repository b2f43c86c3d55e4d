// Tests that must run in a process of their own (a counter or a singleton
// not touched yet): the test program started again for them alone, with a
// mark in its environment that lets them run.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace own_process
{

// Runs the tests the filter names in this program started again with the
// mark set, and expects them to pass.
inline void ExpectPassAlone(const char* mark, const char* filter)
{
    // Made before the fork: the child only sets the mark and starts over.
    const std::string argument = std::string("--gtest_filter=") + filter;
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0)
    {
        setenv(mark, "1", 1);
        execl("/proc/self/exe", "velcore_tests", argument.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace own_process
