// The signal-to-exception reporter: real hardware faults turned into a
// report and a std::runtime_error, the outputs, and the abort path.
// Built with -fnon-call-exceptions (and without the sanitizer's own check
// of integer division), so that the faulting division below is inside its
// try block as far as the unwinder is concerned.

#include "ExceptionHandler.h"
#include "TestSupport.h"
#include "TextMatch.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace ravek_test;

namespace
{

// Volatile, so the compiler can neither work out the division in advance nor remove it; the fault
// has to happen at run time.
volatile int g_dividend = 7;
volatile int g_zero = 0;

// Keeps the report's lines in order for a test to inspect.
class CollectingOutput : public telm::se::Output
{
public:
    void WriteLine(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

// Shared with the signal handler through a global, because a handler's arguments are fixed by the
// system. It has to be set before the first fault.
std::shared_ptr<CollectingOutput> g_output;

// Reports the fault to g_output and lets Handle throw out of the signal handler, back to the code
// that faulted. Without signal information the code is taken as 0.
void CollectingHandler(int signal, siginfo_t* information, void*)
{
    telm::se::Handler handler(0);
    handler.SetOutput(g_output);
    handler.Handle(signal, information ? information->si_code : 0);
}

// The four fault signals' actions, restored on leaving.
class SignalScope
{
public:
    SignalScope()
    {
        // A null new action makes sigaction just read the current one.
        for (int i = 0; i < 4; ++i)
            ::sigaction(kSignals[i], nullptr, &saved_[i]);
    }
    ~SignalScope()
    {
        // Runs as well when an assertion leaves the test early, so a handler under test does not
        // stay installed for later tests.
        for (int i = 0; i < 4; ++i)
            ::sigaction(kSignals[i], &saved_[i], nullptr);
    }

private:
    // Entry i of saved_ belongs to signal i here, so both arrays need the same length and order.
    static constexpr int kSignals[4] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
    struct sigaction saved_[4];
};

class RavekExceptionHandler : public ::testing::Test
{
protected:
    void SetUp() override { ResetLogState(); }
    void TearDown() override { ResetLogState(); }
};

int Divide()
{
    return g_dividend / g_zero;
}

// Returns the text of the exception made from the fault. If the division does not fault, the
// returned text says so and fails the caller's pattern.
std::string CatchDivision()
{
    try
    {
        const int result = Divide();
        return "no fault: " + std::to_string(result);
    }
    catch (const std::runtime_error& e)
    {
        return e.what();
    }
}

} // namespace

TEST_F(RavekExceptionHandler, DivisionByZeroBecomesARuntimeError)
{
    // Has to come before the installation below, or it would save the test's handler in place of
    // the earlier one.
    SignalScope restore;
    g_output = std::make_shared<CollectingOutput>();
    telm::se::InstallSignalHandlers(&CollectingHandler);

    const std::string what = CatchDivision();
    // The brackets hold the signal number and its code: SIGFPE is 8, and 1 is integer division by
    // zero. The last number is left open.
    EXPECT_TRUE(Matches(what, "Exception integer divide by zero \\[8:1\\] occurred\\. \\[code:[0-9]+\\]")) << what;

    const std::vector<std::string>& lines = g_output->lines;
    // Three lines for the exception, one to open the call stack, at least one frame and one to
    // close it make 6.
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], ">>============ Exception =============");
    EXPECT_EQ(lines[1], "Exception integer divide by zero [8:1] occurred.");
    EXPECT_EQ(lines[2], "<<============ Exception =============");
    EXPECT_EQ(lines[3], ">>============ Call Stack ============");
    EXPECT_EQ(lines.back(), "<<============ Call Stack ============");
    bool namesTheTest = false;
    // Visits the frames alone: it starts after the four fixed lines and stops before the closing
    // one. At least one frame has to lie in the test program.
    for (std::size_t i = 4; i + 1 < lines.size(); ++i)
        namesTheTest = namesTheTest || lines[i].find("ravek_tests") != std::string::npos;
    EXPECT_TRUE(namesTheTest) << "frames name the program";

    // The signal is usable again after the exception left its handler.
    g_output->lines.clear();
    // Leaving a handler by an exception skips the normal return that restores the signal mask.
    // Were SIGFPE still blocked, this second fault would end the process.
    EXPECT_TRUE(Matches(CatchDivision(), "Exception integer divide by zero.*")) << "second fault";
    EXPECT_FALSE(g_output->lines.empty());
    g_output.reset();
}

TEST_F(RavekExceptionHandler, DefaultHandlerWritesToStandardOutput)
{
    SignalScope restore;
    telm::se::InstallSignalHandlers(&telm::se::SignalHandler);
    // The capture has to surround the fault, as the report is written while the signal is handled.
    testing::internal::CaptureStdout();
    const std::string what = CatchDivision();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Matches(what, "Exception integer divide by zero \\[8:1\\] occurred\\. \\[code:[0-9]+\\]")) << what;
    EXPECT_TRUE(Contains(out, "^>>============ Exception =============\n"
                              "Exception integer divide by zero \\[8:1\\] occurred\\.\n"
                              "<<============ Exception =============\n"
                              ">>============ Call Stack ============\n"))
        << out;
    // The closing line must be the last thing written.
    EXPECT_TRUE(Contains(out, "\n<<============ Call Stack ============\n$")) << out;
}

