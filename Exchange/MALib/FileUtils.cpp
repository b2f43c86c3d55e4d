#include "FileUtils.h"

#include "Utils/StringUtils.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Library
{
namespace FileUtils
{
namespace
{
const char VERSION_SECTION[] = ".version";

bool statFull(const std::string& path, struct stat& st)
{
    if (path.empty())
        return false;
    return ::stat(GetFullPath(path).c_str(), &st) == 0;
}

DWORD versionPair(long high, long low)
{
    return (static_cast<DWORD>(static_cast<WORD>(high)) << 16) | static_cast<WORD>(low);
}

mode_t processUmask()
{
    // Read without changing it: umask() itself would race other threads.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "Umask:") == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
    return 022;
}

bool writeAll(int fd, const std::string& data)
{
    const char* p = data.data();
    std::size_t left = data.size();
    while (left != 0)
    {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes data over the file from its start and cuts it to that length.
bool rewriteInPlace(const std::string& path, const std::string& data)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, data) && ::ftruncate(fd, static_cast<off_t>(data.size())) == 0 && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    return ok;
}
} // namespace

std::string GetFullModuleName()
{
    // Room for any path the system allows: a cut path would name another
    // folder.
    char buffer[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileName(nullptr, buffer, sizeof buffer);
    if (n == 0 || n >= sizeof buffer - 1)
        return std::string();
    return buffer;
}

std::string GetModuleName()
{
    const std::string full = GetFullModuleName();
    if (full.empty())
        return std::string();
    const std::size_t slash = full.find_last_of("/\\");
    return slash == std::string::npos ? full : full.substr(slash + 1);
}

std::string GetCurrentDirectory()
{
    const std::string full = GetFullModuleName();
    const std::size_t slash = full.rfind('/');
    return slash == std::string::npos ? full : full.substr(0, slash);
}

bool SetCurrentDirectory(const std::string& path)
{
    return ::SetCurrentDirectory(path.c_str()) == 0;
}

bool IsFullPath(const std::string& path)
{
    return !::PathIsRelative(path.c_str());
}

std::string GetFullPath(const std::string& path)
{
    if (IsFullPath(path))
        return path;
    return GetCurrentDirectory() + "/" + path;
}

std::string GetFullPath(const std::string& directory, const std::string& file)
{
    char buffer[MAX_PATH] = {};
    if (::PathCombine(buffer, directory.c_str(), file.c_str()) == nullptr)
        return std::string();
    return buffer;
}

std::string GetPlatformName(const std::string& name)
{
    return "lib" + name + ".so";
}

std::string PrepareMivoModulePath(const std::string& name, bool gates)
{
    if (name.empty())
        return std::string();
    return GetFullPath(std::string("modules/") + (gates ? "gates/" : "") + GetPlatformName(name));
}

bool IsFileExist(const std::string& path)
{
    struct stat st;
    return statFull(path, st) && !S_ISDIR(st.st_mode);
}

bool IsFolderExist(const std::string& path)
{
    struct stat st;
    return statFull(path, st) && S_ISDIR(st.st_mode);
}

bool CreateDirectory(const std::string& path)
{
    if (IsFolderExist(path))
        return true;
    return ::CreateDirectory(GetFullPath(path).c_str(), nullptr) != FALSE;
}

std::vector<char> GetFileContent(const std::string& path)
{
    std::vector<char> data;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return data;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    {
        data.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < data.size())
        {
            const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        // A file that shrank while being read, or failed: nothing half read.
        if (got != data.size())
            data.clear();
    }
    ::close(fd);
    return data;
}

namespace
{
enum class StageResult
{
    Staged,
    Refused,
    // The folder takes no new file from this process, or another user's
    // file could not be given back to its owner: only a rewrite in place
    // could replace it.
    OnlyInPlace,
};

// Removes a file without losing the error code of what failed before.
void unlinkKeepingErrno(const std::string& path)
{
    const int error = errno;
    ::unlink(path.c_str());
    errno = error;
}

// Writes data into a fresh temporary file beside the file the path names
// (beside a link's target), with the old file's mode and owner, flushed to
// disk. On Staged, target and temp name the file to replace and the
// temporary file; otherwise nothing is left behind (target is still set for
// OnlyInPlace).
StageResult stageContent(const std::string& path, const std::string& data, bool createMissing, std::string& target,
                         std::string& temp)
{
    if (path.empty())
        return StageResult::Refused;
    target = path;
    struct stat old;
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (!exists && !createMissing)
        return StageResult::Refused;
    if (exists)
    {
        if (!S_ISREG(old.st_mode) || ::access(path.c_str(), W_OK) != 0)
            return StageResult::Refused;
        // Replace the file a symbolic link points to, not the link.
        if (char* real = ::realpath(path.c_str(), nullptr))
        {
            target = real;
            std::free(real);
        }
    }
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    temp = folder + "." + name + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
    {
        // A folder that takes no new files but holds a file we may write (a
        // settings file handed to the service's user in a folder it does
        // not own).
        return exists && (errno == EACCES || errno == EPERM) ? StageResult::OnlyInPlace : StageResult::Refused;
    }

    if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
    {
        // Another user's file that we may write but not give back to its
        // owner: replacing it would take it over.
        ::close(fd);
        unlinkKeepingErrno(temp);
        return StageResult::OnlyInPlace;
    }
    bool ok = writeAll(fd, data);
    ok = ok && ::fchmod(fd, exists ? (old.st_mode & 07777) : (0666 & ~processUmask())) == 0;
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok)
    {
        unlinkKeepingErrno(temp);
        return StageResult::Refused;
    }
    return StageResult::Staged;
}

// Renames the staged temporary file over the target; on failure the
// temporary file is removed and the target stays.
bool renameContent(const std::string& temp, const std::string& target)
{
    if (::rename(temp.c_str(), target.c_str()) == 0)
        return true;
    unlinkKeepingErrno(temp);
    return false;
}

// Makes a rename in the target's folder durable.
void syncFolderOf(const std::string& target)
{
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0)
    {
        ::fsync(dir);
        ::close(dir);
    }
}
} // namespace

bool ReplaceFileContent(const std::string& path, const std::string& data, const ReplaceOptions& options)
{
    std::string target;
    std::string temp;
    switch (stageContent(path, data, options.createMissing, target, temp))
    {
    case StageResult::Staged:
        if (!renameContent(temp, target))
            return false;
        syncFolderOf(target);
        return true;
    case StageResult::OnlyInPlace:
        return options.inPlaceFallback && rewriteInPlace(target, data);
    case StageResult::Refused:
        break;
    }
    return false;
}

CStagedFileContent::~CStagedFileContent()
{
    Discard();
    SyncFolder();
}

bool CStagedFileContent::Stage(const std::string& path, const std::string& data, bool createMissing)
{
    Discard();
    SyncFolder();
    std::string target;
    std::string temp;
    if (stageContent(path, data, createMissing, target, temp) != StageResult::Staged)
        return false;
    m_target = std::move(target);
    m_temp = std::move(temp);
    return true;
}

bool CStagedFileContent::Commit()
{
    if (m_temp.empty())
        return false;
    const std::string temp = std::move(m_temp);
    m_temp.clear();
    m_renamed = renameContent(temp, m_target);
    return m_renamed;
}

void CStagedFileContent::SyncFolder()
{
    if (!m_renamed)
        return;
    m_renamed = false;
    const int error = errno;
    syncFolderOf(m_target);
    errno = error;
}

void CStagedFileContent::Discard()
{
    if (m_temp.empty())
        return;
    unlinkKeepingErrno(m_temp);
    m_temp.clear();
}

bool GetFileVersion(const std::string& path, VS_FIXEDFILEINFO& info)
{
    const std::string text = ::GetELFSectionValue(path, VERSION_SECTION);
    if (text.empty())
        return false;
    std::vector<std::string> parts;
    Utils::ParseStrToVector('.', text, parts);
    parts.resize(4);
    long numbers[4];
    for (int i = 0; i < 4; ++i)
        numbers[i] = std::strtol(parts[static_cast<std::size_t>(i)].c_str(), nullptr, 10);
    if (numbers[3] == 0)
        numbers[3] = 1;
    info = VS_FIXEDFILEINFO{};
    info.dwFileVersionMS = versionPair(numbers[0], numbers[1]);
    info.dwFileVersionLS = versionPair(numbers[2], numbers[3]);
    return true;
}

std::string GetFileVersion(const std::string& path, VERSION_NUMBER count)
{
    if (count < 1 || count > 4)
        return std::string();
    VS_FIXEDFILEINFO info{};
    if (!GetFileVersion(path, info))
        return std::string();
    const unsigned numbers[4] = {HIWORD(info.dwFileVersionMS), LOWORD(info.dwFileVersionMS),
                                 HIWORD(info.dwFileVersionLS), LOWORD(info.dwFileVersionLS)};
    std::string text;
    for (int i = 0; i < count; ++i)
    {
        if (i)
            text += '.';
        text += std::to_string(numbers[i]);
    }
    return text;
}

bool CheckFileVersionLess(const std::string& first, const std::string& second)
{
    VS_FIXEDFILEINFO a{}, b{};
    if (!GetFileVersion(first, a))
        return true;
    if (!GetFileVersion(second, b))
        return false;
    if (a.dwFileVersionMS != b.dwFileVersionMS)
        return a.dwFileVersionMS < b.dwFileVersionMS;
    return a.dwFileVersionLS < b.dwFileVersionLS;
}
} // namespace FileUtils
} // namespace Library
