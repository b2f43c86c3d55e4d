#pragma once
// VornikStream: a one-shot message to the outside control library. Stream
// the text in, then flush: the control library's SendInfo receives a
// 904-byte record (level, text, flag) and the text is written to the logs
// as well, so without the control library the message still reaches them.
// An object belongs to the thread that made it.

#include "kerbo/ControlLibrary.h"
#include "kerbo/Dll.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace kerbo
{

class VornikStream
{
public:
    static constexpr std::size_t kRecordSize = 904;
    static constexpr std::size_t kTextSize = 900;
    static constexpr std::int32_t kMessageType = 17;

    // level 1 or 2: an information record; 4: an error record. Loads the
    // control library (ControlLibraryPath); throws Dll::FuncNotFoundError
    // when the library is there but has no SendInfo.
    VornikStream(std::uint32_t level, std::uint8_t flag);
    // The same with the control library taken from libraryPath.
    VornikStream(std::uint32_t level, std::uint8_t flag, const std::string& libraryPath);

    template <typename T>
    VornikStream& operator<<(const T& value)
    {
        buffer_ << value;
        return *this;
    }

    // Sends the text (cut to 900 bytes) and logs it; the buffer then starts
    // over.
    void flush();

    // The record flush hands to SendInfo for a text.
    static void BuildRecord(unsigned char (&record)[kRecordSize], std::uint32_t level, std::uint8_t flag,
                            const char* text);

private:
    std::uint32_t level_;
    std::uint8_t flag_;
    std::ostringstream buffer_;
    Dll library_;
    SendInfoFunction sendInfo_ = nullptr;
};

} // namespace kerbo
