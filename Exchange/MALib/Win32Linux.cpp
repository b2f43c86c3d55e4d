// The Win32-style layer on Linux: errors, files, paths, text and process.
// Modules are in Win32Modules.cpp, times in Win32Time.cpp.
#include "Win32Linux.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <iconv.h>

#include <ravek/lasterror.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The code comes in by value, so the caller's errno is read before strerror or SetLastError can
// change it.
void setErrno(int code)
{
    const char* text = std::strerror(code);
    SetLastError(static_cast<DWORD>(code), text ? text : "");
}

// The handle is the descriptor number itself, not a pointer to a record. Nothing is checked here:
// INVALID_HANDLE_VALUE becomes -1, which the system calls refuse with EBADF.
int fdOf(HANDLE handle)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(handle));
}

HANDLE handleOf(int fd)
{
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd));
}

// Null converts to descriptor 0, so it is refused separately; otherwise closing an empty handle
// would close descriptor 0.
bool validFd(HANDLE handle)
{
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && fdOf(handle) >= 0;
}
} // namespace

// ---------------------------------------------------------------- errors

// The one process-wide last error lives in the events library: each shared
// library carries its own copy of this layer, and a code one of them sets
// must be what another one reads.
DWORD GetLastError()
{
    return ravek_last_error_code();
}

std::string GetLastErrorText()
{
    // Another thread may replace the text between two tries, hence a loop and not a single second
    // call. An answer of 300 for the 256-byte buffer makes it 301 bytes, and the next try succeeds
    // if the text is still 300 long.
    std::string text(256, '\0');
    for (;;)
    {
        const std::size_t n = ravek_last_error_text(text.data(), text.size());
        if (n < text.size())
        {
            text.resize(n);
            return text;
        }
        text.resize(n + 1); // it grew meanwhile: ask again with room
    }
}

void SetLastError(DWORD code, const std::string& text)
{
    ravek_set_last_error(code, text.c_str());
}

std::string GetDLErrorTextString()
{
    return GetLastErrorText();
}

std::string GetLastErrorTextString(DWORD code, int)
{
    char buffer[256] = {};
    // The GNU strerror_r answers a pointer that may or may not be buffer.
    const char* text = strerror_r(static_cast<int>(code), buffer, sizeof buffer);
    // The text may lie in the local buffer, so it has to be copied into a string before returning.
    return text ? std::string(text) : std::string();
}

// This reads the calling thread's live errno and not the stored code that GetLastError answers, so
// it must be called before anything else can change errno.
int WSAGetLastError()
{
    return errno;
}

// ------------------------------------------------- files and directories

HANDLE CreateFile(const char* path, DWORD access, DWORD, void*, DWORD disposition, DWORD, HANDLE)
{
    if (path == nullptr)
    {
        setErrno(EINVAL);
        return INVALID_HANDLE_VALUE;
    }
    int flags = O_CLOEXEC;
    // GENERIC_READ is never tested: without a write or append bit the file is opened read only,
    // whatever else access holds.
    const bool writable = (access & (GENERIC_WRITE | FILE_APPEND_DATA)) != 0;
    flags |= writable ? O_RDWR : O_RDONLY;
    if (access & FILE_APPEND_DATA)
        flags |= O_APPEND;
    switch (disposition)
    {
    case CREATE_NEW:
        // O_EXCL makes the open fail with EEXIST when the name is already there, so the check and
        // the creation are one step.
        flags |= O_CREAT | O_EXCL;
        break;
    case CREATE_ALWAYS:
        flags |= O_CREAT | O_TRUNC;
        break;
    case OPEN_EXISTING:
        break;
    case OPEN_ALWAYS:
        flags |= O_CREAT;
        break;
    case TRUNCATE_EXISTING:
        flags |= O_TRUNC;
        break;
    default:
        // An unknown disposition never grants write access.
        flags = (flags & ~O_RDWR) | O_RDONLY;
        break;
    }
    const int fd = ::open(path, flags, 0600);
    if (fd < 0)
    {
        setErrno(errno);
        return INVALID_HANDLE_VALUE;
    }
    return handleOf(fd);
}

// Only an interrupted call is repeated. A short read is a success, and at the end of the file the
// answer is TRUE with a count of 0, so callers must look at the count.
BOOL ReadFile(HANDLE handle, void* buffer, DWORD size, DWORD* read, void*)
{
    ssize_t n;
    do
        n = ::read(fdOf(handle), buffer, size);
    while (n < 0 && errno == EINTR);
    if (n < 0)
    {
        setErrno(errno);
        if (read)
            *read = 0;
        return FALSE;
    }
    if (read)
        *read = static_cast<DWORD>(n);
    return TRUE;
}

