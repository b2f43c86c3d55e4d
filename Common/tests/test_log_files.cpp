// Named logs and their files: binding, sharing, creation, the limit of a
// family, retries after a failed creation, rotation and console sinks.

#include "ChildProcess.h"
#include "LogFamilies.h"
#include "LogFiles.h"
#include "Syslog.h"
#include "TestSupport.h"

#include "kerbo/FileSystem.h"

#include <ravek/events.h>

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace ravek_test;
using ravek::LogFamily;
namespace fs = boost::filesystem;

namespace
{

// These tests share process-wide state: the families of named logs, the record writer, the default
// sinks and the rotation calendar, besides the logs bound to each thread. A test binds a name,
// writes records, and then looks at the files, at the records a capturing writer received, or at
// both. The base class clears the logs; the calendar is emptied here, or the fixed dates of a
// rotation test would reach later ones.
class RavekLogFiles : public FreshLogsTest
{
protected:
    void TearDown() override
    {
        FreshLogsTest::TearDown();
        ravek::SetRotationCalendar({});
    }
};

// The texts after "Error: " of the error records the writer received.
std::vector<std::string> ErrorTexts(CaptureWriter& writer)
{
    std::vector<std::string> texts;
    for (const std::string& line : writer.lines())
    {
        const std::size_t at = line.find(": Error: ");
        // The marker ": Error: " is 9 characters long, and one more is taken off for the closing
        // line feed. In "E: p: Error: x\n" the marker is at 4 and the size is 15, so 15 - 4 - 10 =
        // 1 character, "x", is kept.
        if (line.compare(0, 3, "E: ") == 0 && at != std::string::npos)
            texts.push_back(line.substr(at + 9, line.size() - at - 10));
    }
    return texts;
}

std::size_t CountOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    // The search moves on by one character, so overlapping matches count: "aa" occurs twice in
    // "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Replaces both dates rotation compares, today's and the file's creation day, with fixed numbers
// written as year, month, day. Both are captured by value because the calendar keeps the functions
// after this call has returned.
void FixCalendar(std::int32_t today, std::int32_t createdOn)
{
    ravek::SetRotationCalendar({[today] { return today; },
                                [createdOn](const std::string&, std::int32_t& date)
                                {
                                    date = createdOn;
                                    return true;
                                }});
}

// Binds the calling thread only; another thread has to bind for itself. The default empty settings
// path names no log for rotation.
void BindErrors(const std::string& name, const std::string& settings = {})
{
    ravek::BindThreadLog(LogFamily::Errors, name.c_str(), settings.c_str());
}

} // namespace

TEST_F(RavekLogFiles, UtilInitCreatesBothFilesAndRecordsReachThem)
{
    TempDir dir;
    // Pinned so that the modes checked below do not depend on the environment. Both files are
    // created inside util_init, so the old mask can return right after it.
    const mode_t previousMask = ::umask(022);
    const std::string events = dir.file("events.log");
    const std::string errors = dir.file("errors.log");
    ASSERT_EQ(util_init(events.c_str(), errors.c_str(), "MA_M", nullptr), 0);
    ::umask(previousMask);

    for (const std::string& path : {events, errors})
    {
        struct stat status
        {
        };
        ASSERT_EQ(::stat(path.c_str(), &status), 0) << path;
        EXPECT_EQ(status.st_mode & 0777, 0640u) << path;
    }
    devent(0, "first %d", 1);
    error("x");
    event("after the error");
    // The logs are shut down before the files are read, so the comparison is made on finished
    // files.
    shutdown_logs();

    const std::string pid = std::to_string(::getpid());
    const std::string eventsText = dir.read("events.log");
    const std::string errorsText = dir.read("errors.log");
    // The events file ends its lines with a bare line feed, while the errors file uses CR LF.
    EXPECT_EQ(eventsText.find('\r'), std::string::npos) << eventsText;
    EXPECT_NE(eventsText.find(":MA_M): first 1\n"), std::string::npos) << eventsText;
    // An error goes to both files, and the events file keeps it in call order between the two
    // events.
    EXPECT_NE(eventsText.find(":MA_M): Running " + kerbo::GetProgramPath() + ": Error: x\n"), std::string::npos)
        << eventsText;
    EXPECT_LT(eventsText.find("first 1"), eventsText.find("Error: x"));
    EXPECT_LT(eventsText.find("Error: x"), eventsText.find("after the error"));
    ASSERT_EQ(errorsText.compare(0, 3, "E: "), 0) << errorsText;
    EXPECT_NE(errorsText.find(" (" + pid + ":"), std::string::npos) << errorsText;
    // Compares everything from the marker to the end of the file, so it also proves that no second
    // record follows. Without the marker, substr would throw and the test would fail.
    EXPECT_EQ(errorsText.substr(errorsText.find(":MA_M): ")),
              ":MA_M): Running " + kerbo::GetProgramPath() + ": Error: x\r\n");
}

