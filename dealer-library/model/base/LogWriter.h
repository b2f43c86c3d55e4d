// The engine's own log writer: level-filtered, time-stamped lines appended
// to one file, built on a small logger core. Lines from any thread are
// serialised by the core's mutex; formatting happens outside it, in the
// calling thread's own buffers. A line is at most 2,048 bytes: a longer one
// is cut and ends in "...\n".
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

namespace telm
{
class CLoggerCore
{
public:
    CLoggerCore() = default;
    ~CLoggerCore();
    CLoggerCore(const CLoggerCore&) = delete;
    CLoggerCore& operator=(const CLoggerCore&) = delete;

    // Writes and flushes; true only when a file is open and all went out.
    bool Write(const char* data, size_t length);
    // Opens path for appending (creating missing folders); the same path
    // again changes nothing and sets sameFile. 0 or the system error.
    int Init(const std::string& path, bool& sameFile);
    // Opens path anew even when it is the open file.
    int ResetFile(const std::string& path);
    uint8_t GetLevel() const { return m_level.load(); }
    uint8_t ExchangeLevel(uint8_t level) { return m_level.exchange(level); }

private:
    int openLocked(const std::string& path);

    std::mutex m_mutex;
    std::string m_path;
    FILE* m_file = nullptr;
    int (*m_close)(FILE*) = &std::fclose;
    std::atomic<uint8_t> m_level{1};
};

class CBaseLogger
{
public:
    static constexpr size_t MAX_LINE = 2048;

    explicit CBaseLogger(CLoggerCore& core) : m_core(core) {}

    // The calling thread's mark (up to 7 characters) and prefix.
    static void SetThreadMark(const char* mark);
    static const char* GetThreadMark();
    bool WriteLine(const char* format, va_list arguments);
    bool WriteServiceMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));

protected:
    // Time stamp and thread prefix of a new line.
    static std::string BeginLine();
    // Text, line feed and the length limit.
    static std::string EndLine(std::string line, const std::string& text);
    bool WriteToFile(const std::string& line);
    static std::string FormatNumber(unsigned value);

    CLoggerCore& m_core;
};

class CDefaultLogger : public CBaseLogger
{
public:
    using CBaseLogger::CBaseLogger;

    // Lines above the core's level are skipped and answer true.
    bool Write(uint8_t level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    bool Write(uint8_t level, const std::string& text);
};
} // namespace telm

class TLogWriter
{
public:
    // Level 1, no file.
    TLogWriter() : m_logger(m_core) {}

    // Sets the thread's mark, opens the file and, when it is newly opened,
    // writes "Init log: PID=…, LogLevel=…, File='…'". 0 or the error.
    int Init(const std::string& path, const char* threadMark);
    // The previous level; a change is written as a service line.
    uint8_t SetLogLevel(uint8_t level);
    uint8_t GetLogLevel() const { return m_core.GetLevel(); }
    bool Write(uint8_t level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // The formatted text, at most 9,999 characters; the empty text when the
    // format cannot be rendered at all.
    static std::string compose_list(const char* format, va_list arguments);

private:
    telm::CLoggerCore m_core;
    telm::CDefaultLogger m_logger;
};
