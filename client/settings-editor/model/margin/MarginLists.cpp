/*
 * Turns the lists and the two compound values of a margin section into ini text and back, and
 * decides whether a list has to be written at all. On reading, a line is split into code and value
 * and the value into items by position, with a default for an item that is missing or no number,
 * and the list is sorted at the end. On writing, the list writers except
 * WritePrefixedSecurityValues pass their records to ListToWrite with one comparison for order and
 * one for sameness, then write a key for each record it hands back. A list is therefore written
 * whole or not at all, never as single changed records. Formatter and parser of a kind share the
 * item positions, so a change to one needs the same change in the other.
 */
#include "model/margin/MarginLists.h"

#include <algorithm>
#include <cmath>

#include "model/ListOrderings.h"
#include "model/SectionIo.h"
#include "model/SectionRules.h"
#include "text/DealerEditorUtils.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// The tolerance is absolute, not scaled: it absorbs rounding noise in small numbers such as rates,
// while from about 1000 upwards neighbouring doubles already lie further apart than 1e-13 and only
// equal values pass. NaN is near nothing, not even itself.
bool Near(double a, double b)
{
    return std::fabs(a - b) < 1e-13;
}

// An unset value becomes a blank item, not a missing one, so the items after it keep their
// positions. Zero is above the bound and is written as a number.
AnsiString UnsetOrNumber(double value)
{
    return value <= -0.00001 ? AnsiString() : NumberText(value);
}

// The fallback is returned explicitly on failure, so the result does not depend on what ReadNumber
// leaves in its output when it fails.
double NumberOr(const AnsiString& text, double fallback)
{
    double value = fallback;
    return ReadNumber(text, value) ? value : fallback;
}

// Items at commas, trimmed, empty items kept: positions matter.
std::vector<AnsiString> Positions(const AnsiString& text, std::size_t limit)
{
    std::vector<AnsiString> items;
    std::size_t from = 0;
    // The limit is tested before an item is taken, so text beyond it is dropped and not joined to
    // the last item: "a,b,c" with a limit of 2 gives "a" and "b". Text without a comma, even empty
    // text, still gives one item. ReadCorrelations relies on that when it takes items[0]
    // unchecked.
    while (items.size() < limit)
    {
        const std::size_t comma = text.find(',', from);
        items.push_back(Trim(text.substr(from, comma == AnsiString::npos ? AnsiString::npos : comma - from)));
        if (comma == AnsiString::npos)
        {
            break;
        }
        // After a trailing comma this is the length of the text, and the next round adds an empty
        // item for it: "a," gives "a" and "".
        from = comma + 1;
    }
    return items;
}

// The code of a "_coef" or "_disc" line: the key (its first 30 characters)
// must end with the ending; the code is what stands before the first one.
bool ListLineCode(const AnsiString& line, const AnsiString& ending, AnsiString& code, AnsiString& value)
{
    const std::size_t equals = line.find('=');
    if (equals == AnsiString::npos || equals == 0)
    {
        return false;
    }
    // The line is cut before the ending is tested, so the ending counts only when it lies within
    // the first 30 characters.
    const AnsiString key = Trim(line.substr(0, std::min<std::size_t>(equals, 30)));
    if (!EndsNoCase(key, ending))
    {
        return false;
    }
    // The search runs on a lowered copy, so the ending has to be passed in small letters, as both
    // callers do. The code itself is cut from the untouched line: "Abc_COEF=1,2" gives the code
    // "Abc" and the value "1,2".
    const std::size_t at = LowerCase(line).find(ending);
    code = Trim(line.substr(0, at)).substr(0, 20);
    value = Trim(line.substr(equals + 1));
    return true;
}

// Like the comparisons below it, returns a negative, zero or positive number; ListToWrite sorts by
// whether it is below zero.
int CompareWeights(const TSecurityWeight* a, const TSecurityWeight* b)
{
    return CompareBytes(a->code, b->code);
}

int CompareTags(const TBoardTag* a, const TBoardTag* b)
{
    return CompareBytes(a->key, b->key);
}

// trdAcc only decides the order among records of one class code. It is not part of the sameness
// test in WriteSecurityListValues.
int CompareAllowed(const TAllowedSecurity* a, const TAllowedSecurity* b)
{
    const int byClass = CompareBytes(a->classCode, b->classCode);
    return byClass ? byClass : CompareBytes(a->trdAcc, b->trdAcc);
}

int CompareCodes(const TCodeList* a, const TCodeList* b)
{
    return CompareBytes(a->code, b->code);
}

} // namespace

// ------------------------------------------------------- coefficients

