// The kernel and shell calls the client code makes beside windows: code
// pages, file mappings, temporary files, module names, the regional
// settings, the local time zone, case and comparison on code page 1251.
//
// The base library (Win32Linux.h) already holds the calls without a suffix
// (CreateFile, CloseHandle, DeleteFile, MoveFileEx, CreateDirectory,
// LoadLibrary, GetModuleHandle, GetProcAddress, FreeLibrary,
// GetModuleFileName, PathCombine, CharUpper, ...). The A-suffixed calls here
// have the Win32 semantics the client code expects of them; where one is
// built over its base namesake, its comment says what it adds.
//
// Paths: the calls here take '\\' and '/' alike as a folder separator and
// write '/'. Text is bytes in code page 1251 and is not converted.
//
// Last error: a failing call sets a Win32 error code (ERROR_*), not an errno
// value, through the base library's SetLastError.
//
// Every call is safe from any thread unless its comment says otherwise.
#pragma once

#include <cstdarg>

#include "win32ui/winuser.h"
#include "winnls.h"

typedef void* PVOID;
typedef DWORD ACCESS_MASK;
typedef ULONG* PULONG;
typedef unsigned long long DWORD64;
typedef unsigned long long ULONG64;
typedef unsigned long long DWORDLONG;

typedef struct _SECURITY_ATTRIBUTES
{
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

// ---------------------------------------------------------- error codes
#ifndef ERROR_SUCCESS
#define ERROR_SUCCESS 0L
#endif
#ifndef NO_ERROR
#define NO_ERROR 0L
#endif
#ifndef ERROR_INVALID_FUNCTION
#define ERROR_INVALID_FUNCTION 1L
#endif
#ifndef ERROR_FILE_NOT_FOUND
#define ERROR_FILE_NOT_FOUND 2L
#endif
#ifndef ERROR_PATH_NOT_FOUND
#define ERROR_PATH_NOT_FOUND 3L
#endif
#ifndef ERROR_TOO_MANY_OPEN_FILES
#define ERROR_TOO_MANY_OPEN_FILES 4L
#endif
#ifndef ERROR_ACCESS_DENIED
#define ERROR_ACCESS_DENIED 5L
#endif
#ifndef ERROR_INVALID_HANDLE
#define ERROR_INVALID_HANDLE 6L
#endif
#ifndef ERROR_NOT_ENOUGH_MEMORY
#define ERROR_NOT_ENOUGH_MEMORY 8L
#endif
#ifndef ERROR_INVALID_DATA
#define ERROR_INVALID_DATA 13L
#endif
#ifndef ERROR_OUTOFMEMORY
#define ERROR_OUTOFMEMORY 14L
#endif
#ifndef ERROR_NO_MORE_FILES
#define ERROR_NO_MORE_FILES 18L
#endif
#ifndef ERROR_WRITE_FAULT
#define ERROR_WRITE_FAULT 29L
#endif
#ifndef ERROR_READ_FAULT
#define ERROR_READ_FAULT 30L
#endif
#ifndef ERROR_GEN_FAILURE
#define ERROR_GEN_FAILURE 31L
#endif
#ifndef ERROR_NOT_SAME_DEVICE
#define ERROR_NOT_SAME_DEVICE 17L
#endif
#ifndef ERROR_SHARING_VIOLATION
#define ERROR_SHARING_VIOLATION 32L
#endif
#ifndef ERROR_NOT_SUPPORTED
#define ERROR_NOT_SUPPORTED 50L
#endif
#ifndef ERROR_FILE_EXISTS
#define ERROR_FILE_EXISTS 80L
#endif
#ifndef ERROR_INVALID_PARAMETER
#define ERROR_INVALID_PARAMETER 87L
#endif
#ifndef ERROR_BUFFER_OVERFLOW
#define ERROR_BUFFER_OVERFLOW 111L
#endif
#ifndef ERROR_DISK_FULL
#define ERROR_DISK_FULL 112L
#endif
#ifndef ERROR_INSUFFICIENT_BUFFER
#define ERROR_INSUFFICIENT_BUFFER 122L
#endif
#ifndef ERROR_INVALID_NAME
#define ERROR_INVALID_NAME 123L
#endif
#ifndef ERROR_MOD_NOT_FOUND
#define ERROR_MOD_NOT_FOUND 126L
#endif
#ifndef ERROR_PROC_NOT_FOUND
#define ERROR_PROC_NOT_FOUND 127L
#endif
#ifndef ERROR_DIR_NOT_EMPTY
#define ERROR_DIR_NOT_EMPTY 145L
#endif
#ifndef ERROR_BAD_PATHNAME
#define ERROR_BAD_PATHNAME 161L
#endif
#ifndef ERROR_ALREADY_EXISTS
#define ERROR_ALREADY_EXISTS 183L
#endif
#ifndef ERROR_FILENAME_EXCED_RANGE
#define ERROR_FILENAME_EXCED_RANGE 206L
#endif
#ifndef ERROR_MORE_DATA
#define ERROR_MORE_DATA 234L
#endif
#ifndef ERROR_NO_MORE_ITEMS
#define ERROR_NO_MORE_ITEMS 259L
#endif
#ifndef ERROR_DIRECTORY
#define ERROR_DIRECTORY 267L
#endif
#ifndef ERROR_MR_MID_NOT_FOUND
#define ERROR_MR_MID_NOT_FOUND 317L
#endif
#ifndef ERROR_INVALID_ADDRESS
#define ERROR_INVALID_ADDRESS 487L
#endif
#ifndef ERROR_NOACCESS
#define ERROR_NOACCESS 998L
#endif
#ifndef ERROR_INVALID_FLAGS
#define ERROR_INVALID_FLAGS 1004L
#endif
#ifndef ERROR_FILE_INVALID
#define ERROR_FILE_INVALID 1006L
#endif
#ifndef ERROR_REGISTRY_CORRUPT
#define ERROR_REGISTRY_CORRUPT 1015L
#endif
#ifndef ERROR_KEY_DELETED
#define ERROR_KEY_DELETED 1018L
#endif
#ifndef ERROR_NO_UNICODE_TRANSLATION
#define ERROR_NO_UNICODE_TRANSLATION 1113L
#endif
#ifndef ERROR_MAPPED_ALIGNMENT
#define ERROR_MAPPED_ALIGNMENT 1132L
#endif
#ifndef ERROR_COMMITMENT_LIMIT
#define ERROR_COMMITMENT_LIMIT 1455L
#endif
#ifndef ERROR_RESOURCE_LANG_NOT_FOUND
#define ERROR_RESOURCE_LANG_NOT_FOUND 15100L
#endif

// The text of a Win32 error code, as the system gives it: FORMAT_MESSAGE_
// FROM_SYSTEM is the one source known here, with the texts of the codes
// above in English (1033) and Russian (1049; language 0 follows the
// thread's language), each ending in "\r\n" as at home. Inserts are never
// expanded. With FORMAT_MESSAGE_ALLOCATE_BUFFER, buffer receives a block
// the caller frees with LocalFree. Answers the characters written without
// the NUL; 0 with ERROR_MR_MID_NOT_FOUND for an unknown code,
// ERROR_INSUFFICIENT_BUFFER for a too small buffer.
#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FF
DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer, DWORD size,
                     va_list* arguments);

