#include "kerbo/Vornik.h"

#include "kerbo/Assert.h"
#include "kerbo/DebugStream.h"
#include "kerbo/EventSink.h"

#include <cstring>

namespace kerbo
{

VornikStream::VornikStream(std::uint32_t level, std::uint8_t flag) : VornikStream(level, flag, ControlLibraryPath())
{
}

VornikStream::VornikStream(std::uint32_t level, std::uint8_t flag, const std::string& libraryPath)
    : level_(level), flag_(flag), library_(libraryPath, nullptr)
{
    if (library_.IsLoaded())
        sendInfo_ = reinterpret_cast<SendInfoFunction>(library_.GetFunction("SendInfo"));
}

void VornikStream::BuildRecord(unsigned char (&record)[kRecordSize], std::uint32_t level, std::uint8_t flag,
                               const char* text)
{
    std::memset(record, 0, sizeof record);
    const std::uint16_t low = static_cast<std::uint16_t>(level & 0xFFFFu);
    std::memcpy(record, &low, sizeof low);
    std::size_t length = 0;
    if (text)
        while (length < kTextSize && text[length] != '\0')
            ++length;
    std::memcpy(record + 2, text, length);
    record[kRecordSize - 1] = flag;
}

void VornikStream::flush()
{
    // The buffer may still hold an older, longer text past this one.
    buffer_ << '\0';
    const std::string content = buffer_.str();
    const char* text = content.c_str();

    if (sendInfo_)
    {
        unsigned char record[kRecordSize];
        BuildRecord(record, level_, flag_, text);
        sendInfo_(0, kMessageType, record);
    }

    switch (level_)
    {
    case 4:
        kerbo::events::Error("%s", text);
        break;
    case 1:
    case 2:
        DebugStream("Info", 0) << "message<" << text << ">";
        break;
    default:
        mivo::AssertFailImpl("false", "flush", __FILE__, __LINE__);
        DebugStream("Info", 0) << "message<" << text << ">";
        break;
    }
    buffer_.seekp(0);
}

} // namespace kerbo
