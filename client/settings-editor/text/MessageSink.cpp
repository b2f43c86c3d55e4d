/*
 * Passes each message to the calling thread's own sink if it has one, else to the shared one, and
 * drops it when neither is set.
 */
#include "text/MessageSink.h"

#include <algorithm>
#include <utility>

namespace scrivel
{
namespace
{

TMessageSink* sink = nullptr;
thread_local TMessageSink* threadSink = nullptr;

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
    if (threadSink != nullptr)
    {
        threadSink->Tell(text);
    }
    else if (sink != nullptr)
    {
        sink->Tell(text);
    }
}

void TellMessage(AnsiString&& text)
{
    if (threadSink != nullptr)
    {
        threadSink->Take(std::move(text));
    }
    else if (sink != nullptr)
    {
        sink->Take(std::move(text));
    }
}

TThreadMessageSinkScope::TThreadMessageSinkScope(TMessageSink& own) : previous_(threadSink)
{
    threadSink = &own;
}

TThreadMessageSinkScope::~TThreadMessageSinkScope()
{
    // Scopes may nest, and must end in reverse order on the thread that made them, since
    // threadSink is a separate variable in each thread.
    threadSink = previous_;
}

AnsiString LoadErrorRowText(const AnsiString& message)
{
    AnsiString row = message;
    MakeLoadErrorRowText(row);
    return row;
}

void MakeLoadErrorRowText(AnsiString& message)
{
    // The length stays the same: "a\r\nb" becomes "a \nb".
    std::replace(message.begin(), message.end(), '\r', ' ');
}

} // namespace scrivel
