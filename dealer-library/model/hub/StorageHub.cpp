// Building a storage hub: the reader, the dispatch tables, the currencies,
// the global sections through the parse table, the firm-wide parameters,
// the caches and the global sections the constructor reads itself.
#include "StorageHub.h"

#include "BoardTariffs.h"
#include "CodeLists.h"
#include "Errors.h"
#include "FileText.h"
#include "Rounding.h"
#include "StringUtils.h"
#include "TCommScaleParser.h"
#include "TIniSettingCache.h"
#include "TIniSettingCacheMargin.h"
#include "TIniSettingCacheTariffPlans.h"
#include "TUniversalParser.h"
#include "Tolerance.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>

namespace DL
{
namespace
{
// The comment mark of library texts.
constexpr char kComment = ';';

// The reader of a library text: one it copies (a block at a time, as it
// reads) or one handed over, which it keeps.
template <class Text>
std::unique_ptr<TIniParser> ReadText(Text&& text)
{
    auto reader = std::make_unique<TIniParser>();
    reader->InitFromText(std::forward<Text>(text), kComment);
    return reader;
}

// The reader of a source, or a CErrors list when there is none: a file
// that cannot be read, or a source type the hub does not know. A text is
// read where it stands, not copied into a string first.
std::unique_ptr<TIniParser> ReadSource(const char* source, int sourceType)
{
    if (source == nullptr)
        throw CErrors("The dealer library has no source.\n");
    if (sourceType == TIniParser::SOURCE_TEXT)
        return ReadText(std::string_view(source));
    if (sourceType != TIniParser::SOURCE_FILE)
        throw CErrors("Unknown source type " + std::to_string(sourceType) + " of a dealer library.\n");
    std::string text;
    if (!DL::ReadFileText(source, text))
        throw CErrors(std::string("Cannot read the dealer library file \"") + source + "\".\n");
    // text ends with this function, so it is moved into the reader; the view used for SOURCE_TEXT
    // works because the caller's buffer outlives the call.
    return ReadText(std::move(text));
}

std::vector<std::string> SplitCodes(const std::string& value)
{
    return BoardListToVector(value.c_str(), ',', true);
}

// A percentage of "MarketToLimitOrderPricePercent": a text that does not
// begin with a number, or a negative one, reads -1.
double MarketToLimitPercent(const std::vector<std::string>& items, std::size_t index)
{
    // A missing item reads like a bad one: for the value "5", index 0 gives 5 and index 1 gives
    // -1.
    if (index >= items.size())
        return -1;
    const std::string text(Trim(items[index]));
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod leaves end at the start when it finds no number. Text behind a number is ignored, so
    // "5%" reads 5.
    if (text.empty() || end == text.c_str())
        return -1;
    return MIsLT(value, 0) ? -1 : value;
}
// Each line of a section (none without one) with the items of its value,
// split at ",".
template <class Take>
void ForEachLineItems(const TSettingsSection* section, Take take)
{
    if (section == nullptr)
        return;
    for (const auto& [key, value] : *section)
        take(key, GetAllSubStrings(value));
}
} // namespace

// ReadSource runs before the constructor it delegates to, so its CErrors leaves before a member
// has been built.
TStorageHub::TStorageHub(const char* source, int sourceType) : TStorageHub(ReadSource(source, sourceType))
{
}

TStorageHub::TStorageHub(const std::string& text) : TStorageHub(ReadText(std::string_view(text)))
{
}

TStorageHub::TStorageHub(std::string&& text) : TStorageHub(ReadText(std::move(text)))
{
}

std::unique_ptr<TIniParser> TStorageHub::ReadSettingsText(std::string&& text)
{
    return ReadText(std::move(text));
}

// Takes over the reader and fills the hub in a fixed order, because later steps use what earlier
// ones set: ReadTranoutTags, for one, falls back on m_baseCurrency, which ReadCurrencies decides.
// The parsers and several caches get this same reader by reference or pointer. An exception from a
// step means that no hub comes into being.
TStorageHub::TStorageHub(std::unique_ptr<TIniParser> parser) : m_parser(std::move(parser))
{
    // Step 2: the readers.
    m_logicParser = std::make_unique<TIniLogicParser>(*m_parser);
    m_universalParser = std::make_unique<TUniversalParser>(m_parser.get());
    m_universalParser->ParseGlobalSettings();

    // Step 3: the dispatch tables and their check.
    m_tables = BuildDispatchTables();
    CheckDispatchTables(m_tables, m_sectionsWithoutRenderer);

    // Step 4: currencies.
    ReadCurrencies();
    ParsePositionPriceCurrencySection();

    // Step 5: global sections through the parse table.
    DispatchGlobalSections(m_tables);

    // Step 6: commission parameters, caches and credit lags.
    ReadGeneralRows(1, 7);
    // Read whatever the switch says: the switch may be turned on later,
    // and the clients listed here stay out all the same.
    if (const TSection* section = FindSection("CLIENTSNOMULTICURRENCY"))
        for (const auto& [key, value] : *section)
            m_clientsNoMultiCurrency.insert(key);
    if (const TSection* section = FindSection("IGNORETRDACC"); section != nullptr && !section->empty())
        ParseSectionIgnoreTrdAcc(*section);
    // The calls to ReadGeneralRows name 1 to 7, 8, 9, 10 to 93, 94, 95 and 96 to 99, so the
    // numbers 1 to 99 are covered once and in ascending order, with other readers run in between.
    // A row with a new number needs a range that includes it, placed after the steps it relies on.
    ReadGeneralRows(8, 8);
    m_clientTemplateNames = m_logicParser->GetClientTemplateNames("CL", "_CLIENT_TEMPLATE");
    // Some caches receive this while the hub is still being built. Their constructors can rely on
    // the members filled above, not on those of the steps below.
    m_commScalesCache = std::make_unique<TCacheOfCommScales>(m_parser.get(), this);
    m_commScalesBoardsCache = std::make_unique<TCacheOfCommScalesBoards>(*m_parser);
    m_clientMarginCache = std::make_unique<TCacheOfClientMarginRestrictions>(*m_parser, m_universalParser.get(), this);
    m_securityRestrictionsCache = std::make_unique<TCacheOfSecurityRestrictions>(*m_parser, this);
    m_restrictionsCache = std::make_unique<TCacheOfRestrictions>(m_parser.get());
    ReadGeneralRows(9, 9);

    // Step 7: the rest of the General section.
    ReadGeneralRows(10, 93);
    ReadVolatilityChangeScenarios();
    ParsePortfolioRiskConfigs();

    // Step 8: sections the constructor reads itself.
    ReadSecurityRestrictionSections();
    ReadCounterpartyLimits();
    ParseCheckPriceBoard();
    ParseGlobalFloodControlByInstrument();
    ParseFutRiskLimitingPrice();
    SetRepoTermForRepoCCP();
    ReadTranoutTags();
    FillBaseAssets();
    m_boardTariffs = std::make_unique<TBoardTariffTable>(*m_parser, this);
    m_boardTariffs->FillBoardTariffs();
    ReadAddCommonSecTrdAcc();
    ReadGeneralRows(94, 94);
    ReadMarketToLimitOrderPricePercent();
    ReadGeneralRows(95, 95);
    ReadKeyedSections();
    ParseUserIdSettings();
    ReadGeneralRows(96, 99);

    // Step 9: the tariff-plan caches and the indexes over every section.
    m_tariffPlansCache = std::make_unique<TCacheOfTariffPlans>();
    m_tariffPlansWithCommRatesCache = std::make_unique<TCacheOfTariffPlansWithCommRates>();
    ParseVolumeBasedCommission();
    ParseCurrencyReplacement();
    FillSupportMultiCurrency();
    ParseCommissionSettingsCurrency();
    ParseMOEXCommissionExportClassesSection();
    ParseCurrBoardsCommissionSection();
    // Runs after the section readers above; a reader that feeds an index has to be called before
    // this point.
    DeriveIndexes();

    // Step 10: the qualified clients.
    ParseClientCVal(m_parser->GetCValSection());
}

// Defined here and not in the class because unique_ptr needs the complete types of the parsers and
// caches to delete them, and the includes above supply them.
TStorageHub::~TStorageHub() = default;

const TSettingsSection* TStorageHub::FindSection(const char* name) const
{
    const auto it = m_parser->FindIniSection(std::string(name));
    // The pointer leads into the reader's own section, so the caller does not own it and must not
    // use it after that section is removed.
    return m_parser->IsSectionExist(it) ? &it->second : nullptr;
}

TIniParser::TSectionIt TStorageHub::GeneralSection()
{
    // Unlike FindSection, this makes the section when there is none, so a call can change the
    // reader.
    return m_parser->FindOrCreateIniSection(TIniParser::GetIniSectCode(iscGeneral));
}

void TStorageHub::ReadCurrencies()
{
    if (const TSection* section = FindSection("SubstitutableCurrencies"))
    {
        for (const auto& [key, value] : *section)
        {
            // The key is the main currency and the value lists the codes it stands for:
            // "RUB=SUR,RUR" stores SUR and RUR, both pointing to RUB. A code listed under two keys
            // keeps the one read last.
            const std::string main(Trim(key));
            if (main.empty())
                continue;
            for (const std::string& code : BoardListToVectorWithoutDuplicates(value.c_str(), true, ','))
                m_substitutableCurrencies[code] = main;
        }
    }
    // The base is SUR unless a line names a main currency for it. One step is followed: with SUR
    // under RUB the base becomes RUB, even if RUB is itself listed under another code.
    m_baseCurrency = "SUR";
    if (const char* main = GetMainSubstituteCurrency(m_baseCurrency.c_str()))
        m_baseCurrency = main;
    // The three fixed codes are in the set whatever the section says. The loop then adds the codes
    // whose main currency is the base, so it has to run after the base is decided.
    m_rublesEquivalents = {"SUR", "RUR", "RUB"};
    for (const auto& [code, main] : m_substitutableCurrencies)
        if (main == m_baseCurrency)
            m_rublesEquivalents.insert(code);
}

void TStorageHub::DispatchGlobalSections(const TDispatchTables& tables)
{
    for (const auto& [name, section] : m_parser->GetSections())
    {
        // Names are looked up in upper case, so the keys of the parse table must be upper case
        // too. An exact name wins over the two prefixes, and a section that matches none of them
        // is passed over here. Behind the iscPreTrade_ prefix the digits are read as a number, 0
        // when there are none.
        const std::string upper = StrUpper(name);
        const auto found = tables.parse.find(upper);
        if (found != tables.parse.end())
            (this->*found->second)(section);
        else if (StringStartsCaseSens(upper, TIniParser::GetIniSectCodeUp(iscChangeFutClientCodes)))
            ParseChangeFutClientCodes(name, section);
        else if (StringStartsCaseSens(upper, TIniParser::GetIniSectCodeUp(iscPreTrade_)))
            ParseSectionPreTrade(
                section, static_cast<int>(std::strtol(upper.c_str() + TIniParser::GetIniSectCodeUp(iscPreTrade_).size(),
                                                      nullptr, 10)));
    }
}

const char* TStorageHub::GetMainSubstituteCurrency(const char* code) const
{
    if (code == nullptr || *code == '\0')
        return nullptr;
    const auto found = m_substitutableCurrencies.find(code);
    // The result points into the map's string and holds until that entry changes or goes. A code
    // without an entry gives null, not the code itself.
    return found == m_substitutableCurrencies.end() ? nullptr : found->second.c_str();
}

// Looks for the client's own line, then for a prefix, then for "DEFAULT", and answers 1 when none
// of them decides. A null client goes straight to "DEFAULT".
int32_t TStorageHub::CreditLag(const char* clientCode) const
{
    if (clientCode != nullptr)
    {
        // A client without a code has its own line under the empty-client
        // code; prefixes are matched against the code as given.
        const std::string code(clientCode);
        // An own line is final whatever its number: a lag of 0 is returned as it is, while a
        // prefix needs at least 1.
        const auto own = m_clientLag.find(code.empty() ? std::string(DLConst::EMPTY_CLIENT_INI_CODE) : code);
        if (own != m_clientLag.end())
            return own->second.lag;
        // The first prefix in key order that the code begins with decides,
        // unless its scheme is not a scheme at all.
        for (const auto& [prefix, type] : m_clientLagByPrefix)
            if (code.compare(0, prefix.size(), prefix) == 0)
            {
                // Key order puts a shorter prefix before a longer one that begins with it: with
                // "A*=2" and "AB*=3" the client "ABC" gets 2.
                if (type.lag >= 1)
                    return type.lag;
                // A matching prefix with a lag below 1 ends the search. Longer prefixes are not
                // tried and "DEFAULT" decides.
                break;
            }
    }
    const auto fallback = m_clientLag.find("DEFAULT");
    return fallback == m_clientLag.end() ? 1 : fallback->second.lag;
}

bool TStorageHub::IsRublesEquivalent(const char* code) const
{
    return code != nullptr && m_rublesEquivalents.count(code) != 0;
}

bool TStorageHub::IsClientInIgnoreChecks(const char* client) const
{
    return client != nullptr && m_ignoreChecksClients.count(client) != 0;
}

bool TStorageHub::IsIgnoreCalendarForSettleCode(const std::string& code) const
{
    return m_settlCodesRegardlessCalendar.IsStrInList(code);
}

const std::vector<TCounterpartyLimit>* TStorageHub::GetCounterpartyLimits() const
{
    // An empty list is answered with null, so a caller has to test the pointer before it reads the
    // limits.
    return m_counterpartyLimits.empty() ? nullptr : &m_counterpartyLimits;
}

bool TStorageHub::GetMarketToLimitDefault(TMarketToLimitOrderPricePercent* out) const
{
    // out may be null when a caller wants just the answer whether a default exists. Without a
    // default, out keeps what it held.
    if (out != nullptr && m_marketToLimitDefaultSet)
        *out = m_marketToLimitDefault;
    return m_marketToLimitDefaultSet;
}

bool TStorageHub::IsClassWithoutLimitKinds(const std::string& classCode) const
{
    // Relies on the sort in ReadKeyedSections: a class added later without sorting again could be
    // missed.
    return std::binary_search(m_classesWithoutLimitKinds.begin(), m_classesWithoutLimitKinds.end(), classCode);
}

void TStorageHub::ReadClientLags()
{
    const TSection* section = FindSection("CLIENTLAG");
    if (section == nullptr)
        return;
    for (const auto& [key, value] : *section)
    {
        // A lone "*" would become an empty prefix, which matches every code and would shut out the
        // "DEFAULT" line.
        if (key.empty() || key == "*")
            continue;
        // A value that does not begin with a number gives 0, which CreditLag passes over for a
        // prefix but returns for a client's own line.
        const TCreditType lag{static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10))};
        // A star counts at the end of the key alone: "AB*" is stored as the prefix "AB", and "A*B"
        // stays a plain client code. emplace keeps the first entry for a key.
        if (key.back() == '*')
            m_clientLagByPrefix.emplace(key.substr(0, key.size() - 1), lag);
        else
            m_clientLag.emplace(key, lag);
    }
}

