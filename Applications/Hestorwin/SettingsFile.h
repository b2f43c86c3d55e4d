// Read access to one settings (ini) file of the server: values by section
// and key, the records of a section in file order, section tests.
//
// A thin reader over the private-profile calls: every call reads the file
// anew, nothing is cached, and a file that does not exist reads as empty.
// Section and key names compare without regard to case; values are trimmed;
// lines that begin with ';' are comments. Safe to use from any thread.
#pragma once

#include <string>
#include <vector>

namespace hestor
{

class SettingsFile
{
public:
    // One "key=value" line of a section.
    struct Record
    {
        std::string key;
        std::string value;
    };

    explicit SettingsFile(std::string path);

    const std::string& GetPath() const { return m_path; }
    bool Exists() const;

    // The value, or the default when the key (or file, or section) is absent;
    // a key that is present with an empty value gives the empty text.
    std::string GetValue(const std::string& section, const std::string& key, const std::string& def) const;
    std::string GetValue(const std::string& section, const std::string& key, const char* def) const
    {
        return GetValue(section, key, std::string(def ? def : ""));
    }
    // The value read as a decimal integer, or the default when absent.
    int GetValue(const std::string& section, const std::string& key, int def) const;

    // The section's key lines in file order; empty when the file or the
    // section is missing. Comment lines and lines without '=' are left out.
    std::vector<Record> GetRecords(const std::string& section) const;
    bool SectionExist(const std::string& section) const;

private:
    std::string m_path;
};

} // namespace hestor
