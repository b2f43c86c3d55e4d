// The library as a program uses it: a small program copied with
// libravek.so into a folder of its own, run as a real process.

#include "ChildProcess.h"
#include "ControlRecords.h"
#include "TestSupport.h"
#include "TextMatch.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <csignal>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace ravek_test;
namespace fs = boost::filesystem;

namespace
{

// The probe's integer division by zero must reach the library's handler as
// the signal: the sanitizers keep their hands off the crash signals.
const std::vector<std::pair<std::string, std::string>> kSanitizerEnvironment = {
    {"ASAN_OPTIONS", "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0"},
    {"UBSAN_OPTIONS", "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0"},
    {"LC_ALL", "C"},
    {"TZ", "UTC"},
};

// Fixture for tests that run the probe as a child process. Each test gets a program folder and a
// separate working folder, prepares what it needs in them, calls Run once and then judges the run
// by the exit status, the two output streams and the log files left in the program folder.
class RavekDeployed : public ::testing::Test
{
protected:
    // Googletest calls this before each test. The program folder then holds the probe and the
    // library, so a test that needs a settings file or the control library has to add it before
    // Run.
    void SetUp() override
    {
        CopyExecutable(RAVEK_PROBE, program());
        fs::copy_file(RAVEK_LIBRARY, dir_.file("libravek.so"));
    }

    // Serves as the copy target, the command to start and the text expected after "Running " in
    // error records.
    std::string program() const { return dir_.file("ravek_probe"); }

    bool InstallControlLibrary(const std::string& folder)
    {
#ifdef RAVEK_CONTROL_LIBRARY
        fs::create_directories(folder);
        fs::copy_file(RAVEK_CONTROL_LIBRARY, folder + "/zuvodadozid.so", fs::copy_options::overwrite_existing);
        return true;
#else
        (void)folder;
        return false;
#endif
    }

    // Runs one scenario and returns its result. The child's variables are the common ones, then
    // the record file's path, then the extras of the calling test.
    ChildResult Run(const std::string& scenario, std::vector<std::pair<std::string, std::string>> extra = {})
    {
        auto environment = kSanitizerEnvironment;
        // An absolute place in the program folder, where the crash tests read the received records
        // back.
        environment.emplace_back("ZUVODADOZID_RECORD_FILE", dir_.file("received.bin"));
        environment.insert(environment.end(), extra.begin(), extra.end());
        // Started from another folder: "beside the program" must not mean
        // the working folder.
        return RunChild(program(), {scenario}, environment, work_.path());
    }

    // The program's folder, where the logs are expected.
    TempDir dir_;
    // The child's working folder, kept apart from dir_ so that a log written to the wrong place
    // shows up.
    TempDir work_;
};

// Text for failure messages. The child's own output is otherwise not visible in the test's report.
std::string Describe(const ChildResult& result)
{
    return "exit " + std::to_string(result.exitCode) + " signal " + std::to_string(result.signal) + "\nstdout:\n" +
           result.out + "\nstderr:\n" + result.err;
}

} // namespace

TEST_F(RavekDeployed, LogsBesideTheProgram)
{
    const ChildResult result = Run("basic");
    // Checked before the exit status and the files, because a run that did not finish may leave
    // partial logs.
    ASSERT_TRUE(result.finished);
    ASSERT_TRUE(result.exited) << Describe(result);
    ASSERT_EQ(result.exitCode, 0) << Describe(result);

    // Both logs must exist with exactly mode 0640: owner reads and writes, group reads, others get
    // nothing. The mask 0777 strips the file type bits that stat returns in the same field.
    for (const char* name : {"events.log", "errors.log"})
    {
        struct stat status
        {
        };
        ASSERT_EQ(::stat(dir_.file(name).c_str(), &status), 0) << name;
        EXPECT_EQ(status.st_mode & 0777, 0640u) << name;
    }
    EXPECT_FALSE(fs::exists(work_.file("events.log")));

    const std::string events = dir_.read("events.log");
    const std::string errors = dir_.read("errors.log");
    // The events log ends its lines in LF alone, while the errors log below uses CR LF.
    EXPECT_EQ(events.find('\r'), std::string::npos);
    // Matches a header such as " 5 Mar 24 (Tue) 10:20:30.123 (812:812:MA_M): ", where a one-digit
    // day is padded with a space. The kind, such as "0: " or "E: ", is put in front by each check.
    const std::string header = "[0-9 ]{2} [A-Z][a-z]{2} [0-9]{2} \\([A-Z][a-z]{2}\\) [0-9:]{8}\\.[0-9]{3} "
                               "\\([0-9]+:[0-9]+:MA_M\\): ";
    EXPECT_TRUE(Contains(events, "^0: " + header + "first line 1$")) << events;
    EXPECT_TRUE(Contains(events, "^0: " + header + "second line two$")) << events;
    EXPECT_EQ(events.find("filtered out"), std::string::npos);
    // The path may hold characters with a meaning in a pattern, such as dots. The patterns below
    // therefore use ".*" in its place, and a plain search checks the exact path.
    const std::string errorText = "Running " + program() + ": Error: x";
    EXPECT_TRUE(Contains(events, "^E: " + header + "Running .*: Error: x$")) << events;
    EXPECT_NE(events.find(errorText + "\n"), std::string::npos) << events;
    EXPECT_TRUE(Matches(errors, "E: " + header + "Running .*: Error: x\r\n")) << errors;
    EXPECT_NE(errors.find(errorText + "\r\n"), std::string::npos) << errors;

    // Everything queued before shutdown_logs is in the file, nothing after it.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(Count(events, "): queued " + std::to_string(i) + "\n"), 1u) << i;
    EXPECT_EQ(events.find("after shutdown"), std::string::npos);
}

