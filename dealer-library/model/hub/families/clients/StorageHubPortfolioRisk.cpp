// The portfolio-risk sections of the storage hub: which sections take part
// and in which role, the links from an asset to the base asset whose
// configuration governs it, and the typed risk parameters of every section
// and of every trade account that overrides one. They are read once, when
// the library is built; the sections are written back as the reader holds
// them.
#include "StorageHub.h"

#include "CodeLists.h"
#include "StringUtils.h"
#include "TIniParser.h"
#include "Tolerance.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace DL
{
namespace
{
const std::string kPrefixUp = "PORTFOLIORISKCONFIG";
const std::string kGlobalName = "PortfolioRiskConfig";
const std::string kSpread = "SPREAD_";
// The parameters a trade account may override: a key ending in "_" + one
// of them names a trade account of its section.
const char* const kRiskParamNames[] = {"PRICESCANRANGETYPE",
                                       "PRICESCANRANGE",
                                       "VOLATILITYTYPE",
                                       "ORDERLIMITATIONMODE",
                                       "IGNORENEARESTCONTRACTS",
                                       "VOLATILITY",
                                       "VOLATILITYCHANGE",
                                       "RISKFREERATE",
                                       "MINSHORTOPTIONSIM",
                                       "FUTURESLIQUIDITYFACTOR",
                                       "KGO",
                                       "OPTIONDELTATYPE",
                                       "BOUNDARYIMPLIEDRISK",
                                       "BOUNDARYPRICECHANGE",
                                       "ORDERKGO",
                                       "RESTRICTOPTIONORDERMARGIN",
                                       "RESTRICTMAXVOLATILITY",
                                       "VOLATILITYSLOPE_LONG_CALL",
                                       "VOLATILITYSLOPE_SHORT_CALL",
                                       "VOLATILITYSLOPE_LONG_PUT",
                                       "VOLATILITYSLOPE_SHORT_PUT",
                                       "SPOTVARMARGINPOS",
                                       "SPOTVARMARGINNEG",
                                       "USESPOTNETTING",
                                       "EXPIRATIONMATDATETERM",
                                       "EXPMATDATETERM",
                                       "ACCOUNTFUTPRICES"};
const char* const kSlopeKinds[] = {"LONG_CALL", "SHORT_CALL", "LONG_PUT", "SHORT_PUT"};
const char* const kDefaultTiers[] = {"T1", "T2", "T3"};
const int32_t kDefaultTierTerms[] = {90, 180, 1000};

// A value of the section: null when the key is missing.
DL::TIniFound ValueOf(const TSettingsSection* section, const std::string& key)
{
    if (section == nullptr)
        return nullptr;
    const auto found = section->find(key);
    return found == section->end() ? nullptr : &found->second;
}

int32_t IntOf(const TSettingsSection* section, const std::string& key, int32_t fallback)
{
    const DL::TIniFound value = ValueOf(section, key);
    return value == nullptr || value->empty() ? fallback : TIniParser::ReadInt(*value);
}

double NumberOf(const TSettingsSection* section, const std::string& key, double fallback)
{
    const DL::TIniFound value = ValueOf(section, key);
    return value == nullptr || value->empty() ? fallback : TIniParser::ReadDouble(*value);
}

bool FlagOf(const TSettingsSection* section, const std::string& key, bool fallback)
{
    const DL::TIniFound value = ValueOf(section, key);
    return value == nullptr || value->empty() ? fallback : TIniParser::ReadInt(*value) != 0;
}

std::vector<std::string> ListOf(const TSettingsSection* section, const std::string& key)
{
    const DL::TIniFound value = ValueOf(section, key);
    if (value == nullptr || value->empty())
        return {};
    return BoardListToVector(value->c_str(), ',', false);
}

std::string FirstOf(const std::vector<std::string>& items)
{
    return items.empty() ? std::string() : items.front();
}

std::string AccountKey(const std::string& account, const std::string& key)
{
    return account.empty() ? key : account + "_" + key;
}

// The main security or asset a section names: a code too long for a base
// asset names none, rather than a code cut to another asset's.
std::string MainCodeOf(const std::vector<std::string>& items)
{
    const std::string code = FirstOf(items);
    return code.size() > 12 ? std::string() : code;
}

// The term to expiration under its key, else under its older spelling.
double ExpirationTermOf(const TSettingsSection* section, const std::string& prefix, double fallback)
{
    const DL::TIniFound value = ValueOf(section, AccountKey(prefix, "EXPIRATIONMATDATETERM"));
    if (value != nullptr && !value->empty())
        return TIniParser::ReadDouble(*value);
    return NumberOf(section, AccountKey(prefix, "ExpMatDateTerm"), fallback);
}

// The tier names of a "SPREADTIERS" list: its even items, or the three
// default tiers for an empty or odd list.
std::vector<std::string> TierNames(const std::vector<std::string>& items)
{
    if (items.empty() || items.size() % 2 != 0)
        return {std::begin(kDefaultTiers), std::end(kDefaultTiers)};
    std::vector<std::string> names;
    for (std::size_t i = 0; i < items.size(); i += 2)
        names.push_back(items[i]);
    return names;
}

void SetCode(char (&field)[13], const std::string& text)
{
    strncpy_0(field, text, sizeof field);
}

// A lot factor that is no number at all counts as 1, the factor of a spot
// listed without one, rather than 0, which would erase the spot's volume.
double LotFactorOf(const std::string& text)
{
    const std::string trimmed(Trim(text));
    char* end = nullptr;
    const double value = std::strtod(trimmed.c_str(), &end);
    return end == trimmed.c_str() ? 1.0 : value;
}

// The first and second items of a one- or two-item list.
std::pair<std::string, std::string> PairOf(const std::vector<std::string>& items)
{
    if (items.size() == 1)
        return {items[0], std::string()};
    if (items.size() == 2)
        return {items[0], items[1]};
    return {};
}

void AddPairs(const std::vector<std::string>& items, std::map<std::string, std::string>& target)
{
    if (items.empty() || items.size() % 2 != 0)
        return;
    for (std::size_t i = 0; i < items.size(); i += 2)
        target.emplace(items[i], items[i + 1]);
}

// The leg pairs every configuration has a line for: the tiers pairwise in
// name order, then the instrument kinds.
std::vector<std::pair<std::string, std::string>> LegPairs(const std::map<std::string, int32_t>& tiers)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (auto first = tiers.begin(); first != tiers.end(); ++first)
        for (auto second = first; second != tiers.end(); ++second)
            pairs.emplace_back(first->first, second->first);
    pairs.emplace_back("SPT", "FUT");
    pairs.emplace_back("SPT", "OPT");
    pairs.emplace_back("FUT", "OPT");
    return pairs;
}

const TSpreadLine* FindLine(const TRiskConfig& config, const std::string& base, const std::string& first,
                            const std::string& second)
{
    for (const TSpreadLine& line : config.spreadLines)
        if (line.m_baseAsset == base && line.m_otherBaseAsset == base && line.m_firstLeg == first &&
            line.m_secondLeg == second)
            return &line;
    return nullptr;
}
} // namespace

