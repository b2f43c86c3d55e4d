// The crash handler's tables, the notices to the control library, the
// control-library messages and the dump switches.

#include "ChildProcess.h"
#include "ControlRecords.h"
#include "CrashHandler.h"
#include "LogFamilies.h"
#include "TestSupport.h"

#include "kerbo/ControlLibrary.h"
#include "kerbo/Dll.h"
#include "kerbo/Vornik.h"

#include <ravek/crash.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <thread>

using namespace ravek_test;

namespace
{

// Binds the control library for one test and records what it receives.
class ControlLibraryScope
{
public:
    // The old path is saved before the new one is bound, so that the destructor can return to it.
    // The body can already use dir_ because members are built before it runs.
    explicit ControlLibraryScope(const std::string& path) : previous_(kerbo::ControlLibraryPath())
    {
        ::setenv("ZUVODADOZID_RECORD_FILE", dir_.file("received.bin").c_str(), 1);
        bound_ = kerbo::BindControlLibrary(path);
    }
    // Puts the process-wide binding and environment back, or later tests would go on using this
    // test's library. The folder is removed only after this body, when dir_ itself is destroyed.
    ~ControlLibraryScope()
    {
        ::unsetenv("ZUVODADOZID_RECORD_FILE");
        kerbo::BindControlLibrary(previous_);
    }
    bool bound() const { return bound_; }
    // Reads the record file afresh on each call, so the result covers what has been received up to
    // that moment.
    std::vector<ControlEntry> received() const { return ReadControlEntries(dir_.read("received.bin")); }

private:
    // Declared first, so it is built before the other members and destroyed after them.
    TempDir dir_;
    std::string previous_;
    bool bound_ = false;
};

// The path is fixed when the tests are built. Without the macro the result is empty, which
// RavekCrash takes as the sign to skip.
std::string StandIn()
{
#ifdef RAVEK_CONTROL_LIBRARY
    return RAVEK_CONTROL_LIBRARY;
#else
    return {};
#endif
}

// A skip in SetUp keeps the test body from running, while TearDown still resets the logs. The
// table and dump tests need no control library, so they do not use this fixture and run in either
// case.
class RavekCrash : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetLogState();
        if (StandIn().empty())
            GTEST_SKIP() << "the control-library stand-in is not part of this build";
    }
    void TearDown() override { ResetLogState(); }
};

} // namespace

TEST(RavekCrashTables, SignalDescriptionsAndCrashCodes)
{
    // Each row gives a signal and its code with the text and number expected for them. A code
    // without its own entry falls back to a general text for the signal, as SIGBUS with 9 gives
    // "bus error". SIGTERM has no description of its own: its text is made from the signal number,
    // and its crash code 1503 matches 15 * 100 + 3.
    const struct
    {
        int signal;
        int code;
        const char* text;
        std::int32_t crashCode;
    } cases[] = {
        {SIGSEGV, 1, "access violation", 60000},
        {SIGSEGV, 0, "access violation", 60000},
        {SIGBUS, 1, "invalid address alignment.", 60001},
        {SIGBUS, 2, "non - existant physical address", 60000},
        {SIGBUS, 3, "object specific hardware error", 60000},
        {SIGBUS, 4, "hardware memory error: action required", 60000},
        {SIGBUS, 5, "hardware memory error: action optional", 60000},
        {SIGBUS, 9, "bus error", 60000},
        {SIGFPE, 1, "integer divide by zero", 60012},
        {SIGFPE, 2, "integer overflow", 60013},
        {SIGFPE, 3, "floating point divide by zero", 60006},
        {SIGFPE, 4, "floating point overflow", 60009},
        {SIGFPE, 5, "floating point underflow", 60008},
        {SIGFPE, 6, "floating point inexact result", 60008},
        {SIGFPE, 7, "floating point invalid operation", 60008},
        {SIGFPE, 8, "subscript out of range", 60017},
        {SIGFPE, 9, "fatal arithmetic error", 60017},
        {SIGILL, 1, "illegal opcode", 60016},
        {SIGILL, 2, "illegal operand", 60016},
        {SIGILL, 3, "illegal addressing mode", 60016},
        {SIGILL, 4, "illegal trap", 60016},
        {SIGILL, 5, "privileged opcode", 60016},
        {SIGILL, 6, "privileged register", 60016},
        {SIGILL, 7, "coprocessor error", 60016},
        {SIGILL, 8, "internal stack error", 60016},
        {SIGILL, 0, "illegal instruction", 60016},
        {SIGTERM, 3, "error type:15", 1503},
    };
    for (const auto& c : cases)
    {
        // The caller lends this space for descriptions that have to be composed, such as "error
        // type:15". It must outlive the use of the returned pointer, as it does here.
        char buffer[32];
        EXPECT_STREQ(ravek::DescribeSignal(c.signal, c.code, buffer, sizeof buffer), c.text)
            << c.signal << "/" << c.code;
        EXPECT_EQ(ravek::CrashErrorCode(c.signal, c.code), c.crashCode) << c.signal << "/" << c.code;
    }
}

