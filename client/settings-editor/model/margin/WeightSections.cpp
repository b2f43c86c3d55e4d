/*
 * Reads the security weight, security discount and sub-broker sections into owned record lists,
 * and reads and writes the three-part BaseDiscCoeff value. Sections of key=value lines go through
 * ForEachKeyedLine, which hands each key and value to a lambda that fills a record and replaces
 * values out of range. The sub-broker readers share one list: ReadSubBrokers empties and fills it,
 * the others find or add records by code, and NormalizeSubBrokerClients sorts it at the end. For
 * most numbers -1 stands for a value that is not set.
 */
#include "model/margin/WeightSections.h"

#include <array>
#include <cmath>

#include "model/ListOrderings.h"
#include "model/SectionRules.h"
#include "text/TextUtils.h"
#include "text/DealerEditorUtils.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// Tolerance for comparing doubles, so that a value a rounding error below zero still passes as
// zero.
constexpr double kTiny = 1e-13;

template <typename T>
int CompareCodes(const T* a, const T* b)
{
    return CompareStr(AnsiString(a->code.c_str()), AnsiString(b->code.c_str()));
}

// The "=" must not be the first character: "=5" has no key, while "A=" has one with an empty
// value.
bool HasKey(const AnsiString& line)
{
    const std::size_t at = line.find('=');
    return at != AnsiString::npos && at > 0;
}

// Each line of the section with its key and value (cut at the first "=");
// the first line without a key is reported, and every such line skipped.
template <typename Use>
void ForEachKeyedLine(TMemIniFile& ini, const AnsiString& section, Use use)
{
    TStringList lines;
    ini.ReadSectionValues(section, lines);
    TFirstErrorReport report(section);
    for (int i = 0; i < lines.Count(); ++i)
    {
        const AnsiString& line = lines.Strings(i);
        if (!HasKey(line))
        {
            report.Report(line);
            continue;
        }
        // Only the first "=" separates, so "A=B=C" gives the key "A" and the value "B=C".
        const std::size_t at = line.find('=');
        use(line.substr(0, at), line.substr(at + 1));
    }
}

// The code is cut to 20 characters before the search, so longer codes that agree in their first 20
// share one record. The list owns the record returned.
TSubBrokerData* FindOrAddSubBroker(TOwnedList<TSubBrokerData>& list, const AnsiString& code)
{
    const AnsiString wanted = code.substr(0, 20);
    for (const auto& record : list)
    {
        if (record->code.str() == wanted)
        {
            return record.get();
        }
    }
    return AddRecord(list, NewSubBrokerData(wanted));
}

// The presence of a key is enough: its value is not looked at, so "X=0" sets the flag too. A flag
// is never cleared here.
void ReadSubBrokerFlags(TOwnedList<TSubBrokerData>& list, TMemIniFile& ini, const AnsiString& section,
                        bool TSubBrokerData::*flag)
{
    TStringList keys;
    ini.ReadSection(section, keys);
    for (int i = 0; i < keys.Count(); ++i)
    {
        FindOrAddSubBroker(list, Trim(keys.Strings(i)))->*flag = true;
    }
}

} // namespace

void ReadSecurityWeights(TOwnedList<TSecurityWeight>& list, TMemIniFile& ini)
{
    const AnsiString section = "SecurityWeight";
    ForEachKeyedLine(ini, section, [&](const AnsiString& key, const AnsiString& value)
    {
        std::array<double, 50> values;
        // Prefilled with -1 so that a position the line does not supply reads as not set.
        values.fill(-1);
        SplitCommaToFloats(values.data(), 49, Trim(value), -1);
        auto* weight = AddRecord(list, new TSecurityWeight());
        weight->code = Trim(key).substr(0, 20);
        // A weight that is not set becomes 1, the neutral factor. Other negative weights, such as
        // -0.5, pass this test and are raised to 1 further down.
        weight->longWeight = std::abs(values[0] + 1) < kTiny ? 1 : values[0];
        weight->shortWeight = std::abs(values[1] + 1) < kTiny ? 1 : values[1];
        weight->longVolume = values[2] <= -kTiny ? -1 : values[2];
        weight->shortVolume = values[3] <= -kTiny ? -1 : values[3];
        // Accepts 0 to 100 with both ends included, the upper bound lying slightly above 100 for
        // rounding. A value of 100.5 becomes -1.
        weight->discountDeviation = values[4] > -kTiny && values[4] < 100.0000000000001 ? values[4] : -1;
        // A weight is never negative.
        if (weight->longWeight < 0)
        {
            weight->longWeight = 1;
        }
        if (weight->shortWeight < 0)
        {
            weight->shortWeight = 1;
        }
    });
    SortSecurityWeights(list);
}

