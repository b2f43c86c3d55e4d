#include "kerbo/Ini.h"

#include "kerbo/Assert.h"
#include "kerbo/TextUtils.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace kerbo
{

namespace
{

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trim(const std::string& text)
{
    static const char kSpace[] = " \t\r";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

template <typename Map>
void InsertEntries(const Ini::Entries& entries, Map& out)
{
    for (const auto& entry : entries)
        out.insert(entry);
}

} // namespace

Ini::Ini(const char* fileName, bool lowercaseKeys) : Ini(std::string(fileName ? fileName : ""), lowercaseKeys)
{
}

Ini::Ini(const std::string& fileName, bool lowercaseKeys) : Ini(fileName, std::string(), lowercaseKeys, true)
{
}

Ini::Ini(std::string fileName, std::string keyPrefix, bool lowercaseKeys, bool load)
    : fileName_(std::move(fileName)), keyPrefix_(std::move(keyPrefix)), lowercaseKeys_(lowercaseKeys)
{
    if (load)
        Load();
}

void Ini::Load()
{
    std::ifstream in(fileName_);
    if (!in.is_open())
        return;

    std::string current;
    Entries entries;
    auto store = [&]
    {
        if (!current.empty() && !entries.empty())
        {
            sections_.emplace(current, std::move(entries)); // a repeated name keeps the first
            current.clear();
            entries.clear();
        }
    };

    std::string line;
    unsigned long lineNumber = 0;
    while (true)
    {
        std::getline(in, line);
        ++lineNumber;
        if (in.bad() || (in.fail() && !in.eof()))
            throw std::runtime_error("Read ini file error. File" + fileName_ + " line:" + std::to_string(lineNumber));
        if (in.fail())
            break; // end of file, nothing read
        const bool last = in.eof();

        line = Trim(line);
        if (!line.empty() && line[0] != ';' && line[0] != '#')
        {
            if (line[0] == '[')
            {
                store();
                const std::size_t close = line.find(']');
                if (close != std::string::npos)
                    current = Trim(Lower(line.substr(1, close - 1)));
            }
            else
            {
                const std::size_t equals = line.find('=');
                // Entries outside any named section belong to none and are
                // dropped rather than credited to the next section.
                if (equals != std::string::npos && equals != 0 && !current.empty())
                {
                    std::string key = line.substr(0, equals);
                    if (lowercaseKeys_)
                        key = Lower(key);
                    std::string value = line.substr(equals + 1);
                    const std::size_t comment = value.find_first_of(";#");
                    if (comment != std::string::npos)
                        value.erase(comment);
                    entries.emplace(Trim(key), Trim(value));
                }
            }
        }
        if (last)
            break;
    }
    store();
}

const Ini::Entries* Ini::FindSection(const char* section) const
{
    const auto it = sections_.find(Lower(section ? section : ""));
    return it == sections_.end() ? nullptr : &it->second;
}

std::string Ini::getValue(const char* section, const char* key) const
{
    const Entries* entries = FindSection(section);
    if (!entries)
        return {};
    const auto it = entries->find(keyPrefix_ + Lower(key ? key : ""));
    return it == entries->end() ? std::string() : it->second;
}

std::int32_t Ini::getInt(const char* section, const char* key, std::int32_t defaultValue) const
{
    const std::string value = getValue(section, key);
    if (value.empty())
        return defaultValue;
    return static_cast<std::int32_t>(std::strtol(value.c_str(), nullptr, 10));
}

std::int32_t Ini::getInt(const std::string& section, const char* key, std::int32_t defaultValue) const
{
    return getInt(section.c_str(), key, defaultValue);
}

bool Ini::getBool(const char* section, const char* key, bool defaultValue) const
{
    const std::string value = getValue(section, key);
    if (value == "1")
        return true;
    if (value == "0")
        return false;
    return defaultValue;
}

void Ini::getString(const char* section, const char* key, std::string& out, const std::string& defaultValue) const
{
    out = getValue(section, key);
    if (out.empty())
        out = defaultValue;
}

void Ini::getList(const char* section, const char* key, const char* delimiters, const std::string& defaultValue,
                  bool sortUnique, std::list<std::string>& out) const
{
    std::string value;
    getString(section, key, value, defaultValue);
    std::list<std::string> chunks;
    Split(value, delimiters ? delimiters : "", chunks);
    if (sortUnique)
    {
        chunks.sort();
        chunks.unique();
    }
    out.swap(chunks);
}

void Ini::getList(const char* section, const char* key, const char* delimiters, bool sortUnique,
                  std::list<std::string>& out) const
{
    getList(section, key, delimiters, std::string(), sortUnique, out);
}

void Ini::getKeys(const char* section, std::vector<std::string>& out) const
{
    if (const Entries* entries = FindSection(section))
        for (const auto& entry : *entries)
            out.push_back(entry.first);
}

void Ini::getSectionNames(std::vector<std::string>& out) const
{
    for (const auto& section : sections_)
        out.push_back(section.first);
}

void Ini::getSection(const char* section, std::map<std::string, std::string>& out) const
{
    if (const Entries* entries = FindSection(section))
        InsertEntries(*entries, out);
}

void Ini::readSection(const char* section, std::map<std::string, std::string>& out) const
{
    const Ini fresh(fileName_, std::string(), false, true);
    if (const Entries* entries = fresh.FindSection(section))
        InsertEntries(*entries, out);
}

void Ini::readSection(const char* section, std::multimap<std::string, std::string>& out) const
{
    const Ini fresh(fileName_, std::string(), false, true);
    if (const Entries* entries = fresh.FindSection(section))
        InsertEntries(*entries, out);
}

void Ini::forEachMarket(const char* section, const std::function<void(const MarketSection&)>& callback) const
{
    std::vector<std::string> markets;
    Split(getValue(section, "markets"), ",", markets);
    std::set<std::string> marketListHandled;
    for (const std::string& market : markets)
    {
        if (marketListHandled.find(market) != marketListHandled.end())
        {
            KERBO_ASSERT(marketListHandled.find(market) == marketListHandled.end());
            continue;
        }
        auto marketIni = std::shared_ptr<const Ini>(new Ini(fileName_, market + "_", true, false));
        const MarketSection view(std::move(marketIni), section ? section : "", market);
        if (callback)
            callback(view);
        marketListHandled.insert(market);
    }
}

std::vector<Ini::MarketSection> Ini::getMarketList(const char* section) const
{
    std::vector<MarketSection> list;
    forEachMarket(section, [&](const MarketSection& view) { list.push_back(view); });
    return list;
}

Ini::MarketSection::MarketSection(std::shared_ptr<const Ini> ini, std::string section, std::string market)
    : ini_(std::move(ini)), section_(std::move(section)), market_(std::move(market))
{
}

std::string Ini::MarketSection::getValue(const char* key) const
{
    return ini_->getValue(section_.c_str(), key);
}

std::int32_t Ini::MarketSection::getInt(const char* key, std::int32_t defaultValue) const
{
    return ini_->getInt(section_.c_str(), key, defaultValue);
}

bool Ini::MarketSection::getBool(const char* key, bool defaultValue) const
{
    return ini_->getBool(section_.c_str(), key, defaultValue);
}

std::string Ini::MarketSection::getString(const char* key, const std::string& defaultValue) const
{
    std::string value;
    ini_->getString(section_.c_str(), key, value, defaultValue);
    return value;
}

void Ini::MarketSection::getList(const char* key, const char* delimiters, bool sortUnique,
                                 std::list<std::string>& out) const
{
    ini_->getList(section_.c_str(), key, delimiters, sortUnique, out);
}

std::vector<Ini::MarketSection> Ini::MarketSection::getMarketList() const
{
    return ini_->getMarketList(section_.c_str());
}

void Ini::MarketSection::forEachMarket(const std::function<void(const MarketSection&)>& callback) const
{
    ini_->forEachMarket(section_.c_str(), callback);
}

} // namespace kerbo
