#include "FileUtils.h"

#include "Utils/StringUtils.h"

#include <cerrno>
#include <cstdlib>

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
