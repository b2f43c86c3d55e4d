// The security restrictions cache: the global record from its fixed set of
// sections, a client's or a client template's record from its section,
// each section read once, and the choice of the record that applies to a
// client.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

#include "MdlTypes.h"
#include "Rounding.h"
#include "StringUtils.h"
#include "TIniSettingCache.h"
#include "Tolerance.h"

namespace DL
{
namespace
{
const std::string& part(TIniParser::EPartIniSectCodeNum code)
{
    return TIniParser::GetPartIniSectCode(code);
}

std::vector<std::string> boardList(const std::string& text)
{
    return BoardListToVector(text.c_str(), ',', false);
}

// A code set with "RUB" and "RUR" read as the default rubles.
std::set<std::string> currencySet(const std::string& text)
{
    std::set<std::string> codes;
    ParseRowWithDelimsToListRows(&codes, text, ",");
    // Elements of a set cannot be changed in place, so a second one is filled. "RUB,RUR,USD" ends
    // as two codes, because both rubles become the same one.
    std::set<std::string> replaced;
    for (const std::string& code : codes)
    {
        replaced.insert(ReplaceRubRurToDefaultRubles(code));
    }
    return replaced;
}

// Must run after the whole section is read: a middle price line may create an entry before the
// line with its percent arrives. An entry whose percent is still negative by then is removed
// together with its price type.
void dropNegativePercents(TPriceLimit& limit)
{
    std::erase_if(limit.limits, [](const auto& entry) { return MIsLTZero(entry.second.percent); });
}

// What the rules of one section share while it is read.
struct TSectionContext
{
    // The rules are plain functions, so they reach the cache's parse methods through this pointer.
    // Neither the cache nor the record is owned here.
    const TCacheOfSecurityRestrictions* cache;
    TClientSecurityRestrictions* record;
    // Both main currencies are filled before the first rule runs, so a rate line may stand above
    // the line that names its main currency. The readers of the global sections leave them empty.
    std::string mainCurrency;
    std::string secondMainCurrency;
};

using TRule = void (*)(TSectionContext&, const std::string&, const std::string&);

// The two "Longer" kinds need at least one character besides the keyword. For a keyword "ABC", the
// name "ABC" meets srmPrefix with an empty rest but not srmPrefixLonger, while "ABCX" meets both
// with the rest "X".
enum ESecurityRuleMatch
{
    srmSuffixLonger,
    srmPrefix,
    srmPrefixLonger,
    srmEquals,
};

// Chooses the spelling the rest is cut from. For a keyword "KEY" and a name "KeyAbc", srrWritten
// gives "Abc" and srrUpper gives "ABC".
enum ESecurityRuleRest
{
    srrWritten,
    srrUpper,
};

void ruleRestrictedSecurities(TSectionContext& c, const std::string& rest, const std::string& value)
{
    ParseInMapStrToRowListWithAll(c.record->m_restrictedSecurities, rest, value);
}

void ruleAllowedSecurities(TSectionContext& c, const std::string& rest, const std::string& value)
{
    // A single line of this kind, even with an empty value, detaches the record from the global
    // allowed list. parseSection does the same for a trade account entry that covers all.
    c.record->m_useGlobalAllowedSecurities = false;
    ParseInMapStrToRowListWithAll(c.record->m_allowedSecurities, rest, value);
}

void ruleTradeAccountSecurities(TSectionContext& c, const std::string& rest, const std::string& value)
{
    ParseInMapStrToRowListWithAll(c.record->m_tradeAccountSecurities, rest, value);
}

void ruleRestrictOpenSecurities(TSectionContext& c, const std::string& rest, const std::string& value)
{
    ParseInMapStrToRowListWithAll(c.record->m_restrictOpenSecurities.GetList(), rest, value);
}

void ruleAllowedPartnersAndSettleCodes(TSectionContext& c, const std::string& rest, const std::string& value)
{
    c.cache->ParsePartnersAndSettleCodes(&c.record->m_allowedPartnersAndSettleCodes, rest, value);
}

void ruleProhibitedPartnersAndSettleCodes(TSectionContext& c, const std::string& rest, const std::string& value)
{
    c.cache->ParsePartnersAndSettleCodes(&c.record->m_prohibitedPartnersAndSettleCodes, rest, value);
}

void ruleSoftProhibitedPartnersAndSettleCodes(TSectionContext& c, const std::string& rest, const std::string& value)
{
    c.cache->ParsePartnersAndSettleCodes(&c.record->m_softProhibitedPartnersAndSettleCodes, rest, value);
}

void ruleOrderMaxValue(TSectionContext& c, const std::string& rest, const std::string& value)
{
    c.cache->ParseOrderMaxValue(c.record, rest, value);
}

void rulePriceLimit(TSectionContext& c, const std::string& rest, const std::string& value)
{
    // The level passed on decides which length limit a code must meet and whether the theoretical
    // price is accepted as its middle.
    c.cache->ParsePriceLimit(c.record->m_priceLimit, ecstClassCode, rest, value);
}

void ruleSecPriceLimit(TSectionContext& c, const std::string& rest, const std::string& value)
{
    c.cache->ParsePriceLimit(c.record->m_secPriceLimit, ecstSecurityCode, rest, value);
}

void ruleSoftPriceLimit(TSectionContext& c, const std::string& rest, const std::string& value)
{
    c.cache->ParsePriceLimit(c.record->m_softPriceLimit, ecstClassCode, rest, value);
}

void ruleSoftSecPriceLimit(TSectionContext& c, const std::string& rest, const std::string& value)
{
    c.cache->ParsePriceLimit(c.record->m_softSecPriceLimit, ecstSecurityCode, rest, value);
}

void ruleWriteOffCurrency(TSectionContext& c, const std::string& rest, const std::string& value)
{
    // The three write-off rules fill the same setting through the same reader and differ only in
    // the map that takes the currencies.
    TCommissionWriteOffCurrency& setting = c.record->m_commissionWriteOffCurrency;
    c.cache->ParseCommissionWriteOffCurrency(setting, rest, value, setting.brokerCurrencies);
}

void ruleTSCommission(TSectionContext& c, const std::string& rest, const std::string& value)
{
    TCommissionWriteOffCurrency& setting = c.record->m_commissionWriteOffCurrency;
    c.cache->ParseCommissionWriteOffCurrency(setting, rest, value, setting.tsCurrencies);
}

void ruleBrokerCommission(TSectionContext& c, const std::string& rest, const std::string& value)
{
    TCommissionWriteOffCurrency& setting = c.record->m_commissionWriteOffCurrency;
    c.cache->ParseCommissionWriteOffCurrency(setting, rest, value, setting.brokerCommissionCurrencies);
}

// The name is one of the three flags, which the write-off reader knows.
void ruleWriteOffFlag(TSectionContext& c, const std::string& name, const std::string& value)
{
    ruleWriteOffCurrency(c, name, value);
}

void ruleCurrBoards(TSectionContext& c, const std::string&, const std::string& value)
{
    // The list is replaced even when the value is empty, and then sorted; the lists filled by
    // fillBoardsUnlessEmpty are not sorted.
    c.record->m_currBoards = boardList(value);
    std::sort(c.record->m_currBoards.begin(), c.record->m_currBoards.end());
}

void ruleClassesWithoutTSCommission(TSectionContext& c, const std::string&, const std::string& value)
{
    c.record->m_classesWithoutTSCommission.FillFromStr(value);
}

void ruleAllowedPartners(TSectionContext& c, const std::string&, const std::string& value)
{
    c.record->m_allowedPartners.FillFromStr(value);
}

void ruleLinkedUserTemplate(TSectionContext& c, const std::string&, const std::string& value)
{
    c.record->m_linkedUserTemplate = value;
}

void ruleUserTemplate(TSectionContext& c, const std::string&, const std::string&)
{
    // The presence of the line is enough: the value is not looked at, so even "0" sets the flag.
    c.record->m_isUserTemplate = true;
}

void ruleProhibitedPartners(TSectionContext& c, const std::string&, const std::string& value)
{
    c.record->m_prohibitedPartners.FillFromStr(value);
}

// An empty value leaves the boards as they were instead of clearing them. A filled one replaces
// the list and does not add to it.
void fillBoardsUnlessEmpty(std::vector<std::string>& boards, const std::string& value)
{
    if (!value.empty())
    {
        boards = boardList(value);
    }
}

void ruleIgnoreCheckLimits(TSectionContext& c, const std::string&, const std::string& value)
{
    fillBoardsUnlessEmpty(c.record->m_ignoreCheckLimits, value);
}

void ruleBrokerQuoteBoards(TSectionContext& c, const std::string&, const std::string& value)
{
    fillBoardsUnlessEmpty(c.record->m_brokerQuoteBoards, value);
}

void ruleTransferBoards(TSectionContext& c, const std::string&, const std::string& value)
{
    fillBoardsUnlessEmpty(c.record->m_transferBoards, value);
}

void ruleAddMultiCurrency(TSectionContext& c, const std::string& rest, const std::string& value)
{
    // The flag is raised even when the value is empty. A later line with the same rest replaces
    // the set, whereas the global section reader keeps the first.
    c.record->m_hasAddMultiCurrency = true;
    c.record->m_addMultiCurrency[rest] = currencySet(value);
}

// The rest of the line that names the main currency itself; the rate rules must not store it as a
// currency code.
const std::string MAIN_WORD = "MAIN";

void storeRate(TSectionContext& c, const std::string& base, const std::string& currency, const std::string& value)
{
    c.record->m_currencyRates[base][currency] = TIniParser::ReadDouble(value);
}

// Reads a rate in two forms. The rest "USD,EUR" with the value 0.9 stores 0.9 under USD and EUR;
// the rest "EUR" stores the same when the main currency is USD. The flag is raised even if no rate
// is stored.
void ruleCurrency(TSectionContext& c, const std::string& rest, const std::string& value)
{
    c.record->m_hasCurrencyRates = true;
    if (value.empty())
    {
        return;
    }
    const size_t comma = rest.find(',');
    if (comma != std::string::npos)
    {
        const std::string base = rest.substr(0, comma);
        const std::string currency = rest.substr(comma + 1);
        // A pair with one side missing, such as "USD," or ",EUR", is skipped.
        if (!base.empty() && !currency.empty())
        {
            storeRate(c, base, currency, value);
        }
    }
    else if (rest != MAIN_WORD && !c.mainCurrency.empty() && !rest.empty())
    {
        storeRate(c, c.mainCurrency, rest, value);
    }
}

void ruleCurrency2(TSectionContext& c, const std::string& rest, const std::string& value)
{
    c.record->m_hasCurrencyRates = true;
    // There is no pair form here: the whole rest is the currency, and without a second main
    // currency the line stores nothing.
    if (rest != MAIN_WORD && !value.empty() && !c.secondMainCurrency.empty() && !rest.empty())
    {
        storeRate(c, c.secondMainCurrency, rest, value);
    }
}

// The keyword must be in upper case, since nameMeets compares it with upper-cased names.
struct TSecurityRule
{
    ESecurityRuleMatch match;
    std::string keyword;
    ESecurityRuleRest rest;
    TRule rule;
};

// The table is built once, on the first call, and its order is the priority of the rules. It must
// not change afterwards: ruleIndex keeps positions in it and views of its keywords.
const std::vector<TSecurityRule>& securityRules()
{
    static const std::vector<TSecurityRule> rules = {
#define SECURITY_RULE(match, keyword, rest, member) {match, keyword, rest, &member},
#include "SecurityRestrictionRules.def"
#undef SECURITY_RULE
    };
    return rules;
}

// True when the upper-cased name meets the rule.
bool nameMeets(const TSecurityRule& rule, const std::string& upper)
{
    const size_t length = rule.keyword.size();
    switch (rule.match)
    {
    case srmSuffixLonger:
        // The size test guards the subtraction, which would wrap for a name shorter than the
        // keyword.
        return upper.size() > length && upper.compare(upper.size() - length, length, rule.keyword) == 0;
    case srmPrefixLonger:
        return upper.size() > length && upper.compare(0, length, rule.keyword) == 0;
    case srmPrefix:
        // No size test is needed: compare cuts the range at the end of a shorter name, which then
        // differs from the keyword. A name equal to the keyword passes.
        return upper.compare(0, length, rule.keyword) == 0;
    case srmEquals:
        return upper == rule.keyword;
    }
    return false;
}

// The rules by what a name must show to meet them: a name is tried only
// against the rules whose keyword it equals, ends with or begins with the
// first letter of, and the first of those in the table's order decides.
struct TRuleIndex
{
    // The keys are views of the keywords in securityRules, which live as long as the program's
    // static data.
    std::unordered_map<std::string_view, size_t> equals;
    std::vector<size_t> suffixes;
    // One list for each value an unsigned char can take, so a first letter needs no range check.
    std::array<std::vector<size_t>, 256> prefixesByFirstLetter;
};

const TRuleIndex& ruleIndex()
{
    static const TRuleIndex index = []
    {
        TRuleIndex built;
        const std::vector<TSecurityRule>& rules = securityRules();
        // Walking the table in order leaves the positions in each list ascending, which
        // firstRuleMet relies on to stop early.
        for (size_t at = 0; at < rules.size(); ++at)
        {
            const TSecurityRule& rule = rules[at];
            if (rule.match == srmEquals)
            {
                // Of two rules with the same keyword the earlier stays, as the table's order
                // demands.
                built.equals.emplace(rule.keyword, at);
            }
            else if (rule.match == srmSuffixLonger)
            {
                built.suffixes.push_back(at);
            }
            else if (rule.keyword.empty())
            {
                // Every name begins with the empty keyword.
                for (std::vector<size_t>& letter : built.prefixesByFirstLetter)
                {
                    letter.push_back(at);
                }
            }
            else
            {
                // Without the cast, a letter above 127 would give a negative index where char is
                // signed.
                built.prefixesByFirstLetter[static_cast<unsigned char>(rule.keyword[0])].push_back(at);
            }
        }
        return built;
    }();
    return index;
}

// The first rule of the table the upper-cased name meets, or none.
const TSecurityRule* firstRuleMet(const std::string& upper)
{
    const std::vector<TSecurityRule>& rules = securityRules();
    const TRuleIndex& index = ruleIndex();
    const auto equal = index.equals.find(upper);
    // The exact match is the first candidate, and the table's size stands for "none". The two
    // searches below can only move the position forward in the table, to a smaller number.
    size_t first = equal == index.equals.end() ? rules.size() : equal->second;
    const auto earliest = [&](const std::vector<size_t>& candidates)
    {
        for (const size_t at : candidates)
        {
            // Positions ascend, so nothing further in this list can beat the rule already found.
            // With an exact match at 12 and suffix rules at 3, 9 and 15, a name that meets 9 but
            // not 3 sets first to 9, and prefix rules from 9 on are not tried.
            if (at >= first)
            {
                return;
            }
            if (nameMeets(rules[at], upper))
            {
                first = at;
                return;
            }
        }
    };
    earliest(index.suffixes);
    // An empty name has no first letter to choose a list by.
    if (!upper.empty())
    {
        earliest(index.prefixesByFirstLetter[static_cast<unsigned char>(upper[0])]);
    }
    return first < rules.size() ? &rules[first] : nullptr;
}

// The rest the rule's member gets, or false when the name does not meet
// the rule.
bool meetRule(const TSecurityRule& rule, const std::string& upper, const std::string& written, std::string& rest)
{
    // parseSection passes a rule that is known to match, but ParseCommissionWriteOffCurrency tries
    // rules one by one and depends on this test.
    if (!nameMeets(rule, upper))
    {
        return false;
    }
    // The keyword's length is applied to either spelling, which works because upper-casing is
    // taken to keep the length.
    const std::string& source = rule.rest == srrWritten ? written : upper;
    const size_t length = rule.keyword.size();
    switch (rule.match)
    {
    case srmSuffixLonger:
        rest = source.substr(0, source.size() - length);
        break;
    case srmPrefixLonger:
    case srmPrefix:
        rest = source.substr(length);
        break;
    case srmEquals:
        rest = source;
        break;
    }
    return true;
}
} // namespace

TCacheOfSecurityRestrictions::TCacheOfSecurityRestrictions(TIniParser& reader, IHubServices* hub)
    : AIniSettingCacheMaster<TClientSecurityRestrictions>(&reader, hub),
      m_logicParser(std::make_unique<TIniLogicParser>(reader))
{
    // The logic parser must exist by now, because the general section is read through it. m_global
    // is a plain pointer to the record that m_globalSettings owns.
    m_globalSettings = ParseGlobalSettings();
    m_global = m_globalSettings.get();
}

std::unique_ptr<TClientSecurityRestrictions> TCacheOfSecurityRestrictions::ParseGlobalSettings() const
{
    auto record = std::make_unique<TClientSecurityRestrictions>();
    // Maps an upper-cased section name to the method that reads it. The map is generated from the
    // rules table, price sections included, and built once; sections it does not hold are skipped.
    static const std::map<std::string, void (TCacheOfSecurityRestrictions::*)(TClientSecurityRestrictions*,
                                                                              const TSettingsSection&) const>
        members = {
#define SECURITY_SECTION(section, member)                                                                              \
    {TIniParser::GetIniSectCodeUp(section), &TCacheOfSecurityRestrictions::member},
#define SECURITY_PRICE_SECTION(section, member, field, level) SECURITY_SECTION(section, member)
#include "SecurityRestrictionRules.def"
#undef SECURITY_SECTION
#undef SECURITY_PRICE_SECTION
        };
    for (auto it = m_reader->GetIniSectionsCBegin(); it != m_reader->GetIniSectionsCEnd(); ++it)
    {
        const auto member = members.find(StrUpper(it->first));
        if (member != members.end())
        {
            (this->*member->second)(record.get(), it->second);
        }
    }
    return record;
}

void TCacheOfSecurityRestrictions::ParseGlobalGeneral(TClientSecurityRestrictions* record,
                                                      const TSettingsSection& entries) const
{
    TSectionContext context{this, record, {}, {}};
    const DL::TIniFound ignore = TIniParser::FindParam(&entries, "IGNORECHECKLIMITS");
    if (ignore != nullptr)
    {
        // The client rule is reused, so an empty value leaves the list alone here too.
        ruleIgnoreCheckLimits(context, std::string(), *ignore);
    }
    const std::string& orderMaxValue = TIniParser::GetIniParamCodeUp(TIniParser::ipcOrderMaxValue);
    for (const auto& [name, value] : entries)
    {
        if (StrUpper(name) == orderMaxValue)
        {
            // Calls the logic parser directly, not this class's ParseOrderMaxValue, which reads
            // m_globalSettings: that pointer is not set until ParseGlobalSettings has returned.
            m_logicParser->ParseOrderMaxValueItem(record->m_orderMaxValue, value);
        }
    }
}

void TCacheOfSecurityRestrictions::ParseGlobalAddMultiCurrency(TClientSecurityRestrictions* record,
                                                               const TSettingsSection& entries) const
{
    // The section's presence raises the flag, even if it has no lines.
    record->m_hasAddMultiCurrency = true;
    for (const auto& [name, value] : entries)
    {
        // The first line for a name stays; the test spares parsing a value that emplace would
        // refuse.
        if (record->m_addMultiCurrency.count(name) == 0)
        {
            record->m_addMultiCurrency.emplace(name, currencySet(value));
        }
    }
}

void TCacheOfSecurityRestrictions::ParseGlobalAllowedPartnersAndSettleCodes(TClientSecurityRestrictions* record,
                                                                            const TSettingsSection& entries) const
{
    ParseSectionPartnersAndSettleCodes(&record->m_allowedPartnersAndSettleCodes, entries);
}

void TCacheOfSecurityRestrictions::ParseGlobalProhibitedPartnersAndSettleCodes(TClientSecurityRestrictions* record,
                                                                               const TSettingsSection& entries) const
{
    ParseSectionPartnersAndSettleCodes(&record->m_prohibitedPartnersAndSettleCodes, entries);
}

void TCacheOfSecurityRestrictions::ParseGlobalSoftProhibitedPartnersAndSettleCodes(
    TClientSecurityRestrictions* record, const TSettingsSection& entries) const
{
    ParseSectionPartnersAndSettleCodes(&record->m_softProhibitedPartnersAndSettleCodes, entries);
}

void TCacheOfSecurityRestrictions::ParseGlobalAllowedSecurity(TClientSecurityRestrictions* record,
                                                              const TSettingsSection& entries) const
{
    for (const auto& [name, value] : entries)
    {
        ParseInMapStrToRowListWithAll(record->m_allowedSecurities, name, value);
    }
}

void TCacheOfSecurityRestrictions::ParseGlobalRestrictSecurity(TClientSecurityRestrictions* record,
                                                               const TSettingsSection& entries) const
{
    for (const auto& [name, value] : entries)
    {
        ParseInMapStrToRowListWithAll(record->m_restrictedSecurities, name, value);
    }
}

void TCacheOfSecurityRestrictions::ParseGlobalRestrictOpenSecurity(TClientSecurityRestrictions* record,
                                                                   const TSettingsSection& entries) const
{
    for (const auto& [name, value] : entries)
    {
        // Names are upper-cased for this list, while the global allowed and restricted lists take
        // them as written.
        ParseInMapStrToRowListWithAll(record->m_restrictOpenSecurities.GetList(), StrUpper(name), value);
    }
}

// Each price row of the table defines the method that the map in ParseGlobalSettings points to. A
// new row therefore also needs a matching declaration in the class.
#define SECURITY_PRICE_SECTION(section, member, field, level)                                                          \
    void TCacheOfSecurityRestrictions::member(TClientSecurityRestrictions* record, const TSettingsSection& entries)    \
        const                                                                                                          \
    {                                                                                                                  \
        ParseGlobalPriceLimit(record->field, level, entries);                                                          \
    }
#include "SecurityRestrictionRules.def"
#undef SECURITY_PRICE_SECTION

void TCacheOfSecurityRestrictions::ParseCommissionWriteOffCurrency(TClientSecurityRestrictions* record,
                                                                   const TSettingsSection& entries) const
{
    TSectionContext context{this, record, {}, {}};
    for (const auto& [name, value] : entries)
    {
        const std::string upper = StrUpper(name);
        std::string rest;
        // The three prefixed forms first, as a client section reads them;
        // anything else (the flags among it) is a write-off line.
        bool done = false;
        for (const TSecurityRule& rule : securityRules())
        {
            // Other kinds of rule are passed over, since their members would write settings that
            // do not belong to this section.
            if (rule.match == srmPrefixLonger && meetRule(rule, upper, name, rest))
            {
                rule.rule(context, rest, value);
                done = true;
                break;
            }
        }
        if (!done)
        {
            // The whole upper-cased name goes to the reader, so for a line that is not a flag it
            // becomes the key in the broker map.
            ruleWriteOffCurrency(context, upper, value);
        }
    }
}

void TCacheOfSecurityRestrictions::ParseCommissionWriteOffCurrency(
    TCommissionWriteOffCurrency& setting, const std::string& name, const std::string& value,
    TCommissionWriteOffCurrency::TCurrencyToClasses& target) const
{
    // Flags are recognised first, whichever map is passed, so a flag does not end up as a key in
    // it. Only the exact value "1" turns a flag on; anything else, an empty value included, turns
    // it off.
    const std::string upper = StrUpper(name);
    if (upper == TIniParser::GetIniParamCodeUp(TIniParser::ipcAllowPositionClosing))
    {
        setting.allowPositionClosing = value == "1";
    }
    else if (upper == TIniParser::GetIniParamCodeUp(TIniParser::ipcWithinAvailableCurrencyBalance))
    {
        setting.withinAvailableCurrencyBalance = value == "1";
    }
    else if (upper == TIniParser::GetIniParamCodeUp(TIniParser::ipcDoNotCheckForDiffSettlCurr))
    {
        setting.doNotCheckForDiffSettlCurr = value == "1";
    }
    else
    {
        ParseRowWithDelimsToListRows(&target[name], value, ",");
    }
}

// Reads one line of a price limit: a code followed by the middle suffix sets that code's price
// type, a plain code sets its percent. Either line may come first, because emplace creates the
// entry from m_defaultDeviation or returns the one already there.
void TCacheOfSecurityRestrictions::ParsePriceLimit(TPriceLimit& limit, EClassSettingType level, const std::string& name,
                                                   const std::string& value) const
{
    if (name.empty())
    {
        return;
    }
    const std::string upper = StrUpper(name);
    // The middle price of the whole section is read by ParseGlobalPriceLimit and parseSection, so
    // the bare word must not be taken for a code.
    if (upper == TIniParser::GetIniParamCodeUp(TIniParser::ipcMIDDLE))
    {
        return;
    }
    const std::string& middle = TIniParser::GetPartIniParamCodeUp(TIniParser::pipc_MIDDLE);
    // The name must be longer than the suffix, so the code cut off below has at least one
    // character.
    if (upper.size() > middle.size() && upper.compare(upper.size() - middle.size(), middle.size(), middle) == 0)
    {
        const std::string code = name.substr(0, name.size() - middle.size());
        if (IsRowLengthGreaterMaxLength(code, level))
        {
            return;
        }
        TDeviationPercentMiddle& entry = limit.limits.emplace(code, m_defaultDeviation).first->second;
        // An empty value is an explicit choice of no middle price and overrides the default of the
        // entry.
        if (value.empty())
        {
            entry.priceType = MDL_PRICE_NONE;
            return;
        }
        const MDL_PriceType type = TIniParser::GetPriceType(value);
        // The theoretical price is no middle for a single security.
        if (level != ecstSecurityCode || type != MDL_PRICE_THEORPRICE)
        {
            // When the type is refused, the entry still exists and keeps the price type it had.
            entry.priceType = type;
        }
        return;
    }
    if (IsRowLengthGreaterMaxLength(name, level))
    {
        return;
    }
    const double percent = TIniParser::ReadDouble(value);
    // A negative percent creates no entry and does not overwrite the percent of an existing one.
    if (MIsLTZero(percent))
    {
        return;
    }
    limit.limits.emplace(name, m_defaultDeviation).first->second.percent = percent;
}

void TCacheOfSecurityRestrictions::ParseGlobalPriceLimit(TPriceLimit& limit, EClassSettingType level,
                                                         const TSettingsSection& section) const
{
    // A section without this parameter gets MDL_PRICE_NONE, not a type left from before.
    const DL::TIniFound middle = TIniParser::FindParam(&section, TIniParser::ipcMIDDLE);
    limit.middlePriceType = middle == nullptr ? MDL_PRICE_NONE : TIniParser::GetPriceType(*middle);
    for (const auto& [name, value] : section)
    {
        ParsePriceLimit(limit, level, name, value);
    }
    dropNegativePercents(limit);
}

// Needs the finished global record, so it serves client and template sections only. The name is
// not used.
void TCacheOfSecurityRestrictions::ParseOrderMaxValue(TClientSecurityRestrictions* record, const std::string&,
                                                      const std::string& value) const
{
    m_logicParser->ParseOrderMaxValueItem(record->m_orderMaxValue, value);
    // An amount of -100 takes the global amount but keeps the currency read from the line, and
    // m_isOrderMaxValueSet is not raised. With a global amount of 500, such a line ends with 500.
    if (MIsEqual(record->m_orderMaxValue.m_amount, -100))
    {
        record->m_orderMaxValue.m_amount = m_globalSettings->m_orderMaxValue.m_amount;
    }
    else
    {
        record->m_isOrderMaxValueSet = true;
    }
}

// Works in three passes: first the parameters that hold for the whole section, then the lines
// through the rules, and last the corrections that need the complete record. The order matters,
// because rate rules use the main currencies and the corrections judge what the lines left.
void TCacheOfSecurityRestrictions::parseSection(TClientSecurityRestrictions* record,
                                                const TSettingsSection& section) const
{
    // A missing parameter reads as empty text, so the callers below need no null check.
    const auto text = [&section](TIniParser::EIniParamCodeNum code) -> std::string
    {
        const DL::TIniFound value = TIniParser::FindParam(&section, code);
        return value == nullptr ? std::string() : *value;
    };
    record->m_priceLimit.middlePriceType = TIniParser::GetPriceType(text(TIniParser::ipcPriceLimit_MIDDLE));
    record->m_secPriceLimit.middlePriceType = TIniParser::GetPriceType(text(TIniParser::ipcSecPriceLimit_MIDDLE));
    record->m_softPriceLimit.middlePriceType = TIniParser::GetPriceType(text(TIniParser::ipcSoft_PriceLimit_MIDDLE));
    record->m_softSecPriceLimit.middlePriceType =
        TIniParser::GetPriceType(text(TIniParser::ipcSoft_SecPriceLimit_MIDDLE));
    record->m_templateDescription = text(TIniParser::ipcTemplateDescription);
    TSectionContext context{this, record, {}, {}};
    if (const DL::TIniFound main = TIniParser::FindParam(&section, "CURRENCY_MAIN"))
    {
        context.mainCurrency = *main;
    }
    if (const DL::TIniFound main = TIniParser::FindParam(&section, "CURRENCY2_MAIN"))
    {
        context.secondMainCurrency = *main;
    }

    for (const auto& [name, value] : section)
    {
        const std::string written(name);
        const std::string upper = StrUpper(written);
        // A line goes to one rule at most, and a name that meets none is ignored.
        if (const TSecurityRule* rule = firstRuleMet(upper))
        {
            std::string rest;
            // The result can be ignored: firstRuleMet has already matched the rule, and the call
            // only fetches the rest.
            meetRule(*rule, upper, written, rest);
            rule->rule(context, rest, value);
        }
    }

    dropNegativePercents(record->m_priceLimit);
    dropNegativePercents(record->m_secPriceLimit);
    dropNegativePercents(record->m_softPriceLimit);
    dropNegativePercents(record->m_softSecPriceLimit);
    // An entry for all securities among the trade accounts replaces the global allowed list, just
    // as an allowed line does.
    if (record->m_useGlobalAllowedSecurities &&
        std::any_of(record->m_tradeAccountSecurities.begin(), record->m_tradeAccountSecurities.end(),
                    [](const auto& entry) { return entry.second.isAll; }))
    {
        record->m_useGlobalAllowedSecurities = false;
    }
    // If the amount is still -100 and no currency was given, the global setting is taken whole,
    // currency included.
    if (MIsEqual(record->m_orderMaxValue.m_amount, -100) && record->m_orderMaxValue.m_currency.empty())
    {
        record->m_orderMaxValue = m_globalSettings->m_orderMaxValue;
    }
}

TCacheOfSecurityRestrictions::TRecordPtr TCacheOfSecurityRestrictions::ParseSettingsFromSection(
    const std::string& sectionName) const
{
    // The null entry is placed before the lookup, so a missing section is remembered too and later
    // calls return null without asking the reader.
    const auto [entry, added] = m_parsedSections.emplace(sectionName, TRecordPtr());
    if (!added)
    {
        return entry->second;
    }
    const auto section = m_reader->FindIniSection(sectionName);
    if (!m_reader->IsSectionExist(section))
    {
        return entry->second;
    }
    // The record is shared: the client and template maps hold it as well, and it lives until the
    // last of them lets go.
    entry->second = std::make_shared<TClientSecurityRestrictions>();
    parseSection(entry->second.get(), section->second);
    return entry->second;
}

TCacheOfSecurityRestrictions::TRecordPtr TCacheOfSecurityRestrictions::SettingsOfSection(
    const std::string& sectionName) const
{
    // Uses a record that is already parsed but adds none. What is parsed below belongs to the
    // caller alone, and the next call parses the section again.
    const auto known = m_parsedSections.find(sectionName);
    if (known != m_parsedSections.end())
    {
        return known->second;
    }
    const auto section = m_reader->FindIniSection(sectionName);
    if (!m_reader->IsSectionExist(section))
    {
        return TRecordPtr();
    }
    auto record = std::make_shared<TClientSecurityRestrictions>();
    parseSection(record.get(), section->second);
    return record;
}

TClientSecurityRestrictions* TCacheOfSecurityRestrictions::GetClientSettings(const std::string& clientCode) const
{
    const auto known = m_parsedClientSettings.find(clientCode);
    if (known != m_parsedClientSettings.end())
    {
        return known->second.get();
    }
    // A client without a section is remembered with a null record, so the name is built and looked
    // up once.
    TRecordPtr record = ParseSettingsFromSection(part(TIniParser::pisccl) + clientCode);
    return m_parsedClientSettings.emplace(clientCode, std::move(record)).first->second.get();
}

TClientSecurityRestrictions* TCacheOfSecurityRestrictions::GetTemplateSettings(const std::string& templateName) const
{
    const auto known = m_parsedTemplateSettings.find(templateName);
    if (known != m_parsedTemplateSettings.end())
    {
        return known->second.get();
    }
    TRecordPtr record =
        ParseSettingsFromSection(part(TIniParser::pisccl) + templateName + part(TIniParser::pisc_Client_Template));
    TClientSecurityRestrictions* raw =
        m_parsedTemplateSettings.emplace(templateName, std::move(record)).first->second.get();
    // Five digits at most keep the value under 100000, so strtol cannot overflow; the exact bound
    // is tested below. "00042" gives 42, while "70000" passes here and is refused there.
    const bool digits =
        !templateName.empty() && templateName.size() <= 5 &&
        std::all_of(templateName.begin(), templateName.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Only a template that has a section and a description gets an identifier.
    if (raw != nullptr && !raw->m_templateDescription.empty() && digits)
    {
        const long id = std::strtol(templateName.c_str(), nullptr, 10);
        if (id <= 65535)
        {
            // "7" and "07" give the same identifier, and the template parsed first keeps it.
            m_templateIdIndex.emplace(static_cast<uint16_t>(id), templateName);
        }
    }
    return raw;
}

// Finds only templates that GetTemplateSettings has already parsed, since that call fills the
// index. Nothing is read here, and null is returned for any other identifier.
TClientSecurityRestrictions* TCacheOfSecurityRestrictions::GetTemplateSettingsByTemplateID(uint16_t id) const
{
    const auto indexed = m_templateIdIndex.find(id);
    if (indexed == m_templateIdIndex.end())
    {
        return nullptr;
    }
    const auto entry = m_parsedTemplateSettings.find(indexed->second);
    return entry == m_parsedTemplateSettings.end() ? nullptr : entry->second.get();
}

bool TCacheOfSecurityRestrictions::IsClientSectionExists(const std::string& clientCode) const
{
    return m_reader->IsSectionExist(part(TIniParser::pisccl) + clientCode);
}

int32_t TCacheOfSecurityRestrictions::RenameParsedTemplate(const char* oldName, const char* newName)
{
    const std::string from = oldName == nullptr ? std::string() : oldName;
    const std::string to = newName == nullptr ? std::string() : newName;
    // If the move is refused, the code is returned before the section memo and the identifier
    // index are touched.
    const int32_t moved = RenameTemplateEntry(m_parsedTemplateSettings, from, to, MDL_TEMPLATE_MISSING);
    if (moved != MDL_OK)
    {
        return moved;
    }
    // The old section name no longer names this template's record.
    m_parsedSections.erase(part(TIniParser::pisccl) + from + part(TIniParser::pisc_Client_Template));
    // An identifier keeps naming the template it was found for.
    for (auto& [id, name] : m_templateIdIndex)
    {
        // A template "7" renamed to "Gold" is therefore still found by identifier 7.
        if (name == from)
        {
            name = to;
        }
    }
    return MDL_OK;
}

// Removes the record from the template map, the section memo and the identifier index. It may be
// freed here, so a plain pointer from GetTemplateSettings must not be used after this call.
int32_t TCacheOfSecurityRestrictions::RemoveParsedTemplateSettings(const char* name)
{
    const std::string templateName = name == nullptr ? std::string() : name;
    if (m_parsedTemplateSettings.erase(templateName) == 0)
    {
        return MDL_TEMPLATE_MISSING;
    }
    m_parsedSections.erase(part(TIniParser::pisccl) + templateName + part(TIniParser::pisc_Client_Template));
    std::erase_if(m_templateIdIndex, [&templateName](const auto& entry) { return entry.second == templateName; });
    return MDL_OK;
}

// Picks the record for a request and says whether it is global, shared or personal. For a client
// the order is the template by leverage, the personal section, the template that lists the client,
// the prefix section, and finally the global record. The pointer is not null, as each miss ends at
// m_global.
std::pair<TClientSecurityRestrictions*, EParsedRecordKind> TCacheOfSecurityRestrictions::ParseSettingsForClient(
    const TIniCacheItemID& request) const
{
    if (request.ItemType() == TIniCacheItemID::eitTemplateId)
    {
        TClientSecurityRestrictions* record =
            request.TemplateID() == UNDEF_TEMPLATE_ID ? nullptr : GetTemplateSettingsByTemplateID(request.TemplateID());
        // An identifier that is undefined or not yet indexed gives the global record; the client
        // code is not consulted.
        return record == nullptr ? std::make_pair(m_global, eprkGlobal) : std::make_pair(record, eprkShared);
    }
    const std::string& client = request.ClientCode();
    // Leverage arrives in hundredths, so 150 becomes 1.5. Any negative value is passed on as -1.0.
    const double leverage = request.LeverageInt() < 0 ? -1.0 : request.LeverageInt() / 100.0;
    const std::string& cl = part(TIniParser::pisccl);
    std::string section;
    EParsedRecordKind kind = eprkShared;
    if (!m_logicParser->GetClientTemplateSectionNameByLeverage(leverage, &section) || section.empty())
    {
        section = m_logicParser->PersonalClientSection(client, cl, std::string());
        kind = eprkPersonal;
    }
    if (section.empty())
    {
        // The index is built once, on the first request that neither leverage nor a personal
        // section has settled.
        if (m_templateByClient == nullptr)
        {
            m_templateByClient = std::make_unique<std::unordered_map<std::string, std::string>>(
                TemplateSectionsByClient(*m_reader, cl, part(TIniParser::pisc_Client_Template)));
        }
        const auto listed = m_templateByClient->find(client);
        section = listed == m_templateByClient->end() ? std::string() : listed->second;
        kind = eprkShared;
    }
    if (section.empty())
    {
        // Tried after the client lists, so a template that names the client outranks a section
        // found this way.
        section = m_logicParser->PrefixClientSection(client, cl, std::string(), 1);
        kind = eprkPersonal;
    }
    if (section.empty())
    {
        return {m_global, eprkGlobal};
    }
    // The plain pointer outlives the temporary shared one because m_parsedSections keeps the
    // record.
    TClientSecurityRestrictions* record = ParseSettingsFromSection(StrUpper(section)).get();
    // A section that was named but is not in the settings also ends at the global record.
    return record == nullptr ? std::make_pair(m_global, eprkGlobal) : std::make_pair(record, kind);
}
void TCacheOfSecurityRestrictions::ForgetTemplateLookups()
{
    // Parsed records and the identifier index stay; only the choice of a section for a client is
    // worked out anew.
    m_templateByClient.reset();
    m_logicParser = std::make_unique<TIniLogicParser>(*m_reader);
}

void TCacheOfSecurityRestrictions::RefileTemplateClient(const std::string& client, const std::string& section)
{
    // No record has to be dropped: records are kept by section name, and ParseSettingsForClient
    // looks up the client's section on each request.
    RefileIndexedClient(m_templateByClient.get(), client, section);
}
} // namespace DL
