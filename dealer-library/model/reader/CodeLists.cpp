/*
 * Turns delimited setting texts into vectors, sets and quantity records, and maps currency codes
 * to their main substitutes. The positional lists are cut by BoardListToVector_Body, which keeps
 * empty slices unless told otherwise, so that a field's place decides its meaning. Quantity keys
 * are taken apart from the end: first the interval, then the securities, then the classes, and the
 * quantity is filed by which of these sets are filled. The currency functions settle the ruble
 * code first and then ask the hub for a substitute; their character buffers must hold 13 bytes.
 */
#include "CodeLists.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "CLocale.h"
#include "EmptyValues.h"
#include "EngineConstants.h"
#include "HubServices.h"
#include "Rounding.h"
#include "StorageTypes.h"
#include "TIniParser.h"
#include "Tolerance.h"

// Appends to the vector without clearing it. Each character of delimiters ends a slice, and spaces
// are dropped even inside one: "A B,,C" gives "AB", "" and "C".
void BoardListToVector_Body(const char* text, const char* delimiters, bool withoutDuplicates, bool skipEmpty,
                            std::vector<std::string>& vector)
{
    // Without this, an empty text would yield one empty slice instead of none.
    if (DL::IsNullOrEmpty(text))
    {
        return;
    }
    std::set<std::string> seen;
    std::string slice;
    const auto endSlice = [&]()
    {
        // The first occurrence stays in its place. Empty slices count as duplicates of each other
        // too, so at most one survives here even when skipEmpty is off.
        const bool repeated = withoutDuplicates && !seen.insert(slice).second;
        if (!repeated && !(skipEmpty && slice.empty()))
        {
            vector.push_back(slice);
        }
        slice.clear();
    };
    for (const char* p = text; *p != '\0'; ++p)
    {
        if (std::strchr(delimiters, *p) != nullptr)
        {
            endSlice();
        }
        else if (*p != ' ')
        {
            slice += *p;
        }
    }
    // The last slice has no delimiter after it; a text ending in a delimiter therefore gives a
    // final empty slice.
    endSlice();
}

