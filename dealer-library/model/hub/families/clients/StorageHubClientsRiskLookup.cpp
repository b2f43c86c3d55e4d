// The engine's one question of the portfolio-risk model: which risk
// configuration applies to a base asset traded on a trade account. The
// groups and the index it reads are made while the sections are gathered,
// before the configurations themselves are filled, and hold positions in
// the hub's map of configurations.
#include "StorageHub.h"

#include "CodeLists.h"
#include "StringUtils.h"
#include "TIniParser.h"

namespace DL
{
namespace
{
// Used as the name of the global configuration when the gathered sections supply none.
const std::string kGlobalName = "PortfolioRiskConfig";
const std::string kClients = "Clients";

// A null section, or one without the parameter, gives an empty vector, so the caller can loop over
// the result without testing whether the section was found.
std::vector<std::string> ClientsOf(const TSettingsSection* section)
{
    const DL::TIniFound value = section == nullptr ? nullptr : TIniParser::FindParam(section, kClients);
    return value == nullptr ? std::vector<std::string>() : BoardListToVector(value->c_str(), ',', false);
}

// A key matches a trade account as a prefix when the account begins with
// it (bytes compared, case kept).
bool IsPrefixOf(const std::string& key, const std::string& account)
{
    // An empty key matches every account, including an empty one. A client written as a bare "*"
    // is stored as such a key.
    return key.size() <= account.size() && account.compare(0, key.size(), key) == 0;
}

// The first key of a map that matches the account as a prefix: in a map
// of descending keys, the longest matching prefix.
template <class Map>
typename Map::const_iterator FirstPrefixMatch(const Map& map, const std::string& account)
{
    // All keys that match one account are prefixes of each other, and a longer string sorts after
    // its own prefix. In descending order "AB1" therefore comes before "AB", and account "AB12"
    // stops at "AB1". An empty key sorts last and serves as the catch-all. With no match the map's
    // end is returned, so compare the result with end() of the same map.
    for (auto it = map.begin(); it != map.end(); ++it)
        if (IsPrefixOf(it->first, account))
            return it;
    return map.end();
}

// How the parent asset was chosen.
enum class ELink
{
    // No parent replaced the asset: the caller's own base asset is used.
    None,
    Exact,
    Prefix,
    Default
};

// Null becomes an empty string, so a missing account and an empty one follow the same path in the
// lookup.
std::string TextOf(const char* text)
{
    return text == nullptr ? std::string() : std::string(text);
}

// The configuration answered when the hub holds none at all; the parse
// always makes the global one, so this only guards an empty map.
const TRiskConfig& NoConfig()
{
    // Static, so its address stays valid after PortfolioRiskConfig returns it.
    static const TRiskConfig config;
    return config;
}
} // namespace

void TStorageHub::FormPortfolioRiskConfigGroupsByBaseAsset(const TRiskSections& all)
{
    // The end of the configuration map stands for "no configuration" in the groups and the index.
    // The lookups compare against the same end().
    const TPortRiskConfigPos none = m_portRiskConfigs.end();
    m_portRiskConfigGroupsByBaseAsset.clear();
    m_portRiskConfigIndex = {{}, {}, none, none};
    // Finds the named configuration or makes an empty one, and answers its position. The contents
    // can be filled later through the same entry, but erasing that entry would leave the stored
    // positions dangling.
    const auto configOf = [this](const std::string& name)
    { return TPortRiskConfigPos(m_portRiskConfigs.try_emplace(name).first); };
    const auto groupOf = [this, none](const std::string& base) -> TGroupPortRiskConfigByBaseAsset&
    {
        return m_portRiskConfigGroupsByBaseAsset.try_emplace(base, TGroupPortRiskConfigByBaseAsset{{}, {}, none, none})
            .first->second;
    };
    // A client ending in "*" is a prefix; a key already present keeps its
    // first configuration.
    const auto assign = [](TGroupPortRiskConfigByBaseAsset& group, const std::string& client, TPortRiskConfigPos config)
    {
        // "AB*" is stored as the prefix "AB", a bare "*" as the empty prefix, and "AB" as an exact
        // client. Because emplace keeps what is there, the order of the sections decides which of
        // two templates naming the same client wins.
        if (!client.empty() && client.back() == '*')
            group.m_configsByKeyDescending.emplace(client.substr(0, client.size() - 1), config);
        else
            group.m_configsByKey.emplace(client, config);
    };
    for (const TRiskSection& section : all.templatesWithBase)
    {
        // The group is made even if the template lists no clients. The asset then has a group, and
        // its accounts go through ConfigOfGroup rather than straight to the index.
        TGroupPortRiskConfigByBaseAsset& group = groupOf(section.baseAsset);
        const TPortRiskConfigPos config = configOf(section.name);
        for (const std::string& client : ClientsOf(FindSection(section.name.c_str())))
        {
            assign(group, client, config);
            // A trade account sent to this asset by a prefix its group no
            // longer matches takes the first template that named a prefix.
            if (!client.empty() && client.back() == '*' && group.m_secondDefaultConfig == none)
                group.m_secondDefaultConfig = config;
        }
    }
    // This loop assigns instead of emplacing, so if two sections name the same base asset the
    // later one becomes the default.
    for (const TRiskSection& section : all.baseAssetSections)
        groupOf(section.baseAsset).m_defaultConfig = configOf(section.name);
    for (const TRiskSection& section : all.templatesWithoutBase)
    {
        const TPortRiskConfigPos config = configOf(section.name);
        for (const std::string& client : ClientsOf(FindSection(section.name.c_str())))
            assign(m_portRiskConfigIndex, client, config);
    }
    // After this line the index has a default, which is what lets the fallbacks below end in a
    // real configuration.
    m_portRiskConfigIndex.m_defaultConfig = configOf(all.globalName.empty() ? kGlobalName : all.globalName);
}

TStorageHub::TPortRiskConfigPos TStorageHub::ConfigOfIndex(const std::string& account) const
{
    const TGroupPortRiskConfigByBaseAsset& index = m_portRiskConfigIndex;
    if (account.empty())
        return index.m_defaultConfig;
    const auto exact = index.m_configsByKey.find(account);
    if (exact != index.m_configsByKey.end())
        return exact->second;
    // The firm-wide index takes the shortest matching prefix: the last
    // match in descending order.
    TPortRiskConfigPos found = index.m_defaultConfig;
    // The loop runs on after a match, unlike FirstPrefixMatch. With prefixes "AB1" and "AB",
    // account "AB12" takes the configuration of "AB". An empty prefix comes last and so wins over
    // every longer one.
    for (const auto& [prefix, config] : index.m_configsByKeyDescending)
        if (IsPrefixOf(prefix, account))
            found = config;
    return found;
}

// Order of choice: exact client, longest matching prefix, the group's default, then the firm-wide
// index. An empty account skips the client entries, so even a "*" entry does not apply to it, and
// gets the group's default or the firm-wide one.
TStorageHub::TPortRiskConfigPos TStorageHub::ConfigOfGroup(const TGroupPortRiskConfigByBaseAsset& group,
                                                           const std::string& account) const
{
    const TPortRiskConfigPos none = m_portRiskConfigs.end();
    if (account.empty())
        return group.m_defaultConfig != none ? group.m_defaultConfig : m_portRiskConfigIndex.m_defaultConfig;
    const auto exact = group.m_configsByKey.find(account);
    if (exact != group.m_configsByKey.end())
        return exact->second;
    const auto prefix = FirstPrefixMatch(group.m_configsByKeyDescending, account);
    if (prefix != group.m_configsByKeyDescending.end())
        return prefix->second;
    if (group.m_defaultConfig != none)
        return group.m_defaultConfig;
    return ConfigOfIndex(account);
}

// Works in three steps: replace the asset by its parent for this account, choose a configuration
// from the asset's group or the index, then choose the record for the account inside it. The
// result is not null, which GetMainSec and GetMainAsset rely on. It points into the hub's map, or
// at the static empty configuration.
const TRiskConfig* TStorageHub::PortfolioRiskConfig(const char* baseAssetText, const char* tradeAccountText) const
{
    const std::string account = TextOf(tradeAccountText);
    std::string asset = TextOf(baseAssetText);
    ELink link = ELink::None;
    const auto parent = asset.empty() ? m_childToParentBaseAssets.end() : m_childToParentBaseAssets.find(asset);
    if (parent != m_childToParentBaseAssets.end())
    {
        const TChBaToPtBa& tiers = parent->second;
        // Replaces the asset and remembers how. It returns true so that a tier can report success
        // in the same expression. The parent is not looked up again as a child, so one step up is
        // the limit.
        const auto take = [&asset, &link](const std::string& code, ELink kind)
        {
            asset = code;
            link = kind;
            return true;
        };
        const auto tier = [&](const std::map<std::string, std::string>& exact,
                              const std::map<std::string, std::string, std::greater<>>& prefixes,
                              const std::string& forAll)
        {
            const auto byAccount = exact.find(account);
            if (byAccount != exact.end())
                return take(byAccount->second, ELink::Exact);
            const auto byPrefix = FirstPrefixMatch(prefixes, account);
            if (byPrefix != prefixes.end())
                return take(byPrefix->second, ELink::Prefix);
            return !forAll.empty() && take(forAll, ELink::Default);
        };
        if (!account.empty())
        {
            // The whole main tier comes before the additional one: a main entry for all accounts
            // beats an additional entry naming this very account. If neither tier answers, the
            // asset and ELink::None stay as they were.
            if (!tier(tiers.mainByClient, tiers.mainByClientPrefix, tiers.mainForAll))
                tier(tiers.additionalByClient, tiers.additionalByClientPrefix, tiers.additionalForAll);
        }
        else if (!tiers.mainForAll.empty())
        {
            take(tiers.mainForAll, ELink::Default);
        }
        else if (!tiers.additionalForAll.empty())
        {
            take(tiers.additionalForAll, ELink::Default);
        }
    }

    const TPortRiskConfigPos none = m_portRiskConfigs.end();
    TPortRiskConfigPos chosen = none;
    // The asset may be the parent by now. Without a group for it, the way the parent was found no
    // longer matters and the index decides.
    const auto found = m_portRiskConfigGroupsByBaseAsset.find(asset);
    if (found == m_portRiskConfigGroupsByBaseAsset.end())
    {
        chosen = ConfigOfIndex(account);
    }
    else
    {
        const TGroupPortRiskConfigByBaseAsset& group = found->second;
        switch (link)
        {
        case ELink::Exact:
        {
            const auto exact = group.m_configsByKey.find(account);
            chosen = exact != group.m_configsByKey.end() ? exact->second : ConfigOfGroup(group, account);
            break;
        }
        case ELink::Prefix:
            // A prefix match in the group leads to the ordinary order, where an exact client still
            // comes first. Without one, the second default wins even over an exact entry for the
            // account.
            if (FirstPrefixMatch(group.m_configsByKeyDescending, account) != group.m_configsByKeyDescending.end())
                chosen = ConfigOfGroup(group, account);
            else
                chosen =
                    group.m_secondDefaultConfig != none ? group.m_secondDefaultConfig : ConfigOfGroup(group, account);
            break;
        case ELink::Default:
            // A parent chosen for all accounts brings the group's default with it, ahead of any
            // client entry in the group.
            if (group.m_defaultConfig != none)
                chosen = group.m_defaultConfig;
            else
                chosen = account.empty() ? m_portRiskConfigIndex.m_defaultConfig : ConfigOfGroup(group, account);
            break;
        case ELink::None:
            chosen = ConfigOfGroup(group, account);
            break;
        }
    }
    if (chosen == none)
        return &NoConfig();

    const TPortRiskConfig& config = chosen->second;
    // Inside the configuration the account's own record comes first, then the first matching
    // prefix, then the common record. An empty account can match only an empty key here.
    const auto exact = config.byTradeAccount.find(account);
    if (exact != config.byTradeAccount.end())
        return &exact->second;
    const auto prefix = FirstPrefixMatch(config.byTradeAccountPrefix, account);
    if (prefix != config.byTradeAccountPrefix.end())
        return &prefix->second;
    return &config.common;
}

std::pair<std::string, std::string> TStorageHub::GetMainSec(const char* baseAsset, const char* tradeAccount) const
{
    return PortfolioRiskConfig(baseAsset, tradeAccount)->mainSec;
}

std::pair<std::string, std::string> TStorageHub::GetMainAsset(const char* baseAsset, const char* tradeAccount) const
{
    return PortfolioRiskConfig(baseAsset, tradeAccount)->mainAsset;
}
} // namespace DL

