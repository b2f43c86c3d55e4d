// The entry point of the gates module's library on Windows: the module keeps
// no per-process or per-thread state of its own, so every attach and detach
// succeeds and does nothing.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE /*instance*/, DWORD /*reason*/, LPVOID /*reserved*/)
{
    return TRUE;
}