TEST_F(RavekLogFiles, BindingAfterShutdownStartsANewWriter)
{
    TempDir dir;
    const std::string events = dir.file("events.log");
    util_init(events.c_str(), nullptr, nullptr, nullptr);
    event("one");
    shutdown_logs();
    EXPECT_EQ(ravek::GetRecordWriter(), nullptr);
    // No writer exists at this point. The record is dropped, not kept for the next writer, as the
    // last check shows.
    event("lost");
    util_init(events.c_str(), nullptr, nullptr, nullptr);
    ASSERT_NE(ravek::GetRecordWriter(), nullptr);
    event("two");
    shutdown_logs();
    const std::string text = dir.read("events.log");
    // Exactly one of each: the second writer appends to the file and neither empties it nor
    // repeats old records.
    EXPECT_EQ(CountOf(text, "): one\n"), 1u) << text;
    EXPECT_EQ(CountOf(text, "): two\n"), 1u) << text;
    EXPECT_EQ(text.find("lost"), std::string::npos) << text;
}

TEST_F(RavekLogFiles, NamesDifferingInCaseShareOneLog)
{
    WriterScope writer;
    TempDir dir;
    const std::string lower = dir.file("shared.log");
    // Only the last element differs in case. The file system would take these for two files, but
    // the table of logs treats them as one name.
    std::string upper = dir.path() + "/SHARED.LOG";
    std::thread first(
        [&]
        {
            BindErrors(lower);
            error("from the first");
        });
    // Joining before the second thread starts fixes the order: the lower-case name is bound first
    // and decides which file is created.
    first.join();
    std::thread second(
        [&]
        {
            BindErrors(upper);
            error("from the second");
        });
    second.join();
    EXPECT_FALSE(fs::exists(upper));
    const std::string text = dir.read("shared.log");
    EXPECT_NE(text.find("from the first\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("from the second\r\n"), std::string::npos) << text;
}

TEST_F(RavekLogFiles, FortyFirstNameIsReportedAndLeavesTheThreadUnbound)
{
    WriterScope writer;
    DefaultSinkScope console(LogFamily::Errors);
    TempDir dir;
    // Fills the family exactly to its limit of 40, each name creating its own log.
    for (int i = 0; i < 40; ++i)
    {
        BindErrors(dir.file("log" + std::to_string(i) + ".log"));
        ASSERT_NE(ravek::GetThreadLog(LogFamily::Errors), nullptr) << i;
    }
    BindErrors(dir.file("one-too-many.log"));
    // The thread was bound to log39 until now. A refused name does not leave it on its old log.
    EXPECT_EQ(ravek::GetThreadLog(LogFamily::Errors), nullptr);
    EXPECT_FALSE(fs::exists(dir.file("one-too-many.log")));
    const std::vector<std::string> reported = ErrorTexts(writer.writer());
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), "Failed to bind log file " + dir.file("one-too-many.log") +
                                   ": a process keeps at most 40 log files of one kind.");

    // Its records still reach the writer and the console sink.
    error("still written");
    // Losing the binding costs only the thread's own file; the writer and the default sink do not
    // depend on it.
    EXPECT_NE(writer.writer().lines().back().find("still written"), std::string::npos);
    EXPECT_NE(console.text().find("still written\r\n"), std::string::npos);

    // Names already open still bind.
    BindErrors(dir.file("log7.log"));
    EXPECT_NE(ravek::GetThreadLog(LogFamily::Errors), nullptr);
}

