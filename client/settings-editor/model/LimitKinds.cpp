/*
 * Converts limit-kind lists between the file form "0,2" and the display form "T0, T2", and reads
 * and writes the ini lines that tie classes and settle codes to a limit kind. Both readers go
 * through ForEachPrefixedLine, drop the classes the check refuses by way of KeepKnownClasses, and
 * sort their list once all lines are in. The writers build the same key forms the readers take
 * apart, so a change to one side needs the other changed too.
 */
#include "model/LimitKinds.h"

#include <algorithm>
#include <set>

#include "model/ListOrderings.h"
#include "model/SectionIo.h"
#include "model/SectionRules.h"
#include "text/MessageSink.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// Code page 1251: the Cyrillic capital and small Te.
constexpr char kCyrillicTe = static_cast<char>(0xD2);
constexpr char kCyrillicSmallTe = static_cast<char>(0xF2);

// The Cyrillic letter looks the same as the Latin one, so text typed in either alphabet is
// accepted.
bool IsLetterT(char c)
{
    return c == 'T' || c == 't' || c == kCyrillicTe || c == kCyrillicSmallTe;
}

// A bare "T" and a bare "2" both fail; "T2" and "t2" give 2.
bool KindOfItem(const AnsiString& item, int& kind)
{
    return item.size() >= 2 && IsLetterT(item[0]) && ReadNonNegativeInt(item.substr(1), kind);
}

// Each line of the section whose key starts with prefix (in any case): the
// key, what follows the prefix, and the value.
template <class Take>
void ForEachPrefixedLine(TMemIniFile& ini, const AnsiString& section, const AnsiString& prefix, const Take& take)
{
    ForEachSectionLine(ini, section,
                       [&](const AnsiString& line)
                       {
                           AnsiString key;
                           AnsiString value;
                           if (LineKeyValue(line, key, value) && StartsNoCase(key, prefix))
                           {
                               // The whole key goes along with the rest of it, because messages
                               // about the line name the key in full.
                               take(key, key.substr(prefix.size()), value);
                           }
                       });
}

// The classes the check does not know taken out of a line's classes and
// reported under the line's key; false when none is left.
bool KeepKnownClasses(const AnsiString& key, TStrings& classes, const TClassCheck* check)
{
    const AnsiString unknown = RemoveUnknownClasses(classes, check);
    if (!unknown.empty())
    {
        TellMessage(InvalidClassesMessage(key, unknown));
        return classes.Count() != 0;
    }
    // Nothing was removed, so the result is true even for a line that had no classes to begin
    // with; callers that need at least one must check the count themselves.
    return true;
}

} // namespace

bool IsValidLimitKindList(const AnsiString& text, int maximumCount)
{
    TStringList items;
    CommaItems(text, items);
    std::set<int> seen;
    for (int i = 0; i < items.Count(); ++i)
    {
        int kind = 0;
        // Duplicates are found by number and not by spelling, so "T1, t1" is refused.
        if (!KindOfItem(items.Strings(i), kind) || !seen.insert(kind).second)
        {
            return false;
        }
    }
    return items.Count() <= maximumCount;
}

// Keeps the order of the file and silently drops items that are not numbers: "2,x,0" becomes "T2,
// T0".
AnsiString FormatLimitKindList(const AnsiString& fileText)
{
    TStringList items;
    CommaItems(fileText, items);
    AnsiString display;
    for (int i = 0; i < items.Count(); ++i)
    {
        int kind = 0;
        if (ReadNonNegativeInt(items.Strings(i), kind))
        {
            display += (display.empty() ? "T" : ", T") + IntToStr(kind);
        }
    }
    return display;
}

// Gives the file form in ascending order: "T10, t2" becomes "2,10". An empty result means either a
// refused list or one without items.
AnsiString NormalizeLimitKindList(const AnsiString& displayText)
{
    if (!IsValidLimitKindList(displayText, 1000))
    {
        return {};
    }
    TStringList items;
    CommaItems(displayText, items);
    std::vector<int> kinds;
    for (int i = 0; i < items.Count(); ++i)
    {
        int kind = 0;
        // The result needs no test, since IsValidLimitKindList has already read every one of these
        // items.
        KindOfItem(items.Strings(i), kind);
        kinds.push_back(kind);
    }
    std::sort(kinds.begin(), kinds.end());
    AnsiString file;
    for (const int kind : kinds)
    {
        file += (file.empty() ? "" : ",") + IntToStr(kind);
    }
    return file;
}

// Compares whole items, so "1" is not found in "10,12".
bool IsInCommaList(const AnsiString& text, const AnsiString& commaList)
{
    TStringList items;
    CommaItems(commaList, items);
    return items.IndexOf(text) >= 0;
}

// The return value tells whether the list has items at all, and other whether one of them differs
// from number. For number 1, "1,2" sets other, "1" does not, and both return true. Items are
// compared as text.
bool HasOtherLimitKinds(int number, const AnsiString& commaList, bool& other)
{
    TStringList items;
    CommaItems(commaList, items);
    other = false;
    for (int i = 0; i < items.Count(); ++i)
    {
        if (items.Strings(i) != IntToStr(number))
        {
            other = true;
        }
    }
    return items.Count() > 0;
}

