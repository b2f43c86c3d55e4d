/*
 * Formats log lines in the calling thread and appends them to one file under the core's mutex. A
 * call to TLogWriter is rendered by compose_list, filtered by level in CDefaultLogger, framed by
 * BeginLine and EndLine, and then written and flushed by CLoggerCore. Service messages take the
 * same path without the level filter. Until Init has opened a file, a write that passes the filter
 * returns false.
 */
#include "LogWriter.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "CLocale.h"

namespace telm
{
namespace
{
thread_local std::string t_threadMark;

// Files are created readable by the owner's group only.
FILE* openAppend(const std::string& path, int& error)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0640);
    if (fd < 0)
    {
        error = errno;
        return nullptr;
    }
    FILE* file = ::fdopen(fd, "ab");
    if (file == nullptr)
    {
        // errno is saved before close, which may overwrite it. A failed fdopen leaves the
        // descriptor open, so it has to be closed here.
        error = errno;
        ::close(fd);
        return nullptr;
    }
    error = 0;
    return file;
}

std::string vformat(size_t bufferSize, const char* format, va_list arguments)
{
    std::string buffer(bufferSize, '\0');
    // vsnprintf leaves the list it reads in an indeterminate state, so it works on a copy and the
    // caller's list stays usable.
    va_list copy;
    va_copy(copy, arguments);
    int written = 0;
    {
        DL::CLocaleScope cLocale;
        written = std::vsnprintf(buffer.data(), buffer.size(), format, copy);
    }
    va_end(copy);
    if (written < 0)
    {
        return {};
    }
    // vsnprintf returns the length the full text would have had. With a buffer of 10000, a result
    // of 12000 is cut to 9999, the characters that were really stored before the closing zero.
    buffer.resize(std::min(static_cast<size_t>(written), bufferSize - 1));
    return buffer;
}
} // namespace

CLoggerCore::~CLoggerCore()
{
    if (m_file != nullptr)
    {
        m_close(m_file);
    }
}

bool CLoggerCore::Write(const char* data, size_t length)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_file == nullptr)
    {
        return false;
    }
    const bool written = std::fwrite(data, 1, length, m_file) == length;
    // fflush stands first so that it runs even after a short fwrite; both must succeed for true.
    return std::fflush(m_file) == 0 && written;
}

// The caller must hold m_mutex. A missing folder (ENOENT) is the one failure that is retried,
// once, after the parent folders have been created.
int CLoggerCore::openLocked(const std::string& path)
{
    int error = 0;
    FILE* file = openAppend(path, error);
    if (file == nullptr && error == ENOENT)
    {
        std::error_code ec;
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        if (!parent.empty() && std::filesystem::create_directories(parent, ec) && !ec)
        {
            file = openAppend(path, error);
        }
    }
    // The previous file is closed even when the new one could not be opened. The core then has no
    // file and an empty path, so a later Init with the same path tries again.
    if (m_file != nullptr)
    {
        m_close(m_file);
        m_file = nullptr;
        m_path.clear();
    }
    if (file != nullptr)
    {
        m_file = file;
        m_path = path;
    }
    return error;
}

int CLoggerCore::Init(const std::string& path, bool& sameFile)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Paths are compared as text, so another spelling of the same file counts as a new one and
    // reopens it.
    sameFile = m_file != nullptr && path == m_path;
    if (sameFile)
    {
        return 0;
    }
    return openLocked(path);
}

int CLoggerCore::ResetFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return openLocked(path);
}

void CBaseLogger::SetThreadMark(const char* mark)
{
    // A null mark clears the old one. strnlen stops at 7, so a longer mark is cut and need not end
    // in a zero byte within those 7.
    t_threadMark.assign(mark == nullptr ? "" : mark, mark == nullptr ? 0 : strnlen(mark, 7));
}

const char* CBaseLogger::GetThreadMark()
{
    // The pointer refers to this thread's own string and is good only until the thread sets its
    // mark again or ends.
    return t_threadMark.c_str();
}