TEST_F(RavekLogFiles, FailedCreationIsReportedAndRetriedLater)
{
    WriterScope writer;
    TempDir dir;
    // A plain file stands where the path needs a folder, so making the folders fails first and
    // creating the file fails after it.
    dir.write("blocker", "a file where a folder should be");
    const std::string name = dir.file("blocker/sub/errors.log");
    BindErrors(name);
    EXPECT_EQ(ravek::GetThreadLog(LogFamily::Errors), nullptr);

    const std::vector<std::string> reported = ErrorTexts(writer.writer());
    // One failed binding leaves four records, since the failure is reported at each step on the
    // way out: the folders, the file with the system's reason, and two shorter messages.
    ASSERT_EQ(reported.size(), 4u);
    // rfind with position 0 tests for a prefix. The rest of the message is the system's own text
    // and is left open.
    EXPECT_EQ(reported[0].rfind("create_tree(" + name + ") failed. ", 0), 0u) << reported[0];
    EXPECT_EQ(reported[1].rfind("Failed to create file '" + name + "'. ", 0), 0u) << reported[1];
    EXPECT_EQ(reported[2], "Failed to create file '" + name + "'.");
    EXPECT_EQ(reported[3], "Failed to create file " + name + ".");

    // Once the obstacle is gone, the next binding of the name creates the
    // file and records reach it.
    fs::remove(dir.file("blocker"));
    BindErrors(name);
    // The failed attempt is not remembered against the name, so the same binding now succeeds and
    // makes the missing folders as well.
    ASSERT_NE(ravek::GetThreadLog(LogFamily::Errors), nullptr);
    error("after the retry");
    EXPECT_NE(ReadWholeFile(name).find("Error: after the retry\r\n"), std::string::npos);
}

TEST_F(RavekLogFiles, CreateTreeMakesMissingFoldersOnly)
{
    WriterScope writer;
    TempDir dir;
    // The relative paths below are resolved against the working directory, so this keeps them
    // inside the temporary folder.
    WorkingDirScope cwd(dir.path());
    create_tree(dir.file("a/b/c.log").c_str());
    EXPECT_TRUE(fs::is_directory(dir.file("a/b")));
    EXPECT_FALSE(fs::exists(dir.file("a/b/c.log")));
    create_tree(dir.file("a/b/c.log").c_str()); // existing folders are fine

    for (const char* relative : {"./c.log", "../c.log", "x/../c.log"})
    {
        EXPECT_NO_THROW(create_tree(relative)) << relative;
    }
    // "x/../c.log" passes through x only to leave it again, and x is not created on the way.
    EXPECT_FALSE(fs::exists(dir.file("x")));

    dir.write("file", "");
    // This failure is both recorded and thrown. The single record counted below also shows that
    // the earlier calls, with existing folders and relative paths, reported nothing.
    EXPECT_THROW(create_tree(dir.file("file/d/e.log").c_str()), fs::filesystem_error);
    const std::vector<std::string> reported = ErrorTexts(writer.writer());
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].rfind("create_tree(" + dir.file("file/d/e.log") + ") failed. ", 0), 0u);
}

TEST_F(RavekLogFiles, RotationAtFirstOpen)
{
    // One run of rotation: the settings value as "name,count", the day the file was created, and
    // the files expected afterwards. The files before are always errors.log, .1 and .2.
    struct Case
    {
        const char* rotate;
        std::int32_t createdOn;
        std::vector<std::pair<const char*, const char*>> expected; // file, content; null: absent
        bool infoRecord;
    };
    // Today is 17 June 2024; 17 May is the same day of another month.
    const Case cases[] = {
        {"errors.log,3",
         20240517,
         {{"errors.log", ""},
          {"errors.log.1", "current"},
          {"errors.log.2", "one"},
          {"errors.log.3", "two"},
          {"errors.log.4", nullptr}},
         false},
        {"errors.log,2",
         20240616,
         {{"errors.log", ""}, {"errors.log.1", "current"}, {"errors.log.2", "one"}, {"errors.log.3", nullptr}},
         false},
        {"errors.log,0", 20230101, {{"errors.log", ""}, {"errors.log.1", "one"}, {"errors.log.2", "two"}}, false},
        {"errors.log,3",
         20240617,
         {{"errors.log", "current"}, {"errors.log.1", "one"}, {"errors.log.2", "two"}, {"errors.log.3", nullptr}},
         true},
        {"other.log,3", 20240517, {{"errors.log", "current"}, {"errors.log.1", "one"}, {"errors.log.2", "two"}}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.rotate) + " created " + std::to_string(c.createdOn));
        // Rotation happens when a name is first opened, so the families are emptied to make each
        // case a first opening.
        ravek::ResetLogFamilies();
        WriterScope writer;
        TempDir dir;
        dir.write("mivo.ini", std::string("[logfile]\nrotate = ") + c.rotate + "\n");
        dir.write("errors.log", "current");
        dir.write("errors.log.1", "one");
        dir.write("errors.log.2", "two");
        const std::time_t longAgo = 1000000000;
        // An old stamp, far from the time of the run, makes it visible whether the opening touched
        // the file.
        fs::last_write_time(dir.file("errors.log"), longAgo);
        FixCalendar(20240617, c.createdOn);

        BindErrors(dir.file("errors.log"), dir.file("mivo.ini"));
        ASSERT_NE(ravek::GetThreadLog(LogFamily::Errors), nullptr);
        for (const auto& [file, content] : c.expected)
        {
            if (!content)
            {
                EXPECT_FALSE(fs::exists(dir.file(file))) << file;
                continue;
            }
            ASSERT_TRUE(fs::exists(dir.file(file))) << file;
            EXPECT_EQ(dir.read(file), content) << file;
        }
        const std::vector<std::string> reported = ErrorTexts(writer.writer());
        if (c.infoRecord)
        {
            ASSERT_EQ(reported.size(), 1u);
            EXPECT_EQ(reported[0], "Info: Rotation is not started. The creation day of the " + dir.file("errors.log") +
                                       " is 17(today).");
        }
        else
        {
            // gtest evaluates the streamed part only when the check fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(reported.empty()) << reported.front();
        }
        // A file named for rotation gets its last write time set at open.
        const bool named = std::string(c.rotate).rfind("errors.log", 0) == 0;
        // Holds for the file created today as well, which is stamped although nothing was moved.
        EXPECT_EQ(fs::last_write_time(dir.file("errors.log")) != longAgo, named);
    }
}

