/*
 * Turns failed checks into a text in the error log and then breaks into the debugger. The three
 * failure functions build and write their text before breaking, because the break may end the
 * process. Their one shared state is an atomic flag that suppresses the break; while it is set,
 * they return to the caller after reporting.
 */
#include "kerbo/Assert.h"

#include "kerbo/EventSink.h"
#include "kerbo/Exception.h"
#include "kerbo/ProcessUtils.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <iostream>

namespace mivo
{

namespace
{

std::atomic<bool> g_noBreak{false};

// Builds a report line; a null chunk ends the text at that point.
class ReportText
{
public:
    ReportText& operator<<(const char* chunk)
    {
        // A null chunk ends the report for good: later chunks are dropped too, so a null function
        // name leaves a text that stops after " in function ".
        if (!chunk)
            stopped_ = true;
        else if (!stopped_)
            text_ += chunk;
        return *this;
    }
    ReportText& operator<<(const std::string& chunk) { return *this << chunk.c_str(); }
    ReportText& operator<<(int number) { return *this << std::to_string(number); }
    const std::string& str() const { return text_; }

private:
    std::string text_;
    bool stopped_ = false;
};

void Break()
{
    if (!g_noBreak.load())
        kerbo::debugBreak();
}

std::string ConditionReport(const char* condition, const char* function, const char* file, int line)
{
    ReportText text;
    text << "Assertion Failed: "
         << "\"" << condition << "\""
         << " in function " << function << ", file " << file << ", line " << line << ".";
    return text.str();
}

} // namespace

void AssertFailImpl(const char* condition, const char* function, const char* file, int line)
{
    const std::string text = ConditionReport(condition, function, file, line);
    // The text goes in as an argument, not as the format, so a percent sign in a condition such as
    // a % b is printed unchanged.
    kerbo::events::Error("%s", text.c_str());
    Break();
}

void AssertCompareFailImpl(const char* leftValue, const char* rightValue, const char* expectation, const char* op,
                           const char* leftExpr, const char* rightExpr, const char* function, const char* file,
                           int line)
{
    ReportText text;
    text << "Assertion Failed: Expecting that " << expectation << ","
         << " but it is not: " << leftExpr << " (which is "
         << "\"" << leftValue << "\""
         << ")"
         << " " << op << " " << rightExpr << " (which is "
         << "\"" << rightValue << "\""
         << ")"
         << " in function " << function << ", file " << file << ", line " << line << ".";
    std::cerr << text.str() << std::endl;
    kerbo::events::Error("%s", text.str().c_str());
    Break();
}

// Must be called while an exception is being handled: the bare throw below raises it again to sort
// it by type, and with none in flight that ends in std::terminate.
void AssertFailNoExceptionImpl(const char* function, const char* file, int line)
{
    std::string category = "UNKNOWN";
    std::string message = "Unresolved Exception";
    bool unknown = false;
    try
    {
        throw;
    }
    catch (const Exception& e)
    {
        // Handlers are tried in order, so a type that also matches std::exception is labelled
        // LOCAL only because this handler comes first.
        category = "LOCAL";
        message = e.what();
    }
    catch (const std::exception& e)
    {
        category = "STANDART";
        message = e.what();
    }
    catch (const char* text)
    {
        category = "C-STRING";
        message = text ? text : "";
    }
    catch (int code)
    {
        category = "INTEGER";
        message = "Code: " + std::to_string(code);
    }
    catch (long code)
    {
        category = "INTEGER";
        message = "Code: " + std::to_string(code);
    }
    catch (unsigned code)
    {
        category = "INTEGER";
        message = "Code: " + std::to_string(code);
    }
    catch (unsigned long code)
    {
        category = "INTEGER";
        message = "Code: " + std::to_string(code);
    }
    catch (...)
    {
        unknown = true;
    }
    // A type that no handler above names gets two records: this one, then the general text below
    // with category UNKNOWN.
    if (unknown)
        AssertFailImpl("\"Unhandled exception caught\"", "AssertFailNoExceptionImpl", file, line);

    ReportText text;
    text << "Unhandled " << category << " exception caught"
         << " in function " << function << ","
         << " file " << file << ","
         << " line " << line << ":"
         << " "
         << "\"" << message << "\""
         << ".";
    try
    {
        std::cerr << text.str() << std::endl;
        kerbo::events::Error("%s", text.str().c_str());
    }
    catch (...)
    {
        // Reached when writing the report throws; AssertFailImpl does its own Break, so the return
        // avoids a second one.
        AssertFailImpl("\"Unhandled exception caught\"", "WriteExceptionReport", file, line);
        return;
    }
    Break();
}

bool SetAssertNoBreak(bool noBreak)
{
    // Returns the previous setting, so a caller can put it back afterwards.
    return g_noBreak.exchange(noBreak);
}

} // namespace mivo