// A write that takes only part of the data still answers TRUE; the caller has to compare written
// with size and send the rest itself.
BOOL WriteFile(HANDLE handle, const void* data, DWORD size, DWORD* written, void*)
{
    ssize_t n;
    do
        n = ::write(fdOf(handle), data, size);
    while (n < 0 && errno == EINTR);
    if (n < 0)
    {
        setErrno(errno);
        if (written)
            *written = 0;
        return FALSE;
    }
    if (written)
        *written = static_cast<DWORD>(n);
    return TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG offset, PLONG high, DWORD origin)
{
    int whence;
    switch (origin)
    {
    case FILE_BEGIN:
        whence = SEEK_SET;
        break;
    case FILE_CURRENT:
        whence = SEEK_CUR;
        break;
    case FILE_END:
        whence = SEEK_END;
        break;
    default:
        setErrno(EINVAL);
        return INVALID_SET_FILE_POINTER;
    }
    off_t distance = offset;
    // Both halves go through unsigned 32-bit values so that a negative offset does not spread its
    // sign over the upper half. With high = -1 and offset = -10 the halves 0xFFFFFFFF and
    // 0xFFFFFFF6 join to the 64-bit distance -10; with high = 0 and offset = -1 the distance is
    // 4294967295.
    if (high)
        distance = static_cast<off_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(*high)) << 32) |
                                      static_cast<std::uint32_t>(offset));
    const off_t pos = ::lseek(fdOf(handle), distance, whence);
    if (pos < 0)
    {
        setErrno(errno);
        return INVALID_SET_FILE_POINTER;
    }
    // Position 5368709120 (5 GiB) is split into an upper half of 1 and an answer of 1073741824.
    if (high)
        *high = static_cast<LONG>(static_cast<std::uint64_t>(pos) >> 32);
    return static_cast<DWORD>(pos);
}

// An empty file and a failed fstat both answer 0; only the failure sets the last error.
DWORD GetFileSize(HANDLE handle, DWORD* high)
{
    struct stat st;
    if (::fstat(fdOf(handle), &st) != 0)
    {
        setErrno(errno);
        if (high)
            *high = 0;
        return 0;
    }
    if (high)
        *high = static_cast<DWORD>(static_cast<std::uint64_t>(st.st_size) >> 32);
    return static_cast<DWORD>(st.st_size);
}

