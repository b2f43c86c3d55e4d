// Composing log records: kinds, header, filtering, marks, banners, the
// 2000-byte cap, and which sinks each family's records reach.

#include "LogFamilies.h"
#include "LogRecord.h"
#include "MsgDiag.h"
#include "TestSupport.h"

#include <ravek/events.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <pthread.h>
#include <regex.h>
#include <string>
#include <thread>
#include <unistd.h>

#include "kerbo/FileSystem.h"

#include <boost/filesystem.hpp>

using namespace ravek_test;
using ravek::LogFamily;

namespace
{

std::string Record()
{
    return std::string(getabuf(), ravek::RecordLength());
}

std::string Pid()
{
    return std::to_string(::getpid());
}

std::string Tid()
{
    return std::to_string(static_cast<unsigned long>(::pthread_self()));
}

class RavekLog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::setlocale(LC_ALL, "C");
        ResetLogState();
    }
    void TearDown() override { ResetLogState(); }
};

} // namespace

TEST_F(RavekLog, KindBytePerLevel)
{
    DebugLevelScope level(250);
    const struct
    {
        int level;
        unsigned char kind;
    } cases[] = {{0, '0'}, {10, ':'}, {25, 'I'}, {50, 'b'}, {100, 148}, {250, '*'}, {-5, '0'}};
    for (const auto& c : cases)
    {
        devent(c.level, "x");
        const std::string record = Record();
        ASSERT_GE(record.size(), 3u);
        EXPECT_EQ(static_cast<unsigned char>(record[0]), c.kind) << "level " << c.level;
        EXPECT_EQ(record.substr(1, 2), ": ") << "level " << c.level;
    }
    const struct
    {
        void (*write)(const char*, ...);
        char kind;
    } fixed[] = {{&event, 'V'}, {&error, 'E'}, {&warning, 'W'}, {&exc_h_print, 'F'}};
    for (const auto& f : fixed)
    {
        f.write("x");
        EXPECT_EQ(Record().substr(0, 3), std::string(1, f.kind) + ": ");
    }
}

TEST_F(RavekLog, DebugLevelFiltersBeforeAnything)
{
    WriterScope writer;
    DefaultSinkScope console(LogFamily::Events);
    const struct
    {
        int debugLevel;
        int level;
        bool written;
    } cases[] = {{0, 1, false},   {0, 0, true},     {0, -5, true},     {10, 10, true},
                 {10, 11, false}, {250, 250, true}, {249, 250, false}, {0, 100, false}};
    std::size_t expectedPosts = 0;
    for (const auto& c : cases)
    {
        SetDebugLevel(c.debugLevel);
        event("before");
        ++expectedPosts;
        const std::string before = Record();
        devent(c.level, "probe %d", c.level);
        if (c.written)
        {
            ++expectedPosts;
            EXPECT_NE(Record().find("probe"), std::string::npos) << c.debugLevel << "/" << c.level;
        }
        else
        {
            // Not even the thread's buffer is touched.
            EXPECT_EQ(Record(), before) << c.debugLevel << "/" << c.level;
        }
        EXPECT_EQ(writer.writer().messages().size(), expectedPosts) << c.debugLevel << "/" << c.level;
    }
    const std::string console_text = console.text();
    EXPECT_EQ(console_text.find("probe 1\r\n"), std::string::npos);
    EXPECT_NE(console_text.find("probe 0\r\n"), std::string::npos);
}

TEST_F(RavekLog, SetDebugLevelIgnoresNegativeAndReturnsPrevious)
{
    EXPECT_EQ(SetDebugLevel(25), 0);
    EXPECT_EQ(SetDebugLevel(-1), 25);
    EXPECT_EQ(GetDebugLevel(), 25);
    EXPECT_EQ(SetDebugLevel(100), 25);
    EXPECT_EQ(GetDebugLevel(), 100);
}

TEST_F(RavekLog, HeaderFormatUnderCLocale)
{
    util_set_mark("MA_M");
    devent(0, "x");
    const std::string record = Record();
    // ^0: [ 0-9]\d [A-Z][a-z]{2} \d\d \(\w{3}\) \d\d:\d\d:\d\d\.\d{3} \(\d+:\d+:MA_M\): x
    // in POSIX extended notation.
    regex_t header;
    ASSERT_EQ(::regcomp(&header,
                        "^0: [ 0-9][0-9] [A-Z][a-z]{2} [0-9]{2} \\([A-Za-z0-9_]{3}\\) "
                        "[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3} \\([0-9]+:[0-9]+:MA_M\\): x\n$",
                        REG_EXTENDED | REG_NOSUB),
              0);
    EXPECT_EQ(::regexec(&header, record.c_str(), 0, nullptr, 0), 0) << record;
    ::regfree(&header);
    EXPECT_NE(record.find(" (" + Pid() + ":" + Tid() + ":MA_M): x\n"), std::string::npos) << record;
}