// The value is reduced to its last path element and matched without regard to case. It may go on
// after the log's name, as "err.log.old" does, but may not stop short of it, as "err" does. Blanks
// are ignored and a missing count means 1. The count wraps at 65,536, so 70000 gives 70000 - 65536
// = 4464.
TEST_F(RavekLogFiles, RotationValueSelectsTheLogByItsLastElement)
{
    const struct
    {
        const char* value;
        bool selected;
        int backups;
    } cases[] = {
        {"err.log,2", true, 2},
        {"/other/folder/ERR.LOG,2", true, 2},
        {"err.log.old,2", true, 2},
        {"  err.log , 7", true, 7},
        {"err.log", true, 1},
        {"err,2", false, 0},
        {"", false, 0},
        {"err.log,70000", true, 4464},
    };
    TempDir dir;
    for (const auto& c : cases)
    {
        dir.write("mivo.ini", std::string("[logfile]\nrotate=") + c.value + "\n");
        // A new object for each value, so nothing chosen by an earlier one remains.
        ravek::EVENTS log;
        log.name = dir.file("err.log"); // absent: nothing is moved
        ravek::RotateAtOpen(log, dir.file("mivo.ini").c_str());
        EXPECT_EQ(log.rotate, c.selected) << c.value;
        EXPECT_EQ(log.backups, c.backups) << c.value;
    }
    ravek::EVENTS log;
    log.name = dir.file("err.log");
    // An empty settings path selects nothing, so rotation stays off.
    ravek::RotateAtOpen(log, "");
    EXPECT_FALSE(log.rotate);
}

TEST_F(RavekLogFiles, RotateFileKeepsAtMostTheBackups)
{
    WriterScope writer;
    TempDir dir;
    const std::string name = dir.file("r.log");
    dir.write("r.log", "new");
    dir.write("r.log.1", "old");
    ravek::rotate_file(name.c_str(), -3); // a negative count keeps one
    EXPECT_FALSE(fs::exists(name));
    // The only backup place was taken, so "old" is replaced and not moved on to .2.
    EXPECT_EQ(dir.read("r.log.1"), "new");
    EXPECT_FALSE(fs::exists(dir.file("r.log.2")));

    // A null name is recorded and the call returns normally; unlike the failed rename in the next
    // test it throws nothing.
    ravek::rotate_file(nullptr, 1);
    const std::vector<std::string> reported = ErrorTexts(writer.writer());
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], "rotate_file failed. Invalid param: name is null.");
}

TEST_F(RavekLogFiles, RenameRetriesThenThrows)
{
    WriterScope writer;
    TempDir dir;
    EXPECT_THROW(ravek::RenameFileWithRetries(dir.file("missing").c_str(), dir.file("to").c_str(), 2),
                 fs::filesystem_error);
    const std::vector<std::string> reported = ErrorTexts(writer.writer());
    // Two tries were allowed, yet there is a single record: the failure is reported once, not for
    // each try.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0],
              "rename(" + dir.file("missing") + " -> " + dir.file("to") + ") failed. No such file or directory");
    // Removing what is not there is no failure.
    EXPECT_NO_THROW(ravek::RemoveFileWithRetries(dir.file("missing").c_str(), 2));
    // Still the one record of the rename, so the removal added none.
    EXPECT_EQ(ErrorTexts(writer.writer()).size(), 1u);
}

