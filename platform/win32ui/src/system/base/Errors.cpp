// Win32 error codes and their texts, FormatMessageA, and the local and
// process-heap blocks it hands out.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "system/base/SystemBase.h"

namespace win32ui::internal
{

namespace
{

// Turns error codes into Win32 last-error values and texts, and hands out memory blocks from the C
// heap. One table, searched by code, feeds both the last-error setter and the message formatter,
// so a code missing there is set with an empty text and cannot be formatted. System calls report
// through errno, which is first mapped to a Win32 code and then set the same way. Path, time and
// buffer helpers shared with the file functions sit in between. A message allocated for the caller
// comes from LocalAlloc and must go back through LocalFree.
struct ErrorText
{
    DWORD code;
    const char* english;
    // Held as UTF-8; Win32ErrorText converts it on each request, so the stored bytes must not
    // reach a caller directly.
    const char* russianUtf8;
};

// The rows come from the .def file through the macro, which is defined just for that include. The
// cast lets a row name its code with a constant of another integer type without a narrowing error
// in the braces.
constexpr ErrorText kErrorTexts[] = {
#define WIN32UI_ERROR_TEXT(code, english, russian) {static_cast<DWORD>(code), english, russian},
#include "system/base/ErrorTexts.def"
#undef WIN32UI_ERROR_TEXT
};

const ErrorText* findErrorText(DWORD code)
{
    // A linear search; if a code stood in the table twice, the earlier row would win.
    for (const ErrorText& row : kErrorTexts)
        if (row.code == code)
            return &row;
    return nullptr;
}

} // namespace

// An empty answer means an unknown code. A known one ends in CR LF and so is never empty, which
// FormatMessageA relies on to tell the two apart. Languages other than Russian get the English
// text.
std::string Win32ErrorText(DWORD code, LANGID language)
{
    const ErrorText* row = findErrorText(code);
    if (row == nullptr)
        return std::string();
    // The Russian texts are kept in UTF-8 in the source; the system hands
    // out 1251 bytes.
    std::string text = PRIMARYLANGID(language) == LANG_RUSSIAN ? IconvConvert(row->russianUtf8, false) : row->english;
    return text + "\r\n";
}

// A code without a row is still set as the last error, just with an empty text, so callers may
// pass codes the table does not know.
void SetWin32Error(DWORD code)
{
    const ErrorText* row = findErrorText(code);
    SetLastError(code, row ? row->english : "");
}

// Several errno values share one Win32 code, so the mapping cannot be reversed. Callers that need
// a finer answer, such as a missing folder against a missing file, decide that before coming here.
DWORD Win32ErrorOfErrno(int error)
{
    switch (error)
    {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    // CopyFileA reports an existing target as ERROR_FILE_EXISTS instead, so it catches EEXIST
    // itself before using this mapping.
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case EBUSY:
    case ETXTBSY:
        return ERROR_SHARING_VIOLATION;
    case EIO:
    case EFBIG:
        return ERROR_WRITE_FAULT;
    default:
        return ERROR_GEN_FAILURE;
    }
}

void SetErrnoError(int error)
{
    SetWin32Error(Win32ErrorOfErrno(error));
}

// Only the separators change: "a\b.txt" becomes "a/b.txt", and a drive letter would stay in place.
// Null and "" both give an empty string, so callers need a single empty() test for either.
std::string NativePath(const char* path)
{
    if (path == nullptr)
        return std::string();
    std::string out(path);
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

FILETIME FileTimeOfTimespec(const timespec& time)
{
    // A tick is 100 ns, so tv_nsec loses its last two digits: 1 s and 250 ns after the Unix epoch
    // is 10,000,002 ticks past FILETIME_UNIX_EPOCH.
    const long long ticks = static_cast<long long>(time.tv_sec) * static_cast<long long>(FILETIME_TICKS_PER_SECOND) +
                            time.tv_nsec / 100 + static_cast<long long>(FILETIME_UNIX_EPOCH);
    // Times before the FILETIME epoch would wrap to huge unsigned values; they become 0.
    return FileTimeOfTicks(ticks < 0 ? 0ULL : static_cast<unsigned long long>(ticks));
}

// The reverse of FileTimeOfTimespec, exact to the 100 ns tick.
timespec TimespecOfFileTime(const FILETIME& time)
{
    const long long ticks = static_cast<long long>(FileTimeTicks(time)) - static_cast<long long>(FILETIME_UNIX_EPOCH);
    const long long perSecond = static_cast<long long>(FILETIME_TICKS_PER_SECOND);
    long long seconds = ticks / perSecond;
    long long rest = ticks % perSecond;
    // C++ division rounds toward zero, but tv_nsec must not be negative. One tick before 1970
    // gives seconds 0 and rest -1, which becomes -1 s and 9,999,999 ticks, or 999,999,900 ns.
    if (rest < 0)
    {
        rest += perSecond;
        --seconds;
    }
    timespec out{};
    out.tv_sec = static_cast<time_t>(seconds);
    out.tv_nsec = static_cast<long>(rest * 100);
    return out;
}

// The two answers differ by the terminating null. For "/tmp/" a size of 5 returns 6, the bytes
// needed, and writes nothing; a size of 6 copies and returns 5. A caller knows the copy happened
// when the answer is below size.
DWORD CopyOutOrSizeNeeded(const std::string& text, LPSTR buffer, DWORD size)
{
    if (buffer == nullptr || text.size() >= size)
        return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

// Truncates instead of failing: "abcdef" into 4 bytes leaves "abc" and returns 3. size must be at
// least 1, since the null is written in any case and size - 1 would wrap at 0.
std::size_t CopyCut(const std::string& text, char* buffer, std::size_t size)
{
    const std::size_t n = text.size() < size ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n;
}

} // namespace win32ui::internal

using namespace win32ui::internal;

// Returns the length without the null, or 0 with the last error set. The source and the argument
// list are ignored: the text is copied as it stands in the table, with no inserts filled in.
DWORD FormatMessageA(DWORD flags, LPCVOID, DWORD messageId, DWORD languageId, LPSTR buffer, DWORD size, va_list*)
{
    if ((flags & FORMAT_MESSAGE_FROM_SYSTEM) == 0 ||
        (flags & (FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_FROM_HMODULE)) || buffer == nullptr)
    {
        SetWin32Error(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Language 0 means the thread's locale, and that one is not rejected: a German thread gets
    // English texts. A German language asked for by name fails with ERROR_RESOURCE_LANG_NOT_FOUND.
    LANGID language = LANGIDFROMLCID(languageId);
    if (language == 0)
        language = LANGIDFROMLCID(GetThreadLocale());
    else if (PRIMARYLANGID(language) != LANG_RUSSIAN && PRIMARYLANGID(language) != LANG_ENGLISH &&
             PRIMARYLANGID(language) != LANG_NEUTRAL)
    {
        SetWin32Error(ERROR_RESOURCE_LANG_NOT_FOUND);
        return 0;
    }
    const std::string text = Win32ErrorText(messageId, language);
    if (text.empty())
    {
        SetWin32Error(ERROR_MR_MID_NOT_FOUND);
        return 0;
    }
    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER)
    {
        // size is the least the caller wants allocated.
        const std::size_t bytes = text.size() + 1 > size ? text.size() + 1 : size;
        // In this mode buffer is really the address of a char pointer, which receives the block.
        // The caller owns it and releases it with LocalFree.
        char* block = static_cast<char*>(LocalAlloc(LMEM_FIXED, bytes));
        if (block == nullptr)
        {
            SetWin32Error(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        std::memcpy(block, text.c_str(), text.size() + 1);
        *reinterpret_cast<char**>(buffer) = block;
        return static_cast<DWORD>(text.size());
    }
    // Unlike CopyOutOrSizeNeeded, a short buffer is a plain failure here: 0 is returned and the
    // needed size is not told.
    if (text.size() + 1 > size)
    {
        SetWin32Error(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

namespace
{

// A block of the C heap, zeroed when asked; a block of 0 bytes is still a
// block the caller frees.
void* allocateBlock(SIZE_T bytes, bool zero)
{
    // malloc(0) and calloc(0) may return null, which would read as out of memory, so 0 bytes are
    // asked for as 1.
    void* block = zero ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
    if (block == nullptr)
        SetWin32Error(ERROR_NOT_ENOUGH_MEMORY);
    return block;
}

} // namespace

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes)
{
    return allocateBlock(bytes, (flags & LMEM_ZEROINIT) != 0);
}

// Null is the success answer. Freeing a null block does nothing.
HLOCAL LocalFree(HLOCAL block)
{
    std::free(block);
    return nullptr;
}

namespace
{
// The one heap handle: the C heap stands behind it.
int processHeapTag;
} // namespace

HANDLE GetProcessHeap()
{
    // The address serves purely as an identity that HeapAlloc and HeapFree compare against; the
    // int behind it is not read.
    return &processHeapTag;
}

LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes)
{
    if (heap != GetProcessHeap())
    {
        SetWin32Error(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return allocateBlock(bytes, (flags & HEAP_ZERO_MEMORY) != 0);
}

// The handle is checked before the block is touched, so a call with a wrong heap leaves the block
// allocated and still owned by the caller.
BOOL HeapFree(HANDLE heap, DWORD, LPVOID block)
{
    if (heap != GetProcessHeap())
    {
        SetWin32Error(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::free(block);
    return TRUE;
}