// The position itself does not move. If it lies beyond the present end, ftruncate lengthens the
// file with zero bytes instead of cutting it.
BOOL SetEndOfFile(HANDLE handle)
{
    const off_t pos = ::lseek(fdOf(handle), 0, SEEK_CUR);
    if (pos < 0 || ::ftruncate(fdOf(handle), pos) != 0)
    {
        setErrno(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL CloseHandle(HANDLE handle)
{
    if (!validFd(handle))
        return FALSE;
    if (::close(fdOf(handle)) != 0)
    {
        setErrno(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL DeleteFile(const char* path)
{
    if (path == nullptr || ::unlink(path) != 0)
    {
        // With a null path unlink was never called and errno would be a leftover, so EINVAL is
        // reported instead.
        setErrno(path ? errno : EINVAL);
        return FALSE;
    }
    return TRUE;
}

// Only MOVEFILE_REPLACE_EXISTING is looked at; the other flags change nothing. Nothing is copied
// either, so a move to another file system fails with EXDEV.
BOOL MoveFileEx(const char* from, const char* to, DWORD flags)
{
    if (from == nullptr || to == nullptr)
    {
        setErrno(EINVAL);
        return FALSE;
    }
    if (flags & MOVEFILE_REPLACE_EXISTING)
    {
        if (::rename(from, to) != 0)
        {
            setErrno(errno);
            return FALSE;
        }
        return TRUE;
    }
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return TRUE;
    // EINVAL and ENOSYS mean that the no-replace rename is not supported here and lead to the
    // link() way below. Any other error, such as EEXIST for a target already there, is the final
    // answer.
    if (errno != EINVAL && errno != ENOSYS)
    {
        setErrno(errno);
        return FALSE;
    }
    // A file system without the no-replace rename: link() refuses an
    // existing target just as atomically.
    if (::link(from, to) != 0)
    {
        setErrno(errno);
        return FALSE;
    }
    ::unlink(from);
    return TRUE;
}

BOOL CreateDirectory(const char* path, void*)
{
    if (path == nullptr || ::mkdir(path, 0700) != 0)
    {
        setErrno(path ? errno : EINVAL);
        return FALSE;
    }
    return TRUE;
}

// The test is a real open, so a file that exists but may not be read answers FALSE, while a
// readable directory answers TRUE. The last error is not touched.
BOOL PathFileExists(const char* path)
{
    if (path == nullptr)
        return FALSE;
    // Non-blocking, so that a named pipe does not hang the test.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return FALSE;
    ::close(fd);
    return TRUE;
}

// Unlike the BOOL calls around it, this one answers 0 for success and -1 for failure. The
// directory belongs to the whole process, so the relative paths of every thread change with it.
int SetCurrentDirectory(const char* path)
{
    if (path == nullptr)
    {
        setErrno(EINVAL);
        return -1;
    }
    const int r = ::chdir(path);
    if (r != 0)
        setErrno(errno);
    return r;
}

BOOL GetCurrentDirectory(DWORD size, char* buffer)
{
    if (buffer == nullptr || size == 0 || ::getcwd(buffer, size) == nullptr)
    {
        // errno has a meaning only when getcwd really ran; it is ERANGE when the buffer is too
        // small for the path.
        setErrno(buffer && size ? errno : EINVAL);
        return FALSE;
    }
    return TRUE;
}

char* PathRemoveFileSpec(char* path)
{
    if (path == nullptr)
        return nullptr;
    char* slash = std::strrchr(path, '/');
    // For "/a" the last slash is also the root, so the cut comes after it and leaves "/". "/a/b"
    // becomes "/a", and a path without a slash stays as it is.
    if (slash == path)
        slash[1] = '\0';
    else if (slash)
        *slash = '\0';
    return path;
}

char* PathCombine(char* out, const char* directory, const char* file)
{
    if (out == nullptr)
        return nullptr;
    // The path is built in a separate string and copied to out at the end, so out may be the same
    // buffer as directory or file.
    std::string result;
    if (file != nullptr && *file != '\0')
    {
        if (directory != nullptr && file[0] != '/')
        {
            if (file[0] == '~')
                result = ConvertTildaToHomeDir(file);
            else
            {
                std::string dir = ConvertTildaToHomeDir(directory);
                const std::string name(file);
                // A name spelled with the folder in front is already a path
                // under that folder; any other name is relative to it, even
                // when the folder's text happens to occur inside it.
                if (!dir.empty() && name.size() > dir.size() && name.compare(0, dir.size(), dir) == 0 &&
                    (name[dir.size()] == '/' || dir.back() == '/'))
                    result = name;
                else if (dir.empty())
                    result = name;
                else if (dir.back() == '/')
                    result = dir + name;
                else
                    result = dir + "/" + name;
            }
        }
        else
            result = file;
    }
    else if (directory != nullptr)
        result = directory;
    else
        return out;

    // The terminating zero needs a byte too, so the longest text that fits is MAX_PATH - 1
    // characters.
    if (result.size() >= MAX_PATH)
    {
        out[0] = '\0';
        return nullptr;
    }
    std::memcpy(out, result.c_str(), result.size() + 1);
    return out;
}

// A null path counts as relative, and so does one beginning with "~", which has to go through
// ConvertTildaToHomeDir first.
BOOL PathIsRelative(const char* path)
{
    return path == nullptr || path[0] != '/';
}

// The separator is dropped as well: "a/b/c" gives "a/b", and a file directly under the root, such
// as "/a", gives an empty text.
std::string GetDirFromFullPath(const std::string& path)
{
    const std::size_t pos = path.find_last_of("/\\");
    if (pos == std::string::npos)
        return path;
    return path.substr(0, pos);
}

std::string GetHomeDir()
{
    // sysconf answers -1 when the system names no limit; the fixed size is used then.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0)
        size = 16384;
    std::vector<char> buffer(static_cast<std::size_t>(size));
    struct passwd pw;
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr)
        return std::string();
    // pw_dir points into the local buffer; making the returned string copies it before the buffer
    // goes away.
    return found->pw_dir;
}

std::string ConvertTildaToHomeDir(const std::string& path)
{
    // Only the first character is tested, so "~bob/x" is not looked up as another user's folder;
    // it becomes "bob/x" under the home folder of this process.
    if (path.empty() || path[0] != '~')
        return path;
    const char* env = std::getenv("HOME");
    std::string home = env && *env ? std::string(env) : GetHomeDir();
    std::string rest = path.substr(1);
    while (!rest.empty() && rest[0] == '/')
        rest.erase(0, 1);
    if (rest.empty())
        return home;
    // Slashes are trimmed on both sides of the joint: home "/home/u/" and path "~//x" give
    // "/home/u/x". A home of "/" keeps its slash and is handled on its own, or the result would
    // begin with two.
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    if (home == "/")
        return "/" + rest;
    return home + "/" + rest;
}

// ------------------------------------------------------ text and process

char* CharUpper(char* text)
{
    // toupper is defined only for EOF and unsigned char values, hence the cast for bytes above
    // 127. Each byte is converted alone, so multi-byte characters are not seen as units.
    if (text)
        for (char* p = text; *p; ++p)
            *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    return text;
}

char* CharLower(char* text)
{
    if (text)
        for (char* p = text; *p; ++p)
            *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return text;
}

wchar_t* CharUpperW(wchar_t* text)
{
    if (text)
        for (wchar_t* p = text; *p; ++p)
            *p = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(*p)));
    return text;
}

wchar_t* CharLowerW(wchar_t* text)
{
    if (text)
        for (wchar_t* p = text; *p; ++p)
            *p = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(*p)));
    return text;
}

const char* _stristr(const char* text, const char* pattern)
{
    if (text == nullptr || pattern == nullptr)
        return nullptr;
    for (const char* start = text;; ++start)
    {
        const char* t = start;
        const char* p = pattern;
        while (*p && *t && std::toupper(static_cast<unsigned char>(*t)) == std::toupper(static_cast<unsigned char>(*p)))
            ++t, ++p;
        // The end of the pattern is tested before the end of the text, so a match that reaches the
        // very end is found and an empty pattern matches at once, even in an empty text.
        if (*p == '\0')
            return start;
        if (*start == '\0')
            return nullptr;
    }
}

char* _stristr(char* text, const char* pattern)
{
    // The cast to const char* selects the other overload; without it this function would call
    // itself without end.
    return const_cast<char*>(_stristr(static_cast<const char*>(text), pattern));
}

bool IsUTF8(const char* text)
{
    if (text == nullptr)
        return false;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p)
    {
        const unsigned char c = *p;
        if (c < 0x80)
        {
            if (!((c >= 32 && c <= 126) || c == 9 || c == 10 || c == 13))
                return false;
            ++p;
            continue;
        }
        int extra;
        unsigned lo = 0x80, hi = 0xBF; // allowed range of the second byte
        // Lead bytes 0xC0 and 0xC1 could only begin overlong forms of one-byte characters, so they
        // fall through to the refusal at the end. The raised lower limits after 0xE0 and 0xF0 shut
        // out the longer overlong forms.
        if (c >= 0xC2 && c <= 0xDF)
            extra = 1;
        else if (c == 0xE0)
            extra = 2, lo = 0xA0;
        else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
            extra = 2;
        else if (c == 0xED)
            extra = 2, hi = 0x9F; // no surrogates
        else if (c == 0xF0)
            extra = 3, lo = 0x90;
        else if (c >= 0xF1 && c <= 0xF3)
            extra = 3;
        else if (c == 0xF4)
            extra = 3, hi = 0x8F; // nothing above U+10FFFF
        else
            return false;
        // The terminating zero fails this test and the one in the loop below, so a sequence cut
        // short at the end is refused without reading past the zero.
        if (p[1] < lo || p[1] > hi)
            return false;
        for (int i = 2; i <= extra; ++i)
            if ((p[i] & 0xC0) != 0x80)
                return false;
        // The bytes E2 82 AC have extra = 2, so the step is 3 bytes, on to the next lead byte.
        p += extra + 1;
    }
    return true;
}

