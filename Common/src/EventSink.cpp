// The base layer's events log (kerbo/EventSink.h) on the library's public
// logging calls.
#include "kerbo/EventSink.h"

#include <ravek/crash.h>
#include <ravek/errors.h>
#include <ravek/events.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace
{

std::string Format(const char* format, va_list args)
{
    va_list sized;
    va_copy(sized, args);
    const int length = std::vsnprintf(nullptr, 0, format, sized);
    va_end(sized);
    if (length <= 0)
        return std::string();
    std::string text(static_cast<std::size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

} // namespace

namespace kerbo
{
namespace events
{

void Error(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = Format(format, args);
    va_end(args);
    error("%s", text.c_str());
}

void Warning(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = Format(format, args);
    va_end(args);
    warning("%s", text.c_str());
}

void Debug(int level, const char* text)
{
    devent(level, "%s", text);
}

int DebugLevel()
{
    return GetDebugLevel();
}

void OsError(const char* file, int line, const char* format, ...)
{
    // The record describes errno as the caller left it, not as formatting
    // the text might leave it.
    const int callersErrno = errno;
    va_list args;
    va_start(args, format);
    const std::string text = Format(format, args);
    va_end(args);
    place(file, line);
    errno = callersErrno;
    oserrori("%s", text.c_str());
}

void Raise(const char* file, int line, const char* text)
{
    place(file, line);
    rvraise("%s", text);
}

void Shutdown()
{
    shutdown_logs();
}

void BindThread(const char* mark)
{
    util_set_se_translator(&seh_translator);
    init_logs(mark);
}

} // namespace events
} // namespace kerbo
