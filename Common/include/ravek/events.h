#pragma once
// The events library's logging calls: every server file writes its events,
// errors and net events through these.
//
// A record is composed in a buffer that belongs to the calling thread, so
// every call may come from any thread without locks of the caller's own. A
// record is one line: kind, local time with milliseconds, process id, thread
// id and the thread's mark, then the banner and the printf-style text, at
// most 2000 bytes ending in a line feed.
//
// Set-up: a thread calls util_init with its events and errors files (full
// paths, or paths resolved next to the program) and its mark before it
// logs; console programs call EnableForwardLogToConsole first; the service
// start passes its configured level to SetDebugLevel.

#include <cstddef>

#define RAVEK_API __attribute__((visibility("default")))
#define RAVEK_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))

extern "C"
{

    // Binds the calling thread's errors log, then its events log, then sets its
    // mark (when not null). Empty or null file names bind nothing. Returns 0.
    RAVEK_API int util_init(const char* eventsFile, const char* errorsFile, const char* mark, const char* settingsFile);

    // init_errorlog(null, mark, null) then init_eventlog(null, mark, null).
    RAVEK_API void init_logs(const char* mark);

    // Bind the thread's events or errors log to the file that [Files] of the
    // settings file names under key ("EventsLogFileName"/"ErrorsLogFileName"
    // when key is empty). The default settings file is "./mivo.ini".
    // init_eventlog also makes the program's folder the working folder.
    RAVEK_API void init_eventlog(const char* key, const char* mark, const char* settingsFile);
    RAVEK_API void init_errorlog(const char* key, const char* mark, const char* settingsFile);

    // Binds the thread's net-events log to "stats/netevent.log" next to the program.
    RAVEK_API void netutil_init();
    RAVEK_API void init_dealliblog();

    // Stops the asynchronous writer after it wrote what was queued. Events are
    // then not written until a later events binding starts a new writer.
    RAVEK_API void shutdown_logs();

    RAVEK_API void event(const char* format, ...) RAVEK_PRINTF(1, 2);

    // Written only when level (negative counted as 0) does not exceed the debug
    // level; otherwise it costs one comparison and does nothing at all.
    RAVEK_API void devent(int level, const char* format, ...) RAVEK_PRINTF(2, 3);

    RAVEK_API void error(const char* format, ...) RAVEK_PRINTF(1, 2);
    RAVEK_API void warning(const char* format, ...) RAVEK_PRINTF(1, 2);

    // The formatted text alone, no header and no line feed.
    RAVEK_API void netevent(const char* format, ...) RAVEK_PRINTF(1, 2);

    RAVEK_API void exc_h_print(const char* format, ...) RAVEK_PRINTF(1, 2);

    // A negative level is ignored. Returns the previous level.
    RAVEK_API int SetDebugLevel(int level);
    RAVEK_API int GetDebugLevel();

    // Once on, stays on; takes effect at the next log binding of any thread.
    RAVEK_API void EnableForwardLogToConsole();

    // The thread's mark becomes the first 7 characters of mark.
    RAVEK_API void util_set_mark(const char* mark);
    RAVEK_API char* getsmark();

    // setbanner copies up to 256 characters; setbanner_ptr keeps the caller's
    // text, which must stay valid until unsetbanner_ptr.
    RAVEK_API void setbanner(const char* text);
    RAVEK_API void setbanner_ptr(const char* text);
    RAVEK_API void unsetbanner_ptr();

    // Process-wide application information, one line per append. The pointer
    // from getappinfo stays valid until the next append.
    RAVEK_API void appendappinfo(const char* text);
    RAVEK_API const char* getappinfo();

    // The calling thread's record buffer (4000 bytes; records use the first 2000).
    RAVEK_API char* getabuf();

    // Hands the thread's current record to the asynchronous writer, if any.
    RAVEK_API void aflushSysLog();

    // Creates every missing folder above the file path (nothing for a parent
    // that is "." or ".."). A failure is written to the errors log and thrown
    // on as a boost::filesystem::filesystem_error.
    RAVEK_API void create_tree(const char* path);

} // extern "C"
