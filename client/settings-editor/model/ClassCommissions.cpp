/*
 * Turns the commission lines of a settings section into sorted records and writes such records
 * back as keys. Class commissions, REPO rates and write-off currencies are read in two steps: a
 * pass over the section sorts keys and values into parallel string lists matched by index, then a
 * build step parses each pair. The REPO broker scale and the class values are parsed line by line
 * instead. Only the class commissions empty their target list first; the other readers append, so
 * a list used again has to be emptied by the caller. Nothing is kept here between calls: the
 * section name, the ini file and the target records all come in as arguments.
 */
#include "model/ClassCommissions.h"

#include <algorithm>
#include <cmath>

#include "model/ListOrderings.h"
#include "text/MivoListUtils.h"
#include "model/SectionIo.h"
#include "model/SectionRules.h"
#include "text/DealerEditorUtils.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// An entry of "-1" and one that is no number give the same result, so -1 in a rate can't tell the
// two apart.
double NumberOrMinusOne(const AnsiString& text)
{
    double value = -1;
    return ReadNumber(text, value) ? value : -1;
}

} // namespace

// ------------------------------------------------------ class commissions

bool IsTwoValueCommissionType(const AnsiString& type)
{
    // Exact, upper-case names. Both the builder and the writer ask here, so the second number is
    // read and written for the same types; a type added here changes both directions.
    return type == "TRADE_MAX" || type == "TRADE_MAX_1SEC" || type == "FIXED_DAY";
}

// The first ending in table order wins, so an ending that is the tail of a longer one has to stand
// behind it in the table. With an ending "_TRADE_MAX", the key "ABC_TRADE_MAX" gives class "ABC"
// and type "TRADE_MAX". Whatever stands before the ending becomes the class. On false the three
// lists are untouched.
bool ClassifyClassCommissionKey(const AnsiString& upperKey, const AnsiString& value, TStrings& classes,
                                TStrings& values, TStrings& types)
{
    for (const char* ending : kCommissionTypeEndings)
    {
        const AnsiString suffix = ending;
        // Strictly longer: a key that is nothing but the ending has no class and is no match.
        if (upperKey.size() > suffix.size() && upperKey.ends_with(suffix))
        {
            classes.Add(upperKey.substr(0, upperKey.size() - suffix.size()));
            // Drops the ending's first character, the separator that WriteClassCommissions puts
            // back as "_".
            types.Add(suffix.substr(1));
            values.Add(value);
            return true;
        }
    }
    return false;
}

// Index i of the three lists describes one rate, so they must be equally long; the count of
// classes drives the loop. A value that can't be read does not drop the rate, it becomes -1.
void BuildClassCommissionRates(TOwnedList<TClassCommissionRate>& list, const TStrings& classes, const TStrings& types,
                               const TStrings& values)
{
    list.clear();
    for (int i = 0; i < classes.Count(); ++i)
    {
        auto rate = std::make_unique<TClassCommissionRate>();
        // Codes that differ only behind their twelfth character become equal here.
        rate->classCode = classes.Strings(i).substr(0, 12);
        rate->type = types.Strings(i).substr(0, 32);
        const AnsiString value = values.Strings(i);
        const std::size_t comma = value.find(',');
        // Without a comma find gives npos and the whole text is the number. "0.5,10" gives 0.5
        // here for each type; the 10 is used only by the two-value types, and is dropped for the
        // others.
        rate->value = NumberOrMinusOne(value.substr(0, comma));
        // A two-value type without a comma keeps the value2 a new record starts with.
        if (IsTwoValueCommissionType(rate->type) && comma != AnsiString::npos)
        {
            rate->value2 = NumberOrMinusOne(value.substr(comma + 1));
        }
        list.push_back(std::move(rate));
    }
    SortClassCommissions(list);
}

void ReadClassCommissions(TOwnedList<TClassCommissionRate>& list, const AnsiString& section, TMemIniFile& ini)
{
    TStringList classes;
    TStringList values;
    TStringList types;
    // Upper-casing makes the exact match on the endings work for keys in any case; the class codes
    // come out in upper case as well. A key is cut to 200 characters first, so a longer one is
    // judged by what is left. The result of the classifier is ignored on purpose: false means the
    // key is not a class commission.
    ForEachKeyValue(ini, section, TKeylessLine::Reported, [&](const AnsiString& key, const AnsiString& value)
                    { ClassifyClassCommissionKey(UpperCase(key.substr(0, 200)), value, classes, values, types); });
    BuildClassCommissionRates(list, classes, types, values);
}