TEST_F(RavekLog, HeaderWithoutMarkHasOneColon)
{
    event("x");
    EXPECT_NE(Record().find(" (" + Pid() + ":" + Tid() + "): x\n"), std::string::npos) << Record();
}

TEST_F(RavekLog, MarkIsCutToSevenCharacters)
{
    const struct
    {
        const char* given;
        const char* stored;
    } cases[] = {{"ABCDEFGHIJ", "ABCDEFG"}, {"ABCDEFG", "ABCDEFG"}, {"MA_TCP", "MA_TCP"}, {"", ""}};
    for (const auto& c : cases)
    {
        util_set_mark(c.given);
        EXPECT_STREQ(getsmark(), c.stored);
    }
    util_set_mark("ABCDEFGHIJ");
    event("x");
    EXPECT_NE(Record().find(":ABCDEFG): x\n"), std::string::npos) << Record();
}

TEST_F(RavekLog, UtilInitSetsMarkOnlyWhenGiven)
{
    EXPECT_EQ(util_init(nullptr, nullptr, "MA_S", nullptr), 0);
    EXPECT_STREQ(getsmark(), "MA_S");
    EXPECT_EQ(util_init(nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_STREQ(getsmark(), "MA_S");
}

TEST_F(RavekLog, RecordIsCappedAt2000BytesEndingInLineFeed)
{
    util_set_mark("MA_M");
    devent(0, "%s", "");
    const std::size_t header = Record().size() - 1; // header alone and its LF
    ASSERT_LT(header, 200u);

    const std::size_t lengths[] = {3000, 1999 - header, 1998 - header, 2000 - header, 2001 - header};
    for (std::size_t length : lengths)
    {
        const std::string text(length, 'x');
        devent(0, "%s", text.c_str());
        const std::string record = Record();
        const std::size_t kept = std::min(header + length, std::size_t{1999});
        EXPECT_EQ(record.size(), kept + 1) << length;
        EXPECT_EQ(record.back(), '\n') << length;
        EXPECT_EQ(record.find('\0'), std::string::npos) << length;
        EXPECT_EQ(record.substr(header, kept - header), text.substr(0, kept - header)) << length;
        EXPECT_EQ(getabuf()[record.size()], '\0') << "a zero byte follows the record";
        EXPECT_LE(ravek::getaptr() - getabuf(), 2000);
    }
}

TEST_F(RavekLog, CallersBannerPastTheAreaIsCutAsTheRecord)
{
    // A caller-owned banner has no length limit of its own: the header takes
    // it up to the last byte of the area, the message finds no room, and the
    // line feed ends the record there.
    util_set_mark("MA_M");
    devent(0, "%s", "");
    const std::size_t header = Record().size() - 1;
    const std::size_t lengths[] = {5000, 2000 - header, 1999 - header, 1998 - header, 1997 - header};
    for (std::size_t length : lengths)
    {
        const std::string banner(length, 'b');
        setbanner_ptr(banner.c_str());
        devent(0, "%s", "msg");
        unsetbanner_ptr();
        const std::string record = Record();
        const std::size_t kept = std::min(header + length, std::size_t{1999});
        const std::string message = std::string("msg").substr(0, std::min<std::size_t>(3, 1999 - kept));
        EXPECT_EQ(record.substr(0, 3), "0: ") << length;
        EXPECT_EQ(record.substr(header, kept - header), banner.substr(0, kept - header)) << length;
        EXPECT_EQ(record.substr(kept), message + "\n") << length;
        EXPECT_EQ(getabuf()[record.size()], '\0') << length;
    }
}

TEST_F(RavekLog, FormattingFailureEndsInEllipsis)
{
    // A wide character the C locale cannot convert makes vsnprintf fail.
    devent(0, "%ls", L"\u00e9");
    const std::string record = Record();
    ASSERT_EQ(record.size(), 2000u);
    EXPECT_EQ(record.substr(1996), "...\n");
    EXPECT_EQ(record.substr(0, 3), "0: ");
    EXPECT_EQ(record.find('\0'), std::string::npos);
}

TEST_F(RavekLog, BannerFollowsHeader)
{
    setbanner("B: ");
    event("x");
    EXPECT_NE(Record().find("): B: x\n"), std::string::npos) << Record();

    static const char kPointer[] = "P> ";
    setbanner_ptr(kPointer);
    event("y");
    EXPECT_NE(Record().find("): P> y\n"), std::string::npos) << Record();

    unsetbanner_ptr();
    event("z");
    EXPECT_NE(Record().find("): B: z\n"), std::string::npos) << Record();

    const std::string longBanner(300, 'b');
    setbanner(longBanner.c_str());
    event("w");
    EXPECT_NE(Record().find("): " + std::string(256, 'b') + "w\n"), std::string::npos);
}

TEST_F(RavekLog, ErrorAndWarningNameTheProgram)
{
    util_set_mark("MA_M");
    const std::string program = kerbo::GetProgramPath();
    ASSERT_FALSE(program.empty());
    error("x");
    std::string record = Record();
    EXPECT_EQ(record.substr(0, 3), "E: ");
    EXPECT_NE(record.find(":MA_M): Running " + program + ": Error: x\n"), std::string::npos) << record;
    warning("y %d", 5);
    record = Record();
    EXPECT_EQ(record.substr(0, 3), "W: ");
    EXPECT_NE(record.find(":MA_M): Running " + program + ": Warning: y 5\n"), std::string::npos) << record;
}

TEST_F(RavekLog, EachFamilyReachesItsSinks)
{
    WriterScope writer;
    ThreadLogScope errorsLog(LogFamily::Errors);
    ThreadLogScope eventsLog(LogFamily::Events);
    ThreadLogScope netLog(LogFamily::NetEvents);
    DefaultSinkScope eventsConsole(LogFamily::Events);
    DefaultSinkScope errorsConsole(LogFamily::Errors);
    DefaultSinkScope netConsole(LogFamily::NetEvents);

    event("one\ntwo");
    const std::string eventRecord = Record();
    error("three\nfour");
    const std::string errorRecord = Record();
    netevent("x");
    exc_h_print("five");
    const std::string excRecord = Record();

    // The writer gets events and errors records unchanged, LF-terminated.
    const std::vector<std::string> lines = writer.writer().lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], eventRecord);
    EXPECT_NE(lines[0].find("one\ntwo\n"), std::string::npos);
    EXPECT_EQ(lines[1], errorRecord);
    EXPECT_EQ(lines[2], excRecord);
    EXPECT_EQ(lines[2].substr(0, 3), "F: ");
    for (const CMsgDiagRecord& message : writer.writer().messages())
    {
        EXPECT_EQ(message.GetKind(), mdkInfo);
        EXPECT_EQ(message.GetNumber(), 1u);
        EXPECT_EQ(message.GetParamCount(), 1u);
        EXPECT_EQ(message.GetParamType(0), mptText);
    }

    // Synchronous sinks get CR LF at every line feed.
    auto crlf = [](std::string text)
    {
        std::string out;
        for (char c : text)
        {
            if (c == '\n')
                out += '\r';
            out += c;
        }
        return out;
    };
    EXPECT_EQ(eventsConsole.text(), crlf(eventRecord));
    EXPECT_EQ(errorsLog.text(), crlf(errorRecord));
    EXPECT_NE(errorsLog.text().find("three\r\nfour\r\n"), std::string::npos);
    EXPECT_EQ(errorsConsole.text(), crlf(errorRecord));
    // The thread's events binding is never written directly.
    EXPECT_EQ(eventsLog.text(), "");
    // A net event is its text alone.
    EXPECT_EQ(netLog.text(), "x");
    EXPECT_EQ(netConsole.text(), "x");
}

