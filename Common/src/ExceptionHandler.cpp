// The class-based signal-to-exception reporter. Built with
// -fnon-call-exceptions, so that the exception thrown here may leave the
// signal handler.

#include "ExceptionHandler.h"

#include "CrashHandler.h"

#include <ravek/events.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <iostream>
#include <pthread.h>
#include <stdexcept>

namespace telm
{
namespace callstack
{

void Output::ModuleListBegin()
{
    WriteLine(">>=========== Module List ============");
}

void Output::ModuleLine(const std::string& line)
{
    WriteLine(line);
}

void Output::ModuleListEnd()
{
    WriteLine("<<=========== Module List ============");
}

void Output::CallStackBegin()
{
    WriteLine(">>============ Call Stack ============");
}

void Output::FrameLine(const std::string& line)
{
    WriteLine(line);
}

void Output::CallStackEnd()
{
    WriteLine("<<============ Call Stack ============");
}

void Output::WriteLine(const std::string& line)
{
    std::cout << line << std::endl;
}

StackWalker::StackWalker() : output_(se::MakeDefaultOutput())
{
}

StackWalker::~StackWalker() = default;

void StackWalker::SetOutput(std::shared_ptr<Output> output)
{
    output_ = std::move(output);
}

bool StackWalker::Walk()
{
    output_->CallStackBegin();
    void* frames[100];
    const int count = ::backtrace(frames, 100);
    char** texts = ::backtrace_symbols(frames, count);
    if (!texts)
    {
        output_->CallStackEnd();
        return false;
    }
    for (int i = 0; i < count; ++i)
        output_->FrameLine(texts[i] ? texts[i] : "");
    std::free(texts);
    output_->CallStackEnd();
    return true;
}

} // namespace callstack

namespace se
{

void Output::ExceptionBegin()
{
    WriteLine(">>============ Exception =============");
}

void Output::ExceptionLine(const std::string& line)
{
    WriteLine(line);
}

void Output::ExceptionEnd()
{
    WriteLine("<<============ Exception =============");
}

std::shared_ptr<Output> MakeDefaultOutput()
{
    return std::make_shared<Output>();
}

HandlerBase::HandlerBase(int tag) : output_(MakeDefaultOutput()), tag_(tag)
{
}

HandlerBase::~HandlerBase() = default;

void HandlerBase::Throw(int code, const std::string& text)
{
    throw std::runtime_error(text + " [code:" + std::to_string(code) + "]");
}

void HandlerBase::SetOutput(std::shared_ptr<Output> output)
{
    output_ = std::move(output);
}

std::string DescribeSignal(int signal, int code)
{
    // The crash report's table of descriptions serves both reports.
    char fallback[32];
    const std::string name = ravek::DescribeSignal(signal, code, fallback, sizeof fallback);
    return "Exception " + name + " [" + std::to_string(signal) + ":" + std::to_string(code) + "] occurred.";
}

void Handler::Handle(int signal, int code)
{
    const int osError = errno;
    ReportException(signal, code);
    ReportCallStack();
    OnSignal(signal, code);
    if (ShouldAbort())
        Abort();
    // Leaving the handler by an exception skips the signal return that
    // would unblock the signal: without this the thread's next fault of the
    // same kind would find it blocked and the system would kill the process.
    if (signal > 0 && signal < NSIG)
    {
        sigset_t mask;
        ::sigemptyset(&mask);
        ::sigaddset(&mask, signal);
        ::pthread_sigmask(SIG_UNBLOCK, &mask, nullptr);
    }
    Throw(osError, DescribeSignal(signal, code));
    // Only an override of Throw that returns gets here; the interrupted
    // code cannot go on.
    std::abort();
}

void Handler::ReportException(int signal, int code)
{
    Output& output = *GetOutput();
    output.ExceptionBegin();
    output.ExceptionLine(DescribeSignal(signal, code));
    output.ExceptionEnd();
}

void Handler::ReportCallStack()
{
    callstack::StackWalker walker;
    walker.SetOutput(GetOutput());
    walker.Walk();
}

void Handler::OnSignal(int, int)
{
}

void Handler::Abort()
{
    GetOutput()->WriteLine("!!! Abort process. Check created dump if automatic dumping is configured.");
    struct sigaction action
    {
    };
    action.sa_handler = SIG_DFL;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(SIGABRT, &action, nullptr);
    std::abort();
}

bool Handler::ShouldAbort()
{
    return false;
}

void InstallSignalHandlers(void (*handler)(int, siginfo_t*, void*))
{
    struct Entry
    {
        int signal;
        const char* name;
    };
    const Entry entries[] = {{SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"}, {SIGFPE, "SIGFPE"}, {SIGILL, "SIGILL"}};
    for (const Entry& entry : entries)
    {
        struct sigaction action
        {
        };
        action.sa_sigaction = handler;
        ::sigemptyset(&action.sa_mask);
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        if (::sigaction(entry.signal, &action, nullptr) != 0)
            MakeDefaultOutput()->WriteLine(std::string("set sigaction(") + entry.name + ") failed.");
    }
}

void SignalHandler(int signal, siginfo_t* information, void*)
{
    Handler handler(0);
    handler.Handle(signal, information ? information->si_code : 0);
}

} // namespace se
} // namespace telm

namespace mivo
{

void ExceptionHandlerOutput::ModuleListBegin()
{
    WriteLine("[ModuleList] ------------- Begin -------------");
}

void ExceptionHandlerOutput::ModuleListEnd()
{
    WriteLine("[ModuleList] ------------- End ---------------");
}

void ExceptionHandlerOutput::CallStackBegin()
{
    WriteLine(" [CallStack] ------------- Begin -------------");
    WriteLine(" [CallStack]            Address:              Frame:");
}

void ExceptionHandlerOutput::CallStackEnd()
{
    WriteLine(" [CallStack] ------------- End ---------------");
}

void ExceptionHandlerOutput::WriteLine(const std::string& line)
{
    event("%s", line.c_str());
}

void ExceptionHandlerOutput::ExceptionBegin()
{
}

void ExceptionHandlerOutput::ExceptionEnd()
{
}

} // namespace mivo