bool TStorageHub::ParseSpreadLine(const std::string& prefix, const std::string& baseAsset, const std::string& key,
                                  const std::string& value, TSpreadLine& line)
{
    const std::string accountPart = prefix.empty() ? std::string() : StrUpper(prefix) + "_";
    const std::string start = accountPart + kSpread;
    if (key.size() <= start.size() || key.back() == '_')
        return false;
    std::string head = key.substr(0, start.size());
    for (std::size_t i = accountPart.size(); i < head.size(); ++i)
        head[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(head[i])));
    if (head != start)
        return false;
    std::vector<std::string> words;
    std::size_t at = start.size();
    while (at < key.size())
    {
        std::string word;
        if (key[at] == '(')
        {
            // A bracketed word may hold "_"; the "_" after it is skipped.
            const std::size_t close = key.find(')', at);
            word = key.substr(at + 1, close == std::string::npos ? std::string::npos : close - at - 1);
            at = close == std::string::npos ? key.size() : close + 1;
            if (at < key.size() && key[at] == '_')
                ++at;
        }
        else
        {
            const std::size_t end = key.find('_', at);
            word = key.substr(at, end == std::string::npos ? std::string::npos : end - at);
            at = end == std::string::npos ? key.size() : end + 1;
        }
        if (!word.empty())
            words.push_back(word);
        if (words.size() > 3)
            return false;
    }
    if (words.size() < 2)
        return false;
    const bool twoAssets = words.size() == 3;
    line.m_baseAsset = baseAsset;
    line.m_otherBaseAsset = twoAssets ? words[0] : baseAsset;
    line.m_firstLeg = StrUpper(words[twoAssets ? 1 : 0]);
    line.m_secondLeg = StrUpper(words[twoAssets ? 2 : 1]);
    const std::vector<double> rates = StringListToDoubleVector(value.c_str());
    line.m_number = -1;
    switch (rates.size())
    {
    case 1:
        line.m_firstRate = line.m_secondRate = rates[0];
        return true;
    case 2:
    case 3:
        line.m_firstRate = rates[0];
        line.m_secondRate = rates[1];
        if (rates.size() == 3)
        {
            const std::string last = value.substr(value.rfind(',') + 1);
            line.m_number = Trim(last).empty() ? -1 : static_cast<int32_t>(std::strtol(last.c_str(), nullptr, 10));
        }
        return true;
    default:
        return false;
    }
}