namespace
{
// One descriptor per direction, opened on first use and kept for the life
// of the process; its lock keeps two threads off the same descriptor.
struct Converter
{
    std::mutex lock;
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
};

// call_once lets threads that arrive together wait until both descriptors are set. The objects are
// never deleted, so they remain usable while the process shuts down.
Converter& converter(bool toUtf8)
{
    static Converter* conv[2] = {};
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       conv[0] = new Converter;
                       // iconv_open takes the target encoding first, so entry 0 converts from
                       // UTF-8 and entry 1 to UTF-8.
                       conv[0]->cd = ::iconv_open("CP1251", "UTF-8");
                       conv[1] = new Converter;
                       conv[1]->cd = ::iconv_open("UTF-8", "CP1251");
                   });
    return *conv[toUtf8 ? 1 : 0];
}
} // namespace

std::string IconvConvert(const std::string& text, bool toUtf8)
{
    static const std::string error = "<iconv error>";
    Converter& conv = converter(toUtf8);
    const char* input = text.c_str();
    // Going to UTF-8, valid UTF-8 is already done; going back, a text that is not valid UTF-8 is
    // taken to be in the one-byte code page already. Plain ASCII on the way back does pass through
    // iconv and comes out the same.
    if (toUtf8 == IsUTF8(input))
        return text;
    if (conv.cd == reinterpret_cast<iconv_t>(-1))
        return error;

    const std::size_t length = std::strlen(input);
    // A windows-1251 character takes at most 3 bytes in UTF-8, so four per input byte is enough
    // even after one is kept for the zero: a single byte gets 4, of which 3 can be written.
    std::vector<char> out(length ? length * 4 : 16, '\0');
    char* in = const_cast<char*>(input);
    std::size_t inLeft = length;
    char* dst = out.data();
    std::size_t outLeft = out.size() - 1; // keep the terminating zero
    // A descriptor carries state from call to call, so the lock has to cover the reset as well as
    // the conversion; the reset clears what an earlier failed text may have left.
    std::lock_guard<std::mutex> g(conv.lock);
    ::iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
    const std::size_t r = ::iconv(conv.cd, &in, &inLeft, &dst, &outLeft);
    if (r == static_cast<std::size_t>(-1) || inLeft != 0)
        return error;
    return std::string(out.data());
}

