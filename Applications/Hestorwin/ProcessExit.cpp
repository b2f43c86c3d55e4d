#include "ProcessExit.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace hestor
{

namespace
{
std::atomic<int> g_exitCode{0};
std::mutex g_handlerLock;
std::function<void()> g_handler;
} // namespace

int GetProcessExitCode()
{
    return g_exitCode.load();
}

void RequestProcessExit(int code)
{
    g_exitCode.store(code);
    std::function<void()> handler;
    {
        std::lock_guard<std::mutex> guard(g_handlerLock);
        handler = g_handler;
    }
    if (!handler)
        std::exit(code);
    handler();
}

void SetProcessExitHandler(std::function<void()> handler)
{
    std::lock_guard<std::mutex> guard(g_handlerLock);
    g_handler = std::move(handler);
}

} // namespace hestor
