// Reader of the providers' settings files: ini text with [Section] lines and
// Key=Value lines; ';' and '#' start comment lines; section and key names
// are compared without regard to letter case; values are trimmed.
#pragma once

#include <map>
#include <string>

namespace secprov
{

class Settings
{
public:
    // Reads the file. A missing or unreadable file leaves the settings empty
    // and answers false; every lookup then gives its default.
    bool Load(const std::string& path);

    std::string Get(const std::string& section, const std::string& key,
                    const std::string& fallback = std::string()) const;

    // A path value: relative paths count from the settings file's folder.
    std::string GetPath(const std::string& section, const std::string& key) const;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::map<std::string, std::string> values_; // "section\nkey" in lower case
};

} // namespace secprov
