#pragma once
// Identity of the calling process and thread, the last system error, the two
// ways the library stops its own process, and in-place trimming of C texts.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <sys/types.h>

namespace kerbo
{

pid_t currentProcessId();

// The calling thread's native handle as a number; the record header prints it.
std::uint64_t currentThreadId();

// errno of the calling thread.
int lastOsError();

// Sends SIGKILL to the own process. Never returns.
[[noreturn]] void killSelf();

// Raises SIGTRAP in the own process so that a debugger stops here; without a
// debugger or a handler the process ends with a core image.
void debugBreak();

// Whitespace here is exactly tab, line feed, carriage return and blank.
// Each function changes the text in place; a null text is left alone.
void rtrimInPlace(char* text);
void ltrimInPlace(char* text);
void trimInPlace(char* text);

// An operating-system error number (as errno reports it) with its text.
class OsErrorCode
{
public:
    explicit OsErrorCode(int value) : value_(value) {}

    int value() const { return value_; }
    bool hasError() const { return value_ != 0; }

    // The system's text for the number, cut before its last full stop (a
    // full stop at the very start is kept, and so is a text without one).
    std::string message() const;

private:
    int value_;
};

// Writes the message followed by " (code: N)".
std::ostream& operator<<(std::ostream& out, const OsErrorCode& code);

} // namespace kerbo
