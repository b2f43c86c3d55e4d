// The exported logging calls.

#include "LogFamilies.h"
#include "LogRecord.h"
#include "MsgDiag.h"

#include "kerbo/Assert.h"
#include "kerbo/FileSystem.h"
#include "kerbo/Ini.h"

#include <ravek/events.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <unistd.h>

namespace ravek
{

namespace
{

std::atomic<int> g_debugLevel{0};
std::atomic<bool> g_forwardToConsole{false};

std::mutex& AppInfoLock()
{
    static std::mutex lock;
    return lock;
}

std::string& AppInfo()
{
    static std::string info;
    return info;
}

// A file name given to a binding call, resolved next to the program.
std::string ResolveLogName(const char* name)
{
    if (!name || *name == '\0')
        return {};
    char resolved[kerbo::kProgramRelativePathSize];
    if (kerbo::MakeProgramRelativePath(resolved, name) != 0 || resolved[0] == '\0')
    {
        error("Failed to resolve the log file name '%s'.", name);
        return {};
    }
    return resolved;
}

void BindResolved(LogFamily family, const char* fileName, const char* settingsFile)
{
    const std::string file = ResolveLogName(fileName);
    if (file.empty())
        return;
    const std::string settings = ResolveLogName(settingsFile);
    BindThreadLog(family, file.c_str(), settings.c_str());
}

void InitFamilyLog(LogFamily family, const char* key, const char* mark, const char* settingsFile)
{
    const bool events = family == LogFamily::Events;
    std::string settings;
    if (settingsFile && *settingsFile)
        settings = settingsFile;
    else
        settings = kerbo::MakeAbsolute("./mivo.ini");

    if (events)
    {
        const std::string program = kerbo::GetModuleLocation(nullptr);
        const std::string folder = kerbo::ParentFolder(program);
        if (!folder.empty() && ::chdir(folder.c_str()) != 0)
            error("Failed to change the working folder to '%s'.", folder.c_str());
    }

    const std::string fileName = LogFileNameFromSettings(key, settings.c_str(), events);
    BindResolved(family, fileName.c_str(), settings.c_str());
    if (mark)
        util_set_mark(mark);
}

// Copies at most limit characters of text (null reads as empty) into
// target, which holds limit + 1, and ends it there.
void CopyCut(char* target, std::size_t limit, const char* text)
{
    std::size_t length = 0;
    if (text)
        while (length < limit && text[length] != '\0')
            ++length;
    if (length > 0)
        std::memcpy(target, text, length);
    target[length] = '\0';
}

// The thread's record, kept aside while a nested report composes its own.
struct SavedRecord
{
    SavedRecord()
    {
        ThreadLogState& st = ThreadState();
        length = RecordLength();
        std::memcpy(bytes, st.buffer, length);
        offset = st.pos - st.buffer;
    }
    ~SavedRecord()
    {
        ThreadLogState& st = ThreadState();
        std::memcpy(st.buffer, bytes, length);
        st.buffer[length] = '\0';
        st.pos = st.buffer + offset;
    }
    char bytes[kRecordArea];
    std::size_t length;
    std::ptrdiff_t offset;
};

#if defined(__ELF__)
__attribute__((tls_model("initial-exec")))
#endif
thread_local bool t_reportingPostFailure = false;

struct ReportingScope
{
    ReportingScope() { t_reportingPostFailure = true; }
    ~ReportingScope() { t_reportingPostFailure = false; }
};

} // namespace

std::string LogFileNameFromSettings(const char* key, const char* settingsFile, bool events)
{
    const kerbo::Ini ini(settingsFile ? settingsFile : "");
    const char* const defaultKey = events ? "EventsLogFileName" : "ErrorsLogFileName";
    std::string fileName = ini.getValue("files", key && *key ? key : defaultKey);
    if (fileName.empty())
        fileName = events ? "events.log" : "errors.log";
    if (fileName.find('/') == std::string::npos)
    {
        std::string folder = ini.getValue("files", "LogFilesFolderName");
        if (folder.empty())
            folder = "./";
        if (folder.back() != '/')
            folder += '/';
        fileName = folder + fileName;
    }
    return fileName;
}

bool IsForwardLogToConsole()
{
    return g_forwardToConsole.load();
}

} // namespace ravek

using namespace ravek;

