#pragma once
// A class-based crash reporter beside the library's own crash translator
// (util_set_se_translator/seh_translator): a hardware-fault signal is
// written as an exception block and a call stack to an output object, and
// then thrown as std::runtime_error into the interrupted code, or the
// process is aborted.
//
// Throwing out of a signal handler needs the interrupted code compiled
// with -fnon-call-exceptions: only then does a faulting instruction inside
// a try block reach its catch. Code compiled without it ends in
// std::terminate instead.

#include <csignal>
#include <memory>
#include <string>

namespace telm
{
namespace callstack
{

// Where call stacks (and module lists) go. The default writes each line to
// standard output. Shared by reference count between walkers and handlers.
class Output
{
public:
    virtual void ModuleListBegin();
    virtual void ModuleLine(const std::string& line);
    virtual void ModuleListEnd();
    virtual void CallStackBegin();
    virtual void FrameLine(const std::string& line);
    virtual void CallStackEnd();
    virtual void WriteLine(const std::string& line);
    virtual ~Output() = default;
};

// Writes the calling thread's call stack, innermost frame first.
class StackWalker
{
public:
    StackWalker();
    virtual ~StackWalker();

    void SetOutput(std::shared_ptr<Output> output);
    // False when no frame texts could be made.
    bool Walk();

private:
    std::shared_ptr<Output> output_;
};

} // namespace callstack

namespace se
{

class Output : public callstack::Output
{
public:
    virtual void ExceptionBegin();
    virtual void ExceptionLine(const std::string& line);
    virtual void ExceptionEnd();
};

// A default output object, owned by the returned pointer.
std::shared_ptr<Output> MakeDefaultOutput();

class HandlerBase
{
public:
    // tag is kept and not read.
    explicit HandlerBase(int tag);
    virtual ~HandlerBase();

    // Throws std::runtime_error "<text> [code:<code>]".
    [[noreturn]] virtual void Throw(int code, const std::string& text);

    void SetOutput(std::shared_ptr<Output> output);
    const std::shared_ptr<Output>& GetOutput() const { return output_; }

private:
    std::shared_ptr<Output> output_;
    [[maybe_unused]] int tag_;
};

class Handler : public HandlerBase
{
public:
    using HandlerBase::HandlerBase;

    // Reports the exception and the call stack, calls OnSignal, then aborts
    // when ShouldAbort() says so and throws otherwise. Never returns.
    [[noreturn]] virtual void Handle(int signal, int code);
    virtual void ReportException(int signal, int code);
    virtual void ReportCallStack();
    virtual void OnSignal(int signal, int code);
    [[noreturn]] virtual void Abort();
    virtual bool ShouldAbort();
};

// "Exception <text> [<signal>:<code>] occurred."
std::string DescribeSignal(int signal, int code);

// Installs handler for SIGSEGV, SIGBUS, SIGFPE and SIGILL (in this order)
// for the whole process; a failure is written to a default output and the
// others are still installed.
void InstallSignalHandlers(void (*handler)(int, siginfo_t*, void*));

// The handler for InstallSignalHandlers: a default Handler's Handle.
void SignalHandler(int signal, siginfo_t* information, void* context);

} // namespace se
} // namespace telm

namespace mivo
{

// Every line becomes one events-log record; the exception block is only
// its middle line.
class ExceptionHandlerOutput : public telm::se::Output
{
public:
    void ModuleListBegin() override;
    void ModuleListEnd() override;
    void CallStackBegin() override;
    void CallStackEnd() override;
    void WriteLine(const std::string& line) override;
    void ExceptionBegin() override;
    void ExceptionEnd() override;
};

} // namespace mivo
