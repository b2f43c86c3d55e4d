// Puts a library's settings text into one fixed order of sections and keys
// before it is stored, so the same settings always give the same file.
// A normaliser is used by one thread at a time; its tables are built from
// patterns compiled once per process and shared read-only.
#pragma once

#include <cstdint>
#include <istream>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class SettingPatternMatcher;

// One entry of a priority table: a section type, or one entry of a type's
// key table.
struct SettingPriority
{
    // A pattern entry; the pattern is compiled once per process.
    SettingPriority(uint64_t priority, const std::string& pattern);
    // A prefix entry.
    static SettingPriority Prefix(uint64_t priority, const std::string& prefix);

    uint64_t priority = 0;
    std::string pattern;
    bool isPattern = true;
    std::string keyPrefix;
    std::vector<SettingPriority> keyPriorities;
    bool isNumeric = false;
    bool sortKeys = true;

    // True when the whole name matches the pattern (A-Z folded), or for a
    // prefix entry when the name begins with keyPrefix (exact bytes).
    bool Matches(std::string_view name) const;

private:
    std::shared_ptr<const SettingPatternMatcher> matcher;
};

struct RuleCompare
{
    uint64_t priority = 0;
    uint64_t index = 0;
};

class SettingsNormalizer
{
public:
    struct Key
    {
        std::string name;
        std::string value;
    };
    struct Section
    {
        std::string name;
        std::list<Key> keys;
    };

    // Builds the tables; throws only when the fixed patterns cannot be
    // compiled, which is a build fault.
    SettingsNormalizer();

    void ReadFrom(const std::string& text);
    // A file that does not open leaves no sections.
    void Load(const std::string& path);
    // Orders the sections and their keys. Throws std::out_of_range when a
    // user or limit-kind number that the order needs does not fit 32 bits;
    // every section and key is still held then, in a partly sorted order.
    void Normalize();
    // The sections with CR LF line ends, replacing the string's content.
    void WriteTo(std::string& text) const;
    // The same lines with LF alone; a file that does not open is left alone.
    void Save(const std::string& path) const;
    unsigned GetSectionCount() const;
    void ClearSettings();

    const std::list<Section>& GetSections() const { return sections; }

private:
    void setPriorities();

    std::list<Section> sections;
    std::vector<SettingPriority> priorities;
    std::set<std::string> unsortedSections;
    std::map<std::string, RuleCompare> sectionPriorities;
};

// Appends the sections read from the stream to the list; comment starts at
// the first comment character of a line. Key lines before the first header
// belong to no section and are dropped.
void ParseSettingsList(std::istream& in, char commentChar, std::list<SettingsNormalizer::Section>* sections);

// The settings text in the stored order. False, with text untouched and a
// reason in error, when the text cannot be ordered (a user or limit-kind
// number beyond 32 bits, or memory running out); the save must then be
// refused. A large text is held about three times at most while it is
// ordered: once as given, once as where its names and values stand, once
// as the ordered text.
bool NormalizeSettingsText(std::string& text, std::string* error = nullptr);
