// What the system calls of src/system/base share: Win32 error codes for
// failures, paths with Windows separators, file times from POSIX times.
#pragma once

#include <string>

#include <sys/stat.h>

#include "win32ui/winbase_ui.h"
#include "winnls.h"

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
// "." and ".." parts of a path with '/' separators resolved in its text, as
// the home shell does it: ".." takes the part before it away (never the
// root), "." goes; the root and a trailing separator stay.
std::string CanonicalPath(const std::string& path);

// UTF-16 text in a code page (CP_ACP, CP_OEMCP, CP_UTF8) and back, as
// WideCharToMultiByte and MultiByteToWideChar convert it; empty for
// empty text or a conversion that fails.
std::string NarrowText(const char16_t* text, std::size_t length, UINT codePage = CP_ACP);
std::u16string WideText(const std::string& text, UINT codePage = CP_ACP);

// The text upper-cased in code page 1251, as names are compared.
std::string UpperText1251(std::string text);

// Writes every byte to a descriptor, again after an interruption; false
// with errno set (EIO when the descriptor takes nothing) otherwise.
bool WriteAll(int fd, const char* data, std::size_t size);

// POSIX time to FILETIME ticks and back.
FILETIME FileTimeOfTimespec(const timespec& time);
timespec TimespecOfFileTime(const FILETIME& time);

// Copies text with its NUL into a buffer of size characters, the way the
// "answer the length, or the size needed" calls do: answers the length
// without the NUL when it fits, else the size needed with the NUL (the
// buffer is left alone).
DWORD CopyOutOrSizeNeeded(const std::string& text, LPSTR buffer, DWORD size);
// Copies as much of text as fits in a buffer of size (at least 1)
// characters, with a NUL after it; answers the characters copied.
std::size_t CopyCut(const std::string& text, char* buffer, std::size_t size);

} // namespace win32ui::internal