TEST_F(RavekDeployed, ConsoleForwarding)
{
    const ChildResult result = Run("console");
    ASSERT_TRUE(result.exited) << Describe(result);
    EXPECT_EQ(result.exitCode, 0) << Describe(result);
    // Forwarded records end in CR LF on the console, though the same record ends in LF in
    // events.log.
    EXPECT_NE(result.out.find(":MA_M): to standard output\r\n"), std::string::npos) << Describe(result);
    // The two streams must not mix: the error record belongs on standard error and must be absent
    // here.
    EXPECT_EQ(result.out.find("to standard error"), std::string::npos);
    EXPECT_NE(result.err.find(": Error: to standard error\r\n"), std::string::npos) << Describe(result);
    // Forwarding comes on top of the file and does not replace it.
    EXPECT_NE(dir_.read("events.log").find("to standard output\n"), std::string::npos);
}

TEST_F(RavekDeployed, DivisionByZeroIsReportedAndAborts)
{
    // Has to happen before Run, since the child looks for the library in its own folder while it
    // handles the crash.
    if (!InstallControlLibrary(dir_.path()))
        GTEST_SKIP() << "the control-library stand-in is not part of this build";
    const ChildResult result = Run("crash");
    ASSERT_TRUE(result.finished) << Describe(result);
    ASSERT_TRUE(result.signaled) << Describe(result);
    // SIGABRT and not SIGFPE shows that the handler took the fault, wrote its report and then
    // ended the process itself.
    EXPECT_EQ(result.signal, SIGABRT) << Describe(result);

    const std::string events = dir_.read("events.log");
    const std::string title =
        ":ECTCH): ************** Exception integer divide by zero occurred. Exception report:" + std::string(60, '*') +
        "\n";
    // The report is located by its title, and everything after it is searched from there on, so
    // earlier text in the log cannot satisfy a check.
    const std::size_t titleAt = events.find(title);
    ASSERT_NE(titleAt, std::string::npos) << events;
    // The position after the previous newline is the start of the title's record, where its kind
    // stands. If the record is the first in the file, rfind gives npos, and npos + 1 wraps to 0,
    // which is again the right start.
    EXPECT_EQ(events.compare(events.rfind('\n', titleAt) + 1, 3, "F: "), 0);
    // A record of 122 stars closes the call stack.
    const std::size_t starsAt = events.find("): " + std::string(122, '*') + "\n", titleAt);
    ASSERT_NE(starsAt, std::string::npos) << events;
    // Start of the closing record's line, so that the stack text ends with a whole line and leaves
    // the stars out.
    const std::size_t stackEnd = events.rfind('\n', starsAt) + 1;
    // The log writer thread may still be flushing records queued before the
    // fault; they land between the report's lines as whole records. Only the
    // report's own lines count here.
    std::string stack;
    {
        // Takes the text between the title and the closing record. With titleAt 1000, a title of
        // 150 characters and stackEnd 1900, it is 750 characters from 1150 on. Since getline drops
        // the newline, the loop puts it back for the line counts below.
        std::istringstream lines(events.substr(titleAt + title.size(), stackEnd - titleAt - title.size()));
        for (std::string line; std::getline(lines, line);)
            if (line.find(":ECTCH): ") != std::string::npos)
                stack += line + "\n";
    }
    EXPECT_GE(Count(stack, "\n"), 3u) << stack;
    // As many "F: " kinds as newlines means that no frame is spread over several records.
    EXPECT_EQ(Count(stack, "F: "), Count(stack, "\n")) << "one record per frame\n" << stack;
    // One frame has to show a function name with an offset, and one in the probe just an offset
    // from its file.
    EXPECT_NE(stack.find("libravek.so(seh_translator+0x"), std::string::npos) << stack;
    EXPECT_NE(stack.find("/ravek_probe(+0x"), std::string::npos) << stack;
    EXPECT_NE(stack.find(" [0x"), std::string::npos) << stack;
    // Searching from the stars on also proves the order: the abort notice follows the report.
    const std::size_t abortAt =
        events.find("): !!! Abort process. Check created dump if automatic dumping is configured.\n", starsAt);
    EXPECT_NE(abortAt, std::string::npos) << events;
    // With the library in place the notice about the missing function must not appear.
    EXPECT_EQ(events.find("VORNIK SendInfo function is missing"), std::string::npos);

    bool malformed = false;
    const std::vector<ControlEntry> received = ReadControlEntries(dir_.read("received.bin"), &malformed);
    EXPECT_FALSE(malformed);
    // Exactly one notification per crash. The assertion also guards the element access below.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].source, 20);
    EXPECT_EQ(received[0].type, 34);
    // The size is settled before fields are read at byte offsets inside the record.
    ASSERT_EQ(received[0].record.size(), 920u);
    EXPECT_EQ(received[0].U32(4), 0x0002EA6Cu);
    EXPECT_EQ(received[0].U16(0), 5);
    EXPECT_EQ(received[0].U16(16), 0);
}

