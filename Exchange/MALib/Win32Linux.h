// The Win32-style calls that the shared server code is written against,
// supplied on Linux over POSIX: file handles, modules, the last error, case
// conversion, environment, current directory, time conversions and text
// conversion between the one-byte Cyrillic code page (windows-1251) and
// UTF-8. The private-profile (ini file) calls are in PrivateProfile.h.
//
// The basic Windows type names (BOOL, WORD, DWORD, BYTE, LPSTR, ...) and the
// date and time records of the database are defined here exactly as the ODBC
// headers define them, so that this layer needs no ODBC header and agrees
// with the data access code, which includes both (a definition that differs
// does not compile; the ODBC headers skip their own records after these).
//
// Last error: one process-wide code and text, not a per-thread value. Calls
// that fail set both, successful calls leave them alone; a caller reads them
// right after its own failing call. Reading and setting are safe from any
// thread (the text is copied out under a lock), but a thread may see the
// error of another thread's call.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

#include <dlfcn.h>

// As the ODBC headers have them (64-bit Linux).
#ifndef BOOL
#define BOOL int
#endif
typedef char CHAR;
typedef unsigned short WORD;
typedef unsigned int DWORD;
typedef unsigned char BYTE;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef DWORD* LPDWORD;

// The database's date, time and time-stamp records, as the ODBC headers
// have them.
#ifndef __SQLDATE
#define __SQLDATE
typedef struct tagDATE_STRUCT
{
    signed short year;
    unsigned short month;
    unsigned short day;
} DATE_STRUCT;
typedef DATE_STRUCT SQL_DATE_STRUCT;

typedef struct tagTIME_STRUCT
{
    unsigned short hour;
    unsigned short minute;
    unsigned short second;
} TIME_STRUCT;
typedef TIME_STRUCT SQL_TIME_STRUCT;

typedef struct tagTIMESTAMP_STRUCT
{
    signed short year;
    unsigned short month;
    unsigned short day;
    unsigned short hour;
    unsigned short minute;
    unsigned short second;
    unsigned int fraction;
} TIMESTAMP_STRUCT;
typedef TIMESTAMP_STRUCT SQL_TIMESTAMP_STRUCT;
#endif

typedef void* HANDLE;
typedef void* HMODULE;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef std::int32_t LONG;
typedef LONG* PLONG;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Paths on Linux may be as long as the system allows; buffers sized with
// MAX_PATH hold any path the system can open.
#ifndef MAX_PATH
#define MAX_PATH PATH_MAX
#endif

// A file handle is the POSIX descriptor; a failed open gives -1.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))
#define INVALID_SET_FILE_POINTER (static_cast<DWORD>(-1))

// Access bits of CreateFile.
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_APPEND_DATA 0x00000004u
// Dispositions of CreateFile.
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5
// Origins of SetFilePointer.
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
// Flags of MoveFileEx.
#define MOVEFILE_REPLACE_EXISTING 0x1
#define MOVEFILE_COPY_ALLOWED 0x2
#define MOVEFILE_WRITE_THROUGH 0x8

// Calendar time: month 1-12, day of week 0 = Sunday.
typedef struct _SYSTEMTIME
{
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
} SYSTEMTIME, *PSYSTEMTIME, *LPSYSTEMTIME;

// 100-nanosecond ticks since 1601-01-01 00:00 UTC, in two 32-bit halves.
typedef struct _FILETIME
{
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
} FILETIME, *PFILETIME, *LPFILETIME;

