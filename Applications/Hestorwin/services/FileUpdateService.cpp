// The file update service: see FileUpdateService.h.
#include "FileUpdateService.h"

#include "FileUtils.h"
#include "FileWalker.h"
#include "PrivateProfile.h"
#include "Utils/StringUtils.h"
#include "WireLimits.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

namespace fs = std::filesystem;
using Library::FileUtils::GetFullPath;
using Library::FileWalk::DoWorkOnDir;
using Library::FileWalk::DoWorkOnFile;
using Library::FileWalk::GetBaseDir;
using Library::FileWalk::GetFileHash;

namespace hestor
{
namespace services
{

namespace
{
constexpr const char* kDefaultPathRelease = "frontend/release/";
constexpr const char* kDefaultFileDeletes = ".deletes.txt";
// Buffer of one setting: values of at most 1023 characters.
constexpr DWORD kSettingBuffer = 1024;
// Longest name a deletions list may hold.
constexpr std::size_t kMaxDeletionName = 1023;
// Room for the reply's envelope around a file's content: the whole reply
// must stay within the largest frame a peer accepts.
constexpr std::uint64_t kEnvelopeRoom = 4096;
constexpr std::uint64_t kMaxContentSize = Wire::MaxFrameAfterHandshake - kEnvelopeRoom;

struct UserKey
{
    int port;
    int userId;
    bool operator<(const UserKey& other) const
    {
        return port != other.port ? port < other.port : userId < other.userId;
    }
};

// The lists last sent to each user, for the whole life of the process.
struct ServiceState
{
    std::mutex lock;
    std::map<UserKey, std::set<FileDesc>> files;
    std::map<UserKey, std::set<std::string>> deletions;
};

ServiceState& State()
{
    static ServiceState state;
    return state;
}

char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IEquals(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    return true;
}

std::string ReadGeneral(const std::string& iniPath, const char* key, const char* defaultValue)
{
    char buffer[kSettingBuffer];
    lx_GetPrivateProfileString("General", key, defaultValue, buffer, kSettingBuffer, iniPath.c_str());
    return buffer;
}

// The folder the settings' paths are relative to: the settings file's own.
std::string BaseFolder(const std::string& iniPath)
{
    const std::string folder = GetBaseDir(iniPath);
    return folder.empty() ? std::string(".") : folder;
}

// True when canonical (a canonical path) is root or lies below it.
bool IsInside(const fs::path& canonical, const fs::path& root)
{
    auto c = canonical.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++c)
    {
        if (r->empty())
            continue; // the empty element after a trailing separator
        if (c == canonical.end() || *c != *r)
            return false;
    }
    return true;
}

// The real path of an existing entry; empty when it cannot be resolved
// (missing, a broken link, a loop of links).
fs::path RealPath(const std::string& path)
{
    std::error_code ec;
    fs::path real = fs::canonical(path, ec);
    if (ec)
        return fs::path();
    return real;
}

struct Walk
{
    // The release folder's real path: nothing outside it is offered.
    fs::path root;
    // Real paths of the folders being walked, outermost first.
    std::vector<fs::path> folders;
};

void Collect(std::set<FileDesc>& files, std::set<std::string>& deletions, const std::string& base,
             const std::string& relative, const std::string& deletionsName, Walk& walk)
{
    const std::string full = GetFullPath(base, relative);
    DoWorkOnDir(full + "/*",
                [&](const char* entry)
                {
                    const std::string name(entry);
                    if (!deletionsName.empty() && IEquals(name, deletionsName))
                    {
                        const std::string listPath = GetFullPath(full, name);
                        const fs::path real = RealPath(listPath);
                        if (!real.empty() && IsInside(real, walk.root))
                            ProcessDeletes(deletions, listPath);
                        return true;
                    }
                    const std::string entryName = relative + "/" + name;
                    const std::string entryPath = GetFullPath(base, entryName);
                    const fs::path real = RealPath(entryPath);
                    if (real.empty() || !IsInside(real, walk.root))
                        return true;
                    std::error_code ec;
                    if (fs::is_directory(real, ec))
                    {
                        for (const fs::path& folder : walk.folders)
                            if (folder == real)
                                return true;
                        walk.folders.push_back(real);
                        Collect(files, deletions, base, entryName, std::string(), walk);
                        walk.folders.pop_back();
                        return true;
                    }
                    std::string hash = GetFileHash(entryPath);
                    if (!hash.empty())
                        files.insert(FileDesc{entryName, std::move(hash)});
                    return true;
                });
}

// A requested path that stays inside the folder it is joined to: not
// empty, not absolute, no zero byte and no ".." element.
bool IsPlainRelativePath(const std::string& path)
{
    if (path.empty() || path[0] == '/' || path.find('\0') != std::string::npos)
        return false;
    std::size_t start = 0;
    while (start <= path.size())
    {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

CAlert Entry(const char* kind, const std::string& first)
{
    CAlert entry;
    entry << std::string(kind) << first;
    return entry;
}
} // namespace

std::string GetPathRelease(const std::string& iniPath)
{
    return ReadGeneral(iniPath, "PathRelease", kDefaultPathRelease);
}

std::string GetFileDeletes(const std::string& iniPath)
{
    return ReadGeneral(iniPath, "FileDeletes", kDefaultFileDeletes);
}

void ProcessDeletes(std::set<std::string>& deletions, const std::string& path)
{
    DoWorkOnFile(path,
                 [&deletions](const std::uint8_t* data, std::size_t size)
                 {
                     const auto isSeparator = [](std::uint8_t c)
                     { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
                     std::size_t i = 0;
                     while (i < size)
                     {
                         while (i < size && isSeparator(data[i]))
                             ++i;
                         const std::size_t start = i;
                         while (i < size && !isSeparator(data[i]))
                             ++i;
                         const std::size_t length = i - start;
                         if (length != 0 && length <= kMaxDeletionName)
                             deletions.emplace(reinterpret_cast<const char*>(data + start), length);
                     }
                 });
}

void CollectFilesData(std::set<FileDesc>& files, std::set<std::string>& deletions, const std::string& baseFolder,
                      const std::string& relativeFolder, const std::string& deletionsName)
{
    const std::string full = GetFullPath(baseFolder, relativeFolder);
    if (IEquals(full, baseFolder))
        return;
    Walk walk;
    walk.root = RealPath(full);
    std::error_code ec;
    if (walk.root.empty() || !fs::is_directory(walk.root, ec))
        return;
    walk.folders.push_back(walk.root);
    Collect(files, deletions, baseFolder, relativeFolder, deletionsName, walk);
}

int SrvGetFilesDesc(CAlert& data, const std::string& iniPath, int port, int userId)
{
    const std::string base = BaseFolder(iniPath);
    const std::string pathRelease = GetPathRelease(iniPath);
    const std::string fileDeletes = GetFileDeletes(iniPath);

    std::set<FileDesc> files;
    std::set<std::string> deletions;
    CollectFilesData(files, deletions, base, pathRelease, fileDeletes);

    ServiceState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    const UserKey key{port, userId};
    std::set<FileDesc>& userFiles = state.files[key];
    std::set<std::string>& userDeletions = state.deletions[key];
    userFiles = std::move(files);
    userDeletions = std::move(deletions);
    if (userFiles.empty() && userDeletions.empty())
        return 0;

    data.clear();
    for (const std::string& name : userDeletions)
        data << Entry(kFilesDel, name);
    for (const FileDesc& file : userFiles)
    {
        std::string relative = file.name.size() > pathRelease.size() ? file.name.substr(pathRelease.size()) : "";
        relative = Library::Utils::Trim(relative, '/');
        CAlert entry = Entry(kFilesAdd, relative);
        entry << file.hash;
        data << entry;
    }
    return 0;
}

bool SrvGetFileContent(CAlert& data, const std::string& iniPath, int port, int userId)
{
    const std::string base = BaseFolder(iniPath);
    const std::string pathRelease = GetPathRelease(iniPath);
    // Read without counting it off, so that a refused request goes back as
    // it came.
    std::string requested;
    data.get_field(&requested);
    if (!IsPlainRelativePath(requested))
        return true;

    const std::string key = pathRelease + "/" + requested;
    {
        ServiceState& state = State();
        std::lock_guard<std::mutex> guard(state.lock);
        const auto user = state.files.find(UserKey{port, userId});
        if (user == state.files.end() || user->second.count(FileDesc{key, std::string()}) == 0)
            return true;
    }

    // The file may have changed since the list was sent: it must still be a
    // regular file inside the release folder.
    const std::string path = GetFullPath(base, key);
    const fs::path root = RealPath(GetFullPath(base, pathRelease));
    const fs::path real = RealPath(path);
    std::error_code ec;
    if (root.empty() || real.empty() || !IsInside(real, root) || !fs::is_regular_file(real, ec))
        return true;
    const std::uintmax_t size = fs::file_size(real, ec);
    if (ec || size == 0 || size > kMaxContentSize)
        return true;

    bool sent = false;
    DoWorkOnFile(real.string(),
                 [&](const std::uint8_t* bytes, std::size_t count)
                 {
                     if (count == 0 || count > kMaxContentSize)
                         return;
                     data.clear();
                     data.set_field(bytes, CAlert::FT_BINARY, static_cast<unsigned>(count));
                     data.set_fields_count(1);
                     sent = true;
                 });
    return !sent;
}

} // namespace services
} // namespace hestor