// Kinds 0, 1 and 2 are in the result whatever the inputs hold. With general "3" and one record
// "1,10" the joined text is "0,1,2,3,1,10" and the result "0, 1, 10, 2, 3".
AnsiString CollectLimitKindTexts(const AnsiString& general, const std::vector<AnsiString>& recordKinds)
{
    AnsiString all = "0,1,2";
    for (const AnsiString* text : {&general})
    {
        if (!text->empty())
        {
            all += "," + *text;
        }
    }
    for (const AnsiString& text : recordKinds)
    {
        if (!text.empty())
        {
            all += "," + text;
        }
    }
    TStringList items;
    CommaItems(all, items);
    TStringList kinds;
    // Duplicates are ignored only in a sorted list, so both settings must be in place before the
    // first Add. The order is that of text, which puts "10" before "2".
    kinds.SetDuplicates(dupIgnore);
    kinds.SetSorted(true);
    for (int i = 0; i < items.Count(); ++i)
    {
        kinds.Add(items.Strings(i));
    }
    return JoinedList(kinds, ", ");
}

AnsiString RemoveUnknownClasses(TStrings& classes, const TClassCheck* check)
{
    AnsiString unknown;
    // Without a usable check every class counts as known and the list stays whole.
    if (!check || !*check)
    {
        return unknown;
    }
    // Runs backwards so that Delete does not shift the items still to be looked at. Putting each
    // find in front restores the list's order: from A, X, B, Y with X and Y unknown the text is
    // "X, Y".
    for (int i = classes.Count() - 1; i >= 0; --i)
    {
        if (!(*check)(classes.Strings(i)))
        {
            unknown = classes.Strings(i) + (unknown.empty() ? "" : ", ") + unknown;
            classes.Delete(i);
        }
    }
    return unknown;
}

void ReadLimitKindClassMap(TMemIniFile& ini, const AnsiString& section, const AnsiString& prefix,
                           TOwnedList<TLimitKindClasses>& list, const TClassCheck* check)
{
    ForEachPrefixedLine(ini, section, prefix,
                        [&](const AnsiString& key, const AnsiString& kindText, const AnsiString& value)
                        {
                            int kind = 0;
                            // An empty value drops the line only when a check is given; without
                            // one the record is kept.
                            if (!ReadNonNegativeInt(kindText, kind) || (check && value.empty()))
                            {
                                return;
                            }
                            auto record = std::make_unique<TLimitKindClasses>();
                            record->limitKind = kind;
                            CommaItems(value, record->classes);
                            if (KeepKnownClasses(key, record->classes, check))
                            {
                                list.push_back(std::move(record));
                            }
                        });
    // Sorts the whole list, including records that were in it before the call.
    SortLimitKindClasses(list);
}

void ReadSettleCodeLimitKinds(TMemIniFile& ini, const AnsiString& section, const AnsiString& prefix,
                              TOwnedList<TLimitKindSettleCodes>& list, const TClassCheck* check)
{
    ForEachPrefixedLine(
        ini, section, prefix,
        [&](const AnsiString& key, const AnsiString& rest, const AnsiString& value)
        {
            // The first comma ends the kind and the rest are classes: "2,A,B" gives kind 2 with A
            // and B. A comma at position 0 means there is no kind, and the line is skipped.
            const std::size_t comma = rest.find(',');
            int kind = 0;
            if (comma == AnsiString::npos || comma < 1 || !ReadNonNegativeInt(rest.substr(0, comma), kind) ||
                value.empty())
            {
                return;
            }
            auto record = std::make_unique<TLimitKindSettleCodes>();
            record->limitKind = kind;
            CommaItems(rest.substr(comma + 1), record->classes);
            // The count is tested separately because KeepKnownClasses accepts a list that was
            // empty from the start.
            if (!record->classes.Count() || !KeepKnownClasses(key, record->classes, check))
            {
                return;
            }
            // The check applies to the classes alone; settle codes are taken as they stand.
            CommaItems(value, record->settleCodes);
            list.push_back(std::move(record));
        });
    SortLimitKindClassesSettleCodes(list);
}

// A record without classes is written with an empty value, which ReadLimitKindClassMap skips when
// it is given a check.
void WriteLimitKindClassMap(const AnsiString& section, const AnsiString& prefix,
                            const TOwnedList<TLimitKindClasses>& list, TMemIniFile& ini)
{
    for (const auto& record : list)
    {
        ini.AddValue(section, prefix + IntToStr(record->limitKind), JoinedList(record->classes, ", "));
    }
}

void WriteSettleCodeLimitKinds(const AnsiString& section, const AnsiString& prefix,
                               const TOwnedList<TLimitKindSettleCodes>& list, TMemIniFile& ini)
{
    for (const auto& record : list)
    {
        // The classes are part of the key here: kind 2 with A, B and codes S1, S2 gives prefix +
        // "2,A,B" with the value "S1, S2".
        ini.AddValue(section, prefix + IntToStr(record->limitKind) + "," + JoinedList(record->classes, ","),
                     JoinedList(record->settleCodes, ", "));
    }
}

} // namespace scrivel