TEST_F(RavekLog, LogWithoutOpenProviderIsSkipped)
{
    auto closed = std::make_shared<ravek::EVENTS>();
    ravek::SetThreadLog(LogFamily::Errors, closed);
    DefaultSinkScope errorsConsole(LogFamily::Errors);
    error("still reaches the others");
    EXPECT_NE(errorsConsole.text().find("still reaches the others\r\n"), std::string::npos);
}

TEST_F(RavekLog, CrLfConversionKeepsLineEndWhenCut)
{
    ThreadLogScope errorsLog(LogFamily::Errors);
    const std::string text(1800, '\n');
    error("%s", text.c_str());
    const std::string written = errorsLog.text();
    EXPECT_LE(written.size(), 2001u);
    EXPECT_GE(written.size(), 2000u);
    EXPECT_EQ(written.substr(written.size() - 2), "\r\n");
}

TEST_F(RavekLog, NetEventCutHoldsNoZeroByte)
{
    ThreadLogScope netLog(LogFamily::NetEvents);
    const std::string text(3000, 'n');
    netevent("%s", text.c_str());
    EXPECT_EQ(netLog.text(), std::string(1999, 'n'));
}

TEST_F(RavekLog, WithoutWriterNothingIsPosted)
{
    event("nobody listens");
    aflushSysLog();
    WriterScope writer;
    aflushSysLog();
    ASSERT_EQ(writer.writer().lines().size(), 1u);
    EXPECT_EQ(writer.writer().lines()[0], Record());
}