// ---------------------------------------------------- memory and heaps
// Local blocks are fixed: the handle is the address (LMEM_MOVEABLE changes
// nothing). LocalFree answers null on success, the block when it fails.
#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
HLOCAL LocalFree(HLOCAL block);

// The process heap: the C heap. HEAP_ZERO_MEMORY clears the block.
#define HEAP_NO_SERIALIZE 0x00000001
#define HEAP_GENERATE_EXCEPTIONS 0x00000004
#define HEAP_ZERO_MEMORY 0x00000008
HANDLE GetProcessHeap();
LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes);
BOOL HeapFree(HANDLE heap, DWORD flags, LPVOID block);

// -------------------------------------------------------- system facts
#define PROCESSOR_ARCHITECTURE_INTEL 0
#define PROCESSOR_ARCHITECTURE_ARM 5
#define PROCESSOR_ARCHITECTURE_AMD64 9
#define PROCESSOR_ARCHITECTURE_ARM64 12
#define PROCESSOR_ARCHITECTURE_UNKNOWN 0xFFFF
#define PROCESSOR_INTEL_386 386
#define PROCESSOR_INTEL_486 486
#define PROCESSOR_INTEL_PENTIUM 586
#define PROCESSOR_AMD_X8664 8664
#define PROCESSOR_ARM 0

