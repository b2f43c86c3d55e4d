#pragma once
// Runs a program as a real child process with a bounded wait, for the
// tests that need a process of their own (a crash, a program folder of
// its own, console output).

#include <string>
#include <utility>
#include <vector>

namespace ravek_test
{

struct ChildResult
{
    bool finished = false; // false: killed after the time limit
    bool exited = false;
    int exitCode = -1;
    bool signaled = false;
    int signal = 0;
    std::string out; // standard output
    std::string err; // standard error
};

// Runs program with args in workingDir, with extra environment variables
// added to (or replacing those of) the test's environment. Waits at most
// limitSeconds, then kills the child.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::pair<std::string, std::string>>& environment, const std::string& workingDir,
                     int limitSeconds = 60);

// Whole file, empty when missing.
std::string ReadWholeFile(const std::string& path);

void CopyExecutable(const std::string& from, const std::string& to);

} // namespace ravek_test
