// The writer's own runtime: formatter, number texts, logging, system-call
// wrappers and memory.
#include "Runtime.h"

#include "BuildDump.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

using namespace hestordump;
using dumptest::TempDir;

namespace
{

std::string fmt(size_t size, const char* format, ...) __attribute__((format(printf, 2, 3)));
std::string fmt(size_t size, const char* format, ...)
{
    std::string buf(size ? size : 1, '\x7f');
    va_list args;
    va_start(args, format);
    size_t n = local_vsprintf(buf.data(), size, format, args);
    va_end(args);
    EXPECT_EQ(n, std::strlen(buf.c_str()));
    return std::string(buf.c_str());
}

// The same without the compiler's format checks, for formats that the
// writer's formatter treats on purpose unlike printf.
std::string odd(size_t size, const char* format, ...)
{
    std::string buf(size ? size : 1, '\x7f');
    va_list args;
    va_start(args, format);
    local_vsprintf(buf.data(), size, format, args);
    va_end(args);
    return std::string(buf.c_str());
}

const char* volatile g_null_text = nullptr;

} // namespace

TEST(DumpRuntime, FormatsTheConversionsItKnows)
{
    EXPECT_EQ(fmt(64, "a%db", 42), "a42b");
    EXPECT_EQ(fmt(64, "%d", -7), "-7");
    EXPECT_EQ(fmt(64, "%d", INT_MIN), "-2147483648");
    EXPECT_EQ(fmt(64, "%ld", (long)LONG_MIN), "-9223372036854775808");
    EXPECT_EQ(fmt(64, "%x", 0xbeefu), "beef");
    EXPECT_EQ(fmt(64, "%lx", 0x7f00deadbeefUL), "7f00deadbeef");
    EXPECT_EQ(fmt(64, "%o", 8u), "10");
    EXPECT_EQ(fmt(64, "%lo", 0777UL), "777");
    EXPECT_EQ(fmt(64, "%s|%s", "x", g_null_text), "x|(null)");
    EXPECT_EQ(fmt(64, "100%%"), "100%");
}

TEST(DumpRuntime, FormatterCutsAndSkipsUnknownLongForms)
{
    // A 20-character text in 8 bytes keeps its first 7.
    EXPECT_EQ(fmt(8, "%s", "abcdefghijklmnopqrst"), "abcdefg");
    EXPECT_EQ(fmt(5, "%s", g_null_text), "(nul");
    // "l" before another letter writes nothing and takes no value: the next
    // conversion gets the value.
    EXPECT_EQ(local_sprintf(nullptr, 0, "%d", 1), 0u);
    EXPECT_EQ(odd(32, "[%lq%d]", 5), "[5]");
    // A '%' at the very end ends the text.
    EXPECT_EQ(odd(32, "end%"), "end");
}

TEST(DumpRuntime, NumberTexts)
{
    char buf[32];
    int32_to_decimal(INT_MIN, buf, sizeof buf);
    EXPECT_STREQ(buf, "-2147483648");
    int64_to_decimal(1234567, buf, 4);
    EXPECT_STREQ(buf, "123");
    int32_to_hex(0, buf, sizeof buf);
    EXPECT_STREQ(buf, "0");
    int64_to_hex(0xabcdef, buf, sizeof buf);
    EXPECT_STREQ(buf, "abcdef");
    // More digits than the size: nothing is written.
    std::strcpy(buf, "keep");
    int32_to_hex(0x123456, buf, 4);
    EXPECT_STREQ(buf, "keep");
    // As many digits as the size: cut to size - 1.
    int32_to_hex(0x1234, buf, 4);
    EXPECT_STREQ(buf, "123");
}

TEST(DumpRuntime, ReadsDecimalsWithoutOverflowFaults)
{
    bool digits = false;
    EXPECT_EQ(read_decimal("-42x", &digits), -42);
    EXPECT_TRUE(digits);
    EXPECT_EQ(read_decimal("x", &digits), 0);
    EXPECT_FALSE(digits);
    // The largest unsigned value wraps instead of faulting.
    EXPECT_EQ((uint64_t)read_decimal("18446744073709551615"), UINT64_MAX);
}

TEST(DumpRuntime, LogLinesCarryIdsAndAreCut)
{
    TempDir dir;
    std::string path = dir / "log";
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    event(fd, "hello %s %d", "world", 5);
    errno = ENOENT;
    errvent(fd, "open %s", "x");
    EXPECT_EQ(errno, ENOENT);
    event(fd, "%s", std::string(700, 'z').c_str());
    event(-1, "nothing");
    close(fd);
    std::string text = dumptest::read_file(path);
    std::string ids = "[" + std::to_string(getpid()) + ":" + std::to_string(gettid()) + "]: ";
    std::string first = ids + "hello world 5\n";
    ASSERT_EQ(text.substr(0, first.size()), first);
    std::string second = ids + "open x. Error: No such file or directory. Error number 2.\n";
    ASSERT_EQ(text.substr(first.size(), second.size()), second);
    std::string third = text.substr(first.size() + second.size());
    EXPECT_EQ(third.size(), 511u);
    EXPECT_EQ(third.back(), '\n');
    EXPECT_EQ(third.find('\n'), 510u);
}