void TStorageHub::ParseSpreadLinesForSection(const std::string& name, const std::string& prefix,
                                             const std::string& baseAsset, std::vector<TSpreadLine>& lines) const
{
    const TSection* section = FindSection(name.c_str());
    if (section == nullptr)
        return;
    for (const auto& [key, value] : *section)
    {
        TSpreadLine line;
        if (ParseSpreadLine(prefix, baseAsset, key, value, line))
            lines.push_back(std::move(line));
    }
}

void TStorageHub::FillDefaultSpreadLine(const std::string& name, const std::string& prefix, const std::string& base,
                                        const std::string& other, const std::string& firstLeg,
                                        const std::string& secondLeg, TSpreadLine& line, double fallback) const
{
    line.m_baseAsset = base;
    line.m_otherBaseAsset = other;
    line.m_firstLeg = firstLeg;
    line.m_secondLeg = secondLeg;
    const DL::TIniFound value =
        ValueOf(FindSection(name.c_str()), AccountKey(prefix, kSpread + firstLeg + "_" + secondLeg));
    line.m_firstRate = line.m_secondRate = value == nullptr ? fallback : TIniParser::ReadDouble(*value);
    line.m_number = -1;
}

bool TStorageHub::FillVolatilitySlopes(const std::string& name, const std::string& prefix, int kind,
                                       TRiskConfig& config) const
{
    if (kind < 0 || kind >= static_cast<int>(std::size(kSlopeKinds)))
        return false;
    const std::vector<std::string> items =
        ListOf(FindSection(name.c_str()), AccountKey(prefix, std::string("VOLATILITYSLOPE_") + kSlopeKinds[kind]));
    if (items.empty() || items.size() % 2 != 0)
        return false;
    std::vector<TVolatilitySlopes>& slopes = config.volatilitySlopes[kind];
    slopes.clear();
    for (std::size_t i = 0; i < items.size(); i += 2)
        slopes.push_back({TIniParser::ReadDouble(items[i]), TIniParser::ReadDouble(items[i + 1])});
    std::stable_sort(slopes.begin(), slopes.end(), SortVolSlopes);
    return true;
}

