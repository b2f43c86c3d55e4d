// What every lazily parsed settings cache shares: the request that asks a
// cache for a client's record, the compact key under which the cache keeps
// it with its hash, the base of the caches with the protocol of finding or
// parsing a record, and the rules that turn a value read from a section into
// a setting ("not written" -2, "reset to the default" -1). No type here
// takes a lock: even a read inserts into a cache, so a cache, like the hub
// that owns it, is used by one thread at a time.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include "EngineConstants.h"
#include "MdlTypes.h"

class TIniParser;

namespace DL
{
class IHubServices;

// The compact key of a request: its combined text and a number that is a
// template identifier or a leverage in hundredths. The flag tells which, so
// leverage 1.00 and template 100 never share an entry.
struct TIniCacheItemKey
{
    TIniCacheItemKey(std::string text, int32_t number, bool isTemplateId = false)
        : text(std::move(text)), number(number), isTemplateId(isTemplateId)
    {
    }

    std::string text;
    int32_t number;
    bool isTemplateId;
};

bool operator==(const TIniCacheItemKey& a, const TIniCacheItemKey& b);
// The smaller number first, then the text in byte order, leverages before
// template identifiers.
bool operator<(const TIniCacheItemKey& a, const TIniCacheItemKey& b);

// FNV-1a over the text in 64-bit arithmetic, then XOR twice the number; the
// low bit carries the kind of number.
struct hasher
{
    size_t operator()(const TIniCacheItemKey& key) const;
};

// One request to a cache.
class TIniCacheItemID
{
public:
    enum EItemType : uint32_t
    {
        eitCombined = 0,
        eitLeverage = 1,
        eitTemplateId = 2,
    };

#define CACHE_KEY_PART(name, text) static const std::string name;
#include "EngineConstants.def"
#undef CACHE_KEY_PART

    TIniCacheItemID();
    TIniCacheItemID(const char* client, uint16_t templateId);
    TIniCacheItemID(const char* client, double leverage);
    TIniCacheItemID(const char* client, const char* board, const char* templateName, const char* security,
                    double leverage);
    TIniCacheItemID(const char* client, const char* board, const char* templateName, double leverage);
    // Keyed by the template identifier when one is given, else by leverage.
    TIniCacheItemID(const std::string& client, const std::string& board, const std::string& templateName,
                    const uint16_t* templateId, double leverage);

    uint32_t ItemType() const
    {
        return m_itemType;
    }
    const std::string& ClientCode() const
    {
        return m_clientCode;
    }
    const std::string& BoardName() const
    {
        return m_boardName;
    }
    const std::string& TemplateName() const
    {
        return m_templateName;
    }
    const std::string& SecurityName() const
    {
        return m_securityName;
    }
    int32_t LeverageInt() const
    {
        return m_leverage;
    }
    double Leverage() const;
    uint16_t TemplateID() const
    {
        return m_templateId;
    }
    const std::string& CombinedItemId() const
    {
        return m_combinedId;
    }
    TIniCacheItemKey ItemID() const;

    // Rebuilds the combined text from the current strings.
    void PrepareCombinedItemId();
    // An empty client code becomes "<EMPTY>"; the combined text stays.
    void PrepareEmptyClient();

    // "cc" client "_bn" board "_tn" template "_sn" security, "<EMPTY>" for
    // an empty client code.
    static std::string CombineItemId(const std::string& clientCode, const std::string& boardName,
                                     const std::string& templateName, const std::string& securityName);

private:
    void setLeverage(double leverage);

