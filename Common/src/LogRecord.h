#pragma once
// Composing log records in the calling thread's own buffer, and handing a
// finished record to the sinks of its family.
//
// A record is composed in three steps: BeginRecord writes the header,
// vaprintf appends formatted chunks, EndRecord ends the
// line; a Flush* call then hands it on. Everything works on thread-local
// storage: no locks, and no allocation after the thread's first record.

#include "LogObjects.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>

namespace ravek
{

class IRecordWriter;

constexpr std::size_t kRecordBufferSize = 4000;
constexpr std::size_t kRecordArea = 2000; // a record never exceeds this
constexpr std::size_t kMarkLength = 7;
constexpr std::size_t kBannerLength = 256;
constexpr std::size_t kProgramPathLength = 300;
constexpr std::size_t kPlaceFileLength = 300;

// Per-thread record state, created on the thread's first use of the API
// and released when the thread ends.
struct ThreadLogState
{
    ThreadLogState();

    char buffer[kRecordBufferSize]; // zero-filled; bytes past the area stay zero
    char* pos;                      // where the next chunk goes
    char mark[kMarkLength + 1];
    char banner[kBannerLength + 1];
    const char* bannerPtr; // caller-owned banner, in force while set
    char programPath[kProgramPathLength + 1];
    char placeFile[kPlaceFileLength + 1]; // source place of the raise family
    int placeLine;
    LogPtr bindings[3]; // events, errors, net events

    // The writer and the default sinks as this thread last took them, and
    // the generation they were taken at (LogFamilies.h).
    std::uint64_t publishedGeneration;
    std::shared_ptr<IRecordWriter> writer;
    LogPtr defaultSinks[3];
    // The writer this thread is the worker of, if any.
    const IRecordWriter* ownWriter;

    // The header's time text of the second last formatted, so records of
    // the same second skip the calendar conversion.
    std::time_t cachedSecond;
    char cachedTime[64];
    // The header's "pid:tid" text of the ids it was made of; a forked
    // child's thread keeps its state but has another process id.
    unsigned long cachedPid;
    unsigned long cachedTid;
    char cachedIds[48];
    std::size_t cachedIdsLength;
};

ThreadLogState& ThreadState();
// The calling thread's state when it has one, else null; never allocates,
// so the crash handler may ask.
ThreadLogState* ExistingThreadState();

// The write position of the calling thread's record (getaptr).
char* getaptr();

// Starts a record of the given kind: resets the write position and writes
// the header "kind: time (pid:tid:mark): banner".
void BeginRecord(const char* kind);

// Appends the "Running <program>: Error: " or "...: Warning: " prefix.
// Throws when the program's path cannot be read.
void AppendRunningPrefix(const char* word);
// Appends "Running <program>: " (the OS error records). Throws likewise.
void AppendProgramPrefix();

// Appends one formatted chunk to the current record. Room is what is left
// of the record area; a cut chunk leaves the record at the end of the area.
void vaprintf(const char* format, va_list args);
void aprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Ends the record with a line feed, as the 2000th byte when the area is full.
void EndRecord();

// Length of the current record (at most kRecordArea).
std::size_t RecordLength();

// Family flushes, in the order a record reaches its sinks.
void FlushEventsFamily(); // writer, events default sink
void FlushWriterOnly();   // writer
void FlushErrorsFamily(); // writer, thread's errors log, errors default sink
void FlushNetEvents();    // thread's net-events log, net-events default sink

// Writes the current record to one log: line feeds become CR LF, at most
// 2001 bytes, one Write under the log's lock. Nothing when the log has no
// open provider.
void aflush(const LogPtr& log);

} // namespace ravek