void NormalizeSecurityWeight(TSecurityWeight& weight)
{
    // A weight has no unset state: the -1 that the parser gives for a missing item ends up as 1
    // here. Zero is a weight of its own and stays.
    if (weight.longWeight < 0)
    {
        weight.longWeight = 1;
    }
    if (weight.shortWeight < 0)
    {
        weight.shortWeight = 1;
    }
    // The range test is negated as a whole, so NaN, which fails both comparisons, becomes unset as
    // well. The bounds carry a small tolerance, which lets 100 itself pass. The two volumes are
    // not touched: a negative volume stays and is later written as a blank item.
    if (!(weight.discountDeviation >= -1e-13 && weight.discountDeviation < 100.0000000000001))
    {
        weight.discountDeviation = -1;
    }
}

// An entry of the default weights and no limits is written too: the
// security added stays in the list.
AnsiString FormatSecurityWeight(const TSecurityWeight& weight)
{
    // Five items in the order in which ParseSecurityWeights reads them. With both weights 1 and
    // nothing else set, the text is the two numbers followed by three blank items.
    return NumberText(weight.longWeight) + "," + NumberText(weight.shortWeight) + "," +
           UnsetOrNumber(weight.longVolume) + "," + UnsetOrNumber(weight.shortVolume) + "," +
           UnsetOrNumber(weight.discountDeviation);
}

bool SameSecurityWeight(const TSecurityWeight& a, const TSecurityWeight& b)
{
    return a.code == b.code && Near(a.longWeight, b.longWeight) && Near(a.shortWeight, b.shortWeight) &&
           Near(a.longVolume, b.longVolume) && Near(a.shortVolume, b.shortVolume) &&
           Near(a.discountDeviation, b.discountDeviation);
}

void ParseSecurityWeights(const TStrings& lines, TOwnedList<TSecurityWeight>& list)
{
    for (int i = 0; i < lines.Count(); ++i)
    {
        AnsiString code;
        AnsiString value;
        if (!ListLineCode(lines.Strings(i), "_coef", code, value))
        {
            continue;
        }
        const std::vector<AnsiString> items = Positions(value, 50);
        // A missing item and one that is no number both give -1. A line with the single item 0.8
        // thus gives a longWeight of 0.8 and a shortWeight of -1, which the normalising below
        // turns into 1.
        const auto at = [&items](std::size_t n) { return n < items.size() ? NumberOr(items[n], -1) : -1.0; };
        auto weight = std::make_unique<TSecurityWeight>();
        weight->code = code;
        weight->longWeight = at(0);
        weight->shortWeight = at(1);
        weight->longVolume = at(2);
        weight->shortVolume = at(3);
        weight->discountDeviation = at(4);
        NormalizeSecurityWeight(*weight);
        list.push_back(std::move(weight));
    }
    // Sorts even when no line matched. ReadMarginSection counts on this when it passes no lines
    // for a record that already has lists.
    SortSecurityWeights(list);
}

void WriteSecurityWeights(TMemIniFile& ini, const AnsiString& section, const AnsiString& suffix, bool full,
                          const TOwnedList<TSecurityWeight>* base, const TOwnedList<TSecurityWeight>& list)
{
    std::vector<const TSecurityWeight*> sorted;
    // False means that the base holds the same records, and the section then gets no key of this
    // list. Otherwise sorted holds all records, in byte order of their codes.
    if (!ListToWrite(full, base, list, CompareWeights, SameSecurityWeight, sorted))
    {
        return;
    }
    for (const TSecurityWeight* weight : sorted)
    {
        const AnsiString value = FormatSecurityWeight(*weight);
        if (!value.empty())
        {
            ini.WriteString(section, weight->code + suffix, value);
        }
    }
}

// ------------------------------------------------------------ discounts

void ClampSecurityDiscount(TSecurityDiscounts& discount)
{
    // Only an upper bound: a negative, unset value passes through min unchanged.
    discount.DLong = std::min(discount.DLong, 1.0);
    discount.DMinLong = std::min(discount.DMinLong, 1.0);
}

AnsiString FormatSecurityDiscount(const TSecurityDiscounts& d)
{
    AnsiString value = UnsetOrNumber(d.KLong) + "," + UnsetOrNumber(d.KShort) + "," + UnsetOrNumber(d.DLong) + "," +
                       UnsetOrNumber(d.DShort) + "," + UnsetOrNumber(d.DMinLong) + "," + UnsetOrNumber(d.DMinShort);
    // The three tail parts are added together as soon as one of them is set, so that each keeps
    // its place. With flagB 1 and the other two unset, the value ends in "|||1".
    if (!Trim(d.text).empty() || d.flagA > 0 || d.flagB > 0)
    {
        // Each flag is written whenever it is set, so both survive a save.
        value += "|" + d.text + "|" + (d.flagA > 0 ? IntToStr(d.flagA) : AnsiString()) + "|" +
                 (d.flagB > 0 ? IntToStr(d.flagB) : AnsiString());
    }
    return value;
}

