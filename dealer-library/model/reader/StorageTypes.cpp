/*
 * Turns settings text into lookup structures and answers questions from them: which codes a list
 * covers, which group, currency, share or rate applies to a class and security. Parsing methods
 * fill the containers first, and the const lookups then read them without changing anything. Where
 * several settings could apply, the more specific one is tried before the general one, and a
 * fallback such as the class code or a default currency closes the search. Some lookups return
 * pointers or references into the stored containers, so those results last only as long as the
 * entries they came from.
 */
#include "StorageTypes.h"

#include <algorithm>

#include "CodeLists.h"
#include "EngineConstants.h"
#include "HubServices.h"
#include "Rounding.h"
#include "StringUtils.h"
#include "TIniParser.h"
#include "Tolerance.h"

namespace DL
{
namespace
{
const std::string& allKeyword()
{
    return TIniParser::GetIniParamCodeUp(TIniParser::ipcALL);
}

std::string joinCodes(const std::set<std::string>& codes, const std::string& delimiter)
{
    std::string text;
    GetRowWithDelimsFromListRows(text, codes.begin(), codes.end(), delimiter);
    return text;
}
} // namespace

// Splits the text into whole codes and prefixes: "AB1,CD*" leaves "AB1" in m_codes and puts "CD"
// in m_prefixes. Everything is first parsed into m_codes, then the entries ending in "*" are moved
// out.
void TFastStrAndPrefixList::ParseStrWithSeparators(const std::string& text, const std::string& separator)
{
    ParseRowWithDelimsToListRows(&m_codes, text, separator);
    m_prefixes.clear();
    for (auto it = m_codes.begin(); it != m_codes.end();)
    {
        if (!it->empty() && it->back() == '*')
        {
            m_prefixes.insert(it->substr(0, it->size() - 1));
            // erase hands back the iterator after the removed entry, so the loop steps forward by
            // itself only in the other branch.
            it = m_codes.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

// Rebuilds the text in the form ParseStrWithSeparators reads, with whole codes first and prefixes
// after them.
std::string TFastStrAndPrefixList::AsString() const
{
    std::string text = joinCodes(m_codes, ",");
    if (!m_prefixes.empty())
    {
        if (!m_codes.empty())
        {
            text += ",";
        }
        // The star belongs after each prefix, so it travels in the delimiter, and the last prefix,
        // which no delimiter follows, gets its own: "CD" and "EF" become "CD*,EF*".
        text += joinCodes(m_prefixes, "*,") + "*";
    }
    return text;
}

// Looks for the whole code first, then for ever shorter beginnings of it among the prefixes: "CDX"
// tries "CDX", "CD" and "C". A prefix therefore also matches a code equal to itself, and the cost
// grows with the length of the code, not with the number of prefixes.
bool TFastStrAndPrefixList::IsStrInList(const std::string& code) const
{
    if (m_codes.count(code) != 0)
    {
        return true;
    }
    // A lone "*" is an empty prefix, which selects nothing.
    for (size_t length = code.size(); length >= 1 && !m_prefixes.empty(); --length)
    {
        if (m_prefixes.count(code.substr(0, length)) != 0)
        {
            return true;
        }
    }
    return false;
}

// Replaces the list with the codes cut to maxLength; the other overloads end here. Codes that
// differ only past the cut merge into one: with a maxLength of 4, "ABCD1" and "ABCD2" both become
// "ABCD".
void TFastStringList::ParseString(const std::set<std::string>& codes, size_t maxLength, const std::string&)
{
    m_codes.clear();
    for (const std::string& code : codes)
    {
        m_codes.insert(code.substr(0, maxLength));
    }
}

void TFastStringList::ParseString(const std::string& text, size_t maxLength, const std::string& separator)
{
    std::set<std::string> codes;
    ParseRowWithDelimsToListRows(&codes, text, separator);
    ParseString(codes, maxLength, separator);
}

void TFastStringList::ParseString(const std::unordered_set<std::string>& codes, size_t maxLength,
                                  const std::string& separator)
{
    ParseString(std::set<std::string>(codes.begin(), codes.end()), maxLength, separator);
}

std::string TFastStringList::ToStr() const
{
    std::string text;
    GetRowWithDelimsFromListRows(text, m_codes.begin(), m_codes.end(), ",");
    return text;
}

std::set<std::string> TFastStringList::GetOrderedList() const
{
    return std::set<std::string>(m_codes.begin(), m_codes.end());
}

// Files the entry's list under the part of its key that follows the prefix. The key is upper-cased
// for the comparison and the prefix is not, so the prefix has to be passed in upper case. The tag
// keeps the letter case of the key, and tagOut stays untouched when the prefix does not match.
void TTagToStrListStorage::ParseSettingsString(const std::pair<const std::string, std::string>& entry,
                                               const std::string& prefix, std::string& tagOut)
{
    const std::string& key = entry.first;
    if (!prefix.empty() && !StringStartsCaseSens(StrUpper(key), prefix))
    {
        return;
    }
    tagOut = key.substr(prefix.size());
    m_storage[tagOut].ParseStrWithSeparators(entry.second, ",");
}

bool TTagToStrListStorage::IsInSettings(const std::string& tag, const std::string& code) const
{
    // find is used rather than the subscript, which would add an empty list for an unknown tag and
    // could not be called from a const method.
    const auto it = m_storage.find(tag);
    return it != m_storage.end() && it->second.IsStrInList(code);
}

void TTagToStrListStorage::AddToStorage(const std::string& tag, const std::set<std::string>& codes)
{
    // A tag that already has a list keeps it, whether it came from a settings line or an earlier
    // call; the new codes are not merged in.
    if (m_storage.count(tag) == 0)
    {
        m_storage[tag].SetData(codes);
    }
}

namespace
{
template <class Map>
const char* keyIn(const Map& map, const std::string& name)
{
    // Returns the key stored in the map, not the argument, so the pointer does not depend on how
    // long the caller's string lives.
    const auto it = map.find(name);
    return it == map.end() ? nullptr : it->first.c_str();
}
} // namespace

// Tells whether any of the rate tables knows the name, returning the matching key of the first
// table that does, or nullptr. The pointer belongs to that table and must not outlive its entry.
const char* TBoardComm::GetGroupWithRate(const std::string& name) const
{
    for (const char* key : {keyIn(fixed, name), keyIn(trade, name), keyIn(tradeMax, name), keyIn(oneSec, name),
                            keyIn(tradeLot, name), keyIn(tradeMaxOneSec, name)})
    {
        if (key != nullptr)
        {
            return key;
        }
    }
    return nullptr;
}

// A lower number is a more specific group: 0 names both class and security, 1 covers all classes
// but names securities, 2 names the class but covers all securities, 3 covers everything. The
// results index arrays of PRIORITY_COUNT, so the two must change together.
uint32_t TGroupOfInstrumentsAndClassesStorage::GetSettingsPriority(bool allClasses, bool allSecurities)
{
    return (allSecurities ? 2u : 0u) + (allClasses ? 1u : 0u);
}

namespace
{
constexpr uint32_t PRIORITY_COUNT = 4;

// The first matching group met for each priority.
template <class Groups>
void firstMatches(const Groups& groups, const std::string& classCode, const std::string& secCode,
                  const std::string* (&byPriority)[PRIORITY_COUNT])
{
    for (const auto& [name, group] : groups)
    {
        if (!group.classes.IsInSettings(classCode) || !group.securities.IsInSettings(secCode))
        {
            continue;
        }
        const uint32_t priority =
            TGroupOfInstrumentsAndClassesStorage::GetSettingsPriority(group.classes.isAll, group.securities.isAll);
        // Among groups of equal priority the first in iteration order wins.
        if (byPriority[priority] == nullptr)
        {
            byPriority[priority] = &name;
        }
        // Nothing can outrank priority 0, so the remaining groups need not be looked at.
        if (priority == 0)
        {
            return;
        }
    }
}
} // namespace

// Picks the matching group with the lowest priority number, or an empty string when none matches.
// The pointer refers to the name held in m_groups and is valid only while that entry exists.
const char* TGroupOfInstrumentsAndClassesStorage::GetEffectiveGroup(const std::string& classCode,
                                                                    const std::string& secCode) const
{
    const std::string* byPriority[PRIORITY_COUNT] = {};
    firstMatches(m_groups, classCode, secCode, byPriority);
    for (const std::string* name : byPriority)
    {
        if (name != nullptr)
        {
            return name->c_str();
        }
    }
    return EMPTY_S.c_str();
}

// Lists at most one group per priority, most specific first, and ends with the class code itself.
// With matches "G1" at priority 0 and "G3" at 3, class "C" gives "G1,G3,C"; without matches it
// gives just "C".
std::string TGroupOfInstrumentsAndClassesStorage::GetGroupsList(const std::string& classCode,
                                                                const std::string& secCode) const
{
    // Every group has to be seen here, not only up to the first exact one.
    const std::string* byPriority[PRIORITY_COUNT] = {};
    for (const auto& [name, group] : m_groups)
    {
        if (group.classes.IsInSettings(classCode) && group.securities.IsInSettings(secCode))
        {
            const uint32_t priority = GetSettingsPriority(group.classes.isAll, group.securities.isAll);
            if (byPriority[priority] == nullptr)
            {
                byPriority[priority] = &name;
            }
        }
    }
    std::string list;
    for (const std::string* name : byPriority)
    {
        if (name != nullptr)
        {
            list += *name + ",";
        }
    }
    return list + classCode;
}

// Walks the candidates of GetGroupsList in order and returns the first that carries a commission,
// either volume-based or in a table of boardComm. A specific group without any rate is thus passed
// over for a more general one that has it. Since the class code is the last candidate, it also
// serves as the answer when nothing is found.
std::string TGroupOfInstrumentsAndClassesStorage::GetEffectiveGroup(
    const std::string& classCode, const std::string& secCode, const TBoardComm& boardComm,
    const std::set<TVolumeBasedCommission>* volumeBasedCommission) const
{
    for (const std::string& name : BoardListToVector(GetGroupsList(classCode, secCode).c_str(), ',', false))
    {
        if (volumeBasedCommission != nullptr &&
            std::any_of(volumeBasedCommission->begin(), volumeBasedCommission->end(),
                        [&name](const TVolumeBasedCommission& setting) { return setting.IsClassInList(name); }))
        {
            return name;
        }
        const char* withRate = boardComm.GetGroupWithRate(name);
        if (withRate != nullptr && *withRate != '\0')
        {
            return withRate;
        }
    }
    return classCode;
}

// Searches the currencies for one whose class set holds the class. If several list it, the first
// in map order is taken; if none does, currency is left as the caller had it.
bool TCommissionWriteOffCurrency::GetCommissionWriteOffCurrency(const std::string& classCode,
                                                                const TCurrencyToClasses& map, std::string& currency)
{
    for (const auto& [code, classes] : map)
    {
        if (classes.count(classCode) != 0)
        {
            currency = code;
            return true;
        }
    }
    return false;
}

bool TCommissionWriteOffCurrency::GetTSCommissionWriteOffCurrency(const std::string& classCode,
                                                                  std::string& currency) const
{
    return GetCommissionWriteOffCurrency(classCode, tsCurrencies, currency);
}

bool TCommissionWriteOffCurrency::GetBrokerCommissionWriteOffCurrency(const std::string& classCode,
                                                                      std::string& currency) const
{
    return GetCommissionWriteOffCurrency(classCode, brokerCurrencies, currency);
}

void TCommissionWriteOffCurrency::GetFlags(TCommWriteOffCurrencyFlags& flags) const
{
    flags.withinAvailableCurrencyBalance = withinAvailableCurrencyBalance;
    flags.allowPositionClosing = allowPositionClosing;
    flags.doNotCheckForDiffSettlCurr = doNotCheckForDiffSettlCurr;
}

// Reads either a flag, switched on only by the value "1", or a currency assignment. An assignment
// is held entirely in the key: the currency stands between the two keywords and the classes follow
// the second. Keys that lack either keyword are ignored.
void TPositionPriceCurrencyStorage::ParceIniLine(const IHubServices* hub, const std::string& key,
                                                 const std::string& value)
{
    const std::string upper = StrUpper(key);
    if (upper == TIniParser::GetIniParamCodeUp(TIniParser::ipcFillPosPriceCurrForBonds))
    {
        m_fillForBonds = value == "1";
        return;
    }
    if (upper == TIniParser::GetIniParamCodeUp(TIniParser::ipcFillPosPriceCurrForSecExclBonds))
    {
        m_fillForSecExclBonds = value == "1";
        return;
    }
    const std::string& currencyWord = TIniParser::GetIniParamCodeUp(TIniParser::ipcCurrency_);
    const std::string& instrumentsWord = TIniParser::GetIniParamCodeUp(TIniParser::ipc_Instruments_);
    const size_t currencyAt = upper.find(currencyWord);
    if (currencyAt == std::string::npos)
    {
        return;
    }
    const size_t currencyStart = currencyAt + currencyWord.size();
    // The second keyword must begin at or after the end of the first; an overlapping match would
    // make the length of the currency below wrap around.
    const size_t instrumentsAt = upper.find(instrumentsWord, currencyAt);
    if (instrumentsAt == std::string::npos || instrumentsAt < currencyStart)
    {
        return;
    }
    // Positions found in the upper-cased copy are applied to the original key, which keeps the
    // letter case of the currency and classes. This needs StrUpper to leave every character at its
    // position.
    std::string currency(Trim(std::string_view(key).substr(currencyStart, instrumentsAt - currencyStart)));
    // A currency of up to 12 characters is accepted; from 13 on the whole line is dropped.
    if (currency.size() >= 13)
    {
        return;
    }
    ReplaceToDefaultCurrOpCurrencyIfNeeded(hub, currency);
    const std::string rest = key.substr(instrumentsAt + instrumentsWord.size());
    if (rest == allKeyword())
    {
        m_defaultCurrency = currency;
        return;
    }
    std::set<std::string> classes;
    ParseRowWithDelimsToListRows(&classes, rest, ",");
    for (const std::string& classCode : classes)
    {
        // When a class appears in several lines, the last one read decides.
        m_currencyByClass[classCode] = currency;
    }
}

// A class without its own entry gets the default, which is empty until a line sets it. The
// reference points into the storage, so copy the string if it must survive Clear or further
// parsing.
const std::string& TPositionPriceCurrencyStorage::GetPositionPriceCurrency(const std::string& classCode) const
{
    const auto it = m_currencyByClass.find(classCode);
    if (it != m_currencyByClass.end())
    {
        return it->second;
    }
    return m_defaultCurrency;
}

void TPositionPriceCurrencyStorage::Clear()
{
    m_defaultCurrency.clear();
    m_currencyByClass.clear();
    m_fillForBonds = false;
    m_fillForSecExclBonds = false;
}

// Loads the excluded accounts from their own entry and treats the other entries as shares. A key
// "C,S1,S2" with 30 gives both securities of class C a share of 30, while a key "C" with 50 is
// stored under the all-securities keyword and covers the rest of the class.
void TNonCompBidRestrData::Init(const TSettingsSection& section)
{
    m_allSecuritiesKey = allKeyword();
    const std::string& excludedKey = TIniParser::GetIniParamCode(TIniParser::ipcExcludedTrdAccs);
    const auto excluded = section.find(excludedKey);
    if (excluded != section.end())
    {
        m_excludedTrdAccs.ParseStrWithSeparators(excluded->second, ",");
    }
    for (const auto& [key, value] : section)
    {
        // The excluded list's own entry, known by where its name lies: the
        // entries are handed out by value, so their addresses tell nothing.
        if (excluded != section.end() && key.data() == excluded.key().data())
        {
            continue;
        }
        const double share = StrToDouble(value.c_str());
        // A share of 100 or more restricts nothing and equals what GetSecShareVal returns by
        // default, so it is not stored. Because it is skipped before m_shares is touched, it does
        // not make IsAnyRestrOnClass true either.
        if (MIsGE(share, 100))
        {
            continue;
        }
        const std::vector<std::string_view> slices = GetAllSubStringsView(key, ',');
        auto& byClass = m_shares[std::string(slices[0])];
        if (slices.size() == 1)
        {
            byClass[m_allSecuritiesKey] = share;
            continue;
        }
        for (size_t i = 1; i < slices.size(); ++i)
        {
            byClass[std::string(slices[i])] = share;
        }
    }
}

// Looks for the security's own share, then the one for the whole class. A missing code, unknown
// class or unlisted security gives 100, meaning no restriction.
double TNonCompBidRestrData::GetSecShareVal(const char* classCode, const char* secCode) const
{
    if (IsNullOrEmpty(classCode) || IsNullOrEmpty(secCode))
    {
        return 100;
    }
    const auto byClass = m_shares.find(classCode);
    if (byClass == m_shares.end())
    {
        return 100;
    }
    auto it = byClass->second.find(secCode);
    if (it == byClass->second.end())
    {
        it = byClass->second.find(m_allSecuritiesKey);
    }
    return it == byClass->second.end() ? 100 : it->second;
}

bool TNonCompBidRestrData::IsAnyRestrOnClass(const char* classCode) const
{
    return !IsNullOrEmpty(classCode) && m_shares.count(classCode) != 0;
}

bool TNonCompBidRestrData::IsTrdAccInExList(const char* tradeAccount) const
{
    return !IsNullOrEmpty(tradeAccount) && m_excludedTrdAccs.IsStrInList(tradeAccount);
}

// An empty set of securities means all of them, both for the all-classes setting and for a single
// class. If the all-classes list does not name the security, the class's own entry can still admit
// it.
bool TInstrumentsWithoutCurrencyRisk::IsInSettings(const std::string& classCode, const std::string& secCode) const
{
    if (allClasses && (allClassesSecurities.empty() || allClassesSecurities.count(secCode) != 0))
    {
        return true;
    }
    const auto it = securitiesByClass.find(classCode);
    if (it == securitiesByClass.end())
    {
        return false;
    }
    return it->second.empty() || it->second.count(secCode) != 0;
}

// The value -1 marks a discount as not set, so 0 counts as a real value and makes the record
// non-empty.
bool TSecurityDiscounts::IsEmpty() const
{
    for (double value : {KLong, KShort, DLong, DLong_min, DShort, DShort_min})
    {
        if (!MIsEqual(value, -1))
        {
            return false;
        }
    }
    return currency.empty() && !flag1 && !flag2;
}

bool TSecurityDiscountsExParams::IsCoeffSet() const
{
    return MIsGTZero(KLong) || MIsGTZero(KShort) || MIsGTZero(KThird);
}

// Orders rates by volume alone, with a tolerance of 0.1. An ordered container using this operator
// treats volumes that the tolerance does not tell apart as the same key, whatever their rates.
bool TScaleRate::operator<(const TScaleRate& other) const
{
    return MIsLT(volume, other.volume, 0.1);
}

// Rates are percentages, hence the division by 100. Up to and including m_dayLimit days, the
// passed rates are multiplied by the days: 0.01 on 1000 for 10 days gives 1. Beyond the limit the
// tariff's base rates apply once, regardless of the term: 0.05 on 1000 gives 0.5. A limit of 0
// turns the daily calculation off.
void ABondsTariff::CalcBondsCommValue(double amount, uint32_t days, const TExchCommRate& rates,
                                      TExchCommValue& out) const
{
    const bool byDays = m_dayLimit != 0 && days <= m_dayLimit;
    for (int i = 0; i < 3; ++i)
    {
        out.values[i] = byDays ? rates.rates[i] * amount * days / 100 : m_baseRates.rates[i] * amount / 100;
    }
}

// The numbers do not follow a formula, so a new code needs its own case. Unknown codes give 0,
// which no listed code maps to, so callers can tell them apart.
int32_t TREPOCommTypeEnum::ToBaseCommType() const
{
    switch (code)
    {
    case 0:
        return 1;
    case 1:
        return 3;
    case 2:
        return 4;
    case 3:
        return 9;
    default:
        return 0;
    }
}
} // namespace DL
