// The settings-update tools: see SettingsUpdate.h.
#include "SettingsUpdate.h"

#include "FileUtils.h"
#include "FileWalker.h"
#include "IniFile.h"
#include "Utils/StringUtils.h"

#include <ravek/events.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include <strings.h>
#include <sys/stat.h>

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
    // A missing or non-regular file is never created or replaced, and no
    // file is ever rewritten in place.
    const bool ok = Library::FileUtils::ReplaceFileContent(settingsFile, updated);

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