namespace DL
{
namespace
{
const std::string& keyword(TIniParser::EIniParamCodeNum code)
{
    return TIniParser::GetIniParamCodeUp(code);
}

// A number of "%lf" in the C locale; false when the slice holds none.
bool readNumber(const std::string& slice, double& value)
{
    char* end = nullptr;
    const char* start = slice.c_str();
    while (AsciiIsSpace(static_cast<unsigned char>(*start)))
    {
        ++start;
    }
    const double v = strtod_l(start, &end, CNumericLocale());
    // Nothing was converted, so value stays as it was. Text after a number is not checked: "0.5x"
    // reads as 0.5.
    if (end == start)
    {
        return false;
    }
    value = v;
    return true;
}

template <class T>
std::vector<T> integerList(const char* text, T defaultValue)
{
    std::vector<T> values;
    for (const std::string& slice : BoardListToVector(text, ',', false))
    {
        // The default stands in for an empty slice only: "5,,x" with the default 9 gives 5, 9 and
        // 0, as strtoll returns 0 for text without digits.
        values.push_back(slice.empty() ? defaultValue : static_cast<T>(std::strtoll(slice.c_str(), nullptr, 10)));
    }
    return values;
}

std::set<std::string> splitSorted(const std::string& list)
{
    const std::vector<std::string> slices = BoardListToVector(list.c_str(), ',', false);
    return std::set<std::string>(slices.begin(), slices.end());
}

std::string joinSet(const std::set<std::string>& set)
{
    std::string text;
    GetRowWithDelimsFromListRows(text, set.begin(), set.end(), ",");
    return text;
}

template <class Map, class Key>
void appendInterval(Map& map, const Key& key, int32_t interval, int64_t quantity)
{
    // The key is created on first use, and further pairs for it are appended in the order they
    // arrive.
    map[key].emplace_back(interval, quantity);
}
} // namespace

std::vector<std::string> BoardListToVector(const char* text, char delimiter, bool skipEmpty)
{
    const char delimiters[2] = {delimiter, '\0'};
    return BoardListToVector(text, delimiters, skipEmpty);
}

std::vector<std::string> BoardListToVector(const char* text, const char* delimiters, bool skipEmpty)
{
    std::vector<std::string> slices;
    BoardListToVector_Body(text, delimiters, false, skipEmpty, slices);
    return slices;
}

std::vector<std::string> BoardListToVectorWithoutDuplicates(const char* text, bool skipEmpty, char delimiter)
{
    const char delimiters[2] = {delimiter, '\0'};
    std::vector<std::string> slices;
    BoardListToVector_Body(text, delimiters, true, skipEmpty, slices);
    return slices;
}

std::vector<int64_t> StringListToInt64Vector(const char* text, int64_t defaultValue)
{
    return integerList<int64_t>(text, defaultValue);
}

std::vector<int32_t> StringListToIntVector(const char* text, int32_t defaultValue)
{
    return integerList<int32_t>(text, defaultValue);
}

std::vector<double> StringListToDoubleVector(const char* text)
{
    std::vector<double> values;
    for (const std::string& slice : BoardListToVector(text, ',', false))
    {
        // An empty slice becomes 0, so the later values keep their positions.
        values.push_back(strtod_l(slice.c_str(), nullptr, CNumericLocale()));
    }
    return values;
}

TSecurityDiscounts StringListToDiscountVector(const char* text)
{
    TSecurityDiscounts discounts;
    // Commas and bars are equal separators here, and empty slices are kept because the position
    // selects the member.
    const std::vector<std::string> slices = BoardListToVector(text, ",|", false);
    // Text order: KLong, KShort, DLong, DShort, DLong_min, DShort_min.
    struct NumberSlice
    {
        double TSecurityDiscounts::*member;
        // A price can fall by no more than the whole of itself, so the long discounts are bounded
        // by 1; a rise has no such bound.
        bool upToOne;
    };
    static const NumberSlice numbers[] = {
        {&TSecurityDiscounts::KLong, false},    {&TSecurityDiscounts::KShort, false},
        {&TSecurityDiscounts::DLong, true},     {&TSecurityDiscounts::DShort, false},
        {&TSecurityDiscounts::DLong_min, true}, {&TSecurityDiscounts::DShort_min, false},
    };
    // Missing slices leave the record's defaults, and slices after the ninth are ignored.
    for (size_t i = 0; i < slices.size() && i < 9; ++i)
    {
        const std::string& slice = slices[i];
        if (i < 6)
        {
            double value = 0;
            // An empty, unreadable, negative or too large number leaves the member's default. In
            // "1,1,1.5,1.5" the third value is refused as a long discount, while the fourth is
            // stored as a short one.
            if (!slice.empty() && readNumber(slice, value) && MIsGEZero(value) &&
                (!numbers[i].upToOne || MIsLE(value, 1)))
            {
                discounts.*numbers[i].member = value;
            }
        }
        else if (i == 6)
        {
            discounts.currency = slice;
        }
        else
        {
            (i == 7 ? discounts.flag1 : discounts.flag2) = StrToIntDef(slice.c_str(), 0) != 0;
        }
    }
    return discounts;
}

std::string RemoveFromStringList(const std::string& list, const std::string& code)
{
    if (list.empty())
    {
        return list;
    }
    // The way through a set also sorts the list and drops duplicates, even when the code is not in
    // it: "C,A,B,A" without "B" becomes "A,C".
    std::set<std::string> codes = splitSorted(list);
    codes.erase(code);
    return joinSet(codes);
}

// Reads up to five positional coefficients. The text must not be null, and the result may be
// shorter than five values: "2,3" gives just 2 and 3.
std::vector<double> GetSecurityCoefFromParamString(const char* text)
{
    static const double defaults[] = {1, 1, -1, -1, -1};
    std::vector<double> values;
    std::string field;
    size_t position = 1;
    const auto endField = [&]()
    {
        if (!field.empty())
        {
            values.push_back(strtod_l(field.c_str(), nullptr, CNumericLocale()));
        }
        else
        {
            // An empty field fills its own position and those after it up to the fifth: "2," gives
            // 2, 1, -1, -1, -1, and an empty text gives the five defaults.
            for (size_t n = position; n <= 5; ++n)
            {
                values.push_back(defaults[n - 1]);
            }
        }
        field.clear();
        ++position;
    };
    for (const char* p = text; *p != '\0'; ++p)
    {
        if (*p == ',')
        {
            endField();
        }
        else if (AsciiIsDigit(static_cast<unsigned char>(*p)) || *p == '.')
        {
            // Other characters are dropped rather than ending the field, a minus sign included, so
            // "-2" reads as 2.
            field += *p;
        }
    }
    endField();
    return values;
}

void ConvertStringList(const MDL_Array<char*>* list, std::set<std::string>& set)
{
    // Earlier content of the set is discarded. The strings are copied, so the set does not depend
    // on the list afterwards; neither the list nor its items may be null.
    set.clear();
    for (uint64_t i = 0; i < list->count; ++i)
    {
        set.insert(list->items[i]);
    }
}

void ConvertAndCleanStringList(const MDL_Array<char*>* list, std::set<std::string>& set, EClassSettingType kind)
{
    ConvertStringList(list, set);
    // The cleaning works on the copied set, so the source list stays whole.
    EraseRowsWithLengthZeroOrGreaterMaxLength(set, kind);
}

void ConvertArrayStringsToString(const MDL_Array<char*>* list, std::string& text)
{
    // Passing through a set leaves the joined text sorted and free of duplicates.
    std::set<std::string> set;
    ConvertStringList(list, set);
    GetRowWithDelimsFromListRows(text, set.begin(), set.end(), ",");
}

void ParseInMapStrToRowList(std::map<std::string, std::set<std::string>>& map, const std::string& key,
                            const std::string& list)
{
    // The first list given for a key wins; a later one is ignored, not merged.
    if (key.empty() || map.count(key) != 0)
    {
        return;
    }
    // The map's own set is filled in place, so the key exists even if the list yields no rows.
    std::set<std::string>& rows = map.emplace(key, emptyRowList_).first->second;
    ParseRowWithDelimsToListRows(&rows, list, ",");
}

void AddIndexToListIfValid(std::vector<int64_t>& vector, int64_t index)
{
    // -1 is the one value treated as no index; other negative numbers are stored.
    if (index != -1)
    {
        vector.push_back(index);
    }
}

namespace Utils
{
std::vector<std::string> FindStringsIntersection(const std::set<std::string>& first,
                                                 const std::set<std::string>& second)
{
    std::vector<std::string> common;
    // The algorithm needs both ranges sorted, which std::set guarantees, and its output is sorted
    // as well.
    std::set_intersection(first.begin(), first.end(), second.begin(), second.end(), std::back_inserter(common));
    return common;
}

namespace
{
// "<ALL>" (looked for in the upper-cased copy when asked) leaves the set as
// it is; otherwise the set is filled from the copy or from the text itself.
bool fillListUnlessAll(const std::string& text, std::set<std::string>* set, bool upperCase, bool fromCopy)
{
    // False means that nothing was given, whereas "<ALL>" returns true with the set untouched;
    // callers tell the two cases apart by the result, not by an empty set.
    if (text.empty())
    {
        return false;
    }
    const std::string copy = upperCase ? StrUpper(text) : text;
    // The keyword is searched for anywhere in the text, so "A,<ALL>" means everything and A is not
    // stored.
    if (copy.find(keyword(TIniParser::ipcALL)) == std::string::npos)
    {
        ParseRowWithDelimsToListRows(set, fromCopy ? copy : text, ",");
    }
    return true;
}
} // namespace

bool GetClassListFromString(const std::string& text, std::set<std::string>* set, bool upperCase)
{
    // With upperCase set, the stored class codes are upper-cased too.
    return fillListUnlessAll(text, set, upperCase, true);
}

bool GetSecListFromString(const std::string& text, std::set<std::string>* set, bool upperCase)
{
    // Upper-casing serves the keyword search alone; the codes are stored as they stand in the text
    // passed in.
    return fillListUnlessAll(text, set, upperCase, false);
}

bool GetClassListAndSecListFromString(const std::string& text, std::set<std::string>* classSet,
                                      std::set<std::string>* secSet, bool upperCase)
{
    const std::string copy = upperCase ? StrUpper(text) : text;
    const std::string& instr = TIniParser::GetIniParamCode(TIniParser::ipc_INSTR_);
    const size_t at = copy.find(instr);
    const std::string classPart = at == std::string::npos ? copy : copy.substr(0, at);
    // Cut from the copy, so with upperCase set the security codes do reach the set in upper case.
    // A text without the marker is all class part.
    const std::string secPart = at == std::string::npos ? std::string() : copy.substr(at + instr.size());
    if (!GetClassListFromString(classPart, classSet, upperCase))
    {
        // An empty class part fails before the securities are read, so neither set has changed.
        return false;
    }
    // The result is ignored because the security part is optional; an empty security set puts no
    // limit on securities.
    GetSecListFromString(secPart, secSet, upperCase);
    return true;
}

bool GetIntervalFromString(const std::string& text, int32_t* interval, size_t* position)
{
    if (text.empty())
    {
        // Neither output is written here, so the caller must set both beforehand.
        return false;
    }
    const std::string& word = keyword(TIniParser::ipc_INTERVAL_);
    // The index found in the upper-cased copy is applied to the text itself, which relies on
    // StrUpper keeping the length. A keyword without a number after it gives interval 0.
    const size_t at = StrUpper(text).find(word);
    // The position is set to the end in this case, so that a caller cutting the text there keeps
    // all of it.
    if (at == std::string::npos)
    {
        *position = text.size();
        return false;
    }
    *position = at;
    *interval = static_cast<int32_t>(std::strtol(text.c_str() + at + word.size(), nullptr, 10));
    return true;
}

namespace
{
int64_t quantityOf(const std::string& qtyText)
{
    // Preset so that the quantity is defined, as -1, if GetQtyFromString stores nothing.
    long quantity = -1;
    GetQtyFromString(qtyText, quantity);
    return quantity;
}

// The classes and securities of a key; false leaves the record unchanged.
bool splitKey(const std::string& listPart, std::set<std::string>& classes, std::set<std::string>& securities)
{
    // No upper-casing: the codes of a key keep their case, and its keywords must match as written.
    return GetClassListAndSecListFromString(listPart, &classes, &securities, false);
}
} // namespace

void ParseQtyToClassListAndSecList(TQtyToClassListAndSecList& record, const std::string& keyText,
                                   const std::string& qtyText)
{
    const int64_t quantity = quantityOf(qtyText);
    std::set<std::string> classes;
    std::set<std::string> securities;
    // An empty key, or one without a class part, adds nothing to the record.
    if (!splitKey(keyText, classes, securities))
    {
        return;
    }
    // Both sets filled means every pairing: classes A and B with security X give the entries (A,
    // X) and (B, X).
    if (!classes.empty() && !securities.empty())
    {
        for (const std::string& classCode : classes)
        {
            for (const std::string& secCode : securities)
            {
                // emplace does not overwrite, so the quantity of the first key that names a pair
                // stays.
                record.qtyByClassAndSec.emplace(std::make_pair(classCode, secCode), quantity);
            }
        }
    }
    else if (!classes.empty())
    {
        for (const std::string& classCode : classes)
        {
            record.qtyByClass.emplace(classCode, quantity);
        }
    }
    else if (!securities.empty())
    {
        // Reached, for instance, with "<ALL>" as the class part, since an empty one has already
        // failed in splitKey.
        for (const std::string& secCode : securities)
        {
            record.qtyBySec.emplace(secCode, quantity);
        }
    }
    else
    {
        // Neither classes nor securities limit the key. Unlike the map entries, a later key of
        // this kind replaces the earlier quantity.
        record.all = true;
        record.qtyForAll = quantity;
    }
}

void ParseQtyToClassListAndSecListAndInterval(TQtyToClassListAndSecListAndInterval& record, const std::string& keyText,
                                              const std::string& qtyText)
{
    const int64_t quantity = quantityOf(qtyText);
    // A key without an interval keeps the record's own interval and so counts as plain below.
    int32_t interval = record.interval;
    // GetIntervalFromString leaves the position alone for an empty key, so it needs a valid start
    // value.
    size_t position = keyText.size();
    GetIntervalFromString(keyText, &interval, &position);
    std::set<std::string> classes;
    std::set<std::string> securities;
    // The interval is cut off first; otherwise it would be read as part of the last code.
    if (!splitKey(keyText.substr(0, position), classes, securities))
    {
        return;
    }
    // Naming the record's own interval equals naming none: with a record interval of 60, a key for
    // 60 goes to the plain maps and a key for 30 to the interval lists.
    const bool plain = interval == record.interval;
    if (!classes.empty() && !securities.empty())
    {
        for (const std::string& classCode : classes)
        {
            for (const std::string& secCode : securities)
            {
                if (plain)
                {
                    // The first plain quantity of a pair stays, whereas the interval lists below
                    // collect each one they are given, repeated intervals included.
                    record.qtyByClassAndSec.emplace(std::make_pair(classCode, secCode), quantity);
                }
                else
                {
                    appendInterval(record.intervalsByClassAndSec[classCode], secCode, interval, quantity);
                }
            }
        }
    }
    else if (!classes.empty())
    {
        for (const std::string& classCode : classes)
        {
            if (plain)
            {
                record.qtyByClass.emplace(classCode, quantity);
            }
            else
            {
                appendInterval(record.intervalsByClass, classCode, interval, quantity);
            }
        }
    }
    else if (!securities.empty())
    {
        for (const std::string& secCode : securities)
        {
            if (plain)
            {
                record.qtyBySec.emplace(secCode, quantity);
            }
            else
            {
                appendInterval(record.intervalsBySec, secCode, interval, quantity);
            }
        }
    }
    else if (plain)
    {
        // The plain and the interval case have separate flags, so one record can hold both from
        // different keys.
        record.allWithoutInterval = true;
        record.qtyForAll = quantity;
    }
    else
    {
        record.allWithIntervals = true;
        record.intervalsForAll.emplace_back(interval, quantity);
    }
}

bool GetDeviationMiddleReject(const std::string& text, TDeviationMiddleReject& limit)
{
    if (text.empty())
    {
        return false;
    }
    // Upper-cased for the price type name. The slices are positional: "0.5,,1" gives deviation
    // 0.5, the last price as the type, and a set flag.
    const std::vector<std::string> slices = BoardListToVector(StrUpper(text).c_str(), ',', false);
    // -1 marks a missing deviation; text that is not a number gives 0 instead.
    limit.deviation = slices.empty() || slices[0].empty() ? -1 : strtod_l(slices[0].c_str(), nullptr, CNumericLocale());
    limit.priceType = slices.size() < 2 || slices[1].empty()
                          ? static_cast<uint32_t>(MDL_PRICE_LAST)
                          : static_cast<uint32_t>(TIniParser::GetPriceType(slices[1]));
    // Just the number 1 sets the flag; a missing slice, 0 or 2 leaves it off.
    limit.flag = slices.size() >= 3 && !slices[2].empty() && std::strtol(slices[2].c_str(), nullptr, 10) == 1;
    return true;
}
} // namespace Utils

// Returns false and leaves the code alone when there is no hub or the hub knows no substitute. The
// buffer must hold 13 bytes.
bool ReplaceCurrToMainMultiCurr(const IHubServices* hub, char* code)
{
    if (hub == nullptr)
    {
        return false;
    }
    const char* main = hub->GetMainSubstituteCurrency(code);
    if (main == nullptr)
    {
        return false;
    }
    strncpy_0(code, main, 13);
    return true;
}

void ReplaceToDefaultCurrOpCurrencyIfNeeded(const IHubServices* hub, char* code)
{
    if (IsNullOrEmpty(code))
    {
        return;
    }
    // Both ruble codes are settled before the hub is asked, so its answer does not depend on which
    // of them was written.
    if (std::strcmp(code, "RUB") == 0 || std::strcmp(code, "RUR") == 0)
    {
        ReplaceToDefaultRubles(code);
    }
    // The result is ignored: without a substitute the code stays as it is, and with a null hub
    // just the ruble step takes effect.
    ReplaceCurrToMainMultiCurr(hub, code);
}

void ReplaceToDefaultCurrOpCurrencyIfNeeded(const IHubServices* hub, std::string& code)
{
    // The text passes through a 13-byte field, so a code longer than 12 characters comes back
    // shortened even if nothing is replaced.
    char field[13];
    strncpy_0(field, code, sizeof field);
    ReplaceToDefaultCurrOpCurrencyIfNeeded(hub, field);
    code = field;
}

void FillBaseCurrencyForCurrOp(const IHubServices* hub, const char* securityCode, char* currency)
{
    // strnlen stops after three characters, so "USDRUB" gives "USD" and a shorter code gives what
    // it has.
    strncpy_0(currency, std::string(securityCode, strnlen(securityCode, 3)), 13);
    ReplaceToDefaultCurrOpCurrencyIfNeeded(hub, currency);
}

void FillQuoteCurrencyForCurrOp(const IHubServices* hub, const char* securityCode, char* currency)
{
    // Bytes are counted from 1 in the description of the codes: a code
    // shorter than the part asked for gives what it has.
    const std::string code(securityCode);
    // substr throws when it starts past the end of the string, hence the check.
    const auto part = [&code](size_t from, size_t length)
    { return from < code.size() ? code.substr(from, length) : std::string(); };
    // Zeros in place of the second currency stand for rubles, as in "USD000"; the hub may still
    // substitute the ruble code.
    if (part(3, 3) == "000")
    {
        ReplaceToDefaultRubles(currency);
        ReplaceCurrToMainMultiCurr(hub, currency);
        return;
    }
    // "EUR/USD" and "EUR_USD" skip the separator and "EURUSD" has none; all three give "USD". For
    // "EUR" alone the part is empty, and the replacement below leaves it so.
    const bool separated = code.size() > 3 && (code[3] == '/' || code[3] == '_');
    strncpy_0(currency, part(separated ? 4 : 3, 3), 13);
    ReplaceToDefaultCurrOpCurrencyIfNeeded(hub, currency);
}

std::string GetMainMultiCurrForCurr(const IHubServices* storage, const char* code)
{
    // Works on strings throughout, so the code is not cut to a 13-byte field as in
    // GetMainMultiCurrency. Without a storage or a substitute, the result is the code after the
    // ruble step.
    std::string result = ReplaceRubRurToDefaultRubles(code);
    if (storage != nullptr)
    {
        const char* main = storage->GetMainSubstituteCurrency(result.c_str());
        if (main != nullptr)
        {
            result = main;
        }
    }
    return result;
}

std::string GetMainMultiCurrency(const IHubServices* hub, const std::string& code)
{
    // The replacement works in place, so a copy protects the caller's code.
    std::string copy(code);
    ReplaceToDefaultCurrOpCurrencyIfNeeded(hub, copy);
    return copy;
}
} // namespace DL