void WriteClassCommissions(const TOwnedList<TClassCommissionRate>& list, const AnsiString& section,
                           const AnsiString& prefix, TMemIniFile& ini)
{
    for (const auto& rate : list)
    {
        AnsiString value = NumberText(rate->value);
        // The second number is written for these types even when the line read had just one.
        if (IsTwoValueCommissionType(rate->type))
        {
            value += ", " + NumberText(rate->value2);
        }
        ini.WriteString(section, prefix + rate->classCode + "_" + rate->type, value);
    }
}

// ------------------------------------------------------------------ REPO

namespace
{

// The position is the rateType number kept in the records (REPOTRADE_MAX is 2), so reordering
// changes what stored numbers mean. The look-ups below count to 4 and must follow the length of
// this table.
const char* const kRepoRateTypes[] = {"REPOFIXED", "REPOTRADE", "REPOTRADE_MAX", "REPOTRADE_SUM"};
// Used to recognise keys, to cut them and to rebuild a line for an error report. The writers don't
// use these two: they take their prefix from the caller, who must pass the same text for the keys
// to be read back.
const AnsiString kPerDayPrefix = "RepoPerDayCommission_";
const AnsiString kScalePrefix = "RepoScale_";

// "1.5, 2": both parts read, an empty part 0; false when a part is no
// number of 0 or more or the value has no comma.
bool ReadRepoValues(const AnsiString& value, TRepoRateValues& rate)
{
    const std::size_t comma = value.find(',');
    if (comma == AnsiString::npos)
    {
        return false;
    }
    const AnsiString first = Trim(value.substr(0, comma));
    const AnsiString second = Trim(value.substr(comma + 1));
    // Both parts are checked before the rate is touched, so a refused value leaves it as it was.
    // "1.5," gives 1.5 and 0.
    if (!IsValidRepoValue(first, true) || !IsValidRepoValue(second, true))
    {
        return false;
    }
    rate.value1 = first.empty() ? 0 : StrToFloatDef(first, 0);
    rate.value2 = second.empty() ? 0 : StrToFloatDef(second, 0);
    return true;
}

// A 0, and anything closer to it than 1e-13, becomes an empty text, which ReadRepoValues takes as
// 0 again.
AnsiString RepoValueText(double value)
{
    return std::fabs(value) < 1e-13 ? AnsiString() : NumberText(value);
}

// Classes_<list>[_RepoTerm_<term>]_RateType_<type>, markers found without
// regard to case.
bool ParseRepoKey(const AnsiString& rest, bool withTerm, TStrings& classes, int& term, int& type)
{
    // Positions are found in the upper-case copy but the pieces are cut from the original, so
    // class codes keep their case. This needs both texts to have the same length.
    const AnsiString upper = UpperCase(rest);
    const std::size_t classesAt = upper.find("CLASSES_");
    // 8 and 10 are the lengths of the markers. Each search starts behind the marker before it,
    // which fixes their order and keeps the lengths below from going negative. In
    // "Classes_A,B_RepoTerm_7_RateType_REPOFIXED" the markers are at 0, 11 and 22: the list is the
    // 3 characters from 8, the term the 1 character from 21, the type starts at 32.
    const std::size_t termAt = withTerm ? upper.find("_REPOTERM_", classesAt + 8) : AnsiString::npos;
    const std::size_t typeAt =
        upper.find("_RATETYPE_", withTerm && termAt != AnsiString::npos ? termAt + 10 : classesAt + 8);
    // Checked only after the searches: with a marker missing, npos plus its length wraps to a
    // small start position, which makes the later finds harmless but meaningless.
    if (classesAt == AnsiString::npos || typeAt == AnsiString::npos || (withTerm && termAt == AnsiString::npos))
    {
        return false;
    }
    const std::size_t listEnd = withTerm ? termAt : typeAt;
    CommaItems(rest.substr(classesAt + 8, listEnd - classesAt - 8), classes);
    if (!classes.Count())
    {
        return false;
    }
    // From here on a refusal can leave classes or term already filled; the callers use fresh
    // variables for each key.
    if (withTerm && !ReadNonNegativeInt(rest.substr(termAt + 10, typeAt - termAt - 10), term))
    {
        return false;
    }
    // Unlike the markers, the type name must match in case.
    type = RepoRateTypeOfText(Trim(rest.substr(typeAt + 10)));
    return type >= 0;
}

// The lists hold keys without their prefix, so the line is put together again for the report. It
// may differ from the file in the case of the prefix and in blanks around "=".
void ReportRepoLine(const AnsiString& section, const AnsiString& prefix, const AnsiString& rest,
                    const AnsiString& value)
{
    ReportSectionError(section, prefix + rest + "=" + value);
}

} // namespace