void TStorageHub::ParseSectionIgnoreTrdAcc(const TSection& section)
{
    for (const auto& [key, value] : section)
    {
        // A key without a value gets no entry in the map, rather than an entry with an empty set.
        if (value.empty())
            continue;
        const std::vector<std::string> codes = BoardListToVector(value.c_str(), ',', true);
        m_ignoreTrdAcc[key].insert(codes.begin(), codes.end());
    }
}

void TStorageHub::ParseAddMultiCurrency(const TSection& section)
{
    for (const auto& [key, value] : section)
    {
        const std::string tag = StrUpper(key);
        // The first line for a tag stands. Codes of a later key that gives the same upper-case tag
        // are dropped, where ParseSectionIgnoreTrdAcc would add them to the set.
        if (m_addMultiCurrency.count(tag) != 0)
            continue;
        const std::vector<std::string> codes = BoardListToVector(StrUpper(value).c_str(), ',', true);
        m_addMultiCurrency.emplace(tag, std::set<std::string>(codes.begin(), codes.end()));
    }
}

// Each row of HubSecurityLists.def expands to one lookup and loop, which passes the section's
// lines to ReadHubSecurityListLine with the row's two hub containers. The columns S, suffix,
// bodyByClasses and bodyByInstruments are not used in this expansion, yet the macro must list them
// to match the rows.
void TStorageHub::ReadSecurityRestrictionSections()
{
#define HUB_SECURITY_LIST(S, section, suffix, hubByClasses, hubByInstruments, bodyByClasses, bodyByInstruments,        \
                          upperCase)                                                                                   \
    if (const TSection* found = FindSection(TIniParser::GetIniSectCode(section).c_str()))                              \
        for (const auto& [key, value] : *found)                                                                        \
            ReadHubSecurityListLine(upperCase, key, value, hubByClasses, hubByInstruments);
