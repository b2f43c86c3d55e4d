// The log registries, log file creation and rotation.

#include "LogFiles.h"

#include "Syslog.h"

#include "kerbo/Assert.h"
#include "kerbo/FileSystem.h"
#include "kerbo/Ini.h"
#include "kerbo/ProcessUtils.h"
#include "kerbo/Utils.h"

#include <ravek/events.h>
#include <ravek/scan.h>

#include <boost/filesystem.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <mutex>
#include <sstream>
#include <strings.h>
#include <sys/stat.h>

namespace fs = boost::filesystem;

namespace ravek
{

namespace
{

// Names that differ only in letter case count as one log, so binding "Events.log" after
// "events.log" yields the log already registered under the first spelling.
bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

bool HasOpenProvider(EVENTS& log)
{
    // OpenLog replaces the provider under this same lock, so the pointer can't go away between the
    // two tests.
    std::lock_guard<std::recursive_mutex> guard(log.lock);
    return log.provider && log.provider->IsOpen();
}

std::string SystemErrorText(int number)
{
    char buffer[256];
    // This form of strerror_r returns the text's address, which may be a constant string that
    // leaves buffer unused, so the returned pointer is what gets copied.
    return ::strerror_r(number, buffer, sizeof buffer);
}

// The last path element: the text after the last '/', or all of it.
const char* LastElement(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

std::int32_t LocalDate(std::time_t time)
{
    std::tm fields{};
    if (!::localtime_r(&time, &fields))
        return 0;
    // tm_year counts from 1900 and tm_mon from 0: 100, 1 and 9 give 2000 * 10000 + 2 * 100 + 9 =
    // 20000209. A time that can't be converted gives 0.
    return (fields.tm_year + 1900) * 10000 + (fields.tm_mon + 1) * 100 + fields.tm_mday;
}

std::int32_t TodayFromClock()
{
    return LocalDate(std::time(nullptr));
}

// False means the day is unknown and createdOn is left as it was; RotateAtOpen then leaves the
// file in place.
bool CreatedOnFromFile(const std::string& path, std::int32_t& createdOn)
{
    std::time_t created = 0;
    if (!GetFileCreationUtcTime(path.c_str(), created))
        return false;
    if (created == 0)
    {
        // No birth time here: every file would look as created in 1970 and
        // be rotated at each start; its last write tells the day instead.
        struct stat status
        {
        };
        if (::stat(path.c_str(), &status) != 0)
            return false;
        created = status.st_mtim.tv_sec;
    }
    createdOn = LocalDate(created);
    return true;
}

std::mutex& CalendarLock()
{
    static std::mutex lock;
    return lock;
}

// The reference is to the shared object itself, so callers hold CalendarLock for as long as they
// use it.
RotationCalendar& Calendar()
{
    static RotationCalendar calendar;
    return calendar;
}

void ShutdownLogsAtExit()
{
    shutdown_logs();
}

// The events family's step after binding: the process's one writer.
void CreateWriterIfNone(const std::string& name)
{
    // A binding made on the writer's own thread ends here, before the lock, so that thread neither
    // creates a writer nor waits for one being created.
    if (IsWriterThread())
        return;
    // Held over both the test and the installation; otherwise two threads binding at once could
    // each find no writer and create one.
    std::lock_guard<std::recursive_mutex> guard(RecordWriterLock());
    if (GetRecordWriter())
        return;
    SetRecordWriter(std::make_shared<CSyslog>(name, 1));
    // The writer goes before the registries do, with everything queued written.
    static std::once_flag exitHook;
    // Exit handlers and static destructors run in reverse order of registration and construction.
    // The events registry calls this from Add, so it is already built and is destroyed only after
    // the hook has run.
    std::call_once(exitHook, [] { std::atexit(&ShutdownLogsAtExit); });
}

// Falls back to the name as given when the conversion fails or yields an empty path, so a binding
// always has some name to work with.
std::string ResolveName(const char* name)
{
    char resolved[kerbo::kProgramRelativePathSize];
    if (kerbo::MakeProgramRelativePath(resolved, name) == 0 && resolved[0] != '\0')
        return resolved;
    return name;
}

} // namespace

FileStreamProvider::FileStreamProvider()
{
    // The mode has to be in place before create_file opens the file, since it applies at creation.
    file_.SetCreationMode(kLogFileMode);
}

bool FileStreamProvider::IsOpen()
{
    return file_.IsOpen();
}

// Each record takes a seek to the end and then a write. aflush holds the log's lock around both,
// so threads sharing the log can't come between them.
bool FileStreamProvider::Write(const char* data, std::size_t length)
{
    const std::int64_t offset = 0;
    if (!file_.SetPosition(&offset, 2, nullptr))
        return false;
    return file_.Write(data, length);
}

bool LinkedStreamProvider::IsOpen()
{
    return stream_->good();
}

bool LinkedStreamProvider::Write(const char* data, std::size_t length)
{
    if (!stream_->good())
        return false;
    stream_->write(data, static_cast<std::streamsize>(length));
    // Flushing shows the line at once and brings a delayed output error to light here, where the
    // result can still report it.
    stream_->flush();
    return !stream_->fail();
}

template <typename Tag>
Events<Tag>& Events<Tag>::Instance()
{
    static Events instance;
    return instance;
}

// Links the console first, then binds under the family's lock, and starts the writer only after
// that lock is released. Net events get no console sink.
template <typename Tag>
void Events<Tag>::Add(const char* name, const char* settingsFile)
{
    constexpr LogFamily family = Tag::kFamily;
    if (IsForwardLogToConsole())
    {
        if (family == LogFamily::Errors)
            LinkStream(std::cerr);
        else if (family == LogFamily::Events)
            LinkStream(std::cout);
    }
    std::string resolved;
    {
        std::lock_guard<std::recursive_mutex> guard(FamilyLock(family));
        LogPtr current = GetThreadLog(family);
        if (name)
            resolved = ResolveName(name);
        // The bound log carries the resolved name, while callers usually repeat the unresolved
        // one; a match with either keeps the binding and skips the search.
        if (!(current && name && (SameName(current->name, name) || SameName(current->name, resolved))))
        {
            // The old binding goes first, so a thread whose new file can't be opened ends up
            // unbound instead of writing on to the former file.
            SetThreadLog(family, nullptr);
            if (!name)
                mivo::AssertFailImpl("false", "Add", __FILE__, __LINE__);
            else
                BindLocked(resolved, settingsFile);
        }
    }
    // Reached even when the file could not be bound or was bound already, so the writer doesn't
    // depend on this thread's binding.
    if (family == LogFamily::Events && name)
        CreateWriterIfNone(name);
}

// The caller holds the family's lock, which guards slots_. A known name is looked for in all slots
// before a free one is taken, so one name never fills two slots.
template <typename Tag>
void Events<Tag>::BindLocked(const std::string& name, const char* settingsFile)
{
    constexpr LogFamily family = Tag::kFamily;
    for (LogPtr& slot : slots_)
    {
        if (!slot || !SameName(slot->name, name))
            continue;
        // A file that could not be created before is tried again, so a
        // passing fault (a folder made later, a full disk) does not cost
        // the log for the rest of the process.
        if (!HasOpenProvider(*slot))
        {
            // Only the opening is repeated. Rotation ran when the slot was filled, and log.rotate
            // still holds what it found.
            OpenLog(*slot);
            if (!HasOpenProvider(*slot))
            {
                error("Failed to create file %s.", slot->name.c_str());
                return;
            }
        }
        SetThreadLog(family, slot);
        return;
    }
    LogPtr* free = nullptr;
    for (LogPtr& slot : slots_)
    {
        if (!slot)
        {
            free = &slot;
            break;
        }
    }
    // With 40 slots taken, a 41st name is refused and the thread stays unbound; names already
    // registered can still be bound.
    if (!free)
    {
        error("Failed to bind log file %s: a process keeps at most %zu log files of one kind.", name.c_str(),
              kLogSlots);
        return;
    }
    // The log enters its slot before its file is opened and stays there if that fails, which is
    // how a later binding finds it and tries again. A failed name therefore uses up a slot too.
    auto log = std::make_shared<EVENTS>();
    log->name = name;
    *free = log;
    // Must precede OpenLog: a rename after opening would carry the open descriptor along to the
    // backup, and OpenLog passes the rotate flag set here on to create_file.
    RotateAtOpen(*log, settingsFile);
    OpenLog(*log);
    if (HasOpenProvider(*log))
        SetThreadLog(family, log);
    else
        error("Failed to create file %s.", log->name.c_str());
}

// The stream's address, written as text, serves as the sink's name. Repeated bindings with
// forwarding on thus find the same sink and don't make every thread take its references again.
template <typename Tag>
void Events<Tag>::LinkStream(std::ostream& stream)
{
    constexpr LogFamily family = Tag::kFamily;
    std::lock_guard<std::recursive_mutex> guard(FamilyLock(family));
    std::ostringstream address;
    address << static_cast<const void*>(&stream);
    const std::string name = address.str();
    LogPtr current = GetDefaultSink(family);
    if (current && SameName(current->name, name))
        return;
    auto sink = std::make_shared<EVENTS>();
    sink->name = name;
    if (stream.good())
        sink->provider = std::make_unique<LinkedStreamProvider>(stream);
    // SetDefaultSink takes the family's lock again, which works only because that mutex is
    // recursive.
    SetDefaultSink(family, std::move(sink));
}

// Other threads keep their bindings, and the logs behind them live until those references go; only
// the registry's, the sink's and the caller's are dropped here.
template <typename Tag>
void Events<Tag>::Reset()
{
    constexpr LogFamily family = Tag::kFamily;
    std::lock_guard<std::recursive_mutex> guard(FamilyLock(family));
    for (LogPtr& slot : slots_)
        slot.reset();
    SetDefaultSink(family, nullptr);
    SetThreadLog(family, nullptr);
}

// The member bodies are in this source file, so other files can link to them only through these
// instantiations. A new family needs its tag here and a case in AddLog.
template class Events<EventsTlsPtr>;
template class Events<ErrorsTlsPtr>;
template class Events<NetEventsTlsPtr>;

void AddLog(LogFamily family, const char* name, const char* settingsFile)
{
    switch (family)
    {
    case LogFamily::Events:
        Events<EventsTlsPtr>::Instance().Add(name, settingsFile);
        break;
    case LogFamily::Errors:
        Events<ErrorsTlsPtr>::Instance().Add(name, settingsFile);
        break;
    case LogFamily::NetEvents:
        Events<NetEventsTlsPtr>::Instance().Add(name, settingsFile);
        break;
    }
}

void ResetLogFamilies()
{
    Events<EventsTlsPtr>::Instance().Reset();
    Events<ErrorsTlsPtr>::Instance().Reset();
    Events<NetEventsTlsPtr>::Instance().Reset();
}

// Replaces both functions together and affects only rotations that read the calendar afterwards.
void SetRotationCalendar(RotationCalendar calendar)
{
    std::lock_guard<std::mutex> guard(CalendarLock());
    Calendar() = std::move(calendar);
}

void RotateAtOpen(EVENTS& log, const char* settingsFile)
{
    // Cleared first, so each early return below up to the name check leaves the log without
    // rotation.
    log.rotate = false;
    log.backups = 0;
    if (!settingsFile || *settingsFile == '\0')
        return;
    std::string value;
    try
    {
        const kerbo::Ini ini(settingsFile);
        value = ini.getValue("logfile", "rotate");
    }
    catch (const std::exception& e)
    {
        error("Failed to read the rotation settings of %s from %s. %s", log.name.c_str(), settingsFile, e.what());
        return;
    }
    if (value.empty())
        return;
    char fileName[1024] = {};
    // A value without a count keeps one backup: the least a rotation can keep.
    std::int32_t count = 1;
    // The width of 1023 leaves room for the closing zero in fileName. If nothing is read, fileName
    // stays empty and count stays 1.
    pcsscanf(value.c_str(), "%1023s,%d", fileName, &count);
    kerbo::trimInPlace(fileName);
    const char* wanted = LastElement(fileName);
    const char* own = LastElement(log.name.c_str());
    // Folders play no part and case is ignored: a setting of logs/Events.log applies to
    // /data/events.log.
    if (::strncasecmp(wanted, own, std::strlen(own)) != 0)
        return;
    // Set before the file is looked for, so a file that is about to be created for the first time
    // is touched by create_file as well.
    log.rotate = true;
    log.backups = static_cast<std::int16_t>(count);

    try
    {
        if (fs::status(log.name).type() == fs::file_not_found)
            return;
    }
    catch (const std::exception& e)
    {
        error("Failed to rotate file '%s'. %s", log.name.c_str(), e.what());
        return;
    }

    RotationCalendar calendar;
    {
        // The calendar is copied so that its functions run without the lock; one that calls
        // SetRotationCalendar would otherwise block on itself.
        std::lock_guard<std::mutex> guard(CalendarLock());
        calendar = Calendar();
    }
    std::int32_t createdOn = 0;
    // Each function falls back on its own, so a calendar may replace the creation date and still
    // use the real clock, or the reverse.
    const bool known =
        calendar.createdOn ? calendar.createdOn(log.name, createdOn) : CreatedOnFromFile(log.name, createdOn);
    if (!known)
        return;
    const std::int32_t today = calendar.today ? calendar.today() : TodayFromClock();
    // The whole date counts: a file from the same day of an earlier month
    // holds old records as much as yesterday's does.
    if (createdOn == today)
    {
        // The remainder by 100 is the day of the month: 20000209 gives 9.
        error("Info: Rotation is not started. The creation day of the %s is %d(today).", log.name.c_str(), today % 100);
        return;
    }
    // Any differing date leads here, even one later than today. If the move fails, rotate_file
    // reports it and OpenLog goes on with the existing file.
    rotate_file(log.name.c_str(), log.backups);
}

void OpenLog(EVENTS& log)
{
    auto provider = std::make_unique<FileStreamProvider>();
    create_file(provider->File(), log.name.c_str(), log.rotate);
    // The file was opened without the lock, so writers wait only for the swap, and a provider is
    // never destroyed while aflush is writing through it.
    std::lock_guard<std::recursive_mutex> guard(log.lock);
    if (provider->IsOpen())
        log.provider = std::move(provider);
    else
        log.provider.reset();
}

bool create_file(kerbo::IFile& file, const char* file_path, bool touch)
{
    if (!file_path)
    {
        error("create_file failed. Invalid param: file_path is null.");
        return false;
    }
    try
    {
        create_tree(file_path);
    }
    catch (const fs::filesystem_error& e)
    {
        error("Failed to create file '%s'. %s", file_path, e.what());
        error("Failed to create file '%s'.", file_path);
        return false;
    }
    if (!file.OpenAlways(file_path, 0))
    {
        error("Failed to create file '%s'.", file_path);
        return false;
    }
    // By now the file is open, so a failed touch is reported but the result stays true.
    if (touch)
    {
        try
        {
            fs::last_write_time(file_path, std::time(nullptr));
        }
        catch (const fs::filesystem_error& e)
        {
            error("Failed to create file '%s'. %s", file_path, e.what());
        }
    }
    return true;
}

bool GetFileCreationUtcTime(const char* path, std::time_t& time)
{
    struct statx status
    {
    };
    if (!path || ::statx(AT_FDCWD, path, AT_NO_AUTOMOUNT, STATX_BTIME, &status) != 0)
    {
        // errno is taken before any other call can change it. A null path never reaches statx and
        // so sets none, hence EINVAL.
        const int number = path ? errno : EINVAL;
        error("GetFileCreationUtcTime(%s) failed. %s", path ? path : "null", SystemErrorText(number).c_str());
        return false;
    }
    // The kernel sets this bit in stx_mask only when it supplied a birth time; without the test, a
    // missing one couldn't be told from a real value.
    time = (status.stx_mask & STATX_BTIME) ? static_cast<std::time_t>(status.stx_btime.tv_sec) : 0;
    return true;
}

// With 5 tries, four go through the loop, each failure followed by a 500 ms wait, and the fifth is
// fs::remove: up to two seconds in the calling thread. A file already gone counts as deleted.
void RemoveFileWithRetries(const char* path, int tries)
{
    for (int attempt = 1; attempt < tries; ++attempt)
    {
        if (::unlink(path) == 0 || errno == ENOENT)
            return;
        error("delete(%s) failed. %s", path, SystemErrorText(errno).c_str());
        kerbo::sleepMs(500);
    }
    fs::remove(path);
}

void RenameFileWithRetries(const char* from, const char* to, int tries)
{
    for (int attempt = 1; attempt < tries; ++attempt)
    {
        // rename replaces an existing target, which is how the oldest backup is discarded. A
        // missing source is a failure here, so callers check for it first.
        if (::rename(from, to) == 0)
            return;
        error("rename(%s -> %s) failed. %s", from, to, SystemErrorText(errno).c_str());
        kerbo::sleepMs(500);
    }
    fs::rename(from, to);
}

void rotate_file(const char* name, int backups)
{
    if (!name)
    {
        error("rotate_file failed. Invalid param: name is null.");
        return;
    }
    constexpr int kTries = 5;
    try
    {
        if (backups == 0)
        {
            RemoveFileWithRetries(name, kTries);
            return;
        }
        // Runs from the highest number down so that no backup is overwritten before it has moved.
        // With 3 backups, .2 becomes .3, .1 becomes .2, and the current file then becomes .1. Gaps
        // in the numbering are skipped.
        for (int i = backups - 1; i >= 1; --i)
        {
            const std::string older = std::string(name) + "." + std::to_string(i);
            if (fs::status(older).type() == fs::file_not_found)
                continue;
            const std::string newer = std::string(name) + "." + std::to_string(i + 1);
            RenameFileWithRetries(older.c_str(), newer.c_str(), kTries);
        }
        RenameFileWithRetries(name, (std::string(name) + ".1").c_str(), kTries);
    }
    catch (const std::exception& e)
    {
        // The moves made so far stay; the files not yet reached keep their old names.
        error("Failed to rotate file '%s'. %s", name, e.what());
    }
}

} // namespace ravek

extern "C" void create_tree(const char* path)
{
    try
    {
        const fs::path parent = fs::path(path ? path : "").parent_path();
        const std::string text = parent.string();
        // Parents ending in "." or ".." are left alone: "./a.log", "../a.log" and "x/../a.log"
        // create nothing, so their folder has to exist already.
        if (parent.filename() == "." || text == ".." ||
            (text.size() >= 3 && text.compare(text.size() - 3, 3, "/..") == 0))
            return;
        fs::create_directories(parent);
    }
    catch (const fs::filesystem_error& e)
    {
        error("create_tree(%s) failed. %s", path ? path : "null", e.what());
        // Passed on after being reported, so that create_file stops before it tries to open the
        // file; other callers have to be ready for the exception too.
        throw;
    }
}