TEST_F(RavekLog, FailedPostIsReportedAndRecordKept)
{
    NoBreakScope noBreak;
    WriterScope writer;
    writer.writer().throwOnPost = true;
    ThreadLogScope errorsLog(LogFamily::Errors);
    ::testing::internal::CaptureStderr();
    error("original");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("aflushSysLog:: caught St13runtime_error(boom)\n"), std::string::npos) << err;
    EXPECT_NE(err.find("Unhandled STANDART exception caught in function aflushSysLog,"), std::string::npos) << err;
    EXPECT_NE(err.find(": \"boom\"."), std::string::npos) << err;

    // The report went to the errors log, and the record that failed to post
    // still reached it afterwards.
    const std::string written = errorsLog.text();
    EXPECT_NE(written.find("Unhandled STANDART exception caught in function aflushSysLog"), std::string::npos);
    EXPECT_EQ(written.substr(written.size() - 17), "Error: original\r\n") << written;
    EXPECT_TRUE(writer.writer().messages().empty());
}

TEST_F(RavekLog, ShutdownDropsTheWriter)
{
    auto writer = std::make_shared<CaptureWriter>();
    ravek::SetRecordWriter(writer);
    event("first");
    shutdown_logs();
    event("second");
    ASSERT_EQ(writer->lines().size(), 1u);
    EXPECT_NE(writer->lines()[0].find("first"), std::string::npos);
    EXPECT_EQ(ravek::GetRecordWriter(), nullptr);
}

TEST_F(RavekLog, AppInfoAppendsLines)
{
    appendappinfo("first");
    appendappinfo("second");
    const std::string info = getappinfo();
    ASSERT_GE(info.size(), 13u);
    EXPECT_EQ(info.substr(info.size() - 13), "first\nsecond\n");
}

TEST_F(RavekLog, ThreadsComposeInTheirOwnBuffers)
{
    util_set_mark("MAIN");
    event("main record");
    const char* mainBuffer = getabuf();
    std::string otherRecord;
    const char* otherBuffer = nullptr;
    std::string otherMark;
    std::thread other(
        [&]
        {
            otherMark = getsmark();
            util_set_mark("OTHER");
            event("other record");
            otherBuffer = getabuf();
            otherRecord = Record();
        });
    other.join();
    EXPECT_NE(otherBuffer, mainBuffer);
    EXPECT_EQ(otherMark, "");
    EXPECT_NE(otherRecord.find(":OTHER): other record\n"), std::string::npos);
    EXPECT_STREQ(getsmark(), "MAIN");
    EXPECT_NE(Record().find(":MAIN): main record\n"), std::string::npos);
}

TEST_F(RavekLog, LogFileNamesFromSettings)
{
    TempDir dir;
    dir.write("plain.ini", "[Files]\nEventsLogFileName=ev.log\nErrorsLogFileName = er.log\nLogFilesFolderName=logs\n");
    dir.write("slash.ini", "[files]\neventslogfilename=ev.log\nlogfilesfoldername=logs/\nMyKey=k.log\n");
    dir.write("full.ini", "[Files]\nEventsLogFileName=/var/x/ev.log\nErrorsLogFileName=sub/er.log\n"
                          "LogFilesFolderName=logs\n");
    const struct
    {
        const char* settings;
        const char* key;
        bool events;
        const char* expected;
    } cases[] = {
        {"missing.ini", nullptr, true, "./events.log"},   {"missing.ini", "", false, "./errors.log"},
        {"plain.ini", nullptr, true, "logs/ev.log"},      {"plain.ini", nullptr, false, "logs/er.log"},
        {"slash.ini", nullptr, true, "logs/ev.log"},      {"slash.ini", "MyKey", true, "logs/k.log"},
        {"slash.ini", nullptr, false, "logs/errors.log"}, {"full.ini", nullptr, true, "/var/x/ev.log"},
        {"full.ini", nullptr, false, "sub/er.log"},
    };
    for (const auto& c : cases)
    {
        const std::string settings = dir.file(c.settings);
        EXPECT_EQ(ravek::LogFileNameFromSettings(c.key, settings.c_str(), c.events), c.expected)
            << c.settings << " " << (c.key ? c.key : "(null)");
    }
}

TEST_F(RavekLog, EventLogSetUpMovesToProgramFolder)
{
    TempDir dir;
    WorkingDirScope cwd(dir.path());
    dir.write("mivo.ini", "[Files]\nEventsLogFileName=ev.log\n");
    const std::string settings = dir.file("mivo.ini");
    init_errorlog(nullptr, "MA_E", settings.c_str());
    EXPECT_EQ(boost::filesystem::current_path().string(), dir.path()) << "the errors set-up stays put";
    EXPECT_STREQ(getsmark(), "MA_E");
    init_eventlog(nullptr, "MA_R", settings.c_str());
    EXPECT_EQ(boost::filesystem::current_path().string(), kerbo::GetProgramFolder());
    EXPECT_STREQ(getsmark(), "MA_R");
}
