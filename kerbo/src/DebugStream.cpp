#include "kerbo/DebugStream.h"

#include "kerbo/EventSink.h"

#include <cstdio>
#include <cstdlib>
#include <iomanip>

namespace kerbo
{

DebugStream::DebugStream(const char* name, int level)
{
    if (level != 0 && kerbo::events::DebugLevel() < level)
        return;
    text_ = std::make_unique<std::ostringstream>();
    if (!name)
    {
        text_->setstate(std::ios_base::failbit);
        return;
    }
    *text_ << name << ":";
}

DebugStream::~DebugStream()
{
    if (text_)
        kerbo::events::Debug(0, text_->str().c_str());
}

DebugLines::DebugLines(int level) : enabled_(level == 0 || level <= kerbo::events::DebugLevel())
{
}

DebugLines::~DebugLines()
{
    if (!enabled_)
        return;
    for (const std::string& line : lines_)
        kerbo::events::Debug(0, line.c_str());
}

void DebugLines::EndLine()
{
    lines_.push_back(text_.str());
    text_.str(std::string());
    text_.clear();
}

void DebugLines::DumpBytes(const char* name, const std::uint8_t* data, int length)
{
    // The width applies to the next output only: the first blank of a line
    // comes out as two.
    if (name)
        text_ << name << ":" << std::setw(2);
    else
        text_.setstate(std::ios_base::failbit);
    int lineNumber = 1;
    for (int i = 0; i < length; ++i)
    {
        text_ << ' ' << std::hex << static_cast<unsigned>(data[i]) << std::dec;
        const bool last = i + 1 == length;
        if (!last && text_.tellp() > 120)
        {
            EndLine();
            ++lineNumber;
            if (name)
                text_ << name << "_" << lineNumber << ":" << std::setw(2);
            else
                text_.setstate(std::ios_base::failbit);
        }
    }
    EndLine();
}

void FormatMarked(const char* format, char* buffer, std::size_t size, double value)
{
    if (!buffer || size == 0)
        return;
    const int length = std::snprintf(buffer, size, format, value);
    if (length < 0)
    {
        buffer[0] = '\0';
        return;
    }
    if (static_cast<std::size_t>(length) >= size && size >= 2)
    {
        buffer[size - 2] = '*';
        buffer[size - 1] = '\0';
    }
}

void RaiseText(const std::ostringstream& text)
{
    kerbo::events::Raise(__FILE__, __LINE__, text.str().c_str());
}

void FatalStop(const char* message)
{
    kerbo::events::Debug(0, message ? message : "");
    // The record would otherwise wait in the writer's queue when the
    // process ends.
    kerbo::events::Shutdown();
    std::abort();
}

} // namespace kerbo