#include "HubSecurityLists.def"
#undef HUB_SECURITY_LIST
}

void TStorageHub::ReadCounterpartyLimits()
{
    const TSection* section = FindSection("CounterpartyLimits");
    if (section == nullptr)
        return;
    m_counterpartyLimits.reserve(section->size());
    for (const auto& [key, value] : *section)
    {
        const std::vector<std::string> items = GetAllSubStrings(value);
        // A line with fewer or more than two items is skipped, which is why the reserved space may
        // be too large and is given back at the end.
        if (items.size() == 2)
            m_counterpartyLimits.push_back({key, items[0], items[1]});
    }
    m_counterpartyLimits.shrink_to_fit();
}

void TStorageHub::ReadTranoutTags()
{
    ForEachLineItems(FindSection("TRANOUTTAG"),
                     [this](const std::string& key, const std::vector<std::string>& items)
                     {
                         // Items come in pairs of a tag and its currency, and a missing or empty
                         // currency becomes the base. With the base SUR, "K=A,USD,B" gives A with
                         // USD and B with SUR.
                         for (std::size_t i = 0; i < items.size(); i += 2)
                         {
                             const bool hasCurrency = i + 1 < items.size() && !items[i + 1].empty();
                             m_tranoutTags.push_back({key, items[i], hasCurrency ? items[i + 1] : m_baseCurrency});
                         }
                     });
}