void ReadRepoBrokerCommission(TOwnedList<TCommissionScaleRow>& list, const AnsiString& section, TMemIniFile& ini)
{
    const AnsiString prefix = "RepoBroker_";
    TStringList lines;
    SectionLines(ini, section, lines);
    TFirstErrorReport report(section);
    for (int i = 0; i < lines.Count(); ++i)
    {
        const AnsiString line = lines.Strings(i);
        // Lines of other readers are passed over without a report; only a line that starts like a
        // broker row can be wrong here.
        if (!StartsNoCase(Trim(line), prefix))
        {
            continue;
        }
        AnsiString key;
        AnsiString value;
        std::int64_t amount = 0;
        double rate = 0;
        // The order matters: LineKeyValue has to fill the key before its tail is read as the
        // amount. "RepoBroker_1000=0.5" gives threshold 1000 and rate 0.5.
        if (!LineKeyValue(line, key, value) || !ReadInt64(key.substr(prefix.size()), amount) ||
            !ReadNumber(value, rate))
        {
            report.Report(line);
            continue;
        }
        list.push_back(std::make_unique<TCommissionScaleRow>(TCommissionScaleRow{static_cast<double>(amount), rate}));
    }
    SortCommissionScale(list);
}

void WriteRepoBrokerCommission(const TOwnedList<TCommissionScaleRow>& list, const AnsiString& section, TMemIniFile& ini)
{
    for (const auto& row : list)
    {
        // The reader takes whole amounts only, so the threshold is rounded; it must fit a 64-bit
        // integer. Thresholds that round to the same number share one key.
        ini.WriteString(section, "RepoBroker_" + IntToStr(static_cast<std::int64_t>(std::nearbyint(row->threshold))),
                        NumberText(row->rate));
    }
}

// Compares whole texts, since REPOTRADE is also the beginning of two other names.
int RepoRateTypeOfText(const AnsiString& text)
{
    for (int i = 0; i < 4; ++i)
    {
        if (text == kRepoRateTypes[i])
        {
            return i;
        }
    }
    return -1;
}

// An empty text for a number outside 0 to 3. ParseRepoKey refuses a key that ends in an empty
// type, so a record must have a valid type to be read back.
AnsiString RepoRateTypeText(int type)
{
    return type >= 0 && type < 4 ? AnsiString(kRepoRateTypes[type]) : AnsiString();
}

// The comma is written even when both values are 0, because ReadRepoValues refuses a value without
// one. The rate type is not part of this text; it goes into the key.
void FormatRepoRate(const TRepoRateValues& rate, AnsiString& text)
{
    text = RepoValueText(rate.value1) + "," + RepoValueText(rate.value2);
}

// A pair that fails in its key or its value is reported and its half-filled record dropped; the
// others are still added.
void ParseRepoPerDayCommissions(TOwnedList<TRepoPerDayRate>& list, const TStrings& keys, const TStrings& values,
                                const AnsiString& section)
{
    for (int i = 0; i < keys.Count(); ++i)
    {
        auto record = NewRepoPerDayRate();
        TStringList classes;
        int term = 0;
        int type = -1;
        // The term is only there to satisfy the call; without withTerm it is not set.
        if (!ParseRepoKey(keys.Strings(i), false, classes, term, type) ||
            !ReadRepoValues(values.Strings(i), record->rate))
        {
            ReportRepoLine(section, kPerDayPrefix, keys.Strings(i), values.Strings(i));
            continue;
        }
        for (int c = 0; c < classes.Count(); ++c)
        {
            record->classes.Add(classes.Strings(c));
        }
        record->rate.rateType = type;
        list.push_back(std::move(record));
    }
    SortRepoPerDayRates(list);
}