TEST(DumpRuntime, WriteToAPipeWithoutReaderReportsBrokenPipe)
{
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    close(p[0]);
    sigset_t block, old;
    sigemptyset(&block);
    sigaddset(&block, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &block, &old);
    int err = 0;
    EXPECT_EQ(local_write(p[1], "abc", 3, &err), -1);
    EXPECT_EQ(err, EPIPE);
    msys::SysCalls rec;
    EXPECT_EQ(local_write(&rec, p[1], "abc", 3, &err), -1);
    EXPECT_EQ(rec.last_error, EPIPE);
    EXPECT_EQ(local_write(nullptr, p[1], "abc", 3, &err), -1);
    // Take the pending signal back before unblocking it.
    timespec zero{0, 0};
    sigtimedwait(&block, nullptr, &zero);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    close(p[1]);
}

TEST(DumpRuntime, ReadAndFileWrappers)
{
    TempDir dir;
    std::string path = dir / "f";
    int fd = local_fopen(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    int err = 0;
    EXPECT_EQ(local_write(fd, "0123456789", 10, &err), 10);
    ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
    char buf[16];
    EXPECT_EQ(local_read(fd, buf, 0, &err), 0);
    EXPECT_EQ(local_read(fd, buf, 4, &err), 4);
    EXPECT_EQ(std::string(buf, 4), "0123");
    local_fclose(fd);
    local_fclose(-1);
    EXPECT_EQ(local_read(fd, buf, 4, &err), -1);
    EXPECT_EQ(err, EBADF);
    EXPECT_EQ(local_fopen((dir / "missing").c_str(), O_RDONLY, 0), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(local_mkdir((dir / "d").c_str(), 0750), 0);
    EXPECT_EQ(local_mkdir((dir / "d").c_str(), 0750), -1);
    EXPECT_EQ(errno, EEXIST);
    {
        doorman_u guard(open(path.c_str(), O_RDONLY));
        fd = guard.get();
        EXPECT_GE(fcntl(fd, F_GETFD), 0);
    }
    EXPECT_EQ(fcntl(fd, F_GETFD), -1);
}

TEST(DumpRuntime, AllocatesWholePages)
{
    size_t mapped = 0;
    void* p = local_alloc(1, &mapped);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p, reinterpret_cast<void*>(-1L));
    EXPECT_EQ(mapped, (size_t)sysconf(_SC_PAGESIZE));
    static_cast<char*>(p)[mapped - 1] = 1;
    local_free(p, mapped);
    EXPECT_EQ(local_alloc(0, &mapped), nullptr);
    EXPECT_EQ(local_alloc(10, nullptr), nullptr);
}

TEST(DumpRuntime, SafeCopyNeverFaults)
{
    char src[64] = "visible";
    char dst[64] = {};
    EXPECT_TRUE(safe_copy(dst, src, sizeof src));
    EXPECT_STREQ(dst, "visible");
    size_t mapped = 0;
    void* p = local_alloc(1, &mapped);
    local_free(p, mapped);
    EXPECT_FALSE(safe_copy(dst, p, 16));
    EXPECT_FALSE(safe_copy(dst, nullptr, 16));
}

TEST(DumpRuntime, StringHelpers)
{
    char buf[4];
    EXPECT_EQ(dmp_strlcpy(buf, "abcdef", sizeof buf), 3u);
    EXPECT_STREQ(buf, "abc");
    const char* hay = "/usr/lib/libc.so.6";
    EXPECT_EQ(dmp_strstr(hay, "/lib/libc"), hay + 4);
    EXPECT_EQ(dmp_strstr(hay, "libm"), nullptr);
    EXPECT_EQ(dmp_strcmp("a", "b") < 0, true);
    EXPECT_EQ(dmp_strncmp("abcx", "abcy", 3), 0);
    char copy[8];
    dmp_memset(copy, 'q', sizeof copy);
    dmp_memcpy(copy, "xy", 2);
    EXPECT_EQ(std::string(copy, 3), "xyq");
    char err[16];
    fill_error_message(ENOENT, err, sizeof err);
    EXPECT_STREQ(err, "No such file or");
}

namespace
{
std::string g_hooked;
void hook(const char* line)
{
    g_hooked = line;
}
} // namespace

TEST(DumpRuntime, FailedDumpsReachTheOutcomeHook)
{
    set_dump_log_hook(hook);
    report_outcome("Crash dump '%s' failed: %s (result %d)", "/x", "why", 10);
    set_dump_log_hook(nullptr);
    EXPECT_EQ(g_hooked, "Crash dump '/x' failed: why (result 10)");
}
