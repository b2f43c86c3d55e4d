#include "MetricsIndicator.h"

#include "FileUtils.h"
#include "Thread.h"
#include "Win32Linux.h"

#include <sys/times.h>

#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace hestor::metrics
{

namespace
{

using DeventFn = void (*)(int, const char*, ...);
using UtilInitFn = int (*)(const char*, const char*, const char*, const char*);

std::mutex g_lock;
std::condition_variable g_wake;
bool g_stop = false;
std::thread g_thread;

// The previous readings of GetCpuUsage.
clock_t g_prevTicks = 0;
clock_t g_prevUser = 0;
clock_t g_prevSystem = 0;

} // namespace

void StartMetricsIndicator(bool window, const char* logPath)
{
    char value[64] = {};
    const DWORD length = GetEnvironmentVariable("start_metrics", value, sizeof(value));
    if (length == 0 || length >= sizeof(value) || value[0] == '\0')
        return;

    std::lock_guard<std::mutex> guard(g_lock);
    if (g_thread.joinable())
        return;
    g_stop = false;
    if (window)
    {
        g_thread = std::thread(MetricsIndicatorGuiThreadProc);
        return;
    }
    const int seconds = std::atoi(value);
    if (seconds <= 0)
        return;
    g_thread = std::thread(MetricsIndicatorConsoleThreadProc, seconds, std::string(logPath ? logPath : ""));
}

void StopMetricsIndicator()
{
    std::thread thread;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        g_stop = true;
        thread = std::move(g_thread);
    }
    g_wake.notify_all();
    if (thread.joinable())
        thread.join();
}

void MetricsIndicatorConsoleThreadProc(int seconds, const std::string& logPath)
{
    // Only a library the process already holds: asking never loads one.
    HMODULE library = GetModuleHandle(Library::FileUtils::GetPlatformName("ravek").c_str());
    if (library == nullptr)
        return;
    const auto devent = GetProcAddressAs<DeventFn>(library, "devent");
    const auto util_init = GetProcAddressAs<UtilInitFn>(library, "util_init");
    if (devent == nullptr || util_init == nullptr)
        return;

    MA::SetThreadName("metrics");
    util_init(logPath.c_str(), logPath.c_str(), "MA_L", nullptr);
    std::unique_lock<std::mutex> guard(g_lock);
    while (!g_stop)
    {
        guard.unlock();
        const long memory = GetMemUsage();
        const unsigned long cpu = GetCpuUsage();
        devent(0, " Mem: %s CPU: %.2f", Format(memory).c_str(), static_cast<double>(cpu) / 100.0);
        guard.lock();
        g_wake.wait_for(guard, std::chrono::seconds(seconds), [] { return g_stop; });
    }
}

void MetricsIndicatorGuiThreadProc()
{
}

long GetMemUsage()
{
    FILE* file = std::fopen("/proc/self/status", "r");
    if (file == nullptr)
        return -1;
    long result = -1;
    char line[128];
    while (std::fgets(line, sizeof(line), file) != nullptr)
    {
        const char* found = std::strstr(line, "VmRSS:");
        if (found != nullptr)
        {
            result = std::strtol(found + 7, nullptr, 10);
            break;
        }
    }
    std::fclose(file);
    return result;
}

unsigned long GetCpuUsage()
{
    struct tms now
    {
    };
    const clock_t ticks = ::times(&now);
    if (ticks == g_prevTicks)
        return static_cast<unsigned long>(-1);
    const double used = static_cast<double>((now.tms_utime + now.tms_stime) - (g_prevUser + g_prevSystem));
    const unsigned long result = static_cast<unsigned long>(used * 10000.0 / static_cast<double>(ticks - g_prevTicks));
    g_prevTicks = ticks;
    g_prevUser = now.tms_utime;
    g_prevSystem = now.tms_stime;
    return result;
}

void MyLog(const char* format, ...)
{
    static std::mutex lock;
    static FILE* file = nullptr;
    static bool opened = false;
    std::lock_guard<std::mutex> guard(lock);
    if (!opened)
    {
        opened = true;
        file = std::fopen("log.log.log", "w");
    }
    if (file == nullptr)
        return;
    char text[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    std::fprintf(file, "[%02d/%02d %02d:%02d:%02d.%03d] %s ", now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond,
                 now.wMilliseconds, text);
    std::fflush(file);
}

} // namespace hestor::metrics