void TStorageHub::GetAllRiskIDFromIniFile(TRiskSections& all)
{
    for (const auto& named : m_parser->GetSections())
    {
        const std::string& name = named.first;
        const TSection* section = &named.second;
        const std::string upper = StrUpper(name);
        if (upper.compare(0, kPrefixUp.size(), kPrefixUp) != 0)
            continue;
        const std::vector<std::string> clients = ListOf(section, "Clients");
        if (clients.empty() && ValueOf(section, "Clients") != nullptr)
            continue;
        const std::vector<std::string> mainSec = ListOf(section, "MainSec");
        const std::vector<std::string> mainAsset = ListOf(section, "MainAsset");
        std::string base;
        if (name.size() > kPrefixUp.size())
        {
            base = MainCodeOf(mainSec);
            if (base.empty())
                base = MainCodeOf(mainAsset);
            if (base.empty() && clients.empty())
                base = name.size() > kPrefixUp.size() + 1 ? name.substr(kPrefixUp.size() + 1, 12) : std::string();
            if (base.empty() && clients.empty())
                continue;
        }
        // Trade accounts: keys "account_" + an overridable parameter.
        std::set<std::string, std::greater<>> overrides(std::begin(kRiskParamNames), std::end(kRiskParamNames));
        const std::vector<std::string> tiers = TierNames(ListOf(section, "SPREADTIERS"));
        for (std::size_t i = 0; i < tiers.size(); ++i)
            for (std::size_t j = i; j < tiers.size(); ++j)
                overrides.insert(kSpread + tiers[i] + "_" + tiers[j]);
        TRiskSection collected{name, base, {}};
        for (const std::string& override : overrides)
        {
            for (const auto& [key, value] : *section)
            {
                if (key.size() < override.size() + 2)
                    continue;
                const std::size_t cut = key.size() - override.size();
                if (StrUpper(key.substr(cut)) == override && key[cut - 1] == '_')
                    collected.tradeAccounts.insert(key.substr(0, cut - 1));
            }
        }
        if (base.empty() && clients.empty())
        {
            all.globalName = name;
            all.globalTradeAccounts = collected.tradeAccounts;
            continue;
        }
        if (base.empty())
        {
            all.templatesWithoutBase.push_back(std::move(collected));
            continue;
        }
        const std::string main = MainCodeOf(mainSec);
        const std::string mainOfAsset = MainCodeOf(mainAsset);
        const std::vector<std::string> added = ListOf(section, "AddBaseAssets");
        if (!clients.empty())
        {
            const auto link = [&base](const std::string& client, std::map<std::string, std::string>& byClient,
                                      std::map<std::string, std::string, std::greater<>>& byPrefix)
            {
                if (!client.empty() && client.back() == '*')
                    byPrefix.emplace(client.substr(0, client.size() - 1), base);
                else
                    byClient.emplace(client, base);
            };
            if (!main.empty() && !mainOfAsset.empty())
            {
                for (const std::string& client : clients)
                    link(client, m_childToParentBaseAssets[mainOfAsset].mainByClient,
                         m_childToParentBaseAssets[mainOfAsset].mainByClientPrefix);
                for (const std::string& asset : added)
                    for (const std::string& client : clients)
                        link(client, m_childToParentBaseAssets[asset].additionalByClient,
                             m_childToParentBaseAssets[asset].additionalByClientPrefix);
            }
            all.templatesWithBase.push_back(std::move(collected));
        }
        else
        {
            if (!main.empty() && !mainOfAsset.empty())
            {
                std::string& parent = m_childToParentBaseAssets[mainOfAsset].mainForAll;
                if (parent.empty())
                    parent = base;
                for (const std::string& asset : added)
                {
                    std::string& additional = m_childToParentBaseAssets[asset].additionalForAll;
                    if (additional.empty())
                        additional = base;
                }
            }
            all.baseAssetSections.push_back(std::move(collected));
        }
    }
}

void TStorageHub::ParsePortfolioDefaultRiskConfigs(const std::string& name, const std::string& base,
                                                   TRiskConfig& config) const
{
    const TSection* section = FindSection(name.c_str());
    config.priceScanRangeType = IntOf(section, "PRICESCANRANGETYPE", 0);
    config.priceScanRange = config.priceScanRangeType != 0 ? NumberOf(section, "PRICESCANRANGE", 0) : -1;
    config.priceScanRangeOfType0 = config.priceScanRangeType == 0 ? NumberOf(section, "PRICESCANRANGE", 100) : -1;
#define HUB_RISK_PARAM_INT(key, member, fallback) config.member = IntOf(section, key, fallback);
#define HUB_RISK_PARAM_NUMBER(key, member, fallback) config.member = NumberOf(section, key, fallback);
#define HUB_RISK_PARAM_FLAG(key, member, fallback) config.member = FlagOf(section, key, fallback);
#define HUB_RISK_PARAM(kind, key, member, fallback, account) HUB_RISK_PARAM_##kind(key, member, fallback)
#include "HubRiskParams.def"
#undef HUB_RISK_PARAM
    config.expirationMatDateTerm = ExpirationTermOf(section, "", config.expirationMatDateTerm);
    const auto nonZero = [](double value) { return MIsZero(value) ? 1.0 : value; };
    config.kgo = nonZero(NumberOf(section, "KGO", 1));
    config.orderKgo = nonZero(NumberOf(section, "ORDERKGO", config.kgo));
    const int32_t valueMode = IntOf(section, "PortfolioValueMode", 3);
    config.portfolioValueModeBit0 = (valueMode & 1) != 0;
    config.portfolioValueModeBit1 = (valueMode & 2) != 0;

    const std::vector<std::string> tiers = ListOf(section, "SPREADTIERS");
    config.spreadTiers.clear();
    if (tiers.empty() || tiers.size() % 2 != 0)
    {
        for (std::size_t i = 0; i < std::size(kDefaultTiers); ++i)
            config.spreadTiers.emplace(kDefaultTiers[i], kDefaultTierTerms[i]);
    }
    else
    {
        for (std::size_t i = 0; i < tiers.size(); i += 2)
            config.spreadTiers.emplace(tiers[i], TIniParser::ReadInt(tiers[i + 1]));
    }
    ParseSpreadLinesForSection(name, "", base, config.spreadLines);
    for (const auto& [first, second] : LegPairs(config.spreadTiers))
    {
        if (FindLine(config, base, first, second) != nullptr)
            continue;
        TSpreadLine line;
        FillDefaultSpreadLine(name, "", base, base, first, second, line, 100);
        config.spreadLines.push_back(std::move(line));
    }

    const TSection* global = FindSection(kGlobalName.c_str());
    if (const DL::TIniFound tag = ValueOf(section, "BOARDTAG"))
        SetCode(config.boardTag, *tag);
    else if (const DL::TIniFound globalTag = ValueOf(global, "BOARDTAG"))
        SetCode(config.boardTag, *globalTag);
    else
        SetCode(config.boardTag, "EQTV");
    const DL::TIniFound currency = ValueOf(section, "CURRENCY");
    SetCode(config.currency, currency != nullptr ? *currency : m_baseCurrency);
    config.limitKind = IntOf(global, "LIMITKIND", 0);
    SetCode(config.baseAsset, base);
    config.flag = false;
    config.factor = 1.0;
    config.number = 0;
    for (int kind = 0; kind < static_cast<int>(std::size(kSlopeKinds)); ++kind)
        if (!FillVolatilitySlopes(name, "", kind, config))
            config.volatilitySlopes[kind].clear();
    config.mainSec = PairOf(ListOf(section, "MainSec"));
    config.mainAsset = PairOf(ListOf(section, "MainAsset"));
    AddPairs(ListOf(section, "AddSec"), config.addSec);
    AddPairs(ListOf(section, "RemoveSec"), config.removeSec);
}