// The two halves of a FILETIME as one tick count, and back.
inline unsigned long long FileTimeTicks(const FILETIME& ft)
{
    return (static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

inline FILETIME FileTimeOfTicks(unsigned long long ticks)
{
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFULL);
    ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return ft;
}

typedef union _LARGE_INTEGER
{
    struct
    {
        DWORD LowPart;
        LONG HighPart;
    } u;
    long long QuadPart;
} LARGE_INTEGER, *PLARGE_INTEGER;

// The fixed version record of a file: a.b.c.d with a and b in the most
// significant pair (a high), c and d in the least significant pair (c high).
typedef struct tagVS_FIXEDFILEINFO
{
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
} VS_FIXEDFILEINFO;

#ifndef HIWORD
#define HIWORD(x) (static_cast<WORD>((static_cast<DWORD>(x) >> 16) & 0xFFFF))
#endif
#ifndef LOWORD
#define LOWORD(x) (static_cast<WORD>(static_cast<DWORD>(x) & 0xFFFF))
#endif

// Ticks between 1601-01-01 and 1970-01-01.
constexpr unsigned long long FILETIME_UNIX_EPOCH = 116444736000000000ULL;
constexpr unsigned long long FILETIME_TICKS_PER_SECOND = 10000000ULL;

// ---------------------------------------------------------------- errors

// The last error code: the errno value of the failing call.
DWORD GetLastError();
// A copy of the last error text.
std::string GetLastErrorText();
void SetLastError(DWORD code, const std::string& text = std::string());
// A copy of the last error text (the text a failed dlopen or dlsym left).
std::string GetDLErrorTextString();
// strerror of the code, or empty.
std::string GetLastErrorTextString(DWORD code, int ignored = 0);
// The current errno.
int WSAGetLastError();

// ------------------------------------------------- files and directories

// open() with mode 0600. Access: GENERIC_WRITE or FILE_APPEND_DATA give read
// and write, FILE_APPEND_DATA also appending; otherwise read only.
// Dispositions: CREATE_NEW, CREATE_ALWAYS, OPEN_EXISTING, OPEN_ALWAYS,
// TRUNCATE_EXISTING; any other value opens read only. Answers the handle, or
// INVALID_HANDLE_VALUE with the last error set. The handle is not inherited
// by child processes.
HANDLE CreateFile(const char* path, DWORD access, DWORD share, void* security, DWORD disposition, DWORD flags,
                  HANDLE templateFile);
// One read / write; the byte count goes to the fourth argument when given.
BOOL ReadFile(HANDLE handle, void* buffer, DWORD size, DWORD* read, void* overlapped);
BOOL WriteFile(HANDLE handle, const void* data, DWORD size, DWORD* written, void* overlapped);
// Moves the file position from origin (FILE_BEGIN, FILE_CURRENT, FILE_END).
// Without high the offset is the signed 32-bit distance; with high it is the
// 64-bit distance high:offset, and high receives the upper half of the new
// position. Answers the (low half of the) new position, or
// INVALID_SET_FILE_POINTER with the last error set.
DWORD SetFilePointer(HANDLE handle, LONG offset, PLONG high, DWORD origin);
// The file size (low half; the upper half goes to high when given), 0 on
// failure.
DWORD GetFileSize(HANDLE handle, DWORD* high);
// Truncates the file at the current position.
BOOL SetEndOfFile(HANDLE handle);
// Closes a valid descriptor.
BOOL CloseHandle(HANDLE handle);
BOOL DeleteFile(const char* path);
// With MOVEFILE_REPLACE_EXISTING an ordinary rename, replacing the target in
// one step; without it the rename refuses an existing target.
BOOL MoveFileEx(const char* from, const char* to, DWORD flags);
// mkdir with mode 0700.
BOOL CreateDirectory(const char* path, void* security);
// True when the file can be opened for reading.
BOOL PathFileExists(const char* path);
// chdir: 0 on success.
int SetCurrentDirectory(const char* path);
// getcwd into the buffer of size bytes.
BOOL GetCurrentDirectory(DWORD size, char* buffer);
// Cuts the path at its last "/" (a leading "/" stays); answers the path.
char* PathRemoveFileSpec(char* path);
// Joins a folder and a file name into out, which holds MAX_PATH bytes:
// - a file name beginning with "/" is taken as it is;
// - one beginning with "~" is taken in its home-folder form;
// - one that already begins with the folder followed by "/" is taken as it
//   is;
// - otherwise the folder (its "~" expanded), "/" and the file name.
// An empty file name gives the folder. Answers out, or null when out is null
// or the result does not fit (out is then empty).
char* PathCombine(char* out, const char* directory, const char* file);
// True when the path has no root directory.
BOOL PathIsRelative(const char* path);
// The text before the last "/" or "\\", or the whole path.
std::string GetDirFromFullPath(const std::string& path);
// The home folder of the process's user from the password database, or empty.
std::string GetHomeDir();
// "~" at the start becomes the home folder ($HOME, else the password
// database), with one "/" between it and the rest.
std::string ConvertTildaToHomeDir(const std::string& path);

// ---------------------------------------------------------------- modules

// dlopen with lazy binding; null with the last error set on failure.
HMODULE LoadLibrary(const char* path);
HMODULE _dlopen(const char* path, int flags);
// The handle of an already loaded object, else null.
HMODULE GetModuleHandle(const char* path);
void* GetProcAddress(HMODULE module, const char* name);
// The address of an exported name as the function pointer type F, or null:
// the one way the shared code resolves the calls of a library.
template <class F>
F GetProcAddressAs(HMODULE module, const char* name)
{
    return reinterpret_cast<F>(GetProcAddress(module, name));
}
// Resolves the name into function; true when the library has it.
template <class F>
bool LoadProcAddress(HMODULE module, F& function, const char* name)
{
    function = GetProcAddressAs<F>(module, name);
    return function != nullptr;
}
BOOL FreeLibrary(HMODULE module);
// Puts the file name of a module (a handle from LoadLibrary or a load
// address from GetModuleLoadAddress) into the buffer of size bytes, cut and
// always terminated. A null module stands for the program itself: the full
// path of the running executable (/proc/self/exe), never taken from the
// command line or the environment. Answers the length of the text, 0 when
// it cannot be found (the buffer is then empty).
DWORD GetModuleFileName(HMODULE module, char* buffer, DWORD size);
// The load address of the object that contains address, or null.
HMODULE GetModuleLoadAddress(const void* address);
// The dladdr record of the address (all fields null when unknown).
Dl_info GetModuleInfoByAddr(const void* address);
// The contents of the first section called name in a 64-bit little-endian
// ELF file; empty when the file cannot be read, is no such ELF file or has
// no such section. Every offset and size in the file is checked against the
// file before it is used.
std::string GetELFSectionValue(const std::string& path, const std::string& section);

// ------------------------------------------------------ text and process

// In-place case conversion byte by byte (toupper / tolower of the current
// locale); answers the start of the text.
char* CharUpper(char* text);
char* CharLower(char* text);
wchar_t* CharUpperW(wchar_t* text);
wchar_t* CharLowerW(wchar_t* text);
// Case-insensitive search; the position of the first match in text, or null.
const char* _stristr(const char* text, const char* pattern);
char* _stristr(char* text, const char* pattern);
// True when the whole zero-terminated text is well-formed UTF-8 (RFC 3629)
// whose only one-byte characters are 32-126, tab, line feed and carriage
// return; false for a null text; true for an empty one.
bool IsUTF8(const char* text);
// windows-1251 to UTF-8 (toUtf8) or back. A text already in the wanted
// encoding is answered unchanged; a text that cannot be converted gives
// "<iconv error>". Safe from any thread.
std::string IconvConvert(const std::string& text, bool toUtf8);
// The value in radix 2-36 (digits 0-9a-z), "-" first for negative values;
// the buffer must hold 34 bytes for radix 2. Another radix writes an empty
// text.
char* itoa(int value, char* buffer, int radix);
// The length of the variable's value, 0 when not set; the value is copied
// with its zero only when it is shorter than size.
DWORD GetEnvironmentVariable(const char* name, char* buffer, DWORD size);
// setenv, replacing an old value; a null value removes the variable.
BOOL SetEnvironmentVariable(const char* name, const char* value);
DWORD GetCurrentProcessId();
unsigned long GetCurrentThreadId();
// True only for a null pointer.
BOOL IsBadReadPtr(const void* pointer, std::size_t size);
BOOL IsBadCodePtr(const void* pointer);
// Returns at once for 0 or less; sleeps the whole time through signals.
void Sleep(long milliseconds);

// ------------------------------------------------------------------ time

// The current time (CLOCK_REALTIME) as local time / UTC; null is ignored.
void GetLocalTime(SYSTEMTIME* out);
void GetSystemTime(SYSTEMTIME* out);
SYSTEMTIME GetSysTime(bool local);
// The current time broken down as local time or UTC.
void GetTime(std::tm* out, long* nanoseconds, bool local);
// The calendar time taken as UTC, in ticks; false for a null argument.
BOOL SystemTimeToFileTime(const SYSTEMTIME* in, FILETIME* out);
// The ticks as UTC calendar time; false for a null argument or ticks the
// calendar cannot show.
BOOL FileTimeToSystemTime(const FILETIME* in, SYSTEMTIME* out);
BOOL SystemTimeToFileTime(const std::tm* in, const long* nanoseconds, FILETIME* out);
BOOL FileTimeToSystemTime(const FILETIME* in, std::tm* out, long* nanoseconds);
// -1, 0 or 1 as a is before, equal to or after b.
LONG CompareFileTime(const FILETIME* a, const FILETIME* b);
// Between UTC and the local time zone of the process; milliseconds are
// kept, the day of week recomputed. The local zone's own rule decides
// whether daylight saving applies to the given time.
bool ConvertUtcTimeToLocalTime(const SYSTEMTIME* utc, SYSTEMTIME* local);
bool ConvertLocalTimeToUtcTime(const SYSTEMTIME* local, SYSTEMTIME* utc);
// Field-by-field conversion (tm year - 1900, month - 1, no daylight saving);
// nothing happens when either record is null.
void Convert_SYSTEMTIME2tm(const SYSTEMTIME* st, std::tm* out, long* nanoseconds);
void Convert_tm2SYSTEMTIME(const std::tm* in, const long* nanoseconds, SYSTEMTIME* st);
// 100-nanosecond ticks of CLOCK_REALTIME since 1970-01-01 UTC.
void GetSystemTimeAsFileTime(LARGE_INTEGER* out);
// 100-nanosecond ticks of CLOCK_BOOTTIME.
BOOL QueryPerformanceCounter(LARGE_INTEGER* out);
// 100-nanosecond ticks of the POSIX clock; false for null or an unreadable
// clock.
bool GetSystemTime(LARGE_INTEGER* out, clockid_t clock);
// Milliseconds of CLOCK_BOOTTIME (wraps like its Win32 namesake).
DWORD GetTickCount();
// Milliseconds since 1970-01-01 UTC.
unsigned long long GetCurrentTime();