void TStorageHub::ReadAddCommonSecTrdAcc()
{
    m_addCommonSecTrdAccEmpty = true;
    const TSection* section = FindSection("ADDCOMMONSECTRDACC");
    if (section == nullptr)
        return;
    for (const auto& entry : *section)
    {
        // Named references: clang 14 cannot capture structured bindings
        // in a lambda.
        const auto& key = entry.first;
        const auto& value = entry.second;
        // Cleared before the key is examined, so the flag tells whether the section has lines, not
        // whether a record was made from them.
        m_addCommonSecTrdAccEmpty = false;
        // An entry whose key does not name two items cannot be linked to a
        // trade account and a security; it is skipped.
        const std::vector<std::string> items = GetAllSubStrings(key);
        if (items.size() < 2)
            continue;
        // Keeps one common record for a main security: the lines "A,S=M" and "B,T=M" give a single
        // record for M, which the second loop links to both entries.
        const bool known = std::any_of(m_commonSecRecs.begin(), m_commonSecRecs.end(),
                                       [&](const TCommonSecRec& common) { return common.m_mainSecurity == value; });
        if (!known)
            m_commonSecRecs.push_back({value, {}});
        // The link stays null for now, since a later push_back may move the records of either
        // vector and leave stored addresses pointing at the old place.
        m_addCommonSecTrdAccRecs.push_back({nullptr, items[0], items[1], value});
    }
    // Linked only now that neither vector grows any more.
    for (TAdditionalSecTrdaccRec& entry : m_addCommonSecTrdAccRecs)
    {
        for (TCommonSecRec& common : m_commonSecRecs)
        {
            if (common.m_mainSecurity == entry.m_value)
            {
                // The two records point at each other by address. Growing, sorting or copying
                // either vector after this would break the links.
                entry.m_common = &common;
                common.m_entries.push_back(&entry);
                // Main securities are unique in m_commonSecRecs, so the first match is the one.
                break;
            }
        }
        m_addCommonSecTrdAccRecPtrs.push_back(&entry);
    }
}