TEST_F(RavekExceptionHandler, SignalDescriptions)
{
    struct Case
    {
        int signal;
        int code;
        const char* text;
    };
    // Each text ends in the signal and code as numbers. A code without a text of its own falls
    // back to the signal's general one, as SIGBUS with 9 gives "bus error", and an unlisted signal
    // is named by its number. The numbers are those of Linux on x86 and ARM, where SIGBUS is 7 and
    // SIGUSR1 is 10.
    const Case cases[] = {
        {SIGSEGV, 1, "Exception access violation [11:1] occurred."},
        {SIGSEGV, 2, "Exception access violation [11:2] occurred."},
        {SIGBUS, 1, "Exception invalid address alignment. [7:1] occurred."},
        {SIGBUS, 2, "Exception non - existant physical address [7:2] occurred."},
        {SIGBUS, 5, "Exception hardware memory error: action optional [7:5] occurred."},
        {SIGBUS, 9, "Exception bus error [7:9] occurred."},
        {SIGFPE, 3, "Exception floating point divide by zero [8:3] occurred."},
        {SIGFPE, 8, "Exception subscript out of range [8:8] occurred."},
        {SIGFPE, 0, "Exception fatal arithmetic error [8:0] occurred."},
        {SIGILL, 1, "Exception illegal opcode [4:1] occurred."},
        {SIGILL, 8, "Exception internal stack error [4:8] occurred."},
        {SIGILL, -6, "Exception illegal instruction [4:-6] occurred."},
        {SIGUSR1, 0, "Exception error type:10 [10:0] occurred."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(telm::se::DescribeSignal(c.signal, c.code), c.text);
}

TEST_F(RavekExceptionHandler, EventsLogOutput)
{
    WriterScope writer;
    auto output = std::make_shared<mivo::ExceptionHandlerOutput>();
    telm::se::Handler handler(0);
    handler.SetOutput(output);
    // Called directly with plain numbers; no signal is raised, and reporting alone neither throws
    // nor aborts.
    handler.ReportException(SIGUSR1, 0);
    handler.ReportCallStack();
    output->ModuleListBegin();
    output->ModuleLine("libravek.so");
    output->ModuleListEnd();

    const std::vector<std::string> bodies = RecordBodies(writer.writer());
    // One exception line, two opening lines and one closing line of the stack, and three for the
    // module list make 7. The frames come on top.
    ASSERT_GE(bodies.size(), 7u);
    EXPECT_EQ(bodies[0], "Exception error type:10 [10:0] occurred.");
    EXPECT_EQ(bodies[1], " [CallStack] ------------- Begin -------------");
    EXPECT_EQ(bodies[2], " [CallStack]            Address:              Frame:");
    // The number of frames varies, so the lines after them are counted from the end.
    const std::size_t n = bodies.size();
    EXPECT_EQ(bodies[n - 4], " [CallStack] ------------- End ---------------");
    EXPECT_EQ(bodies[n - 3], "[ModuleList] ------------- Begin -------------");
    EXPECT_EQ(bodies[n - 2], "libravek.so");
    EXPECT_EQ(bodies[n - 1], "[ModuleList] ------------- End ---------------");
    // Through this output the whole report is written with kind 'V'.
    for (const std::string& line : writer.writer().lines())
        EXPECT_EQ(line.rfind("V: ", 0), 0u) << line;
}

TEST_F(RavekExceptionHandler, ThrowAndWalkOnTheirOwn)
{
    telm::se::HandlerBase base(5);
    try
    {
        base.Throw(13, "text");
        FAIL() << "Throw returned";
    }
    catch (const std::runtime_error& e)
    {
        // Throw adds its first argument to the text as the code.
        EXPECT_STREQ(e.what(), "text [code:13]");
    }

    auto output = std::make_shared<CollectingOutput>();
    // The walker works without a handler or a signal and reports the stack of the calling code.
    telm::callstack::StackWalker walker;
    walker.SetOutput(output);
    EXPECT_TRUE(walker.Walk());
    // The opening line, at least one frame and the closing line.
    ASSERT_GE(output->lines.size(), 3u);
    EXPECT_EQ(output->lines.front(), ">>============ Call Stack ============");
    EXPECT_EQ(output->lines.back(), "<<============ Call Stack ============");
}

namespace
{

// Makes Handle end the process where the plain handler throws.
class AbortingHandler : public telm::se::Handler
{
public:
    using Handler::Handler;
    bool ShouldAbort() override { return true; }
};

// A death test compares its pattern with the child's standard error, so the report has to go
// there. std::endl flushes each line before the abort.
class StandardErrorOutput : public telm::se::Output
{
public:
    void WriteLine(const std::string& line) override { std::cerr << line << std::endl; }
};

} // namespace

TEST_F(RavekExceptionHandler, AbortingHandlerEndsTheProcess)
{
    // Starts the test program afresh for the child in place of a bare fork, which is unreliable
    // once other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // SIGSEGV is passed as a number and no real fault occurs, so the death by SIGABRT comes from
    // the handler's own abort. The middle of the pattern leaves room for the call stack, whose
    // lines vary.
    EXPECT_EXIT(
        {
            AbortingHandler handler(0);
            handler.SetOutput(std::make_shared<StandardErrorOutput>());
            handler.Handle(SIGSEGV, 1);
        },
        ::testing::KilledBySignal(SIGABRT),
        "Exception access violation \\[11:1\\] occurred\\.(.|\n)*"
        "!!! Abort process\\. Check created dump if automatic dumping is configured\\.");
}