char* itoa(int value, char* buffer, int radix)
{
    if (buffer == nullptr)
        return nullptr;
    if (radix < 2 || radix > 36)
    {
        buffer[0] = '\0';
        return buffer;
    }
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // The magnitude in unsigned arithmetic, so INT_MIN has one too.
    unsigned int magnitude = value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
    char reversed[sizeof(int) * CHAR_BIT + 1];
    int n = 0;
    // The digits come out lowest first, and the loop runs at least once so that 0 gives "0". For
    // -26 in radix 16 the remainders are 10 and 1, stored as "a1" and written back as "-1a".
    do
    {
        reversed[n++] = digits[magnitude % static_cast<unsigned>(radix)];
        magnitude /= static_cast<unsigned>(radix);
    } while (magnitude);
    char* out = buffer;
    if (value < 0)
        *out++ = '-';
    while (n)
        *out++ = reversed[--n];
    *out = '\0';
    return buffer;
}

DWORD GetEnvironmentVariable(const char* name, char* buffer, DWORD size)
{
    if (name == nullptr)
        return 0;
    const char* value = std::getenv(name);
    if (value == nullptr)
        return 0;
    const std::size_t length = std::strlen(value);
    // A value of 5 characters needs a size of at least 6. When it does not fit, the buffer is left
    // untouched, and an answer not below size tells the caller so.
    if (buffer != nullptr && length < size)
        std::memcpy(buffer, value, length + 1);
    return static_cast<DWORD>(length);
}

BOOL SetEnvironmentVariable(const char* name, const char* value)
{
    if (name == nullptr)
        return FALSE;
    const int r = value ? ::setenv(name, value, 1) : ::unsetenv(name);
    if (r != 0)
    {
        setErrno(errno);
        return FALSE;
    }
    return TRUE;
}

DWORD GetCurrentProcessId()
{
    return static_cast<DWORD>(::getpid());
}

// This is the pthread identifier, not the kernel's thread number, and it may be used again once
// the thread has ended.
unsigned long GetCurrentThreadId()
{
    return static_cast<unsigned long>(::pthread_self());
}

BOOL IsBadReadPtr(const void* pointer, std::size_t)
{
    return pointer == nullptr;
}

BOOL IsBadCodePtr(const void* pointer)
{
    return pointer == nullptr;
}

void Sleep(long milliseconds)
{
    if (milliseconds <= 0)
        return;
    struct timespec left;
    left.tv_sec = milliseconds / 1000;
    left.tv_nsec = (milliseconds % 1000) * 1000000L;
    // When a signal interrupts it, nanosleep writes the remaining time back into left, so the next
    // round sleeps only the rest. 1500 milliseconds start as 1 second and 500000000 nanoseconds.
    while (::nanosleep(&left, &left) != 0 && errno == EINTR)
    {
    }
}
