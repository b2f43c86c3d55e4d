#pragma once
// The three log families (events, errors, net events) as the record path
// sees them: each thread's binding per family, each family's process-wide
// default sink, and the process's asynchronous writer. The record composer
// only reads these; the binding calls and the writer's owner fill them.
//
// The writer and the default sinks are read by every record of every
// thread and set a few times in a process's life. A thread keeps its own
// references to them, with the generation of what was set when it took
// them; a record compares that generation with the current one, a word
// only the setters write, and takes the references again only when they
// differ. So threads logging at once share no reference count and no lock.
// A writer or sink replaced stays alive while a thread still holds it,
// until that thread's next record or its end; a writer is stopped (Stop)
// before it is let go, so a stale reference posts nothing.

#include "LogObjects.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

class CMsgDiagRecord;

namespace ravek
{

struct ThreadLogState;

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
// The sink as the calling thread's records see it, kept by the thread
// until its next record (see above).
const LogPtr& DefaultSinkForRecord(ThreadLogState& thread, LogFamily family);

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
// lets go of it: the caller, and each thread that logged through it at its
// next record or its end.
void SetRecordWriter(std::shared_ptr<IRecordWriter> writer);
// The writer as the calling thread's records see it (see above); null
// when none is installed.
IRecordWriter* RecordWriterForRecord(ThreadLogState& thread);
// Marks the calling thread as the worker of writer: the thread's records
// posted to its own writer hold no reference to it, since the writer
// outlives its worker and must not be kept alive by it.
void SetOwnWriter(const IRecordWriter* writer);
// Held by whoever creates the process's one writer.
std::recursive_mutex& RecordWriterLock();

} // namespace ravek