extern "C"
{

    int util_init(const char* eventsFile, const char* errorsFile, const char* mark, const char* settingsFile)
    {
        BindResolved(LogFamily::Errors, errorsFile, settingsFile);
        BindResolved(LogFamily::Events, eventsFile, settingsFile);
        if (mark)
            util_set_mark(mark);
        return 0;
    }

    void init_logs(const char* mark)
    {
        init_errorlog(nullptr, mark, nullptr);
        init_eventlog(nullptr, mark, nullptr);
    }

    void init_eventlog(const char* key, const char* mark, const char* settingsFile)
    {
        InitFamilyLog(LogFamily::Events, key, mark, settingsFile);
    }

    void init_errorlog(const char* key, const char* mark, const char* settingsFile)
    {
        InitFamilyLog(LogFamily::Errors, key, mark, settingsFile);
    }

    void netutil_init()
    {
        BindResolved(LogFamily::NetEvents, "stats/netevent.log", nullptr);
    }

    void init_dealliblog()
    {
    }

    void shutdown_logs()
    {
        std::lock_guard<std::recursive_mutex> guard(RecordWriterLock());
        std::shared_ptr<IRecordWriter> writer = GetRecordWriter();
        SetRecordWriter(nullptr);
        if (writer)
            writer->Stop();
    }

    void event(const char* format, ...)
    {
        BeginRecord("V");
        va_list args;
        va_start(args, format);
        vaprintf(format, args);
        va_end(args);
        EndRecord();
        FlushEventsFamily();
    }

    void devent(int level, const char* format, ...)
    {
        // The debug level is never negative, so this one comparison also lets
        // every negative level through.
        if (level > g_debugLevel.load(std::memory_order_relaxed))
            return;
        const unsigned effective = level < 0 ? 0u : static_cast<unsigned>(level);
        const char kind[2] = {static_cast<char>(static_cast<unsigned char>((48u + effective) & 0xFFu)), '\0'};
        BeginRecord(kind);
        va_list args;
        va_start(args, format);
        vaprintf(format, args);
        va_end(args);
        EndRecord();
        FlushEventsFamily();
    }

    void error(const char* format, ...)
    {
        BeginRecord("E");
        AppendRunningPrefix("Error");
        va_list args;
        va_start(args, format);
        vaprintf(format, args);
        va_end(args);
        EndRecord();
        FlushErrorsFamily();
    }

    void warning(const char* format, ...)
    {
        BeginRecord("W");
        AppendRunningPrefix("Warning");
        va_list args;
        va_start(args, format);
        vaprintf(format, args);
        va_end(args);
        EndRecord();
        FlushErrorsFamily();
    }

    void netevent(const char* format, ...)
    {
        ThreadLogState& st = ThreadState();
        st.pos = st.buffer;
        va_list args;
        va_start(args, format);
        vaprintf(format, args);
        va_end(args);
        FlushNetEvents();
    }

    void exc_h_print(const char* format, ...)
    {
        BeginRecord("F");
        va_list args;
        va_start(args, format);
        vaprintf(format, args);
        va_end(args);
        EndRecord();
        FlushWriterOnly();
    }

    int SetDebugLevel(int level)
    {
        if (level < 0)
            return g_debugLevel.load();
        return g_debugLevel.exchange(level);
    }

    int GetDebugLevel()
    {
        return g_debugLevel.load();
    }

    void EnableForwardLogToConsole()
    {
        g_forwardToConsole.store(true);
    }

    void util_set_mark(const char* mark)
    {
        CopyCut(ThreadState().mark, kMarkLength, mark);
    }

    char* getsmark()
    {
        return ThreadState().mark;
    }

    void setbanner(const char* text)
    {
        CopyCut(ThreadState().banner, kBannerLength, text);
    }

    void setbanner_ptr(const char* text)
    {
        ThreadState().bannerPtr = text;
    }

    void unsetbanner_ptr()
    {
        ThreadState().bannerPtr = nullptr;
    }

    void appendappinfo(const char* text)
    {
        const std::size_t length = text ? std::strlen(text) : 0;
        std::lock_guard<std::mutex> guard(AppInfoLock());
        std::string& info = AppInfo();
        // Checked up front so a failed append leaves the information unchanged.
        if (length + 1 > info.max_size() - info.size())
            throw std::length_error("basic_string::append");
        if (length > 0)
            info.append(text, length);
        info.push_back('\n');
    }

    const char* getappinfo()
    {
        std::lock_guard<std::mutex> guard(AppInfoLock());
        return AppInfo().c_str();
    }

    char* getabuf()
    {
        return ThreadState().buffer;
    }

    void aflushSysLog()
    {
        // While this thread reports a failed post, its own report records do not
        // go back to the writer that just failed.
        if (t_reportingPostFailure)
            return;
        ThreadLogState& st = ThreadState();
        // The thread's own reference: it lives until the thread's next
        // record, and the writer's post logs nothing of its own.
        IRecordWriter* const writer = RecordWriterForRecord(st);
        if (!writer)
            return;
        try
        {
            // The writer copies the line: the thread's buffer is its own
            // again for the next record.
            const char* const line = st.buffer;
            writer->PostLine(line, ::strnlen(line, kRecordBufferSize));
        }
        catch (const std::exception& e)
        {
            SavedRecord saved;
            ReportingScope reporting;
            const char* type = typeid(e).name();
            if (*type == '*')
                ++type;
            std::fprintf(stderr, "aflushSysLog:: caught %s(%s)\n", type, e.what());
            mivo::AssertFailNoExceptionImpl("aflushSysLog", __FILE__, __LINE__);
        }
        catch (...)
        {
            SavedRecord saved;
            ReportingScope reporting;
            mivo::AssertFailNoExceptionImpl("aflushSysLog", __FILE__, __LINE__);
        }
    }

} // extern "C"