namespace DL
{
namespace
{
const std::string kDefaultSpots = "DEFAULT";
} // namespace

// The factor 1.0 is the neutral answer for a null spot, for no usable list and for a spot the list
// lacks. An unknown template falls back to "DEFAULT", but a known template without the spot does
// not: it gives 1.0 even if "DEFAULT" has an entry.
double TStorageHub::LotFactorForSpot(const char* spot, const char* templateName) const
{
    if (spot == nullptr)
        return 1.0;
    const std::string name = templateName == nullptr || *templateName == '\0' ? kDefaultSpots : templateName;
    auto list = m_spotParamsByTemplate.find(name);
    if (list == m_spotParamsByTemplate.end() && name != kDefaultSpots)
        list = m_spotParamsByTemplate.find(kDefaultSpots);
    if (list == m_spotParamsByTemplate.end())
        return 1.0;
    const auto entry = list->second.find(spot);
    return entry == list->second.end() ? 1.0 : entry->second.lotRatio;
}

const char* TStorageHub::DerivativesForSpot(const char* spot, const char* templateName) const
{
    if (spot == nullptr)
        return nullptr;
    const std::string name = templateName == nullptr ? kDefaultSpots : templateName;
    auto list = m_spotParamsByTemplate.find(name);
    if (list == m_spotParamsByTemplate.end())
        list = m_spotParamsByTemplate.find(kDefaultSpots);
    if (list == m_spotParamsByTemplate.end())
        return nullptr;
    const auto entry = list->second.find(StrUpper(spot));
    // The pointer leads into the stored entry's string, so it holds only as long as that entry is
    // neither changed nor removed.
    return entry == list->second.end() ? nullptr : entry->second.baseAsset.c_str();
}
} // namespace DL
