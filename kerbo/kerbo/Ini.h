#pragma once
// kerbo::Ini reads an ini-style settings file once, when it is built, and
// answers lookups from memory. Sections are case-blind; keys are stored
// lowercased unless asked otherwise; values are cut at ';' or '#' and
// trimmed. A file that cannot be opened reads as empty. A built reader is
// read-only and may be asked from any number of threads.

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kerbo
{

class Ini
{
public:
    class MarketSection;
    using Entries = std::multimap<std::string, std::string>;

    // Throws std::runtime_error "Read ini file error. File<name> line:<n>"
    // when reading fails after the file was opened.
    explicit Ini(const char* fileName, bool lowercaseKeys = true);
    explicit Ini(const std::string& fileName, bool lowercaseKeys = true);
    Ini(const Ini&) = default;
    Ini& operator=(const Ini&) = default;
    virtual ~Ini() = default;

    // First value of the key, or the empty text.
    std::string getValue(const char* section, const char* key) const;
    // strtol of the value as 32 bits; the default when it is empty.
    std::int32_t getInt(const char* section, const char* key, std::int32_t defaultValue) const;
    std::int32_t getInt(const std::string& section, const char* key, std::int32_t defaultValue) const;
    // "1" true, "0" false, anything else the default.
    bool getBool(const char* section, const char* key, bool defaultValue) const;
    void getString(const char* section, const char* key, std::string& out, const std::string& defaultValue) const;
    // Chunks of the value split at any of delimiters; optionally sorted
    // with repeats removed. Replaces out.
    void getList(const char* section, const char* key, const char* delimiters, const std::string& defaultValue,
                 bool sortUnique, std::list<std::string>& out) const;
    void getList(const char* section, const char* key, const char* delimiters, bool sortUnique,
                 std::list<std::string>& out) const;
    // Append to out.
    void getKeys(const char* section, std::vector<std::string>& out) const;
    void getSectionNames(std::vector<std::string>& out) const;

    // Inserts the section's loaded entries into out (not emptied first).
    virtual void getSection(const char* section, std::map<std::string, std::string>& out) const;
    virtual bool isValid() const { return true; }

    // The section read anew from the file, keys in their written case.
    void readSection(const char* section, std::map<std::string, std::string>& out) const;
    void readSection(const char* section, std::multimap<std::string, std::string>& out) const;

    // One view per market named in the section's "markets" list.
    std::vector<MarketSection> getMarketList(const char* section) const;
    void forEachMarket(const char* section, const std::function<void(const MarketSection&)>& callback) const;

    const std::string& getFileName() const { return fileName_; }

private:
    Ini(std::string fileName, std::string keyPrefix, bool lowercaseKeys, bool load);
    void Load();
    const Entries* FindSection(const char* section) const;

    std::string fileName_;
    std::string keyPrefix_;
    bool lowercaseKeys_ = true;
    std::map<std::string, Entries> sections_;
};

// A view of one section for one market.
class Ini::MarketSection
{
public:
    MarketSection(std::shared_ptr<const Ini> ini, std::string section, std::string market);

    std::string getValue(const char* key) const;
    std::int32_t getInt(const char* key, std::int32_t defaultValue) const;
    bool getBool(const char* key, bool defaultValue) const;
    std::string getString(const char* key, const std::string& defaultValue) const;
    void getList(const char* key, const char* delimiters, bool sortUnique, std::list<std::string>& out) const;
    std::vector<MarketSection> getMarketList() const;
    void forEachMarket(const std::function<void(const MarketSection&)>& callback) const;
    const std::string& getFileName() const { return ini_->getFileName(); }
    const std::string& getMarket() const { return market_; }

private:
    std::shared_ptr<const Ini> ini_;
    std::string section_;
    std::string market_;
};

} // namespace kerbo
