#pragma once
// The three log families (events, errors, net events) as the record path
// sees them: each thread's binding per family, each family's process-wide
// default sink, and the process's asynchronous writer. The record composer
// only reads these; the binding calls and the writer's owner fill them.

#include "LogObjects.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

class CMsgDiagRecord;

namespace ravek
{

enum class LogFamily
{
    Events = 0,
    Errors = 1,
    NetEvents = 2
};
constexpr int kLogFamilyCount = 3;

// The calling thread's bound log of a family; empty when unbound. Bindings
// are released when the thread ends.
LogPtr GetThreadLog(LogFamily family);
void SetThreadLog(LogFamily family, LogPtr log);

// The family's default sink (console forwarding); empty until linked.
LogPtr GetDefaultSink(LogFamily family);
void SetDefaultSink(LogFamily family, LogPtr sink);

// Guards a family's registry and default sink while they change.
std::recursive_mutex& FamilyLock(LogFamily family);

// Binds the calling thread's log of a family to a file name (a full path):
// the log-file registry opens, rotates and shares the file (LogFiles.h).
void BindThreadLog(LogFamily family, const char* fileName, const char* settingsFile);

// The log file that init_eventlog/init_errorlog bind: [Files] key (or the
// family's default key) of the settings file, "events.log"/"errors.log"
// when unset, put in [Files] LogFilesFolderName ("./") unless it names a
// folder itself. Not yet resolved next to the program.
std::string LogFileNameFromSettings(const char* key, const char* settingsFile, bool events);

// Console forwarding, read at binding time.
bool IsForwardLogToConsole();

// The asynchronous writer of events records. It receives each finished
// events or errors record as an information message number 1 whose one
// text parameter is the record line.
class IRecordWriter
{
public:
    virtual ~IRecordWriter() = default;
    virtual void Post(std::unique_ptr<CMsgDiagRecord> message) = 0;
    // Posts one record line (length bytes, the caller keeps them) as that
    // message. By default it builds the message; a writer may queue the line
    // without one.
    virtual void PostLine(const char* text, std::size_t length);
    // Writes what was posted so far and takes no more; shutdown_logs calls
    // it before letting the writer go, so the writer never ends up being
    // destroyed by a post in flight on its own thread.
    virtual void Stop() {}
};

std::shared_ptr<IRecordWriter> GetRecordWriter();
// Installs a writer (or none); the one replaced goes when its last user
// lets go of it.
void SetRecordWriter(std::shared_ptr<IRecordWriter> writer);
// Held by whoever creates the process's one writer.
std::recursive_mutex& RecordWriterLock();

} // namespace ravek