void TStorageHub::ParsePortfolioRiskConfigsForAllTradeAccounts(const std::string& name, const std::string& account,
                                                               const std::string& base, const TRiskConfig& common,
                                                               TRiskConfig& config) const
{
    const TSection* section = FindSection(name.c_str());
    const auto key = [&account](const char* text) { return AccountKey(account, text); };
    config.priceScanRangeType = IntOf(section, key("PRICESCANRANGETYPE"), common.priceScanRangeType);
    config.priceScanRange =
        config.priceScanRangeType != 0 ? NumberOf(section, key("PRICESCANRANGE"), common.priceScanRange) : -1;
    config.priceScanRangeOfType0 =
        config.priceScanRangeType == 0 ? NumberOf(section, key("PRICESCANRANGE"), common.priceScanRangeOfType0) : -1;
// The section's own settings are the trade account's too.
#define HUB_RISK_PARAM_Section(kind, text, member) config.member = common.member;
#define HUB_RISK_PARAM_Account(kind, text, member) HUB_RISK_PARAM_Account_##kind(text, member)
#define HUB_RISK_PARAM_Account_INT(text, member) config.member = IntOf(section, key(text), common.member);
#define HUB_RISK_PARAM_Account_NUMBER(text, member) config.member = NumberOf(section, key(text), common.member);
#define HUB_RISK_PARAM_Account_FLAG(text, member) config.member = FlagOf(section, key(text), common.member);
#define HUB_RISK_PARAM(kind, text, member, fallback, account) HUB_RISK_PARAM_##account(kind, text, member)
#include "HubRiskParams.def"
#undef HUB_RISK_PARAM
    config.expirationMatDateTerm = ExpirationTermOf(section, account, common.expirationMatDateTerm);
    config.portfolioValueModeBit0 = common.portfolioValueModeBit0;
    config.portfolioValueModeBit1 = common.portfolioValueModeBit1;
    const auto nonZero = [](double value) { return MIsZero(value) ? 1.0 : value; };
    config.kgo = nonZero(NumberOf(section, key("KGO"), common.kgo));
    config.orderKgo = nonZero(NumberOf(section, key("ORDERKGO"), config.kgo));
    config.spreadTiers = common.spreadTiers;
    ParseSpreadLinesForSection(name, account, base, config.spreadLines);
    for (const auto& [first, second] : LegPairs(config.spreadTiers))
    {
        if (FindLine(config, base, first, second) != nullptr)
            continue;
        const TSpreadLine* own = FindLine(common, base, first, second);
        TSpreadLine line;
        FillDefaultSpreadLine(name, account, base, base, first, second, line, own == nullptr ? 100 : own->m_firstRate);
        config.spreadLines.push_back(std::move(line));
    }
    std::copy(std::begin(common.boardTag), std::end(common.boardTag), std::begin(config.boardTag));
    std::copy(std::begin(common.currency), std::end(common.currency), std::begin(config.currency));
    config.limitKind = common.limitKind;
    config.number = common.number;
    config.date = common.date;
    config.factor = common.factor;
    config.flag = common.flag;
    SetCode(config.baseAsset, base);
    for (int kind = 0; kind < static_cast<int>(std::size(kSlopeKinds)); ++kind)
    {
        if (FillVolatilitySlopes(name, account, kind, config))
            continue;
        const auto inherited = common.volatilitySlopes.find(kind);
        config.volatilitySlopes[kind] =
            inherited == common.volatilitySlopes.end() ? std::vector<TVolatilitySlopes>() : inherited->second;
    }
    config.mainSec = common.mainSec;
    config.mainAsset = common.mainAsset;
    config.addSec = common.addSec;
    config.removeSec = common.removeSec;
}

