#pragma once
// Debug texts built slice by slice and written to the events log as one
// level-0 record when the object goes, but only when the debug level at
// construction allowed it. An object belongs to the thread that made it.

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <sstream>
#include <string>

namespace kerbo
{

// One record: "<name>:" followed by what was streamed in.
class DebugStream
{
public:
    // Disabled when level is not 0 and the debug level is below it. A null
    // name leaves the record empty whatever is streamed in.
    DebugStream(const char* name, int level);
    DebugStream(const DebugStream&) = delete;
    DebugStream& operator=(const DebugStream&) = delete;
    // Writes the record when enabled.
    ~DebugStream();

    bool IsEnabled() const { return text_ != nullptr; }
    // Only when enabled.
    std::ostream& Stream() { return *text_; }

    template <typename T>
    DebugStream& operator<<(const T& value)
    {
        if (text_)
            *text_ << value;
        return *this;
    }

private:
    std::unique_ptr<std::ostringstream> text_;
};

// Several records, one per line, written in order when the object goes.
class DebugLines
{
public:
    // Enabled when level is 0 or not above the debug level.
    explicit DebugLines(int level);
    DebugLines(const DebugLines&) = delete;
    DebugLines& operator=(const DebugLines&) = delete;
    ~DebugLines();

    bool IsEnabled() const { return enabled_; }
    std::ostream& Stream() { return text_; }

    // "<name>:" then " <hex>" per byte; a line longer than 120 characters
    // goes on as "<name>_2:", "<name>_3:", ... Text streamed in before and
    // not ended by a dump is dropped.
    void DumpBytes(const char* name, const std::uint8_t* data, int length);

    const std::list<std::string>& Lines() const { return lines_; }

private:
    void EndLine();

    bool enabled_;
    std::ostringstream text_;
    std::list<std::string> lines_;
};

// value formatted into buffer (size bytes, always terminated). A text that
// does not fit keeps its first size - 2 characters followed by '*'.
void FormatMarked(const char* format, char* buffer, std::size_t size, double value);

// Raises the library's error (an exception derived from std::exception)
// with the collected text as its message. Does not return.
[[noreturn]] void RaiseText(const std::ostringstream& text);

// Writes message as one events record, makes sure the queued events reach
// the file, and ends the process abnormally.
[[noreturn]] void FatalStop(const char* message);

} // namespace kerbo
