/*
 * Turns the INI text into lookups and those into one Settings record. ReadSettings drives it: Load
 * fetches the whole file, Parse files each value under its upper-cased section and key, and Get
 * and GetInt answer from that map. Nothing here throws a bad value back at the caller; a missing
 * or malformed entry becomes a default, and only the file's own fault text is carried on in the
 * record.
 */
#include "Settings.h"

#include "Texts.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "TextFile.h"
#include "Win32Linux.h"

namespace tarvel
{
namespace
{

std::string Trim(const std::string& s)
{
    const std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    const std::size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Folds ASCII a to z only, whatever the locale; other code page 1251 letters keep their case, so
// names holding them must match exactly.
std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

} // namespace

IniFile IniFile::Load(const std::string& path, std::string* fault)
{
    if (fault != nullptr)
        fault->clear();
    std::string text;
    const Library::TextFile::Check check = Library::TextFile::ReadFile(path, text, kLongestLine);
    if (check)
        return Parse(text);
    // Missing is no fault: the program then offers no server. A file it
    // cannot read whole is used not at all, and the person hears why.
    if (fault != nullptr && check.fault != Library::TextFile::Fault::Unreadable)
        *fault = Library::TextFile::FaultText(check, path, 1049);
    return {};
}

IniFile IniFile::Parse(const std::string& text)
{
    IniFile ini;
    std::string section;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        line = Trim(line);
        // Only a line that begins with ';' or '#' is a comment. A ';' further on stays in the
        // value, which the Plugins list needs as a separator.
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[')
        {
            const std::size_t close = line.find(']');
            // For "[Connect]" the bracket is at 8, so 7 characters are taken from 1. Without a
            // closing bracket the rest of the line is the name.
            section = Upper(Trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1)));
            continue;
        }
        const std::size_t eq = line.find('=');
        // Keys ahead of the first section, or under an empty "[]", are dropped.
        if (eq == std::string::npos || section.empty())
            continue;
        const std::string key = Upper(Trim(line.substr(0, eq)));
        if (key.empty())
            continue;
        // The first value of a key counts, as the home profile calls read it.
        ini.sections_[section].emplace(key, Trim(line.substr(eq + 1)));
    }
    return ini;
}

std::string IniFile::Get(const std::string& section, const std::string& key, const std::string& fallback) const
{
    auto s = sections_.find(Upper(section));
    if (s == sections_.end())
        return fallback;
    auto k = s->second.find(Upper(key));
    // A key that is present but empty gives the empty text, not fallback; GetInt does treat it as
    // missing.
    return k == s->second.end() ? fallback : k->second;
}

long IniFile::GetInt(const std::string& section, const std::string& key, long fallback) const
{
    const std::string text = Get(section, key);
    if (text.empty())
        return fallback;
    // strtol sets errno on overflow but never clears it, so an older error would otherwise reject
    // a good number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The whole text must be the number: "80x" stops at 'x' and gives fallback.
    if (errno != 0 || end == text.c_str() || *end != '\0')
        return fallback;
    return value;
}

Settings ReadSettings(const std::string& iniPath)
{
    Settings s;
    const IniFile ini = IniFile::Load(iniPath, &s.fileFault);
    s.iniPath = iniPath;
    s.address = ini.Get("Connect", "Address");
    const long port = ini.GetInt("Connect", "Port", 0);
    s.port = port > 0 && port <= 65535 ? static_cast<int>(port) : 0;
    s.authName = ini.Get("Connect", "auth-name");
    s.user = ini.Get("General", "User");
    // Without a language of its own the program speaks the desktop's.
    const long language = ini.GetInt("General", "Language", 0);
    s.language = language == 1033 || language == 1049 ? static_cast<int>(language) : DesktopLanguage();
    std::string list = ini.Get("General", "Plugins");
    std::string name;
    // Runs one step past the end so that the last name, which has no separator after it, is stored
    // too: "a,b" stores b at i = 3.
    for (std::size_t i = 0; i <= list.size(); ++i)
    {
        if (i == list.size() || list[i] == ',' || list[i] == ';')
        {
            name = Trim(name);
            // A name is a file name beside the program, never a path.
            if (!name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
                name != "." && name != "..")
            {
                s.plugins.push_back(name);
                const std::string database = Trim(ini.Get("Plugin " + name, "Database"));
                if (!database.empty())
                    s.pluginDatabases[name] = database;
            }
            name.clear();
        }
        else
            name += list[i];
    }
    return s;
}

std::string ProgramFolder()
{
    char path[4096] = {};
    if (GetModuleFileName(nullptr, path, sizeof path) == 0)
        return ".";
    return GetDirFromFullPath(path);
}

} // namespace tarvel