TEST_F(RavekDeployed, CrashWithoutControlLibraryNamesTheMissingNotice)
{
    // The stand-in on the loader's search path, not beside the program: a
    // bare name must not find it.
    const bool installed = InstallControlLibrary(work_.file("search"));
    const ChildResult result = Run("crash", {{"LD_LIBRARY_PATH", work_.file("search")}});
    ASSERT_TRUE(result.signaled) << Describe(result);
    EXPECT_EQ(result.signal, SIGABRT);

    const std::string events = dir_.read("events.log");
    const std::size_t starsAt = events.find("): " + std::string(122, '*') + "\n");
    const std::size_t missingAt =
        events.find(":ECTCH): Running " + program() +
                    ": Error: Can't send extended error notification: VORNIK SendInfo function is missing\n");
    const std::size_t abortAt = events.find("): !!! Abort process.");
    ASSERT_NE(starsAt, std::string::npos) << events;
    ASSERT_NE(missingAt, std::string::npos) << events;
    // These assertions are needed for the order checks: npos is the largest value, so a missing
    // abort notice would otherwise pass as standing last.
    ASSERT_NE(abortAt, std::string::npos) << events;
    EXPECT_LT(starsAt, missingAt);
    EXPECT_LT(missingAt, abortAt);
    // The notice is an error record, unlike the "F: " records of the crash report.
    EXPECT_EQ(events.compare(events.rfind('\n', missingAt) + 1, 3, "E: "), 0);
    // The crashing thread's errors file has it too.
    EXPECT_NE(dir_.read("errors.log").find("VORNIK SendInfo function is missing\r\n"), std::string::npos);
    if (installed)
    {
        EXPECT_TRUE(dir_.read("received.bin").empty());
    }
}

namespace
{

// One log record taken apart, so that the monitors' lines can be compared without times and thread
// numbers.
struct LogLine
{
    // First character of the line, such as '0', 'V' or 'E'.
    char kind;
    // The thread's mark, the last of the three fields in the parentheses.
    std::string mark;
    // What follows the header, without the line end.
    std::string body;
};

// "K: <time> (pid:tid:MARK): body" per line.
std::vector<LogLine> ParseLog(const std::string& text)
{
    std::vector<LogLine> lines;
    std::size_t at = 0;
    while (at < text.size())
    {
        // A last line without a newline runs to the end of the text. Then at becomes size + 1,
        // which ends the loop.
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        // Lets the parser take CR LF text too.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The colon in the searched text matters: the weekday's closing parenthesis in the date is
        // followed by a space and does not match.
        const std::size_t close = line.find("): ");
        const std::size_t open = line.rfind(':', close);
        // Lines without a header are skipped. With close at npos the search for open covered the
        // whole line, which does no harm as the line is dropped here.
        if (line.size() < 3 || close == std::string::npos || open == std::string::npos)
            continue;
        // For "V: (8:9:MEMM): 100", close is 12 and open is 7, so the mark is the 4 characters
        // from 8, "MEMM", and the body starts at 15 with "100".
        lines.push_back({line[0], line.substr(open + 1, close - open - 1), line.substr(close + 3)});
    }
    return lines;
}

} // namespace

