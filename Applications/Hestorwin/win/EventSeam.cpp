#include "EventSeam.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace hestor::win
{
namespace
{

std::mutex g_lock;
std::string g_path;

std::string DefaultPath()
{
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof(path));
    if (length == 0 || length >= sizeof(path))
        return "hestor.log";
    std::string text(path, length);
    const std::size_t dot = text.find_last_of('.');
    const std::size_t slash = text.find_last_of("\\/");
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        text.erase(dot);
    return text + ".log";
}

void WriteLine(const char* format, va_list args)
{
    char text[2000];
    const int written = std::vsnprintf(text, sizeof(text), format, args);
    if (written < 0)
        return;
    std::lock_guard<std::mutex> guard(g_lock);
    if (g_path.empty())
        g_path = DefaultPath();
    // Opened for each line, so that a reader in another process sees every
    // line as soon as the call returns.
    FILE* file = std::fopen(g_path.c_str(), "ab");
    if (file == nullptr)
        return;
    std::fputs(text, file);
    std::fputc('\n', file);
    std::fclose(file);
}

} // namespace

void SetEventSeamFile(const char* path)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_path = path != nullptr ? path : "";
}

const char* GetEventSeamFile()
{
    std::lock_guard<std::mutex> guard(g_lock);
    if (g_path.empty())
        g_path = DefaultPath();
    return g_path.c_str();
}

} // namespace hestor::win

extern "C" void devent(int /*level*/, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    hestor::win::WriteLine(format, args);
    va_end(args);
}

extern "C" void event(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    hestor::win::WriteLine(format, args);
    va_end(args);
}