// Rates with the same class list share one group: keys for "A,B" with terms 1 and 7 make one group
// of two rates. A second rate with the same term and type is added beside the first, not merged.
void AddRepoScaleRate(TOwnedList<TRepoScaleGroup>& groups, const TStrings& classes, int term,
                      const TRepoRateValues& rate)
{
    // Built before the search so that the class lists are compared in the form a group keeps them;
    // it is thrown away when a group is found.
    auto added = NewRepoScaleGroup();
    for (int c = 0; c < classes.Count(); ++c)
    {
        added->classes.Add(classes.Strings(c));
    }
    TRepoScaleGroup* group = nullptr;
    for (const auto& existing : groups)
    {
        if (existing->classes.Equals(added->classes))
        {
            group = existing.get();
            break;
        }
    }
    if (!group)
    {
        // The pointer is taken before the move. It stays good through the move and the sort, as
        // the list holds owning pointers and only those change place, not the group itself.
        group = added.get();
        groups.push_back(std::move(added));
        SortRepoScaleGroups(groups);
    }
    auto scaleRate = NewRepoScaleRate();
    scaleRate->term = term;
    scaleRate->rate = rate;
    group->rates.push_back(std::move(scaleRate));
    // Groups and rates are sorted at each addition, so the function can be called for a single
    // rate and ParseRepoScaleCommissions needs no sort of its own.
    SortRepoScaleRates(group->rates);
}

void ParseRepoScaleCommissions(TOwnedList<TRepoScaleGroup>& list, const TStrings& keys, const TStrings& values,
                               const AnsiString& section)
{
    for (int i = 0; i < keys.Count(); ++i)
    {
        TStringList classes;
        int term = 0;
        int type = -1;
        TRepoRateValues rate;
        if (!ParseRepoKey(keys.Strings(i), true, classes, term, type) || !ReadRepoValues(values.Strings(i), rate))
        {
            ReportRepoLine(section, kScalePrefix, keys.Strings(i), values.Strings(i));
            continue;
        }
        // ReadRepoValues fills only the two numbers; the type comes from the key.
        rate.rateType = type;
        AddRepoScaleRate(list, classes, term, rate);
    }
}

void ReadRepoCommissions(TOwnedList<TRepoPerDayRate>& perDay, TOwnedList<TRepoScaleGroup>& scales,
                         const AnsiString& section, TMemIniFile& ini)
{
    TStringList perDayKeys;
    TStringList perDayValues;
    TStringList scaleKeys;
    TStringList scaleValues;
    ForEachKeyValue(ini, section, TKeylessLine::Skipped,
                    [&](const AnsiString& key, const AnsiString& value)
                    {
                        // The prefix is matched in any case and cut by its length, so the rest
                        // keeps its spelling for the parser and for a report.
                        if (StartsNoCase(key, kPerDayPrefix))
                        {
                            perDayKeys.Add(key.substr(kPerDayPrefix.size()));
                            perDayValues.Add(value);
                        }
                        else if (StartsNoCase(key, kScalePrefix))
                        {
                            scaleKeys.Add(key.substr(kScalePrefix.size()));
                            scaleValues.Add(value);
                        }
                    });
    ParseRepoPerDayCommissions(perDay, perDayKeys, perDayValues, section);
    ParseRepoScaleCommissions(scales, scaleKeys, scaleValues, section);
}

// With the per-day prefix, classes A and B, type 0 and values 1.5 and 0 give the key
// "RepoPerDayCommission_Classes_A,B_RateType_REPOFIXED" and the value "1.5,".
void WriteRepoPerDayCommissions(const TOwnedList<TRepoPerDayRate>& list, const AnsiString& section,
                                const AnsiString& prefix, TMemIniFile& ini)
{
    for (const auto& record : list)
    {
        AnsiString value;
        FormatRepoRate(record->rate, value);
        ini.WriteString(section,
                        prefix + "Classes_" + JoinedList(record->classes, ",") + "_RateType_" +
                            RepoRateTypeText(record->rate.rateType),
                        value);
    }
}