void TStorageHub::ParsePortfolioRiskConfigs()
{
    TRiskSections all;
    GetAllRiskIDFromIniFile(all);
    FormPortfolioRiskConfigGroupsByBaseAsset(all);
    // Every collected section in the order its parameters are read: the
    // templates with a base asset, the base-asset sections, the templates
    // without one, then the global section.
    std::vector<const TRiskSection*> sections;
    for (const auto* list : {&all.templatesWithBase, &all.baseAssetSections, &all.templatesWithoutBase})
        for (const TRiskSection& section : *list)
            sections.push_back(&section);
    const TRiskSection global{all.globalName.empty() ? kGlobalName : all.globalName, "", all.globalTradeAccounts};
    sections.push_back(&global);
    for (const TRiskSection* section : sections)
        ParsePortfolioDefaultRiskConfigs(section->name, section->baseAsset, m_portRiskConfigs[section->name].common);
    for (const TRiskSection* section : sections)
    {
        TPortRiskConfig& config = m_portRiskConfigs[section->name];
        for (const std::string& account : section->tradeAccounts)
        {
            const bool isPrefix = !account.empty() && account.back() == '*';
            TRiskConfig& individual = isPrefix ? config.byTradeAccountPrefix[account.substr(0, account.size() - 1)]
                                               : config.byTradeAccount[account];
            ParsePortfolioRiskConfigsForAllTradeAccounts(section->name, account, section->baseAsset, config.common,
                                                         individual);
        }
    }
    FillPortfolioSpreadOrder();
}

void TStorageHub::FillBaseAssets()
{
    const std::string templatePrefix = "BASEASSETS_TEMPLATE_";
    const std::string globalPrefix = "BASEASSETS";
    for (const auto& [name, section] : m_parser->GetSections())
    {
        const std::string upper = StrUpper(name);
        const bool isTemplate = upper.compare(0, templatePrefix.size(), templatePrefix) == 0;
        if (!isTemplate && upper.compare(0, globalPrefix.size(), globalPrefix) != 0)
            continue;
        std::map<std::string, TSpotParams> spots;
        for (const auto& [key, value] : section)
        {
            if (StrUpper(key) == "CLIENTS")
                continue;
            const std::vector<std::string> items = BoardListToVector(value.c_str(), ',', false);
            for (std::size_t i = 0; i < items.size(); i += 2)
            {
                const double ratio = i + 1 < items.size() ? LotFactorOf(items[i + 1]) : 1.0;
                spots.emplace(items[i], TSpotParams{items[i], key, ratio});
            }
        }
        // The same lists by template name, for the spot queries that name
        // a template rather than a client.
        m_spotParamsByTemplate.emplace(isTemplate ? name.substr(templatePrefix.size()) : std::string("DEFAULT"), spots);
        if (!isTemplate)
        {
            m_spotParams.emplace("DEFAULT", std::move(spots));
            continue;
        }
        for (const std::string& client : ListOf(&section, "CLIENTS"))
            m_spotParams.emplace(client, spots);
    }
}

void TStorageHub::FillPortfolioSpreadOrder()
{
    if (const TSection* section = FindSection("PORTFOLIOSPREADORDER"))
    {
        for (const auto& [key, value] : *section)
        {
            const std::vector<std::string> assets = BoardListToVector(key.c_str(), ',', false);
            if (assets.size() == 2)
                m_portfolioSpreadOrder.push_back({assets[0], assets[1], TIniParser::ReadInt(value)});
        }
    }
    std::stable_sort(m_portfolioSpreadOrder.begin(), m_portfolioSpreadOrder.end(),
                     [](const TPortfolioSpread& a, const TPortfolioSpread& b) { return a.seqNumber < b.seqNumber; });
}
} // namespace DL
