#include "kerbo/ProcessUtils.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ostream>
#include <pthread.h>
#include <system_error>
#include <unistd.h>

namespace kerbo
{

namespace
{
// Every record names the process; asking the kernel each time costs a
// system call, so the id is kept and forgotten in a forked child.
std::atomic<pid_t> g_processId{0};

void ForgetProcessId()
{
    g_processId.store(0, std::memory_order_relaxed);
}

struct ForkWatch
{
    ForkWatch() { ::pthread_atfork(nullptr, nullptr, &ForgetProcessId); }
} g_forkWatch;
} // namespace

pid_t currentProcessId()
{
    pid_t id = g_processId.load(std::memory_order_relaxed);
    if (id == 0)
    {
        id = ::getpid();
        g_processId.store(id, std::memory_order_relaxed);
    }
    return id;
}

std::uint64_t currentThreadId()
{
    return static_cast<std::uint64_t>(::pthread_self());
}

int lastOsError()
{
    return errno;
}

void killSelf()
{
    ::kill(::getpid(), SIGKILL);
    // SIGKILL cannot be caught; should delivery lag, wait for it.
    for (;;)
        ::pause();
}

void debugBreak()
{
    ::raise(SIGTRAP);
}

namespace
{
bool isTrimSpace(char c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}
} // namespace

void rtrimInPlace(char* text)
{
    if (!text)
        return;
    std::size_t len = std::strlen(text);
    while (len > 0 && isTrimSpace(text[len - 1]))
        --len;
    text[len] = '\0';
}

void ltrimInPlace(char* text)
{
    if (!text)
        return;
    std::size_t skip = 0;
    while (text[skip] != '\0' && isTrimSpace(text[skip]))
        ++skip;
    if (skip > 0)
        std::memmove(text, text + skip, std::strlen(text + skip) + 1);
}

void trimInPlace(char* text)
{
    rtrimInPlace(text);
    ltrimInPlace(text);
}

std::string OsErrorCode::message() const
{
    std::string text = std::system_category().message(value_);
    const std::string::size_type dot = text.rfind('.');
    if (dot != std::string::npos && dot != 0)
        text.erase(dot);
    return text;
}

std::ostream& operator<<(std::ostream& out, const OsErrorCode& code)
{
    return out << code.message() << " (code: " << code.value() << ")";
}

} // namespace kerbo