// One key for each rate, the group's class list repeated in it; AddRepoScaleRate gathers them into
// a group again on reading.
void WriteRepoScaleCommissions(const TOwnedList<TRepoScaleGroup>& list, const AnsiString& section,
                               const AnsiString& prefix, TMemIniFile& ini)
{
    for (const auto& group : list)
    {
        for (const auto& rate : group->rates)
        {
            AnsiString value;
            FormatRepoRate(rate->rate, value);
            ini.WriteString(section,
                            prefix + "Classes_" + JoinedList(group->classes, ",") + "_RepoTerm_" +
                                IntToStr(rate->term) + "_RateType_" + RepoRateTypeText(rate->rate.rateType),
                            value);
        }
    }
}

// ------------------------------------------------ write-off currencies

void ResetCommissionWriteOff(TCommissionWriteOffRecord& record)
{
    // Needed before a record is read into again: the readers set a flag only when its key is there
    // and append the items.
    record.WithinAvailableCurrencyBalance = false;
    record.DoNotCheckForDiffSettlCurr = false;
    record.AllowPositionClosing = false;
    record.items.clear();
}

// Appends without sorting; AddWriteOffItems sorts once after its additions, and another caller has
// to see to the order itself.
void NewWriteOffItem(TOwnedList<TDECommissionWriteOffCurrencyItem>& list, int kind, const AnsiString& code,
                     const AnsiString& currencies)
{
    auto item = std::make_unique<TDECommissionWriteOffCurrencyItem>();
    item->kind = kind;
    item->code = code;
    TStringList items;
    CommaItems(currencies, items);
    for (int i = 0; i < items.Count(); ++i)
    {
        item->currencies.Add(items.Strings(i));
    }
    list.push_back(std::move(item));
}

void AddWriteOffItems(TOwnedList<TDECommissionWriteOffCurrencyItem>& list, const TStrings& codes,
                      const TStrings& currencies, int kind)
{
    // Stops at the shorter list, so a code without a currency text is left out.
    for (int i = 0; i < codes.Count() && i < currencies.Count(); ++i)
    {
        NewWriteOffItem(list, kind, codes.Strings(i), currencies.Strings(i));
    }
    SortWriteOffItems(list);
}

namespace
{

// Kind 0 first, then 1, then 2, the list sorted after each kind.
void ReadWriteOffLines(TCommissionWriteOffRecord& record, const AnsiString& section, const TStrings& lines,
                       const AnsiString& plainPrefix, bool flags)
{
    // The index is the kind of the item. The lines are sorted into these first, which lets the
    // kinds be added in order whatever their order in the section.
    TStringList codes[3];
    TStringList currencies[3];
    for (int i = 0; i < lines.Count(); ++i)
    {
        AnsiString key;
        AnsiString value;
        if (!LineKeyValue(lines.Strings(i), key, value))
        {
            // The library section belongs to this reader alone, so a keyless line is an error
            // there. In a client section it is passed over.
            if (flags)
            {
                ReportSectionError(section, lines.Strings(i));
            }
            continue;
        }
        const AnsiString upper = UpperCase(key);
        int flag = 0;
        // A flag is set by a number other than 0: "1" and "2" set it, "0" and a text that is no
        // number clear it.
        const bool set = ReadInt(value, flag) && flag != 0;
        // The flag names must be tested before the last branch, which with flags takes any key
        // left over as a currency code. In a client section they are not looked for.
        if (flags && upper == "ALLOWPOSITIONCLOSING")
        {
            record.AllowPositionClosing = set;
        }
        else if (flags && upper == "WITHINAVAILABLECURRENCYBALANCE")
        {
            record.WithinAvailableCurrencyBalance = set;
        }
        else if (flags && upper == "DONOTCHECKFORDIFFSETTLCURR")
        {
            record.DoNotCheckForDiffSettlCurr = set;
        }
        else if (upper.starts_with("TSCOMMISSION_"))
        {
            // 13, and 17 below, are the lengths of the upper-case prefixes. The code is cut from
            // the key as written, so it keeps its case.
            codes[1].Add(key.substr(13));
            currencies[1].Add(value);
        }
        else if (upper.starts_with("BROKERCOMMISSION_"))
        {
            codes[2].Add(key.substr(17));
            currencies[2].Add(value);
        }
        else if (flags || StartsNoCase(key, plainPrefix))
        {
            codes[0].Add(key.substr(plainPrefix.size()));
            currencies[0].Add(value);
        }
    }
    for (int kind = 0; kind < 3; ++kind)
    {
        AddWriteOffItems(record.items, codes[kind], currencies[kind], kind);
    }
}

} // namespace

