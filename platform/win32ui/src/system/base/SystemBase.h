// What the system calls of src/system/base share: Win32 error codes for
// failures, paths with Windows separators, file times from POSIX times.
#pragma once

#include <string>

#include <sys/stat.h>

#include "win32ui/winbase_ui.h"

namespace win32ui::internal
{

// Sets the last error to a Win32 code, with the system's English text.
void SetWin32Error(DWORD code);
// The Win32 code that stands for an errno value.
DWORD Win32ErrorOfErrno(int error);
// SetWin32Error(Win32ErrorOfErrno(error)).
void SetErrnoError(int error);
// The text of a Win32 code in a language (LANG_RUSSIAN or another, which
// gives English), in code page 1251, with the closing "\r\n"; empty for a
// code without text.
std::string Win32ErrorText(DWORD code, LANGID language);

// The path with every '\\' turned into '/'; empty for null.
std::string NativePath(const char* path);

// POSIX time to FILETIME ticks and back.
FILETIME FileTimeOfTimespec(const timespec& time);
timespec TimespecOfFileTime(const FILETIME& time);

// Copies text with its NUL into a buffer of size characters, the way the
// "answer the length, or the size needed" calls do: answers the length
// without the NUL when it fits, else the size needed with the NUL (the
// buffer is left alone).
DWORD CopyOutOrSizeNeeded(const std::string& text, LPSTR buffer, DWORD size);

} // namespace win32ui::internal