    uint32_t m_itemType = eitCombined;
    int32_t m_leverage = UNDEF_LEVERAGE;
    uint16_t m_templateId = UNDEF_TEMPLATE_ID;
    std::string m_clientCode;
    std::string m_boardName;
    std::string m_templateName;
    std::string m_securityName;
    std::string m_combinedId;
};

// The request of the margin cache: a client code, which is also its item
// identifier.
class TIniMarginCacheItemID
{
public:
    TIniMarginCacheItemID() = default;
    explicit TIniMarginCacheItemID(const char* client) : m_clientCode(client == nullptr ? "" : client) {}
    void SetClientCode(const std::string& client) { m_clientCode = client; }
    const std::string& ClientCode() const { return m_clientCode; }
    const std::string& ItemID() const { return m_clientCode; }

private:
    std::string m_clientCode;
};

// Where a parsed record came from.
enum EParsedRecordKind : int32_t
{
    // Nothing of the client's own: the global record (or null).
    eprkGlobal = 0,
    // A section of this client alone; kept under the request's key.
    eprkPersonal = 1,
    // A shared source (a template, a board scale); not keyed to the client.
    eprkShared = 2,
};

// The base of a cache of records T parsed from sections on first request.
// The derived cache parses its global record at construction and decides
// who owns the records; reader and hub are not owned and outlive the cache.
template <class T>
class AIniSettingCacheMaster
{
public:
    using TCache = std::unordered_map<TIniCacheItemKey, T*, hasher>;

    AIniSettingCacheMaster(TIniParser* reader, IHubServices* hub) : m_reader(reader), m_hub(hub) {}
    virtual ~AIniSettingCacheMaster() = default;
    AIniSettingCacheMaster(const AIniSettingCacheMaster&) = delete;
    AIniSettingCacheMaster& operator=(const AIniSettingCacheMaster&) = delete;

    // The record of a request: a kept one, or the one parsed now (the
    // global record when nothing applies). A record of the client's own is
    // kept under the request's key; with keepEveryRecord every non-null
    // record is.
    T* FindOrParse(const TIniCacheItemID& request, bool keepEveryRecord = false)
    {
        TIniCacheItemKey key = request.ItemID();
        const auto hit = m_cache.find(key);
        if (hit != m_cache.end() && hit->second != nullptr)
        {
            return hit->second;
        }
        auto [record, kind] = ParseSettingsForClient(request);
        if (record == nullptr)
        {
            record = m_global;
        }
        if (record != nullptr && (kind == eprkPersonal || keepEveryRecord))
        {
            m_cache[std::move(key)] = record;
        }
        return record;
    }

    T* GetGlobalRecord() const { return m_global; }
    const TCache& GetCache() const { return m_cache; }

protected:
    virtual std::pair<T*, EParsedRecordKind> ParseSettingsForClient(const TIniCacheItemID& request) const = 0;

    TIniParser* m_reader;
    IHubServices* m_hub;
    T* m_global = nullptr;
    TCache m_cache;
};

// value -2 (not written) in a base section gives the default; -1 (reset)
// outside a base section gives the default; -2 outside a base section
// inherits the base value; anything else is the value itself.
int32_t ConvertIniValueToIntSetting(int32_t value, int32_t baseValue, int32_t defaultValue, bool isBaseSection);
double ConvertIniValueToDoubleSetting(double value, double baseValue, double defaultValue, bool isBaseSection);
bool ConvertIniValueToBoolSetting(int32_t value, bool baseValue, bool defaultValue, bool isBaseSection);
int32_t InheritIntSettingFromBaseSection(int32_t value, int32_t baseValue);
bool InheritBoolSettingFromBaseSection(int32_t value, bool baseValue);

// Moves the entry of a cache's map of templates from one name to another.
// A new name already in the map refuses the move (MDL_ALREADY_EXISTS) and
// changes nothing, also when it is the old name; an old name not in the
// map answers missing.
template <typename Map>
int32_t RenameTemplateEntry(Map& map, const std::string& from, const std::string& to, int32_t missing)
{
    if (map.count(to) != 0)
    {
        return MDL_ALREADY_EXISTS;
    }
    auto node = map.extract(from);
    if (node.empty())
    {
        return missing;
    }
    node.key() = to;
    map.insert(std::move(node));
    return MDL_OK;
}

// Files a client under its template section in a cache's index of clients,
// or takes it out for an empty section. The index is built whole on the
// first client look-up; until then (null) there is nothing to follow.
template <typename Index>
void RefileIndexedClient(Index* index, const std::string& client, const std::string& section)
{
    if (index == nullptr)
    {
        return;
    }
    index->erase(client);
    if (!section.empty())
    {
        index->emplace(client, section);
    }
}
} // namespace DL