std::string CBaseLogger::FormatNumber(unsigned value)
{
    return std::to_string(value);
}

std::string CBaseLogger::BeginLine()
{
    timeval now{};
    ::gettimeofday(&now, nullptr);
    std::tm local{};
    ::localtime_r(&now.tv_sec, &local);
    char stamp[64];
    // tm_mon counts from 0 and tm_year from 1900: month 0 prints as 01, year 124 as 24, and 42,999
    // microseconds as .042.
    std::snprintf(stamp, sizeof stamp, "%02d.%02d.%02d %02d:%02d:%02d.%03d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year % 100, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_usec / 1000));
    // Only the low 32 bits of the thread handle are printed, so handles that differ above them
    // look alike in the log.
    const unsigned threadId = static_cast<unsigned>(static_cast<uint64_t>(pthread_self()));
    std::string line(stamp);
    line += " (" + FormatNumber(threadId);
    if (!t_threadMark.empty())
    {
        line += ":" + t_threadMark;
    }
    line += "): ";
    return line;
}

std::string CBaseLogger::EndLine(std::string line, const std::string& text)
{
    line += text;
    line += '\n';
    // The limit includes the time stamp, prefix and line feed. A line of 2,048 bytes stays whole;
    // one of 2,049 is cut to 2,048 and its last four bytes become "...\n", so it still ends the
    // line.
    if (line.size() > MAX_LINE)
    {
        line.resize(MAX_LINE);
        line.replace(MAX_LINE - 4, 4, "...\n");
    }
    return line;
}

bool CBaseLogger::WriteToFile(const std::string& line)
{
    return m_core.Write(line.data(), line.size());
}

bool CBaseLogger::WriteLine(const char* format, va_list arguments)
{
    return WriteToFile(EndLine(BeginLine(), TLogWriter::compose_list(format, arguments)));
}

bool CBaseLogger::WriteServiceMessage(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const bool written = WriteLine(format, arguments);
    va_end(arguments);
    return written;
}

bool CDefaultLogger::Write(uint8_t level, const char* format, ...)
{
    // At level 1, calls with level 0 or 1 are written and 2 is skipped. A skipped line is no
    // failure, hence true.
    if (level > m_core.GetLevel())
    {
        return true;
    }
    va_list arguments;
    va_start(arguments, format);
    const bool written = WriteLine(format, arguments);
    va_end(arguments);
    return written;
}

bool CDefaultLogger::Write(uint8_t level, const std::string& text)
{
    if (level > m_core.GetLevel())
    {
        return true;
    }
    return WriteToFile(EndLine(BeginLine(), text));
}

} // namespace telm

int TLogWriter::Init(const std::string& path, const char* threadMark)
{
    telm::CBaseLogger::SetThreadMark(threadMark);
    bool sameFile = false;
    const int error = m_core.Init(path, sameFile);
    // The opening line is written once per newly opened file; a repeated Init with the same path
    // only renews the calling thread's mark.
    if (error == 0 && !sameFile)
    {
        m_logger.WriteServiceMessage("Init log: PID=%d, LogLevel=%d, File='%s'", static_cast<int>(::getpid()),
                                     static_cast<int>(m_core.GetLevel()), path.c_str());
    }
    return error;
}

uint8_t TLogWriter::SetLogLevel(uint8_t level)
{
    // The exchange is atomic, so when two threads change the level at once, each reports the value
    // it really replaced.
    const uint8_t previous = m_core.ExchangeLevel(level);
    if (previous != level)
    {
        m_logger.WriteServiceMessage("SetLogLevel: %d -> %d", static_cast<int>(previous), static_cast<int>(level));
    }
    return previous;
}

bool TLogWriter::Write(uint8_t level, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string text = compose_list(format, arguments);
    va_end(arguments);
    // Passing a std::string picks the overload that takes finished text, so a "%" in it is not
    // read as a format again.
    return m_logger.Write(level, text);
}

std::string TLogWriter::compose_list(const char* format, va_list arguments)
{
    return telm::vformat(10000, format, arguments);
}