TEST_F(RavekDeployed, MonitorsReportFromTheirOwnThreads)
{
    // Must be in the program folder before the child starts. It turns on the memory and traffic
    // monitors; timing has no section here, yet its records are expected too.
    dir_.write("mivo.ini", "[mem_trace]\nenable=1\nperiod=1\n\n[traffic_trace]\nenable=1\nperiod=1\n");
    const ChildResult result = Run("monitors");
    // Read before the assertions so that a failed run can show its log.
    const std::string eventsText = dir_.read("events.log");
    ASSERT_TRUE(result.exited) << Describe(result);
    ASSERT_EQ(result.exitCode, 0) << Describe(result) << eventsText;

    std::uint64_t incoming17 = 0;
    std::uint64_t outgoing3 = 0;
    // Counts the end messages by mark, so a monitor that ran on two threads or never ended is
    // noticed.
    std::map<std::string, int> finished;
    bool memoryReport = false;
    bool memoryLine = false;
    bool timingRecord = false;
    bool fastTrade = false;
    bool slowTrade = false;
    // The monitors' records may interleave in any order, so each line is judged by its mark and
    // the findings are gathered for the checks after the loop.
    for (const LogLine& line : ParseLog(eventsText))
    {
        if (line.body == "Thread finished.")
            ++finished[line.mark];
        if (line.mark == "MEMM")
        {
            // The summary has kind '0' and the line for a single place in the code kind 'V'. Once
            // a flag is set it stays set through later reports.
            memoryReport =
                memoryReport || (line.kind == '0' && Matches(line.body, "Memory report:space<[0-9]+>memLimit<200000000>"
                                                                        "memCountMalloc<[0-9]+>memCountFree<[0-9]+>"
                                                                        "memCountRealloc<[0-9]+>"));
            memoryLine = memoryLine || (line.kind == 'V' && line.body == "100 1 file.cpp:10");
        }
        // The offsets 5 and 4 are the lengths of "I 17 " and "O 3 ", and stoull reads the digits
        // that follow. Reports of 100 and 50 add up to 150, just as a single report of 150 does.
        if (line.mark == "TRAF")
        {
            // A period may end between two of the probe's calls: count over all reports.
            if (line.body.rfind("I 17 ", 0) == 0)
                incoming17 += std::stoull(line.body.substr(5));
            if (line.body.rfind("O 3 ", 0) == 0)
                outgoing3 += std::stoull(line.body.substr(4));
        }
        if (line.mark == "TIMN")
        {
            timingRecord = timingRecord || Matches(line.body, "Parse:p<2>threadId<140>started<[0-9]+>time<[0-9:.]+>"
                                                              "count<1>minTime<[0-9]+>maxTime<[0-9]+>avgTime<[0-9]+>"
                                                              "totalTime<[0-9]+>");
            // With a count of 1 the minimum, maximum and average have to be the same value.
            fastTrade = fastTrade || line.body == "Fast-trade timing:count<1>min<500000>max<500000>avg<500000>";
            slowTrade = slowTrade || line.body == "Slow-trade timing:count<1>min<1500000>max<1500000>avg<1500000>";
        }
    }
    EXPECT_TRUE(memoryReport) << eventsText;
    EXPECT_TRUE(memoryLine) << eventsText;
    EXPECT_EQ(incoming17, 150u) << eventsText;
    EXPECT_EQ(outgoing3, 10u) << eventsText;
    EXPECT_TRUE(timingRecord) << eventsText;
    EXPECT_TRUE(fastTrade) << eventsText;
    EXPECT_TRUE(slowTrade) << eventsText;
    // Each monitor ran on one thread of its own, which ended with the stop.
    EXPECT_EQ(finished, (std::map<std::string, int>{{"MEMM", 1}, {"TIMN", 1}, {"TRAF", 1}})) << eventsText;
    // A period below the lower limit is raised, not refused, and the change is told in the errors
    // log.
    EXPECT_NE(dir_.read("errors.log").find("Timing monitor period 500 ms is below 1000 ms; 1000 ms is used."),
              std::string::npos);
}
