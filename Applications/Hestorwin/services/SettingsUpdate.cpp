// The settings-update tools: see SettingsUpdate.h.
#include "SettingsUpdate.h"

#include "FileUtils.h"
#include "FileWalker.h"
#include "IniFile.h"
#include "Utils/StringUtils.h"

#include <ravek/events.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hestor
{
namespace services
{

namespace
{
constexpr const char* kSection = "DB";
constexpr const char* kKeyType = "Type";
constexpr const char* kKeyProvider = "Provider";
constexpr const char* kKeyDriver = "Driver";
constexpr const char* kPostgreSql = "PostgreSQL";

struct GateKind
{
    const char* typedName;
    const char* moduleType;
};

constexpr GateKind kGateKinds[] = {
#define GATE_KIND(typedName, moduleType) {typedName, moduleType},
#include "GateKinds.def"
#undef GATE_KIND
};

// ---------------------------------------------- reading lines as readers do

bool IsBlank(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 1 && u <= 32;
}

std::string TrimBlanks(const std::string& text)
{
    std::size_t start = 0, end = text.size();
    while (start < end && IsBlank(text[start]))
        ++start;
    while (end > start && IsBlank(text[end - 1]))
        --end;
    return text.substr(start, end - start);
}

// A line as the settings readers see it: without its line feed, cut at its
// last carriage return, blanks trimmed.
std::string ReaderForm(const std::string& rawLine)
{
    std::string line = rawLine;
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    const std::size_t cr = line.rfind('\r');
    if (cr != std::string::npos)
        line.erase(cr);
    return TrimBlanks(line);
}

bool IEquals(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

bool IsComment(const std::string& line)
{
    return line[0] == ';' || line[0] == '#' || line.compare(0, 2, "//") == 0;
}

bool StartsWithPostgreSql(const std::string& value)
{
    const std::size_t n = std::strlen(kPostgreSql);
    return value.size() >= n && strncasecmp(value.c_str(), kPostgreSql, n) == 0;
}

// The file's lines, each with its own line end.
std::vector<std::string> SplitLines(const std::string& content)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size())
    {
        std::size_t end = content.find('\n', start);
        end = end == std::string::npos ? content.size() : end + 1;
        lines.push_back(content.substr(start, end - start));
        start = end;
    }
    return lines;
}

// ---------------------------------------------------- replacing one file

bool WriteAll(int fd, const std::string& data)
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

// Writes data as the file's new content: a temporary file in the same
// folder with the old file's mode and owner, then one rename over the file
// (over a link's target). Any failure leaves the old file as it was.
bool ReplaceFileContent(const std::string& path, const std::string& data)
{
    struct stat old;
    if (::stat(path.c_str(), &old) != 0 || !S_ISREG(old.st_mode) || ::access(path.c_str(), W_OK) != 0)
        return false;
    std::string target = path;
    if (char* real = ::realpath(path.c_str(), nullptr))
    {
        target = real;
        std::free(real);
    }
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temp = folder + "." + name + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;

    bool ok = true;
    if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        ok = false;
    ok = ok && WriteAll(fd, data);
    ok = ok && ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok)
    {
        ::unlink(temp.c_str());
        return false;
    }
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0)
    {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// ------------------------------------------------------------- settings

// A path of a settings record, relative to the server settings file's folder
// unless absolute.
std::string ResolvePath(const std::string& serverSettingsFile, const std::string& value)
{
    return Library::FileUtils::GetFullPath(Library::FileWalk::GetBaseDir(serverSettingsFile), value);
}

std::vector<std::string> InstanceFiles(const std::string& serverSettingsFile)
{
    std::vector<std::string> files;
    for (const auto& record : Library::Ini::CIniFile(serverSettingsFile).GetRecords("Instances"))
        files.push_back(ResolvePath(serverSettingsFile, record.m_value));
    return files;
}

std::string Join(const std::set<std::string>& items, const char* separator)
{
    std::string text;
    for (const std::string& item : items)
    {
        if (!text.empty())
            text += separator;
        text += item;
    }
    return text;
}
} // namespace

void UpdateDBSection(const std::string& settingsFile)
{
    devent(0, "Processing file %s ...", settingsFile.c_str());

    struct stat st;
    if (::stat(settingsFile.c_str(), &st) != 0 && errno == ENOENT)
        return;
    std::ifstream in(settingsFile, std::ios::binary);
    std::string content;
    if (in)
        content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in || in.bad())
    {
        devent(0, "ERROR: Could not read file %s.", settingsFile.c_str());
        return;
    }

    const std::vector<std::string> lines = SplitLines(content);
    std::size_t header = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const std::string line = ReaderForm(lines[i]);
        if (line.size() == std::strlen(kSection) + 2 && line.front() == '[' && line.back() == ']' &&
            IEquals(line.substr(1, line.size() - 2), kSection))
        {
            header = i;
            break;
        }
    }

    // Removed key lines: the key as this tool names it, with the old value.
    std::map<std::string, std::vector<std::string>> removed;
    std::vector<bool> drop(lines.size(), false);
    for (std::size_t i = header + 1; i < lines.size(); ++i)
    {
        const std::string line = ReaderForm(lines[i]);
        if (!line.empty() && line[0] == '[')
            break;
        if (line.empty() || IsComment(line))
            continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = TrimBlanks(line.substr(0, eq));
        const std::string value = TrimBlanks(line.substr(eq + 1));
        const char* name = nullptr;
        if (IEquals(key, kKeyType))
            name = kKeyType;
        else if (IEquals(key, kKeyProvider))
            name = kKeyProvider;
        else if (IEquals(key, kKeyDriver) && !StartsWithPostgreSql(value))
            name = kKeyDriver;
        if (name == nullptr)
            continue;
        drop[i] = true;
        removed[name].push_back(value);
    }
    if (removed.empty())
        return;

    std::string updated;
    updated.reserve(content.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!drop[i])
            updated += lines[i];
    const bool ok = ReplaceFileContent(settingsFile, updated);

    for (const char* key : {kKeyType, kKeyProvider, kKeyDriver})
    {
        const auto it = removed.find(key);
        if (it == removed.end())
            continue;
        for (const std::string& value : it->second)
            if (!value.empty())
                devent(0, "Erasing [%s/%s][%s]: %s.", kSection, key, value.c_str(), ok ? "SUCCESS" : "FAILED");
    }
}