void TStorageHub::ReadMarketToLimitOrderPricePercent()
{
    ForEachLineItems(
        FindSection("MarketToLimitOrderPricePercent"),
        [this](const std::string& key, const std::vector<std::string>& items)
        {
            const TMarketToLimitOrderPricePercent entry{MarketToLimitPercent(items, 0), MarketToLimitPercent(items, 1)};
            // The default is kept outside the map, so a lookup by key does not find it and
            // GetMarketToLimitDefault has to be asked. A second "<ALL>" line would replace the
            // first.
            if (key == "<ALL>")
            {
                m_marketToLimitDefaultSet = true;
                m_marketToLimitDefault = entry;
            }
            else
            {
                m_marketToLimitOrderPricePercent[key] = entry;
            }
        });
}

void TStorageHub::ReadKeyedSections()
{
    // insert with a position appends to a vector and takes it as a hint for a set, so one lambda
    // can serve both kinds of target.
    const auto keysOf = [this](const char* name, auto& target)
    {
        if (const TSection* section = FindSection(name))
            for (const auto& [key, value] : *section)
                target.insert(target.end(), key);
    };
    keysOf("CURRBOARDS", m_currBoards);
    keysOf("QUANTITYNOTINLOTSCLASSES", m_quantityNotInLotsClasses);
    if (const TSection* section = FindSection("ADDMARKETMARGINALZADOLG"))
    {
        for (const auto& [key, value] : *section)
        {
            // At most three items are taken. With fewer, the rest keep the value a new entry
            // starts with.
            const std::vector<std::string> items = GetAllSubStrings(value);
            TAddMarketMarginalZadolg entry;
            for (std::size_t i = 0; i < 3 && i < items.size(); ++i)
                entry.items[i] = items[i];
            m_addMarketMarginalZadolg[key] = entry;
        }
    }
    keysOf("CLASSESWITHOUTLIMITKINDS", m_classesWithoutLimitKinds);
    // IsClassWithoutLimitKinds searches this vector by halves, which needs ascending order.
    std::sort(m_classesWithoutLimitKinds.begin(), m_classesWithoutLimitKinds.end());
    keysOf("IgnoreDelayedUSTradesForClasses", m_ignoreDelayedUSTradesClasses);
    keysOf("RESTRICTSECURITIESPROPOTIONINCOLLATERAL", m_restrictSecuritiesProportionInCollateralClasses);
    keysOf("CLASSESWITHTRADECURRENCY", m_classesWithTradeCurrency);
    // Turns the lines round: "K=A,B" makes both A and B lead to K. An item listed under two keys
    // keeps the key read last.
    if (const TSection* section = FindSection("REPLACEABLEINSTRUMENTS"))
        for (const auto& [key, value] : *section)
            for (const std::string& item : SplitCodes(value))
                m_replaceableInstruments[item] = key;
    const auto boards = [this](const char* name, auto& target)
    {
        if (const TSection* section = FindSection(name))
            for (const auto& [key, value] : *section)
            {
                const std::vector<std::string> codes = SplitCodes(value);
                // target[key] makes the entry before codes are added, so a key with an empty list
                // is still present, with an empty set.
                target[key].insert(codes.begin(), codes.end());
            }
    };
    boards("ADDREPOBOARDS", m_addRepoBoards);
    boards("ADDLOCKEDBOARDS", m_addLockedBoards);
}

void TStorageHub::ReadVolatilityChangeScenarios()
{
    const TSection* general = FindSection("General");
    const DL::TIniFound value =
        general == nullptr ? nullptr : TIniParser::FindParam(general, "VolatilityChangeScenarios");
    // A missing General section and a missing parameter end alike: the scenarios keep the values
    // they had.
    if (value == nullptr)
        return;
    const std::vector<std::string> items = GetAllSubStrings(*value);
    // Position decides the slot: a blank first item leaves slot 0 as it was and the second item
    // still goes to slot 1. Items past the second are ignored.
    for (std::size_t i = 0; i < 2 && i < items.size(); ++i)
    {
        const std::string item(Trim(items[i]));
        if (!item.empty())
            m_volatilityChangeScenarios[i] = StrToDouble(item.c_str());
    }
}
} // namespace DL
