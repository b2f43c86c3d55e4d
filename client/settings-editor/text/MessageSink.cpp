#include "text/MessageSink.h"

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
    for (char& c : row)
    {
        if (c == '\r')
        {
            c = ' ';
        }
    }
    return row;
}

} // namespace scrivel