bool SameSecurityDiscount(const TSecurityDiscounts& a, const TSecurityDiscounts& b)
{
    return a.code == b.code && Near(a.KLong, b.KLong) && Near(a.KShort, b.KShort) && Near(a.DLong, b.DLong) &&
           Near(a.DShort, b.DShort) && Near(a.DMinLong, b.DMinLong) && Near(a.DMinShort, b.DMinShort) &&
           a.text == b.text && a.flagA == b.flagA && a.flagB == b.flagB;
}

void ParseSecurityDiscounts(const TStrings& lines, TOwnedList<TSecurityDiscounts>& list)
{
    for (int i = 0; i < lines.Count(); ++i)
    {
        AnsiString code;
        AnsiString value;
        if (!ListLineCode(lines.Strings(i), "_disc", code, value))
        {
            continue;
        }
        // Makes the numbers and the tail one run of positions: 0 to 5 are the numbers, 6 the text,
        // 7 and 8 the flags. A tail of "|abc||1" puts "abc" at 6, a blank at 7 and "1" at 8.
        std::replace(value.begin(), value.end(), '|', ',');
        const std::vector<AnsiString> items = Positions(value, 9);
        const auto at = [&items](std::size_t n) { return n < items.size() ? NumberOr(items[n], -1) : -1.0; };
        auto discount = std::make_unique<TSecurityDiscounts>();
        discount->code = code;
        // A negative number beyond rounding noise is brought to exactly -1; the other five numbers
        // keep the value that was read.
        discount->KLong = at(0) <= -1e-13 ? -1 : at(0);
        discount->KShort = at(1);
        discount->DLong = at(2);
        discount->DShort = at(3);
        discount->DMinLong = at(4);
        discount->DMinShort = at(5);
        discount->text = items.size() > 6 ? items[6] : AnsiString();
        // Only the exact text "1" sets a flag. A blank or missing item and any other number give
        // 0.
        discount->flagA = items.size() > 7 && items[7] == "1" ? 1 : 0;
        discount->flagB = items.size() > 8 && items[8] == "1" ? 1 : 0;
        ClampSecurityDiscount(*discount);
        list.push_back(std::move(discount));
    }
    SortSecurityDiscounts(list);
}

void WriteSecurityDiscounts(TMemIniFile& ini, const AnsiString& section, const AnsiString& suffix, bool full,
                            const TOwnedList<TSecurityDiscounts>* base, const TOwnedList<TSecurityDiscounts>& list)
{
    std::vector<const TSecurityDiscounts*> sorted;
    if (!ListToWrite(full, base, list, CompareDiscountCodes, SameSecurityDiscount, sorted))
    {
        return;
    }
    for (const TSecurityDiscounts* discount : sorted)
    {
        ini.WriteString(section, discount->code + suffix, FormatSecurityDiscount(*discount));
    }
}

// --------------------------------------------------------- correlations

AnsiString FormatCorrelation(const TCorrelationItem& item)
{
    // A spread or discount that is not above zero is written as "0", where weights and discounts
    // would leave a blank. The first code is absent because it makes up the key.
    return item.second + "," + (item.spread > 0 ? NumberText(item.spread) : AnsiString("0")) + "," + item.currency +
           "," + (item.discount > 0 ? NumberText(item.discount) : AnsiString("0")) + "," + IntToStr(item.mode);
}

bool SameCorrelation(const TCorrelationItem& a, const TCorrelationItem& b)
{
    return a.first == b.first && a.second == b.second && a.currency == b.currency && a.mode == b.mode &&
           Near(a.spread, b.spread) && Near(a.discount, b.discount);
}