typedef struct _SYSTEM_INFO
{
    union
    {
        DWORD dwOemId;
        struct
        {
            WORD wProcessorArchitecture;
            WORD wReserved;
        };
    };
    DWORD dwPageSize;
    LPVOID lpMinimumApplicationAddress;
    LPVOID lpMaximumApplicationAddress;
    DWORD_PTR dwActiveProcessorMask;
    DWORD dwNumberOfProcessors;
    DWORD dwProcessorType;
    DWORD dwAllocationGranularity;
    WORD wProcessorLevel;
    WORD wProcessorRevision;
} SYSTEM_INFO, *LPSYSTEM_INFO;

// The page size is the system's; the allocation granularity is 65536, as at
// home, so offsets of mapped views follow the home rule (a multiple of the
// system page size on every Linux this runs on).
void GetSystemInfo(LPSYSTEM_INFO out);
void GetNativeSystemInfo(LPSYSTEM_INFO out);

// ------------------------------------------------------- file mappings
#define PAGE_NOACCESS 0x01
#define PAGE_READONLY 0x02
#define PAGE_READWRITE 0x04
#define PAGE_WRITECOPY 0x08
#define PAGE_EXECUTE 0x10
#define PAGE_EXECUTE_READ 0x20
#define PAGE_EXECUTE_READWRITE 0x40
#define PAGE_EXECUTE_WRITECOPY 0x80
#define SEC_RESERVE 0x04000000
#define SEC_COMMIT 0x08000000
#define SEC_NOCACHE 0x10000000

#define SECTION_QUERY 0x0001
#define SECTION_MAP_WRITE 0x0002
#define SECTION_MAP_READ 0x0004
#define SECTION_MAP_EXECUTE 0x0008
#define FILE_MAP_COPY 0x00000001
#define FILE_MAP_WRITE 0x00000002
#define FILE_MAP_READ 0x00000004
#define FILE_MAP_EXECUTE 0x00000020
#define FILE_MAP_ALL_ACCESS 0x000F001F

// A mapping without a file (file INVALID_HANDLE_VALUE) is memory of its own
// of size high:low (not 0), backed by an anonymous memory file; its pages
// are given when first touched. A named one is found again by its name
// within the process while a handle to it is open: a second create answers
// a new handle to the same memory with ERROR_ALREADY_EXISTS (its size is
// the first one's); a create that makes a new mapping sets ERROR_SUCCESS.
// With a file handle the mapping covers that file (size 0: the file's
// size; a larger size grows a writable file).
//
// The handle is a file descriptor of its own, so the base library's
// CloseHandle closes it; the memory stays while a view of it is mapped.
// Protection: PAGE_READONLY, PAGE_READWRITE or PAGE_WRITECOPY (the SEC_
// flags are accepted and change nothing); anything else answers null with
// ERROR_INVALID_PARAMETER.
HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCSTR name);
// The named mapping, or null with ERROR_FILE_NOT_FOUND.
HANDLE OpenFileMappingA(DWORD access, BOOL inheritHandle, LPCSTR name);
// A view of bytes (0: to the end) at offset high:low. The offset must be a
// multiple of the allocation granularity (else null with
// ERROR_MAPPED_ALIGNMENT); a view beyond the mapping, or write access to a
// read-only mapping, answers null with ERROR_ACCESS_DENIED; a handle that
// is no mapping, ERROR_INVALID_HANDLE. FILE_MAP_COPY gives a private copy.
LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes);
// Unmaps the view that begins at base; FALSE with ERROR_INVALID_ADDRESS for
// an address that begins no view.
BOOL UnmapViewOfFile(LPCVOID base);

