/*
 * Captures what the events library writes and puts settings back between tests. A log's provider
 * appends to a mutex-guarded string, and the record writer keeps copies of posted records, so a
 * test can read either while other threads still log. Scope objects change a setting in the
 * constructor and undo it in the destructor. Some put back the value they found; those for thread
 * logs, default sinks and the writer set null instead, so two for the same target must not
 * overlap.
 */
#include "TestSupport.h"

#include "LogFiles.h"

#include "kerbo/Assert.h"

#include <ravek/events.h>

#include <boost/filesystem.hpp>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace ravek_test
{

namespace
{

// Every test runs in a fixed zone three hours east of Greenwich without
// daylight saving and in the C locale, whatever the machine is set to.
struct ProcessSettings
{
    // Runs during static initialization, before main. POSIX zone offsets count westwards, so RVK-3
    // means UTC+3: 12:00 UTC shows as 15:00 local time.
    ProcessSettings()
    {
        ::setenv("TZ", "RVK-3", 1);
        ::tzset();
        std::setlocale(LC_ALL, "C");
    }
} g_processSettings;

class StringProvider : public ravek::IStreamProvider
{
public:
    StringProvider(std::shared_ptr<std::string> sink, std::shared_ptr<std::mutex> lock)
        : sink_(std::move(sink)), lock_(std::move(lock))
    {
    }
    bool IsOpen() override { return true; }
    bool Write(const char* data, std::size_t length) override
    {
        std::lock_guard<std::mutex> guard(*lock_);
        sink_->append(data, length);
        return true;
    }

private:
    std::shared_ptr<std::string> sink_;
    std::shared_ptr<std::mutex> lock_;
};

} // namespace

CaptureLog::CaptureLog()
    : log(std::make_shared<ravek::EVENTS>()), sink(std::make_shared<std::string>()),
      lock(std::make_shared<std::mutex>())
{
    log->name = "capture";
    // The provider shares ownership of the string and the mutex, so a log still held elsewhere
    // after this object is gone writes to live memory.
    log->provider = std::make_unique<StringProvider>(sink, lock);
}

std::string CaptureLog::text() const
{
    std::lock_guard<std::mutex> guard(*lock);
    return *sink;
}

ThreadLogScope::ThreadLogScope(ravek::LogFamily family) : family_(family)
{
    ravek::SetThreadLog(family_, capture_.log);
}

ThreadLogScope::~ThreadLogScope()
{
    // Must run on the thread that built the scope, since the binding belongs to the calling
    // thread.
    ravek::SetThreadLog(family_, nullptr);
}

DefaultSinkScope::DefaultSinkScope(ravek::LogFamily family) : family_(family)
{
    ravek::SetDefaultSink(family_, capture_.log);
}

DefaultSinkScope::~DefaultSinkScope()
{
    ravek::SetDefaultSink(family_, nullptr);
}

void CaptureWriter::Post(std::unique_ptr<CMsgDiagRecord> message)
{
    if (throwOnPost)
        throw std::runtime_error("boom");
    std::lock_guard<std::mutex> guard(lock_);
    messages_.push_back(*message);
}

std::vector<CMsgDiagRecord> CaptureWriter::messages() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return messages_;
}

std::vector<std::string> CaptureWriter::lines() const
{
    std::vector<std::string> result;
    // messages() takes lock_ itself, and the mutex is not recursive, so this method must not hold
    // it; the loop runs over a copy.
    for (const CMsgDiagRecord& message : messages())
    {
        const char* text = nullptr;
        result.emplace_back(message.GetTextParam(0, text) && text ? text : "");
    }
    return result;
}

std::vector<std::string> RecordBodies(const CaptureWriter& writer)
{
    std::vector<std::string> bodies;
    for (std::string line : writer.lines())
    {
        // Cuts at the first match, so a later "): " in the body survives: "a(b): x): y\n" gives
        // "x): y". A line without the mark stays whole.
        const std::size_t header = line.find("): ");
        if (header != std::string::npos)
            line.erase(0, header + 3);
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        bodies.push_back(line);
    }
    return bodies;
}

WriterScope::WriterScope() : writer_(std::make_shared<CaptureWriter>())
{
    ravek::SetRecordWriter(writer_);
}

WriterScope::~WriterScope()
{
    ravek::SetRecordWriter(nullptr);
}

NoBreakScope::NoBreakScope() : previous_(mivo::SetAssertNoBreak(true))
{
}

NoBreakScope::~NoBreakScope()
{
    mivo::SetAssertNoBreak(previous_);
}

DebugLevelScope::DebugLevelScope(int level) : previous_(SetDebugLevel(level))
{
}

DebugLevelScope::~DebugLevelScope()
{
    SetDebugLevel(previous_);
}

TempDir::TempDir()
{
    // mkdtemp overwrites the six X's in place, so the pattern must be a writable string.
    std::string pattern = (boost::filesystem::temp_directory_path() / "ravek-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    boost::system::error_code ec;
    boost::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& content) const
{
    std::ofstream out(file(name), std::ios::binary);
    out << content;
}

std::string TempDir::read(const std::string& name) const
{
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream text;
    // A missing or empty file inserts nothing, and the result is an empty string.
    text << in.rdbuf();
    return text.str();
}

WorkingDirScope::WorkingDirScope(const std::string& dir) : previous_(boost::filesystem::current_path().string())
{
    boost::filesystem::current_path(dir);
}

WorkingDirScope::~WorkingDirScope()
{
    boost::system::error_code ec;
    boost::filesystem::current_path(previous_, ec);
}

void ResetLogState()
{
    util_set_mark("");
    setbanner("");
    unsetbanner_ptr();
    SetDebugLevel(0);
    ravek::SetRecordWriter(nullptr);
    // A family left out of this list would carry its binding into the next test.
    for (auto family : {ravek::LogFamily::Events, ravek::LogFamily::Errors, ravek::LogFamily::NetEvents})
    {
        ravek::SetThreadLog(family, nullptr);
        ravek::SetDefaultSink(family, nullptr);
    }
}

void FreshLogsTest::SetUp()
{
    ResetLogState();
    ravek::ResetLogFamilies();
}

void FreshLogsTest::TearDown()
{
    ResetLogState();
    ravek::ResetLogFamilies();
}

std::string LibcPath()
{
    Dl_info info{};
    // dladdr reports failure with 0, not -1.
    if (::dladdr(reinterpret_cast<void*>(&std::printf), &info) == 0 || !info.dli_fname)
        return {};
    return info.dli_fname;
}

std::time_t WallSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

} // namespace ravek_test
