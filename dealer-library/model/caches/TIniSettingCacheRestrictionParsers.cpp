// The restriction settings read from their text: one worker per shape of
// key and value, the members that reach them from a template parameter or
// a global section, and the dispatch tables that pick the member. None of
// them reports: what does not read is passed over and the record keeps
// what it had.
#include <cstdlib>
#include <limits>

#include "DateTime.h"
#include "Errors.h"
#include "StringUtils.h"
#include "TIniSettingCache.h"

namespace DL
{
namespace
{
// A longer code is dropped on its own from a value list, but refuses the whole line when it is the
// key's leading code.
constexpr size_t MAX_CODE = 12;

const std::string& allCodes()
{
    return TIniParser::GetIniParamCode(TIniParser::ipcALL);
}

// Cut at every ",", every space removed, empty items kept.
std::vector<std::string> splitItems(const std::string& text)
{
    return BoardListToVector(text.c_str(), ',', false);
}

// The codes of a list without its empty items and its too long ones.
std::set<std::string> cleanedCodes(const std::string& text)
{
    std::set<std::string> codes;
    ParseRowWithDelimsToListRows(&codes, text, ",");
    // Only the bad codes go and the rest of the list still counts. A list made only of bad codes
    // comes back empty, which the callers treat as a line that does not read.
    std::erase_if(codes, [](const std::string& code) { return code.empty() || code.size() > MAX_CODE; });
    return codes;
}

// "<ALL>" anywhere in the list stands for every code, whatever else is
// listed beside it: codes that sort before it must not hide it.
bool standsForAll(const std::set<std::string>& codes)
{
    return codes.count(allCodes()) != 0;
}

// The position of a side word, or -1 for a word that is no side.
int32_t sideOf(const std::string& word)
{
    // An empty word means any side, so "SEC1," reads like "SEC1". The match is exact: "b" gives
    // -1. Callers must test for a negative result before using it as an index into m_bySide.
    if (word.empty())
    {
        return ersAny;
    }
    if (word == "B")
    {
        return ersBuy;
    }
    return word == "S" ? ersSell : -1;
}

bool isCode(const std::string& code)
{
    return !code.empty() && code.size() <= MAX_CODE;
}

// A 64-bit decimal number, -1 for an empty item.
int64_t limitOf(const std::string& item)
{
    // -1 stands for a limit that was not given. A number beyond 64 bits is held at the nearest end
    // of the range by strtoll.
    return item.empty() ? -1 : std::strtoll(item.c_str(), nullptr, 10);
}

bool startsWith(const std::string& text, const std::string& head)
{
    // A text shorter than head compares as different, so no length test is needed first.
    return text.compare(0, head.size(), head) == 0;
}
} // namespace

// The values a price limit starts from: ParsePriceLimitToClassListAndSecListAndTime fills this
// record before handing it to Utils::GetDeviationMiddleReject together with the line's value.
TDeviationMiddleReject DefaultDeviationMiddleReject()
{
    TDeviationMiddleReject deviation;
    deviation.deviation = -1;
    deviation.priceType = MDL_PRICE_LAST;
    deviation.flag = false;
    return deviation;
}

// Reads "security[,side]" = classes. For each security and side the first plain list stays and
// later ones are ignored, while "<ALL>" takes over whenever it comes and is final. If "SEC1,B" is
// given C1, then C2, then "<ALL>", the buy list holds C1 after the first two lines and only the
// mark after the third.
void TCacheOfRestrictions::ParseSecurityRestricted(std::map<std::string, TSideToClassListWithAll>& map,
                                                   const std::string& key, const std::string& value) const
{
    if (value.empty())
    {
        return;
    }
    const std::vector<std::string> items = splitItems(key);
    if (items.empty() || items.size() > 2 || !isCode(items[0]))
    {
        return;
    }
    // A key without a side fills the ersAny list, which is separate from the buy and sell lists;
    // nothing is copied between them here.
    const int32_t side = items.size() == 2 ? sideOf(items[1]) : ersAny;
    const std::set<std::string> codes = cleanedCodes(value);
    if (side < 0 || codes.empty())
    {
        return;
    }
    // The entry is created only after the key, side and codes have passed, so a refused line
    // leaves no empty security in the map. The side is an index here and must not be negative.
    TRowListWithAll& list = map[items[0]].m_bySide[side];
    if (standsForAll(codes))
    {
        // A marked list holds nothing else, as it is written back.
        list.isAll = true;
        list.rows.clear();
    }
    else if (!list.isAll && list.rows.empty())
    {
        // Reached only when the list is unmarked and empty, which is what makes the first plain
        // list win.
        list.rows = codes;
    }
}

// Works as ParseSecurityRestricted does, but without sides: the key is one security code, and a
// key with a second item, even an empty one, is refused.
void TCacheOfRestrictions::ParseSecurityAllowed(std::map<std::string, TClassListWithAll>& map, const std::string& key,
                                                const std::string& value) const
{
    if (value.empty())
    {
        return;
    }
    const std::vector<std::string> items = splitItems(key);
    const std::set<std::string> codes = cleanedCodes(value);
    if (items.size() != 1 || !isCode(items[0]) || codes.empty())
    {
        return;
    }
    TClassListWithAll& list = map[items[0]];
    if (standsForAll(codes))
    {
        // A marked list holds nothing else, as it is written back.
        list.isAll = true;
        list.rows.clear();
    }
    else if (!list.isAll && list.rows.empty())
    {
        list.rows = codes;
    }
}

// Reads "code,side" = codes, where the side must be named. "SEC1" has too few items and "SEC1,"
// means any side, so both are refused.
void TCacheOfRestrictions::ParseRestrictRepoByFirstPartSide(std::map<std::string, TSideToSecListWithAll>& map,
                                                            const std::string& key, const std::string& value) const
{
    if (value.empty())
    {
        return;
    }
    const std::vector<std::string> items = splitItems(key);
    if (items.size() != 2 || !isCode(items[0]))
    {
        return;
    }
    const int32_t side = sideOf(items[1]);
    const std::set<std::string> codes = cleanedCodes(value);
    // The entry has a buy list and a sell list but none for any side, so ersAny is turned away
    // along with words that are no side.
    if ((side != ersBuy && side != ersSell) || codes.empty())
    {
        return;
    }
    TSideToSecListWithAll& entry = map[items[0]];
    TSecListWithAll& list = side == ersBuy ? entry.m_buy : entry.m_sell;
    if (standsForAll(codes))
    {
        list.isAll = true;
    }
    else
    {
        // Here a later list replaces the earlier one, unlike in ParseSecurityRestricted. The mark
        // is not cleared by a plain list and the rows are not cleared by the mark, so both can be
        // present and readers have to look at isAll as well as the rows.
        list.rows = codes;
    }
}

// Reads "code[,side[,term]]" = classes. "SEC1,,7" means any side at term 7, and "SEC1,B," means
// buy with no term, which goes to the list for every term.
void TCacheOfRestrictions::ParseProhibitRepoByFirstPartSideAndTerm(
    std::map<std::string, TSideToRepoTermAndClassList>& map, const std::string& key, const std::string& value) const
{
    if (value.empty())
    {
        return;
    }
    const std::vector<std::string> items = splitItems(key);
    if (items.empty() || items.size() > 3 || !isCode(items[0]))
    {
        return;
    }
    const int32_t side = items.size() >= 2 ? sideOf(items[1]) : ersAny;
    if (side < 0)
    {
        return;
    }
    const bool withTerm = items.size() == 3 && !items[2].empty();
    // The 0 for a missing term is only a filler that passes the range test; withTerm decides which
    // list is written, so "SEC1,B,0" and "SEC1,B" go to different places.
    const long long term = withTerm ? std::strtoll(items[2].c_str(), nullptr, 10) : 0;
    // A term beyond the 32-bit range would wrap into another term.
    if (term < 0 || term > std::numeric_limits<int32_t>::max())
    {
        return;
    }
    const std::set<std::string> codes = cleanedCodes(value);
    if (codes.empty())
    {
        return;
    }
    // Created last, after the term and classes have passed, so a refused line adds no entry.
    TRepoTermToClassList& list = map[items[0]].m_bySide[side];
    const auto at = static_cast<int32_t>(term);
    // A list marked "<ALL>" (for every term or for one) holds no classes
    // beside the mark, as it is written back.
    if (standsForAll(codes))
    {
        if (withTerm)
        {
            // terms holds the terms marked "<ALL>" and classesByTerm the plain lists. A term must
            // be in at most one of them, so marking it removes its list.
            list.terms.insert(at);
            list.classesByTerm.erase(at);
        }
        else
        {
            list.all = true;
            list.classes.clear();
        }
    }
    else if (withTerm)
    {
        // A marked term takes no plain list afterwards, and emplace keeps the first list of an
        // unmarked one. After C1 and then C2 for term 7, the list is still C1.
        if (list.terms.count(at) == 0)
        {
            list.classesByTerm.emplace(at, codes);
        }
    }
    else if (!list.all && list.classes.empty())
    {
        // The list for every term follows the same rule: the first plain list stays, and none is
        // taken once the mark is set.
        list.classes = codes;
    }
}

// Reads "security[,security]..." = "long[,short]". Limits that are left out become -1: "100" gives
// 100 and -1, ",50" gives -1 and 50.
void TCacheOfRestrictions::ParseMaxPositionLimit(TMaxPositionLimitToSecList& limits, const std::string& key,
                                                 const std::string& value) const
{
    if (key.empty())
    {
        return;
    }
    const std::vector<std::string> items = splitItems(value);
    const int64_t longLimit = items.empty() ? -1 : limitOf(items[0]);
    const int64_t shortLimit = items.size() < 2 ? -1 : limitOf(items[1]);
    // The mark is searched for anywhere in the upper-cased key, so securities listed beside it get
    // no entry of their own.
    if (StrUpper(key).find(allCodes()) != std::string::npos)
    {
        limits.all = true;
        // A later line for all securities overwrites these two limits, whereas limits by security
        // keep the first line.
        limits.longLimitForAll = longLimit;
        limits.shortLimitForAll = shortLimit;
        return;
    }
    std::set<std::string> securities;
    ParseRowWithDelimsToListRows(&securities, key, ",");
    for (const std::string& security : securities)
    {
        // emplace leaves a security that already has limits as it was, while the other securities
        // of the same line are still added.
        limits.limitsBySecurity.emplace(security, std::make_pair(longLimit, shortLimit));
    }
}

// The key holds a class and security list with an optional time part, and the value holds the
// deviation. Which lists are filled and whether a time is set choose one of eight places in
// limits. Timed entries are appended, so one code can hold several intervals; untimed ones keep
// the first deviation, except the one for everything, which is overwritten.
void TCacheOfRestrictions::ParsePriceLimitToClassListAndSecListAndTime(TPriceLimitToClassListAndSecListAndTime& limits,
                                                                       const std::string& key,
                                                                       const std::string& value) const
{
    TTimeInterval interval;
    size_t listEnd = key.size();
    // listEnd starts at the key's full size; a smaller value after the call is taken to mean that
    // a time part begins there.
    const bool timeRead = Utils::GetTimeFromString(key, &interval, &listEnd);
    // A time part that does not read is dropped whole rather than applied
    // at a time of day nobody wrote.
    if (listEnd < key.size() && !timeRead)
    {
        return;
    }
    std::set<std::string> classes;
    std::set<std::string> securities;
    if (!Utils::GetClassListAndSecListFromString(key.substr(0, listEnd), &classes, &securities, true))
    {
        return;
    }
    TDeviationMiddleReject deviation = DefaultDeviationMiddleReject();
    Utils::GetDeviationMiddleReject(value, deviation);
    // The interval's own default test decides between timed and untimed, not the result of the
    // time reading.
    const bool timed = !interval.IsDefValue();
    const auto timedEntry = std::make_pair(interval, deviation);
    // With both lists given, an entry is made for every pair: two classes and three securities
    // give six entries.
    if (!classes.empty() && !securities.empty())
    {
        for (const std::string& classCode : classes)
        {
            for (const std::string& security : securities)
            {
                if (timed)
                {
                    limits.m_timedByClassAndSecurity[classCode][security].push_back(timedEntry);
                }
                else
                {
                    limits.m_byClassAndSecurity[classCode].emplace(security, deviation);
                }
            }
        }
    }
    else if (!classes.empty() || !securities.empty())
    {
        // Just one of the lists is filled here, since the case of both was handled above.
        const bool byClass = !classes.empty();
        // Both operands are lvalues of the same type, so the loop runs over the chosen set itself
        // and not over a copy.
        for (const std::string& code : byClass ? classes : securities)
        {
            if (timed)
            {
                (byClass ? limits.m_timedByClass : limits.m_timedBySecurity)[code].push_back(timedEntry);
            }
            else
            {
                (byClass ? limits.m_byClass : limits.m_bySecurity).emplace(code, deviation);
            }
        }
    }
    else if (timed)
    {
        // With neither classes nor securities the limit covers everything. The flag tells readers
        // that m_timedAll has been filled, as m_hasAll does for m_all.
        limits.m_hasTimedAll = true;
        limits.m_timedAll.push_back(timedEntry);
    }
    else
    {
        limits.m_hasAll = true;
        limits.m_all = deviation;
    }
}

// Reads "price[,text]" for one security, upper-casing the value first. "101.5,abc" is stored as
// the price and "ABC". A later line for the same security replaces the whole pair.
void TCacheOfRestrictions::ParseReferencePrice(std::map<std::string, std::pair<double, std::string>>& prices,
                                               const std::string& security, const std::string& value) const
{
    if (security.empty())
    {
        return;
    }
    const std::vector<std::string> items = splitItems(StrUpper(value));
    std::pair<double, std::string>& entry = prices[security];
    if (items.empty())
    {
        // A value without items still creates or resets the entry, with -1 for no price. It is not
        // passed over as an empty value is in the class list workers.
        entry = {-1, std::string()};
        return;
    }
    entry.first = items[0].empty() ? -1 : TIniParser::ReadDouble(items[0]);
    entry.second = items.size() > 1 ? items[1] : std::string();
}

// Reads a class and security list = "rest[,alert[,valuation class]]". The rest percent is
// required; "30" alone gives an alert percent of 0 and an empty valuation class.
void TCacheOfRestrictions::ParseRestOrdVolumeByAvgTurnover(TRestOrdVolumeByAvgTurnover& volumes, const std::string& key,
                                                           const std::string& value) const
{
    const std::vector<std::string> items = splitItems(value);
    if (items.empty() || items[0].empty())
    {
        return;
    }
    std::set<std::string> classes;
    std::set<std::string> securities;
    // Securities without a class are refused, because both maps are keyed by class first.
    if (!Utils::GetClassListAndSecListFromString(key, &classes, &securities, true) || classes.empty())
    {
        return;
    }
    TRestOrdVolumeValues values;
    values.m_restPercent = TIniParser::ReadDouble(items[0]);
    values.m_alertPercent = items.size() > 1 ? TIniParser::ReadDouble(items[1]) : 0;
    values.m_valuationClass = items.size() > 2 ? StrUpper(items[2]) : std::string();
    for (const std::string& classCode : classes)
    {
        // Without securities the values apply to the class as a whole. Otherwise they go only to
        // the pairs, and the class-wide entry is left alone. In both maps a later line overwrites
        // an earlier one.
        if (securities.empty())
        {
            volumes.m_byClass[classCode] = values;
            continue;
        }
        for (const std::string& security : securities)
        {
            volumes.m_byClassAndSecurity[classCode][security] = values;
        }
    }
}

void TCacheOfRestrictions::ParseAccessToComplexInstruments(std::set<std::string>& set, const std::string&,
                                                           const std::string& value) const
{
    // Items are upper-cased before they are stored, so a lookup in the set has to use upper case.
    // Lines add up; nothing is removed from the set.
    for (const std::string& item : splitItems(StrUpper(value)))
    {
        set.insert(item);
    }
}

void TCacheOfRestrictions::ParseQualifiedInvestors(bool& flag, const std::string&, const std::string& value) const
{
    // Only the exact text "1" sets the flag. Any other value, an empty one included, clears it, so
    // a later line can undo an earlier one.
    flag = value == "1";
}

void TCacheOfRestrictions::parseQuantity(TQtyToClassListAndSecList& record, const std::string& key,
                                         const std::string& value) const
{
    Utils::ParseQtyToClassListAndSecList(record, key, value);
}

// Unlike refillStorage, this neither resets nor indexes the storage, so lines from repeated calls
// add up and the index still has to be rebuilt after the last one.
template <class Storage>
void TCacheOfRestrictions::parseStorageLine(Storage& storage, const std::string& key, const std::string& value) const
{
    // Put in place and indexed with the template's other lines at its end.
    storage.ReadSettingString(key, value);
}

void TCacheOfRestrictions::parseIsinPrefixes(std::set<std::string>& set, const std::string&,
                                             const std::string& value) const
{
    // Prefixes keep their letter case, unlike the items of ParseAccessToComplexInstruments, and
    // add to those already in the set.
    for (const std::string& item : splitItems(value))
    {
        set.insert(item);
    }
}

void TCacheOfRestrictions::parseDescription(std::string& description, const std::string&,
                                            const std::string& value) const
{
    description = value;
}

void TCacheOfRestrictions::ParseProhibitedCPAndSettlementCurrencySettings(
    TProhibitedCPAndSettlementCurrencyStorage& storage, const std::string& key, const std::string& value)
{
    // A single line goes through ParseSettingString, whereas refillStorage reads a whole section
    // with ReadSettingString and rebuilds the index once. The three members below do the same for
    // their own storages.
    storage.ParseSettingString(key, value);
}

void TCacheOfRestrictions::ParseRestrictREPOWithCPBasedOnTermSettings(TRestrictREPOWithCPBasedOnTermStorage& storage,
                                                                      const std::string& key, const std::string& value)
{
    storage.ParseSettingString(key, value);
}

void TCacheOfRestrictions::ParseRestrictMaxValueForSettlementCurrencySettings(
    TRestrictMaxValueForSettlementCurrencyStorage& storage, const std::string& key, const std::string& value)
{
    storage.ParseSettingString(key, value);
}

void TCacheOfRestrictions::ParseRestrictMaxSettleDateByAssetTypeSettings(
    TMaxSettleDateByAssetTypeAndClassListStorage& storage, const std::string& key, const std::string& value)
{
    storage.ParseSettingString(key, value);
}

// The members that hand one template parameter or every entry of a global
// section to the worker over their field.
#define RESTRICTION_PARAM(param, member, worker, field)                                                                \
    void TCacheOfRestrictions::member(TRestrictions* record, const std::string& key, const std::string& value) const   \
    {                                                                                                                  \
        worker(record->field, key, value);                                                                             \
    }
// Each entry is passed on with its own key, and the section's name is ignored. The worker sees one
// entry at a time and the field is not reset first, so whether the first or last entry wins is the
// worker's rule. The section column is unused in this expansion; MakeGlobalParsers expands the
// same rows and uses it as the table key, so one row both defines the member and maps it.
#define RESTRICTION_SECTION(section, member, worker, field)                                                            \
    void TCacheOfRestrictions::member(TRestrictions* record, const std::string&, const TSettingsSection& entries)      \
        const                                                                                                          \
    {                                                                                                                  \
        for (const auto& [key, value] : entries)                                                                       \
        {                                                                                                              \
            worker(record->field, key, value);                                                                         \
        }                                                                                                              \
    }
#include "RestrictionDispatch.def"
#undef RESTRICTION_SECTION
#undef RESTRICTION_PARAM

// Has the signature of a template table member, so a parameter can be mapped to it and count as
// mapped in CheckParserTables while its line changes nothing.
void TCacheOfRestrictions::ParseNothing(TRestrictions*, const std::string&, const std::string&) const
{
}

// The same for the table of global sections; the type of the table entry picks the overload.
void TCacheOfRestrictions::ParseNothing(TRestrictions*, const std::string&, const TSettingsSection&) const
{
}

// This overload has the shape of a worker (field, key, value), so it can stand in the worker
// column for a field that is a set of strings.
void TCacheOfRestrictions::ParseNothing(std::set<std::string>&, const std::string&, const std::string&) const
{
}

void TCacheOfRestrictions::ParseMissingSection(TRestrictions*, const std::string&, const TSettingsSection&) const
{
}

void TCacheOfRestrictions::ParseGlobalSecurityAllowed(TRestrictions*, const std::string&, const TSettingsSection&) const
{
}

void TCacheOfRestrictions::ParseGlobalSoftSecurityAllowed(TRestrictions*, const std::string&,
                                                          const TSettingsSection&) const
{
}

void TCacheOfRestrictions::ParseAllowedIsinPrefix(TRestrictions* record, const std::string&,
                                                  const TSettingsSection& entries) const
{
    // Only this one parameter is read and the section's other entries are ignored. When it is
    // missing the record keeps its prefixes. The key passed on is empty because parseIsinPrefixes
    // does not use it.
    if (const DL::TIniFound value = TIniParser::FindParam(&entries, TIniParser::ipcAllowedISINPrefix))
    {
        parseIsinPrefixes(record->m_allowedIsinPrefix, std::string(), *value);
    }
}

// The section mixes two kinds of line, told apart by the start of the key: reference prices go to
// ParseReferencePrice, all others are read as price limits.
void TCacheOfRestrictions::ParseGlobalPriceLimitByTime(TRestrictions* record, const std::string&,
                                                       const TSettingsSection& entries) const
{
    const std::string& reference = TIniParser::GetIniParamCodeUp(TIniParser::ipcReferencePrice_);
    for (const auto& [key, value] : entries)
    {
        if (startsWith(StrUpper(key), reference))
        {
            // The prefix is matched on the upper-cased key but cut from the original one, so the
            // security keeps its letter case. This relies on upper-casing not changing the length.
            // A key that is only the prefix gives an empty security, which ParseReferencePrice
            // passes over.
            ParseReferencePrice(record->m_referencePrice, key.substr(reference.size()), value);
        }
        else
        {
            ParsePriceLimitToClassListAndSecListAndTime(record->m_priceLimitByTime, key, value);
        }
    }
}

void TCacheOfRestrictions::ParseGlobalRestOrdVolumeByAvgTurnover(TRestrictions* record, const std::string& name,
                                                                 const TSettingsSection& entries) const
{
    const std::string upper = StrUpper(name);
    // One member serves the main section and its "Soft_" twin, and the name tells which field to
    // fill. It stays null for any other name, and the record is then left alone.
    TRestOrdVolumeByAvgTurnover* target = nullptr;
    if (upper == TIniParser::GetIniSectCodeUp(iscRestOrdVolumeByAvgTurnover))
    {
        target = &record->m_restOrdVolumeByAvgTurnover;
    }
    else if (upper == TIniParser::GetIniSectCodeUp(iscSoft_RestOrdVolumeByAvgTurnover))
    {
        target = &record->m_softRestOrdVolumeByAvgTurnover;
    }
    if (target == nullptr)
    {
        return;
    }
    const std::string& basePeriod = TIniParser::GetIniParamCodeUp(TIniParser::ipcBasePeriod);
    for (const auto& [key, value] : entries)
    {
        // The hub reads the base period itself.
        if (StrUpper(key) != basePeriod)
        {
            ParseRestOrdVolumeByAvgTurnover(*target, key, value);
        }
    }
}

namespace
{
// The main storage when name is the main section, the additional one for
// its "Soft_" twin, else null.
template <class Storage>
Storage* storageOfSection(const std::string& name, EIniSectCodeNum main, Storage& mainStorage, EIniSectCodeNum soft,
                          Storage& softStorage)
{
    // Names are compared in upper case, so their letter case does not matter. The pointer refers
    // to one of the caller's two storages and owns nothing.
    const std::string upper = StrUpper(name);
    if (upper == TIniParser::GetIniSectCodeUp(main))
    {
        return &mainStorage;
    }
    return upper == TIniParser::GetIniSectCodeUp(soft) ? &softStorage : nullptr;
}

// The storage read anew from every entry of a section, put in order and
// indexed once at the end.
template <class Storage>
void refillStorage(Storage* storage, const TSettingsSection& entries)
{
    // Null comes from storageOfSection for a name that is neither section; both storages then keep
    // what they had.
    if (storage == nullptr)
    {
        return;
    }
    // The reset must come before the first line, or it would discard lines just read. A section
    // without entries still gets here, so it leaves the storage reset and not with its former
    // lines.
    storage->SetRestriction({});
    storage->ReserveReadLines(entries.size());
    for (const auto& [key, value] : entries)
    {
        storage->ReadSettingString(key, value);
    }
    // Has to follow the last line, as the index is built once from all of them.
    storage->RebuildSettingsIndex();
}
} // namespace

void TCacheOfRestrictions::ParseGlobalProhibitedCPAndSettlementCurrencySettings(TRestrictions* record,
                                                                                const std::string& name,
                                                                                const TSettingsSection& entries) const
{
    // The name picks the storage and only that one is refilled, so reading the main section leaves
    // the soft storage as it was, and the other way round. The next two members follow the same
    // pattern.
    refillStorage(
        storageOfSection(name, iscProhibitedCPAndSettlementCurrency, record->m_prohibitedCPAndSettlementCurrency,
                         iscSoft_ProhibitedCPAndSettlementCurrency, record->m_softProhibitedCPAndSettlementCurrency),
        entries);
}

void TCacheOfRestrictions::ParseGlobalRestrictREPOWithCPBasedOnTermSettings(TRestrictions* record,
                                                                            const std::string& name,
                                                                            const TSettingsSection& entries) const
{
    refillStorage(storageOfSection(name, iscRestrictREPOWithCPBasedOnTerm, record->m_restrictREPOWithCPBasedOnTerm,
                                   iscSoft_RestrictREPOWithCPBasedOnTerm, record->m_softRestrictREPOWithCPBasedOnTerm),
                  entries);
}

void TCacheOfRestrictions::ParseGlobalRestrictMaxValueForSettlementCurrencySettings(
    TRestrictions* record, const std::string& name, const TSettingsSection& entries) const
{
    refillStorage(storageOfSection(name, iscRestrictMaxValueForSettlementCurrency,
                                   record->m_restrictMaxValueForSettlementCurrency,
                                   iscSoft_RestrictMaxValueForSettlementCurrency,
                                   record->m_softRestrictMaxValueForSettlementCurrency),
                  entries);
}

void TCacheOfRestrictions::ParseGlobalRestrictMaxSettleDateByAssetTypeSettings(TRestrictions* record,
                                                                               const std::string&,
                                                                               const TSettingsSection& entries) const
{
    // There is a single storage for this setting, so the name is not examined and the pointer is
    // never null.
    refillStorage(&record->m_maxSettleDateByAssetType, entries);
}

// Builds the table from section name to member. Keys are upper-cased, so a lookup must upper-case
// its name too. If two rows named the same section, the later row would win, because entries are
// assigned and not inserted.
TCacheOfRestrictions::TGlobalParsers TCacheOfRestrictions::MakeGlobalParsers()
{
    TGlobalParsers parsers;
#define RESTRICTION_SECTION(section, member, worker, field)                                                            \
    parsers[TIniParser::GetIniSectCodeUp(section)] = &TCacheOfRestrictions::member;
// Rows of this kind carry no worker or field: their members are written out by hand above, and
// only the mapping is generated.
#define RESTRICTION_SECTION_OWN(section, member)                                                                       \
    parsers[TIniParser::GetIniSectCodeUp(section)] = &TCacheOfRestrictions::member;
#include "RestrictionDispatch.def"
#undef RESTRICTION_SECTION_OWN
#undef RESTRICTION_SECTION
    return parsers;
}

// The counterpart of MakeGlobalParsers for template parameters, keyed by the upper-cased parameter
// name. It expands the parameter rows of the same list.
TCacheOfRestrictions::TTemplateParsers TCacheOfRestrictions::MakeTemplateParsers()
{
    TTemplateParsers parsers;
#define RESTRICTION_PARAM(param, member, worker, field)                                                                \
    parsers[TIniParser::GetIniParamCodeUp(TIniParser::param)] = &TCacheOfRestrictions::member;
// Maps parameters whose member has a body of its own, where RESTRICTION_PARAM rows have theirs
// generated by the earlier expansion.
#define RESTRICTION_PARAM_OWN(param, member)                                                                           \
    parsers[TIniParser::GetIniParamCodeUp(TIniParser::param)] = &TCacheOfRestrictions::member;
#include "RestrictionDispatch.def"
#undef RESTRICTION_PARAM_OWN
#undef RESTRICTION_PARAM
    return parsers;
}

// Compares both tables with the list of supported restriction settings and returns one message per
// gap, or no errors when every name is mapped. It goes on after a gap, so a single call reports
// them all. The check runs one way: a mapped name that is not in the list is not reported.
CErrors TCacheOfRestrictions::CheckParserTables(const TGlobalParsers& globalParsers,
                                                const TTemplateParsers& templateParsers)
{
    CErrors errors;
    for (const TIniParser::TSupParamAndSectCodes& row :
         TIniParser::GetSupParamAndSectCodes()[TIniParser::estRestrictionTemplate])
    {
        const auto section = static_cast<EIniSectCodeNum>(row.sectCode);
        // The section is tested for every row, including rows that name no parameter.
        if (globalParsers.count(TIniParser::GetIniSectCodeUp(section)) == 0)
        {
            errors += "Not mapped CacheOfRestrictions global parsing function for section \"" +
                      TIniParser::GetIniSectCode(section) + "\".\n";
        }
        const auto param = static_cast<TIniParser::EIniParamCodeNum>(row.paramCode);
        // ipcNone marks a row without a template parameter, so there is nothing to look up in the
        // second table.
        if (param != TIniParser::ipcNone && templateParsers.count(TIniParser::GetIniParamCodeUp(param)) == 0)
        {
            errors += "Not mapped CacheOfRestrictions template parsing function for param \"" +
                      TIniParser::GetIniParamCode(param) + "\".\n";
        }
    }
    return errors;
}
} // namespace DL