// ------------------------------------------- case, comparison and text
// Case on code page 1251. CharUpperA/CharLowerA: a pointer whose high word
// is 0 carries one character in its low byte and the answer carries the
// converted one the same way; any other pointer is a NUL-terminated text
// converted in place and answered.
LPSTR CharUpperA(LPSTR text);
LPSTR CharLowerA(LPSTR text);
DWORD CharUpperBuffA(LPSTR text, DWORD length);
DWORD CharLowerBuffA(LPSTR text, DWORD length);
BOOL IsCharAlphaA(CHAR c);
BOOL IsCharAlphaNumericA(CHAR c);
BOOL IsCharUpperA(CHAR c);
BOOL IsCharLowerA(CHAR c);

// Between the ANSI (1251) and OEM (866) code pages; source and target may
// be the same buffer. A character the target lacks becomes '?'.
BOOL CharToOemA(LPCSTR text, LPSTR out);
BOOL OemToCharA(LPCSTR text, LPSTR out);
BOOL CharToOemBuffA(LPCSTR text, LPSTR out, DWORD length);
BOOL OemToCharBuffA(LPCSTR text, LPSTR out, DWORD length);

// The one collation (winnls.h CompareStringA): lstrcmpA with the case
// tie-break, lstrcmpiA without. A null text sorts before every other text.
int lstrcmpA(LPCSTR a, LPCSTR b);
int lstrcmpiA(LPCSTR a, LPCSTR b);
// Null-tolerant as at home: lstrlenA(null) is 0; the copies answer null for
// a null target or source.
int lstrlenA(LPCSTR text);
LPSTR lstrcpyA(LPSTR out, LPCSTR text);
// Copies at most size - 1 bytes and always ends the copy (size 0 or less
// writes nothing).
LPSTR lstrcpynA(LPSTR out, LPCSTR text, int size);
LPSTR lstrcatA(LPSTR out, LPCSTR text);

// The user32 formatter: %c %C %d %i %u %x %X %s %S %p and %%, with the
// flags '-', '0', '#', a width and a precision; the size prefixes 'h', 'l'
// (32-bit, as at home) and I64 (64-bit); %S, %ls and %C take UTF-16 text
// converted to 1251; a null %s prints "(null)". No floating point, as at
// home: an unknown conversion is copied as it stands. At most 1024 bytes are
// written with the NUL (the output is cut there); answers the bytes written
// without the NUL. The caller's buffer must hold what the call writes.
int wsprintfA(LPSTR out, LPCSTR format, ...);
int wvsprintfA(LPSTR out, LPCSTR format, va_list arguments);

// ------------------------------------------------------ user profile
// The win.ini calls over the regional settings: section "intl" (any case)
// holds them (win32ui/SystemSettings.h); every other section is empty.
// A missing key answers the default (trailing blanks dropped; null is "").
// Answers the characters copied without the NUL; a value cut to fit
// answers size - 1. A null key lists the section's keys, each ending in a
// NUL and the list in a second NUL; a null section lists the sections.
DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size);
// The number the value begins with (decimal, or hexadecimal after "0x"; 0
// when it begins with none or is negative, as at home); the default when
// the key is missing.
UINT GetProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue);

