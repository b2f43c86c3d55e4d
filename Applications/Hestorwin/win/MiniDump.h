// The unhandled-exception filter of the Windows server: a full-memory
// mini-dump of the process into "dmp" below the program's folder, written by
// the system's debug-help library on a second thread (the dump writer must
// not run on the thread that faulted).
#pragma once

#include <windows.h>

#include <cstddef>

extern "C"
{
    // Blocks the faulting thread until the dump thread has ended, then
    // answers 1 (execute the handler: the process ends); 0 (go on searching)
    // when no dump thread could be started. Exported by name.
    __declspec(dllexport) LONG WINAPI ExcFilterWithMiniDump(EXCEPTION_POINTERS* pointers);
}

namespace hestor::win
{

// The program's folder (at most 259 characters), which the start-up makes
// the current folder; filled from the running program's path by
// InitProgramFolder, which the dump calls too when the start-up has not.
extern char g_programFolder[MAX_PATH];
void InitProgramFolder();

// "hestor_YYYYMMDD_hhmmss.dmp" of the given local time into name.
void MiniDumpFileName(const SYSTEMTIME& time, char* name, std::size_t size);

// The dump thread's work for the given local time: creates the dump folder,
// replaces "<program folder>/dmp/<file name>" with the dump of the whole
// process memory, with the exception record of threadId when pointers is
// not null. False when no dump was written (no dump writer, no file).
bool WriteMiniDump(const SYSTEMTIME& time, DWORD threadId, EXCEPTION_POINTERS* pointers);

} // namespace hestor::win
