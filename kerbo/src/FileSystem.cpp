#include "kerbo/FileSystem.h"

#include "kerbo/Ini.h"
#include "kerbo/LocalDateTime.h"
#include "kerbo/TextUtils.h"

#include <boost/dll/runtime_symbol_info.hpp>
#include <boost/filesystem.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = boost::filesystem;

namespace kerbo
{

std::string GetProgramPath()
{
    char buffer[4096];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length < 0)
        return {};
    return std::string(buffer, static_cast<std::size_t>(length));
}

std::string ParentFolder(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string GetProgramFolder()
{
    return ParentFolder(GetProgramPath());
}

std::string MakeAbsolute(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    return fs::absolute(fs::path(path)).string();
}

int ComposeProgramRelativePath(const std::string& programPath, char* out, const char* name)
{
    if (!out)
        return 1;
    out[0] = '\0';
    if (!name || *name == '\0')
        return 0;

    std::string composed;
    if (name[0] == '/')
    {
        composed = name;
    }
    else
    {
        if (programPath.empty())
            return 1;
        std::size_t dots = 0;
        while (name[dots] == '.')
            ++dots;
        const char* rest = dots > 0 ? std::strchr(name + dots, '/') : nullptr;
        if (rest)
        {
            // Each leading dot climbs one folder from the program file.
            std::size_t cut = programPath.size();
            for (std::size_t i = 0; i < dots; ++i)
            {
                if (cut == 0)
                    return 1;
                cut = programPath.rfind('/', cut - 1);
                if (cut == std::string::npos)
                    return 1;
            }
            composed = programPath.substr(0, cut) + rest;
        }
        else
        {
            const std::size_t slash = programPath.rfind('/');
            composed = programPath.substr(0, slash == std::string::npos ? 0 : slash + 1) + name;
        }
    }
    if (composed.size() >= kProgramRelativePathSize)
        return 1;
    std::memcpy(out, composed.c_str(), composed.size() + 1);
    return 0;
}

int MakeProgramRelativePath(char* out, const char* name)
{
    try
    {
        const bool absolute = name && name[0] == '/';
        return ComposeProgramRelativePath(absolute ? std::string() : GetProgramPath(), out, name);
    }
    catch (const std::bad_alloc&)
    {
        if (out)
            out[0] = '\0';
        return 1;
    }
}

std::string GetModuleLocation(void* moduleHandle)
{
    if (!moduleHandle)
        return boost::dll::program_location().string();
    std::string name;
    link_map* map = nullptr;
    if (::dlinfo(moduleHandle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name)
        name = map->l_name;
    if (name.empty())
    {
        name = GetProgramPath();
        if (name.empty())
            return {};
    }
    return (fs::current_path() / fs::path(name).filename()).string();
}

std::string GetDataFilesPath(const char* subPath)
{
    const Ini ini(MakeAbsolute("./mivo.ini"));
    std::string folder = ini.getValue("files", "DataFilesFolderName");
    if (folder.empty())
        folder = "./";
    if (folder.back() != '/')
        folder += '/';
    return folder + (subPath ? subPath : "");
}

std::string GetBackupFileName(const char* name)
{
    LocalDateTime today;
    today.Now();
    return GetDataFilesPath("backup/") + (name ? name : "") + "." + std::to_string(today.GetLegacyDate()) + ".bak";
}

void PurgeBackups(const char* name, std::size_t keep)
{
    const fs::path folder(GetDataFilesPath("backup/"));
    struct Candidate
    {
        fs::path path;
        std::time_t written;
    };
    std::vector<Candidate> candidates;
    for (fs::directory_iterator it(folder), end; it != end; ++it)
    {
        const fs::path& path = it->path();
        if (fs::is_directory(path))
            continue;
        if (!FindNoCase(path.string().c_str(), name ? name : ""))
            continue;
        candidates.push_back({path, fs::last_write_time(path)});
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b)
              {
                  if (a.written != b.written)
                      return a.written > b.written;
                  return a.path.string() > b.path.string();
              });
    for (std::size_t i = keep; i < candidates.size(); ++i)
        fs::remove(candidates[i].path);
}

bool RemoveFile(const char* path, int* error)
{
    if (error)
        *error = 0;
    if (!path)
        return false;
    if (::unlink(path) == 0)
        return true;
    if (error && errno != ENOENT)
        *error = errno;
    return false;
}

bool RenameFile(const char* from, const char* to, int* error)
{
    if (!from || !to)
    {
        if (error)
            *error = EINVAL;
        return false;
    }
    if (::rename(from, to) == 0)
        return true;
    if (error)
        *error = errno;
    return false;
}

bool CopyFile(const char* from, const char* to, int* error)
{
    if (!from || !to)
    {
        if (error)
            *error = EINVAL;
        return false;
    }
    boost::system::error_code ec;
    fs::copy_file(from, to, fs::copy_options::none, ec);
    if (!ec)
        return true;
    if (error)
        *error = ec.value();
    return false;
}

namespace
{
bool CreateWith(const char* path, std::string* errorText, bool parents)
{
    if (!path)
    {
        if (errorText)
            *errorText = "Invalid argument";
        return false;
    }
    boost::system::error_code ec;
    if (parents)
        fs::create_directories(path, ec);
    else
        fs::create_directory(path, ec);
    if (!ec)
        return true;
    if (errorText)
        *errorText = ec.message();
    return false;
}
} // namespace

bool CreateFolder(const char* path, std::string* errorText)
{
    return CreateWith(path, errorText, false);
}

bool CreateFolders(const char* path, std::string* errorText)
{
    return CreateWith(path, errorText, true);
}

bool RemoveAll(const char* path)
{
    if (!path)
        return false;
    boost::system::error_code ec;
    fs::remove_all(path, ec);
    return !ec;
}

bool RecreateFolder(const char* path)
{
    return RemoveAll(path) && CreateFolder(path, nullptr);
}

FileTime GetLastWriteTime(const std::string& path, std::error_code& error)
{
    struct stat status
    {
    };
    if (::stat(path.c_str(), &status) != 0)
    {
        error = std::error_code(errno, std::system_category());
        return FileTime();
    }
    error.clear();
    const std::int64_t nanos =
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    return FileTime(static_cast<std::uint64_t>(nanos / 100 + kTicks1601To1970));
}

std::string GetHostName(std::error_code* error)
{
    char name[64] = {};
    if (::gethostname(name, sizeof name) != 0)
    {
        if (error)
            *error = std::error_code(errno, std::system_category());
    }
    else if (error)
    {
        error->clear();
    }
    name[sizeof name - 1] = '\0';
    return name;
}

char* GetMainName()
{
    static char name[64] = "MAIN";
    return name;
}

} // namespace kerbo