void ReadCommissionWriteOffCurrency(TCommissionWriteOffRecord& record, TMemIniFile& ini)
{
    const AnsiString section = "CommissionWriteOffCurrency";
    TStringList lines;
    SectionLines(ini, section, lines);
    ReadWriteOffLines(record, section, lines, {}, true);
}

// Fills only the items; the three flags of the record stay as they are.
void ReadClientWriteOffLines(TCommissionWriteOffRecord& record, const AnsiString& section, TMemIniFile& ini)
{
    TStringList lines;
    SectionLines(ini, section, lines);
    ReadWriteOffLines(record, section, lines, "CommissionWriteOffCurrency_", false);
}

void WriteCommissionWriteOffCurrency(const TCommissionWriteOffRecord& record, const AnsiString& section,
                                     const AnsiString& prefix, TMemIniFile& ini)
{
    // Only set flags are written, so a missing key stands for false. This holds on reading only if
    // the record was reset before.
    if (record.WithinAvailableCurrencyBalance)
    {
        ini.WriteString(section, "WithinAvailableCurrencyBalance", "1");
    }
    if (record.AllowPositionClosing)
    {
        ini.WriteString(section, "AllowPositionClosing", "1");
    }
    if (record.DoNotCheckForDiffSettlCurr)
    {
        ini.WriteString(section, "DoNotCheckForDiffSettlCurr", "1");
    }
    for (const auto& item : record.items)
    {
        // Any kind but 1 and 2 gets the caller's prefix. For a client section that must be
        // "CommissionWriteOffCurrency_", or ReadClientWriteOffLines won't find the key.
        const AnsiString head = item->kind == 1 ? "TSCommission_" : (item->kind == 2 ? "BrokerCommission_" : prefix);
        ini.WriteString(section, head + item->code, JoinedList(item->currencies, ", "));
    }
}

// ---------------------------------------------------------------- users

void WriteTradeCommissionKeys(const AnsiString& section, const TUserDE& user, TMemIniFile& ini, bool zeroIsSet)
{
    const AnsiString prefix = user.TradeCommissionFlag ? "Trade" : "";
    // The small margin keeps rounding noise from deciding. A commission of 0 is not above 1e-13
    // and is left out; with zeroIsSet it is above -1e-13 and written, while -1 stays out either
    // way.
    const double floor = zeroIsSet ? -1e-13 : 1e-13;
    if (user.Commission > floor)
    {
        ini.WriteString(section, prefix + "Commission", NumberText(user.Commission));
    }
    if (user.OblCommission > floor)
    {
        ini.WriteString(section, prefix + "OblCommission", NumberText(user.OblCommission));
    }
}

// ---------------------------------------------------- class value sections

void ReadClassValueSection(TOwnedList<TClassValue>& list, const AnsiString& section, const TStrings& lines)
{
    TFirstErrorReport report(section);
    for (int i = 0; i < lines.Count(); ++i)
    {
        const AnsiString line = lines.Strings(i);
        const std::size_t equals = line.find('=');
        double value = 0;
        // Text other than blanks is needed before the first "="; "=5" and "  =5" are reported, not
        // added with an empty class.
        const bool keyed = equals != AnsiString::npos && equals > 0 && !Trim(line.substr(0, equals)).empty();
        if (!keyed || !ReadNumber(line.substr(equals + 1, 200), value))
        {
            report.Report(line);
            continue;
        }
        // The key is cut to 50 characters before trimming and to 20 after it, so leading blanks
        // count against the 50 but not against the 20. A class that appears twice gives two
        // entries.
        list.push_back(std::make_unique<TClassValue>(
            TClassValue{Trim(line.substr(0, std::min<std::size_t>(equals, 50))).substr(0, 20), value}));
    }
    SortByClassCode(list);
}

} // namespace scrivel
