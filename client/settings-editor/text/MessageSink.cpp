#include "text/MessageSink.h"

#include <algorithm>

namespace scrivel
{
namespace
{

TMessageSink* sink = nullptr;

} // namespace

TMessageSink* MessageSink()
{
    return sink;
}

void SetMessageSink(TMessageSink* next)
{
    sink = next;
}

void TellMessage(const AnsiString& text)
{
    if (sink != nullptr)
    {
        sink->Tell(text);
    }
}

AnsiString LoadErrorRowText(const AnsiString& message)
{
    AnsiString row = message;
    std::replace(row.begin(), row.end(), '\r', ' ');
    return row;
}

} // namespace scrivel