void UpdateSettings(const std::string& serverSettingsFile)
{
    devent(0, "Update settings mode activated.");
    for (const std::string& instanceFile : InstanceFiles(serverSettingsFile))
        UpdateDBSection(instanceFile);
}

void UpdatePluginsSettings(int count, const char* const* names, const std::string& serverSettingsFile)
{
    devent(0, "Update plugins settings mode activated.");

    bool all = false;
    std::set<std::string> selected;
    for (int i = 0; names != nullptr && i < count; ++i)
    {
        if (names[i] == nullptr)
            continue;
        const std::string name = Library::Utils::LowcaseConvert(std::string(names[i]));
        if (name == "all")
        {
            all = true;
            selected.clear();
            devent(0, "All plugins settings will be updated.");
            break;
        }
        for (const GateKind& kind : kGateKinds)
            if (name == kind.typedName)
                selected.insert(name);
    }

    if (!all && selected.empty())
    {
        std::set<std::string> known;
        for (const GateKind& kind : kGateKinds)
            known.insert(kind.typedName);
        devent(0, "Specify a list of plugins separated by space.");
        devent(0, "Possible plugins are: %s", Join(known, " ").c_str());
        devent(0, "Specify 'ALL' - to update settings for all plugins");
        return;
    }

    std::set<std::string> moduleTypes;
    if (!all)
    {
        devent(0, "Plugins settings will be updated: %s.", Join(selected, ", ").c_str());
        for (const GateKind& kind : kGateKinds)
            if (selected.count(kind.typedName) != 0)
                moduleTypes.insert(kind.moduleType);
    }

    for (const std::string& instanceFile : InstanceFiles(serverSettingsFile))
    {
        for (const auto& gate : Library::Ini::CIniFile(instanceFile).GetRecords("GateOptions"))
        {
            const std::string gateFile = ResolvePath(serverSettingsFile, gate.m_value);
            const std::string moduleType = Library::Ini::CIniFile(gateFile).GetValue("General", "ModuleType", "");
            if (all || moduleTypes.count(moduleType) != 0)
                UpdateDBSection(gateFile);
        }
    }
}

} // namespace services
} // namespace hestor