void ReadSecurityDiscounts(TOwnedList<TSecurityDiscounts>& list, double& minRateLong, double& minRateShort,
                           TMemIniFile& ini)
{
    const AnsiString section = "SecurityDiscounts";
    minRateLong = 0;
    minRateShort = 0;
    ForEachKeyedLine(ini, section, [&](const AnsiString& lineKey, const AnsiString& lineValue)
    {
        const AnsiString key = Trim(lineKey).substr(0, 30);
        const AnsiString value = Trim(lineValue);
        TStringList pieces;
        // The value is split twice, as texts for the name and flags and as numbers for the rates.
        // Turning "|" into a comma makes both splits use the same separators.
        SplitToStringList(pieces, value, ",|", false);
        std::array<double, 50> reals;
        reals.fill(-1);
        SplitCommaToFloats(reals.data(), 49, StringReplace(value, "|", ",", rfReplaceAll), -1);
        const AnsiString lower = LowerCase(key);
        // These two keys, in any case, hold limits for the whole section rather than a security. A
        // rate outside 0 to 1, such as 1.5, is ignored and the earlier one stays; the return ends
        // only this line, without adding a record.
        if (lower == "mindiscratelong" || lower == "mindiscrateshort")
        {
            if (reals[0] > -kTiny && reals[0] <= 1)
            {
                (lower == "mindiscratelong" ? minRateLong : minRateShort) = reals[0];
            }
            return;
        }
        auto* record = AddRecord(list, new TSecurityDiscounts());
        record->code = key;
        // The order of the pointers is the order of the numbers in the line, so a field moved here
        // would be read from another position.
        double* fields[] = {&record->KLong,  &record->KShort,   &record->DLong,
                            &record->DShort, &record->DMinLong, &record->DMinShort};
        for (std::size_t f = 0; f < 6; ++f)
        {
            *fields[f] = reals[f] <= -kTiny ? -1 : reals[f];
        }
        const auto piece = [&](int index) { return index < pieces.Count() ? pieces.Strings(index) : AnsiString(); };
        // The seventh field is text and the next two are flags, set only by exactly "1". Shorter
        // lines give an empty text and flags of 0.
        record->text = pieces.Count() >= 7 ? piece(6) : AnsiString();
        record->flagA = piece(7) == "1" ? 1 : 0;
        record->flagB = piece(8) == "1" ? 1 : 0;
        // A discount above 1 is taken as the whole amount.
        if (record->DLong > 1)
        {
            // Only the two long discounts are capped: 2.5 becomes 1 here, while DShort and
            // DMinShort keep such a value.
            record->DLong = 1;
        }
        if (record->DMinLong > 1)
        {
            record->DMinLong = 1;
        }
    });
    SortRecords(list, CompareDiscountCodes);
}

// The parameters come as first, third, second, but the text holds first, second, third. All are
// doubles, so the compiler will not notice swapped arguments.
void ReadBaseDiscCoeff(TMemIniFile& ini, const AnsiString& section, double& first, double& third, double& second)
{
    AnsiString text = ini.ReadString(section, "BaseDiscCoeff", "");
    AnsiString item;
    CutFirstCommaItem(text, item);
    first = StrToFloatOrDefault(item, -1);
    // Each call takes the next item off the front of the text, so the order of the calls decides
    // which part is read.
    CutFirstCommaItem(text, item);
    second = StrToFloatOrDefault(item, -1);
    CutFirstCommaItem(text, item);
    third = StrToFloatOrDefault(item, -1);
}

// Takes the parts in reverse order, unlike ReadBaseDiscCoeff, but writes them first to third.
void WriteBaseDiscCoeff(TMemIniFile& ini, const AnsiString& section, double third, double second, double first)
{
    const AnsiString texts[] = {FloatToStrOrEmpty(first), FloatToStrOrEmpty(second), FloatToStrOrEmpty(third)};
    if (texts[0].empty() && texts[1].empty() && texts[2].empty())
    {
        return;
    }
    // Empty parts keep their commas so that the positions hold: with only the second part given as
    // 0.5 the text is ",0.5,".
    ini.WriteString(section, "BaseDiscCoeff", texts[0] + "," + texts[1] + "," + texts[2]);
}

// The caller must hand the new record to a list, which then owns it.
TSubBrokerData* NewSubBrokerData(const AnsiString& code)
{
    auto* record = new TSubBrokerData();
    record->code = code;
    return record;
}

// Has to run before the other sub-broker readers, because clearing the list would drop the
// templates and flags they set. Codes are not looked up, so a repeated code gives two records.
void ReadSubBrokers(TOwnedList<TSubBrokerData>& list, TMemIniFile& ini)
{
    const AnsiString section = "SubBrokers";
    list.clear();
    ForEachKeyedLine(ini, section, [&](const AnsiString& key, const AnsiString& value)
                     { AddRecord(list, NewSubBrokerData(key))->clients = value; });
}

// A code without a record gets one, with no clients. When a code repeats, the last template wins.
void ReadSubBrokerGlobals(TOwnedList<TSubBrokerData>& list, TMemIniFile& ini)
{
    const AnsiString section = "SubBrokerGlobals";
    ForEachKeyedLine(ini, section, [&](const AnsiString& key, const AnsiString& value)
                     { FindOrAddSubBroker(list, key)->globalTemplate = value; });
}

void ReadSubBrokerNoGlobals(TOwnedList<TSubBrokerData>& list, TMemIniFile& ini)
{
    ReadSubBrokerFlags(list, ini, "SubBrokerNoGlobals", &TSubBrokerData::noGlobals);
}

void ReadSubBrokerYesGlobals(TOwnedList<TSubBrokerData>& list, TMemIniFile& ini)
{
    ReadSubBrokerFlags(list, ini, "SubBrokerYesGlobals", &TSubBrokerData::yesGlobals);
}

// Belongs after the readers, since records they add later would not be in sorted order.
void NormalizeSubBrokerClients(TOwnedList<TSubBrokerData>& list)
{
    SortRecords(list, CompareCodes<TSubBrokerData>);
    for (const auto& record : list)
    {
        AnsiString clients;
        NormalizeCommaList(record->clients, false, true, clients);
        record->clients = clients;
    }
}

} // namespace scrivel