TEST_F(RavekLogFiles, CreationTimeOfAFile)
{
    WriterScope writer;
    TempDir dir;
    dir.write("f.log", "x");
    // Starts at -1, a value neither accepted outcome below allows, so the call must have stored
    // something.
    std::time_t created = -1;
    ASSERT_TRUE(ravek::GetFileCreationUtcTime(dir.file("f.log").c_str(), created));
    // Either the birth time of a file made just now, or 0 where the file
    // system keeps none. The file system may stamp from the fine clock,
    // which runs up to a tick ahead of time()'s.
    const std::time_t now = WallSeconds();
    EXPECT_TRUE(created == 0 || (created <= now && created > now - 600)) << created;

    // A missing file is reported through the return value and a record, not by an exception.
    EXPECT_FALSE(ravek::GetFileCreationUtcTime(dir.file("none.log").c_str(), created));
    const std::vector<std::string> reported = ErrorTexts(writer.writer());
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], "GetFileCreationUtcTime(" + dir.file("none.log") + ") failed. No such file or directory");
}

TEST_F(RavekLogFiles, WritesAppendAfterWhatOthersAdded)
{
    TempDir dir;
    BindErrors(dir.file("shared.log"));
    error("first");
    // Opens the same file a second time, as another process would, and adds a line behind the
    // log's back.
    const int other = ::open(dir.file("shared.log").c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::write(other, "OTHER\n", 6), 6);
    ::close(other);
    // The log must write at the current end of the file. Writing at the position it had after its
    // first record would destroy the foreign line.
    error("second");
    const std::string text = dir.read("shared.log");
    const std::size_t first = text.find("Error: first\r\n");
    const std::size_t between = text.find("OTHER\n");
    const std::size_t second = text.find("Error: second\r\n");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(between, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, between);
    EXPECT_LT(between, second);
}

TEST_F(RavekLogFiles, NetEventsGoToTheirOwnFile)
{
    TempDir dir;
    // The folder "stats" does not exist yet; binding the name creates it.
    ravek::BindThreadLog(LogFamily::NetEvents, dir.file("stats/net.log").c_str(), nullptr);
    netevent("abc");
    netevent("%d", 5);
    // Net events are written bare, with no prefix and no line end, so two calls join into "abc5".
    EXPECT_EQ(dir.read("stats/net.log"), "abc5");
}

TEST_F(RavekLogFiles, StreamLinkedAsDefaultSink)
{
    auto& errors = ravek::Events<ravek::ErrorsTlsPtr>::Instance();
    std::ostringstream console;
    errors.LinkStream(console);
    const ravek::LogPtr sink = ravek::GetDefaultSink(LogFamily::Errors);
    ASSERT_NE(sink, nullptr);
    std::ostringstream address;
    // The cast makes the stream print the address itself. That text is the sink's name, which is
    // how linking the same stream again finds the sink it already has.
    address << static_cast<const void*>(&console);
    EXPECT_EQ(sink->name, address.str());
    errors.LinkStream(console);
    EXPECT_EQ(ravek::GetDefaultSink(LogFamily::Errors), sink) << "the same stream keeps its sink";

    error("to the console");
    EXPECT_NE(console.str().find("Error: to the console\r\n"), std::string::npos);

    std::ostringstream broken;
    broken.setstate(std::ios_base::badbit);
    errors.LinkStream(broken);
    ASSERT_NE(ravek::GetDefaultSink(LogFamily::Errors), nullptr);
    // A stream that is already broken still gets a sink, but one without a provider, so the record
    // below is swallowed quietly.
    EXPECT_EQ(ravek::GetDefaultSink(LogFamily::Errors)->provider, nullptr);
    error("nowhere");
    EXPECT_EQ(broken.str(), "");
}

// The events family is stricter than the errors family: a file that cannot be created ends in an
// exception, where a failed errors binding is recorded and leaves the thread unbound.
TEST_F(RavekLogFiles, EventsFileThatCannotBeCreatedFailsTheWriter)
{
    TempDir dir;
    dir.write("blocker", "");
    const std::string name = dir.file("blocker/events.log");
    try
    {
        ravek::BindThreadLog(LogFamily::Events, name.c_str(), nullptr);
        FAIL() << "bound";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Failed to init logger.");
    }
    // The failure leaves nothing half made: there is neither a writer nor a binding, the same
    // state as before the call.
    EXPECT_EQ(ravek::GetRecordWriter(), nullptr);
    EXPECT_EQ(ravek::GetThreadLog(LogFamily::Events), nullptr);
}
