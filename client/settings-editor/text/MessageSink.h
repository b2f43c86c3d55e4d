// Where the model, the reader and the host services hand what they have to
// tell a person: a bad line of the settings file, a value refused, a user
// the host does not know. The floor that shows things sets the sink (the
// editor's message boxes set theirs when the library is loaded: a box, or a
// row of the load-errors window while a file loads); the reader collects
// what a load tells into rows of its own, and the tests and tools record
// the messages the same way, so nothing of a window is needed to read a
// file.
//
// Threads: the window thread sets the sink; a thread that reads part of a
// file for the window thread tells its own sink (TThreadMessageSinkScope),
// whose messages the reader then hands on in the file's order.
#pragma once

#include <utility>
#include <vector>

#include "vcl/SysUtils.h"

namespace scrivel
{

using vcl::AnsiString;

class TMessageSink
{
public:
    virtual void Tell(const AnsiString& text) = 0;
    // The same with a text the teller no longer needs: a sink that keeps
    // texts keeps this one without a copy.
    virtual void Take(AnsiString&& text) { Tell(text); }

protected:
    ~TMessageSink() = default;
};

// The sink set last; null when none is (what is told is then dropped).
TMessageSink* MessageSink();
void SetMessageSink(TMessageSink* sink);
// Hands the text to the calling thread's own sink when it has one, else to
// the sink set.
void TellMessage(const AnsiString& text);
void TellMessage(AnsiString&& text);

// Keeps what it is told, in its order.
class TRecordedMessages final : public TMessageSink
{
public:
    void Tell(const AnsiString& text) override { messages.push_back(text); }
    void Take(AnsiString&& text) override { messages.push_back(std::move(text)); }

    std::vector<AnsiString> messages;
};

// The sink for the scope's life; the one before comes back at its end.
class TMessageSinkScope
{
public:
    explicit TMessageSinkScope(TMessageSink& sink) : previous_(MessageSink()) { SetMessageSink(&sink); }
    ~TMessageSinkScope() { SetMessageSink(previous_); }
    TMessageSinkScope(const TMessageSinkScope&) = delete;
    TMessageSinkScope& operator=(const TMessageSinkScope&) = delete;

private:
    TMessageSink* previous_;
};

// The calling thread's own sink for the scope's life: what the thread
// tells goes there, not to the sink set (which other threads share).
class TThreadMessageSinkScope
{
public:
    explicit TThreadMessageSinkScope(TMessageSink& sink);
    ~TThreadMessageSinkScope();
    TThreadMessageSinkScope(const TThreadMessageSinkScope&) = delete;
    TThreadMessageSinkScope& operator=(const TThreadMessageSinkScope&) = delete;

private:
    TMessageSink* previous_;
};

// A message as a row of the load-errors list holds it: each carriage
// return a blank, the line feeds kept to break the row's text into lines.
AnsiString LoadErrorRowText(const AnsiString& message);
// The same made of the message itself.
void MakeLoadErrorRowText(AnsiString& message);

} // namespace scrivel
