#include "MiniDump.h"

#include <dbghelp.h>

#include <cstdio>
#include <cstring>

namespace hestor::win
{

char g_programFolder[MAX_PATH] = {};

namespace
{

using MiniDumpWriteDumpFn = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE, PMINIDUMP_EXCEPTION_INFORMATION,
                                          PMINIDUMP_USER_STREAM_INFORMATION, PMINIDUMP_CALLBACK_INFORMATION);

// Looked up on first use and kept for the process's life. Not locked: two
// threads that fault at once may both look it up, to the same answer.
MiniDumpWriteDumpFn g_miniDumpWriteDump = nullptr;

struct DumpRequest
{
    DWORD threadId;
    EXCEPTION_POINTERS* pointers;
};

MiniDumpWriteDumpFn DumpWriter()
{
    if (g_miniDumpWriteDump != nullptr)
        return g_miniDumpWriteDump;
    HMODULE library = GetModuleHandleA("dbghelp.dll");
    if (library == nullptr)
        library = LoadLibraryA("dbghelp.dll");
    if (library == nullptr)
        return nullptr;
    g_miniDumpWriteDump =
        reinterpret_cast<MiniDumpWriteDumpFn>(reinterpret_cast<void*>(GetProcAddress(library, "MiniDumpWriteDump")));
    return g_miniDumpWriteDump;
}

DWORD WINAPI DumpThread(LPVOID parameter)
{
    const DumpRequest& request = *static_cast<const DumpRequest*>(parameter);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    WriteMiniDump(now, request.threadId, request.pointers);
    return 0;
}

} // namespace

void InitProgramFolder()
{
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof(path));
    if (length == 0 || length >= sizeof(path))
        return;
    char* slash = std::strrchr(path, '\\');
    if (slash == nullptr)
        return;
    *slash = '\0';
    std::snprintf(g_programFolder, sizeof(g_programFolder), "%s", path);
}

void MiniDumpFileName(const SYSTEMTIME& time, char* name, std::size_t size)
{
    std::snprintf(name, size, "hestor_%d%02d%02d_%02d%02d%02d.dmp", time.wYear, time.wMonth, time.wDay, time.wHour,
                  time.wMinute, time.wSecond);
}

bool WriteMiniDump(const SYSTEMTIME& time, DWORD threadId, EXCEPTION_POINTERS* pointers)
{
    if (g_programFolder[0] == '\0')
        InitProgramFolder();
    char folder[MAX_PATH];
    std::snprintf(folder, sizeof(folder), "%s/dmp", g_programFolder);
    // An existing folder is as good as a new one; a folder that cannot be
    // made shows in the file that cannot be created.
    CreateDirectoryA(folder, nullptr);

    char name[MAX_PATH];
    MiniDumpFileName(time, name, sizeof(name));
    char path[MAX_PATH];
    std::snprintf(path, sizeof(path), "%s/dmp/%s", g_programFolder, name);

    const MiniDumpWriteDumpFn writer = DumpWriter();
    if (writer == nullptr)
        return false;
    // A second dump in the same second replaces the first.
    const HANDLE file =
        CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    MINIDUMP_EXCEPTION_INFORMATION exception{};
    exception.ThreadId = threadId;
    exception.ExceptionPointers = pointers;
    exception.ClientPointers = TRUE;
    const BOOL written = writer(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpWithFullMemory,
                                pointers != nullptr ? &exception : nullptr, nullptr, nullptr);
    CloseHandle(file);
    return written != FALSE;
}

} // namespace hestor::win

extern "C" LONG WINAPI ExcFilterWithMiniDump(EXCEPTION_POINTERS* pointers)
{
    hestor::win::DumpRequest request{GetCurrentThreadId(), pointers};
    const HANDLE thread = CreateThread(nullptr, 0, &hestor::win::DumpThread, &request, 0, nullptr);
    if (thread == nullptr)
        return EXCEPTION_CONTINUE_SEARCH;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return EXCEPTION_EXECUTE_HANDLER;
}
