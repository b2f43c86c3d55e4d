#pragma once
// Named logs and the files behind them. A log family (events, errors, net
// events) is a process-wide registry of at most 40 named logs plus its
// default sink; every thread binds one named log per family. The first
// binding of a file name in a process creates the log: it rotates the
// existing file when the settings name it, creates the folders and the
// file (mode 0640) and opens it. Rotation never happens later on.

#include "LogFamilies.h"
#include "LogObjects.h"

#include "kerbo/File.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <iosfwd>
#include <string>

namespace ravek
{

constexpr std::size_t kLogSlots = 40;
constexpr unsigned kLogFileMode = 0640;

// Writes to a file, always at its current end, so records append after
// whatever another writer added meanwhile.
class FileStreamProvider : public IStreamProvider
{
public:
    FileStreamProvider();
    bool IsOpen() override;
    bool Write(const char* data, std::size_t length) override;

    kerbo::LinuxFile& File() { return file_; }
    int Descriptor() const { return file_.Descriptor(); }

private:
    kerbo::LinuxFile file_;
};

// Writes to a standard stream it does not own (the console sinks).
class LinkedStreamProvider : public IStreamProvider
{
public:
    explicit LinkedStreamProvider(std::ostream& stream) : stream_(&stream) {}
    bool IsOpen() override;
    bool Write(const char* data, std::size_t length) override;

private:
    std::ostream* stream_;
};

// The three registries, one per family tag.
struct EventsTlsPtr
{
    static constexpr LogFamily kFamily = LogFamily::Events;
};
struct ErrorsTlsPtr
{
    static constexpr LogFamily kFamily = LogFamily::Errors;
};
struct NetEventsTlsPtr
{
    static constexpr LogFamily kFamily = LogFamily::NetEvents;
};

template <typename Tag>
class Events
{
public:
    // Built on first use, gone at process exit.
    static Events& Instance();

    // Binds the calling thread's log of this family to name (resolved next
    // to the program unless absolute). A log whose file could not be
    // created is tried again by a later binding of its name. The events
    // family also starts the process's asynchronous writer on this name
    // when none runs; its failure ("Failed to init logger.") is thrown.
    void Add(const char* name, const char* settingsFile);

    // Makes stream the family's default sink (kept when it already is).
    void LinkStream(std::ostream& stream);

    // Forgets every named log and the default sink; the caller's own
    // binding is dropped as well. For a process that starts its logging
    // over (the library's tests).
    void Reset();

private:
    Events() = default;
    void BindLocked(const std::string& name, const char* settingsFile);

    LogPtr slots_[kLogSlots];
};

// Binds the calling thread's log of a family (dispatches to the registry).
void AddLog(LogFamily family, const char* name, const char* settingsFile);
void ResetLogFamilies();

// Local dates as YYYYMMDD that the rotation compares. The default asks the
// clock for today and the file's birth time for its creation (its last
// write time on a file system that keeps no birth time).
struct RotationCalendar
{
    std::function<std::int32_t()> today;
    std::function<bool(const std::string& path, std::int32_t& createdOn)> createdOn;
};
// Empty members fall back to the default.
void SetRotationCalendar(RotationCalendar calendar);

// Reads [logfile] rotate of the settings file into the log's rotate and
// backups, and when the file exists and was created on another date than
// today, moves it to the backups.
void RotateAtOpen(EVENTS& log, const char* settingsFile);

// Gives the log a file provider on its name, or none when the file cannot
// be created or opened.
void OpenLog(EVENTS& log);

// Creates the folders and the file, opens it (read-write, never
// truncated), and with touch sets its last write time to now. Failures are
// written to the errors log.
bool create_file(kerbo::IFile& file, const char* file_path, bool touch);

// name.(backups-1) .. name.1 move one number up, name becomes name.1; with
// 0 backups name is deleted. Failures are written to the errors log.
void rotate_file(const char* name, int backups);

// The file's birth time in seconds since 1970; 0 on a file system that
// keeps none. A failed query is written to the errors log.
bool GetFileCreationUtcTime(const char* path, std::time_t& time);

// tries attempts 500 ms apart; the last one throws
// boost::filesystem::filesystem_error on failure.
void RemoveFileWithRetries(const char* path, int tries);
void RenameFileWithRetries(const char* from, const char* to, int tries);

} // namespace ravek