// ------------------------------------------------------- time zones
#define TIME_ZONE_ID_INVALID ((DWORD)0xFFFFFFFF)
#define TIME_ZONE_ID_UNKNOWN 0
#define TIME_ZONE_ID_STANDARD 1
#define TIME_ZONE_ID_DAYLIGHT 2

typedef struct _TIME_ZONE_INFORMATION
{
    LONG Bias;
    WCHAR StandardName[32];
    SYSTEMTIME StandardDate;
    LONG StandardBias;
    WCHAR DaylightName[32];
    SYSTEMTIME DaylightDate;
    LONG DaylightBias;
} TIME_ZONE_INFORMATION, *PTIME_ZONE_INFORMATION, *LPTIME_ZONE_INFORMATION;

// The local time zone of the process: Moscow, UTC+3 without daylight
// saving, unless a test set another (win32ui/SystemSettings.h); the zone of
// the machine is never read, so times stay the same on every machine. A
// zone without daylight saving answers TIME_ZONE_ID_UNKNOWN, one with it
// STANDARD or DAYLIGHT for the current time.
DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION out);
// Between UTC and the local time of a zone (null: the local zone). A zone
// whose StandardDate month is 0 has no daylight saving; otherwise the
// changes follow its dates (wYear 0: the wDay-th wDayOfWeek of the month,
// 5 for the last, at wHour:wMinute local time). FALSE with
// ERROR_INVALID_PARAMETER for a time that is no calendar time.
BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* utc, LPSYSTEMTIME local);
BOOL TzSpecificLocalTimeToSystemTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* local, LPSYSTEMTIME utc);
// With the local zone's bias of the current moment, as at home.
BOOL FileTimeToLocalFileTime(const FILETIME* utc, LPFILETIME local);
BOOL LocalFileTimeToFileTime(const FILETIME* local, LPFILETIME utc);

// ------------------------------------------------------------- files
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100

// FILE_ATTRIBUTE_DIRECTORY for a folder; FILE_ATTRIBUTE_READONLY while the
// owner may not write; FILE_ATTRIBUTE_NORMAL for a file with neither.
// INVALID_FILE_ATTRIBUTES with ERROR_FILE_NOT_FOUND (ERROR_PATH_NOT_FOUND
// when a folder of the path is missing).
DWORD GetFileAttributesA(LPCSTR path);
// FILE_ATTRIBUTE_READONLY set takes every write bit away; clear gives the
// owner's back. The other attributes change nothing.
BOOL SetFileAttributesA(LPCSTR path, DWORD attributes);

typedef struct _WIN32_FIND_DATAA
{
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
} WIN32_FIND_DATAA, *PWIN32_FIND_DATAA, *LPWIN32_FIND_DATAA;

// The entries of a folder whose names match the last part of pattern ('*'
// any run, '?' one character, letters of any case; "*.*" matches every
// name), "." and ".." first when they match, the rest in the order of
// their upper-cased names; a pattern without wildcards finds that one
// entry. The creation time is the last write time (the system keeps no
// other). INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND when nothing
// matches, ERROR_PATH_NOT_FOUND when the folder is missing. The handle is
// FindClose's; it is no file descriptor (the base library's CloseHandle
// refuses it).
HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA out);
// FALSE with ERROR_NO_MORE_FILES after the last entry.
BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA out);
BOOL FindClose(HANDLE find);

// Times of an open file (the base library's file handle); creation as in
// FindFirstFileA; a null record is skipped.
BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite);

