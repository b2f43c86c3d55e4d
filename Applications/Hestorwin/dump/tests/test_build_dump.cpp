// The dump entry point inside the test process: argument checks, the start
// handshake, the result codes, serialised calls and the state it restores.
#include "BuildDump.h"
#include "BuildDumpInternal.h"
#include "CaptureChild.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace hestordump;
using dumptest::TempDir;

namespace
{

std::string g_outcome;
void capture_outcome(const char* line)
{
    g_outcome = line;
}

struct HookGuard
{
    HookGuard()
    {
        g_outcome.clear();
        set_dump_log_hook(capture_outcome);
    }
    ~HookGuard() { set_dump_log_hook(nullptr); }
};

} // namespace

TEST(DumpEntry, AMissingPathCreatesNothing)
{
    TempDir dir;
    char cwd[512];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    int errno_before = EDOM;
    errno = errno_before;
    int empty = build_dump("", 0, 1, 1);
    int saved = errno;
    int null = build_dump(nullptr, 0, 1, 1);
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_EQ(empty, -1);
    EXPECT_EQ(null, -1);
    EXPECT_EQ(saved, errno_before);
    EXPECT_FALSE(dumptest::exists(dir / ".log"));
}

TEST(DumpEntry, PathLengthLimit)
{
    HookGuard hook;
    TempDir dir;
    std::string folder = dir / "missing-folder";
    std::string too_long = folder + "/" + std::string(256 - folder.size() - 1, 'c');
    ASSERT_EQ(too_long.size(), 256u);
    EXPECT_EQ(build_dump(too_long.c_str(), 1, 0, 0), -2);
    EXPECT_NE(g_outcome.find("path too long"), std::string::npos) << g_outcome;

    // 255 characters pass the check; the dump then fails because its folder
    // does not exist, and says so.
    std::string longest = too_long.substr(0, 255);
    g_outcome.clear();
    EXPECT_EQ(build_dump(longest.c_str(), 1, 0, 0), 10);
    EXPECT_NE(g_outcome.find("(result 10, capture child ended with 4)"), std::string::npos) << g_outcome;
}

TEST(DumpEntry, AWrongStartTokenEndsTheChild)
{
    TempDir dir;
    std::string path = dir / "token.core";
    DumpHandshake wrong{7, true};
    EXPECT_EQ(internal_build_dump(path.c_str(), nullptr, 0, true, true, false, &wrong), 10);
    std::string log = dumptest::read_file(path + ".log");
    EXPECT_NE(log.find("Got start dump signal 7"), std::string::npos) << log;
    EXPECT_NE(log.find("Incorret start signal from ppid"), std::string::npos);
    EXPECT_NE(log.find("Exit code 255"), std::string::npos);
    EXPECT_FALSE(dumptest::exists(path + ".tar"));
}

TEST(DumpEntry, AStartTokenThatCannotBeSentEndsTheChildAtOnce)
{
    TempDir dir;
    std::string path = dir / "silent.core";
    DumpHandshake none{kStartToken, false};
    EXPECT_EQ(internal_build_dump(path.c_str(), nullptr, 0, true, true, false, &none), 10);
    // The child saw the end of the pipe, not the end of its waiting time.
    std::string log = dumptest::read_file(path + ".log");
    EXPECT_NE(log.find("Can't read start signal from ppid"), std::string::npos) << log;
    EXPECT_NE(log.find("Error: Broken pipe"), std::string::npos) << log;
    EXPECT_EQ(log.find("timed out"), std::string::npos) << log;
}

TEST(DumpEntry, ResultsOfTheChildsEnd)
{
    struct Case
    {
        int status;
        int result;
    };
    const Case cases[] = {
        {W_EXITCODE(0, 0), 0},    {W_EXITCODE(1, 0), 10}, {W_EXITCODE(2, 0), 14},
        {W_EXITCODE(3, 0), 1},    {W_EXITCODE(4, 0), 10}, {W_EXITCODE(5, 0), 10},
        {W_EXITCODE(255, 0), 10}, {SIGSEGV, 14},          {SIGKILL, 14},
    };
    for (const auto& c : cases)
        EXPECT_EQ(capture_result(c.status), c.result) << c.status;
}

TEST(DumpEntry, ConcurrentDumpsRunOneAfterTheOtherAndRestoreState)
{
    TempDir dir;
    ASSERT_EQ(prctl(PR_SET_DUMPABLE, 0), 0);
    int results[2] = {-100, -100};
    int errnos[2] = {0, 0};
    std::thread a(
        [&]
        {
            errno = ERANGE;
            results[0] = build_dump((dir / "a.core").c_str(), 1, 0, 0);
            errnos[0] = errno;
        });
    std::thread b(
        [&]
        {
            errno = EILSEQ;
            results[1] = build_dump((dir / "b.core").c_str(), 1, 0, 0);
            errnos[1] = errno;
        });
    a.join();
    b.join();
    int dumpable = prctl(PR_GET_DUMPABLE);
    prctl(PR_SET_DUMPABLE, 1);
    EXPECT_EQ(results[0], 0) << dumptest::read_file(dir / "a.core.log");
    EXPECT_EQ(results[1], 0) << dumptest::read_file(dir / "b.core.log");
    EXPECT_EQ(errnos[0], ERANGE);
    EXPECT_EQ(errnos[1], EILSEQ);
    EXPECT_EQ(dumpable, 0);
    EXPECT_TRUE(dumptest::exists(dir / "a.core.tar"));
    EXPECT_TRUE(dumptest::exists(dir / "b.core.tar"));
    EXPECT_FALSE(dumptest::exists(dir / "a.core.dump"));
    EXPECT_FALSE(dumptest::exists(dir / "b.core.dump"));
}