void ReadCorrelations(const AnsiString& section, const AnsiString& suffix, TOwnedList<TCorrelationItem>& list,
                      TMemIniFile& ini)
{
    ForEachKeyValue(ini, section, TKeylessLine::Skipped, [&](const AnsiString& key, const AnsiString& value)
    {
        // The suffix is found in any case, as the key classes find it.
        const std::size_t at = suffix.empty() ? key.size() : UpperCase(key).find(UpperCase(suffix));
        // With an empty suffix, at is the length of the key, so the whole key becomes the first
        // code.
        if (at == AnsiString::npos)
        {
            return;
        }
        const std::vector<AnsiString> items = Positions(value, 5);
        const AnsiString second = items[0];
        // A second code of more than 12 characters drops the entry, while the first code and the
        // currency are merely cut to 12.
        if (second.empty() || second.size() > 12)
        {
            return;
        }
        const auto positive = [&items](std::size_t n)
        {
            // Missing, unreadable and negative items all end as 0.
            const double number = n < items.size() ? NumberOr(items[n], 0) : 0;
            return number < 0 ? 0 : number;
        };
        auto item = std::make_unique<TCorrelationItem>();
        item->first = key.substr(0, at).substr(0, 12);
        item->second = second;
        item->spread = positive(1);
        item->currency = items.size() > 2 ? items[2].substr(0, 12) : AnsiString();
        item->discount = positive(3);
        // The upper bound is applied before rounding so that the result fits 32 bits: 3000000000
        // gives 2147483647, and 2.5 gives 3.
        item->mode = static_cast<std::int32_t>(std::lround(std::min(positive(4), 2147483647.0)));
        list.push_back(std::move(item));
    });
    SortCorrelations(list);
}

void WriteCorrelations(const AnsiString& section, const AnsiString& suffix, const TOwnedList<TCorrelationItem>& list,
                       bool full, TMemIniFile& ini, const TOwnedList<TCorrelationItem>* base)
{
    std::vector<const TCorrelationItem*> sorted;
    if (!ListToWrite(full, base, list, CompareCorrelations, SameCorrelation, sorted))
    {
        return;
    }
    for (const TCorrelationItem* item : sorted)
    {
        ini.AddValue(section, item->first + suffix, FormatCorrelation(*item));
    }
}

// ---------------------------------------------------- other list writers

void WriteSecurityListValues(TMemIniFile& ini, const AnsiString& section, const AnsiString& prefix, bool full,
                             const TOwnedList<TAllowedSecurity>* base, const TOwnedList<TAllowedSecurity>& list,
                             const AnsiString& suffix)
{
    std::vector<const TAllowedSecurity*> sorted;
    // Compares just what the written line shows, the class code and the list text.
    const auto same = [](const TAllowedSecurity& a, const TAllowedSecurity& b)
    { return a.classCode == b.classCode && a.list == b.list; };
    if (!ListToWrite(full, base, list, CompareAllowed, same, sorted))
    {
        return;
    }
    for (const TAllowedSecurity* record : sorted)
    {
        ini.AddValue(section, prefix + record->classCode + suffix, record->list);
    }
}

void WriteCodeListValues(TMemIniFile& ini, const AnsiString& section, const AnsiString& prefix, bool skipEmpty,
                         bool full, const TOwnedList<TCodeList>* base, const TOwnedList<TCodeList>& list)
{
    std::vector<const TCodeList*> sorted;
    // The lists are compared in the joined form in which they are written below.
    const auto same = [](const TCodeList& a, const TCodeList& b)
    { return a.code == b.code && JoinedList(a.list, ", ") == JoinedList(b.list, ", "); };
    if (!ListToWrite(full, base, list, CompareCodes, same, sorted))
    {
        return;
    }
    for (const TCodeList* record : sorted)
    {
        // Empty lists are left out only after the list rule has decided, so a list that has become
        // empty still counts as a difference from the base.
        if (!skipEmpty || record->list.Count())
        {
            ini.AddValue(section, prefix + record->code, JoinedList(record->list, ", "));
        }
    }
}

void WriteBoardTagList(const TOwnedList<TBoardTag>& list, const TOwnedList<TBoardTag>* base, const AnsiString& section,
                       bool normalize, TMemIniFile& ini, bool full, const AnsiString& suffix)
{
    std::vector<const TBoardTag*> sorted;
    // Values are compared as held, before NormalizeList is applied, so two spellings of one list
    // count as different.
    const auto same = [](const TBoardTag& a, const TBoardTag& b) { return a.key == b.key && a.value == b.value; };
    if (!ListToWrite(full, base, list, CompareTags, same, sorted))
    {
        return;
    }
    for (const TBoardTag* tag : sorted)
    {
        ini.AddValue(section, tag->key + suffix, NormalizeList(tag->value, normalize));
    }
}