// The copy is written beside the target and renamed over it, so a target
// is never left half-written; with failIfExists an existing target answers
// FALSE with ERROR_FILE_EXISTS, and a read-only target ERROR_ACCESS_DENIED.
// The permission bits and the last write time are copied, as at home.
BOOL CopyFileA(LPCSTR from, LPCSTR to, BOOL failIfExists);
// Renames; an existing target answers FALSE with ERROR_ALREADY_EXISTS. A
// file moves to another file system by copy and delete (a folder cannot:
// ERROR_NOT_SAME_DEVICE).
BOOL MoveFileA(LPCSTR from, LPCSTR to);
// A folder or a read-only file answers FALSE with ERROR_ACCESS_DENIED, as
// at home.
BOOL DeleteFileA(LPCSTR path);
// Mode 0700, as the base library's CreateDirectory; ERROR_ALREADY_EXISTS,
// ERROR_PATH_NOT_FOUND.
BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES security);
// ERROR_DIR_NOT_EMPTY for a folder with entries.
BOOL RemoveDirectoryA(LPCSTR path);
// The absolute form of path (against the current folder), with "." and ".."
// parts resolved in the text (no link is followed). Answers its length
// without the NUL, or the size needed with the NUL when size is too small;
// *filePart (when given) points at the last part in buffer, null when the
// path ends in a separator.
DWORD GetFullPathNameA(LPCSTR path, DWORD size, LPSTR buffer, LPSTR* filePart);
// The temporary folder ($TMPDIR, $TMP, $TEMP, else /tmp) with a trailing
// '/'. Answers its length without the NUL, or the size needed with the NUL.
DWORD GetTempPathA(DWORD size, LPSTR buffer);
// folder + '/' + the first three characters of prefix + four upper-case
// hexadecimal digits + ".tmp" into out (MAX_PATH bytes). unique 0: a number
// whose file does not exist yet is found and the empty file is made (mode
// 0600), and the number answered; otherwise the name is only formed from
// the low 16 bits of unique, and unique is answered. 0 with ERROR_DIRECTORY for
// a missing folder, ERROR_INVALID_NAME for a prefix holding a separator,
// ERROR_FILE_EXISTS when every number is taken, ERROR_BUFFER_OVERFLOW when
// the name does not fit.
UINT GetTempFileNameA(LPCSTR folder, LPCSTR prefix, UINT unique, LPSTR out);

// ------------------------------------------------------------ modules
// The system libraries the client code loads or asks for by name
// ("User32.dll", "ntdll.dll", "kernel32.dll", "Riched20.dll", ...; any case,
// with or without ".dll") are this library: their handle is its own, so
// GetProcAddress finds its extern "C" calls by name (and, as at home on a
// system without Wine, no "wine_get_version"). A client library's name
// "Name.dll" stands for "libname.so", looked for in the program's folder
// first. Other names go to the base library's LoadLibrary /
// GetModuleHandle. A null name asks GetModuleHandleA for the program.
// The handles are the loader's: FreeLibrary (base library) gives back what
// LoadLibraryA took; GetModuleHandleA takes nothing.
HMODULE GetModuleHandleA(LPCSTR name);
HMODULE LoadLibraryA(LPCSTR name);
// The base library's GetModuleFileName with the home rules for a short
// buffer: the name is cut to size - 1, ended, size is answered and the last
// error is ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);

// ------------------------------------------------- machine and account
#define MAX_COMPUTERNAME_LENGTH 15
#define UNLEN 256
// The host name. *size: the buffer's size in; the name's length without
// the NUL out, or the size needed with the NUL and ERROR_BUFFER_OVERFLOW.
BOOL GetComputerNameA(LPSTR buffer, LPDWORD size);
// The process's user from the password database. *size: the buffer's size
// in; the length with the NUL out (also the size needed with
// ERROR_INSUFFICIENT_BUFFER).
BOOL GetUserNameA(LPSTR buffer, LPDWORD size);

// ---------------------------------------------- folder and environment
// The current folder. Answers its length without the NUL, or the size
// needed with the NUL when size is too small.
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
BOOL SetCurrentDirectoryA(LPCSTR path);
// %NAME% replaced by the variable's value; an unset variable stays as it
// is written. Answers the size of the result with the NUL (written only when
// it fits in size).
DWORD ExpandEnvironmentStringsA(LPCSTR text, LPSTR out, DWORD size);