TEST_F(RavekCrash, NoticeRecordLayout)
{
    ControlLibraryScope control(StandIn());
    ASSERT_TRUE(control.bound());
    // The arguments do not land in the record in call order: the first becomes the entry's source,
    // the second goes to offset 4, the third to offset 0 as 16 bits, and the next two to offsets 8
    // and 12. The flag decides the field at offset 16, which is 4 for false and 0 for true.
    EXPECT_EQ(SendVornikError(7, 1, 2, 3, 4, false, "t"), 0);
    const std::string longText(1000, 'L');
    EXPECT_EQ(SendVornikError(20, 0x2EA6C, 5, 0, 0, true, longText.c_str()), 0);
    EXPECT_EQ(SendVornikError(1, 2, -1, -2, -3, true, nullptr), 0);

    const std::vector<ControlEntry> received = control.received();
    ASSERT_EQ(received.size(), 3u);
    const ControlEntry& first = received[0];
    EXPECT_EQ(first.source, 7);
    EXPECT_EQ(first.type, 34);
    // The fixed offsets read below are only valid in a record of full size, so a wrong size has to
    // end the test here.
    ASSERT_EQ(first.record.size(), 920u);
    EXPECT_EQ(first.U16(0), 2);
    EXPECT_EQ(first.U16(2), 0);
    EXPECT_EQ(first.U32(4), 1u);
    EXPECT_EQ(first.U32(8), 3u);
    EXPECT_EQ(first.U32(12), 4u);
    EXPECT_EQ(first.U16(16), 4);
    EXPECT_EQ(first.record[18], 't');
    // The text field starts at offset 18. After the single "t" the remaining 901 bytes up to 920
    // must be zero, so no leftover memory travels with the notice.
    EXPECT_EQ(first.record.substr(19), std::string(901, '\0'));

    const ControlEntry& second = received[1];
    EXPECT_EQ(second.source, 20);
    EXPECT_EQ(second.U16(0), 5);
    EXPECT_EQ(second.U32(4), 0x0002EA6Cu);
    EXPECT_EQ(second.U16(16), 0);
    // Of the 1000 characters 900 are kept, filling offsets 18 to 917 without a terminator. The two
    // zero bytes after them are what ends the text.
    EXPECT_EQ(second.record.substr(18, 900), std::string(900, 'L'));
    EXPECT_EQ(second.record.substr(918), std::string(2, '\0'));

    const ControlEntry& third = received[2];
    // Negative numbers are stored as two's complement in the width of their field: -1 becomes
    // 0xFFFF in 16 bits and -2 becomes 0xFFFFFFFE in 32.
    EXPECT_EQ(third.U16(0), 0xFFFF);
    EXPECT_EQ(third.U32(8), 0xFFFFFFFEu);
    // A null text is accepted and sent as an empty field.
    EXPECT_EQ(third.record.substr(18), std::string(902, '\0'));
}

TEST_F(RavekCrash, WithoutTheControlLibraryNoticesOnlyReachTheLogs)
{
    WriterScope writer;
    TempDir dir;
    // The folder is new and empty, so no library can be loaded from this path.
    ControlLibraryScope control(dir.file("zuvodadozid.so"));
    EXPECT_FALSE(control.bound());
    // The failure is returned as -1, and it leaves two log records: one for the function that
    // could not be loaded, then one for the notice that was not sent.
    EXPECT_EQ(SendVornikError(7, 1, 2, 3, 4, false, "t"), -1);
    const std::vector<std::string> lines = writer.writer().lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Error: ravek Can't load rv_vornik_SendInfo function\n"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("Error: Can't send extended error notification: VORNIK SendInfo function is missing\n"),
              std::string::npos)
        << lines[1];
    EXPECT_TRUE(control.received().empty());
}

TEST_F(RavekCrash, ControlLibraryIsLookedForBesideTheProgram)
{
    EXPECT_EQ(kerbo::ControlLibraryPath().empty(), false);
    TempDir dir;
    ControlLibraryScope control(dir.file("elsewhere.so"));
    // The path last asked for is remembered even though there is no library at that place.
    EXPECT_EQ(kerbo::ControlLibraryPath(), dir.file("elsewhere.so"));
}