void WritePrefixedListMap(const TOwnedList<TBoardTag>& list, const AnsiString& section, const AnsiString& prefix,
                          TMemIniFile& ini)
{
    std::vector<const TBoardTag*> sorted;
    // With full set, ListToWrite returns before it looks at the base or calls the sameness test,
    // so only its sorting is used here. The null pointer is cast because the record type cannot be
    // deduced from a bare nullptr.
    ListToWrite(
        true, static_cast<const TOwnedList<TBoardTag>*>(nullptr), list, CompareTags,
        [](const TBoardTag&, const TBoardTag&) { return true; }, sorted);
    for (const TBoardTag* tag : sorted)
    {
        ini.AddValue(section, prefix + tag->key, NormalizeList(tag->value, true));
    }
}

void WritePrefixedSecurityValues(const AnsiString& section, const AnsiString& prefix,
                                 const TOwnedList<TAllowedSecurity>& list, TMemIniFile& ini)
{
    // Written in the order of the list, without sorting and without a base to compare with.
    for (const auto& record : list)
    {
        ini.AddValue(section, prefix + record->classCode, record->list);
    }
}

// ------------------------------------------ loss limit and negative money

void ParseLossLimit(const AnsiString& text, double& value, AnsiString& unit)
{
    const std::size_t comma = text.find(',');
    // Without a comma the whole text is taken as the number. If it cannot be read, value and unit
    // are both reset, so no unit is left standing beside an unset limit.
    if (!ReadNumber(text.substr(0, comma), value))
    {
        value = -1;
        unit.clear();
        return;
    }
    // Trimmed before it is cut: the written form puts a blank before the
    // unit, which must not cost the unit its twelfth character.
    unit = comma == AnsiString::npos ? AnsiString() : Trim(text.substr(comma + 1)).substr(0, 12);
}

void ReadLossLimit(const AnsiString& section, double& value, AnsiString& unit, TMemIniFile& ini)
{
    ParseLossLimit(ini.ReadString(section, "LossLimit", ""), value, unit);
}

void WriteLossLimit(const AnsiString& section, const AnsiString& unit, TMemIniFile& ini, double value)
{
    // A limit of zero is written. An unset limit, or one without a unit, writes no key.
    if (value > -1e-13 && !unit.empty())
    {
        ini.WriteString(section, "LossLimit", NumberText(value) + ", " + unit);
    }
}

int ParseNegativeMoneyToShort(const AnsiString& text, AnsiString& rest)
{
    const std::size_t comma = text.find(',');
    // Only the first comma splits: "1, AAA,BBB" gives the number 1 and the rest "AAA,BBB".
    rest = comma == AnsiString::npos ? AnsiString() : Trim(text.substr(comma + 1));
    int number = 0;
    return ReadInt(text.substr(0, comma), number) ? number : -2;
}

void WriteNegativeMoneyToShort(const AnsiString& section, int number, const AnsiString& text, TMemIniFile& ini)
{
    // -1 is a value of its own and is written; only numbers below it, such as the parser's -2,
    // mean not set.
    if (number < -1)
    {
        return;
    }
    const AnsiString rest = Trim(text);
    ini.WriteString(section, "NegativeMoneyToShort", IntToStr(number) + (rest.empty() ? "" : "," + rest));
}

// ------------------------------------------------------- key classes

AnsiString RemoveBlanks(const AnsiString& text)
{
    AnsiString result;
    for (const char c : text)
    {
        // Removes spaces inside the text too, not just at its ends; tabs and other white space
        // stay.
        if (c != ' ')
        {
            result += c;
        }
    }
    return result;
}

int ClassifyMarginKey(const AnsiString& key, const std::function<bool(const AnsiString&)>& isKnownKey)
{
    // The order of the tests matters. These two names come before the caller's known keys, and
    // those come before the endings and prefixes, so a known key that happens to end with "_tag"
    // is still class 1.
    if (SameNoCase(key, "Clients") || SameNoCase(key, "LimitKinds"))
    {
        return 0;
    }
    // Calling an empty std::function throws, so it is tested first; without a function no key is
    // class 1.
    if (isKnownKey && isKnownKey(key))
    {
        return 1;
    }
    for (const char* ending : {"_coef", "_disc", "_tag", "_correlation"})
    {
        if (EndsNoCase(key, ending))
        {
            return 3;
        }
    }
    for (const char* prefix : {"sectoboard_", "addcommontrdacc_", "ClassToLimitKind_", "SecurityToLimitKind_",
                               "SettleCodeToLimitKind_", "InstrumentsWithoutCurrencyRisk_", "DiscountsTypeByClasses_"})
    {
        if (StartsNoCase(key, prefix))
        {
            return 3;
        }
    }
    // ReadMarginSection takes the lines of this class as class or security lists, so a new list
    // form needs its ending or prefix added above, or its lines land there too.
    return 2;
}

} // namespace scrivel
