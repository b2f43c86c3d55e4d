#pragma once
// The events log as the base layer writes to it. The base layer sits below
// the events library's logging engine (Common/), so it includes none of the
// library's headers: it writes through these calls, which the engine
// implements on its public calls (Common/src/EventSink.cpp). Every call may
// come from any thread; records go to the calling thread's logs.

namespace kerbo
{
namespace events
{

// One errors-log or warning record, formatted printf-style.
void Error(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Warning(const char* format, ...) __attribute__((format(printf, 1, 2)));

// One events-log record of text, written only when level (negative counted
// as 0) does not exceed the debug level.
void Debug(int level, const char* text);
// The process's debug level.
int DebugLevel();

// An OS error record (kind "O") from the place file:line, with the text and
// the system's description of errno as it was when called.
void OsError(const char* file, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Throws the library's error (what() is text) from the place file:line.
[[noreturn]] void Raise(const char* file, int line, const char* text);

// Stops the events library's asynchronous writer once it has written what
// was queued (before the process ends on purpose).
void Shutdown();

// Binds the calling thread's logs under its mark and installs the crash
// handler: what a thread of the library does before it logs.
void BindThread(const char* mark);

} // namespace events
} // namespace kerbo