TEST_F(RavekCrash, MessagesToTheControlLibrary)
{
    WriterScope writer;
    ThreadLogScope errorsLog(ravek::LogFamily::Errors);
    ControlLibraryScope control(StandIn());
    {
        // The first two arguments travel with each message: 2 is found at the start of the record
        // and 0x5A in its last byte.
        kerbo::VornikStream message(2, 0x5A, StandIn());
        message << "abc";
        message.flush();
        message << "d";
        message.flush();
    }
    {
        // Level 4 is logged as an error and also reaches the Errors log, whereas the level 2
        // messages above appear as "Info:message<...>".
        kerbo::VornikStream message(4, 0, StandIn());
        message << "severe " << 9;
        message.flush();
    }
    const std::vector<ControlEntry> received = control.received();
    ASSERT_EQ(received.size(), 3u);
    for (const ControlEntry& entry : received)
    {
        EXPECT_EQ(entry.source, 0);
        EXPECT_EQ(entry.type, 17);
        // The 904 bytes are 2 for the level, 900 for the text, a zero byte at offset 902 and the
        // second constructor argument at 903.
        ASSERT_EQ(entry.record.size(), 904u);
    }
    EXPECT_EQ(received[0].U16(0), 2);
    EXPECT_EQ(received[0].record.substr(2, 3), "abc");
    // Offsets 5 to 902 cover the rest of the text field and the zero byte behind it.
    EXPECT_EQ(received[0].record.substr(5, 898), std::string(898, '\0'));
    EXPECT_EQ(static_cast<unsigned char>(received[0].record[903]), 0x5A);
    // The second flush sends only its own, shorter text.
    EXPECT_EQ(received[1].record.substr(2, 2), std::string("d\0", 2));
    EXPECT_EQ(received[2].U16(0), 4);
    EXPECT_EQ(received[2].record.substr(2, 9), std::string("severe 9\0", 9));

    const std::vector<std::string> lines = writer.writer().lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("): Info:message<abc>\n"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0][0], '0');
    EXPECT_NE(lines[1].find("): Info:message<d>\n"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(": Error: severe 9\n"), std::string::npos) << lines[2];
    EXPECT_NE(errorsLog.text().find(": Error: severe 9\r\n"), std::string::npos);
}

TEST_F(RavekCrash, MessageTextIsCutTo900Bytes)
{
    ControlLibraryScope control(StandIn());
    kerbo::VornikStream message(1, 0, StandIn());
    message << std::string(950, 'm');
    message.flush();
    const std::vector<ControlEntry> received = control.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].record.substr(2, 900), std::string(900, 'm'));
    // Even a text that fills its field stays terminated: 2 + 900 = 902 is the byte kept at zero.
    EXPECT_EQ(received[0].record[902], '\0');
}

TEST_F(RavekCrash, MessageWithoutControlLibraryOnlyLogs)
{
    WriterScope writer;
    TempDir dir;
    // A library file that does not exist is tolerated by the constructor, and the message still
    // goes to the log.
    kerbo::VornikStream message(2, 0, dir.file("none.so"));
    message << "logged only";
    message.flush();
    ASSERT_EQ(writer.writer().lines().size(), 1u);
    EXPECT_NE(writer.writer().lines()[0].find("Info:message<logged only>"), std::string::npos);

    // A library without SendInfo cannot take messages at all.
    try
    {
        // Here the library does load but lacks the function, and the constructor throws instead of
        // falling back to logging.
        kerbo::VornikStream wrong(2, 0, LibcPath());
        FAIL();
    }
    catch (const kerbo::Dll::FuncNotFoundError& e)
    {
        EXPECT_NE(std::string(e.what()).find("Failed to find function \"SendInfo\""), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("(29)"), std::string::npos);
    }
}

TEST(RavekDumps, SwitchesChangeNothing)
{
    EXPECT_EQ(IsAutoDumpCreationEnabled(), 0);
    EnableAutoDumpCreation(true);
    SetDisableDumpsOnProcessStop(true);
    EXPECT_EQ(IsAutoDumpCreationEnabled(), 0);
}

TEST(RavekDumps, TerminateThreadCancelsAndDetaches)
{
    ResetLogState();
    WriterScope writer;
    std::atomic<bool> ended{false};
    struct Witness
    {
        // The endless loop never returns, so this destructor can only run when cancellation
        // unwinds the thread's stack. The flag is atomic because the two threads share it.
        std::atomic<bool>& ended;
        ~Witness() { ended = true; }
    };
    std::thread worker(
        [&]
        {
            Witness witness{ended};
            for (;;)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        });
    // The handle has to be read now, since after the call the thread object no longer refers to
    // the thread.
    const unsigned long id = static_cast<unsigned long>(worker.native_handle());
    EXPECT_TRUE(MTerminateThreadEx(worker));
    EXPECT_FALSE(worker.joinable());
    // A detached thread cannot be joined, so the test polls, for at most about 1000 * 10 ms = 10
    // seconds. The wait also matters because the thread writes to a local variable of this test.
    for (int i = 0; i < 1000 && !ended; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(ended.load()) << "the cancelled thread unwound";

    std::thread empty;
    // A thread object without a thread is accepted and also answers true. The log then shows the
    // standard library's text for an empty thread id.
    EXPECT_TRUE(MTerminateThreadEx(empty));
    const std::vector<std::string> lines = writer.writer().lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 3), "F: ");
    EXPECT_NE(lines[0].find("): MTerminateThread.Terminating thread " + std::to_string(id) + ".\n"), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("): MTerminateThread.Terminating thread thread::id of a non-executing thread.\n"),
              std::string::npos)
        << lines[1];
    ResetLogState();
}
