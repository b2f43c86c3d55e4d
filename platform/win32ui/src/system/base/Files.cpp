// Files and folders beyond the base library: attributes, searches, copies
// and moves, temporary files, the current folder and the environment.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ThreadSafety.h"
#include "internal/Cp1251.h"
#include "system/base/SystemBase.h"

using namespace win32ui::internal;

// Carries out Win32 file, folder, temporary-name and environment calls through POSIX ones. Paths
// are first turned to forward slashes, an empty result is refused as a bad parameter, and failures
// go from errno to the last error, with a missing file told from a missing folder on the way. A
// search reads and sorts its whole result when it opens and keeps it in a locked table until it is
// closed; the next-file call just steps through that snapshot. Copies, and moves between file
// systems, share one routine that fills a temporary file beside the target before putting it in
// place. The write loop here retries interrupted and partial writes until the data is out, leaving
// the reason in errno on failure.
bool win32ui::internal::WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0)
    {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

namespace
{

// The folder part of a native path ("." for a bare name, "/" for the root).
std::string folderOf(const std::string& path)
{
    // "a/b.txt" gives "a", "b.txt" gives "." and "/b.txt" gives "/". A trailing slash counts as a
    // separator, so "a/b/" gives "a/b".
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// The error of a path that does not exist: the file, or a folder on its way.
DWORD missingError(const std::string& path)
{
    // For "x/y.txt" this looks at "x": if it is a folder the file is what is missing, otherwise
    // the way to it is. The stat here changes errno, so callers pass the original error along by
    // value.
    struct stat st;
    const std::string folder = folderOf(path);
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return ERROR_PATH_NOT_FOUND;
    return ERROR_FILE_NOT_FOUND;
}

// ENOENT alone says too little for Win32, where a missing file and a missing folder have different
// codes; other errors map directly.
void setPathError(int error, const std::string& path)
{
    if (error == ENOENT)
        SetWin32Error(missingError(path));
    else
        SetErrnoError(error);
}

DWORD attributesOf(const struct stat& st)
{
    DWORD attributes = 0;
    if (S_ISDIR(st.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    // The owner's write bit alone decides, whoever is asking; SetFileAttributesA changes the same
    // bit.
    if ((st.st_mode & S_IWUSR) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    // FILE_ATTRIBUTE_NORMAL is valid only on its own, so it stands in when no other bit was set.
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

bool wildcard(const std::string& pattern)
{
    return pattern.find_first_of("*?") != std::string::npos;
}

// '*' and '?' against a name, letters of any case.
bool matches(const char* pattern, const char* name)
{
    // Only the latest '*' needs remembering. star is its place in the pattern, resume the place in
    // the name where its match currently ends.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name)
    {
        if (*pattern == '*')
        {
            star = pattern++;
            resume = name;
        }
        else if (*pattern == '?' || (*pattern && Lower1251(static_cast<unsigned char>(*pattern)) ==
                                                     Lower1251(static_cast<unsigned char>(*name))))
        {
            ++pattern;
            ++name;
        }
        else if (star)
        {
            // On a mismatch the last '*' takes one more character and matching starts again after
            // it. With "a*c" and "abcc" the star first takes "b", the 'c' then matches too early,
            // and the retry with "bc" succeeds.
            pattern = star + 1;
            name = ++resume;
        }
        else
            return false;
    }
    // The name is used up; stars left in the pattern match nothing, so "a*" fits "a".
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

void fillFindData(const std::string& name, const struct stat& st, WIN32_FIND_DATAA& out)
{
    // Clears the fields not filled below, such as the short name, so that no stray memory reaches
    // the caller.
    std::memset(&out, 0, sizeof out);
    out.dwFileAttributes = attributesOf(st);
    out.ftLastWriteTime = FileTimeOfTimespec(st.st_mtim);
    // st_ctim is the time of the last status change and not of creation, so the time of last
    // writing is given instead.
    out.ftCreationTime = out.ftLastWriteTime;
    out.ftLastAccessTime = FileTimeOfTimespec(st.st_atim);
    const unsigned long long size = S_ISDIR(st.st_mode) ? 0 : static_cast<unsigned long long>(st.st_size);
    // The size is split in two halves: 5,368,709,120 bytes become high 1 and low 1,073,741,824.
    out.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    out.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    // A name longer than the field is cut and still ends in a null.
    CopyCut(name, out.cFileName, sizeof out.cFileName);
}

struct Search
{
    // Filled completely by FindFirstFileA, so files added or removed later do not disturb a
    // running search.
    std::vector<WIN32_FIND_DATAA> entries;
    std::size_t next = 0;
};

struct SearchTable
{
    hestor::Mutex lock;
    std::map<std::uintptr_t, Search> searches HESTOR_GUARDED_BY(lock);
    std::uintptr_t lastId HESTOR_GUARDED_BY(lock) = 0;
};

SearchTable& searches()
{
    // Not deleted, so searches still open during exit keep a valid table.
    static SearchTable* t = new SearchTable; // used until exit
    return *t;
}

// Search handles are numbers whose low 32 bits read as a negative int, so
// the base library's CloseHandle never takes one for a descriptor.
constexpr std::uintptr_t kSearchHandleBase = 0x80000000u;

// The status of an entry; a link that leads nowhere is taken as itself.
bool statEntry(const std::string& path, struct stat& st)
{
    // The second try leaves errno from lstat, which is what callers report when both fail.
    return ::stat(path.c_str(), &st) == 0 || ::lstat(path.c_str(), &st) == 0;
}

} // namespace

DWORD GetFileAttributesA(LPCSTR path)
{
    const std::string native = NativePath(path);
    struct stat st;
    // The empty test comes first, so errno below is read only when stat has really run.
    if (native.empty() || ::stat(native.c_str(), &st) != 0)
    {
        if (native.empty())
            SetWin32Error(ERROR_INVALID_PARAMETER);
        else
            setPathError(errno, native);
        return INVALID_FILE_ATTRIBUTES;
    }
    return attributesOf(st);
}

// FILE_ATTRIBUTE_READONLY is the one bit that has an effect; the others are accepted and dropped.
BOOL SetFileAttributesA(LPCSTR path, DWORD attributes)
{
    const std::string native = NativePath(path);
    struct stat st;
    if (native.empty() || attributes == INVALID_FILE_ATTRIBUTES)
    {
        SetWin32Error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (::stat(native.c_str(), &st) != 0)
    {
        setPathError(errno, native);
        return FALSE;
    }
    mode_t mode = st.st_mode & 07777;
    // Setting read-only takes write permission from everyone, but clearing it gives it back to the
    // owner alone: 0664 becomes 0444 and then 0644.
    if (attributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    // Skipping an unchanged mode lets the call succeed on a file of another owner, where chmod
    // would fail.
    if (mode != (st.st_mode & 07777) && ::chmod(native.c_str(), mode) != 0)
    {
        SetErrnoError(errno);
        return FALSE;
    }
    return TRUE;
}

// Failure is INVALID_HANDLE_VALUE, not null. On success the first entry is already in out, and the
// handle must be given to FindClose to release the snapshot.
HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA out)
{
    const std::string native = NativePath(pattern);
    if (native.empty() || out == nullptr)
    {
        SetWin32Error(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::size_t slash = native.find_last_of('/');
    const std::string folder = folderOf(native);
    // Wildcards count only in this last part; a '*' in the folder part is taken as an ordinary
    // character.
    const std::string namePattern = slash == std::string::npos ? native : native.substr(slash + 1);
    // A path ending in a slash names no entry to look for.
    if (namePattern.empty())
    {
        SetWin32Error(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    Search search;
    if (!wildcard(namePattern))
    {
        struct stat st;
        // A plain name needs no listing: one status call gives the single entry. The name is
        // reported as the caller wrote it.
        if (!statEntry(native, st))
        {
            setPathError(errno, native);
            return INVALID_HANDLE_VALUE;
        }
        search.entries.emplace_back();
        fillFindData(namePattern, st, search.entries.back());
    }
    else
    {
        DIR* dir = ::opendir(folder.c_str());
        if (dir == nullptr)
        {
            // What failed to open is the folder, so ENOENT here is a missing path and never a
            // missing file.
            SetWin32Error(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : Win32ErrorOfErrno(errno));
            return INVALID_HANDLE_VALUE;
        }
        // "*.*" is every name, with or without a dot, as at home.
        const std::string effective = namePattern == "*.*" ? std::string("*") : namePattern;
        std::vector<std::pair<std::string, std::string>> names; // sort key, name
        while (const dirent* entry = ::readdir(dir))
        {
            const std::string name = entry->d_name;
            if (!matches(effective.c_str(), name.c_str()))
                continue;
            // "." and ".." first, then the names in upper-case order.
            std::string key(1, name == "." ? '\x01' : name == ".." ? '\x02' : '\x03');
            // The leading byte sorts the two special names ahead of the rest. Upper-casing makes
            // the order ignore letter case, and names with equal keys fall back to the order of
            // the name itself.
            if (key[0] == '\x03')
                key += UpperText1251(name);
            names.emplace_back(key, name);
        }
        ::closedir(dir);
        std::sort(names.begin(), names.end());
        for (const auto& [key, name] : names)
        {
            struct stat st;
            // The root already ends in a slash; joining it plainly would give "//name".
            const std::string path = folder == "/" ? "/" + name : folder + "/" + name;
            if (!statEntry(path, st))
                continue; // gone since the folder was read
            search.entries.emplace_back();
            fillFindData(name, st, search.entries.back());
        }
        // Reached when nothing matched, or when every match was gone by the time its status was
        // asked.
        if (search.entries.empty())
        {
            SetWin32Error(ERROR_FILE_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
    }
    *out = search.entries[0];
    // Entry 0 has just been handed out, so FindNextFileA starts at 1.
    search.next = 1;
    SearchTable& t = searches();
    // The lock is taken only now: the folder is read without it, so a slow listing does not hold
    // up other searches.
    hestor::ExclusiveLock<hestor::Mutex> guard(t.lock);
    // Raised before use, so the first handle is 0x80000001 and a closed number is not handed out
    // again by the next search.
    const std::uintptr_t id = kSearchHandleBase + ++t.lastId;
    t.searches.emplace(id, std::move(search));
    return reinterpret_cast<HANDLE>(id);
}

BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA out)
{
    SearchTable& t = searches();
    hestor::ExclusiveLock<hestor::Mutex> guard(t.lock);
    const auto found = t.searches.find(reinterpret_cast<std::uintptr_t>(find));
    if (found == t.searches.end() || out == nullptr)
    {
        // An unknown handle is reported ahead of a null out when both apply.
        SetWin32Error(found == t.searches.end() ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Search& search = found->second;
    // The search stays in the table after its last entry: further calls give the same error, and
    // FindClose is still needed.
    if (search.next >= search.entries.size())
    {
        SetWin32Error(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *out = search.entries[search.next++];
    return TRUE;
}

BOOL FindClose(HANDLE find)
{
    SearchTable& t = searches();
    hestor::ExclusiveLock<hestor::Mutex> guard(t.lock);
    // erase returns how many entries went, so closing a handle twice fails the second time.
    if (t.searches.erase(reinterpret_cast<std::uintptr_t>(find)) == 0)
    {
        SetWin32Error(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite)
{
    struct stat st;
    const int fd = static_cast<int>(reinterpret_cast<intptr_t>(file));
    // Descriptor 0 reads as a null handle and is refused, in line with the mappings, which avoid
    // that number.
    if (file == nullptr || file == INVALID_HANDLE_VALUE || fd < 0 || ::fstat(fd, &st) != 0)
    {
        SetWin32Error(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Each pointer may be null. Creation is answered with the time of last writing, as in
    // fillFindData.
    if (creation)
        *creation = FileTimeOfTimespec(st.st_mtim);
    if (lastAccess)
        *lastAccess = FileTimeOfTimespec(st.st_atim);
    if (lastWrite)
        *lastWrite = FileTimeOfTimespec(st.st_mtim);
    return TRUE;
}

namespace
{

// Copies source into a new temporary file beside target and puts it in
// target's place: replacing it, or (noReplace) only when target does not
// exist. Answers an errno value, 0 on success; the target is either the old
// file or the whole copy.
int copyInto(const std::string& source, const std::string& target, bool noReplace)
{
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    struct stat st;
    if (::fstat(in, &st) != 0)
    {
        const int error = errno;
        ::close(in);
        return error;
    }
    // open succeeds on a folder when reading, so it is caught here; EACCES becomes
    // ERROR_ACCESS_DENIED.
    if (S_ISDIR(st.st_mode))
    {
        ::close(in);
        return EACCES;
    }
    // The temporary name lies in the target's folder, because rename and link work only within one
    // file system. mkostemp replaces the six X in place.
    std::string temp = target + ".XXXXXX";
    const int out = ::mkostemp(temp.data(), O_CLOEXEC);
    if (out < 0)
    {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = 0;
    std::vector<char> buffer(1 << 16);
    for (;;)
    {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            error = errno;
            break;
        }
        if (n == 0)
            break;
        if (!WriteAll(out, buffer.data(), static_cast<std::size_t>(n)))
        {
            error = errno;
            break;
        }
    }
    // Set after the last write, which would otherwise move the modification time. The mode is
    // needed as mkostemp creates the file as 0600.
    const timespec times[2] = {st.st_atim, st.st_mtim};
    // fsync comes before the file gets its final name, so a full disk or a write error shows up
    // while the old target is still in place.
    if (error == 0 && (::fchmod(out, st.st_mode & 07777) != 0 || ::futimens(out, times) != 0 || ::fsync(out) != 0))
        error = errno;
    // close can report a late write error too, but an earlier error is the one kept.
    if (::close(out) != 0 && error == 0)
        error = errno;
    ::close(in);
    if (error == 0)
    {
        if (noReplace)
        {
            // A link fails on an existing target; the old name then goes.
            if (::link(temp.c_str(), target.c_str()) != 0)
                error = errno;
        }
        else if (::rename(temp.c_str(), target.c_str()) != 0)
            error = errno;
    }
    // After a link the file has two names and the temporary one must go. After a rename that name
    // no longer exists, so it is removed only on failure.
    if (error != 0 || noReplace)
        ::unlink(temp.c_str());
    return error;
}

} // namespace

BOOL CopyFileA(LPCSTR from, LPCSTR to, BOOL failIfExists)
{
    const std::string source = NativePath(from);
    const std::string target = NativePath(to);
    if (source.empty() || target.empty())
    {
        SetWin32Error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct stat st;
    // Answers the usual refusals before any data is copied. A target that is missing, or cannot be
    // looked at, goes on to copyInto, which reports its own error.
    if (::stat(target.c_str(), &st) == 0)
    {
        if (failIfExists)
        {
            SetWin32Error(ERROR_FILE_EXISTS);
            return FALSE;
        }
        // The replacing rename needs write permission on the folder, not on the file, so a
        // read-only target would be overwritten without this test.
        if (S_ISDIR(st.st_mode) || (st.st_mode & S_IWUSR) == 0)
        {
            SetWin32Error(ERROR_ACCESS_DENIED);
            return FALSE;
        }
    }
    const int error = copyInto(source, target, failIfExists != FALSE);
    if (error != 0)
    {
        // Possible even after the check above, if the target appeared while the copy was running.
        if (error == EEXIST)
            SetWin32Error(ERROR_FILE_EXISTS);
        else if (error == ENOENT && ::access(source.c_str(), F_OK) != 0)
            setPathError(error, source);
        else
            setPathError(error, target);
        return FALSE;
    }
    return TRUE;
}

BOOL MoveFileA(LPCSTR from, LPCSTR to)
{
    const std::string source = NativePath(from);
    const std::string target = NativePath(to);
    if (source.empty() || target.empty())
    {
        SetWin32Error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The kernel checks for the target and renames in one step, so a file created by someone else
    // at that moment is not lost.
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return TRUE;
    int error = errno;
    if (error == EINVAL)
    {
        // A file system without the no-replace rename: look, then rename.
        if (::access(target.c_str(), F_OK) == 0)
            error = EEXIST;
        else if (::rename(source.c_str(), target.c_str()) == 0)
            return TRUE;
        else
            error = errno;
    }
    // The two paths lie on different file systems, where a rename cannot work. A single file is
    // copied and then removed; a folder is refused.
    if (error == EXDEV)
    {
        struct stat st;
        if (::stat(source.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        {
            SetWin32Error(ERROR_NOT_SAME_DEVICE);
            return FALSE;
        }
        // noReplace keeps the rule that a move does not overwrite an existing target.
        error = copyInto(source, target, true);
        if (error == 0)
        {
            // The source goes only after the whole copy is in place, so a failure before this
            // point leaves it untouched.
            if (::unlink(source.c_str()) == 0)
                return TRUE;
            error = errno;
            ::unlink(target.c_str()); // the move did not happen: no second copy
        }
    }
    // ENOTEMPTY is a rename onto a folder with contents, which to the caller is also an existing
    // target.
    if (error == EEXIST || error == ENOTEMPTY)
        SetWin32Error(ERROR_ALREADY_EXISTS);
    else if (error == ENOENT && ::access(source.c_str(), F_OK) != 0)
        setPathError(error, source);
    else
        setPathError(error, target);
    return FALSE;
}

BOOL DeleteFileA(LPCSTR path)
{
    const std::string native = NativePath(path);
    if (native.empty())
    {
        SetWin32Error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct stat st;
    // lstat looks at a link itself, so a link is deleted and not judged by the file it leads to.
    if (::lstat(native.c_str(), &st) != 0)
    {
        setPathError(errno, native);
        return FALSE;
    }
    // unlink asks for permission on the folder only, so the read-only rule has to be kept here. It
    // is limited to regular files, as the mode bits of a link say nothing useful.
    if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0))
    {
        SetWin32Error(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (::unlink(native.c_str()) != 0)
    {
        setPathError(errno, native);
        return FALSE;
    }
    return TRUE;
}

BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES)
{
    const std::string native = NativePath(path);
    if (native.empty())
    {
        SetWin32Error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Open to the owner alone; the security attributes are ignored.
    if (::mkdir(native.c_str(), 0700) != 0)
    {
        const int error = errno;
        // mkdir gives ENOENT when a folder above is missing, so the path is at fault without a
        // further look.
        SetWin32Error(error == ENOENT ? ERROR_PATH_NOT_FOUND : Win32ErrorOfErrno(error));
        return FALSE;
    }
    return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR path)
{
    const std::string native = NativePath(path);
    if (native.empty())
    {
        SetWin32Error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (::rmdir(native.c_str()) != 0)
    {
        const int error = errno;
        // Systems may report a folder with contents by either value; mapped the usual way, EEXIST
        // would become ERROR_ALREADY_EXISTS.
        if (error == ENOTEMPTY || error == EEXIST)
            SetWin32Error(ERROR_DIR_NOT_EMPTY);
        else if (error == ENOTDIR)
            SetWin32Error(ERROR_DIRECTORY);
        else
            setPathError(error, native);
        return FALSE;
    }
    return TRUE;
}

namespace
{

std::string currentFolder()
{
    std::vector<char> buffer(256);
    for (;;)
    {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr)
            return std::string(buffer.data());
        if (errno != ERANGE)
            return std::string();
        // ERANGE means the buffer was too short, so it doubles from 256 to 512 and on until the
        // path fits.
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

DWORD GetFullPathNameA(LPCSTR path, DWORD size, LPSTR buffer, LPSTR* filePart)
{
    const std::string native = NativePath(path);
    if (native.empty())
    {
        SetWin32Error(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A relative path is joined to the current folder first. The file itself need not exist for
    // this step.
    const std::string full = CanonicalPath(native[0] == '/' ? native : currentFolder() + "/" + native);
    const DWORD answer = CopyOutOrSizeNeeded(full, buffer, size);
    // Set only when the copy really took place, as it points into the caller's buffer. For
    // "/tmp/a.txt" the last slash is at 4, so it points to buffer + 5; a path ending in a slash
    // has no file part.
    if (buffer != nullptr && full.size() < size && filePart != nullptr)
        *filePart = full.back() == '/' ? nullptr : buffer + full.find_last_of('/') + 1;
    return answer;
}

DWORD GetTempPathA(DWORD size, LPSTR buffer)
{
    std::string folder;
    // The first variable that is set and not empty wins; the folder it names is not checked for
    // existence.
    for (const char* name : {"TMPDIR", "TMP", "TEMP"})
    {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
        {
            folder = value;
            break;
        }
    }
    if (folder.empty())
        folder = "/tmp";
    // Callers append a file name directly, so the answer always ends in a slash.
    if (folder.back() != '/')
        folder += '/';
    return CopyOutOrSizeNeeded(folder, buffer, size);
}

UINT GetTempFileNameA(LPCSTR folder, LPCSTR prefix, UINT unique, LPSTR out)
{
    if (folder == nullptr || out == nullptr)
    {
        SetWin32Error(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // At most three characters of the prefix are used; a null prefix counts as empty.
    std::string stem = prefix ? std::string(prefix).substr(0, 3) : std::string();
    if (stem.find_first_of("/\\") != std::string::npos)
    {
        SetWin32Error(ERROR_INVALID_NAME);
        return 0;
    }
    std::string dir = NativePath(folder);
    // Trailing slashes are dropped so that exactly one is put back below; the root keeps its own.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    struct stat st;
    if (dir.empty() || ::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    {
        SetWin32Error(ERROR_DIRECTORY);
        return 0;
    }
    const std::string base = (dir == "/" ? dir : dir + "/") + stem;
    // Four hex digits at all times, so the length does not depend on the number: folder "/tmp",
    // prefix "abc" and number 31 give "/tmp/abc001F.tmp".
    auto nameOf = [&](unsigned number)
    {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04X", number & 0xFFFFu);
        return base + digits + ".tmp";
    };
    // As the names are equally long, testing one of them covers the rest. out is expected to hold
    // MAX_PATH bytes.
    if (nameOf(0).size() + 1 > MAX_PATH)
    {
        SetWin32Error(ERROR_BUFFER_OVERFLOW);
        return 0;
    }
    // With a number given by the caller the name is only built: no file is created and an existing
    // one is not noticed.
    if (unique != 0)
    {
        const std::string name = nameOf(unique);
        std::memcpy(out, name.c_str(), name.size() + 1);
        return unique;
    }
    // Numbers are tried from a start of this process's own, so that two
    // processes rarely walk the same way.
    static std::atomic<unsigned> counter{0};
    const unsigned start = (static_cast<unsigned>(::getpid()) * 2654435761u + GetTickCount() + counter++) & 0xFFFFu;
    for (unsigned i = 0; i < 0x10000u; ++i)
    {
        const unsigned number = (start + i) & 0xFFFFu;
        // 0 is the failure answer, so it cannot serve as a number.
        if (number == 0)
            continue;
        const std::string name = nameOf(number);
        // O_EXCL makes the test for a free name and the creation one step. The empty file stays
        // behind to hold the name for the caller.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
        {
            ::close(fd);
            std::memcpy(out, name.c_str(), name.size() + 1);
            return number;
        }
        // A taken name leads to the next number; any other error would repeat for each of them, so
        // the search ends.
        if (errno != EEXIST)
        {
            SetErrnoError(errno);
            return 0;
        }
    }
    SetWin32Error(ERROR_FILE_EXISTS);
    return 0;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer)
{
    const std::string folder = currentFolder();
    if (folder.empty())
    {
        SetErrnoError(errno);
        return 0;
    }
    return CopyOutOrSizeNeeded(folder, buffer, size);
}

// Changes the folder of the whole process, so relative paths used by other threads are affected as
// well.
BOOL SetCurrentDirectoryA(LPCSTR path)
{
    const std::string native = NativePath(path);
    if (native.empty())
    {
        SetWin32Error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (::chdir(native.c_str()) != 0)
    {
        const int error = errno;
        if (error == ENOENT)
            SetWin32Error(missingError(native));
        else
            SetWin32Error(error == ENOTDIR ? ERROR_DIRECTORY : Win32ErrorOfErrno(error));
        return FALSE;
    }
    return TRUE;
}

// Returns the size needed including the null, whether or not the text was copied; a caller
// compares it with size to know.
DWORD ExpandEnvironmentStringsA(LPCSTR text, LPSTR out, DWORD size)
{
    if (text == nullptr)
    {
        SetWin32Error(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string result;
    const char* p = text;
    while (*p)
    {
        if (*p != '%')
        {
            result += *p++;
            continue;
        }
        // A '%' without a partner is ordinary text, and so is what follows it.
        const char* close = std::strchr(p + 1, '%');
        if (close == nullptr)
        {
            result += p;
            break;
        }
        const std::string name(p + 1, close);
        const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
        if (value != nullptr)
        {
            result += value;
            p = close + 1;
        }
        else
        {
            // Left as written; the closing '%' may open the next name.
            result += '%';
            result += name;
            // Stepping to the closing '%' and not past it gives it a second chance: in
            // "100%%HOME%" the empty name leaves one '%', and the second '%' then opens HOME.
            p = close;
        }
    }
    // Either the whole text with its null is written or nothing at all; a short buffer keeps its
    // old contents.
    if (out != nullptr && result.size() < size)
        std::memcpy(out, result.c_str(), result.size() + 1);
    return static_cast<DWORD>(result.size() + 1);
}
