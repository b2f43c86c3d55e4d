// "Tarvel.ini" beside the program: what the program reads of it. The file
// is the home INI shape: [Section] lines, key=value lines, ';' comments;
// names compare without regard to case; texts are bytes in code page 1251.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace tarvel
{

class IniFile
{
public:
    // The longest line the program takes: what the profile calls of the
    // libraries read of one value, so that no reader of the file sees a
    // value cut.
    static constexpr std::size_t kLongestLine = 32000;

    // A missing file reads as empty. A UTF-8 byte order mark is skipped and
    // the UTF-8 text read in code page 1251; a file that cannot be read
    // whole (a NUL, UTF-16, a line beyond kLongestLine, a character the code
    // page lacks) reads as empty too, and fault receives what the person is
    // told (empty otherwise).
    static IniFile Load(const std::string& path, std::string* fault = nullptr);
    static IniFile Parse(const std::string& text);

    // The value, or fallback when the section or key is missing.
    std::string Get(const std::string& section, const std::string& key, const std::string& fallback = {}) const;
    // A decimal value; fallback when missing or not a number in range.
    long GetInt(const std::string& section, const std::string& key, long fallback) const;

private:
    std::map<std::string, std::map<std::string, std::string>> sections_; // upper-cased names
};

struct Settings
{
    std::string iniPath;
    // [Connect]
    std::string address;
    int port = 0;
    std::string authName;
    // [General] Plugins: the plug-in libraries to load, by name ("korrin"
    // is libkorrin.so beside the program), separated by ',' or ';'.
    std::vector<std::string> plugins;
    // [Plugin <name>] Database: the server module a plug-in's requests go
    // to (the audit plug-in's is "MIVO_AUDIT"). A plug-in without one keeps
    // the module it was built for.
    std::map<std::string, std::string> pluginDatabases;
    // [General] Language: 1049 Russian or 1033 English; without one (or
    // with another) the desktop's locale decides (DesktopLanguage).
    int language = 1049;
    // [General] User: the last user name, offered in the log-on dialog.
    std::string user;
    // Why the file was not used, for a box; empty when it was read or is
    // missing.
    std::string fileFault;
};

Settings ReadSettings(const std::string& iniPath);
// The program's folder (where "Tarvel.ini" and the libraries are).
std::string ProgramFolder();

} // namespace tarvel
